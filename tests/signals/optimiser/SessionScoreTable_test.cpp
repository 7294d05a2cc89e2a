// The results table of the session scores: score lines read by their bytes,
// merged into Calc.db, and written out as Trade.csv.

#include "signals/optimiser/SessionScoreTable.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>

#include "common/TestSupport.h"
#include "components/numbers/Dates.h"
#include "platform/ClientDataSet.h"
#include "platform/TextCodec.h"

namespace {

// Follows a score line from text to table to CSV. A line is parsed into a key of date, session and
// number plus seven figures. Parsed lines are merged into a dataset under that key, and the
// dataset is then saved and reopened, backed up, or turned back into text. The parser tests need
// no files, while the table tests share a fixture that holds a program folder and a dataset, and
// open the table before they merge into it. The date helper gives the day number that the key
// stores.
int Ymd(int y, int m, int d) { return int(QDateToDate(QDate(y, m, d))); }

TEST(SessionScoreTableTest, ParsesTheKeyByByteAndTheFigures) {
  const auto l = ParseScoreLine(QStringLiteral("2026/12/14 日(07), 0.81, -0.12, 0.55, 1.25, 0.40, 0.81, 2.5"));
  // The assertion ends the test when nothing was parsed, because the reads below dereference the
  // result.
  ASSERT_TRUE(l);
  EXPECT_EQ(l->Ymd, Ymd(2026, 12, 14));
  EXPECT_EQ(l->NiYa, 0);
  EXPECT_EQ(l->No, 7);
  EXPECT_EQ(l->Corr, Currency(0.81));
  EXPECT_EQ(l->StdCorr, Currency(-0.12));
  EXPECT_EQ(l->Stable, Currency(0.55));
  EXPECT_EQ(l->Profit, Currency(1.25));
  EXPECT_EQ(l->Risk, Currency(0.4));
  EXPECT_EQ(l->Score, Currency(0.81));
  EXPECT_EQ(l->Trade, Currency(2.5));
}

TEST(SessionScoreTableTest, KeyCases) {
  struct TCase {
    const char* Name;
    const char* Line;
    bool Ok;
    int NiYa, No;
    double Trade;
  };
  // In these cases a line is refused only when its start gives no valid date, as with month 13.
  // Everything after the date falls back instead: a session text other than 日 becomes 1, and an
  // unreadable or absent number or figure becomes 0.
  const TCase cases[] = {
      {"the night session", "2026/12/14 夜(12), 1, 2, 3, 4, 5, 6, 7", true, 1, 12, 7},
      {"any other session text is the night", "2026/12/14 xx(03), 1, 2, 3, 4, 5, 6, 7", true, 1, 3, 7},
      {"a number that does not read is 0", "2026/12/14 日(ab), 1, 2, 3, 4, 5, 6, 7", true, 0, 0, 7},
      {"no number at all is 0", "2026/12/14 日", true, 0, 0, 0},
      {"the empty Trade of a fresh score line is 0", "2026/12/14 日(01), 0.5, 0.1, 0.2, 0.3, 0.4, 0.5, ", true, 0, 1, 0},
      {"an unreadable figure is 0", "2026/12/14 日(01), 0.5, 0.1, 0.2, 0.3, 0.4, 0.5, abc", true, 0, 1, 0},
      {"a damaged date is skipped", "2026/13/14 日(01), 1, 2, 3, 4, 5, 6, 7", false, 0, 0, 0},
      {"the header is skipped", "日付 日夜(行), Corr, StdCorr, Stable, Profit, Risk, Score, Trade", false, 0, 0, 0},
      {"an empty line is skipped", "   ", false, 0, 0, 0},
  };
  for (const TCase& c : cases) {
    const auto l = ParseScoreLine(QString::fromUtf8(c.Line));
    ASSERT_EQ(bool(l), c.Ok) << c.Name;
    // A refused line has no value, so its expected key and figures are placeholders and must not
    // be compared.
    if (!l) continue;
    EXPECT_EQ(l->NiYa, c.NiYa) << c.Name;
    EXPECT_EQ(l->No, c.No) << c.Name;
    EXPECT_EQ(l->Trade, Currency(c.Trade)) << c.Name;
  }
}

class CalcTableTest : public ::testing::Test {
 protected:
  // Declared before the dataset, so it is destroyed after it and the folder outlives the table.
  TScopedProgramFolder Folder;
  TClientDataSet Cds;
};

TEST_F(CalcTableTest, MadeWhenMissingAndMergedByKey) {
  const QString file = CalcDbFileName();
  OpenCalcTable(Cds, file);
  EXPECT_TRUE(QFile::exists(file));
  EXPECT_EQ(Cds.RecordCount(), 0);

  // Four strings go in and three are counted, since the empty one is passed over. The first two
  // share date and number and differ only in session, yet they stay separate records.
  EXPECT_EQ(MergeScoreLines(Cds, {QStringLiteral("2026/12/14 日(01), 0.1, 0, 0, 0, 0, 0, 1"),
                                  QStringLiteral("2026/12/14 夜(01), 0.2, 0, 0, 0, 0, 0, 2"), QString(),
                                  QStringLiteral("2026/12/15 日(02), 0.3, 0, 0, 0, 0, 0, 3")}),
            3);
  EXPECT_EQ(Cds.RecordCount(), 3);
  // The same date, session and number is edited, not added.
  EXPECT_EQ(MergeScoreLines(Cds, {QStringLiteral("2026/12/14 夜(01), 0.9, 0, 0, 0, 0, 0, 9")}), 1);
  EXPECT_EQ(Cds.RecordCount(), 3);
  // Locate makes the record with session 1 and number 1 the current one, and the field reads below
  // come from that record.
  ASSERT_TRUE(Cds.Locate(QStringLiteral("Ymd;NiYa;No"), QVariantList{Ymd(2026, 12, 14), 1, 1}));
  EXPECT_EQ(Cds.FieldByName(QStringLiteral("Corr"))->AsCurrency(), Currency(0.9));
  EXPECT_EQ(Cds.FieldByName(QStringLiteral("Trade"))->AsCurrency(), Currency(9));

  Cds.SaveToFile(file);
  // After closing and reopening, the three records have to come from the saved file and not from
  // memory.
  Cds.Close();
  OpenCalcTable(Cds, file);
  EXPECT_EQ(Cds.RecordCount(), 3);
  EXPECT_EQ(Cds.IndexFieldNames(), QStringLiteral("Ymd;NiYa;No"));
}

TEST_F(CalcTableTest, BackupKeepsTheOldFile) {
  const QString file = CalcDbFileName();
  OpenCalcTable(Cds, file);
  MergeScoreLines(Cds, {QStringLiteral("2026/12/14 日(01), 0.1, 0, 0, 0, 0, 0, 1")});
  Cds.SaveToFile(file);
  // Taken before the backup, so the comparison shows that the copy equals the saved table byte for
  // byte.
  const QByteArray before = ReadFileBytes(file);
  ASSERT_TRUE(BackupCalcTable(file));
  EXPECT_EQ(BakFileName(file), Folder.Path() + "ExtData/Calc.bak");
  EXPECT_EQ(ReadFileBytes(BakFileName(file)), before);
  // No table yet: nothing to keep, and no failure.
  EXPECT_TRUE(BackupCalcTable(Folder.Path() + "ExtData/None.db"));
}

TEST_F(CalcTableTest, TradeCsvInViewOrder) {
  OpenCalcTable(Cds, CalcDbFileName());
  // The later date is merged first, so the output order shows that rows follow the key and not the
  // order of arrival. The figure 0.126 has a third decimal to show the rounding to 0.13.
  MergeScoreLines(Cds, {QStringLiteral("2026/12/15 夜(03), 0.5, 0.25, 0.126, 1, 2, 0.5, -1.5"),
                        QStringLiteral("2026/12/14 日(01), 0.1, 0, 0, 0, 0, 0, 1")});
  const QStringList lines = TradeCsvLines(Cds);
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[0], QStringLiteral("日付 日夜(行), Corr, StdCorr, Stable, Profit, Risk, Score, Trade"));
  EXPECT_EQ(lines[1], QStringLiteral("2026/12/14 日(01), 0.10, 0.00, 0.00, 0.00, 0.00, 0.00, 1.00"));
  EXPECT_EQ(lines[2], QStringLiteral("2026/12/15 夜(03), 0.50, 0.25, 0.13, 1.00, 2.00, 0.50, -1.50"));

  const QString file = TradeCsvFileName();
  ASSERT_TRUE(WriteTradeCsv(file, lines));
  const QByteArray bytes = ReadFileBytes(file);
  // The last line carries a line end too, not just the lines before it.
  EXPECT_TRUE(bytes.endsWith("-1.50\r\n"));
  EXPECT_EQ(FromSjis(bytes).split(QStringLiteral("\r\n")).value(2), lines[2]);
}

}  // namespace
