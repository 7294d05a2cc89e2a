#pragma once
// The order in which the per-bar pass runs the candle, safe-zone and volume
// families on a priced bar, with the trace step of each: the safe-zone stops
// and the new-price counts, the candle shapes and runs, then the volume
// averages, averaged candles, volatility boxes and the moon age.

#include <span>

#include "indicators/OscillatorSteps.h"

std::span<const TIndicatorStep> SafeZoneSteps();      // 1284, 1285
std::span<const TIndicatorStep> CandleSteps();        // 1286, 1287
std::span<const TIndicatorStep> VolumeCandleSteps();  // 1288 .. 1292
