// The required-item boxes: every box names its item by the rule or an
// exception, the pairs exclude each other, the two-item boxes.

#include "chartwindow/chartoptions/ChartOptionBoxes.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QString>
#include <algorithm>

namespace {

// One pass over the table proves three things: no name occurs twice, no item belongs to two boxes,
// and a name outside the exceptions leads to its item by text alone. For instance "chkGann" loses
// "chk" and is looked up as "chiGann". "chkRsi1" becomes "chiRsi1" although the enumerator is
// chiRSI1, so the lookup has to tolerate a difference in case.
TEST(ChartOptionBoxes, EachBoxNamesItsItemByTheStemRuleOrAListedException) {
  const QSet<QString> exceptions = {"chkHL", "chkPtVwU", "chkPtVwB", "chkStc", "chkR", "chkUo", "chkCo"};
  QSet<QString> names;
  TChtItems seen;
  for (const TChartOptionBox& b : ChartOptionBoxes()) {
    const QString name = QString::fromLatin1(b.Name);
    // Names are compared in lower case, so two boxes that differ only in case count as a
    // duplicate.
    EXPECT_FALSE(names.contains(name.toLower())) << b.Name;
    names.insert(name.toLower());
    for (TChtItem i : {b.Item, b.Item2}) {
      // chiNone marks an unused second item. Without this skip the second single-item box would be
      // reported as sharing it.
      if (i == chiNone) continue;
      EXPECT_FALSE(seen.Contains(i)) << b.Name << " shares " << ChtItemToStr(i).toStdString();
      seen.Include(i);
    }
    // The exceptions leave the loop only after the uniqueness checks, so their names and items are
    // still counted.
    if (exceptions.contains(name)) continue;
    // The stem follows "chk", or "ch" for the Keltner channel.
    const QString stem = name == "chKelt" ? name.mid(2) : name.mid(3);
    EXPECT_EQ(b.Item, StrToChtItem("chi" + stem)) << b.Name;
    EXPECT_EQ(b.Item2, chiNone) << b.Name;
  }
  // A set swallows duplicates, so equal sizes mean that the table holds exactly
  // ChartOptionBoxCount different names.
  EXPECT_EQ(names.size(), ChartOptionBoxCount);
  // The exceptions.
  struct TCase {
    const char* Box;
    TChtItem Item, Item2;
  };
  for (const TCase& c : {TCase{"chkHL", chiHLk, chiNone}, TCase{"chkPtVwU", chiVwapU, chiNone},
                         TCase{"chkPtVwB", chiVwp2, chiNone}, TCase{"chkStc", chiStc1, chiStc2},
                         TCase{"chkR", chiR1, chiR2}, TCase{"chkUo", chiUo1, chiUo2}, TCase{"chkCo", chiCo1, chiCo2}}) {
    const int i = FindChartOptionBox(c.Box);
    // ASSERT rather than EXPECT: a negative index cast to size_t would read far outside the table.
    ASSERT_GE(i, 0) << c.Box;
    EXPECT_EQ(ChartOptionBoxes()[size_t(i)].Item, c.Item) << c.Box;
    EXPECT_EQ(ChartOptionBoxes()[size_t(i)].Item2, c.Item2) << c.Box;
  }
}

TEST(ChartOptionBoxes, CheckingOneOfAPairUnchecksTheOtherBothWays) {
  const std::pair<const char*, const char*> pairs[] = {
      {"chkRsi1", "chkRsi2"}, {"chkRci1", "chkRci2"}, {"chkSto1", "chkSto2"}, {"chkCanAv", "chkSinne"}};
  for (const auto& [a, b] : pairs) {
    for (const auto& [clicked, other] : {std::pair{a, b}, std::pair{b, a}}) {
      std::vector<bool> checked(ChartOptionBoxCount, false);
      const int ic = FindChartOptionBox(clicked), io = FindChartOptionBox(other);
      checked[size_t(io)] = true;
      // The clicked box already has its new state when the handler runs. Both boxes of the pair
      // are therefore checked for a moment, and the handler has to clear the partner.
      checked[size_t(ic)] = true;
      ChartOptionBoxClicked(checked, ic);
      EXPECT_FALSE(checked[size_t(io)]) << clicked;
      EXPECT_TRUE(checked[size_t(ic)]) << clicked;
      // Unchecking leaves the partner as it is.
      checked[size_t(io)] = true;
      checked[size_t(ic)] = false;
      ChartOptionBoxClicked(checked, ic);
      EXPECT_TRUE(checked[size_t(io)]) << clicked;
    }
  }
  // A box outside the pairs touches nothing.
  std::vector<bool> checked(ChartOptionBoxCount, true);
  // chkRsi1U shares its beginning with the paired chkRsi1 but has no partner. Starting with all
  // boxes checked makes any wrongly cleared one lower the count.
  ChartOptionBoxClicked(checked, FindChartOptionBox("chkRsi1U"));
  EXPECT_EQ(std::count(checked.begin(), checked.end(), true), ChartOptionBoxCount);
}

TEST(ChartOptionBoxes, ATwoItemBoxAddsBothAndShowsItsSecond) {
  const int stc = FindChartOptionBox("chkStc");
  std::vector<bool> checked(ChartOptionBoxCount, false);
  checked[size_t(stc)] = true;
  EXPECT_EQ(ChartOptionBoxItems(checked), (TChtItems{chiStc1, chiStc2}));

  // The second item alone decides whether the box is shown checked. A set holding only chiStc1
  // gives an unchecked box, so converting it to states and back loses chiStc1.
  EXPECT_FALSE(ChartOptionBoxStates(TChtItems{chiStc1})[size_t(stc)]);
  EXPECT_TRUE(ChartOptionBoxStates(TChtItems{chiStc2})[size_t(stc)]);
  EXPECT_TRUE(ChartOptionBoxStates(TChtItems{chiStc1, chiStc2})[size_t(stc)]);
}

// Going from set to states and back keeps only what some box stands for. Code that stores a
// rebuilt set can't expect chiCandle to be in it.
TEST(ChartOptionBoxes, TheSetIsRebuiltFromTheBoxesAlone) {
  // Items without a box (the main bar kinds) do not survive a round trip.
  const TChtItems req{chiMoon, chiDeki, chiCandle};
  const TChtItems back = ChartOptionBoxItems(ChartOptionBoxStates(req));
  EXPECT_EQ(back, (TChtItems{chiMoon, chiDeki}));
}

}  // namespace
