/*
 * Checks the fixed table of tree rows against the indicator items and signals it names. Rows are
 * walked by index, and their names are resolved through the lookup functions, which report an
 * unknown item name as a message. One test looks from the rows to the items and signals, another
 * looks the other way for those without a row. The remaining tests pin row numbers that other code
 * relies on, and the lookups' answers to bad names.
 */
#include "indicatorwindow/IndexCatalogue.h"

#include <gtest/gtest.h>

#include <set>

#include "MessageRecorder.h"

TEST(IndexCatalogueTest, EveryRowResolvesAndStandsUnderAKnownGroup) {
  // A failed item lookup leaves a message here, so an empty list at the end shows that the names
  // resolved.
  TMessageRecorder rec;
  int lastGroup = 0;
  for (int r = 0; r < TreeItemCount; ++r) {
    const TTreeItem& t = TreeItems[size_t(r)];
    SCOPED_TRACE(r);
    EXPECT_GE(t.Group, lastGroup) << "groups run in row order";
    lastGroup = t.Group;
    EXPECT_GE(t.PageNo, 1);
    // Pages of rows start at 1, since page 0 is the empty page shown for a group.
    EXPECT_LE(t.PageNo, TreePageLast);
    const QString name = t.ChtText().trimmed();
    if (!name.isEmpty()) EXPECT_NE(GetChtOfName(name), chiNone) << name.toStdString();
    if (t.HasSignal()) {
      EXPECT_NE(RowBuySim(r), smNone);
      // The selling signal must be the buying signal's partner, so a row cannot mix two pairs.
      EXPECT_EQ(RowSellSim(r), GetPairSimItem(RowBuySim(r)));
    }
  }
  EXPECT_EQ(lastGroup, TreeGroupCount - 1);
  EXPECT_TRUE(rec.Messages.isEmpty()) << rec.Messages.join('\n').toStdString();
  EXPECT_EQ(TreeGroups[0], u"ダイバージェンス・全般");
  EXPECT_EQ(TreeGroups[11], u"指標シミュレーション");
}

TEST(IndexCatalogueTest, OnlyTheDocumentedItemsAndSignalsHaveNoRow) {
  // Sets, because several rows may share an item: rows 12 and 14 both belong to chiIchi.
  std::set<int> items, buys;
  for (int r = 0; r < TreeItemCount; ++r) {
    if (RowChtItem(r) != chiNone) items.insert(RowChtItem(r));
    if (RowBuySim(r) != smNone) buys.insert(RowBuySim(r));
  }
  std::set<int> missing;
  for (int i = 0; i < ChtItemCount; ++i)
    if (!items.count(i)) missing.insert(i);
  EXPECT_EQ(missing, (std::set<int>{chiNB, chiCandle, chiMarks, chiKvTr1, chiKvTr2, chiKvTr3, chiKv1, chiNone}));
  // Starts at 2 because 0 and 1 are not real signals.
  for (int s = 2; s <= 127; ++s) EXPECT_TRUE(buys.count(s)) << SimItemToStr(TSimItem(s)).toStdString();
  EXPECT_FALSE(buys.count(smYsmk));
}

TEST(IndexCatalogueTest, TheRowsTheTreeRulesNameAreWhereTheyShouldBe) {
  struct TCase {
    const char* Name;
    int Row;
    TChtItem Item;
    bool Box, Marks, Top;
  } cases[] = {
      {"the Ichimoku A box", 12, chiIchi, true, false, true},
      {"its conversion-line signal has no box", 14, chiIchi, false, true, false},
      {"the moving-average cross has no own item", 44, chiNone, false, true, true},
      {"the Wilder row has signals but no optimise cell", 78, chiWdr, true, false, true},
      {"the RSI two-line cross is a child", 159, chiRSI2, true, true, false},
      {"the generation bars", 152, chiSedai, true, false, true},
      {"the other lines row has no box", 248, chiNone, false, false, true},
      {"the simulation row", 255, chiSim, true, false, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TTreeItem& t = TreeItems[size_t(c.Row)];
    EXPECT_EQ(RowChtItem(c.Row), c.Item);
    // The three flags are independent of each other: row 14 has marks but no box, and row 78 a box
    // but no marks.
    EXPECT_EQ(t.HasCheck(), c.Box);
    EXPECT_EQ(t.HasMarks(), c.Marks);
    EXPECT_EQ(t.IsTop(), c.Top);
  }
  EXPECT_TRUE(TreeItems[45].IsForecast());
  // Of the rows sharing an item, the first one counts: 12 and not 14.
  EXPECT_EQ(FirstRowOfItem(chiIchi), 12);
  EXPECT_EQ(PageItemName(8), QStringLiteral("chiIchi"));
  EXPECT_EQ(PageItemName(120), QString());
}

TEST(IndexCatalogueTest, UnknownNamesAreReportedForItemsAndSilentForSignals) {
  TMessageRecorder rec;
  EXPECT_EQ(GetChtOfName("chiav1"), chiAv1) << "names match ignoring case";
  // The value returned is the same as for an unknown name, so the message is what shows that
  // chiNone is refused as a name.
  EXPECT_EQ(GetChtOfName("chiNone"), chiNone);
  EXPECT_EQ(GetChtOfName("chiBogus"), chiNone);
  EXPECT_EQ(rec.Messages, QStringList({"GetChtOfName(chiNone)Error", "GetChtOfName(chiBogus)Error"}));
  rec.Messages.clear();
  EXPECT_EQ(GetSimOfName("SMRS1K"), smRs1k);
  EXPECT_EQ(GetSimOfName("smYsmu"), smYsmu);
  EXPECT_EQ(GetSimOfName("smNon1"), smNone) << "0 and 1 are never named";
  EXPECT_EQ(GetSimOfName("smBogusk"), smNone);
  EXPECT_TRUE(rec.Messages.isEmpty());
}
