// The thumbnail indicator catalogue and its rules: the table's shape, the
// name look-ups, the item set made from the rows (one main bar kind per
// change), the stochastics pair, the expand button's state, the value-line
// step and the typed period.

#include <gtest/gtest.h>

#include <QStringList>

#include "components/WidgetLink.h"
#include "thumbnails/ThumbIndexCatalogue.h"

using namespace ThumbIndex;

namespace {

// Exercises the way between item names, catalogue rows and the chart's item set. TTreeRows holds
// one tick per row, set by name, by click or from an item set; StoreItems turns the ticks and the
// previous set into the new set and leaves at most one main kind in it. TMessages puts itself in
// place of the widget link for its lifetime, so that message boxes end up in Texts instead of on
// the screen. RowsOn is a short way to rows with given items ticked.
class TMessages : public TWidgetLink {
 public:
  // The link in force is saved before this one replaces it; the other way round the destructor
  // would put back a pointer to the object being destroyed.
  TMessages() : Previous(&WidgetLink()) { SetWidgetLink(this); }
  ~TMessages() override { SetWidgetLink(Previous); }
  int ShowMsgDlg(const QString& msg, TMsgDlgType, TMsgDlgButtons, TMsgDlgBtn, QWidget*) override {
    Texts << msg;
    return mrOk;
  }
  QStringList Texts;

 private:
  TWidgetLink* Previous;
};

TTreeRows RowsOn(std::initializer_list<const char*> items) {
  TTreeRows rows;
  // An unknown name leaves the rows as they are and only returns false, so a typing error in a
  // test has to be caught here.
  for (const char* i : items) EXPECT_TRUE(rows.SetOnByName("ChtIndex", QLatin1String(i), true)) << i;
  return rows;
}

}  // namespace

TEST(ThumbIndexCatalogueTest, TheTableHasItsShape) {
  const auto items = TreeItems();
  // The loop below indexes the table up to RowCount, so a wrong size must end the test.
  ASSERT_EQ(items.size(), size_t(RowCount));
  int lastGroup = 0;
  int lastTop = -1;
  std::vector<bool> pageUsed(PageCount, false);
  for (int r = 0; r < RowCount; ++r) {
    const TTreeItem& t = items[size_t(r)];
    SCOPED_TRACE(r);
    EXPECT_GE(t.GrpNo, lastGroup) << "groups ascend";
    // A new group forgets the last top row, so a sub-item cannot count a row of the group before
    // as its parent.
    if (t.GrpNo != lastGroup) lastTop = -1;
    lastGroup = t.GrpNo;
    EXPECT_GE(t.PageNo, 1);
    EXPECT_LT(t.PageNo, PageCount);
    pageUsed[size_t(t.PageNo)] = true;
    if (t.HasParent()) {
      // Without a top row lastTop is -1 and the next line would index with it, so the test stops
      // here.
      ASSERT_GE(lastTop, 0) << "a sub-item follows a top row of its group";
      EXPECT_STREQ(t.ParentNam, items[size_t(lastTop)].ItemNam) << "its parent is the nearest top row";
    } else {
      lastTop = r;
    }
    // Every row but the Elder ray's two power lines switches an item.
    const bool named = StrToChtItem(QLatin1String(t.ItemNam)) != chiNone;
    EXPECT_EQ(named, r != 69 && r != 70);
    EXPECT_EQ(t.HasCheck(), named) << "a row without an item has no box";
  }
  EXPECT_EQ(lastGroup, GroupCount - 1);
  EXPECT_FALSE(pageUsed[0]) << "page 0 is the groups' page";
  for (int p = 1; p < PageCount; ++p) EXPECT_TRUE(pageUsed[size_t(p)]) << p;
  EXPECT_EQ(TreeGroups()[6], QStringLiteral("その他(比較・ﾌｨﾎﾞ・ｷﾞｬﾝ)"));
}

TEST(ThumbIndexCatalogueTest, NamesAreFoundIgnoringCase) {
  EXPECT_EQ(TTreeRows::RowOfItem("chiHLk"), 31) << "stored as ChiHLk";
  EXPECT_EQ(TTreeRows::RowOfItem("CHISTO2"), 62);
  // The candle is a real item but has no row in the catalogue, which gives -1 just as an unknown
  // name would.
  EXPECT_EQ(TTreeRows::RowOfItem("chiCandle"), -1);
  EXPECT_EQ(TTreeRows::PageItemName(2), QStringLiteral("chiAv1")) << "the first row of a shared page";
  EXPECT_EQ(TTreeRows::PageItemName(40), QStringLiteral("chiSto1"));
  EXPECT_EQ(TTreeRows::PageItemName(0), QString());

  // Has to exist before the look-ups, because a failing one reports through the widget link.
  TMessages messages;
  EXPECT_EQ(GetChtOfName("ChiHLk"), chiHLk);
  EXPECT_TRUE(messages.Texts.isEmpty());
  EXPECT_EQ(GetChtOfName("chiEldA"), chiNone);
  EXPECT_EQ(int(GetChtOfName("chiEldA")), 249);
  // One message for each failing call; the successful look-up before them added none.
  EXPECT_EQ(messages.Texts, QStringList({"GetChtOfName(chiEldA)Error", "GetChtOfName(chiEldA)Error"}));
}

TEST(ThumbIndexCatalogueTest, SettingByNameNeedsTheKindAndAKnownItem) {
  TTreeRows rows;
  EXPECT_FALSE(rows.SetOnByName("ChtSim", "chiAv1", true));
  EXPECT_FALSE(rows.SetOnByName("ChtIndex", "chiBogus", true));
  // A refused call must not have ticked any row on its way.
  for (int r = 0; r < RowCount; ++r) EXPECT_FALSE(rows.IsOn(r));
  EXPECT_TRUE(rows.SetOnByName("ChtIndex", "chiav1", true));
  EXPECT_TRUE(rows.IsOn(3));
  rows.ClearAll();
  EXPECT_FALSE(rows.IsOn(3));
}

TEST(ThumbIndexCatalogueTest, RowsFollowTheItemSet) {
  TTreeRows rows;
  rows.FromItems(TChtItems{chiBoA, chiHLk, chiCandle});
  EXPECT_TRUE(rows.IsOn(35));
  EXPECT_TRUE(rows.IsOn(31));
  int on = 0;
  for (int r = 0; r < RowCount; ++r) on += rows.IsOn(r);
  EXPECT_EQ(on, 2) << "items outside the catalogue have no row";
}

// Each case: the set before, the rows ticked now, the main kind expected
// alone (chiNone: none of the eight).
struct TMainKindCase {
  const char* Name;
  TChtItems Old;
  std::vector<const char*> Ticked;
  TChtItem Expected;
};

TEST(ThumbIndexCatalogueTest, OneMainKindPerChangeInTheFixedOrder) {
  // A kind counts as new when it is ticked now and missing from the old set, and a new kind beats
  // an old one: Renko replaces Kagi in the first case. Where two are new, the fixed order decides:
  // arms, averaged candles, new-price, Renko, and likewise Kagi, P&F, inverse watch. With nothing
  // new, the old kind stays.
  const TMainKindCase cases[] = {
      {"new Renko replaces Kagi", {chiKagi}, {"chiKagi", "chiRenko"}, chiRenko},
      {"arms wins over averaged candles", {}, {"chiArms", "chiCanAv"}, chiArms},
      {"averaged candles before new-price", {}, {"chiCanAv", "chiSinNe"}, chiCanAv},
      {"new-price before Renko", {}, {"chiSinNe", "chiRenko"}, chiSinNe},
      {"Kagi before P&F", {}, {"chiKagi", "chiPF"}, chiKagi},
      {"P&F before inverse watch", {}, {"chiPF", "chiAnWt"}, chiPF},
      {"an old kind stays beside nothing new", {chiKagi}, {"chiKagi"}, chiKagi},
  };
  for (const TMainKindCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTreeRows rows;
    for (const char* t : c.Ticked) rows.SetOnByName("ChtIndex", QLatin1String(t), true);
    const TChtItems now = StoreItems(c.Old, rows);
    // All eight kinds are looked at, so a loser that stayed in the set would fail as well as a
    // missing winner.
    for (TChtItem k : {chiLine, chiArms, chiCanAv, chiAnWt, chiPF, chiKagi, chiRenko, chiSinNe})
      EXPECT_EQ(now.Contains(k), k == c.Expected) << ChtItemToStr(k).toStdString();
  }
  // The line kind has no row: a stored line goes when another kind is new.
  TTreeRows rows = RowsOn({"chiRenko", "chiBoA"});
  const TChtItems now = StoreItems(TChtItems{chiLine}, rows);
  // Only main kinds push each other out; chiBoA is not one of them and stays beside Renko.
  EXPECT_EQ(now, (TChtItems{chiRenko, chiBoA}));
  EXPECT_TRUE(MainKindsDiffer(TChtItems{chiLine}, now));
  // Swapping one ordinary indicator for another is no change of the main kind.
  EXPECT_FALSE(MainKindsDiffer(TChtItems{chiBoA}, TChtItems{chiAv1}));
}

TEST(ThumbIndexCatalogueTest, TheStochasticsExcludeEachOther) {
  TTreeRows rows;
  // CheckRow returns the row that the caller has to show as unticked, or -1 when no other row is
  // affected.
  EXPECT_EQ(rows.CheckRow(61, true), 62) << "the other one is unticked, on or not";
  EXPECT_EQ(rows.CheckRow(62, true), 61);
  EXPECT_FALSE(rows.IsOn(61));
  EXPECT_TRUE(rows.IsOn(62));
  EXPECT_EQ(rows.CheckRow(61, true), 62);
  // Unticking does not tick the partner, so both may be off.
  EXPECT_EQ(rows.CheckRow(61, false), -1);
  EXPECT_FALSE(rows.IsOn(61));
  EXPECT_EQ(rows.CheckRow(3, true), -1);
}

TEST(ThumbIndexCatalogueTest, TheExpandButtonCycles) {
  EXPECT_EQ(TreeState(6, 20, 10), 0) << "a group closed: open the groups";
  EXPECT_EQ(TreeState(7, 20, 7), 1) << "groups only: open everything";
  // The last two numbers include the 7 groups: 20 - 7 = 13 parents lie below them and 13 - 7 = 6
  // of those are open. That reaches half, rounded down.
  EXPECT_EQ(TreeState(7, 20, 13), 2) << "6 of the 13 parents below the groups open (13 div 2 = 6)";
  EXPECT_EQ(TreeState(7, 20, 12), 1) << "5 of them open";
  // With no group open the answer is 0, whatever the other numbers are.
  EXPECT_EQ(TreeState(0, 20, 0), 0);
}

TEST(ThumbIndexCatalogueTest, SmallRules) {
  EXPECT_EQ(NextValHLine(0), 1);
  EXPECT_EQ(NextValHLine(2), 3);
  EXPECT_EQ(NextValHLine(3), 0);
  // A value outside 0 to 3 goes back to 0, like the last step of the cycle.
  EXPECT_EQ(NextValHLine(7), 0);
  // Whole numbers from 1 to 30000 are taken; everything else gives 0, which therefore stands for
  // no valid period.
  struct {
    const char* Text;
    int Period;
  } periods[] = {{"120", 120}, {"1", 1}, {"30000", 30000}, {"0", 0}, {"30001", 0}, {"abc", 0}, {"", 0}, {"-5", 0}};
  for (const auto& p : periods) EXPECT_EQ(PeriodOfText(QLatin1String(p.Text)), p.Period) << p.Text;
  // The kind's number and its place in the combo differ, so both directions need the conversion,
  // and -1 means no match.
  EXPECT_EQ(MaKindToIndex(4), 2);
  EXPECT_EQ(MaKindToIndex(2), -1) << "a kind the combo does not offer";
  EXPECT_EQ(MaIndexToKind(2), 4);
  EXPECT_EQ(MaIndexToKind(-1), -1);
}
