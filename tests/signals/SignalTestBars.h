#pragma once
// Shared set-up of the per-bar row tests: a daily chart of scripted closes
// (high close + 2, low close - 2) on parameter set 29, every bar shown, and
// the ways the tests run rows on it: one row function on one bar, as the
// computation would call it, or the whole computation with chosen rows.

#include <functional>
#include <span>
#include <vector>

#include "chart/ChartFixture.h"
#include "signals/SignalRows.h"
#include "signals/SimCalc.h"

class SignalBarsTest : public ChartTest {
 protected:
  static void Fill(TChartA& C, const std::vector<double>& ACloses) {
    const int n = int(ACloses.size());
    C.Style = chtDay;
    C.IniMode = 29;
    C.Datas.assign(size_t(n), TData{});
    for (int i = 0; i < n; ++i) {
      TData& b = C.Datas[size_t(i)];
      b.Dt = EncodeDate(2020, 1, 1) + i;
      b.Ed = Currency::FromRaw(int64_t(ACloses[size_t(i)] * 10000));
      b.St = b.Ed;
      b.Hi = b.Ed + Currency(2);
      b.Lo = b.Ed - Currency(2);
    }
    C.FCdsHigh = n - 1;
    C.SIndex = 0;
    C.EIndex = n - 1;
    C.LastIdx = n - 1;
    // Every flag a row sets stays: no later step of the computation keeps
    // only the first signal of a run.
    C.GetParam().SimDtn = 0;
  }

  // Runs ARow on bar W of AChart as the computation would, and answers the
  // flags of the pair of ABuy there.
  static TBuySell RunRowAt(TSignalRowFn ARow, TSimItem ABuy, TChartA& AChart, int W) {
    TDatas& d = AChart.Datas;
    TSignalBar bar{AChart, AChart.GetParam(), AChart.GetSimThs(), d,
                   W,      d[size_t(W)],      d[size_t(W - 1)],   d[size_t(W - 2)],
                   d[size_t(W)].S(),
                   d[size_t(W)].X(),
                   d[size_t(W - 1)].X()};
    ARow(bar);
    return {d[size_t(W)].S().SimFlags[ABuy], d[size_t(W)].S().SimFlags[GetPairSimItem(ABuy)]};
  }

  // Each case on bar 10 of a fresh chart of twelve bars at 100.
  template <class TCase>
  static void ExpectCases(std::span<const TCase> ACases) {
    for (const TCase& c : ACases) {
      TChartA chart;
      Fill(chart, std::vector<double>(12, 100));
      c.Setup(chart, chart.GetParam(), chart.GetSimThs(), chart.Datas[9], chart.Datas[10]);
      EXPECT_EQ(RunRowAt(c.Row, c.Sim, chart, 10), c.Want) << c.Name;
    }
  }

  static std::vector<int> Flagged(const TChartA& C, TSimItem ASim) {
    std::vector<int> r;
    for (int i = 0; i < int(C.Datas.size()); ++i)
      if (C.Datas[size_t(i)].S().SimFlags[ASim]) r.push_back(i);
    return r;
  }
};

// One case of a row on bar 10 of twelve bars at 100 (bar 9 before it).
struct TOneBarCase {
  const char* Name;
  TSignalRowFn Row;
  TSimItem Sim;
  std::function<void(TChartA&, TChartParam&, TSimThRec&, TData& APrev, TData& ACur)> Setup;
  TBuySell Want;
};
