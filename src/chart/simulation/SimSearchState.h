#pragma once
// What the simulation search (src/signals/SimSearch.h) keeps in a chart:
// its flags, the per-set results and their texts, and which of the sets
// 0..28 evaluate with a threshold record of the chart's own.

#include <QString>
#include <array>

#include "platform/Currency.h"

inline constexpr int SearchSetCount = 34;  // parameter sets 0..33

struct TSimSearchState {
  // True while a search runs on the chart; a search that finds it set
  // returns at once (a paint or timer event during a search).
  bool Searching = false;
  // True while LoadAndSearch runs the search (a screening worker's step).
  bool Worker = false;
  // Per set: the long and short rate sums and the combined signal of the
  // last priced bar (1 buy, -1 sell, 0 none) of the last search.
  std::array<Currency, SearchSetCount> BuyProfits{}, SellProfits{};
  std::array<int, SearchSetCount> Signals{};
  // The three lists of those values as the stock master stores them
  // ("#.##," per set; empty when all 34 values are zero).
  QString BuyText, SellText, SignalText;
  // Sets 0..28 whose thresholds the search copied from its base set: they
  // evaluate with the chart's own record (TChartA::SimThs) instead of the
  // shared table, so no worker writes the table. Cleared by each search.
  std::array<bool, SearchSetCount> OwnSimThs{};
};
