#pragma once
// Per-bar figures of a computed chart that the screening write-back copies
// into the stock master, and the stop-line colour of the chart drawing.
// Chart-core queries without a widget: the write-back calls them on the main
// thread on a worker's chart while that worker waits. They read the bars
// after the display pipeline and the signal computation have run.

#include "platform/Currency.h"
#include "platform/chart/ChartTypes.h"

class TChartA;

// Per-mille change from bar AIndex - 1 to AIndex of moving average 1, 2, 3
// (AKind 1..3), of the fourth average's line Av4B (4) or of Av5 (5). 0 when
// a bar lies outside the bar array, either value is not above 0, or AKind is
// another.
Currency GetMaSlope(const TChartA& AChart, int AKind, int AIndex);
// Change from bar AIndex - 1 to AIndex of the deviation Av1B, Av2B, Av3B
// (AKind 1..3), or of Av4B resp. Av5 in percent of AIndex's close (4, 5; 0
// on a zero close). 0 when a bar lies outside the array, AIndex is after the
// last priced bar, or AKind is another.
Currency GetMaDevChange(const TChartA& AChart, int AKind, int AIndex);
// Heikin-Ashi slot ASlot (1 the chart's series, 2..9 the multi-period ones;
// outside 1..9 the current set's CanAvS) at the last priced bar: its run
// value, and its oscillator value (APrev: at the bar before). 0 when that
// bar is not displayed.
int GetCanAvRun(const TChartA& AChart, int ASlot);
Currency GetCanAvValue(const TChartA& AChart, int ASlot, bool APrev);
// The pen colour of the long side's (ABuy) or the short side's stop line.
TColor GetStopLineColor(bool ABuy);
