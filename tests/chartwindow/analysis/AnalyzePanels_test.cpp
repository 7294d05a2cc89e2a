// The analysis panels through the chart page's tool-window link: the
// menu's commands open and close them and the chart redraws where a table
// needs it, the placement codes, Esc apart from the job's cancel, the
// trend-width list's rows, and the indicator-mode profit list's blocks,
// clicks and the chart it gives back.

#include "chartwindow/analysis/AnalyzePanels.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "chart/ChartFixture.h"
#include "chartwindow/ChartPageTools.h"
#include "chartwindow/analysis/AnalyzeLink.h"
#include "chartwindow/analysis/UsRiekiF.h"
#include "datastore/chartshared/ChartSwitches.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/ChartSettingValues.h"

namespace {

// Drives the analysis panels as the chart page does: a menu choice sets the chart's panel kind,
// the chart reports through the tools link, and the tools object opens, fills or closes the panel.
// The fixture installs that link and loads one daily chart, and each test then looks at the open
// panel, the recorded redraws or the chart's settings. The link, the cancel flags and the stored
// position are shared outside the fixture, so tests set what they rely on. Deferred deletes are
// flushed by hand because no event loop runs here. This recorder stands in for the page and notes
// the modes that list clicks ask for.
struct TModeRecorder : TPagesLink {
  void SetIniMode(int mode) override { Modes.push_back(mode); }
  std::vector<int> Modes;
};

class AnalyzePanelsTest : public ChartTest {
 protected:
  // The link is set before the chart is shown, so the tools already listen. The redraw record is
  // cleared last, which leaves it with what a test itself causes.
  void SetUp() override {
    ChartTest::SetUp();
    Write(QStringLiteral("7203"), chtDay, DailyRecs(120));
    SetChartToolsLink(&Tools);
    C.SetStyle(chtDay);
    // The qualified call runs the base class version directly, past any override in the recording
    // chart.
    C.TChartA::ShowKabuka(QStringLiteral("7203"), true, false);
    ASSERT_TRUE(C.HasData());
    // What a display would have set: the displayed range.
    C.SIndex = 0;
    // The last index is the bar count less one: 120 bars would give 119.
    C.EIndex = C.LastIdx = int(C.Datas.size()) - 1;
    C.Shows.clear();
  }
  // The order matters: kind 0 closes the panel while the link still leads to Tools, then the link
  // is dropped, and the pending deletes run while the chart and Tools still exist. The two flags
  // are global and would otherwise carry over into the next test.
  void TearDown() override {
    C.SetDspAnalyze(0);
    SetChartToolsLink(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    JobCancelled = false;
    AnalyzeCancelled = false;
    ChartTest::TearDown();
  }
  // The analysis menu's entry for a kind: the shown kind goes back to 0.
  void Menu(int AKind) { C.SetDspAnalyze(C.GetDspAnalyze() == AKind ? 0 : AKind); }
  // Null when no panel is open, which the tests use as the sign that it closed.
  TChartAnalyzeF* Open() { return Tools.AnalyzePanels().OpenPanel(); }

  // Members are destroyed in reverse order, so the chart goes before the tools; TearDown has
  // already cut the link between them.
  TChartPageTools Tools;
  TRecordingChart C;
};

}  // namespace

TEST_F(AnalyzePanelsTest, EachMenuEntryOpensItsPanelAndChoosingItAgainClosesIt) {
  const struct {
    const char* Name;
    int Kind;
    size_t RedrawsToOpen, RedrawsToClose;
  } cases[] = {
      {"期間足分析表", 1, 0, 0},     {"トレンド分析表: its table needs a display, before and after", 2, 1, 1},
      {"トレンド幅一覧表", 3, 0, 0}, {"親足利益一覧表: redrawn first (and at its bar count)", 4, 1, 0},
      {"親足ＧＡＰ一覧表", 5, 0, 0},
  };
  for (const auto& c : cases) {
    // Cleared before opening and again before closing, so each count covers one step.
    C.Shows.clear();
    Menu(c.Kind);
    ASSERT_NE(Open(), nullptr) << c.Name;
    EXPECT_EQ(Open()->Kind(), c.Kind) << c.Name;
    EXPECT_TRUE(Open()->isVisible()) << c.Name;
    EXPECT_EQ(Open()->windowTitle().isEmpty(), false) << c.Name;
    // For kind 4 the opening count is a lower bound, since this panel also changes the chart's bar
    // count, and its closing count is not compared.
    if (c.Kind == 4)
      EXPECT_GE(C.Shows.size(), c.RedrawsToOpen) << c.Name;
    else
      EXPECT_EQ(C.Shows.size(), c.RedrawsToOpen) << c.Name;
    C.Shows.clear();
    Menu(c.Kind);
    EXPECT_EQ(C.GetDspAnalyze(), 0) << c.Name;
    EXPECT_EQ(Open(), nullptr) << c.Name;
    if (c.Kind != 4) EXPECT_EQ(C.Shows.size(), c.RedrawsToClose) << c.Name;
    // Deletes the closed panel now, so the next kind starts with none left over.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(AnalyzePanelsTest, AnotherKindReplacesThePanelAndTheKindStaysWithTheBarKind) {
  Menu(1);
  // A QPointer turns null when its object is deleted, so it can be asked about the first panel
  // after the flush.
  QPointer<TChartAnalyzeF> first = Open();
  Menu(3);
  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(Open()->Kind(), 3);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(first.isNull()) << "one panel at a time";
  // The kind is stored in the daily bar kind's settings, and the weekly entry keeps its 0.
  EXPECT_EQ(StyleInis[chtDay].DspAnalyze, 3);
  EXPECT_EQ(StyleInis[chtWeek].DspAnalyze, 0) << "kept per bar kind";
  // Shown again, the bar kind's panel comes back with it.
  Open()->close();
  // Closing the window directly leaves the stored kind at 3, which is why the next display brings
  // the panel back. The close button further down sets the kind to 0 instead.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  C.TChartA::ShowKabuka(QStringLiteral("7203"), true, false);
  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(Open()->Kind(), 3);
  // The close button: the kind goes to 0 and the panel with it.
  Open()->findChild<QToolButton*>(QStringLiteral("btnClose"))->click();
  EXPECT_EQ(C.GetDspAnalyze(), 0);
  EXPECT_EQ(Open(), nullptr);
}

TEST_F(AnalyzePanelsTest, PlacementCodesAndMoves) {
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  const QRect work = screen->availableGeometry();
  // Set before the panel opens, because opening is what places it.
  SetMainAnalyzePos(QPoint(7, 0));
  Menu(1);
  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(Open()->pos(), work.topLeft()) << "code 7 is none: the work area's top-left";
  // A move stores the absolute point, so the saved position and the panel must agree afterwards.
  C.MoveAnalyze(QPoint(work.left() + 40, work.top() + 30));
  EXPECT_EQ(MainAnalyzePos(), QPoint(work.left() + 40, work.top() + 30));
  EXPECT_EQ(Open()->pos(), QPoint(work.left() + 40, work.top() + 30));
  // 500 pixels past the right edge: the panel is pushed back until its frame ends on the work
  // area's last column.
  C.MoveAnalyze(QPoint(work.right() + 500, work.top() + 30));
  EXPECT_EQ(Open()->frameGeometry().right(), work.right()) << "kept inside the work area";
  for (int tag = 0; tag < 6; ++tag) {
    auto* b = Open()->findChild<QToolButton*>(QStringLiteral("btnMove%1").arg(tag));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->toolTip(), TChartAnalyzeF::MoveHint(tag));
    b->click();
    // A button stores its code as the point (tag, 0), not the screen position that follows from
    // it.
    EXPECT_EQ(MainAnalyzePos(), QPoint(tag, 0)) << "button " << tag;
    EXPECT_TRUE(work.contains(Open()->frameGeometry())) << "button " << tag;
  }
}

// Esc in a panel is the panels' own cancel: a running price read neither
// stops by it nor has its cancel cleared by a panel's fill.
TEST_F(AnalyzePanelsTest, EscInAPanelLeavesTheJobAlone) {
  // Run with the job's flag both ways, so that a fill or Esc that set or cleared it would show in
  // one of the two passes.
  for (const bool jobCancelled : {false, true}) {
    JobCancelled = jobCancelled;
    Menu(3);
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(JobCancelled, jobCancelled) << "a fill leaves the job's flag";
    EXPECT_FALSE(AnalyzeCancelled) << "a fill clears its own";
    QTest::keyClick(Open(), Qt::Key_Escape);
    EXPECT_TRUE(AnalyzeCancelled);
    EXPECT_EQ(JobCancelled, jobCancelled) << "Esc stops no job";
    AnalyzeCancelled = false;
    // Choosing the shown kind again closes the panel, so the next pass opens and fills a new one.
    Menu(3);
  }
}

// The turning points must be in place before the menu opens the panel, because opening fills the
// grid. From bar 2 at 100 to bar 7 at 130 the leg is +30 over 5 bars; from there to bar 15 at 110
// it is -20 over 8 bars. Row 0 is the header, so the legs stand in rows 1 and 2.
TEST_F(AnalyzePanelsTest, TheTrendWidthListShowsItsLegs) {
  C.TrendDatas.assign(3, TTrendData{});
  const int idx[3] = {2, 7, 15}, price[3] = {100, 130, 110};
  for (size_t i = 0; i < 3; ++i) {
    C.TrendDatas[i].Idx = idx[i];
    C.TrendDatas[i].Price = Currency(price[i]);
    C.TrendDatas[i].IsPeak = i == 1;
  }
  Menu(3);
  auto* panel = dynamic_cast<TChartTrHbF*>(Open());
  ASSERT_NE(panel, nullptr);
  QTableWidget* g = panel->Grid;
  EXPECT_EQ(g->item(0, 0)->text(), QStringLiteral("～ 至日時"));
  EXPECT_EQ(g->item(1, 3)->text(), QStringLiteral("30"));
  EXPECT_EQ(g->item(1, 3)->foreground().color(), QColor(Qt::red));
  EXPECT_EQ(g->item(2, 4)->text(), QStringLiteral("↓:  8"));
  EXPECT_EQ(g->item(2, 4)->foreground().color(), QColor(Qt::blue));
  EXPECT_TRUE(g->item(3, 0)->text().isEmpty()) << "two legs, two rows";
  // Another chart's display refreshes nothing here.
  TChartA other;
  // The chart's data is emptied first, so any refill would blank the grid. The other chart's
  // message must leave the 30 in place, and the panel's own chart then clears it.
  C.TrendDatas.clear();
  Tools.AnalyzeCmd(other, QStringLiteral("FromChart"));
  EXPECT_EQ(g->item(1, 3)->text(), QStringLiteral("30"));
  Tools.AnalyzeCmd(C, QStringLiteral("FromChart"));
  EXPECT_TRUE(g->item(1, 3)->text().isEmpty());
}

// Opening takes over the bar-count choice (2 becomes 8) and closing must put 2 back.
TEST_F(AnalyzePanelsTest, TheProfitPanelGivesTheBarCountBackWhenItCloses) {
  C.GetParam().ComboIndex = 2;
  C.GetParam().ComboVal = 0;
  Menu(4);
  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(C.GetComboIndex(), 8);
  Menu(4);
  EXPECT_EQ(C.GetComboIndex(), 2);
}

TEST_F(AnalyzePanelsTest, TheProfitListCalculatesSelectsAndGivesTheModeBack) {
  TModeRecorder pages;
  // The recorder lives on this test's stack, so the link has to be taken back before the test
  // returns.
  SetPagesLink(&pages);
  // The calculation runs the chart through other modes, so its mode is kept here to compare
  // afterwards.
  const int modeBefore = C.IniMode;
  Tools.ToggleUsRieki(C);
  TUsRiekiF* list = Tools.AnalyzePanels().UsRieki();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(Tools.UsRiekiVisible());
  EXPECT_FALSE(list->Pending()) << "the first showing calculates block 0";
  QTableWidget* g = list->Grid;
  const int b0 = UsRiekiBlockCol(0), b1 = UsRiekiBlockCol(1);
  // Block 0 was calculated with the real clock, so its title is compared with itself later and not
  // with a fixed text.
  const QString title0 = g->item(0, b0 + 1)->text();
  EXPECT_FALSE(title0.isEmpty());
  EXPECT_EQ(C.IniMode, modeBefore) << "the chart shows its earlier mode";
  EXPECT_EQ(g->item(0, 0)->text(), QStringLiteral("指標ﾓｰﾄﾞ"));
  EXPECT_EQ(g->item(6, 1)->text(), QStringLiteral(" 平均"));

  // A fixed clock from here on makes the title of block 1 predictable.
  list->Now = [] { return QDateTime(QDate(2026, 1, 2), QTime(10, 11)); };
  list->CalcBlock(1);
  EXPECT_EQ(g->item(0, b1 + 1)->text(), QStringLiteral("    01/02 10:11"));
  EXPECT_EQ(g->item(0, b0 + 1)->text(), title0) << "block 1 leaves block 0";
  list->ClearBlock(0);
  EXPECT_TRUE(g->item(0, b0 + 1)->text().isEmpty());
  EXPECT_EQ(g->item(0, b1 + 1)->text(), QStringLiteral("    01/02 10:11")) << "clearing block 0 leaves block 1";
  EXPECT_EQ(g->item(0, b0)->text(), QStringLiteral("分"));
  EXPECT_EQ(g->item(0, b1)->text(), QStringLiteral("分"));

  // Row 6 is an average row and selects the mode of the row above it, 12; row 7 selects 13. The
  // header selects nothing, so two modes are recorded and row 7 stays current.
  list->CellClick(6);
  list->CellClick(7);
  list->CellClick(0);
  EXPECT_EQ(pages.Modes, (std::vector<int>{12, 13}));
  EXPECT_EQ(g->currentRow(), 7);

  Tools.ToggleUsRieki(C);
  EXPECT_FALSE(Tools.UsRiekiVisible());
  SetPagesLink(nullptr);
}
