// The split and anomaly search: the triggers of domestic and other stocks,
// the walk that stops at the first trigger or the first bar before the
// start, and a scan that leaves the data folder as it was.
#include "maintenance/KBCheck.h"

#include <QDir>

#include "PriceFilesFixture.h"
#include "datastore/market/PriceRules.h"

namespace {

// Checks the trigger rule on single bars first, then the scan that applies it to a daily file. The
// scan walks from the newest bar back, comparing each bar with the close before it, and returns
// the day of the first trigger it meets or 0. The 20 % limit of other stocks is inclusive, so 1200
// against 1000 triggers and 1199 does not. The domestic limits are exclusive: exactly 1.5 or 5
// times the width W does not trigger.
TEST(KBCheckTriggers, DomesticAndOtherStocks) {
  const double w = GetNehabaSeigen(Currency(1000));
  const struct {
    const char* Name;
    bool Domestic;
    double St, Hi, Lo, Ed;
    bool Triggers;
  } cases[] = {
      {"other: an open 20 % away", false, 1200, 1200, 1200, 1200, true},
      {"other: an open 20 % down", false, 800, 800, 800, 800, true},
      {"other: an open 19.9 % away", false, 1199, 1199, 1199, 1199, false},
      {"domestic: an open just over 1.5 W away", true, 1000 + 1.5 * w + 1, 1000 + 1.5 * w + 1, 1000 + 1.5 * w + 1,
       1000 + 1.5 * w + 1, true},
      {"domestic: an open 1.5 W away", true, 1000 + 1.5 * w, 1000 + 1.5 * w, 1000 + 1.5 * w, 1000 + 1.5 * w, false},
      {"domestic: a high more than 5 W over the close", true, 1000, 1000 + 5 * w + 1, 1000, 1000, true},
      {"domestic: a high 5 W over the close", true, 1000, 1000 + 5 * w, 1000, 1000, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(
        KBCheckTriggers(c.Domestic, 20, Currency(c.St), Currency(c.Hi), Currency(c.Lo), Currency(c.Ed), Currency(1000)),
        c.Triggers)
        << c.Name;
}

// A suite of its own, since the trigger test needs no files and googletest does not allow TEST and
// TEST_F to share one suite name.
class KBCheckTest : public PriceFilesTest {};

TEST_F(KBCheckTest, TheWalkStopsAtTheMostRecentTriggerOrBeforeTheStart) {
  const int d = DayOf(2024, 3, 4);
  const QString code = QStringLiteral("AAPL");
  // Jumps on d + 1 and d + 3; the most recent one is reported.
  Write(code, "d",
        {{double(d), 100, 100, 100, 100, 1},
         {double(d + 1), 200, 200, 200, 200, 1},
         {double(d + 2), 200, 200, 200, 200, 1},
         {double(d + 3), 100, 100, 100, 100, 1},
         {double(d + 4), 100, 100, 100, 100, 1}});
  const QString path = Path(code, "d");
  // From d + 4 the scan passes that bar, then still looks at d + 3, the first bar before the
  // start, and finds the fall from 200 to 100. From d + 5 the bar so examined is d + 4, which is
  // flat, so the walk ends with 0.
  const struct {
    const char* Name;
    int Start;
    int Found;
  } cases[] = {
      {"the most recent trigger counts", d, d + 3},
      {"the last bar before the start is examined too", d + 4, d + 3},
      {"the walk ends after the first bar before the start", d + 5, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ScanKBSplit(path, c.Start, false, 20), c.Found) << c.Name;
  EXPECT_EQ(ScanKBSplit(Path(QStringLiteral("MSFT"), "d"), d, false, 20), 0) << "no daily file";
  // The write is asserted so that the 0 below comes from unreadable content and not from a file
  // that is absent.
  ASSERT_TRUE(WriteFileBytes(Path(QStringLiteral("IBM"), "d"), "damaged"));
  EXPECT_EQ(ScanKBSplit(Path(QStringLiteral("IBM"), "d"), d, false, 20), 0) << "a damaged file";
}

TEST_F(KBCheckTest, AScanLeavesTheDataFolderAsItWas) {
  const int d = DayOf(2024, 3, 4);
  Write(QStringLiteral("AAPL"), "d", {{double(d), 100, 100, 100, 100, 1}, {double(d + 1), 150, 150, 150, 150, 1}});
  const QDir dat(Home.Path() + QStringLiteral("Dat/"));
  const QStringList before = dat.entryList(QDir::Files);
  const QByteArray bytes = ReadFileBytes(Path(QStringLiteral("AAPL"), "d"));
  // The rise from 100 to 150 must be found, which proves that the file was really read before the
  // folder is compared.
  EXPECT_EQ(ScanKBSplit(Path(QStringLiteral("AAPL"), "d"), d, false, 20), d + 1);
  // The result does not matter here: looking for an absent file must not create it.
  ScanKBSplit(Path(QStringLiteral("MSFT"), "d"), d, false, 20);
  EXPECT_EQ(dat.entryList(QDir::Files), before);
  EXPECT_EQ(ReadFileBytes(Path(QStringLiteral("AAPL"), "d")), bytes);
}

}  // namespace
