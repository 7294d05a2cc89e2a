// The drawing button: a left press deleting one drawing with a blink, a
// right press toggling the drawing-tool window; its menu: the marks of the
// current kind and options, and the kind chosen by an item.

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QApplication>
#include <QMouseEvent>

#include "chart/ChartServices.h"
#include "chartview/ChartAWidget.h"
#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/settings/Settings.h"

namespace {

class ChartDrawButtonTest : public ::testing::Test {
 protected:
  TSettingsGuard SavedSettings;
  void SetUp() override {
    InitParamSetDefaults();
    InitTrLineStyles();
    W = new TChartAWidget(&Window);
  }
  QAction* Item(int tag) { return FindMenuTag(W->Menus[cmDraw], tag); }
  TScopedProgramFolder Home;
  QWidget Window;
  TChartAWidget* W = nullptr;
};

TEST_F(ChartDrawButtonTest, PopupMarksTheKindAndOptions) {
  const struct {
    int Kind;
    int Item;
  } cases[] = {{0, 2}, {4, 6}, {5, 8}, {6, 9}, {7, 11}};
  TabletDrag = 0;
  for (const auto& c : cases) {
    TrStyle = c.Kind;
    W->BtnDrawPopup(W->FBtnDraw);
    EXPECT_TRUE(Item(c.Item)->isChecked()) << c.Kind;
    EXPECT_TRUE(Item(c.Item)->isEnabled()) << c.Kind;
  }
  EXPECT_FALSE(Item(16)->isEnabled());  // nothing drawn yet
  EXPECT_TRUE(Item(19)->isChecked());
  EXPECT_EQ(W->FBtnDraw->toolTip(), "左クリックで「削除」、右クリックで「描画設定画面」");
}

TEST_F(ChartDrawButtonTest, ItemsChooseTheKindAndTheChannelSubKind) {
  TrStyle = 1;
  W->BtnDrawClick(Item(11));
  EXPECT_EQ(TrStyle, 7);
  EXPECT_EQ(W->ChartA().WorkLine.Style, 7);
  W->BtnDrawClick(FindMenuTag(W->Menus[cmDraw], 54));
  EXPECT_EQ(TrStyle, 5);
  EXPECT_EQ(W->ChartA().WorkLine.Style_, 2);
  const bool ask = DelTrDlg;
  W->BtnDrawClick(Item(14));
  EXPECT_EQ(DelTrDlg, !ask);
}

// A left press deletes one drawing however long the blink lasts; with a
// left drag moving the display it does nothing; a right press toggles the
// drawing-tool window.
TEST_F(ChartDrawButtonTest, PressDeletesOneDrawingOrTogglesTheToolWindow) {
  struct TToggleLink : TChartToolsLink {
    void ToggleTrendLineWindow(TChartA&) override { ++Toggles; }
    int Toggles = 0;
  } link;
  SetChartToolsLink(&link);
  const auto press = [&](Qt::MouseButton b) {
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), b, b, Qt::NoModifier);
    W->BtnDrawMouseDown(W->FBtnDraw, e);
  };
  TChartA& c = W->ChartA();
  c.TrLines.resize(3);
  for (int i = 0; i < 3; ++i) c.TrLines[size_t(i)].Style = i;
  DelTrDlg = false;
  TabletDrag = 1;
  press(Qt::LeftButton);
  EXPECT_EQ(c.TrLines.size(), 3u);
  TabletDrag = 0;
  press(Qt::LeftButton);
  ASSERT_EQ(c.TrLines.size(), 2u);
  EXPECT_EQ(c.TrLines.back().Style, 1);  // none selected: the last one went
  EXPECT_TRUE(c.LinChanged);
  press(Qt::RightButton);
  EXPECT_EQ(link.Toggles, 1);
  EXPECT_EQ(c.TrLines.size(), 2u);
  SetChartToolsLink(nullptr);
}

// A real right press on the button toggles the window once: the chart
// under the button does not take the press as well.
TEST_F(ChartDrawButtonTest, RightPressOnTheButtonTogglesOnce) {
  struct TToggleLink : TChartToolsLink {
    void ToggleTrendLineWindow(TChartA&) override { ++Toggles; }
    int Toggles = 0;
  } link;
  SetChartToolsLink(&link);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), W->FBtnDraw->mapToGlobal(QPointF(5, 5)),
                    Qt::RightButton, Qt::RightButton, Qt::NoModifier);
  QApplication::sendEvent(W->FBtnDraw, &press);
  EXPECT_EQ(link.Toggles, 1);
  SetChartToolsLink(nullptr);
}

}  // namespace
