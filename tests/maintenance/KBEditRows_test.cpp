// The price file editor's rows: the date text both ways, the deletes
// before and after a row, the row copy with its date, and the empty file
// deleted at close.
#include "maintenance/KBEditRows.h"

#include "PriceFilesFixture.h"

namespace {

// Exercises the price file editor's row helpers. The date text is checked by itself in a table;
// the fixture tests write five consecutive daily bars to disk, open the file into the shared data
// set Cds through the data module and edit it there. The close comes before the result is looked
// at, because it settles whether the file stays or is removed, and it returns true for a removal.
const QString Code = QStringLiteral("7203");
const int D1 = DayOf(2024, 3, 4);

TEST(KBEditRowsDates, TextBothWays) {
  EXPECT_EQ(KBDtText(D1, false), QStringLiteral("2024/03/04"));
  EXPECT_EQ(KBDtText(MinuteOf(D1, 9, 5), true), QStringLiteral("2024/03/04 09:05"));
  EXPECT_EQ(KBDtText(0, false), QStringLiteral("    /  /  "));
  EXPECT_EQ(KBDtText(0, true), QStringLiteral("    /  /     :  "));
  const struct {
    const char* Name;
    const char* Text;
    bool Minute;
    bool Read;
    double Value;
  } cases[] = {
      {"a day", "2024/03/04", false, true, double(D1)},
      {"a day that does not exist", "2024/02/30", false, false, 0},
      {"the empty mask", "    /  /  ", false, false, 0},
      {"a minute", "2024/03/04 09:05", true, true, MinuteOf(D1, 9, 5)},
      {"a minute of a day that does not exist", "2024/02/30 09:05", true, false, 0},
  };
  for (const auto& c : cases) {
    TDateTime v = -1;
    EXPECT_EQ(KBDtFromText(QString::fromLatin1(c.Text), c.Minute, v), c.Read) << c.Name;
    // What v holds after a refusal is not checked; the return value alone tells it.
    if (c.Read) EXPECT_NEAR(v, c.Value, 1e-9) << c.Name;
  }
}

class KBEditRowsTest : public PriceFilesTest {
 protected:
  void Seed() {
    std::vector<TBarRow> rows;
    for (int i = 0; i < 5; ++i) rows.push_back({double(D1 + i), 10.0 + i, 10.0 + i, 10.0 + i, 10.0 + i, 1});
    Write(Code, "d", rows);
  }
  void Open() { ASSERT_TRUE(Dm->MakeCds(Code, QStringLiteral("d"), &Cds, true, false)); }
  TClientDataSet Cds;
};

TEST_F(KBEditRowsTest, DeleteBeforeAndAfterTheThirdRowIncludeIt) {
  for (const bool after : {false, true}) {
    Seed();
    Open();
    // The seeded days are D1 to D1 + 4 and the bound D1 + 2 goes in both directions, so three rows
    // are deleted and two stay.
    EXPECT_EQ(DeleteKBRows(Cds, D1 + 2, after), 3);
    EXPECT_FALSE(CloseKBFile(Cds));
    const auto rows = Read(Code, "d");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Dt, after ? D1 : D1 + 3);
  }
}

TEST_F(KBEditRowsTest, ACopiedRowCarriesTheSameDate) {
  Seed();
  Open();
  Cds.SetRecNo(2);
  CopyKBRow(Cds);
  CloseKBFile(Cds);
  const auto rows = Read(Code, "d");
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[1].Dt, rows[2].Dt);
  // The closes are seeded as 10 to 14, so 11 shows that the copy took the second row's prices too.
  EXPECT_DOUBLE_EQ(rows[2].Ed, 11);
}

TEST_F(KBEditRowsTest, AFileLeftEmptyIsDeletedAtClose) {
  Seed();
  Open();
  // D1 + 10 is past the last seeded day, so deleting backwards from it takes all five rows.
  DeleteKBRows(Cds, D1 + 10, false);
  EXPECT_TRUE(CloseKBFile(Cds));
  EXPECT_FALSE(QFile::exists(Path(Code, "d")));
  Open();  // opened again: a new empty file
  EXPECT_TRUE(QFile::exists(Path(Code, "d")));
  Dm->CloseCds(&Cds);
}

}  // namespace
