// The frame of the signal computation on fixture charts: the cleared range,
// the bars that get rows, the priced-bar figures, the comparison pairs, the
// wait-and-see exits, failures, and a calculation-only run on a worker.

#include "signals/SimCalc.h"

#include <QApplication>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "chart/ChartFixture.h"
#include "components/numbers/MoneyMath.h"
#include "datastore/chartshared/BarMath.h"
#include "platform/ProgramFolder.h"
#include "signals/TradeSim.h"

namespace {

// Bar W of the last computation that the marking row saw; a throwing row
// fails at ThrowAt.
int ThrowAt = -1;

void MarkRow(TSignalBar& B) { B.Set(smRs1k, {true, false}); }
void ThrowRow(TSignalBar& B) {
  if (B.W == ThrowAt) throw std::runtime_error("rule failed");
  B.Set(smRs2k, {false, true});
}
const TSignalRow MarkRows[] = {{smRs1k, &MarkRow}};
const TSignalRow FailingRows[] = {{smRs1k, &MarkRow}, {smRs2k, &ThrowRow}};
const std::span<const TSignalRow> NoRows;
// A data row on a bar field that fires both ways on every bar (the field
// 0, at most and at least its levels 0), on either side of the throwing row.
const TDataRow EveryBar{{}, TRowForm::AtMost, chiNone, {}, nullptr, &TDataIdx::RSI1};
const TSignalRow FailingDataRows[] = {{smSt1k, nullptr, EveryBar}, {smRs2k, &ThrowRow}, {smSt2k, nullptr, EveryBar}};

class SimCalcTest : public ChartTest {
 protected:
  // A daily chart of N bars in memory (close 100 + i, high close + 2, low
  // close - 2) on the per-code set 29, displayed from S to E.
  static void Fill(TChartA& C, int N, int S, int E) {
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
    C.FCdsHigh = N - 1;
    C.SIndex = S;
    C.EIndex = E;
    // Every flag a row sets stays (the trading step keeps only the first
    // signal of a run when SimDtn is 1).
    C.GetParam().SimDtn = 0;
  }
};

TEST_F(SimCalcTest, ClearsExactlyFromFirstShownBarMinus412ToEIndex) {
  TChartA chart;
  Fill(chart, 600, 450, 580);
  for (TData& b : chart.Datas) {
    b.S().SimFlags.fill(true);
    b.S().SimRuns.fill(7);
    b.X().SenkA.fill(Currency(1));
    b.X().SenkB.fill(Currency(1));
    b.X().TreSk.fill(Currency(1));
  }
  // No regression channel draws (a period above 402 bars), so the cleared
  // channel lines stay clear.
  chart.GetParam().SenkA1 = chart.GetParam().SenkB1 = 403;
  TSimCalc calc(NoRows);
  ASSERT_TRUE(calc.SimCalc(chart));
  for (int i = 0; i < 600; ++i) {
    const TData& b = chart.Datas[size_t(i)];
    const bool inRange = i >= 38 && i <= 580;
    const bool clear = std::none_of(b.S().SimFlags.begin(), b.S().SimFlags.end(), [](bool f) { return f; }) &&
                       std::all_of(b.S().SimRuns.begin(), b.S().SimRuns.end(), [](int r) { return r == 0; }) &&
                       b.X().SenkA[3] == Currency() && b.X().SenkB[0] == Currency() && b.X().TreSk[4] == Currency();
    EXPECT_EQ(clear, inRange) << "bar " << i;
  }
  // Near the start of the data the range begins at bar 0.
  Fill(chart, 300, 100, 299);
  chart.Datas[0].S().SimFlags[smRs1k] = true;
  ASSERT_TRUE(calc.SimCalc(chart));
  EXPECT_FALSE(chart.Datas[0].S().SimFlags[smRs1k]);
}

TEST_F(SimCalcTest, RowsRunOnlyWhereThreeClosesArePriced) {
  TChartA chart;
  Fill(chart, 20, 0, 19);
  chart.Datas[8].Ed = Currency();
  chart.Datas[14].Ed = Currency(-1);
  TSimCalc calc(MarkRows);
  ASSERT_TRUE(calc.SimCalc(chart));
  for (int i = 0; i < 20; ++i) {
    const bool want = i >= 2 && !(i >= 8 && i <= 10) && !(i >= 14 && i <= 16);
    EXPECT_EQ(chart.Datas[size_t(i)].S().SimFlags[smRs1k], want) << "bar " << i;
    EXPECT_FALSE(chart.Datas[size_t(i)].S().SimFlags[smRs1u]);
  }
  // Bars after EIndex are not computed.
  chart.EIndex = 12;
  ASSERT_TRUE(calc.SimCalc(chart));
  EXPECT_TRUE(chart.Datas[12].S().SimFlags[smRs1k]);
  EXPECT_TRUE(chart.Datas[17].S().SimFlags[smRs1k]) << "left from the run before";
}

// The trading step runs last, on the flags the rows set: a buy on every
// bar from 2 on is one long run, valued to the last bar.
TEST_F(SimCalcTest, TradingRunsOnTheRowsFlags) {
  TChartA chart;
  Fill(chart, 20, 0, 19);
  chart.GetParam().SimAndOr = 0;
  chart.GetParam().SimPrice = 1;
  chart.GetParam().SpSlip = 0;
  chart.ItemSets[29].Simulations = {smRs1k, smRs1u};
  TSimCalc calc(MarkRows);
  ASSERT_TRUE(calc.SimCalc(chart));
  EXPECT_EQ(chart.SimTotals.BuySigTotal, 18);
  EXPECT_EQ(chart.Datas[19].S().SimSide, 18);
  EXPECT_EQ(chart.Datas[19].S().SimBuyGain, Currency(17));  // 102 -> 119
  EXPECT_EQ(chart.SimTotals.AmountSum[ssLong], Currency(17));
}

TEST_F(SimCalcTest, LastPricedBarCountAndMeanRangeRate) {
  TChartA chart;
  Fill(chart, 12, 5, 11);
  chart.Datas[7].Ed = Currency();  // no close inside
  chart.Datas[10].Ed = Currency();
  chart.Datas[11].Ed = Currency();                            // the newest bars without a close
  chart.Datas[9].Hi = chart.Datas[9].Lo = chart.Datas[9].Ed;  // a flat bar counts 0
  TSimCalc calc(NoRows);
  ASSERT_TRUE(calc.SimCalc(chart));
  EXPECT_EQ(chart.LastIdx, 9);
  EXPECT_EQ(chart.PricedCnt, 4);  // 5, 6, 8, 9
  EXPECT_EQ(chart.NewSessCnt, 0);
  double sum = 0;
  for (int i : {5, 6, 8}) sum += (100.0 + i) * 100.0 / 4.0;
  EXPECT_EQ(chart.AvRangeRate, Currency(sum / 4.0));

  // No priced bar at all.
  for (TData& b : chart.Datas) b.Ed = Currency();
  ASSERT_TRUE(calc.SimCalc(chart));
  EXPECT_EQ(chart.LastIdx, -1);
  EXPECT_EQ(chart.PricedCnt, 0);
  EXPECT_EQ(chart.AvRangeRate, Currency());
}

// The mean range rate follows every change of the prices on the same chart
// (each bar's rate is kept for the next computation over the same prices),
// also after another chart computed on the same thread.
TEST_F(SimCalcTest, MeanRangeRateFollowsNewPricesOnTheSameChart) {
  auto expected = [](const TChartA& C) {
    Currency sum;
    int n = 0;
    for (int i = std::max(C.SIndex, 0); i <= C.EIndex; ++i) {
      const TData& b = C.Datas[size_t(i)];
      if (b.Ed <= Currency()) continue;
      sum += TradePercent(b.Ed, b.Hi - b.Lo);
      ++n;
    }
    return DivCurrDef(sum, Currency(n), Currency());
  };
  // Each case changes the prices of the chart computed before it.
  const struct {
    const char* Name;
    void (*Change)(TChartA&);
  } cases[] = {
      {"the same prices again", [](TChartA&) {}},
      {"wider ranges, same closes",
       [](TChartA& C) {
         for (TData& b : C.Datas) b.Hi += Currency(3);
       }},
      {"other closes, same ranges",
       [](TChartA& C) {
         for (TData& b : C.Datas) b.Ed += Currency(7);
       }},
      {"high and low moved together",
       [](TChartA& C) {
         for (TData& b : C.Datas) b.Hi -= Currency(1), b.Lo -= Currency(1);
       }},
      {"one bar loses its close", [](TChartA& C) { C.Datas[8].Ed = Currency(); }},
      {"a reload of other prices",
       [](TChartA& C) {
         for (size_t i = 0; i < C.Datas.size(); ++i) {
           TData& b = C.Datas[i];
           b.Ed = Currency(5000 - int(i) * 37);
           b.Hi = b.Ed + Currency(int(i % 5));
           b.Lo = b.Ed - Currency(11);
         }
       }},
  };
  TChartA chart, other;
  Fill(chart, 40, 3, 39);
  Fill(other, 60, 0, 59);
  for (TData& b : other.Datas) b.Hi += Currency(9);
  TSimCalc calc(NoRows);
  ASSERT_TRUE(calc.SimCalc(chart));
  EXPECT_EQ(chart.AvRangeRate, expected(chart));
  for (const auto& c : cases) {
    c.Change(chart);
    ASSERT_TRUE(calc.SimCalc(chart));
    EXPECT_EQ(chart.AvRangeRate, expected(chart)) << c.Name;
    // Another chart in between, then the same chart again.
    ASSERT_TRUE(calc.SimCalc(other));
    EXPECT_EQ(other.AvRangeRate, expected(other)) << c.Name;
    ASSERT_TRUE(calc.SimCalc(chart));
    EXPECT_EQ(chart.AvRangeRate, expected(chart)) << c.Name;
  }
}

TEST_F(SimCalcTest, MinuteBarsCountTheBarsThatOpenASession) {
  TChartA chart;
  Fill(chart, 7, 1, 6);
  chart.Style = chtFun;
  chart.Code = QStringLiteral("1301");
  const TDateTime stamps[] = {At(-3, 15, 0), At(0, 9, 0),   At(0, 9, 1), At(0, 11, 29),
                              At(0, 12, 30), At(0, 12, 31), At(1, 9, 0)};
  for (int i = 0; i < 7; ++i) chart.Datas[size_t(i)].Dt = stamps[i];
  TSimCalc calc(NoRows);
  ASSERT_TRUE(calc.SimCalc(chart));
  EXPECT_EQ(chart.PricedCnt, 6);
  EXPECT_EQ(chart.NewSessCnt, 3);  // Monday morning and afternoon, Tuesday morning
}

TEST_F(SimCalcTest, ComparisonPairsBySignalModes) {
  TChartA chart;
  Fill(chart, 3, 0, 2);
  TData& bar = chart.Datas[2];
  const Currency close = bar.Ed;  // 102
  bar.X().Av1 = Currency(90);
  bar.X().Av2 = Currency(80);
  bar.X().Av3 = Currency(110);
  const struct {
    int Mode;
    int Fast, Slow;  // 0: the close; 7 and 8: what the bar held before
  } rows[] = {
      {0, 0, 90}, {1, 0, 80}, {2, 0, 110}, {3, 90, 80}, {4, 90, 110}, {5, 80, 110}, {6, 7, 8}, {-1, 7, 8},
  };
  auto rate = [&](double v) { return (v - close.ToDouble()) * 100.0 / close.ToDouble(); };
  for (const auto& r : rows) {
    chart.GetSimThs().SimAvAk = r.Mode;
    chart.GetSimThs().SimAvAu = r.Mode;
    bar.X().AvGcF = bar.X().AvDcF = Currency(7);
    bar.X().AvGcU = bar.X().AvDcU = Currency(8);
    TSimCalc calc(NoRows);
    ASSERT_TRUE(calc.SimCalc(chart));
    const double fast = r.Fast == 0 ? close.ToDouble() : r.Fast;
    const Currency wantSpread = Currency(rate(r.Slow)) - Currency(rate(fast));
    EXPECT_EQ(bar.X().AvGcF, Currency(fast)) << "mode " << r.Mode;
    EXPECT_EQ(bar.X().AvGcU, Currency(r.Slow)) << "mode " << r.Mode;
    EXPECT_EQ(bar.X().AvGcB, wantSpread) << "mode " << r.Mode;
    EXPECT_EQ(bar.X().AvDcF, bar.X().AvGcF) << "mode " << r.Mode;
    EXPECT_EQ(bar.X().AvDcB, wantSpread) << "mode " << r.Mode;
  }
  // The two sides follow their own modes.
  chart.GetSimThs().SimAvAk = 3;
  chart.GetSimThs().SimAvAu = 5;
  ASSERT_TRUE(TSimCalc(NoRows).SimCalc(chart));
  EXPECT_EQ(bar.X().AvGcU, Currency(80));
  EXPECT_EQ(bar.X().AvDcF, Currency(80));
  EXPECT_EQ(bar.X().AvDcU, Currency(110));
}

TEST_F(SimCalcTest, WaitAndSeeExitsFollowSimYosumi) {
  TChartA chart;
  Fill(chart, 5, 0, 4);
  const std::pair<int, bool> cases[] = {{1, true}, {0, false}, {2, false}};
  for (const auto& [yosumi, want] : cases) {
    chart.ItemSets[29].Simulations = {smRs1k, smYsmu};
    chart.GetParam().SimYosumi = yosumi;
    ASSERT_TRUE(TSimCalc(NoRows).SimCalc(chart));
    EXPECT_EQ(chart.IsSim(smYsmk), want) << "SimYosumi " << yosumi;
    EXPECT_EQ(chart.IsSim(smYsmu), want) << "SimYosumi " << yosumi;
    EXPECT_TRUE(chart.IsSim(smRs1k));
  }
}

TEST_F(SimCalcTest, WaitAndSeeChangeStaysInTheChartUnlessShownOnTheMainThread) {
  ChtSlots[chtDay][5].Simulations = {smRs1k};
  ChartParams[chtDay][5].SimYosumi = 1;
  {
    TChartA hidden(true);
    Fill(hidden, 5, 0, 4);
    hidden.IniMode = 5;
    hidden.CalcOnly = true;
    ASSERT_TRUE(TSimCalc(NoRows).SimCalc(hidden));
    EXPECT_TRUE(hidden.IsSim(smYsmk));
    EXPECT_FALSE(ChtSlots[chtDay][5].Simulations.Contains(smYsmk)) << "the store is left alone";
  }
  TChartA shown;
  Fill(shown, 5, 0, 4);
  shown.IniMode = 5;
  ASSERT_TRUE(TSimCalc(NoRows).SimCalc(shown));
  EXPECT_TRUE(ChtSlots[chtDay][5].Simulations.Contains(smYsmk)) << "a shown chart writes the store";
}

TEST_F(SimCalcTest, ARuleThatThrowsEndsTheCallAndKeepsWhatWasComputed) {
  TChartA chart;
  Fill(chart, 12, 0, 11);
  ThrowAt = 6;
  TSimCalc calc(FailingRows);
  EXPECT_FALSE(calc.SimCalc(chart));
  ThrowAt = -1;
  EXPECT_EQ(LogLinesWith("TChartA.SimCalc").size(), 1);
  EXPECT_EQ(chart.LastIdx, 11);
  for (int i = 2; i < 12; ++i) {
    EXPECT_EQ(chart.Datas[size_t(i)].S().SimFlags[smRs1k], i <= 6) << "bar " << i;
    EXPECT_EQ(chart.Datas[size_t(i)].S().SimFlags[smRs2u], i < 6) << "bar " << i;
  }
}

TEST_F(SimCalcTest, ARowOfOneBarRunsOnThatBarAloneWithOrWithoutRowsOfEveryBar) {
  auto at7 = [](const TChartA&) { return 7; };
  const TSignalRow alone[] = {{smRs1k, &MarkRow, {}, {smNone, smNone}, at7}};
  const TSignalRow beside[] = {{smRs1k, &MarkRow, {}, {smNone, smNone}, at7}, {smRs2k, &ThrowRow}};
  for (const std::span<const TSignalRow> rows :
       {std::span<const TSignalRow>(alone), std::span<const TSignalRow>(beside)}) {
    TChartA chart;
    Fill(chart, 12, 0, 11);
    ASSERT_TRUE(TSimCalc(rows).SimCalc(chart));
    for (int i = 0; i < 12; ++i) {
      const TDataSim& s = std::as_const(chart.Datas[size_t(i)]).S();
      EXPECT_EQ(s.SimFlags[smRs1k], i == 7) << "bar " << i << ", rows " << rows.size();
      EXPECT_EQ(s.SimFlags[smRs2u], rows.size() == 2 && i >= 2) << "bar " << i << ", rows " << rows.size();
    }
  }
}

TEST_F(SimCalcTest, DataRowsBesideAFailingRowKeepTheBarsTheyReached) {
  // Without a failure every bar from 2 on; with one at bar 6, the bars up
  // to it for the row before the failing one, the bars before it for the
  // row after. The failing row runs on every bar, or on bar 6 alone.
  auto at6 = [](const TChartA&) { return 6; };
  const TSignalRow failingOnOneBar[] = {
      {smSt1k, nullptr, EveryBar}, {smRs2k, &ThrowRow, {}, {smNone, smNone}, at6}, {smSt2k, nullptr, EveryBar}};
  for (const std::span<const TSignalRow> rows :
       {std::span<const TSignalRow>(FailingDataRows), std::span<const TSignalRow>(failingOnOneBar)})
    for (const int throwAt : {-1, 6}) {
      TChartA chart;
      Fill(chart, 12, 0, 11);
      ThrowAt = throwAt;
      EXPECT_EQ(TSimCalc(rows).SimCalc(chart), throwAt < 0);
      ThrowAt = -1;
      const bool oneBar = rows.data() == failingOnOneBar;
      for (int i = 0; i < 12; ++i) {
        const TDataSim& s = std::as_const(chart.Datas[size_t(i)]).S();
        const bool before = i >= 2 && (throwAt < 0 || i <= throwAt), after = i >= 2 && (throwAt < 0 || i < throwAt);
        EXPECT_EQ(s.SimFlags[smSt1k], before) << "bar " << i << ", failing at " << throwAt << ", one bar " << oneBar;
        EXPECT_EQ(s.SimFlags[GetPairSimItem(smSt1k)], before) << "bar " << i << ", failing at " << throwAt;
        EXPECT_EQ(s.SimFlags[smSt2k], after) << "bar " << i << ", failing at " << throwAt << ", one bar " << oneBar;
        EXPECT_EQ(s.SimFlags[GetPairSimItem(smSt2k)], after) << "bar " << i << ", failing at " << throwAt;
      }
    }
}

TEST_F(SimCalcTest, CalculationOnlyRunOnAWorkerCreatesNoWidgetAndLeavesTheStore) {
  for (TChartStyle st : {chtFun, chtDay, chtWeek, chtMon}) StyleInis[st] = GetDefStyleIni(st);
  Write("1301", chtDay, DailyRecs(600));
  ChtSlots[chtDay][5].Simulations = {smRs1k, smRs1u};
  ChartParams[chtDay][5].SimYosumi = 1;
  SetChartSignals(&SimCalcService());
  const auto widgets = QApplication::allWidgets().size();
  const std::shared_ptr<TChartSettingsCopy> copy = TChartSettingsCopy::Take();
  bool chosen = false;
  int lastIdx = -2, priced = 0;
  std::thread t([&] {
    TChartA chart;
    chart.SetSettingsCopy(copy);
    chart.IniMode = 5;
    chart.ShowKabuka(QStringLiteral("1301"), true, true);
    chosen = chart.IniMode == 5 && chart.IsSim(smYsmk) && chart.IsSim(smYsmu);
    lastIdx = chart.LastIdx;
    priced = chart.PricedCnt;
  });
  t.join();
  SetChartSignals(nullptr);
  EXPECT_TRUE(chosen);
  EXPECT_EQ(lastIdx, 599);
  EXPECT_GT(priced, 0);
  EXPECT_EQ(QApplication::allWidgets().size(), widgets);
  EXPECT_EQ(ChtSlots[chtDay][5].Simulations, (TSimItems{smRs1k, smRs1u}));
  EXPECT_EQ(copy->ChtSlots[chtDay][5].Simulations, (TSimItems{smRs1k, smRs1u}));
}

// Every signal chosen on the sample stock: a calculation-only chart on a
// worker thread sets the flags a shown chart sets on the same bars.
TEST_F(SimCalcTest, CalculationOnlyFlagsMatchAShownChartOnTheSampleStock) {
  ASSERT_TRUE(QFile::copy(SampleSourceFolder() + "1332.d", Dat() + "1332.d"));
  for (TChartStyle st : {chtFun, chtDay, chtWeek, chtMon}) StyleInis[st] = GetDefStyleIni(st);
  TSimItems all;
  for (int s = 2; s < SimItemCount; ++s) all.Include(TSimItem(s));
  ChtSlots[chtDay][5].Simulations = all;
  SetChartSignals(&SimCalcService());

  // Date -> flags of every bar from the first displayed one.
  using TFlagsByDate = std::map<TDateTime, TSimFlags>;
  auto collect = [](const TChartA& C) {
    TFlagsByDate r;
    for (int i = std::max(C.SIndex, 0); i <= C.LastIdx; ++i) r[C.Datas[size_t(i)].Dt] = C.Datas[size_t(i)].S().SimFlags;
    return r;
  };
  class TShownView : public TRecordingView {
   public:
    bool ChartVisible() override { return true; }
  } view;
  TChartA shown;
  shown.SetView(&view);
  shown.Loaded();
  shown.SetSize(900, 600);
  shown.IniMode = 5;
  shown.ShowKabuka(QStringLiteral("1332"), true, false);
  ASSERT_TRUE(shown.HasData());
  const TFlagsByDate onScreen = collect(shown);

  const std::shared_ptr<TChartSettingsCopy> copy = TChartSettingsCopy::Take();
  TFlagsByDate calcOnly;
  std::thread t([&] {
    TChartA chart;
    chart.SetSettingsCopy(copy);
    chart.IniMode = 5;
    chart.ShowKabuka(QStringLiteral("1332"), true, true);
    calcOnly = collect(chart);
  });
  t.join();
  SetChartSignals(nullptr);

  int compared = 0, flagged = 0;
  for (const auto& [dt, flags] : calcOnly) {
    const auto it = onScreen.find(dt);
    if (it == onScreen.end()) continue;
    ++compared;
    for (int s = 2; s < SimItemCount; ++s) {
      EXPECT_EQ(flags[size_t(s)], it->second[size_t(s)]) << "signal " << s << " on day " << dt;
      flagged += flags[size_t(s)];
    }
  }
  EXPECT_GT(compared, 100);
  EXPECT_GT(flagged, 0);
}

// The comparison pairs' spread rate in 64 bits gives what the general
// rate gives: ties to even on both signs, negative bases, a zero base and
// the values beyond the fast range.
TEST(PairRateTest, MatchesTheUpDownRate) {
  const auto raw = [](int64_t r) { return Currency::FromRaw(r); };
  struct TCase {
    const char* Name;
    Currency Value, Base;
  };
  const TCase cases[] = {
      {"plain", Currency(105), Currency(100)},
      {"below the base", Currency(95), Currency(100)},
      {"tie rounds to even down", raw(2000001), raw(2000000)},  // 0.00005 -> 0.0000
      {"tie rounds to even up", raw(2000003), raw(2000000)},    // 0.00015 -> 0.0002
      {"negative tie", raw(1999997), raw(2000000)},
      {"thirds", Currency(1), Currency(3)},
      {"negative base", Currency(5), Currency(-3)},
      {"both negative", Currency(-7), Currency(-9)},
      {"zero base", Currency(5), Currency()},
      {"zero value", Currency(), Currency(250)},
      {"largest fast value", raw((int64_t(1) << 41) - 1), Currency(7)},
      {"value beyond the fast range", raw(int64_t(1) << 41), Currency(7)},
      {"base beyond the fast range", Currency(7), raw(-(int64_t(1) << 41))},
      {"huge values", raw(std::numeric_limits<int64_t>::max()), raw(std::numeric_limits<int64_t>::min())},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(PairRate(c.Value, c.Base).Raw(), GetUpDownRate(c.Value, c.Base).Raw());
  }
  // A sweep over small values and bases, where every rounding case comes up.
  for (int64_t v = -3000; v <= 3000; v += 7)
    for (int64_t b : {int64_t(-30001), int64_t(-3), int64_t(1), int64_t(3), int64_t(16), int64_t(40000), int64_t(99999)})
      ASSERT_EQ(PairRate(raw(v), raw(b)).Raw(), GetUpDownRate(raw(v), raw(b)).Raw()) << v << " / " << b;
}

}  // namespace

TEST_F(SimCalcTest, IndicatorPassesRunAndFittedLevelsStayInTheChartsOwnRecord) {
  TChartA chart;
  Fill(chart, 60, 10, 59);
  // A fall on bar 40 reverses the parabolic (the series rose before).
  chart.Datas[40].Ed = Currency(120), chart.Datas[40].Lo = Currency(110);
  // Off the straight line in the newest channel window.
  chart.Datas[55].Ed += Currency(3);
  TChartParam& p = chart.GetParam();
  p.Para1k = p.Para1u = Currency(0.02), p.Para2k = p.Para2u = Currency(0.2);
  p.SenkA1 = 10, p.SenkAr = 2, p.SenkAs = 0;
  p.SenkB1 = 403;
  const TSimThRec shared = chart.GetSimThs();
  p.Fitting = true;
  ASSERT_TRUE(TSimCalc(NoRows).SimCalc(chart));
  EXPECT_TRUE(chart.Datas[40].S().SimFlags[smPa1u]);
  EXPECT_EQ(chart.Datas[40].X().ParaB, 1);
  EXPECT_EQ(chart.ChannelWins[0].size(), 2u);
  EXPECT_NE(chart.Datas[59].X().SenkA[3], Currency());
  EXPECT_EQ(chart.Datas[39].X().SenkA[3], Currency());
  // Fitted into the chart's own record; channel B had no window.
  const TSimThRec& own = chart.GetSimThs();
  EXPECT_LT(own.SimSeAk, Currency());
  EXPECT_GT(own.SimSeAk, Currency(-2));
  EXPECT_GT(own.SimSeAu, Currency(2));
  EXPECT_EQ(own.SimSeBk, Currency(-2));
  EXPECT_EQ(own.SimSeBu, Currency(2));
  p.Fitting = false;
  EXPECT_EQ(chart.GetSimThs().SimSeAk, shared.SimSeAk);
  EXPECT_EQ(chart.GetSimThs().SimSeBu, shared.SimSeBu);
}

// A candidate search's evaluation skips the named rows of the pairs it does
// not choose: on a computed sample chart every single pair's totals come out
// as a full computation gives them, also with the wait-and-see exits of the
// HL band (nothing else chosen) and the stops of Dip and Rally on.
namespace {

// A calculation-only weekly chart of the sample stock with every item
// shown, on the per-code set 2.
void ShowSampleWeek(TChartA& chart) {
  const QString code = QStringLiteral("1332");
  const QString target = GetKabukaFileName(code, chtWeek);
  ASSERT_TRUE(QFile::copy(SampleSourceFolder() + QFileInfo(target).fileName(), target));
  TChtItems every;
  for (int i = 0; i < ChtItemCount; ++i) every.Include(TChtItem(i));
  every.Exclude(chiShift);
  ChtItemSets[chtWeek] = every;
  chart.SetStyle(chtWeek);
  chart.SetIniMode(2);
  chart.ShowKabuka(code, true, true);
  ASSERT_GT(chart.FCdsHigh, 100);
  chart.CalcOnly = true;
}

// The totals a candidate search reads of a computation of pair ABuy.
std::string PairTotals(TChartA& chart, TSimItem ABuy) {
  const TSimTotals& t = chart.SimTotals;
  return QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
      .arg(t.BuySigTotal)
      .arg(t.SellSigTotal)
      .arg(chart.GetBuyProfit().Raw())
      .arg(chart.GetSellProfit().Raw())
      .arg(t.WinCnt)
      .arg(t.LoseCnt)
      .arg(t.SigCnts[ABuy])
      .arg(t.SigCnts[GetPairSimItem(ABuy)])
      .toStdString();
}

}  // namespace

TEST_F(SimCalcTest, ACandidateEvaluationKeepsEveryPairsTotals) {
  SetChartSignals(&SimCalcService());
  TChartA chart;
  ASSERT_NO_FATAL_FAILURE(ShowSampleWeek(chart));
  int fired = 0;
  for (const bool exits : {false, true}) {
    TChartParam& p = chart.GetParam();
    p.SimYosumi = exits ? 1 : 0;
    p.bDPSnK = p.bDPSnU = exits;
    for (int s = 1; s <= 124; ++s) {
      // 1: nothing chosen (the HL band alone decides the exits).
      const auto buy = TSimItem(s);
      if (buy == smShtk) continue;
      chart.GetItemSets().Simulations = s == 1 ? TSimItems{} : TSimItems{buy, GetPairSimItem(buy)};
      ASSERT_TRUE(chart.SimCalc());
      const std::string full = PairTotals(chart, buy);
      fired += chart.SimTotals.BuySigTotal + chart.SimTotals.SellSigTotal > 0 ? 1 : 0;
      TCandidateEvaluation evaluation(chart);
      ASSERT_TRUE(chart.SimCalc());
      EXPECT_EQ(PairTotals(chart, buy), full) << "pair " << s << (exits ? " with exits" : "");
    }
  }
  SetChartSignals(nullptr);
  EXPECT_GT(fired, 100) << "most pairs fire on the sample chart";
}

// Evaluations one after another, of other pairs, channel windows and
// comparison modes, give the totals of a full computation of the same
// choice: what one leaves on the bars (the channel lines, also on the bars
// before the first shown one, which the next may find clear, and the
// comparison pairs, which the next may keep) is what the next would have
// written. A channel of one long window reaches back before the first shown
// bar; a rolling one writes the shown bars alone.
TEST_F(SimCalcTest, CandidateEvaluationsInARowGiveTheTotalsOfFullComputations) {
  SetChartSignals(&SimCalcService());
  TChartA chart;
  ASSERT_NO_FATAL_FAILURE(ShowSampleWeek(chart));
  ASSERT_GT(chart.SIndex, chart.GetCalcStart()) << "bars are computed before the first shown one";
  struct TCase {
    TSimItem Buy;
    int Period, Repeat;  // of channel A (repeat 0: rolling)
    int Mode;            // the comparison mode of both sides
  };
  const TCase cases[] = {{smSeAk, 300, 1, 0}, {smSeAk, 20, 0, 0},  {smIc5k, 300, 1, 0}, {smSeAk, 20, 0, 0},
                         {smSeAk, 60, 3, 0},  {smRs1k, 20, 0, 0},  {smSeAk, 300, 1, 0}, {smKg1k, 60, 3, 0},
                         {smSeAk, 20, 0, 0},  {smPf1k, 300, 1, 0}, {smSeAk, 60, 3, 0},  {smAvAk, 20, 0, 0},
                         {smAvAk, 20, 0, 3},  {smAvAk, 20, 0, 3},  {smRs1k, 20, 0, 5},  {smAvAk, 20, 0, 5},
                         {smAvAk, 20, 0, 0}};
  auto choose = [&chart](const TCase& c) {
    chart.GetItemSets().Simulations = {c.Buy, GetPairSimItem(c.Buy)};
    TChartParam& p = chart.GetParam();
    p.SenkA1 = c.Period;
    p.SenkAr = c.Repeat;
    p.SenkAs = 0;
    chart.GetSimThs().SimAvAk = chart.GetSimThs().SimAvAu = c.Mode;
  };
  std::vector<std::string> full;
  for (const TCase& c : cases) {
    choose(c);
    ASSERT_TRUE(chart.SimCalc());
    full.push_back(PairTotals(chart, c.Buy));
  }
  TCandidateEvaluation evaluation(chart);
  for (size_t k = 0; k < std::size(cases); ++k) {
    choose(cases[k]);
    ASSERT_TRUE(chart.SimCalc());
    EXPECT_EQ(PairTotals(chart, cases[k].Buy), full[k]) << "case " << k;
  }
  SetChartSignals(nullptr);
}
