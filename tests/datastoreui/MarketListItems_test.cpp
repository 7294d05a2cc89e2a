/*
 * Sets up a checkable market list from the option table, then reads its checks into a code string
 * and applies that string to the list again.
 */
#include "datastoreui/MarketListItems.h"

#include <gtest/gtest.h>

#include <QListWidget>

TEST(MarketListItems, CheckListBoxRoundTrip) {
  QListWidget list;
  for (int i = 0; i < KnSjOpCount; ++i) {
    auto* item = new QListWidgetItem(GetKnSjOpCaption(i), &list);
    if (GetKnSjOpKn(i).isEmpty()) {
      item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);  // headings and blanks
    } else {
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(Qt::Unchecked);
    }
  }
  for (int i : {1, 2, 27}) list.item(i)->setCheckState(Qt::Checked);
  QString codes = "old";
  GetSijoItem(list, codes);
  EXPECT_EQ(codes, ",NK,JX,A4");

  for (int i : {1, 2, 27}) list.item(i)->setCheckState(Qt::Unchecked);
  // Item 5 is not in the string, so SetSijoItem must also clear old checks, not just add new ones.
  list.item(5)->setCheckState(Qt::Checked);
  SetSijoItem(list, ",NK,JX,A4");
  for (int i = 0; i < KnSjOpCount; ++i)
    EXPECT_EQ(list.item(i)->checkState() == Qt::Checked, i == 1 || i == 2 || i == 27) << i;
}
