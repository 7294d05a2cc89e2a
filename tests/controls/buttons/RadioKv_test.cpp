#include "controls/buttons/RadioKv.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QMenu>
#include <QTest>

#include "controls/ControlEnvironment.h"

namespace {

class RadioKvTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bar.SetItems({"1", "2", "3"});  // 1..33, 33..65, 65..99
    bar.OnClick = [this](QObject*) { ++clicks; };
    bar.show();
  }
  void TearDown() override { SetPointerSource({}); }

  // The bar acts on the press; the release keeps the mouse state clean.
  void Press(int x, Qt::MouseButton button = Qt::LeftButton) { QTest::mouseClick(&bar, button, {}, QPoint(x, 10)); }

  // The mouse inside the bar at X: the hover flag set and the pointer there.
  void HoverAt(int x) {
    const QPoint global = bar.mapToGlobal(QPoint(x, 10));
    SetPointerSource([global] { return global; });
    QEnterEvent enter(QPointF(x, 10), QPointF(x, 10), global);
    QApplication::sendEvent(&bar, &enter);
  }

  QImage Paint() {
    QImage img(bar.size(), QImage::Format_RGB32);
    img.fill(Qt::gray);
    bar.render(&img);
    return img;
  }

  TRadioKv bar;
  int clicks = 0;
};

}  // namespace

TEST_F(RadioKvTest, ItemIndexWriterIgnoresTheCountAndNeverFires) {
  bar.SetItemIndex(3);
  EXPECT_EQ(bar.ItemIndex(), 0);
  bar.SetItemIndex(2);
  EXPECT_EQ(bar.ItemIndex(), 2);
  bar.SetItemIndex(-1);
  EXPECT_EQ(bar.ItemIndex(), -1);
  EXPECT_EQ(clicks, 0);
}

TEST_F(RadioKvTest, ClickSelectsAndReclickFiresOnlyWithSameClick) {
  Press(50);
  EXPECT_EQ(bar.ItemIndex(), 1);
  EXPECT_EQ(clicks, 1);
  Press(50);
  EXPECT_EQ(clicks, 1);
  bar.SameClick = true;
  Press(50);
  EXPECT_EQ(clicks, 2);
  Press(33);  // the shared edge selects the left-hand segment
  EXPECT_EQ(bar.ItemIndex(), 0);
  Press(80, Qt::RightButton);  // no side button: a right click selects
  EXPECT_EQ(bar.ItemIndex(), 2);
}

TEST_F(RadioKvTest, SideButtonsRunTheirEventAndMenuInsteadOfSelecting) {
  QMenu menu;
  menu.addAction("5分");
  int side0L = 0, side1 = 0;
  bar.OnSideBtn0LClick = [&](QObject*) { ++side0L; };
  bar.OnSideBtnClick[1] = [&](QObject*) { ++side1; };
  bar.PopUpBtn[1] = &menu;
  bar.SetSideBtn0L(true);
  bar.SetSideBtn(0, true);
  bar.SetSideBtn(1, true);
  const QRect r1 = bar.ItemRect(1);

  Press(r1.x() + 3, Qt::RightButton);
  EXPECT_EQ(side1, 1);
  EXPECT_TRUE(menu.isVisible());
  menu.hide();
  Press(bar.ItemRect(0).x() + 8);
  EXPECT_EQ(side0L, 1);
  EXPECT_EQ(bar.ItemIndex(), 0);
  EXPECT_EQ(clicks, 0);
}

TEST_F(RadioKvTest, ItemsAreTrimmedAndCaptionHandlersAskOnlyForExistingItems) {
  bar.SetItems({" ", "分", "日", "週", "\r\n"});
  EXPECT_EQ(bar.Items(), QStringList({"分", "日", "週"}));

  int asked5 = 0;
  bar.OnGetBtnCap[0] = [](QObject*, QString& cap) { cap = "5分"; };
  bar.OnGetBtnCap[1] = [](QObject*, QString&) {};
  bar.OnGetBtnCap[5] = [&](QObject*, QString&) { ++asked5; };
  Paint();
  EXPECT_EQ(bar.Items(), QStringList({"5分", "日", "週"}));
  EXPECT_EQ(asked5, 0);
}

TEST_F(RadioKvTest, EmptyItemsIgnoreClicksAndPaintOnlyTheBackground) {
  bar.SetItems({});
  Press(50);
  EXPECT_EQ(clicks, 0);
  const QImage img = Paint();
  EXPECT_EQ(img.pixelColor(50, 10), bar.palette().color(QPalette::Window));  // no shaded strip
}

TEST_F(RadioKvTest, NarrowHotSegmentsPopOutIntoATwentyTwoPixelBox) {
  struct Case {
    const char* name;
    int segment;  // the width of each of five segments
    bool magnified;
  };
  for (const Case c : {Case{"18 pixels: the white box", 18, true}, Case{"19 pixels: only a frame", 19, false}}) {
    SCOPED_TRACE(c.name);
    bar.resize(2 + 5 * c.segment, 22);
    bar.SetItems({"1", "2", "3", "4", "5"});
    bar.SetItemIndex(0);
    const QRect hot = bar.ItemRect(2);
    ASSERT_EQ(hot.width(), c.segment);
    HoverAt(hot.x() + c.segment / 2);
    const QImage img = Paint();
    const QColor navy(0, 0, 128);
    const int d = (22 - c.segment) / 2;
    // Left frame column of the box, and a pixel inside it near the top.
    EXPECT_EQ(img.pixelColor(hot.x() - d, 11) == navy, c.magnified);
    EXPECT_EQ(img.pixelColor(hot.x() - d + 1, 3) == QColor(Qt::white), c.magnified);
    // Without the box the hot segment gets its frame on its own left edge.
    EXPECT_EQ(img.pixelColor(hot.x(), 11) == navy, !c.magnified);
  }
}
