#pragma once
// New-price bars (a line-break chart): a bar is drawn only when the price
// breaks the highest or lowest end of the last Sinne1 such bars. The walk
// writes the records of the chart drawn off the time axis and the per-bar
// fields SinNeHH, SinNeLL, SinNeEd, SinNeSt and SinNeCnt from which the
// same chart is drawn along it.
//
// Warm-up: the walk starts up to Sinne1 + 402 bars before SIndex. Its ring
// of bar ends fills with the prices of its first Sinne1 priced bars; from
// then on every new bar, before SIndex as well as after it, pushes its
// (low end, high end) into the ring. So the ring always holds the ends of
// the last Sinne1 new-price bars, and what the displayed bars show depends
// only on the state the bar before SIndex hands on: the direction, the
// newest bar's start and end, and that ring. Records are made only from
// SIndex on.

#include <vector>

#include "indicators/IndicatorContext.h"

// A new-price bar.
struct TSinNeData {
  int First = 0;
  int Last = 0;
  Currency Start, End;
  Currency LowMark, HighMark;  // lowest and highest end of the last Sinne1 bars after this one
};
using TSinNeDatas = std::vector<TSinNeData>;

// Builds the new-price bars of the context's bars up to C.LastIdx into R
// (emptied first) and the SinNe fields of the walked bars.
void BuildNewPriceBars(TIndicatorContext& C, TSinNeDatas& R);
