// The data rows of the per-bar signal table on fixture bars: each form's
// fire and no-fire, the bar-count condition at its boundary bar, integer
// levels scaled before comparing, and the table's agreement with the
// rule-mode table of the signal selection.

#include "signals/SignalRows.h"

#include <cstdlib>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "chart/ChartFixture.h"
#include "chart/paramsets/ItemCatalogueTables.h"
#include "chart/simulation/SimSelectionTables.h"
#include "signals/SignalDataRows.h"
#include "signals/SimCalc.h"

namespace {

using TSetup = std::function<void(TChartParam&, TSimThRec&, TData& APrev, TData& ACur)>;

// One row of the table at one bar. Sim must be the buy signal of its pair, since the row is looked
// up by it; the sell side is derived from it.
struct TRowCase {
  const char* Name;
  TSimItem Sim;
  int W;
  // Runs on a filled chart before the row does, and may change the parameters, the levels and the
  // bars W - 1 and W.
  TSetup Setup;
  TBuySell Want;
};

class SignalRowsTest : public ChartTest {
 protected:
  // Makes N bars on consecutive days with a close rising by 1 from 100 and a range of 2 either
  // side. Assigning fresh bars drops whatever indicator values and flags the chart held.
  static void Fill(TChartA& C, int N) {
    C.Style = chtDay;
    C.IniMode = 29;
    C.Datas.assign(size_t(N), TData{});
    for (int i = 0; i < N; ++i) {
      TData& b = C.Datas[size_t(i)];
      b.Dt = EncodeDate(2020, 1, 1) + i;
      b.Ed = Currency(100 + i);
      b.Hi = b.Ed + Currency(2);
      b.Lo = b.Ed - Currency(2);
    }
    // The last valid index and the computed range must agree with the bar count, or a run over the
    // whole chart would miss bars or reach past the end.
    C.FCdsHigh = N - 1;
    C.SIndex = 0;
    C.EIndex = N - 1;
  }

  // Searches by buy signal only, so asking for a sell signal finds nothing. Null means that the
  // table has no such row, and the caller has to check for it.
  static const TSignalRow* Find(TSimItem ABuy) {
    for (const TSignalRow& r : SignalRows())
      if (r.Buy == ABuy) return &r;
    return nullptr;
  }

  // The decision of the row of ABuy at bar W of a fresh chart.
  static TBuySell RunAt(TSimItem ABuy, int W, const TSetup& ASetup) {
    // A new chart for each call keeps parameters and flags of one case from leaking into the next.
    // W must lie within 2 to 39, because bar W - 2 is handed over as well.
    TChartA chart;
    Fill(chart, 40);
    ASetup(chart.GetParam(), chart.GetSimThs(), chart.Datas[size_t(W - 1)], chart.Datas[size_t(W)]);
    const TSignalRow* row = Find(ABuy);
    // A missing row is reported as a failure here; the empty decision returned afterwards would
    // otherwise pass for a case that expects no signal.
    if (!row) {
      ADD_FAILURE() << "no row for " << int(ABuy);
      return {};
    }
    // Built after the setup has run, with the bars in the order W, W - 1, W - 2, followed by the
    // flags and values of W and the values of W - 1.
    TSignalBar bar{chart,
                   chart.GetParam(),
                   chart.GetSimThs(),
                   chart.Datas,
                   W,
                   chart.Datas[size_t(W)],
                   chart.Datas[size_t(W - 1)],
                   chart.Datas[size_t(W - 2)],
                   chart.Datas[size_t(W)].S(),
                   chart.Datas[size_t(W)].X(),
                   chart.Datas[size_t(W - 1)].X()};
    // Rows with a function of their own are called directly. The others are described by data and
    // go through the common evaluator, which needs the buy signal to know which pair of flags to
    // set.
    if (row->Run)
      row->Run(bar);
    else
      RunDataRow(bar, ABuy, row->Data);
    const TData& b = chart.Datas[size_t(W)];
    return {b.S().SimFlags[ABuy], b.S().SimFlags[GetPairSimItem(ABuy)]};
  }
};

// RSI level: max(Rsi1, Rsi2) + 1 < W, integer levels 30 / 70.
void RsiLevel(TChartParam& P, TSimThRec& T, TData& Prev, TData& Cur, Currency APrev, Currency ACur) {
  // The longer period decides: max(10, 14) + 1 = 15, so bar 16 is the first that may signal and
  // bar 15 is still too early.
  P.Rsi1 = 10, P.Rsi2 = 14, P.Rsi1GJ = 0;
  T.SimRs1k = 30, T.SimRs1u = 70;
  Prev.X().RSI1 = APrev, Cur.X().RSI1 = ACur;
}

const TRowCase Cases[] = {
    {"rsi below the scaled buy level",
     smRs1k,
     16,
     [](TChartParam& P, TSimThRec& T, TData& Pr, TData& C) {
       // Raw units are ten-thousandths, so this is 29.9999, one step under 30. It buys only if the
       // integer level is scaled to the same units before the comparison; the next case shows that
       // exactly 30 does not buy.
       RsiLevel(P, T, Pr, C, Currency(50), Currency::FromRaw(299999));
     },
     {true, false}},
    {"rsi on the buy level",
     smRs1k,
     16,
     [](TChartParam& P, TSimThRec& T, TData& Pr, TData& C) { RsiLevel(P, T, Pr, C, Currency(50), Currency(30)); },
     {}},
    {"rsi above the sell level",
     smRs1k,
     16,
     [](TChartParam& P, TSimThRec& T, TData& Pr, TData& C) { RsiLevel(P, T, Pr, C, Currency(50), Currency(71)); },
     {false, true}},
    {"rsi at the boundary bar",
     smRs1k,
     15,
     [](TChartParam& P, TSimThRec& T, TData& Pr, TData& C) { RsiLevel(P, T, Pr, C, Currency(50), Currency(10)); },
     {}},
    {"rsi with a mode outside 0..5",
     smRs1k,
     16,
     [](TChartParam& P, TSimThRec& T, TData& Pr, TData& C) {
       // A value of 10 is far below the buy level and would buy in mode 0, so the unknown mode is
       // the sole reason for no signal.
       RsiLevel(P, T, Pr, C, Currency(50), Currency(10));
       P.Rsi1GJ = 6;
     },
     {}},
    {"deviation of MA1 trend mode, money levels",
     smAv1k,
     6,
     [](TChartParam& P, TSimThRec& T, TData&, TData& C) {
       // In mode 3 a value above the upper level buys. The raw 15000 is 1.5, which beats the level
       // of 1 only while the fraction is kept.
       P.Ave1 = 5, P.Av1KGJ = 3;
       T.SimAv1k = Currency(-1), T.SimAv1u = Currency(1);
       C.X().Av1B = Currency::FromRaw(15000);
     },
     {true, false}},
    {"deviation of MA1 at the boundary bar",
     smAv1k,
     5,
     [](TChartParam& P, TSimThRec& T, TData&, TData& C) {
       // The value 2 clears the upper level with room to spare, so only the bar count can hold the
       // signal back: period 5 fires on bar 6 but not on bar 5.
       P.Ave1 = 5, P.Av1KGJ = 3;
       T.SimAv1k = Currency(-1), T.SimAv1u = Currency(1);
       C.X().Av1B = Currency(2);
     },
     {}},
    {"rsi crosses its second line, simple cross",
     smRs2k,
     16,
     [](TChartParam& P, TSimThRec&, TData& Pr, TData& C) {
       // Mode 1 takes any cross, so no levels are set. From a tie at 40 the first line goes to 45
       // against 42, which buys.
       P.Rsi1 = 10, P.Rsi2 = 14, P.Rsi2GJ = 1;
       Pr.X().RSI1 = Currency(40), Pr.X().RsiLine2 = Currency(40);
       C.X().RSI1 = Currency(45), C.X().RsiLine2 = Currency(42);
     },
     {true, false}},
    {"rsi cross, top-bottom mode with every value above the buy level",
     smRs2k,
     16,
     [](TChartParam& P, TSimThRec& T, TData& Pr, TData& C) {
       // The same cross as above, but mode 0 also wants a value at or below the buy level. The
       // lowest of the four is 40, above 30, so nothing fires.
       P.Rsi1 = 10, P.Rsi2 = 14, P.Rsi2GJ = 0;
       T.SimRs2k = 30, T.SimRs2u = 70;
       Pr.X().RSI1 = Currency(40), Pr.X().RsiLine2 = Currency(40);
       C.X().RSI1 = Currency(45), C.X().RsiLine2 = Currency(42);
     },
     {}},
    {"stochastic %D crosses slow %D down",
     smSt2k,
     7,
     [](TChartParam& P, TSimThRec&, TData& Pr, TData& C) {
       // The first line goes from 60 over 55 to 50 under 54, and the simple cross mode sells
       // without looking at levels.
       P.Sto1 = 5, P.Sto2GJ = 1;
       Pr.X().Sto1 = Currency(60), Pr.X().Sto2 = Currency(55);
       C.X().Sto1 = Currency(50), C.X().Sto2 = Currency(54);
     },
     {false, true}},
    {"williams AD touches its average from below",
     smWa1k,
     8,
     [](TChartParam& P, TSimThRec&, TData& Pr, TData& C) {
       // This row uses the cross form in which reaching the other line from below is enough: 1
       // under 2 becomes 2 on 2. Bar 8 equals the longer period and is already allowed.
       P.Wad1 = 5, P.Wad2 = 8;
       Pr.X().WAD = Currency(1), Pr.X().WAD2 = Currency(2);
       C.X().WAD = Currency(2), C.X().WAD2 = Currency(2);
     },
     {true, false}},
    {"williams AD before W reaches the longer period",
     smWa1k,
     7,
     [](TChartParam& P, TSimThRec&, TData& Pr, TData& C) {
       // Here the line passes clean through, from 1 to 3 against 2, so the period of 8 must be
       // what stops bar 7.
       P.Wad1 = 5, P.Wad2 = 8;
       Pr.X().WAD = Currency(1), Pr.X().WAD2 = Currency(2);
       C.X().WAD = Currency(3), C.X().WAD2 = Currency(2);
     },
     {}},
    {"ALMA falls",
     smAm1k,
     4,
     [](TChartParam& P, TSimThRec&, TData& Pr, TData& C) {
       // Falls from 100 to 99.9999. The smallest possible step is enough for the direction to
       // count.
       P.Alma1 = 3;
       Pr.X().Alma = Currency(100), C.X().Alma = Currency::FromRaw(999999);
     },
     {false, true}},
    {"ultimate oscillator needs 4 x period + 1 < W",
     smUo1k,
     13,
     [](TChartParam& P, TSimThRec& T, TData&, TData& C) {
       // 4 x 3 + 1 = 13 is not less than 13, although the value 20 is well under the buy level.
       // The next case differs in nothing but the bar.
       P.UUo1 = 3, P.Uo1GJ = 0;
       T.SimUo1k = 30, T.SimUo1u = 70;
       C.X().Uo1 = Currency(20);
     },
     {}},
    {"ultimate oscillator one bar later",
     smUo1k,
     14,
     [](TChartParam& P, TSimThRec& T, TData&, TData& C) {
       P.UUo1 = 3, P.Uo1GJ = 0;
       T.SimUo1k = 30, T.SimUo1u = 70;
       C.X().Uo1 = Currency(20);
     },
     {true, false}},
    {"volume ratio needs a positive value before",
     smVo1k,
     8,
     [](TChartParam& P, TSimThRec& T, TData& Pr, TData& C) {
       // The current 50 is under the buy level of 70, so it would buy if the previous bar held a
       // positive value instead of zero.
       P.Vol1 = 5, P.VolGJ = 0;
       T.SimVo1k = 70, T.SimVo1u = 300;
       Pr.X().Vo = Currency(), C.X().Vo = Currency(50);
     },
     {}},
    {"cci from W equal to the sum of its periods",
     smCi1k,
     10,
     [](TChartParam& P, TSimThRec& T, TData&, TData& C) {
       // The bar count includes equality here: 4 + 6 = 10 allows bar 10. The negative level checks
       // that scaling keeps the sign, with -150 below -100.
       P.Cci1 = 4, P.Cci2 = 6, P.Cci1GJ = 0;
       T.SimCi1k = -100, T.SimCi1u = 100;
       C.X().Cci1 = Currency(-150);
     },
     {true, false}},
    {"fourth average crosses its second line",
     smAv4k,
     9,
     [](TChartParam& P, TSimThRec&, TData& Pr, TData& C) {
       // Av4B is the moving side and passes Av4 from 99 to 101 against 100. Swapping the two
       // fields would turn this buy into a sell.
       P.Ave4 = 2;
       Pr.X().Av4B = Currency(99), Pr.X().Av4 = Currency(100), C.X().Av4B = Currency(101), C.X().Av4 = Currency(100);
     },
     {true, false}},
    {"fourth average needs 4 x period < W",
     smAv4k,
     8,
     [](TChartParam& P, TSimThRec&, TData& Pr, TData& C) {
       P.Ave4 = 2;
       Pr.X().Av4B = Currency(99), Pr.X().Av4 = Currency(100), C.X().Av4B = Currency(101), C.X().Av4 = Currency(100);
     },
     {}},
    {"candle-power change at the buy level",
     smCc1k,
     7,
     [](TChartParam& P, TSimThRec& T, TData&, TData& C) {
       // The buy level lies above the sell level for this pair, and a value exactly on it already
       // buys, unlike the strict comparison of the RSI row.
       P.Cc1 = 5;
       T.SimCc1k = Currency(50), T.SimCc1u = Currency(-50);
       C.X().C1Rate = Currency(50);
     },
     {true, false}},
    {"candle-and-volume change below the sell level",
     smCc2k,
     7,
     [](TChartParam& P, TSimThRec& T, TData&, TData& C) {
       P.Cc1 = 5;
       T.SimCc2k = Currency(50), T.SimCc2u = Currency(-50);
       // The first rate is set to 60 on purpose: a row that read it instead of the second rate
       // would buy rather than sell at -51.
       C.X().C1Rate = Currency(60), C.X().C2Rate = Currency(-51);
     },
     {false, true}},
    {"candle power at the boundary bar",
     smCc1k,
     6,
     [](TChartParam& P, TSimThRec& T, TData&, TData& C) {
       // The value 80 would buy on bar 7, so period 5 is shown to need 5 + 1 < W.
       P.Cc1 = 5;
       T.SimCc1k = Currency(50), T.SimCc1u = Currency(-50);
       C.X().C1Rate = Currency(80);
     },
     {}},
    {"psychological line on the buy level",
     smPs1k,
     7,
     [](TChartParam& P, TSimThRec& T, TData&, TData& C) {
       P.Psy1 = 5;
       T.SimPs1k = 25, T.SimPs1u = 75;
       // Exactly on the level, and it still buys; the comparison includes the level.
       C.X().Psyc = Currency(25);
     },
     {true, false}},
    {"psychological line at the boundary bar",
     smPs1k,
     6,
     [](TChartParam& P, TSimThRec& T, TData&, TData& C) {
       P.Psy1 = 5;
       T.SimPs1k = 25, T.SimPs1u = 75;
       // Above the sell level of 75, so a bar count that is off by one would show up as a sell.
       C.X().Psyc = Currency(80);
     },
     {}},
};

TEST_F(SignalRowsTest, DataRowsFireOnExactlyTheirBars) {
  for (const TRowCase& c : Cases) EXPECT_EQ(RunAt(c.Sim, c.W, c.Setup), c.Want) << c.Name;
}

// A row's mode field is the one the selection offers for its signal, and
// each pair has one row.
TEST_F(SignalRowsTest, TableAgreesWithTheRuleModeTable) {
  // Insert reports whether the signal was new, so a second row for a pair fails at once instead of
  // overwriting the flags of the first unnoticed.
  std::set<int> seen;
  for (const TSignalRow& r : SignalRows()) {
    EXPECT_TRUE(seen.insert(r.Buy).second) << "pair twice: " << int(r.Buy);
    EXPECT_LT(r.Buy, 129) << "a row names its buy signal";
    // Rows with their own function, and data rows without a mode field, have nothing to compare
    // with the selection.
    if (r.Run || !r.Data.Mode) continue;
    const TSimParamRow* mode = FindSimParamRow(r.Buy);
    // Has to be an assertion that ends the test, because the next line reads through the pointer.
    ASSERT_NE(mode, nullptr) << int(r.Buy);
    EXPECT_EQ(mode->Field, r.Data.Mode) << mode->Key;
  }
}

// A data row without a value field of its own reads its item as the
// chart's item value answers it, on its bar and the bar before: straight
// from the item's bar field where it has one, from the chart where the
// value is worked out.
TEST_F(SignalRowsTest, ItemRowsReadTheChartsItemValue) {
  TChartA chart;
  Fill(chart, 40);
  int rows = 0, fields = 0;
  for (const TSignalRow& r : SignalRows()) {
    // Leaves the value rows that name an item only. Rows with a field of their own and the
    // two-line forms get their values another way.
    if (r.Run || r.Data.Main || r.Data.Form == TRowForm::SignalLine || r.Data.Form == TRowForm::Cross) continue;
    ++rows;
    const TDataRowPlan plan = PlanDataRow(r.Data, chart.GetParam(), chart.GetSimThs(), 0);
    bool listed = false;
    for (const TItemFieldRow& f : ItemFieldRows()) listed = listed || f.Item == r.Data.Item;
    // Checked in both directions: the plan must find a field for each listed item and must not
    // claim one for an item that the chart works out.
    EXPECT_EQ(bool(plan.ItemField), listed) << "pair " << int(r.Buy);
    if (!plan.ItemField) continue;
    ++fields;
    // Each bar gets its own number, 1009 and 1010, so reading the neighbouring bar by mistake
    // cannot pass.
    for (const int w : {9, 10}) {
      plan.ItemField.Of(chart.Datas[size_t(w)]) = Currency(1000 + w);
      EXPECT_EQ(chart.GetItemValue(r.Data.Item, w, 0), Currency(1000 + w)) << "pair " << int(r.Buy);
    }
  }
  // Without these two counts the test would still pass if the filters above skipped every row.
  EXPECT_GT(fields, 0);
  EXPECT_GT(rows, 0);
}

TEST_F(SignalRowsTest, ComputationRunsTheTableOnEveryBar) {
  TChartA chart;
  Fill(chart, 40);
  chart.GetParam().Psy1 = 5;
  chart.GetSimThs().SimPs1k = 25;
  chart.GetSimThs().SimPs1u = 75;
  // Neutral between 25 and 75, so bars not changed below must stay without a flag.
  for (TData& b : chart.Datas) b.X().Psyc = Currency(50);
  chart.Datas[6].X().Psyc = Currency(10);   // boundary bar: no flag
  chart.Datas[20].X().Psyc = Currency(10);  // buy
  chart.Datas[30].X().Psyc = Currency(90);  // sell
  // Runs the complete table rather than one row; on bar 6 the count 5 + 1 < W is not met, so the
  // low value there leaves no flag.
  ASSERT_TRUE(SimCalcService().SimCalc(chart));
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(chart.Datas[size_t(i)].S().SimFlags[smPs1k], i == 20) << i;
    EXPECT_EQ(chart.Datas[size_t(i)].S().SimFlags[smPs1u], i == 30) << i;
  }
}

// A plain data row walks the bars on its own: for every plain row of a value
// form, every mode of the level rule and one it does not know, on values
// that cross both levels from bar to bar, that walk sets the flags the
// bar-by-bar run sets.
TEST_F(SignalRowsTest, APlainRowsOwnWalkSetsWhatTheBarByBarRunSets) {
  TChartA chart;
  Fill(chart, 60);
  std::vector<int> ws;
  // Starts at 2 because the bar-by-bar run below also hands over bar w - 2.
  for (int w = 2; w < 60; ++w) ws.push_back(w);
  int walks = 0, fired = 0;
  for (const TSignalRow& r : SignalRows()) {
    if (r.Run || r.Data.Form == TRowForm::SignalLine || r.Data.Form == TRowForm::Cross) continue;
    TDataRowPlan plan = PlanDataRow(r.Data, chart.GetParam(), chart.GetSimThs(), 0);
    if (!PlainDataRow(r.Data, plan)) continue;
    // The plan is overwritten so that each row meets the same start bar and levels whatever its
    // parameters say. The list begins at bar 2, so it includes bars before this start.
    plan.FirstW = 5;
    plan.K = Currency(40);
    plan.U = Currency(60);
    // Values that swing in steps over and under both levels, turning
    // inside and outside them, and hold still now and then.
    for (int i = 0; i < 60; ++i) {
      TData& b = chart.Datas[size_t(i)];
      // Each seventh bar repeats the one before it, bar 6 taking the value of bar 5, to cover the
      // case of no movement.
      const int at = i % 7 == 6 ? i - 1 : i;
      // Swings between 15 and 70. The first bars give 70, 61, 52, 43, 34 and 25, which passes both
      // 60 and 40 on the way down.
      const Currency v = Currency(15 + std::abs((at * 9) % 110 - 55));
      // The value must go where the row will read it: its own field if it names one, else the
      // field that the plan found for its item.
      if (r.Data.Main)
        b.X().*r.Data.Main = v;
      else
        plan.ItemField.Of(b) = v;
    }
    const TSimItem sell = GetPairSimItem(r.Buy);
    // 0 to 5 are the modes of the level rule; 9 is unknown to it and must leave both ways without
    // flags.
    for (const int mode : {0, 1, 2, 3, 4, 5, 9}) {
      plan.Mode = mode;
      std::vector<std::pair<bool, bool>> flags[2];
      for (const bool own : {true, false}) {
        // Both ways write to the same bars, so flags left by the first would hide a signal that
        // the second fails to set.
        for (TData& b : chart.Datas) b.S().SimFlags[r.Buy] = b.S().SimFlags[sell] = false;
        if (own) {
          RunDataRowOnBars(chart.Datas, ws, r.Buy, r.Data, plan);
        } else {
          for (const int w : ws) {
            TData& cur = chart.Datas[size_t(w)];
            const TData& prev = chart.Datas[size_t(w - 1)];
            TSignalBar bar{chart, chart.GetParam(),           chart.GetSimThs(), chart.Datas, w,       cur,
                           prev,  chart.Datas[size_t(w - 2)], cur.S(),           cur.X(),     prev.X()};
            RunDataRow(bar, r.Buy, r.Data, plan);
          }
        }
        // Flags are collected from all 60 bars, not only the listed ones, so a flag set outside
        // the list is noticed too. Index 0 holds the row's own walk, index 1 the bar-by-bar run.
        for (const TData& b : chart.Datas) flags[own ? 0 : 1].emplace_back(b.S().SimFlags[r.Buy], b.S().SimFlags[sell]);
      }
      EXPECT_EQ(flags[0], flags[1]) << "pair " << int(r.Buy) << " mode " << mode;
      ++walks;
      for (const auto& f : flags[0]) fired += (f.first ? 1 : 0) + (f.second ? 1 : 0);
    }
  }
  // Each plain row adds seven walks, so this asks for at least three such rows.
  EXPECT_GT(walks, 20);
  // Two empty results would also be equal; the count proves that the comparison is made on real
  // signals.
  EXPECT_GT(fired, 100) << "the rows fire";
}

}  // namespace
