#include "signals/SignalRows.h"

// The rows of the per-bar table join here as their families land; until
// then the computation prepares the bars and sets no per-bar flag.
std::span<const TSignalRow> SignalRows() { return {}; }
