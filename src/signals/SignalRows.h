#pragma once
// The per-bar signal rows: what a row sees of one bar, and the table of rows
// the computation runs on every bar whose close, previous close and second
// previous close are all above 0.
//
// A row is data where a rule form fits (its signal pair, its bar-count
// condition, its form, value and levels) and a small named function where
// none does; either way it runs as one TSignalRowFn over a TSignalBar.

#include <array>
#include <span>

#include "datastore/chartsettings/ChartParam.h"
#include "datastore/chartsettings/SimThreshold.h"
#include "datastore/chartshared/BarData.h"
#include "signals/SignalDataRows.h"
#include "signals/SignalRules.h"

class TChartA;

// One bar W of the computation, as a row reads and writes it. Prev and
// Prev2 are the bars W - 1 and W - 2 (both priced).
struct TSignalBar {
  TChartA& Chart;
  const TChartParam& Param;
  const TSimThRec& Ths;
  TDatas& Bars;
  int W;
  TData& Cur;
  const TData& Prev;
  const TData& Prev2;
  TDataSim& CurSim;  // Cur.S(), which the rows set flags in
  TDataIdx& CurX;    // Cur.X()
  const TDataIdx& PrevX;

  // Sets the flags of a pair from a decision (a clear decision leaves the
  // flags as they are: every flag starts clear).
  void Set(TSimItem ABuy, TBuySell ABs) {
    if (ABs.Buy) CurSim.SimFlags[ABuy] = true;
    if (ABs.Sell) CurSim.SimFlags[GetPairSimItem(ABuy)] = true;
  }
};

using TSignalRowFn = void (*)(TSignalBar& ABar);
// The one bar of a chart a row acts on, for a row that leaves every other
// bar as it is.
using TSignalRowBar = int (*)(const TChartA& AChart);

// A row: its named function, or (Run null) the data row it evaluates.
struct TSignalRow {
  TSimItem Buy;  // the pair's buy signal
  TSignalRowFn Run;
  TDataRow Data{};
  // The buy signals of the other pairs a named row sets besides its own
  // (smNone where there is none): a row runs when any of its pairs counts.
  std::array<TSimItem, 2> Also{smNone, smNone};
  // Set where the row acts on one bar alone (which no row changes): the
  // walk runs it there only. Null: a row of every bar.
  TSignalRowBar OnlyBar = nullptr;
};

// The rows of the per-bar table in their order.
std::span<const TSignalRow> SignalRows();
