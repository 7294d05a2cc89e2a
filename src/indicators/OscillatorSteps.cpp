/*
 * Hands out views of the step tables in PassSteps.h, so a group run alone keeps the pass's own
 * order.
 */
#include "indicators/OscillatorSteps.h"

#include "indicators/PassSteps.h"

std::span<const TIndicatorStep> MacdStcSteps() { return MacdStcStepTable; }
std::span<const TIndicatorStep> OscillatorSteps() { return OscillatorStepTable; }
std::span<const TIndicatorStep> DmiVectorSteps() { return DmiVectorStepTable; }
std::span<const TIndicatorStep> RangeOscSteps() { return RangeOscStepTable; }
