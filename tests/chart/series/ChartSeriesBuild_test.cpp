// The series construction: series made and destroyed with their items, in
// the order they were made; pens, reversals and emphasis from the rows;
// the volume conditions; the price-band volume last; the lower-pane
// variants; every series empty afterwards; nothing on a calculation-only
// chart.

#include "ChartFixture.h"
#include "chart/series/SeriesBuildTable.h"
#include "datastore/chartshared/ChartPens.h"
#include "platform/chart/ChartAxis.h"
#include "platform/chart/ChartSeries.h"

namespace {

// Holds one loaded chart with volume and no items switched on. A test chooses items with Set,
// changes parameters through GetParam, calls BuildSeries and then looks at the series fields,
// where null means the series does not exist. LinePens lies outside the fixture and some tests
// change entries, so SetUp writes the whole table anew each time.
class SeriesBuildTest : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    // Pen n has colour n, so a series' colour names its pen.
    for (int i = 0; i < LinePenCount; ++i) LinePens[size_t(i)] = TLinePen{psSolid, 1, TColor(i)};
    Chart.Loaded();
    Chart.HasDk = true;
    Set({});
  }
  // Replaces the whole item set instead of adding to it, so Set({}) switches everything off. The
  // series follow at the next BuildSeries call.
  void Set(std::initializer_list<TChtItem> AItems) {
    TChtItems items;
    for (TChtItem i : AItems) items.Include(i);
    Chart.SetChtIndexs(items);
  }
  // The pens of an array field's series [1..n], -1 where there is none.
  std::vector<int> Pens(const TSeriesArray& A, int n) const {
    // The series arrays are used from index 1, so element i - 1 of the result stands for series i.
    std::vector<int> v;
    for (int i = 1; i <= n; ++i) v.push_back(A[size_t(i)] ? int(A[size_t(i)]->SeriesColor) : -1);
    return v;
  }
  // Gives access to LinePen, which is reached through the fast line type. The cast gives null for
  // any other type and the tests use the result unchecked, so pass only series that are fast
  // lines.
  static const TFastLineSeries* Line(const TChartSeries* s) { return dynamic_cast<const TFastLineSeries*>(s); }

  TChartA Chart;
};

TEST_F(SeriesBuildTest, SeriesFollowTheItemsAndDrawInTheOrderTheyWereMade) {
  TChartParam& p = Chart.GetParam();
  p.AveA = 5;
  p.AveB = 10;
  // The chart already has series of its own after SetUp, so counts are compared with this base and
  // not with zero.
  const int base = Chart.SeriesCount();
  Set({chiAvA, chiAvB});
  Chart.BuildSeries();
  ASSERT_TRUE(Chart.FLineSrAvA && Chart.FLineSrAvB);
  EXPECT_EQ(Chart.SeriesCount(), base + 2);
  Set({chiAvB});
  Chart.BuildSeries();
  EXPECT_EQ(Chart.FLineSrAvA, nullptr);
  // AvB stayed on through the build before and keeps its series, while AvA was destroyed and is
  // now appended behind it. The drawing order therefore depends on the history of builds and not
  // just on the items.
  Set({chiAvA, chiAvB});
  Chart.BuildSeries();
  EXPECT_LT(Chart.SeriesIndex(Chart.FLineSrAvB), Chart.SeriesIndex(Chart.FLineSrAvA)) << "made again, drawn last";

  // A pane's axis is made once and only hidden afterwards.
  const int axes = Chart.CustomAxisCount();
  // The second round is the one that matters: the item comes back and must find its axis again. A
  // build that made a new axis each time would end at axes + 2.
  for (int round = 0; round < 2; ++round) {
    Set({chiAvZB});
    Chart.BuildSeries();
    ASSERT_NE(Chart.FLineSrAvZB, nullptr);
    EXPECT_TRUE(Chart.FAxis(chiAvZB)->Visible);
    EXPECT_TRUE(Chart.FAxis(chiAvZB)->Inverted);
    EXPECT_EQ(Chart.FAxis(chiAvZB)->Maximum(), 6);
    Set({});
    Chart.BuildSeries();
  }
  EXPECT_EQ(Chart.CustomAxisCount(), axes + 1);
  EXPECT_FALSE(Chart.FAxis(chiAvZB)->Visible);
  EXPECT_EQ(Chart.FLineSrAvZB, nullptr);
}

TEST_F(SeriesBuildTest, PensFollowTheRowsAndTheirReversals) {
  TChartParam& p = Chart.GetParam();
  Set({chiSenkB, chiRSIBB, chiHLk});
  Chart.BuildSeries();
  EXPECT_EQ(Pens(Chart.FLineSrSenkB, 7), (std::vector<int>{292, 36, 37, 38, 39, 40, 293}));
  EXPECT_EQ(Pens(Chart.FLineSrRSIBB, 3), (std::vector<int>{422, 424, 425}));
  EXPECT_EQ(Pens(Chart.FLineSrHL, 3), (std::vector<int>{127, 128, 129}));
  // The items stay on, so the next build has to give lines that are already wanted their new pens.
  // SeBGJ and HLBndG turn the whole row round, whereas RsiBGJ swaps just the second and third pens
  // and leaves 422 in front.
  p.SeBGJ = 1;
  p.RsiBGJ = 3;
  p.HLBndG = 3;
  Chart.BuildSeries();
  EXPECT_EQ(Pens(Chart.FLineSrSenkB, 7), (std::vector<int>{293, 40, 39, 38, 37, 36, 292}));
  EXPECT_EQ(Pens(Chart.FLineSrRSIBB, 3), (std::vector<int>{422, 425, 424}));
  EXPECT_EQ(Pens(Chart.FLineSrHL, 3), (std::vector<int>{129, 128, 127}));

  // The cross pens of the moving-average rules, and the fallback.
  EXPECT_EQ(TChartA::CrossLinePen(0, true), 354);
  EXPECT_EQ(TChartA::CrossLinePen(4, false), 19);
  EXPECT_EQ(TChartA::CrossLinePen(5, true), 12);
  EXPECT_EQ(TChartA::CrossLinePen(6, true), 354);
}

TEST_F(SeriesBuildTest, ChosenPivotLevelsStandOut) {
  TChartParam& p = Chart.GetParam();
  // A table width of 2 and a dotted style differ from what SetUp wrote, so the checks below can
  // tell a value taken from the table from one changed by the build.
  LinePens[253] = TLinePen{psSolid, 2, 253};
  LinePens[47] = TLinePen{psDot, 1, 47};
  p.PivoU1 = 3;
  p.PivoK1 = 3;
  Set({chiPivo, chiFbPv});
  // These two choices count from 0 over the nine levels: 0 is element 1 (index -4) and 8 is
  // element 9 (index 4). Each is chosen once, so its width goes from 1 to 2, and the middle
  // element 5 keeps 1.
  p.FbPvK1 = 0;
  p.FbPvU1 = 8;
  Chart.BuildSeries();
  EXPECT_EQ(Line(Chart.FLineSrPivo[1])->LinePen.Width, 4) << "chosen twice: width + 2";
  EXPECT_EQ(Line(Chart.FLineSrPivo[2])->LinePen.Style, psDot) << "not chosen";
  p.PivoU1 = 0;
  p.PivoK1 = 0;
  Chart.BuildSeries();
  // The emphasis is worked out from the table at each build. Adding to the width the series
  // already has would leave 4 here or let it grow with every build.
  EXPECT_EQ(Line(Chart.FLineSrPivo[1])->LinePen.Width, 2) << "the table width again";
  EXPECT_EQ(Line(Chart.FLineSrPivo[2])->LinePen.Style, psSolid) << "dotted becomes solid and stays";
  EXPECT_EQ(Line(Chart.FLineSrPivo[2])->LinePen.Width, 1);
  EXPECT_EQ(Line(Chart.FLineSrFbPv[1])->LinePen.Width, 2) << "index -4, pen 409";
  EXPECT_EQ(Line(Chart.FLineSrFbPv[9])->LinePen.Width, 2) << "index 4, pen 417";
  EXPECT_EQ(Line(Chart.FLineSrFbPv[5])->LinePen.Width, 1);
  EXPECT_EQ(Chart.FLineSrFbPv[9]->SeriesColor, TColor(417));
}

TEST_F(SeriesBuildTest, BarPensDarkLightAndClear) {
  TBarSeries* bar = Chart.AddSeries<TBarSeries>();
  LinePens[300] = TLinePen{psSolid, 2, 0x00A0A0A0};
  // With true the series takes the pen's colour and the outline is darkened by 0x80 in each
  // channel: A0 - 80 = 20. With false the outline takes the pen's colour and the body is
  // lightened: A0 + 80 = 120, which is cut to FF.
  TChartA::ApplyBarPen(bar, 300, true);
  EXPECT_EQ(bar->SeriesColor, TColor(0x00A0A0A0));
  EXPECT_EQ(bar->BarPen.Color, TColor(0x00202020));
  EXPECT_EQ(bar->BarPen.Width, 2);
  EXPECT_TRUE(bar->Active);
  TChartA::ApplyBarPen(bar, 300, false);
  EXPECT_EQ(bar->SeriesColor, TColor(0x00FFFFFF)) << "lightened, limited at 255";
  EXPECT_EQ(bar->BarPen.Color, TColor(0x00A0A0A0));
  LinePens[300].Style = psClear;
  // The series is active from the calls above, so a clear pen has to switch it off and not merely
  // leave it alone.
  TChartA::ApplyBarPen(bar, 300, true);
  EXPECT_FALSE(bar->Active);
}

TEST_F(SeriesBuildTest, VolumeGenerationAndPriceBandConditions) {
  TChartParam& p = Chart.GetParam();
  p.KaDk1 = 10;
  p.KaDkD = 0;
  // All four items are on, yet none gets its series, because they need volume data and the chart
  // is told it has none.
  Chart.HasDk = false;
  Set({chiVwapU, chiVwp1, chiObv2, chiKaDk});
  Chart.BuildSeries();
  EXPECT_EQ(Chart.FLineSrVwapU, nullptr);
  EXPECT_EQ(Chart.FLineSrVwp1, nullptr);
  EXPECT_EQ(Chart.FLineSrObv2[1], nullptr);
  EXPECT_EQ(Chart.FHBarSrKaDk, nullptr);

  Chart.HasDk = true;
  // chiAvZ is there to give the build another item to handle, so that being last means something
  // for the price-band volume.
  Set({chiKaDk, chiAvZ});
  Chart.BuildSeries();
  ASSERT_NE(Chart.FHBarSrKaDk, nullptr);
  EXPECT_EQ(Chart.FHBarSrKaDkK, nullptr);
  EXPECT_EQ(Chart.FHBarSrKaDkU, nullptr);
  EXPECT_EQ(Chart.FHBarSrKaDk->Name, QStringLiteral("FHBarSrKaDk"));
  EXPECT_EQ(Chart.SeriesIndex(Chart.FHBarSrKaDk), Chart.SeriesCount() - 1);
  p.KaDkD = 1;
  // The middle series exists already and was last, but the K series must now come before it.
  // Appending just the two new ones would leave the order wrong, so the build has to put all three
  // at the end in turn.
  Chart.BuildSeries();
  ASSERT_TRUE(Chart.FHBarSrKaDkK && Chart.FHBarSrKaDkU);
  const int n = Chart.SeriesCount();
  EXPECT_EQ(Chart.SeriesIndex(Chart.FHBarSrKaDkK), n - 3);
  EXPECT_EQ(Chart.SeriesIndex(Chart.FHBarSrKaDk), n - 2);
  EXPECT_EQ(Chart.SeriesIndex(Chart.FHBarSrKaDkU), n - 1);
  Set({});
  Chart.BuildSeries();
  EXPECT_TRUE(!Chart.FHBarSrKaDk && !Chart.FHBarSrKaDkK && !Chart.FHBarSrKaDkU);

  Chart.Style = chtWeek;
  Set({chiSedai});
  Chart.BuildSeries();
  EXPECT_EQ(Chart.FArrowSedai, nullptr);
  Chart.Style = chtDay;
  // The item was left on, so the change of style alone decides: no series on weekly bars, one on
  // daily bars.
  Chart.BuildSeries();
  ASSERT_NE(Chart.FArrowSedai, nullptr);
  EXPECT_TRUE(Chart.FAxis(chiSedai)->Horizontal());
}

TEST_F(SeriesBuildTest, LowerPaneVariants) {
  // One row of the table. Pointers to members let a single loop read any series array of any
  // chart, and the length of each pen list sets how many elements are compared. A null Bars skips
  // the bar check.
  struct TCase {
    const char* Name;
    std::vector<TChtItem> Items;
    std::function<void(TChartParam&)> Params;
    TSeriesArray TChartSeriesFields::*Lines;
    std::vector<int> LinePens;  // [1..n], -1 none
    TSeriesArray TChartSeriesFields::*Bars;
    std::vector<int> BarPens;
  };
  // A -1 checks that a series is absent, which matters as much as the pens. With ArnD at 1 the
  // third Aroon line goes and three bars appear, while the first two lines stay; with 2 there are
  // three lines and no bars. The lone stochastic leaves a gap at element 2, so elements keep their
  // places and are not packed.
  const std::vector<TCase> cases{
      {"RSI with one line", {chiRSI1}, {}, &TChartSeriesFields::FLineSrRSI, {65, -1}, nullptr, {}},
      {"RSI with two lines", {chiRSI1, chiRSI2}, {}, &TChartSeriesFields::FLineSrRSI, {65, 66}, nullptr, {}},
      {"RCI without the third",
       {chiRCI2},
       [](TChartParam& p) { p.Rci3 = 0; },
       &TChartSeriesFields::FLineSrRCI,
       {68, 69, -1},
       nullptr,
       {}},
      {"RCI with the third",
       {chiRCI2},
       [](TChartParam& p) { p.Rci3 = 9; },
       &TChartSeriesFields::FLineSrRCI,
       {68, 69, 70},
       nullptr,
       {}},
      {"Aroon as lines",
       {chiArn},
       [](TChartParam& p) { p.ArnD = 2; },
       &TChartSeriesFields::FLineSrArn,
       {294, 295, 296},
       &TChartSeriesFields::FBarSrArn,
       {-1, -1, -1}},
      {"Aroon as bars",
       {chiArn},
       [](TChartParam& p) { p.ArnD = 1; },
       &TChartSeriesFields::FLineSrArn,
       {294, 295, -1},
       &TChartSeriesFields::FBarSrArn,
       {294, 295, 296}},
      {"price-pane stochastic alone", {chiSto2U}, {}, &TChartSeriesFields::FLineSrStoU, {74, -1, 73}, nullptr, {}},
      {"MACD with its third bar",
       {chiMACD},
       [](TChartParam& p) { p.MacdD2 = 1; },
       &TChartSeriesFields::FLineSrMACD,
       {63, 64},
       &TChartSeriesFields::FBarSrMACD,
       {110, 105, 271}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A chart of its own for each case keeps parameters and series of one case out of the next.
    // The pens still come from the table SetUp filled.
    TChartA chart;
    chart.Loaded();
    chart.HasDk = true;
    // Cases written with {} hold an empty std::function, and calling one throws
    // std::bad_function_call.
    if (c.Params) c.Params(chart.GetParam());
    TChtItems items;
    for (TChtItem i : c.Items) items.Include(i);
    chart.SetChtIndexs(items);
    chart.BuildSeries();
    std::vector<int> lines;
    for (size_t i = 1; i <= c.LinePens.size(); ++i)
      lines.push_back((chart.*c.Lines)[i] ? int((chart.*c.Lines)[i]->SeriesColor) : -1);
    EXPECT_EQ(lines, c.LinePens);
    if (c.Bars) {
      std::vector<int> bars;
      for (size_t i = 1; i <= c.BarPens.size(); ++i)
        bars.push_back((chart.*c.Bars)[i] ? int((chart.*c.Bars)[i]->SeriesColor) : -1);
      EXPECT_EQ(bars, c.BarPens);
    }
  }
}

TEST_F(SeriesBuildTest, SharedAxisKindAndVolumeScale) {
  TChartParam& p = Chart.GetParam();
  p.Ave1 = 5;
  // This value is not kept: the build replaces it with 1 and writes that back through the
  // parameter set, which p refers to.
  p.Ave1D2 = 5;
  Set({chiAv1Dn, chiDeki});
  Chart.BuildSeries();
  EXPECT_EQ(p.Ave1D2, 1) << "corrected in the parameter set";
  ASSERT_NE(Chart.FLineSrAv1Dn, nullptr);
  EXPECT_EQ(Chart.FAxis(chiAv1Dn)->AxisValuesFormat, QStringLiteral("0 % "));
  EXPECT_EQ(Chart.FLineSrAv1Dn->CustomVertAxis(), Chart.FAxis(chiAv1Dn));

  // The scale of the volume axis is now logarithmic and no longer automatic, and the build leaves
  // its maximum at 0. The line joins the bars' axis, so both are read against the same scale.
  p.DkGage = 1;
  Chart.BuildSeries();
  EXPECT_TRUE(Chart.FAxisDeki->Logarithmic);
  EXPECT_FALSE(Chart.FAxisDeki->Automatic);
  EXPECT_EQ(Chart.FAxisDeki->Maximum(), 0);
  ASSERT_NE(Chart.FLineSrDeki[1], nullptr);
  EXPECT_EQ(Chart.FLineSrDeki[1]->CustomVertAxis(), Chart.FAxisDeki);
  // The axis outlives the build, so going back has to undo the logarithmic setting explicitly.
  p.DkGage = 0;
  Chart.BuildSeries();
  EXPECT_FALSE(Chart.FAxisDeki->Logarithmic);
}

TEST_F(SeriesBuildTest, SideChartsOldPricesAndShifts) {
  TChartParam& p = Chart.GetParam();
  // Odd and even flags differ so that a gap shows: series 3 must sit at element 3 although series
  // 2 is missing.
  p.Old1 = p.Old3 = true;
  p.Old2 = p.Old4 = p.Old5 = false;
  Set({chiPF, chiKagi, chiOld, chiShift, chiPvDn});
  Chart.BuildSeries();
  ASSERT_TRUE(Chart.FPointSrPF[1] && Chart.FPointSrPF[2] && Chart.FLineSrKagi);
  EXPECT_EQ(Chart.FPointSrPF[1]->Name, QStringLiteral("FPointSrPF1"));
  EXPECT_EQ(Chart.FPointSrPF[2]->Pointer.Style, psDiagCross);
  const TChartAxis* pf = Chart.FAxis(chiPF);
  EXPECT_TRUE(pf->Horizontal() && !pf->Visible);
  // The point series runs along its own horizontal axis, which places it even though the axis
  // itself is hidden.
  EXPECT_EQ(Chart.FPointSrPF[1]->CustomHorizAxis(), pf);
  EXPECT_TRUE(Chart.FLineSrKagi->Stairs);
  EXPECT_EQ(Chart.FLineSrOld[1]->SeriesColor, TColor(56));
  EXPECT_EQ(Chart.FLineSrOld[3]->SeriesColor, TColor(297));
  EXPECT_EQ(Chart.FLineSrOld[2], nullptr);
  EXPECT_EQ(Pens(Chart.FLineSrShift, 3), (std::vector<int>{154, 155, 156}));
  EXPECT_FALSE(Line(Chart.FLineSrPvDn)->LinePen.Visible) << "values for the read-outs only";
  // With the items gone the series fields must be null again, while the pane's axis survives and
  // is merely hidden.
  Set({});
  Chart.BuildSeries();
  EXPECT_TRUE(!Chart.FPointSrPF[1] && !Chart.FLineSrKagi && !Chart.FLineSrOld[1] && !Chart.FLineSrShift[1]);
  EXPECT_FALSE(Chart.FAxis(chiPvDn)->Visible);
}

// Lower-pane axes without labels: an empty scale like every pane axis (no
// axis line, no ticks, dotted grid), and no labels either.
TEST_F(SeriesBuildTest, AxesWithoutLabels) {
  Set({chiHg, chiDvr3I, chiRSI1});
  Chart.BuildSeries();
  // chiRSI1 is the contrast: it shares every other setting with the two unlabelled axes, so a
  // build that dropped all labels would fail on it.
  for (TChtItem item : {chiHg, chiDvr3I, chiRSI1}) {
    const TChartAxis* a = Chart.FAxis(item);
    ASSERT_NE(a, nullptr) << int(item);
    EXPECT_TRUE(a->Visible) << int(item);
    EXPECT_FALSE(a->AxisPen.Visible) << int(item);
    EXPECT_FALSE(a->TicksVisible) << int(item);
    EXPECT_EQ(a->Grid.Style, psDot) << int(item);
    EXPECT_EQ(a->LabelsVisible, item == chiRSI1) << int(item);
  }
}

TEST_F(SeriesBuildTest, EveryRowMakesItsSeriesEmptyAndCalcOnlyMakesNone) {
  // Every item of every row on: each row's series exist and are empty.
  TChartParam& p = Chart.GetParam();
  p.Ave1 = p.Ave2 = p.Ave3 = p.Ave4 = p.AveA = p.AveB = p.AveC = 5;
  TChtItems all;
  // Collects the items from the row tables themselves, so a row added there is covered without a
  // change here. Places marked chiNone name no item and are skipped.
  for (auto rows : {PriceSeriesRows(), PaneSeriesRows()})
    for (const TSeriesRow& r : rows)
      for (TChtItem i : r.Items)
        if (i != chiNone) all.Include(i);
  Chart.SetChtIndexs(all);
  // These two series exist before the build and get a point by hand, which shows that the build
  // empties series it finds as well as the ones it makes.
  Chart.FArrowKabuka->AddXY(0, 1);
  Chart.FBarSrDeki->AddXY(0, 1);
  Chart.BuildSeries();
  // Two samples prove that the build did something. The loop below would also pass if no new
  // series had been made.
  EXPECT_NE(Chart.SeriesAv1, nullptr);
  EXPECT_NE(Chart.FLineSrMACD[1], nullptr);
  for (int i = 0; i < Chart.SeriesCount(); ++i) EXPECT_EQ(Chart.Series(i)->Count(), 0) << i;

  TChartA calc;
  calc.CalcOnly = true;
  calc.Loaded();
  calc.SetChtIndexs(all);
  // Counted after loading and after the items are set, so that a difference can come from
  // BuildSeries alone.
  const int series = calc.SeriesCount(), axes = calc.CustomAxisCount();
  calc.BuildSeries();
  EXPECT_EQ(calc.SeriesCount(), series);
  EXPECT_EQ(calc.CustomAxisCount(), axes);
}

TEST_F(SeriesBuildTest, TheTrendDivergenceAloneBringsNoRowOn) {
  // Item 0 must not stand in for the places a row leaves unnamed: with it
  // shown, only its own marks are drawn (they are painted, not series).
  auto visibleAxes = [this] {
    std::vector<int> v;
    for (int i = 0; i < Chart.CustomAxisCount(); ++i)
      if (Chart.CustomAxis(i)->Visible) v.push_back(i);
    return v;
  };
  // No item is on yet, so this build gives the state that showing chiDvr1 must leave as it is.
  Chart.BuildSeries();
  const int series = Chart.SeriesCount();
  const std::vector<int> axes = visibleAxes();
  Set({chiDvr1});
  Chart.BuildSeries();
  EXPECT_EQ(Chart.SeriesCount(), series);
  EXPECT_EQ(visibleAxes(), axes);
  EXPECT_EQ(Chart.FLineSrMACD[1], nullptr);
  EXPECT_EQ(Chart.SeriesAv1, nullptr);
}

}  // namespace
