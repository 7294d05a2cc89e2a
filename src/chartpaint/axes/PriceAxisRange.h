#pragma once
// The vertical range of the price pane, fixed before the axes are drawn:
// the shown bars' high and low widened by a text line's worth of price, the
// style's margin, and whatever else the pane shows above or below them
// (parent and generation bars, the shift display's forecasts, comparison
// codes, old prices, the HMA line). Pure arithmetic in Currency, rounded
// at every stored step, so a table of cases can check it.

#include <optional>
#include <utility>
#include <vector>

#include "platform/Currency.h"

struct TPriceRangeInput {
  Currency High, Low;  // the shown bars' extremes
  int TextH = 0;       // pixels of one text line
  int MainHeight = 1;  // pixels of the price pane (at least 1)
  bool Sin8 = false;   // the new-price count lines need five lines of room
  int MarginV = 0;     // extra margin in tenths of a percent
  // The valid parent bars to include (high, low), newest first.
  std::vector<std::pair<Currency, Currency>> ParentBars;
  std::optional<Currency> GenerationHigh, GenerationLow;
  // The shift display's three pattern records (high, low) when it shows
  // its forecasts in the price pane.
  std::vector<std::pair<Currency, Currency>> ShiftPatterns;
  // Comparison codes already converted to the chart's scale (high, low).
  std::vector<std::pair<Currency, Currency>> Comparisons;
  std::optional<Currency> OldHigh, OldLow;
  std::optional<Currency> HmaHigh, HmaLow;
  bool Minimum0 = false;
  bool Logarithmic = false;
  bool HasSubPanes = false;  // price sub-panes take the bottom without margin
  Currency RawLow;           // the shown bars' low as the sub-panes use it
  // The smallest half span of a flat range (one tick of the price).
  Currency MinHalfSpan = Currency(1);
};

struct TPriceRange {
  Currency Top, Bottom;
};

// The price pane's minimum and maximum for AIn. A flat range (high equal
// to low) first gets a symmetric span of at least one tick or 1 % of the
// price, so the axis never has a zero span.
TPriceRange CalcPriceRange(const TPriceRangeInput& AIn);

// A comparison code's value on the chart's scale: AValue / ABase x
// AChartBase; 0 when ABase is 0.
Currency ComparisonToChart(Currency AValue, Currency ABase, Currency AChartBase);
