// Group membership in the stock master, the counts, the row operations of
// the group dialog and the row shifts around the fixed rows.
#include "screening/StockGroups.h"

#include <gtest/gtest.h>

#include "GroupMaster.h"

namespace {

// Covers group membership from the single value up to whole-row operations. A stock's Grp field
// holds one character per group, and a separate flag marks it as trash. AddGrp and SubGrp change
// these values for a list of codes, while TGrpBook gathers the stocks into rows by Count and
// offers the dialog's operations on those rows. The tests compare the book's rows, titles and
// status texts with what the master holds afterwards. The last fixture gives each row its own
// stock and title, so that shifts can be followed.
TEST(GrpValue, AddRebuildsInGroupOrderAndRemoveKeepsForeignCharacters) {
  // Add and remove both start from Grp, not one from the other's result: "1#3*" becomes "13" by
  // adding group 3 and "1#*" by removing it. Group 79 is written as F and group 36 as z.
  const struct {
    const char* Name;
    const char* Grp;
    int Group;
    const char* Added;
    const char* Removed;
  } cases[] = {
      {"already a member: unchanged", "13", 3, "13", "1"},
      {"new group goes into group order", "3a", 2, "23a", "3a"},
      {"characters outside the alphabet dropped on add, kept on remove", "1#3*", 3, "13", "1#*"},
      {"a repeated character is written once and removed wholly", "331", 3, "13", "1"},
      {"empty value", "", 79, "F", ""},
      {"the abnormal group z before the minute group F", "F", 36, "zF", "F"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GrpAdded(QString::fromUtf8(c.Grp), c.Group), QString::fromUtf8(c.Added)) << c.Name;
    EXPECT_EQ(GrpRemoved(QString::fromUtf8(c.Grp), c.Group), QString::fromUtf8(c.Removed)) << c.Name;
  }
}

TEST(GrpMembership, AddAndSubCountFoundAndMissingCodes) {
  // Each row gives the code, the Grp value and the trash flag.
  auto cds = MakeGrpMaster({{"0000", "", "0"}, {"7203", "1", "0"}, {"6758", "", "0"}});
  const TGrpTally add = AddGrp(
      *cds, 1, {QStringLiteral("7203,トヨタ"), QStringLiteral("6758"), QStringLiteral("9999"), QStringLiteral("0000")});
  // 7203 and 6758 count as done. The first code is handed in with a name after a comma, and only
  // the part before the comma is looked up.
  EXPECT_EQ(add.Done, 2) << "a stock already in the group counts as marked";
  EXPECT_EQ(add.Errors, 2) << "a missing code and the control row";
  EXPECT_EQ(GrpOf(*cds, QStringLiteral("7203")), QStringLiteral("1"));
  EXPECT_EQ(GrpOf(*cds, QStringLiteral("6758")), QStringLiteral("1"));
  EXPECT_EQ(GrpOf(*cds, QStringLiteral("0000")), QString()) << "the control row takes no group";
  const TGrpTally sub = SubGrp(*cds, 1, {QStringLiteral("6758"), QStringLiteral("1111")});
  EXPECT_EQ(sub.Done, 1);
  EXPECT_EQ(sub.Errors, 1);
  EXPECT_EQ(GrpOf(*cds, QStringLiteral("6758")), QString());
  // The flag chooses the unit in the text: rows when true, stocks when false.
  EXPECT_EQ(GrpErrorText(3, true), QStringLiteral("[ 3 行]エラーがありました"));
  EXPECT_EQ(GrpErrorText(1, false), QStringLiteral("[ 1 銘柄]エラーがありました"));
}

TEST(GrpBook, CountsSkipTheControlRowAndCountTrashApart) {
  auto cds = MakeGrpMaster(
      {{"0000", "12", "0"}, {"7203", "12#", "0"}, {"6758", "2", "1"}, {"9984", "22", "0"}, {"", "2", "0"}});
  TGrpBook book(*cds);
  book.Count();
  EXPECT_EQ(book.Row(1).Members, 1);
  EXPECT_EQ(book.Row(1).Codes, QStringList({QStringLiteral("7203")}));
  EXPECT_EQ(book.Row(2).Members, 2);
  EXPECT_EQ(book.Row(2).Trash, 1);
  // The code list includes the trash: two members and one trash stock.
  EXPECT_EQ(book.Row(2).Codes.size(), 3);
  EXPECT_EQ(book.Title(2), QStringLiteral("グループ[２]"));
}

TEST(GrpBook, ClearTouchesOnlyTheCodesHandedIn) {
  // The clear target 0 hands in the thumbnail stocks, 1 every member.
  auto cds = MakeGrpMaster({{"7203", "5", "0"}, {"6758", "5", "0"}, {"9984", "5", "1"}});
  TGrpBook book(*cds);
  book.Count();
  // 1234 is not in the master, so it adds an error and is left out of the 1 in the status.
  TGrpResult r = book.Clear(5, {QStringLiteral("7203"), QStringLiteral("1234")});
  EXPECT_EQ(r.Status, QStringLiteral("グループ[５]の、[ 1 ]銘柄を「クリア」しました"));
  EXPECT_EQ(r.Errors, 1);
  EXPECT_EQ(GrpOf(*cds, QStringLiteral("7203")), QString());
  EXPECT_EQ(GrpOf(*cds, QStringLiteral("6758")), G(5));
  // The row still lists 6758 and 9984 here; the second is in the trash and is cleared as well.
  r = book.Clear(5, book.Row(5).Codes);
  EXPECT_EQ(book.Row(5).Codes, QStringList());
  EXPECT_TRUE(book.Changed());
}

TEST(GrpBook, ClearAddReplacesTheMembersWithTheMarking) {
  auto cds = MakeGrpMaster({{"7203", "4", "0"}, {"6758", "", "0"}, {"9984", "", "0"}});
  TGrpBook book(*cds);
  book.Count();
  // 7203 loses group 4 although it is not in the marking. 0001 is missing from the master, so the
  // status says 2 and one error is counted.
  const TGrpResult r = book.ClearAdd(4, {QStringLiteral("6758"), QStringLiteral("9984"), QStringLiteral("0001")});
  EXPECT_EQ(r.Status, QStringLiteral("グループ[４]へ、[ 2 ]銘柄を「クリア」し「追加」しました"));
  EXPECT_EQ(r.Errors, 1);
  EXPECT_EQ(book.Row(4).Codes, QStringList({QStringLiteral("6758"), QStringLiteral("9984")}));
}

TEST(GrpBook, CutCopyPasteAndReplace) {
  auto cds = MakeGrpMaster({{"7203", "2", "0"}, {"6758", "23", "1"}, {"9984", "3", "0"}});
  TGrpBook book(*cds);
  book.Count();
  book.SetTitle(2, QStringLiteral("自動車"));
  // Paste needs a filled buffer, so it is unavailable until the copy below.
  EXPECT_FALSE(book.Available(TGrpOp::Paste, 3));
  EXPECT_EQ(book.Copy(2).Status, QStringLiteral("自動車の、[ 2 ]銘柄を「コピー(複写)」しました"));
  EXPECT_EQ(book.Clip().Title, QStringLiteral("自動車"));
  EXPECT_EQ(book.Clip().Members, 1);
  EXPECT_EQ(book.Clip().Trash, 1);
  EXPECT_TRUE(book.Available(TGrpOp::Repl, 3));

  // Paste adds to the members there; replace first empties the row and
  // takes the buffer's title.
  EXPECT_EQ(book.Paste(4).Status, QStringLiteral("自動車⇒グループ[４]へ、[ 2 ]銘柄「ペースト(貼付)」しました"));
  EXPECT_EQ(book.Title(4), QStringLiteral("グループ[４]"));
  // The title is taken over before the status is built, so the same name stands on both sides of
  // the arrow.
  EXPECT_EQ(book.Repl(3).Status, QStringLiteral("自動車⇒自動車へ、[ 2 ]銘柄「リプレース(置換)」しました"));
  EXPECT_EQ(GrpOf(*cds, QStringLiteral("9984")), QString()) << "replace removed the old member";
  EXPECT_EQ(book.Row(3).Codes, QStringList({QStringLiteral("7203"), QStringLiteral("6758")}));

  // The cut takes group 2 from both stocks but leaves what paste and replace added, which is why
  // 6758 ends with groups 3 and 4.
  EXPECT_EQ(book.Cut(2).Status, QStringLiteral("自動車の、[ 2 ]銘柄を「カット(切取)」しました"));
  EXPECT_EQ(book.Row(2).Codes, QStringList());
  EXPECT_EQ(book.Title(2), QStringLiteral("グループ[２]")) << "a cut resets the title";
  // A row without stocks and with its default title has nothing to cut or to reset.
  EXPECT_FALSE(book.Available(TGrpOp::Cut, 2));
  EXPECT_FALSE(book.Available(TGrpOp::Init, 2));
  EXPECT_EQ(GrpOf(*cds, QStringLiteral("6758")), G(3) + G(4));
}

TEST(GrpBook, TrashMovesOnlyWhatIsOnTheOtherSide) {
  auto cds = MakeGrpMaster({{"7203", "7", "0"}, {"6758", "7", "1"}, {"9984", "78", "0"}});
  TGrpBook book(*cds);
  book.Count();
  EXPECT_TRUE(book.Available(TGrpOp::ToDust, 7));
  EXPECT_TRUE(book.Available(TGrpOp::FromDust, 7));
  EXPECT_FALSE(book.Available(TGrpOp::FromDust, 8));
  // Only 7203 and 9984 move, since 6758 is already in the trash; the way back then moves all
  // three.
  EXPECT_EQ(book.ToDust(7).Status, QStringLiteral("グループ[７]の、[ 2 ]銘柄を「ごみ箱へ移動」しました"));
  EXPECT_EQ(DustOf(*cds, QStringLiteral("9984")), QStringLiteral("1"));
  EXPECT_EQ(book.Row(7).Trash, 3);
  EXPECT_EQ(book.Row(8).Members, 0) << "a stock in the trash is in the trash in every group";
  EXPECT_FALSE(book.Available(TGrpOp::ToDust, 7));
  EXPECT_EQ(book.FromDust(7).Status, QStringLiteral("グループ[７]へ、[ 3 ]銘柄を「ごみ箱から復帰」しました"));
  EXPECT_EQ(DustOf(*cds, QStringLiteral("6758")), QStringLiteral("0"));
}

// A row without stock and with its default title, as At shows it.
QString Empty(int row) { return u'|' + DefaultGrpTitle(row); }

// One stock per group row 30..79 (code "S<row>"), titled "T<row>" except the
// fixed rows, to follow groups through the shifts.
class GrpShiftTest : public ::testing::Test {
 protected:
  // Count fills the rows before the titles are set. Fixed rows are skipped and keep their default
  // titles, so an expected "S36|" is followed by the default title and not by T36.
  void SetUp() override {
    Cds = MakeGrpMaster({});
    for (int row = 30; row <= GrpRowCount; ++row) {
      Cds->Append();
      Cds->FieldByName(QStringLiteral("Cd"))->SetAsString(QStringLiteral("S%1").arg(row));
      Cds->FieldByName(QStringLiteral("Grp"))->SetAsString(G(row));
      Cds->FieldByName(QStringLiteral("Dust"))->SetAsString(QStringLiteral("0"));
      Cds->Post();
    }
    Book = std::make_unique<TGrpBook>(*Cds);
    Book->Count();
    for (int row = 30; row <= GrpRowCount; ++row)
      if (!IsFixedGrpRow(row)) Book->SetTitle(row, QStringLiteral("T%1").arg(row));
  }
  // The stock in a row and its title.
  QString At(int row) const { return Book->Row(row).Codes.join(QLatin1Char(',')) + u'|' + Book->Title(row); }
  std::unique_ptr<TClientDataSet> Cds;
  // Built on *Cds and declared after it, so the book is destroyed before its master.
  std::unique_ptr<TGrpBook> Book;
};

TEST_F(GrpShiftTest, InsertAndDeleteJumpTheFixedRows) {
  // After lists only the rows worth checking. Shifts pass over row 36 and end at 78: an insert at
  // 35 moves 35 to 37, 37 to 38 and so on up to 77 to 78, while a delete at 35 moves 37 to 35 and
  // leaves 78 empty.
  const struct {
    const char* Name;
    bool Insert;
    int Row;
    std::vector<std::pair<int, QString>> After;
  } cases[] = {
      {"insert at 35: group 35 to row 37, row 36 stays",
       true,
       35,
       {{35, Empty(35)},
        {36, QStringLiteral("S36|") + DefaultGrpTitle(36)},
        {37, QStringLiteral("S35|T35")},
        {38, QStringLiteral("S37|T37")},
        {78, QStringLiteral("S77|T77")},
        {79, QStringLiteral("S79|分足対応")}}},
      {"insert at 30: group 78 drops out",
       true,
       30,
       {{30, Empty(30)}, {31, QStringLiteral("S30|T30")}, {78, QStringLiteral("S77|T77")}}},
      {"delete 78: group 79 unchanged, row 78 empty",
       false,
       78,
       {{77, QStringLiteral("S77|T77")}, {78, Empty(78)}, {79, QStringLiteral("S79|分足対応")}}},
      {"delete 35: group 37 to row 35, row 36 stays",
       false,
       35,
       {{34, QStringLiteral("S34|T34")},
        {35, QStringLiteral("S37|T37")},
        {36, QStringLiteral("S36|") + DefaultGrpTitle(36)},
        {37, QStringLiteral("S38|T38")},
        {78, Empty(78)}}},
  };
  for (const auto& c : cases) {
    // Each case needs the untouched layout, because the previous shift changed both the master and
    // the book.
    SetUp();
    const TGrpResult r = c.Insert ? Book->Ins(c.Row) : Book->Del(c.Row);
    EXPECT_FALSE(r.Refused) << c.Name;
    EXPECT_EQ(r.Errors, 0) << c.Name;
    for (const auto& [row, expected] : c.After) EXPECT_EQ(At(row), expected) << c.Name << " row " << row;
    // An insert pushes the group of row 78 out: its stock stays in the master but loses the group
    // character.
    if (c.Insert) EXPECT_EQ(GrpOf(*Cds, QStringLiteral("S78")), QString()) << c.Name;
  }
}

TEST_F(GrpShiftTest, DeletedGroupLeavesNoTitleBehindAndStatusNamesIt) {
  // An empty title puts the default back. When group 41 moves up, row 40 must show its own default
  // title and not the one naming row 41.
  Book->SetTitle(41, QString());  // group 41 has the default title
  const TGrpResult r = Book->Del(40);
  // The status names the deleted group by its old title, although the row already holds the next
  // group.
  EXPECT_EQ(r.Status, QStringLiteral("T40を「行削除」しました"));
  EXPECT_EQ(At(40), QStringLiteral("S41|") + DefaultGrpTitle(40));
  EXPECT_EQ(Book->Ins(40).Status, DefaultGrpTitle(40) + QStringLiteral("へ、空行を「行追加」しました"));
}

TEST_F(GrpShiftTest, FixedRowsRefuseAndChangeNothing) {
  for (int row : {36, 79}) {
    for (bool insert : {true, false}) {
      const TGrpResult r = insert ? Book->Ins(row) : Book->Del(row);
      EXPECT_TRUE(r.Refused) << row;
      EXPECT_EQ(r.Status, QStringLiteral("固定行です。行挿入・行削除できません")) << row;
      EXPECT_FALSE(Book->Available(insert ? TGrpOp::Ins : TGrpOp::Del, row));
    }
  }
  // The titles given in SetUp do not count as a change either, so the flag would show any shift
  // that was carried out.
  EXPECT_FALSE(Book->Changed());
  EXPECT_EQ(At(35), QStringLiteral("S35|T35"));
}

TEST_F(GrpShiftTest, ShiftKeepsTheUsersCopyBufferAndReportsProgress) {
  // Row 50 lies above the shifted rows, so a different buffer afterwards could only come from the
  // shift using it for its own moves.
  Book->Copy(50);
  int steps = 0, last = 0;
  Book->OnProgress = [&](int pos, int max) {
    ++steps;
    last = max;
    EXPECT_LE(pos, max);
  };
  Book->Ins(70);
  EXPECT_EQ(Book->Clip().Source, 50);
  EXPECT_EQ(Book->Clip().Codes, QStringList({QStringLiteral("S50")}));
  // Nine is the number of rows from 70 to 78, the range an insert at 70 touches.
  EXPECT_EQ(steps, 9);
  EXPECT_EQ(last, 9);
}

}  // namespace
