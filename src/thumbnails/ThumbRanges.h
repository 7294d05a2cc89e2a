#pragma once
// The price axis range of a thumbnail chart: the shown bars' high and low,
// widened by the overlay lines and the Fibonacci levels, with a 5 % margin,
// room for the trend labels and no negative end.

#include "datastore/chartsettings/ChartParam.h"
#include "platform/Currency.h"

// The Fibonacci levels that are drawn (a caption and a line pen that is not
// clear) widen Hi above 100 % and Lo below 0 % of Base .. Base + Range.
void ThumbFiboWiden(const TChartParam& Prm, Currency Base, Currency Range, Currency& Hi, Currency& Lo);

struct TThumbPriceRange {
  Currency Bottom, Top;
};
// Hi .. Lo with 5 % of the span on each side; with TrendRoom, room for the
// trend labels (2 text heights and 2 pixels of the axis' AxisPx pixels, in
// the span's units) on each side too; a negative end becomes 0.
TThumbPriceRange ThumbPriceAxisRange(Currency Hi, Currency Lo, bool TrendRoom, int TextH, int AxisPx);
