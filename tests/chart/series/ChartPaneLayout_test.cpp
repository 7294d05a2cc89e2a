// The pane model of a laid-out chart: item to axis, the height of every
// kind of pane, the stack of lower panes with its floor, the price axis'
// steps, the price pane's sub-panes, the charts at the left of the time
// series, and the splitter, grip and side-splitter hit tests.

#include "ChartFixture.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "platform/Fonts.h"

namespace {

// A shown chart's strips as the layout sees them.
class TStripView : public TRecordingView {
 public:
  TStripSizes StripSizes() override { return {true, 18, 3}; }
  int ChildStripHeight() override { return ChildH; }
  // Kept in Calls as text, which the test of the chart's width searches afterwards.
  void SetLegendGlyph(bool wide) override { Calls << (wide ? "legend wide" : "legend narrow"); }
  int ChildH = 0;
};

class PaneLayoutTest : public ChartTest {
 protected:
  // Also called by hand between the cases of one test, so it resets the items, bars and price
  // range. The axes that On has created stay with the chart and are used again.
  void SetUp() override {
    ChartTest::SetUp();
    // Text heights and widths come from one pinned font.
    Chart.Canvas().Font = TChartFont{.Name = QStringLiteral("ＭＳ Ｐゴシック"), .Size = 9};
    Chart.SetView(&View);
    Chart.Loaded();
    Chart.Datas.assign(300, TData{});
    for (int i = 0; i < 300; ++i) {
      Chart.Datas[size_t(i)].Dt = 45000 + i;
      Chart.Datas[size_t(i)].Ed = Currency(100 + i % 20);
    }
    Chart.FCdsHigh = 299;
    Chart.SIndex = 0;
    Chart.EIndex = Chart.LastIdx = 299;
    Chart.HasDk = true;
    Items.Clear();
    Chart.SetChtIndexs(Items);
    Chart.LeftAxis()->SetMinMax(100, 120);
  }

  // Turns the items on; each without a pane yet gets an axis of its own
  // (horizontal for the charts at the left).
  void On(std::initializer_list<TChtItem> items, bool horizontal = false) {
    // Items add up over several calls. The list order matters for shared panes: once chiRSI1 has
    // its axis, GetItemAxis finds that one for chiRSI2 and no second axis is made. A horizontal
    // item skips this lookup and gets its own axis whenever its slot is empty.
    for (TChtItem i : items) {
      Items.Include(i);
      // A reference to the chart's own slot, so the assignment below registers the new axis with
      // the chart.
      TChartAxis*& a = Chart.FAxis(i);
      if (!a && (horizontal || Chart.GetItemAxis(i) == nullptr)) a = Chart.AddCustomAxis(horizontal);
    }
    Chart.SetChtIndexs(Items);
  }
  void Layout(int w = 800, int h = 600) {
    // With the size unchanged, Resize is called directly, so a second Layout in a test still lays
    // the chart out after items or heights have changed.
    if (Chart.Width() == w && Chart.Height() == h)
      Chart.Resize();
    else
      Chart.SetSize(w, h);
  }
  // Positions are percentages of the chart's height counted from the top, so the end is the larger
  // number.
  static double Height(const TChartAxis* a) { return a->EndPosition - a->StartPosition; }

  // Declared before Chart, which is given a pointer to it: members are destroyed in reverse order,
  // so the view outlives the chart.
  TStripView View;
  TChartA Chart;
  TChtItems Items;
};

TEST_F(PaneLayoutTest, ItemsFindTheirPaneAndPanesTheirLowestItem) {
  // Shared panes are kept under their lowest item.
  Chart.FAxis(chiExCdK) = Chart.AddCustomAxis();
  // Made by hand because the items turned on below are chiExCd3K and chiAv2Dn, not the lowest ones
  // whose slots hold the shared axes.
  Chart.FAxis(chiAv1Dn) = Chart.AddCustomAxis();
  On({chiRSI1, chiRSI2, chiMACD, chiKagiC, chiExCd3K, chiAv2Dn});
  struct {
    const char* Name;
    TChtItem Item;
    TChartAxis* Axis;
  } const cases[] = {
      {"own pane", chiMACD, Chart.FAxis(chiMACD)},
      {"second RSI shares the first's", chiRSI2, Chart.FAxis(chiRSI1)},
      {"averages' distances share one", chiAv3Dn, Chart.FAxis(chiAv1Dn)},
      {"comparison distances share one", chiExCd5K, Chart.FAxis(chiExCdK)},
      {"sub-pane under the candles", chiKagiC, Chart.FAxis(chiKagiC)},
      {"volume pane", chiDeki, Chart.FAxisDeki},
      {"no pane for the first OBV", chiObv1, nullptr},
      {"no pane for the volume average", chiDkAv, nullptr},
      {"no pane for a price-pane item", chiInYo, nullptr},
  };
  // The lookup does not need the item to be on: chiAv3Dn and chiExCd5K are off and still find
  // their shared pane.
  for (const auto& c : cases) EXPECT_EQ(Chart.GetItemAxis(c.Item), c.Axis) << c.Name;
  EXPECT_EQ(Chart.GetAxisItem(Chart.FAxis(chiRSI1)), chiRSI1);
  EXPECT_EQ(Chart.GetAxisItem(Chart.FAxis(chiExCdK)), chiExCd3K) << "the first comparison distance that is on";
  EXPECT_EQ(Chart.GetAxisItem(Chart.FAxisDeki), chiDeki);
  EXPECT_EQ(Chart.GetAxisItem(Chart.LeftAxis()), chiNone);
}

TEST_F(PaneLayoutTest, StandardPanesShareTheHeightByTheirNumber) {
  // The heights follow 100 / (6 + number of panes), rounded to whole percent with halves to even:
  // 14.29 gives 14, 12.5 gives 12, 11.11 gives 11 and 10 stays.
  struct {
    const char* Name;
    std::vector<TChtItem> Items;
    double Pane;
  } const cases[] = {
      {"one pane", {chiMACD}, 14},
      {"two panes: 12.5 to even", {chiMACD, chiRSI1}, 12},
      {"three panes", {chiMACD, chiRSI1, chiRCI1}, 11},
      {"four panes", {chiMACD, chiRSI1, chiRCI1, chiSto1}, 10},
  };
  for (const auto& c : cases) {
    SetUp();
    for (TChtItem i : c.Items) On({i});
    Layout();
    ASSERT_EQ(Chart.GetPaneCount(), int(c.Items.size())) << c.Name;
    // Entry 0 of PaneAxes stands for the price pane, so the lower panes start at 1.
    for (int i = 1; i <= Chart.GetPaneCount(); ++i)
      EXPECT_NEAR(Height(Chart.PaneAxes[size_t(i)]), c.Pane, 1e-9) << c.Name;
    EXPECT_EQ(Chart.PaneAxes.back()->EndPosition, 100) << c.Name << ": the last listed pane at the bottom";
    EXPECT_EQ(Chart.PaneAxes[1], Chart.FAxis(chiMACD)) << c.Name << ": panes in item order";
    // The price pane takes what the lower panes leave: with four panes of 10 it ends at 60.
    EXPECT_DOUBLE_EQ(Chart.LeftAxis()->EndPosition, 100 - c.Pane * double(c.Items.size())) << c.Name;
    EXPECT_EQ(Chart.LeftAxis()->StartPosition, 0) << c.Name;
  }
}

TEST_F(PaneLayoutTest, UserHeightsStackDownToTheFloor) {
  Chart.SetIniMode(2);
  TChartParam& p = Chart.GetParam();
  p.bVSplit = true;
  // Three heights of 40 ask for 120 percent, more than the chart has, which forces the floor.
  for (TChtItem i : {chiMACD, chiRSI1, chiRCI1}) *AxisHOf(p, i) = Currency(40);
  On({chiMACD, chiRSI1, chiRCI1});
  Layout();
  const auto& panes = Chart.PaneAxes;
  ASSERT_EQ(panes.size(), 4u);
  // Stacking runs upward from the bottom: 100 - 40 = 60, then 60 - 40 = 20. The third pane would
  // end up at -20, so it gets 1 percent and starts at 19.
  EXPECT_EQ(panes[3]->StartPosition, 60);
  EXPECT_EQ(panes[2]->StartPosition, 20);
  EXPECT_EQ(panes[1]->StartPosition, 19) << "a pane that would leave 10 percent or less gets 1";
  EXPECT_EQ(Chart.LeftAxis()->EndPosition, 19);

  // The user's heights count only for the user's sets.
  Chart.SetIniMode(1);
  // The switch and the height are set again after SetIniMode, so that the set number is what makes
  // the difference. The pane falls back to the standard 11 percent of three panes.
  Chart.GetParam().bVSplit = true;
  *AxisHOf(Chart.GetParam(), chiMACD) = Currency(40);
  Chart.SetChtIndexs(Items);
  Layout();
  EXPECT_DOUBLE_EQ(Height(Chart.FAxis(chiMACD)), 11);
}

TEST_F(PaneLayoutTest, FixedAndSignalPanesTakeTextLines) {
  TSimItems marks;
  for (int s : {2, 3, 4}) marks.Include(TSimItem(s));  // three buy signals
  Chart.SetSimMarks(marks);
  On({chiMACD, chiIchiY, chiHg, chiMarks, chiDvr3I});
  Layout();
  const int textH = Chart.GetTextH();
  // With a text height of zero the expected heights below would shrink to their few pixels of
  // padding.
  ASSERT_GT(textH, 0);
  ASSERT_EQ(Chart.GetPaneCount(), 5);
  EXPECT_EQ(Chart.PaneAxes[size_t(Chart.FixedPane)], Chart.FAxis(chiHg));
  const double standard = 100.0 / 11;  // u = 1 / 11 of the height
  EXPECT_NEAR(Height(Chart.FAxis(chiMACD)), std::nearbyint(standard), 1e-9);
  // Rounding comes before halving: 9.09 becomes 9 and then 4.5.
  EXPECT_NEAR(Height(Chart.FAxis(chiIchiY)), std::nearbyint(standard) / 2, 1e-9);
  EXPECT_NEAR(Height(Chart.FAxis(chiHg)), Chart.PixToPctH(5 * textH + 4).ToDouble(), 1e-9);
  EXPECT_NEAR(Height(Chart.FAxis(chiDvr3I)), Chart.PixToPctH(textH + 4).ToDouble(), 1e-9);
  // One text line with two pixels of padding for each chosen signal, hence three here.
  EXPECT_NEAR(Height(Chart.FAxis(chiMarks)), Chart.PixToPctH(3 * (textH + 2)).ToDouble(), 1e-9);

  // chiMarks itself stays on, so its pane remains but has no height.
  Chart.SetSimMarks(TSimItems{});
  Layout();
  EXPECT_EQ(Height(Chart.FAxis(chiMarks)), 0) << "no signal chosen for marks";
}

TEST_F(PaneLayoutTest, PriceAxisStepsFollowTheWidthOfItsRange) {
  // The ranges sit on both sides of the limits 0.2 and 6, and a range exactly at a limit takes the
  // coarser step.
  struct {
    const char* Name;
    double Range;
    double Increment;
    const char* Format;
  } const cases[] = {
      {"below 0.2", 0.19, 0.01, ",0.00 "},
      {"0.2", 0.2, 0.1, ",0.0 "},
      {"below 6", 5.99, 0.5, ",0.0 "},
      {"6", 6, 1, ",0 "},
  };
  On({chiMACD});
  for (const auto& c : cases) {
    Chart.LeftAxis()->SetMinMax(1000, 1000 + c.Range);
    Layout();
    EXPECT_DOUBLE_EQ(Chart.LeftAxis()->Increment, c.Increment) << c.Name;
    EXPECT_EQ(Chart.LeftAxis()->AxisValuesFormat, QString::fromUtf8(c.Format)) << c.Name;
  }
}

TEST_F(PaneLayoutTest, SubPanesUnderTheCandlesShareThePricePane) {
  // Each sub-pane gets 10 parts against 100 for the candles, so two of them divide the price pane
  // into 120 parts.
  StyleInis[chtDay].DnHeight = 10;
  On({chiKagiC, chiPFC, chiMACD});
  Layout();
  ASSERT_EQ(Chart.MainSubAxes, (std::vector<TChartAxis*>{Chart.FAxis(chiKagiC), Chart.FAxis(chiPFC)}));
  // The price pane ends at 86 with its sub-panes: 86 x 100 / 120 and two of
  // 86 x 10 / 120 below it.
  EXPECT_NEAR(Chart.LeftAxis()->EndPosition, 71.6667, 1e-9);
  EXPECT_NEAR(Height(Chart.FAxis(chiKagiC)), 7.1667, 1e-9);
  // The tolerance is wider here because the rounded heights add up: 71.6667 + 2 x 7.1667 =
  // 86.0001.
  EXPECT_NEAR(Chart.FAxis(chiPFC)->EndPosition, 86, 1e-3);
  EXPECT_EQ(Chart.RightAxis()->EndPosition, Chart.LeftAxis()->EndPosition);
  EXPECT_NEAR(Chart.GetPaneEnd(0).ToDouble(), 86, 1e-3);
  // Pane 0 ends where its lowest sub-pane ends, not where the candles end, so the new end has to
  // show on chiPFC.
  Chart.SetPaneEnd(0, Currency(74));
  EXPECT_NEAR(Chart.FAxis(chiPFC)->EndPosition, 74, 1e-3) << "the price pane's end moves its sub-panes";
}

TEST_F(PaneLayoutTest, LeftChartsShrinkUntilTheTimeSeriesKeepsItsShare) {
  StyleInis[chtDay].chkKaDkW = 30;
  StyleInis[chtDay].chkPFW = 30;
  Chart.GetParam().KaDk1 = 10;
  On({chiKaDk});
  On({chiPF}, true);
  Layout();
  // Listed from right to left: the time series, then PF, then the chart on the top axis at the far
  // left.
  ASSERT_EQ(Chart.SideAxes, (std::vector<TChartAxis*>{Chart.BottomAxis(), Chart.FAxis(chiPF), Chart.TopAxis()}));
  // 0-30 and 33-63 leave 65, 0-27 and 30-57 leave 59; at 0.8 they fit.
  EXPECT_EQ(Chart.TopAxis()->StartPosition, 0);
  // Both widths shrink by the same factor: 30 x 0.8 = 24, a gap of 3, 27 to 51, a gap of 2, and
  // the time series from 53.
  EXPECT_DOUBLE_EQ(Chart.TopAxis()->EndPosition, 24);
  EXPECT_DOUBLE_EQ(Chart.FAxis(chiPF)->StartPosition, 27);
  EXPECT_DOUBLE_EQ(Chart.FAxis(chiPF)->EndPosition, 51);
  EXPECT_DOUBLE_EQ(Chart.BottomAxis()->StartPosition, 53);
  EXPECT_EQ(Chart.BottomAxis()->EndPosition, 100);
}

TEST_F(PaneLayoutTest, WidthDecidesTheRightMarginAndTheLegendPicture) {
  On({chiMACD});
  Layout(549, 600);
  EXPECT_TRUE(View.Calls.contains("legend narrow"));
  const double narrow = Chart.MarginRight;
  // Emptied so that the next check can only find a call made by the second layout.
  View.Calls.clear();
  Layout(550, 600);
  EXPECT_TRUE(View.Calls.contains("legend wide"));
  EXPECT_GT(Chart.MarginRight, narrow) << "a wide chart keeps room for 18 digits";
}

TEST_F(PaneLayoutTest, ChartWithoutBarsOnlyKeepsItsMargins) {
  Chart.Datas.clear();
  Chart.FCdsHigh = -1;
  On({chiMACD});
  // Zeroed so that the values 2 and 10 below must come from this layout.
  Chart.MarginLeft = Chart.MarginRight = 0;
  Layout(800, 600);
  EXPECT_EQ(Chart.MarginLeft, 2);
  EXPECT_EQ(Chart.MarginRight, 10);
  EXPECT_EQ(Chart.PaneAxes.size(), 1u) << "the panes wait for bars";
}

TEST_F(PaneLayoutTest, SplitterGripAndSideSplitterAreFoundOnTheLaidOutChart) {
  StyleInis[chtDay].chkPFW = 30;
  On({chiMACD, chiRSI1});
  On({chiPF}, true);
  Layout();
  const QRect r = Chart.ChartRect();
  // A quarter of the width right of the centre, which keeps the point over the time series and
  // clear of the PF chart at the left.
  const int x = r.center().x() + r.width() / 4;
  const int bottom0 = Chart.GetPaneBottom(0);
  const int top2 = Chart.PaneAxes[2]->IStartPos();
  struct {
    const char* Name;
    int Y;
    int Index;  // -1: not on a splitter
  } const splits[] = {
      {"price pane's bottom", bottom0, 1},
      {"one above it", bottom0 - 1, 1},
      {"second pane's top", top2, 2},
      {"inside the first pane", (bottom0 + top2) / 2, -1},
  };
  for (const auto& c : splits) {
    // IsOnSplitter stores the splitter it finds here, so an index left from the row before could
    // pass for a hit. Splitter 1 is the lower edge of the price pane, splitter 2 the top of pane
    // 2.
    Chart.PaneSplitIdx = -1;
    EXPECT_EQ(Chart.IsOnSplitter(x, c.Y), c.Index >= 0) << c.Name;
    if (c.Index >= 0) EXPECT_EQ(Chart.PaneSplitIdx, c.Index) << c.Name;
  }
  EXPECT_EQ(Chart.GetPaneAtY(top2 + 2), Chart.PaneAxes[2]);

  QRect main;
  Chart.GetMainRect(main);
  const QRect grip = Chart.GetGripRect();
  // QRect::right() and bottom() name the last pixel inside, so the 1 added gives the true edge,
  // from which the grip reaches 15 pixels left and 10 up.
  EXPECT_EQ(grip.left(), main.right() + 1 - 15);
  EXPECT_EQ(grip.top(), main.bottom() + 1 - 10);
  EXPECT_TRUE(Chart.IsOnGrip(grip.left(), grip.top()));
  EXPECT_TRUE(Chart.IsOnGrip(grip.right(), grip.bottom()));
  EXPECT_FALSE(Chart.IsOnGrip(grip.right() + 1, grip.top())) << "the right edge is outside";
  EXPECT_FALSE(Chart.IsOnGrip(grip.left(), grip.bottom() + 1)) << "the bottom edge is outside";

  // PF at the left, the time series right of a two-percent gap.
  TChartAxis* pf = Chart.FAxis(chiPF);
  const int gapX = Chart.GetSideGapX(pf);
  // The middle of the gap between the end of PF and the start of the time series. A hit there also
  // stores the two neighbours in SideSplitL and SideSplitR.
  EXPECT_EQ(gapX, (pf->IEndPos() + Chart.BottomAxis()->IStartPos()) / 2);
  const int y = Chart.LeftAxis()->IStartPos() + 20;
  EXPECT_TRUE(Chart.IsOnSideSplitter(gapX, y));
  EXPECT_EQ(Chart.SideSplitL, pf);
  EXPECT_EQ(Chart.SideSplitR, Chart.BottomAxis());
  EXPECT_FALSE(Chart.IsOnSideSplitter(pf->IEndPos(), y)) << "the chart's own last column";
  EXPECT_EQ(Chart.GetSideAtX(pf->IStartPos() + 1), pf);

  // Without lower panes there is no grip.
  Items.Clear();
  // PF still has its axis from before, so this only turns the item back on.
  On({chiPF}, true);
  Layout();
  EXPECT_FALSE(Chart.IsOnGrip(Chart.GetGripRect().left(), Chart.GetGripRect().top()));
}

}  // namespace
