#pragma once
// The order in which the per-bar pass runs the bands, pivots, volume and
// volatility families, with the trace step of each: the bands, channels,
// scalping marks and pivots on every bar (each tests the close itself), the
// volume indicators and Aroon, ATR and the volatility inputs on a priced
// bar. The cumulative volume delta is a pre-pass (VolumeDeltaPhase).

#include <span>

#include "indicators/OscillatorSteps.h"

std::span<const TIndicatorStep> BandSteps();      // 1230 .. 1260
std::span<const TIndicatorStep> VolumeSteps();    // 1279, 1280
std::span<const TIndicatorStep> AroonAtrSteps();  // 1281 .. 1283
