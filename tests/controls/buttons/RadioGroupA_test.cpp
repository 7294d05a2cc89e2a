/*
 * Checks how a vertical radio group maps a y coordinate to a row and what a right click does with
 * that row. A context menu event is sent straight to the widget, which selects the row and reports
 * it through OnClickR before sendEvent returns. The row function is also tested alone, without a
 * widget.
 */
#include "controls/buttons/RadioGroupA.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>

TEST(RadioGroupA, RightClickOnTheThirdItemSelectsItWithoutAContextMenu) {
  TRadioGroupA group;
  group.resize(120, 100);  // rows of 30 below the 10-pixel band
  group.SetItems({"日足", "週足", "月足"});
  int reported = -1;
  group.OnClickR = [&](QObject*, int index) { reported = index; };
  QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(20, 85), group.mapToGlobal(QPoint(20, 85)));
  QApplication::sendEvent(&group, &e);
  EXPECT_TRUE(e.isAccepted());
  EXPECT_EQ(group.ItemIndex(), 2);
  EXPECT_EQ(reported, 2);
}

TEST(RadioGroupA, RowsAreMeasuredBelowTheBandAndNoItemsMeanNoRow) {
  struct Case {
    const char* name;
    int height, count, y, row;
  };
  // For height 100 and three items, (100 - 10) / 3 = 30, so the rows end at y = 40, 70 and 100.
  const Case cases[] = {
      {"inside the band counts as the first row", 100, 3, 2, 0}, {"a row's bottom edge belongs to it", 100, 3, 40, 0},
      {"just below it is the next row", 100, 3, 41, 1},          {"below the last row is none", 100, 3, 101, -1},
      {"no items: no row and no division", 100, 0, 50, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(RadioGroupRowAt(c.height, c.count, c.y), c.row) << c.name;

  TRadioGroupA empty;
  empty.resize(120, 100);
  bool fired = false;
  empty.OnClickR = [&](QObject*, int) { fired = true; };
  QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(20, 50), QPoint(20, 50));
  // A QEvent starts out accepted, so it is cleared first; otherwise the last check could not show
  // that the empty group left it alone.
  e.ignore();
  QApplication::sendEvent(&empty, &e);
  EXPECT_FALSE(fired);
  EXPECT_FALSE(e.isAccepted());
}
