#pragma once
// The inverse-watch curve: simple averages of the close and of the volume
// over AnWt1 bars on every bar from the period's start, and the extremes
// of both over the watched period (the displayed range with AnWtD 1).

#include "indicators/IndicatorContext.h"

// Sets C.AnWtStart and the four extremes of C and AnWtEd/AnWtDk of the
// walked bars. ASessStart: on minute bars with a sessions list, the first
// bar of the AnWt3-th newest session (or of the oldest listed one); -1
// otherwise. Nothing without volume, AnWt1 < 1 or neither AnWt2 nor AnWt3.
void BuildInverseWatch(TIndicatorContext& C, int ASessStart);
