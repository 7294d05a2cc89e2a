/*
 * Checks which navigator buttons are enabled as the dataset moves and is edited, and what a click
 * does to the dataset. Nothing is shown: BtnClick drives the navigator directly, and Enabled turns
 * the button states into one string to compare.
 */
#include "controls/datagrids/DBNavigator.h"

#include <gtest/gtest.h>

#include "platform/ClientDataSet.h"

namespace {

// One digit per button in the order of the enum's values, 1 for enabled.
QString Enabled(const TDBNavigator& nav) {
  QString s;
  for (int i = 0; i < TDBNavigator::ButtonCount; ++i) s += nav.ButtonEnabled(static_cast<TNavButton>(i)) ? '1' : '0';
  return s;
}

struct TRows {
  TClientDataSet ds;
  // Makes n rows with the codes 1000, 1001 and so on; 0 leaves the dataset open but empty.
  explicit TRows(int n) {
    ds.FieldDefs() = {{"Cd", TFieldType::ftString, 8}};
    ds.CreateDataSet();
    for (int i = 0; i < n; ++i) {
      ds.Append();
      ds.FieldByName(QStringLiteral("Cd"))->SetAsString(QString::number(1000 + i));
      ds.Post();
    }
  }
  QString Cd() { return ds.FieldByName(QStringLiteral("Cd"))->AsString(); }
};

}  // namespace

TEST(DBNavigator, NothingIsEnabledWithoutRowsOrDataSet) {
  TDBNavigator nav;
  EXPECT_EQ(Enabled(nav), QStringLiteral("0000000"));
  TRows none(0);
  nav.SetDataSet(&none.ds);
  EXPECT_EQ(Enabled(nav), QStringLiteral("0000000"));
  nav.BtnClick(TNavButton::Edit);
  EXPECT_EQ(none.ds.State(), TDataSetState::dsBrowse) << "a disabled button does nothing";
}

TEST(DBNavigator, MovesEnableByPositionAndAnEditPostsOnTheNextMove) {
  TRows rows(3);
  TDBNavigator nav;
  nav.SetDataSet(&rows.ds);
  int clicks = 0;
  nav.OnClick = [&clicks](TNavButton) { ++clicks; };

  nav.BtnClick(TNavButton::First);
  EXPECT_EQ(rows.Cd(), QStringLiteral("1000"));
  // On the first record the two backward moves are off, and the forward moves and Edit are on.
  EXPECT_EQ(Enabled(nav), QStringLiteral("0011100"));
  nav.BtnClick(TNavButton::Next);
  EXPECT_EQ(Enabled(nav), QStringLiteral("1111100"));
  nav.BtnClick(TNavButton::Last);
  EXPECT_EQ(rows.Cd(), QStringLiteral("1002"));
  EXPECT_EQ(Enabled(nav), QStringLiteral("1100100"));

  nav.BtnClick(TNavButton::Edit);
  // During an edit, Edit goes off and the last two buttons come on. The four moves are all
  // enabled, even here on the last record.
  EXPECT_EQ(Enabled(nav), QStringLiteral("1111011"));
  rows.ds.FieldByName(QStringLiteral("Cd"))->SetAsString(QStringLiteral("9999"));
  nav.BtnClick(TNavButton::Prior);
  // The move posts the edit before it steps back, so the dataset is browsing again on 1001.
  EXPECT_EQ(rows.ds.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(rows.Cd(), QStringLiteral("1001"));
  nav.BtnClick(TNavButton::Last);
  EXPECT_EQ(rows.Cd(), QStringLiteral("9999")) << "the edit was posted by the move";

  nav.BtnClick(TNavButton::Edit);
  rows.ds.FieldByName(QStringLiteral("Cd"))->SetAsString(QStringLiteral("0000"));
  nav.BtnClick(TNavButton::Cancel);
  // Cancel throws away "0000" and the posted value stands.
  EXPECT_EQ(rows.Cd(), QStringLiteral("9999"));
  // First, Next, Last, Edit, Prior, Last, Edit and Cancel make eight.
  EXPECT_EQ(clicks, 8);
}
