#pragma once
// The user's own simulation orders (the chart's CdsMySim: Dt, Flag, Suryo,
// Tanka) replayed on the bars: per bar a long and a short ledger
// (TMySimLedger in the bar's signal part), per parent bar their sums
// (TPtCan::MySim) and the chart's two scales of the drawing (MySimTotals:
// [0] the largest position of any parent bar, [1] the largest absolute
// running realised profit).
//
// Runs after the signal computation on every display refresh. The ledgers
// and sums are cleared and built again from the entries each time, so a
// refresh never adds the entries twice; nothing is allocated per bar.
// Money is Currency; a division by zero gives 0; a settlement larger than
// the position is cut to the position.

#include "platform/Currency.h"

class TChartA;

// The order kinds of the entries' Flag field.
enum TMySimKind : int {
  mkBuy = 1,         // market buy: adds to the long position
  mkBuySettle = 2,   // settles the long position
  mkBuyLimit = 3,    // buy limit order
  mkBuyCancel = 4,   // cancels pending buy limit quantity
  mkSell = 5,        // market sell: adds to the short position
  mkSellSettle = 6,  // settles the short position
  mkSellLimit = 7,   // sell limit order
  mkSellCancel = 8,  // cancels pending sell limit quantity
};

// The replay on AChart. A calculation-only chart does nothing unless an
// optimiser run is on. The entries are read only while the own-simulation
// marks are shown with data (IsMySimShown(true)); the ledgers, the parent
// sums and the scales are built in any case (then from no entry).
void ApplyMySim(TChartA& AChart);

// An optimiser run is going on (process-wide; the optimiser sets it around
// its run so its calculation-only charts replay the entries too).
void SetMySimOptimiserRun(bool AOn);
bool MySimOptimiserRun();
