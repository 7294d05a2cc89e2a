#pragma once
// The price-pane lines after the fractal: the three alligator lines (shifted
// averages of a price source), the two Ichimoku sets (conversion and base
// lines, leading spans written ahead of the bar, lagging spans written
// behind it), the trend count by Wilder's definition with its turning points
// for the painting, and two high-low bands over the bars before the bar.
//
// The high-low windows hold the highs and lows of the priced bars only, so
// a bar without prices neither enters nor clears them.

#include <vector>

#include "datastore/chartshared/BarData.h"
#include "platform/Currency.h"

class TIndicatorContext;

// A turning point of Wilder's trend inside the displayed range.
struct TWilder {
  int Bar = 0;
  bool Kind = false;  // true: a down trend starts here (a top), false: an up trend
  Currency Hi, Lo;
};
using TWilders = std::vector<TWilder>;

// The turning points of the current run, emptied at the start of every run
// (they live in the run's pass state).
TWilders& Wilders(TIndicatorContext& C);

// Appends a turning point and answers its index; -1 (nothing kept) unless
// the item chiWdr is shown and bar I lies in the displayed range.
int AddWilder(TIndicatorContext& C, int I, bool AKind, Currency AHi, Currency ALo);

// Bar I of the pass, after the fractal.
void IchimokuBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk);
