// The split and merge correction: the pair check and factors of the edits,
// the rows rescaled up to the end day only, the weekly and monthly files
// rebuilt, and a failure that leaves all four files as they were.
#include "maintenance/KBConv.h"

#include "PriceFilesFixture.h"
#include "components/ErrorReport.h"
#include "platform/Exception.h"

namespace {

// Checks the arithmetic of a correction first, then whole runs over the minute, daily, weekly and
// monthly files of one code. A quantity and unit price must keep the amount of 1,000,000, and
// their ratios to the old pair give a price factor P and a quantity factor Q. A run applies both
// to the minute and daily rows up to the end day and builds the weekly and monthly rows anew from
// the daily ones. Failures are provoked by throwing from the step callback, which receives the
// extension of the file being handled.
const QString Code = QStringLiteral("7203");
const int D1 = DayOf(2024, 3, 4), D2 = D1 + 1, D3 = D1 + 2;  // Monday to Wednesday

TEST(KBConvRules, PairAcceptance) {
  // The amount is compared after rounding: 3000 x 333.3333 is 999999.9 and passes as 1,000,000,
  // while 3000 x 333.33 is 999990 and does not.
  const struct {
    const char* Name;
    int Su;
    double Ta;
    bool Accepted;
  } cases[] = {
      {"1:2 split", 2000, 500, true},
      {"1:3 split at four decimals rounds to the amount", 3000, 333.3333, true},
      {"1:3 split typed at two decimals", 3000, 333.33, false},
      {"2:1 merge", 500, 2000, true},
      {"no quantity", 0, 1000, false},
      {"no unit price", 1000, 0, false},
      {"a pair of another amount", 2000, 600, false},
  };
  for (const auto& c : cases) EXPECT_EQ(KBConvPairAccepted(c.Su, Currency(c.Ta)), c.Accepted) << c.Name;
}

TEST(KBConvRules, EachEditFollowsTheOther) {
  EXPECT_EQ(KBConvPriceOf(3000), Currency(333.3333));
  EXPECT_EQ(KBConvPriceOf(2000), Currency(500));
  // Zero gives zero in both directions, so an empty edit causes no division by zero.
  EXPECT_EQ(KBConvPriceOf(0), Currency(0));
  EXPECT_EQ(KBConvQuantityOf(Currency(333.3333)), 3000);
  EXPECT_EQ(KBConvQuantityOf(Currency(2000)), 500);
  EXPECT_EQ(KBConvQuantityOf(Currency(0)), 0);
}

TEST(KBConvRules, FactorsAtFourDecimals) {
  // P is the new unit price over the old and Q the new quantity over the old. For 1:3, 333.3333 /
  // 1000 is cut to 0.3333, so rescaled prices are slightly below a true third.
  const struct {
    const char* Name;
    int Su;
    double Ta, P, Q;
  } cases[] = {
      {"1:2", 2000, 500, 0.5, 2},
      {"1:3", 3000, 333.3333, 0.3333, 3},
      {"2:1", 500, 2000, 2, 0.5},
  };
  for (const auto& c : cases) {
    const TKBConvFactors f = KBConvFactors(KBConvOldSu, KBConvOldTa, c.Su, Currency(c.Ta));
    EXPECT_EQ(f.P, Currency(c.P)) << c.Name;
    EXPECT_EQ(f.Q, Currency(c.Q)) << c.Name;
  }
}

class KBConvTest : public PriceFilesTest {
 protected:
  // The third day already trades at the level after a 1:3 split. The weekly and monthly rows hold
  // values that do not fit the daily ones, so a rebuild cannot be mistaken for the old content.
  void SeedAll() {
    Write(Code, "d",
          {{double(D1), 900, 990, 870, 900, 300},
           {double(D2), 900, 960, 900, 930, 300},
           {double(D3), 300, 310, 300, 305, 900}});
    Write(Code, "w", {{double(D1), 1, 1, 1, 1, 1}});
    Write(Code, "m", {{double(D1), 1, 1, 1, 1, 1}});
    Write(Code, "f",
          {{MinuteOf(D1, 9, 0), 900, 900, 900, 900, 30},
           {MinuteOf(D2, 14, 59), 930, 930, 930, 930, 30},
           {MinuteOf(D3, 9, 0), 300, 300, 300, 300, 90}});
  }
  TKBConvResult Run(int end, int su, double ta, bool minute = true, bool day = true,
                    const std::function<void(const QString&)>& step = {}) {
    return RunKBConv(*Dm, Code, end, KBConvFactors(KBConvOldSu, KBConvOldTa, su, Currency(ta)), minute, day, false,
                     step);
  }
};

TEST_F(KBConvTest, RescalesOnlyUpToTheEndDayAndRebuildsWeekAndMonth) {
  SeedAll();
  const TKBConvResult r = Run(D2, 3000, 333.3333);
  EXPECT_TRUE(r.Ok());
  // The end day counts in full: its bar at 14:59 lies later than the bare date but is still
  // corrected.
  EXPECT_EQ(r.MinuteCount, 2);
  EXPECT_EQ(r.DayCount, 2);
  const auto d = Read(Code, "d");
  ASSERT_EQ(d.size(), 3u);
  EXPECT_DOUBLE_EQ(d[0].Ed, 299.97);  // 900 x 0.3333
  EXPECT_DOUBLE_EQ(d[0].Dk, 900);     // 300 x 3
  EXPECT_DOUBLE_EQ(d[1].Ed, 309.969);
  EXPECT_DOUBLE_EQ(d[2].Ed, 305);  // after the end day: as it was
  EXPECT_DOUBLE_EQ(d[2].Dk, 900);
  const auto f = Read(Code, "f");
  EXPECT_DOUBLE_EQ(f[1].Ed, 309.969);
  EXPECT_DOUBLE_EQ(f[2].Ed, 300);
  // One week and one month of three corrected and uncorrected days.
  for (const char* ext : {"w", "m"}) {
    const auto rows = Read(Code, ext);
    ASSERT_EQ(rows.size(), 1u) << ext;
    EXPECT_DOUBLE_EQ(rows[0].St, 299.97) << ext;
    EXPECT_DOUBLE_EQ(rows[0].Ed, 305) << ext;
    EXPECT_DOUBLE_EQ(rows[0].Dk, 900 + 900 + 900) << ext;
  }
  // The copies made for undoing must be gone after a successful run too.
  for (const char* bak : {"fBak", "dBak", "wBak", "mBak"}) EXPECT_FALSE(QFile::exists(Path(Code, bak))) << bak;
}

TEST_F(KBConvTest, EndBeforeTheFirstBarCorrectsNothing) {
  SeedAll();
  const QByteArray before = ReadFileBytes(Path(Code, "d"));
  const TKBConvResult r = Run(D1 - 1, 2000, 500);
  // Not Ok with an empty Error means that nothing was corrected, as opposed to a run that failed.
  EXPECT_FALSE(r.Ok());
  EXPECT_TRUE(r.Error.isEmpty());
  EXPECT_EQ(ReadFileBytes(Path(Code, "d")), before);
}

TEST_F(KBConvTest, AFailureWhileWritingPutsAllFourFilesBack) {
  for (const char* at : {"d", "w", "m"}) {
    // Seeded anew for each failure point, so that no pass depends on the undo of the one before.
    SeedAll();
    std::map<QString, QByteArray> before;
    for (const char* ext : {"f", "d", "w", "m"}) before[ext] = ReadFileBytes(Path(Code, ext));
    // The end day is the last one, so every minute and daily row is due for correction and a file
    // left half undone would show.
    const TKBConvResult r = Run(D3, 2000, 500, true, true, [at](const QString& ext) {
      if (ext == QLatin1String(at)) RaiseMsg(QStringLiteral("disk full"));
    });
    EXPECT_FALSE(r.Ok()) << at;
    // The exception does not leave the run; its message arrives in the result.
    EXPECT_EQ(r.Error, QStringLiteral("disk full")) << at;
    for (const auto& [ext, bytes] : before)
      EXPECT_EQ(ReadFileBytes(Path(Code, ext)), bytes) << at << " " << ext.toStdString();
    for (const char* bak : {"fBak", "dBak", "wBak", "mBak"}) EXPECT_FALSE(QFile::exists(Path(Code, bak))) << bak;
  }
}

TEST_F(KBConvTest, AFailureRemovesAWeeklyFileTheRunMade) {
  // There is no weekly or monthly file to put back, so undoing here means deleting what the run
  // created.
  Write(Code, "d", {{double(D1), 900, 990, 870, 900, 300}});
  Run(D1, 2000, 500, false, true, [](const QString& ext) {
    if (ext == QLatin1String("m")) RaiseMsg(QStringLiteral("disk full"));
  });
  EXPECT_FALSE(QFile::exists(Path(Code, "w")));
  EXPECT_FALSE(QFile::exists(Path(Code, "m")));
}

TEST_F(KBConvTest, WithoutADailyFileTheMinutePartStillCounts) {
  Write(Code, "f", {{MinuteOf(D1, 9, 0), 1000, 1000, 1000, 1000, 300}});
  // The two parts report separately: the minute row is corrected, 1000 to 500 and 300 to 600,
  // although the daily part has no file to work on.
  TKBConvResult r = Run(D1, 2000, 500);
  EXPECT_TRUE(r.NoDayFile);
  EXPECT_TRUE(r.MinuteOk);
  EXPECT_FALSE(r.DayOk);
  EXPECT_DOUBLE_EQ(Read(Code, "f")[0].Ed, 500);
  EXPECT_DOUBLE_EQ(Read(Code, "f")[0].Dk, 600);
  EXPECT_FALSE(QFile::exists(Path(Code, "d")));
  // With the minute part switched off nothing remains to be done, so the run as a whole is not Ok.
  r = Run(D1, 2000, 500, false, true);
  EXPECT_FALSE(r.Ok());
}

TEST_F(KBConvTest, AStaleBackupNeverComesBack) {
  // Only the old copy exists, not the minute file itself. An undo that took any copy it found for
  // its own would bring this row back as a minute file.
  Write(Code, "fBak", {{MinuteOf(D1, 9, 0), 1, 1, 1, 1, 1}});
  Write(Code, "d", {{double(D1), 900, 990, 870, 900, 300}});
  Run(D1, 2000, 500, true, true, [](const QString& ext) {
    if (ext == QLatin1String("d")) RaiseMsg(QStringLiteral("disk full"));
  });
  EXPECT_FALSE(QFile::exists(Path(Code, "f")));
}

}  // namespace
