// The daily archive's names and CSV: a stock's bar is taken only from its
// own line, and nothing in a line but numbers and a code is used.
#include "download/ArchiveCsv.h"

#include <gtest/gtest.h>

#include "ArchiveFixture.h"
#include "components/numbers/Dates.h"

namespace {

int D(int y, int m, int d) { return static_cast<int>(EncodeDate(y, m, d)); }

TEST(ArchiveNames, DayAddressAndFiles) {
  const struct {
    const char* Root;
    int Day;
    const char* Url;
  } cases[] = {
      {"https://archive.example", D(2024, 3, 6), "https://archive.example/k_data/2024/24_03/T240306.zip"},
      {"http://127.0.0.1:8080/root//", D(2009, 12, 30), "http://127.0.0.1:8080/root/k_data/2009/09_12/T091230.zip"},
  };
  for (const auto& c : cases) EXPECT_EQ(ArchiveDayUrl(QString::fromLatin1(c.Root), c.Day), QLatin1String(c.Url));
  EXPECT_EQ(ArchiveZipName(D(2024, 1, 4)), QStringLiteral("T240104.zip"));
  EXPECT_EQ(ArchiveCsvName(D(2024, 1, 4)), QStringLiteral("T240104.csv"));
}

TEST(ArchiveNames, PlainListingCodes) {
  const struct {
    const char* Code;
    bool Plain;
  } cases[] = {{"7203", true},  {"130A", true},  {"130a", true},  {"720", false},  {"72034", false},
               {"../a", false}, {"72 3", false}, {"7*03", false}, {".720", false}, {"", false}};
  for (const auto& c : cases) EXPECT_EQ(IsPlainListingCode(QString::fromLatin1(c.Code)), c.Plain) << c.Code;
  EXPECT_FALSE(IsPlainListingCode(QStringLiteral("７２０３"))) << "full-width digits";
}

TEST(ArchiveDay, TakesEachStocksOwnBar) {
  const QByteArray csv = ArchiveLine("2024/03/06", "1301", 0, 0, 0, 0, 0) +  // no trade on the first market
                         ArchiveLine("2024/03/06", "1301", 3000, 3050, 2990, 3020, 12000) +  // the second has one
                         ArchiveLine("2024-03-06", "1305", 2500, 2510, 2490, 2505, 900) +
                         ArchiveLine("2024/03/06", "1306", 0, 0, 0, 0, 0) +  // no trade; the next line is another's
                         ArchiveLine("2024/03/06", "1307", 700, 710, 690, 705, 50) +
                         ArchiveLine("2024.03.06", "130A", 400, 401, 399, 400.5, 99999999999LL) +
                         ArchiveLine("not a date", "1308", 10, 10, 10, 10, 1) +
                         " 2024/03/06 \t 1309 ,x,y, 11 , 12 ,10, 11.5 ,abc\n" +  // TAB and blanks
                         "2024/03/06,1310,1,2,zz,1,1,-,1\n" + "2024/03/06,1311,1,2,,1,1,-,1\n" + "\n,,,\n";
  const TArchiveDay day(csv);
  const int wed = D(2024, 3, 6);
  const struct {
    const char* Name;
    const char* Code;
    TArchiveDay::TTake Take;
    int Dt;
    double St, Hi, Lo, Ed, Dk;
  } cases[] = {
      {"close 0 on the first line takes the second", "1301", TArchiveDay::TTake::Bar, wed, 3000, 3050, 2990, 3020,
       12000},
      {"dashes in the date", "1305", TArchiveDay::TTake::Bar, wed, 2500, 2510, 2490, 2505, 900},
      {"never the next stock's prices", "1306", TArchiveDay::TTake::NoBar, 0, 0, 0, 0, 0, 0},
      {"dots in the date, decimals, a large volume", "130A", TArchiveDay::TTake::Bar, wed, 400, 401, 399, 400.5,
       99999999999.0},
      {"a line with no date", "1308", TArchiveDay::TTake::NoBar, 0, 0, 0, 0, 0, 0},
      {"TAB, blanks, a volume that is no number", "1309", TArchiveDay::TTake::Bar, wed, 11, 12, 10, 11.5, 0},
      {"a close that is no number", "1311", TArchiveDay::TTake::NoBar, 0, 0, 0, 0, 0, 0},
      {"letters in the low: the line is refused", "1310", TArchiveDay::TTake::Missing, 0, 0, 0, 0, 0, 0},
      {"found ignoring case, taken only exactly", "130a", TArchiveDay::TTake::NoBar, 0, 0, 0, 0, 0, 0},
      {"not in the day", "9999", TArchiveDay::TTake::Missing, 0, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TKabuka row;
    ASSERT_EQ(day.Take(QString::fromLatin1(c.Code), row), c.Take);
    if (c.Take != TArchiveDay::TTake::Bar) continue;
    EXPECT_EQ(row.Cd, QLatin1String(c.Code));
    EXPECT_EQ(row.Dt, c.Dt);
    EXPECT_EQ(row.St, Currency(c.St));
    EXPECT_EQ(row.Hi, Currency(c.Hi));
    EXPECT_EQ(row.Lo, Currency(c.Lo));
    EXPECT_EQ(row.Ed, Currency(c.Ed));
    EXPECT_EQ(row.Ch, Currency(c.Ed));
    EXPECT_EQ(row.Dk, Currency(c.Dk));
  }
  EXPECT_EQ(day.Lines().size(), 9u) << "lines without a code or with letters in a price are left out";
  EXPECT_EQ(day.RefusedCount(), 1);
}

// A day's archive for 2024/03/06 with lines of other days: a future date
// would mark the stock as read up to it and stop its reads for good. Such
// lines and those with letters in a price are refused, named in the log.
TEST(ArchiveDay, LinesOfAnotherDayOrWithLettersInAPriceAreRefused) {
  const QByteArray csv = ArchiveLine("2099/12/31", "1332", 500, 510, 490, 505, 100) +
                         ArchiveLine("2024/03/05", "1301", 3000, 3050, 2990, 3020, 12000) +
                         "2024/03/06,1305,11,x,1O5,110,90,105,900\n" + ArchiveLine("2024/03/06", "7203", 1, 2, 1, 2, 3);
  const int wed = D(2024, 3, 6);
  const TArchiveDay day(csv, wed);
  TKabuka row;
  EXPECT_EQ(day.Take("1332", row), TArchiveDay::TTake::Missing);
  EXPECT_EQ(day.Take("1301", row), TArchiveDay::TTake::Missing);
  EXPECT_EQ(day.Take("1305", row), TArchiveDay::TTake::Missing);
  ASSERT_EQ(day.Take("7203", row), TArchiveDay::TTake::Bar);
  EXPECT_EQ(row.Dt, wed);
  EXPECT_EQ(day.RefusedCount(), 3);
  const QString report = day.RefusedReport("T240306.zip");
  EXPECT_TRUE(report.startsWith("無尽蔵 T240306.zip: 3 行を読み込みませんでした（日付が「2024/03/06」でない"))
      << report.toStdString();
  EXPECT_TRUE(report.contains("1: 2099/12/31,1332")) << report.toStdString();
  EXPECT_TRUE(report.contains("3: 2024/03/06,1305"));
  EXPECT_TRUE(TArchiveDay(ArchiveLine("2024/03/06", "7203", 1, 2, 1, 2, 3), wed).RefusedReport("x").isEmpty());
}

// A small zip may unpack to millions of tiny lines: no day's file has more
// than MaxArchiveLines, so reading stops there and the day holds nothing.
TEST(ArchiveDay, MoreLinesThanADayHasAreNoDay) {
  QByteArray csv = ArchiveLine("2024/03/06", "7203", 1, 2, 1, 2, 3);
  csv += QByteArray(MaxArchiveLines, '\n');
  const TArchiveDay day(csv, D(2024, 3, 6));
  EXPECT_TRUE(day.TooLarge());
  EXPECT_TRUE(day.Lines().empty());
  TKabuka row;
  EXPECT_EQ(day.Take("7203", row), TArchiveDay::TTake::Missing);
  EXPECT_TRUE(day.RefusedReport("T240306.zip").contains("100000 行を超える"));
  const TArchiveDay full(ArchiveLine("2024/03/06", "7203", 1, 2, 1, 2, 3) + QByteArray(MaxArchiveLines - 2, '\n'),
                         D(2024, 3, 6));
  EXPECT_FALSE(full.TooLarge());
  EXPECT_EQ(full.Take("7203", row), TArchiveDay::TTake::Bar);
}

}  // namespace
