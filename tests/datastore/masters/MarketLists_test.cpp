/*
 * Pins down the market lists and name lookups, the selection items that sort rows into markets,
 * the group codes and the column sort state. The fixture fills one data module with sample rows,
 * and the free functions under test work on that same module. Many checks depend on the dataset's
 * current row, so a row is located or walked to before it is asked about. The last two suites need
 * no data module and work on plain functions and global sort state.
 */
#include "datastore/masters/MarketLists.h"

#include <gtest/gtest.h>

#include "CdFixture.h"
#include "common/TestSupport.h"

namespace {

class MarketListsTest : public ::testing::Test {
 protected:
  // Declared before Dm, so it is built first and destroyed after the module.
  TScopedProgramFolder Folder;
  TLibDmF Dm;
  void SetUp() override { FillSampleRows(Dm); }
  bool On(const char* cd) { return LocateCd(cd); }
};

}  // namespace

TEST_F(MarketListsTest, FixedListsAndNames) {
  EXPECT_EQ(GetKnList().size(), 13);
  EXPECT_EQ(GetSijoList().size(), 19);
  EXPECT_EQ(GetGyoshList().size(), 37);
  EXPECT_EQ(GetGyoshGrpList().size(), 85);
  EXPECT_EQ(GetGyoshGrpList().filter(QString::fromUtf8("＜")).size(), 16);
  // Compares addresses: callers get the module's own list, not a copy.
  EXPECT_EQ(&GetSijoList(), &Dm.SijoList);
  EXPECT_TRUE(GetLstSuList().isEmpty());

  EXPECT_EQ(GetSijoNam("P1", "A2"), QString::fromUtf8("上場投信"));
  EXPECT_EQ(GetSijoNam("P1", "A0"), QString::fromUtf8("東証PRM"));
  EXPECT_EQ(GetSijoNam("N1", "A0"), QString::fromUtf8("名証PRM"));  // the first N1 row wins
  EXPECT_EQ(GetSijoNam("", "KW"), QString::fromUtf8("為替"));
  EXPECT_EQ(GetSijoNam("", "kw"), QString::fromUtf8("為替"));  // keys ignore case
  EXPECT_EQ(GetSijoNam("NY", "B0"), QString::fromUtf8("ＮＹＳＥ"));
  EXPECT_EQ(GetSijoNam("NY", "B3"), QString::fromUtf8("米国ＡＤＲ"));
  EXPECT_EQ(GetSijoNam("ZZ", "A0"), "");

  QString name;
  GetGyoshNam("3700", "P1", "A0", name, 10);
  EXPECT_EQ(name, QString::fromUtf8("輸送用機器"));
  // The last argument caps the length in characters: 10 leaves the five-character name whole, 2
  // keeps its first two.
  GetGyoshNam("3700", "P1", "A0", name, 2);
  EXPECT_EQ(name, QString::fromUtf8("輸送"));
  // Without an industry code the name falls back to that of the market.
  GetGyoshNam("", "P3", "A0", name, 20);
  EXPECT_EQ(name, QString::fromUtf8("東証GRT"));

  EXPECT_EQ(GetTpxNam("1"), QString::fromUtf8("大型株"));
  EXPECT_EQ(GetTpxNam("3"), QString::fromUtf8("小型株"));
  EXPECT_EQ(GetTpxNam("0"), "");
  EXPECT_EQ(GetTpxNam(""), "");
  EXPECT_EQ(GetTpxNam("4"), "");
}

TEST_F(MarketListsTest, CheckListItems) {
  // Starts at a value that no check expects, so a call that failed to set it would show.
  int kind = 9;
  EXPECT_EQ(GetKnSjOpCaption(4), QString::fromUtf8("　大型株 100"));
  EXPECT_EQ(GetKnSjOpCaption(42), "");
  EXPECT_EQ(GetKnSjOpKn(41), "KW");
  EXPECT_EQ(GetKnSjOpCode(1, kind), "NK");
  EXPECT_EQ(kind, 2);
  EXPECT_EQ(GetKnSjOpCode(3, kind), "P1");
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(GetKnSjOpCode(27, kind), "A4");
  EXPECT_EQ(kind, 0);
  // 0 and 19 are items without a code, while -1 and 42 lie outside the list; all four give the
  // same answer.
  for (int empty : {0, 19, -1, 42}) {
    EXPECT_EQ(GetKnSjOpCode(empty, kind), "");
    EXPECT_EQ(kind, -1);
  }
  // The search includes its start index, so passing the last hit plus one walks through all hits:
  // 1, 2, 27, then -1.
  EXPECT_EQ(FindKnSjOpItem(",NK,JX,A4", 0), 1);
  EXPECT_EQ(FindKnSjOpItem(",NK,JX,A4", 2), 2);
  EXPECT_EQ(FindKnSjOpItem(",NK,JX,A4", 3), 27);
  EXPECT_EQ(FindKnSjOpItem(",NK,JX,A4", 28), -1);
  EXPECT_EQ(GetKnSjOpByCode("HS"), "HSI");
  EXPECT_EQ(GetKnSjOpByCode("X2"), "Tpx");
  EXPECT_EQ(GetKnSjOpByCode(""), "");
  // Case matters here, unlike in GetSijoNam.
  EXPECT_EQ(GetKnSjOpByCode("hs"), "");
}

TEST_F(MarketListsTest, ItemOfARow) {
  QString code;
  // A row can be in several selections but has one item: 7203 is in 1, 3 and 4 and gives 1, while
  // 1332 is in 3 and 5 and gives 5.
  struct {
    const char* Cd;
    int Item;
    const char* Code;
  } cases[] = {{"7203", 1, "NK"},  {"1332", 5, "X2"},    {"3993", 8, "P3"},
               {"1570", 3, "P1"},  {"998407", 27, "A4"}, {"USDJPY=X", 41, "KW"},
               {"AAPL", 32, "Q1"}, {"TM", 35, "B3"},     {"0700.HK", 16, "HS"}};
  for (const auto& c : cases) {
    ASSERT_TRUE(On(c.Cd));
    EXPECT_EQ(GetCdSijoItem(Dm.cdsCd, code), c.Item) << c.Cd;
    EXPECT_EQ(code, c.Code) << c.Cd;
  }
  // The loop left "HS" in code, so the empty string proves that a failed call clears it.
  EXPECT_EQ(GetCdSijoItem(nullptr, code), -1);
  EXPECT_EQ(code, "");
  EXPECT_EQ(GetCdSijoItem(Dm.cdsKz, code), -1);
}

TEST_F(MarketListsTest, RowsInASelection) {
  // Walks the whole dataset, which moves its current row, and sorts the hits so the expected lists
  // do not depend on row order.
  const auto members = [&](int index, const QString& codes, bool excludeDust) {
    QStringList out;
    TClientDataSet& cd = *Dm.cdsCd;
    for (cd.First(); !cd.Eof(); cd.Next())
      if (IsCdInKnSjOp(cd, index, codes, excludeDust)) out << cd.FieldByName("Cd")->AsString();
    out.sort();
    return out;
  };
  EXPECT_EQ(members(1, "", false), QStringList({"7203"}));
  EXPECT_EQ(members(3, "", false), QStringList({"1332", "7203"}));  // the ETF is of another kind
  EXPECT_EQ(members(4, "", false), QStringList({"7203"}));
  EXPECT_EQ(members(5, "", false), QStringList({"1332"}));
  EXPECT_EQ(members(7, "", false), QStringList({"9999"}));
  EXPECT_EQ(members(7, "", true), QStringList());
  EXPECT_EQ(members(0, "", false), QStringList());  // a heading holds nothing
  EXPECT_EQ(members(42, "", false), QStringList());
  // With a code list, a row matching one of the codes is enough; AAPL comes in through S5 although
  // its own item code is Q1.
  EXPECT_EQ(members(0, ",NK,P3,KW,S5", false), QStringList({"3993", "7203", "AAPL", "USDJPY=X"}));
  EXPECT_EQ(members(0, ",HS,B3,A4", false), QStringList({"0700.HK", "998407", "TM"}));
  // The control row is in no list.
  ASSERT_TRUE(LocateCtrlRow());
  for (int i = 0; i < KnSjOpCount; ++i) EXPECT_FALSE(IsCdInKnSjOp(*Dm.cdsCd, i, "", false)) << i;
}

TEST(GroupCodesTest, IndexAndCode) {
  EXPECT_EQ(GrpChars79.size(), 79);
  // Indexes count from 1, and the code is an underscore plus the character at that place; 0 and 80
  // fall outside and give an empty code.
  EXPECT_EQ(GrpIndexToCode(1), "_1");
  EXPECT_EQ(GrpIndexToCode(11), "_a");
  EXPECT_EQ(GrpIndexToCode(79), "_F");
  EXPECT_EQ(GrpIndexToCode(41), QString::fromUtf8("_ｱ"));
  EXPECT_EQ(GrpIndexToCode(0), "");
  EXPECT_EQ(GrpIndexToCode(80), "");
  // The round trip holds only if no character stands twice in the table.
  for (int i = 1; i <= 79; ++i) EXPECT_EQ(GrpCodeToIndex(GrpIndexToCode(i)), i) << i;
  EXPECT_EQ(GrpCodeToIndex("_a"), 11);
  EXPECT_EQ(GrpCodeToIndex("_A"), 0);
  // The underscore may be left out, but exactly one character must follow it; 0 means not found.
  EXPECT_EQ(GrpCodeToIndex("a"), 11);
  EXPECT_EQ(GrpCodeToIndex("_"), 0);
  EXPECT_EQ(GrpCodeToIndex("_12"), 0);
}

TEST(ColumnSortTest, States) {
  // The sort state is global, so the test sets its own start and clears it again at the end.
  ClearColumnSort();
  TreeSortMode = 0;
  EXPECT_FALSE(IsColumnSort());
  EXPECT_FALSE(IsMultiColumnSort());
  TreeSortMode = 1;
  EXPECT_TRUE(IsColumnSort());
  TreeSortMode = 0;
  ColumnSorts[3] = 2;
  EXPECT_TRUE(IsColumnSort());
  EXPECT_FALSE(IsMultiColumnSort());
  // Two sorted columns, 3 and 11, make a multiple sort; column 3 alone did not.
  ColumnSorts[11] = 1;
  EXPECT_TRUE(IsMultiColumnSort());
  ClearColumnSort();
  EXPECT_FALSE(IsColumnSort());
}
