/*
 * Drives a header bar without a window by sending mouse events to it and then reading the global
 * column layout and sort state that it changes. The fixture resets those globals and captions the
 * bar before each test. The tests cover the labels' places over their cells, the sort clicks and
 * the Shift drag that reorders columns.
 */
#include "app/columns/ColumnHeaderBar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include "common/SettingsGuard.h"

namespace {

class ColumnHeaderBarTest : public ::testing::Test {
 protected:
  // Declared first, so it is destroyed last, after the bar.
  TSettingsGuard SavedSettings{TSettingsGuard::TStart::AsFound};
  void SetUp() override {
    ColumnId = 0;
    InitColumnLayout(0);
    ResetColumnSorts();
    Bar.resize(1200, 40);
    Bar.SetCellGeometry(0, 100);
    Bar.ApplyCaptions(Ctx);
  }
  void TearDown() override {
    ResetColumnSorts();
  }
  // Presses at the centre of a slot's label, in the bar's coordinates. sendEvent delivers at once,
  // so results can be checked on the next line. A release passes no held buttons, as Qt reports
  // it.
  void Send(QEvent::Type type, int slot, Qt::MouseButton button, Qt::KeyboardModifiers mods = {}) {
    const QPoint p = Bar.Label(slot)->geometry().center();
    QMouseEvent e(type, p, Bar.mapToGlobal(p), button, type == QEvent::MouseButtonRelease ? Qt::NoButton : button,
                  mods);
    QApplication::sendEvent(&Bar, &e);
  }
  TColumnContext Ctx;
  TColumnHeaderBar Bar;
};

TEST_F(ColumnHeaderBarTest, LabelsKeepTheirNamesAndCaptions) {
  EXPECT_EQ(Bar.Label(0)->objectName(), QStringLiteral("ColumnAL"));
  EXPECT_EQ(Bar.Label(11)->objectName(), QStringLiteral("ColumnLL"));
  EXPECT_EQ(Bar.Label(1)->text(), QStringLiteral("株　価\n前日比(％)"));
}

// However narrow the panel, each label keeps its cell's place and width (the
// tree beside it shows three columns or eight; the rest is cut off).
TEST_F(ColumnHeaderBarTest, LabelsStandOverTheirCellsAtAnyWidth) {
  // At width 292 the bar ends exactly where slot 3 begins, yet that label must still stand at x =
  // 292 with its full 64 pixels.
  for (int width : {100 + 3 * 64, 100 + 8 * 64, 2000}) {
    Bar.resize(width, 40);
    Bar.SetCellGeometry(100, 64);
    for (int slot = 0; slot < ColumnSlotCount; ++slot) {
      EXPECT_EQ(Bar.Label(slot)->geometry(), QRect(100 + slot * 64, 0, 64, 40))
          << "width " << width << " slot " << slot;
      EXPECT_EQ(Bar.SlotAt(QPoint(100 + slot * 64 + 32, 20)), slot);
    }
    EXPECT_EQ(Bar.SlotAt(QPoint(50, 20)), -1) << "over the names";
  }
  // With three cells in the rows, three labels.
  Bar.SetCellCount(3);
  // isHidden() is used because the bar itself is never shown, which would make isVisible() false
  // for every label.
  for (int slot = 0; slot < ColumnSlotCount; ++slot) EXPECT_EQ(Bar.Label(slot)->isHidden(), slot >= 3) << slot;
  EXPECT_EQ(Bar.SlotAt(QPoint(100 + 3 * 64 + 32, 20)), -1) << "no click on a hidden label";
  Bar.SetCellCount(ColumnSlotCount);
}

TEST_F(ColumnHeaderBarTest, ClicksSortAndRightClickClears) {
  int changes = 0;
  QObject::connect(&Bar, &TColumnHeaderBar::SortChanged, [&] { ++changes; });
  Send(QEvent::MouseButtonPress, 1, Qt::LeftButton);
  EXPECT_EQ(ColumnSorts[1], 1);
  Send(QEvent::MouseButtonPress, 1, Qt::RightButton);
  EXPECT_FALSE(IsColumnSort());
  EXPECT_EQ(changes, 2);
  QString title;
  QObject::connect(&Bar, &TColumnHeaderBar::RangePanelRequested,
                   [&](int, const QPoint&, const QString& t) { title = t; });
  Send(QEvent::MouseButtonPress, 0, Qt::MiddleButton);
  EXPECT_EQ(title, QStringLiteral("< 現在値 > 行選択"));
}

TEST_F(ColumnHeaderBarTest, ShiftDragMovesTheColumnStepByStep) {
  // A copy, because the drag rewrites Columns[0] in place.
  const TColumnLayout before = Columns[0];
  Send(QEvent::MouseButtonPress, 1, Qt::LeftButton, Qt::ShiftModifier);
  // Each move swaps the dragged column with its neighbour: columns 0 1 2 3 become 0 2 1 3, then 0
  // 2 3 1. The drag goes on without Shift once the press has started it.
  Send(QEvent::MouseMove, 2, Qt::LeftButton);
  Send(QEvent::MouseMove, 3, Qt::LeftButton);
  Send(QEvent::MouseButtonRelease, 3, Qt::LeftButton);
  EXPECT_EQ(Columns[0][3], before[1]) << "the dragged column travelled to slot 4";
  EXPECT_EQ(Columns[0][1], before[2]);
  EXPECT_EQ(Columns[0][2], before[3]);
  EXPECT_FALSE(IsColumnSort()) << "a drag sorts nothing";
  Send(QEvent::MouseMove, 5, Qt::NoButton);
  EXPECT_EQ(Columns[0][5], before[5]) << "after the release moves do nothing";
}

}  // namespace
