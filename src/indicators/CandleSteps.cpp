/*
 * Each function returns a view of a whole table, its steps in the table's own order.
 */
#include "indicators/CandleSteps.h"

#include "indicators/PassSteps.h"

std::span<const TIndicatorStep> SafeZoneSteps() { return SafeZoneStepTable; }
std::span<const TIndicatorStep> CandleSteps() { return CandleStepTable; }
std::span<const TIndicatorStep> VolumeCandleSteps() { return VolumeCandleStepTable; }
