// The widget half of a thumbnail chart, offscreen with synthetic mouse
// events: the select button toggles the stock's mark in the tree, the group
// bar opens over a chart with a code only, and closing it reports changed
// groups only.

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>

#include "common/SettingsGuard.h"
#include "controls/buttons/GrpButton.h"
#include "controls/buttons/SpeedButtons.h"
#include "thumbnails/ChartB.h"
#include "thumbnails/ThumbHost.h"
#include "thumbnailsui/ChartBWidget.h"

namespace {

// Drives a real TChartBWidget inside a shown window and observes it through its callbacks and a
// host that records toggled codes. SetUp installs the host and an activity check that answers
// true, then creates the widget over the chart; TearDown undoes both global settings. Events are
// sent synchronously, so a test can check the result right after a click or hover.
struct TRecordingHost : TThumbHost {
  void ToggleTreeSelect(const QString& code) override { Toggled << code; }
  QStringList Toggled;
};

class ChartBWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetThumbHost(&Host);
    TChartBWidget::AppActive = [] { return true; };
    Chart.Loaded();
    W = new TChartBWidget(Chart, &Window);
    Window.resize(300, 240);
    W->resize(250, 200);
    Window.show();
  }
  void TearDown() override {
    SetThumbHost(nullptr);
    TChartBWidget::AppActive = Active;
  }
  // The release reports no button held any more, as a real one does.
  static void Click(QWidget* w, QPoint at) {
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(w, &release);
  }
  // A mouse move over the chart widget at the group bar's icon.
  void HoverGroupIcon() {
    // The move goes to the chart widget, not to the button, so the position is the button's centre
    // in the chart widget's coordinates.
    const QPoint at = W->FGrpButton->geometry().center();
    QMouseEvent move(QEvent::MouseMove, at, W->mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(W, &move);
  }

  // Declared first and so destroyed last, after the chart and the window are gone.
  TSettingsGuard SavedSettings;
  // Initialised before SetUp replaces the check, so it holds the value TearDown puts back.
  std::function<bool()> Active = TChartBWidget::AppActive;
  TRecordingHost Host;
  TChartB Chart;
  // Owns the chart widget as its parent. Declared after Chart, it is destroyed earlier, so the
  // widget does not outlive the chart it refers to.
  QWidget Window;
  TChartBWidget* W = nullptr;
};

TEST_F(ChartBWidgetTest, SelectButtonTogglesTheTreeMarkOfTheCode) {
  Chart.FCd = "1301";
  EXPECT_EQ(W->FSelButton->geometry(), QRect(0, 0, 18, 18));
  Click(W->FSelButton, {9, 9});
  Click(W->FSelButton, {9, 9});
  // Two clicks send the code twice: the widget reports toggles and leaves the mark's state to the
  // host.
  EXPECT_EQ(Host.Toggled, QStringList({"1301", "1301"}));
}

TEST_F(ChartBWidgetTest, GroupBarSitsCollapsedAtTheTopRightCorner) {
  EXPECT_EQ(W->FGrpButton->Expand(), TExpandMode::expColl);
  // 250 - 17 leaves one pixel free right of the 16-pixel icon, matching the one above it.
  EXPECT_EQ(W->FGrpButton->geometry(), QRect(250 - 17, 1, 16, 16));
  EXPECT_EQ(W->FGrpButton->Caption(), QStringLiteral("グループ"));
  EXPECT_EQ(W->FGrpButton->ExpW, 158);
  EXPECT_EQ(W->FGrpButton->ExpH, 140);
}

TEST_F(ChartBWidgetTest, ACollapsedGroupBarOfAChartWithoutACodeStaysClosed) {
  int expands = 0;
  W->OnExpand = [&](TChartBWidget&) { ++expands; };
  HoverGroupIcon();
  // The button also gets an enter event of its own, since the pointer can reach it without a move
  // over the chart; this route must stay closed too.
  QEnterEvent enter(QPointF(8, 8), QPointF(8, 8), QPointF(W->FGrpButton->mapToGlobal(QPoint(8, 8))));
  QApplication::sendEvent(W->FGrpButton, &enter);
  EXPECT_EQ(W->FGrpButton->Expand(), TExpandMode::expColl);
  EXPECT_EQ(expands, 0);

  Chart.FCd = "1301";
  HoverGroupIcon();
  EXPECT_EQ(W->FGrpButton->Expand(), TExpandMode::expExp);
  EXPECT_EQ(expands, 1);
}

TEST_F(ChartBWidgetTest, ClosingTheGroupBarReportsOnlyChangedGroups) {
  Chart.FCd = "1301";
  QStringList stored;
  // OnExpand fills in the stock's groups, and FGrpChecked is compared with them on closing. It has
  // to be taken after this callback, or the loaded "1" would itself look like a change.
  W->OnExpand = [](TChartBWidget& w) { w.FGrpButton->SetChecked("1"); };
  W->OnCollapse = [&](TChartBWidget& w) { stored << w.FGrpButton->GetChecked(); };
  HoverGroupIcon();
  EXPECT_EQ(W->FGrpChecked, "1");
  W->FGrpButton->SetExpand(TExpandMode::expColl);
  EXPECT_TRUE(stored.isEmpty());

  HoverGroupIcon();
  // Reopening loaded "1" again; "12" differs from it, so this closing is reported once, with the
  // new groups.
  W->FGrpButton->SetChecked("12");
  W->FGrpButton->SetExpand(TExpandMode::expColl);
  EXPECT_EQ(stored, QStringList{"12"});
}

TEST_F(ChartBWidgetTest, EveryResizeCollapsesTheGroupBar) {
  Chart.FCd = "1301";
  HoverGroupIcon();
  ASSERT_EQ(W->FGrpButton->Expand(), TExpandMode::expExp);
  W->resize(300, 220);
  // The open bar is closed and moved to the new right edge, 300 - 17 = 283.
  EXPECT_EQ(W->FGrpButton->Expand(), TExpandMode::expColl);
  EXPECT_EQ(W->FGrpButton->geometry(), QRect(300 - 17, 1, 16, 16));
}

TEST_F(ChartBWidgetTest, MovesCountOnlyWhileTheProgramIsActive) {
  Chart.FCd = "1301";
  // The code is set, so the inactive program is the one thing that keeps the bar closed.
  TChartBWidget::AppActive = [] { return false; };
  HoverGroupIcon();
  EXPECT_EQ(W->FGrpButton->Expand(), TExpandMode::expColl);
}

}  // namespace
