// A run's price-pane lines in the chart: the averages and Ichimoku in the
// bars of a calculation-only run, the fitted pattern period in the chart's
// own threshold record, and the comparison codes and their window.

#include "ChartFixture.h"
#include "chart/ChartServices.h"

namespace {

// The comparison window's side of the tool-window link, recording its
// calls; registered for its lifetime.
class TExCdLink : public TChartToolsLink {
 public:
  TExCdLink() { SetChartToolsLink(this); }
  ~TExCdLink() override { SetChartToolsLink(nullptr); }
  void ShowExCdWindow(TChartA& chart) override { Calls << (&chart == Hidden ? "hidden+" : "excd+"); }
  void ReleaseExCdWindow(TChartA& chart) override { Calls << (&chart == Hidden ? "hidden-" : "excd-"); }
  QStringList Calls;
  const TChartA* Hidden = nullptr;
};

// Records what the comparison codes looked like when they were loaded.
class TExCdChart : public TChartA {
 public:
  using TChartA::TChartA;
  bool CdsExtToMem() override {
    Loads << ExCd[1];
    return false;
  }
  QStringList Loads;
};

class ChartOldPricesTest : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    Write("1301", chtDay, DailyRecs(300));
  }
  static void Show120(TChartA& chart) {
    chart.GetParam().ComboIndex = -1;
    chart.GetParam().ComboVal = 120;
  }
};

}  // namespace

TEST_F(ChartOldPricesTest, CalcOnlyRunFillsTheAveragesAndIchimoku) {
  TChartA chart(true);
  Show120(chart);
  chart.ShowKabuka(QStringLiteral("1301"), true, true);
  ASSERT_EQ(chart.LastIdx, 299);
  const TData& last = chart.Datas[299];
  // Closes rise by 1 a bar: the 5-bar exponential average lags by 2.
  EXPECT_NEAR(last.X().Av1.ToDouble(), 397, 0.001);
  EXPECT_EQ(last.X().Av1Cnt, 299) << "rising since bar 1";
  // Conversion line over bars 291..299: highest high 401, lowest low 388.
  EXPECT_EQ(last.X().IchiTen, Currency(394.5));
  EXPECT_GT(last.X().WdrCnt, 0);
  EXPECT_GT(last.X().Kama, Currency());
  EXPECT_LT(last.X().Kama, last.Ed);
  EXPECT_TRUE(chart.GetWilders().empty()) << "the item is not shown";
}

TEST_F(ChartOldPricesTest, FittedPatternPeriodGoesToTheChartsOwnRecord) {
  // Closes that wander (a straight rise matches everywhere alike).
  std::vector<TPriceRec> recs = DailyRecs(300);
  for (size_t i = 0; i < recs.size(); ++i) {
    recs[i].Ed = Currency(1000 + int(i * 7919 % 97) + int(i) / 3);
    recs[i].St = recs[i].Ed;
    recs[i].Hi = recs[i].Ed + Currency(5);
    recs[i].Lo = recs[i].Ed - Currency(5);
  }
  Write("1302", chtDay, recs);
  TChartA chart(true);
  Show120(chart);
  chart.ShowKabuka(QStringLiteral("1302"), true, true);
  chart.GetParam().Fitting = true;
  chart.GetParam().ShYoso = 39;
  chart.GetSimThs().SimShPn = 20;
  TItemSetRec items = chart.GetItemSets();
  items.ChtIndexs.Set(chiShift, true);
  chart.SetChtIndexs(items.ChtIndexs);
  const int shared = ChtSimThs[chtDay][size_t(chart.IniMode)].SimShPn;
  chart.ShowKabuka(-1, -1, false);
  const int fitted = chart.GetSimThs().SimShPn;
  EXPECT_GE(fitted, 78);
  EXPECT_LE(fitted, 80);
  EXPECT_EQ(ChtSimThs[chtDay][size_t(chart.IniMode)].SimShPn, shared) << "the shared record stays";
  EXPECT_GT(chart.ShiftRecs[0].CurEd, Currency());
}

// The pattern search ends at the last priced bar moved by the chart's bar
// offset; a new code starts without an offset.
TEST_F(ChartOldPricesTest, PatternSearchEndsAtTheShiftedLastBar) {
  std::vector<TPriceRec> recs = DailyRecs(300);
  for (size_t i = 0; i < recs.size(); ++i) {
    recs[i].Ed = Currency(1000 + int(i * 7919 % 97) + int(i) / 3);
    recs[i].St = recs[i].Ed;
    recs[i].Hi = recs[i].Ed + Currency(5);
    recs[i].Lo = recs[i].Ed - Currency(5);
  }
  Write("1302", chtDay, recs);
  TChartA chart(true);
  Show120(chart);
  chart.ShowKabuka(QStringLiteral("1302"), true, true);
  chart.GetSimThs().SimShPn = 20;
  TItemSetRec items = chart.GetItemSets();
  items.ChtIndexs.Set(chiShift, true);
  chart.SetChtIndexs(items.ChtIndexs);
  const struct {
    const char* Name;
    int Shift;
    int Current;  // the bar the search ends at
  } rows[] = {
      {"no offset: the last priced bar", 0, 299},
      {"moved back by 7", -7, 292},
      {"never after the last priced bar", 5, 299},
      {"never before bar 0", -400, 0},
  };
  for (const auto& r : rows) {
    chart.ChartShift = r.Shift;
    chart.ShowKabuka(-1, -1, false);
    ASSERT_EQ(chart.LastIdx, 299) << r.Name;
    EXPECT_EQ(chart.GetShiftLast(), r.Current) << r.Name;
    if (r.Current < 20) {
      EXPECT_EQ(chart.ShiftRecs[0].Last, 0) << r.Name << ": too few bars, no match";
      continue;
    }
    ASSERT_GT(chart.ShiftRecs[0].Similarity, Currency()) << r.Name;
    EXPECT_EQ(chart.ShiftRecs[0].CurEd, chart.Datas[size_t(r.Current)].Ed) << r.Name;
    for (const TShiftRec& m : chart.ShiftRecs)
      if (m.Similarity > Currency()) EXPECT_LE(m.Last, r.Current - 10) << r.Name;
  }
  chart.ChartShift = -7;
  chart.ShowKabuka(QStringLiteral("1301"), true, true);
  EXPECT_EQ(chart.ChartShift, 0);
}

// The comparison codes are read again after the range moved (names reset
// first); the window follows the items on a shown chart and is never asked
// for by a calculation-only one.
TEST_F(ChartOldPricesTest, ComparisonCodesAndWindow) {
  TExCdLink link;
  TRecordingView view;
  TExCdChart chart;
  chart.SetView(&view);
  Show120(chart);
  chart.ShowKabuka(QStringLiteral("1301"), true, false);
  EXPECT_TRUE(link.Calls.contains("excd-")) << "no comparison item yet";
  TItemSetRec items = chart.GetItemSets();
  items.ChtIndexs.Set(chiExCd, true);
  chart.SetChtIndexs(items.ChtIndexs);
  chart.ShowKabuka(chart.SIndex, chart.EIndex, false);
  EXPECT_TRUE(link.Calls.contains("excd+"));
  EXPECT_FALSE(chart.Loads.isEmpty());

  // Same range again: the loaded names stay; a moved range resets them.
  chart.ExCd[1] = QStringLiteral("7203");
  chart.Loads.clear();
  chart.ShowKabuka(chart.SIndex, chart.EIndex, false);
  EXPECT_EQ(chart.Loads, QStringList{"7203"});
  chart.ShowKabuka(chart.SIndex - 10, chart.EIndex - 10, false);
  EXPECT_EQ(chart.Loads.last(), QStringLiteral("****"));

  items.ChtIndexs.Set(chiExCd, false);
  chart.SetChtIndexs(items.ChtIndexs);
  link.Calls.clear();
  chart.ShowKabuka(chart.SIndex, chart.EIndex, false);
  EXPECT_EQ(link.Calls, QStringList{"excd-"});

  TExCdChart hidden(true);
  link.Hidden = &hidden;
  Show120(hidden);
  hidden.ShowKabuka(QStringLiteral("1301"), true, true);
  items.ChtIndexs.Set(chiExCd, true);
  hidden.SetChtIndexs(items.ChtIndexs);
  hidden.ShowKabuka(hidden.SIndex, hidden.EIndex, false);
  EXPECT_TRUE(link.Calls.filter("hidden").isEmpty());
  EXPECT_FALSE(hidden.Loads.isEmpty()) << "the codes are read in a calculation-only run too";
}
