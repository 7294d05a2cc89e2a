// Shown and index tests of the charts drawn left of the time series, and
// where the shown parent bar lies in pixels.

#include "LaidOutChart.h"

namespace {

// Starts every test with no items and no simulations on a laid-out chart. Items() changes the item
// set in place, so the shown tests see it at once without a build, and the tests fill the record
// lists by hand.
class SideCharts : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    // Whatever the laid-out chart brings along in this set would otherwise count in the shown
    // tests.
    L.Chart.ItemSets[30].ChtIndexs.Clear();
    L.Chart.ItemSets[30].Simulations.Clear();
  }
  TChtItems& Items() { return L.Chart.ItemSets[30].ChtIndexs; }
  TChartParam& Param() { return L.Chart.GetParam(); }

  TLaidOutChart L;
};

// One side chart: its item, how to build its records and its series, and
// its two tests.
struct TSideCase {
  const char* Name;
  TChtItem Item;
  std::function<void(TChartA&)> Build;
  std::function<void(TChartA&)> AddSeries;
  // The bool asks for more than the item and the records: with true the series must be there as
  // well.
  std::function<bool(TChartA&, bool)> Shown;
  std::function<bool(TChartA&, int)> Idx;
};

TEST_F(SideCharts, ShownNeedsTheItemTheRecordsAndForSeriesAPoint) {
  auto arrow = [](TChartA& c) {
    TArrowSeries* s = c.AddSeries<TArrowSeries>();
    s->AddArrow(0, 1, 0, 2);
    return s;
  };
  // Each kind gets three records, so index 2 is the last valid one and 3 the first beyond. Index 0
  // is left out here because the kinds treat it differently: kagi accepts it and the parent bars
  // do not.
  const TSideCase rows[] = {
      {"point and figure", chiPF, [](TChartA& c) { c.PfDatas.resize(3); },
       [](TChartA& c) {
         c.FPointSrPF[1] = c.AddSeries<TPointSeries>();
         c.FPointSrPF[1]->AddXY(0, 1);
       },
       [](TChartA& c, bool s) { return c.IsPFShown(s); }, [](TChartA& c, int i) { return c.IsPFIdx(i); }},
      {"kagi", chiKagi, [](TChartA& c) { c.Kagis.resize(3); },
       [](TChartA& c) {
         c.FLineSrKagi = c.AddSeries<TLineSeries>();
         c.FLineSrKagi->AddXY(0, 1);
       },
       [](TChartA& c, bool s) { return c.IsKagiShown(s); }, [](TChartA& c, int i) { return c.IsKagiIdx(i); }},
      {"renko", chiRenko, [](TChartA& c) { c.Renkos.resize(3); }, [&](TChartA& c) { c.FArrowRenko = arrow(c); },
       [](TChartA& c, bool s) { return c.IsRenkoShown(s); }, [](TChartA& c, int i) { return c.IsRenkoIdx(i); }},
      {"new-price bars", chiSinNe, [](TChartA& c) { c.SinNes.resize(3); },
       [&](TChartA& c) { c.FArrowSinAs = arrow(c); }, [](TChartA& c, bool s) { return c.IsSinNeShown(s); },
       [](TChartA& c, int i) { return c.IsSinNeIdx(i); }},
      {"generation bars", chiSedai, [](TChartA& c) { c.Sedais.resize(3); },
       [&](TChartA& c) { c.FArrowSedai = arrow(c); }, [](TChartA& c, bool s) { return c.IsSedaiShown(s); },
       [](TChartA& c, int i) { return c.IsSedaiIdx(i); }},
      {"parent bars", chiPtCan, [](TChartA& c) { c.PtCans.resize(3); }, [&](TChartA& c) { c.FArrowPtCan = arrow(c); },
       [](TChartA& c, bool s) { return c.IsPtCanShown(s); }, [](TChartA& c, int i) { return c.IsPtCanIdx(i); }},
  };
  for (const auto& r : rows) {
    // A fresh chart per row, so records or series of one kind cannot make the next one look shown.
    TLaidOutChart l;
    TChartA& c = l.Chart;
    TChtItems& items = c.ItemSets[30].ChtIndexs;
    items.Clear();
    items.Include(r.Item);
    EXPECT_FALSE(r.Shown(c, false)) << r.Name << ": not built";
    EXPECT_FALSE(r.Idx(c, 1)) << r.Name;
    r.Build(c);
    EXPECT_TRUE(r.Shown(c, false)) << r.Name;
    EXPECT_FALSE(r.Shown(c, true)) << r.Name << ": no series";
    r.AddSeries(c);
    EXPECT_TRUE(r.Shown(c, true)) << r.Name;
    EXPECT_TRUE(r.Idx(c, 2)) << r.Name;
    EXPECT_FALSE(r.Idx(c, 3)) << r.Name;
    EXPECT_FALSE(r.Idx(c, -1)) << r.Name;
    // Records and series stay in place, so the item alone must be enough to hide the chart.
    items.Exclude(r.Item);
    EXPECT_FALSE(r.Shown(c, true)) << r.Name << ": item off";
  }
}

TEST_F(SideCharts, SubPanesAndOtherViewsOfTheSideCharts) {
  TChartA& c = L.Chart;
  Items().Include(chiPFC);
  EXPECT_TRUE(c.IsPFCShown(false));
  EXPECT_FALSE(c.IsPFCShown(true)) << "no sub-pane axis";
  // Any axis will do for this test, so the existing sub-pane is lent to the field.
  c.FAxisPFC = L.SubPane;
  EXPECT_TRUE(c.IsPFCShown(true));

  Items().Include(chiKagiC);
  EXPECT_FALSE(c.IsKagiCShown());
  c.Kagis.resize(1);
  EXPECT_TRUE(c.IsKagiCShown());
  // chiKagi itself is off, so the index test goes by the records and does not need the main kagi
  // item.
  EXPECT_TRUE(c.IsKagiIdx(0)) << "kagi counts from 0";

  // Generation bars are a daily view.
  Items().Include(chiSedai);
  c.Sedais.resize(2);
  EXPECT_TRUE(c.IsSedaiShown(false));
  c.SetStyle(chtWeek);
  EXPECT_FALSE(c.IsSedaiShown(false));
}

TEST_F(SideCharts, ParentBarsVolumeAndPivotPane) {
  TChartA& c = L.Chart;
  // Entry 0 is a placeholder, so five entries mean four real parent bars.
  c.PtCans.resize(5);
  Param().KaDk1 = 10;
  Items().Include(chiKaDk);
  EXPECT_FALSE(c.IsKaDkOn()) << "volume is required";
  c.HasDk = true;
  EXPECT_TRUE(c.IsKaDkOn());
  Param().KaDk1 = 0;
  EXPECT_FALSE(c.IsKaDkOn());

  Param().KaDk1 = 10;
  // Volume and KaDk1 are both in order by now, so the parent item is the one condition still
  // missing.
  Items().Include(chiPtKDk);
  EXPECT_FALSE(c.IsPtKDkOn()) << "the parent bars are off";
  Items().Include(chiPtCan);
  EXPECT_TRUE(c.IsPtKDkOn());

  // Own-simulation marks show the parent bars too.
  Items().Exclude(chiPtCan);
  EXPECT_FALSE(c.IsPtCanShown(false));
  Items().Include(chiSmMk);
  EXPECT_TRUE(c.IsPtCanShown(false));

  Items().Include(chiPtPv);
  EXPECT_FALSE(c.IsPtPvShown()) << "no pivot axis";
  c.FAxisPtPv = L.Pane2;
  // The arrow series is given no points, so a pivot pane that asked for a drawn parent series
  // would not be shown here.
  c.FArrowPtCan = c.AddSeries<TArrowSeries>();
  EXPECT_TRUE(c.IsPtPvShown()) << "without the series test";
  L.Pane2->Visible = false;
  EXPECT_FALSE(c.IsPtPvShown());
  L.Pane2->Visible = true;
  c.PtCans.resize(1);
  EXPECT_FALSE(c.IsPtPvShown()) << "only the placeholder";
}

// Four parent bars (entries 1..3 after the placeholder) at pixels 0, 50,
// 100, 150 of the 450-pixel bottom axis.
class ParentBars : public SideCharts {
 protected:
  void SetUp() override {
    SideCharts::SetUp();
    TChartA& c = L.Chart;
    Items().Include(chiPtCan);
    c.PtCans.resize(4);
    c.FArrowPtCan = c.AddSeries<TArrowSeries>();
    // Arrow i stands for entry i, the placeholder included, which keeps record and point indexes
    // equal.
    for (int i = 0; i < 4; ++i) c.FArrowPtCan->AddArrow(i, 100, i, 110);
    c.UpdateLayout();
  }
};

// IsPtCanIdx also repairs PtCanCursor when it lies outside the records, even if the index asked
// about is refused. With the newest parent at 3, a PtCan2 of -1 gives 2 and a PtCan2 of 1 gives 3.
TEST_F(ParentBars, IndexZeroNeverCountsAndTheMarkIsDerivedAgain) {
  TChartA& c = L.Chart;
  Param().PtCan2 = -1;
  c.PtCanCursor = -1;
  EXPECT_FALSE(c.IsPtCanIdx(0));
  EXPECT_EQ(c.PtCanCursor, 2) << "the parent before the newest";
  EXPECT_TRUE(c.IsPtCanIdx(3));
  EXPECT_FALSE(c.IsPtCanIdx(4));
  Param().PtCan2 = 1;
  c.PtCanCursor = 9;
  EXPECT_TRUE(c.IsPtCanIdx(1));
  EXPECT_EQ(c.PtCanCursor, 3) << "the newest parent";
  c.PtCanCursor = 1;
  // Called for its effect on the mark, so the answer is not looked at.
  c.IsPtCanIdx(1);
  EXPECT_EQ(c.PtCanCursor, 1) << "a mark inside the records stays";
}

TEST_F(ParentBars, PixelColumnsOfAParentBar) {
  TChartA& c = L.Chart;
  Param().PtCanD = 1;
  int l = -1, r = -1;
  // Half a point's share of the axis: Round(450 / 8) = 56.
  EXPECT_TRUE(c.GetPtCanXRange(2, l, r));
  EXPECT_EQ(l, 44);
  EXPECT_EQ(r, 156);
  // A refused call sets both ends to 0 and does not leave the 44 and 156 from before.
  EXPECT_FALSE(c.GetPtCanXRange(0, l, r));
  EXPECT_EQ(l, 0);
  EXPECT_EQ(r, 0);

  // With the parents' volume the column right of the bar: candle width
  // Round(450 / 4) = 112 - 2 = 110.
  c.HasDk = true;
  Param().KaDk1 = 5;
  Items().Include(chiPtKDk);
  // The column starts one candle width right of the bar's centre and is one width wide: 100 + 110
  // = 210 to 210 + 110 = 320.
  EXPECT_TRUE(c.GetPtCanXRange(2, l, r));
  EXPECT_EQ(l, 210);
  EXPECT_EQ(r, 320);
  // Taken off again because the middle below comes from these columns: with the volume on it would
  // be 265 and not 100.
  Items().Exclude(chiPtKDk);

  // The marked parent: with PtCan2 1 and the mouse elsewhere, the earlier of
  // the highest-high and lowest-low parents; otherwise the middle of the
  // marked parent's columns.
  c.PtCanHiIdx = 3;
  // The earlier of entries 3 and 1 is 1, which lies at pixel 50. With PtCan2 at -1 the mark at 2
  // is used: (44 + 156) / 2 = 100.
  c.PtCanLoIdx = 1;
  Param().PtCan2 = 1;
  EXPECT_EQ(c.GetPtCanX(), 50);
  Param().PtCan2 = -1;
  c.PtCanCursor = 2;
  EXPECT_EQ(c.GetPtCanX(), 100);
  Param().PtCanD = 0;
  EXPECT_EQ(c.GetPtCanX(), 0);
}

}  // namespace
