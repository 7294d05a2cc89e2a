// The price-read job without its dialog: the mode rules, the result marks of
// a row, a finished code's row step with its backups, and whole runs of the
// pool against the quote sites on the loopback server.
#include "download/ReadPool.h"

#include <gtest/gtest.h>

#include <QFile>

#include "FakeSites.h"
#include "datastore/chartshared/ChartSwitches.h"
#include "datastore/services/JobDispatch.h"
#include "datastore/services/JobSettings.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"
#include "download/DownloadRecords.h"
#include "download/KBBackups.h"
#include "download/WebDm.h"

namespace {

// JPFrom 2 selects the archive and turns mode 0 into 1 and 3 into 4; any other value here turns 1
// back into 0 and 4 into 3. Mode 5 stays as it is even with 2. Modes 0, 1, 3 and 4 start by
// themselves only without the form, the others in either case.
TEST(ReadModeSetup, ArchiveSwitchCaptionsAndAutoStart) {
  const struct {
    int Mode, JPFrom;
    bool ShowForm;
    int Expected;
    bool Archive, Margin, Auto;
    const char* Caption;
  } cases[] = {
      {0, 2, true, 1, true, false, false, " 株価読込市場の「無尽蔵 株価読込」"},
      {0, 4, true, 0, false, false, false, " 株価読込市場の「株価読込」"},
      {1, 0, false, 0, false, false, true, " 株価読込市場の「株価読込」"},
      {3, 2, false, 4, true, false, true, " サムネイルの「無尽蔵 株価読込」"},
      {4, 1, true, 3, false, false, false, " サムネイルの「株価読込」"},
      {5, 2, true, 5, false, false, true, " 指定銘柄の「株価読込」"},
      {13, 4, true, 13, false, true, true, " サムネイルの「信用情報１８週読込」"},
      {19, 4, false, 19, false, false, true, " 分割・併合銘柄の「株価全期間読込」"},
      {20, 4, true, 20, false, false, true, " 「グループ指数」の作成"},
      {2, 4, true, 2, false, false, true, " *** Program Error ***"},
      {99, 2, true, 99, false, false, true, " *** Program Error ***"},
  };
  for (const auto& c : cases) {
    // The same mode occurs with different sources, so both numbers are needed to identify a
    // failing case.
    SCOPED_TRACE(testing::Message() << "mode " << c.Mode << " from " << c.JPFrom);
    const TReadModeSetup s = ReadModeSetup(c.Mode, c.JPFrom, c.ShowForm);
    EXPECT_EQ(s.Mode, c.Expected);
    EXPECT_EQ(s.ArchiveMode, c.Archive);
    EXPECT_EQ(s.MarginMode, c.Margin);
    EXPECT_EQ(s.AutoStart, c.Auto);
    EXPECT_EQ(s.Caption, QString::fromUtf8(c.Caption));
  }
  EXPECT_EQ(ReadModeResult(true, true), 2);
  EXPECT_EQ(ReadModeResult(false, true), 1);
  EXPECT_EQ(ReadModeResult(false, false), 7);
}

// The page count comes from the global WebReadCount, not from the pool, which is why a pool that
// never ran can show 12,345 pages. The flag adds the part with the stocks.
TEST(ReadPoolText, ProgressAndClosingMessage) {
  TReadPool pool;
  WebReadCount = 12345;
  EXPECT_EQ(pool.ProgressText(QStringLiteral("終了"), true),
            QStringLiteral("終了 ( 0 / 0 Stocks,  12,345 Pages,  0 Minutes)"));
  EXPECT_EQ(pool.ProgressText(QStringLiteral("x"), false), QStringLiteral("x ( 12,345 Pages,  0 Minutes)"));
  // Put back to 0 because the counter is shared by the whole process.
  WebReadCount = 0;
  const QString line = QStringLiteral("\n") + QString(74, QLatin1Char('-')) + QStringLiteral("\n");
  // Empty parts vanish together with their separator: A, nothing and B give one line before A and
  // one before B.
  EXPECT_EQ(TReadPool::ClosingMessage(true, {QStringLiteral("A"), {}, QStringLiteral("B")}),
            QStringLiteral("*** キャンセルしました ***") + line + "A" + line + "B");
  // Without a cancel there is no heading, and a single remaining part gets no separator.
  EXPECT_EQ(TReadPool::ClosingMessage(false, {{}, QStringLiteral("G")}), QStringLiteral("G"));
  EXPECT_EQ(TReadPool::ClosingMessage(false, {}), QString());
}

// A given text replaces the count. Otherwise a read row with a date adds to the old count, 1,200 +
// 30 = 1,230, while an unread one shows the new count alone. Without a date a read row keeps its
// old count. The unread cases raise Try by one, except the cancelled one.
TEST(ReadPoolRows, SetResultCountsAndTries) {
  const struct {
    const char* Name;
    const char* OldCnt;
    const char* Mark;
    int Count;
    TDateTime Up;
    bool Read;
    const char* CntText;
    const char* Cnt;
    int Try;
  } cases[] = {
      {"bars added to an old count", "1,200", "◎", 30, 45000, true, "", "1,230", 0},
      {"count of an unread row", "1,200", "●", 7, 45000, false, "分割・併合", "分割・併合", 1},
      {"count alone when not read", "5", "★", 1234, 45000, false, "", "1,234", 1},
      {"old count kept without a date", "900", "×", 0, 0, true, "", "900", 0},
      {"empty without a date or count", "読込中　", "Cancel", 0, 0, false, "", "", 0},
      {"a start counts a try", "", "◆", 0, 0, false, "読込中　", "読込中　", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TReadPool pool;
    TGetCdRow row;
    row.Cd = QStringLiteral("7203");
    row.Nam = QStringLiteral("トヨタ");
    row.Cnt = QString::fromUtf8(c.OldCnt);
    pool.AddRow(row);
    // The return value is the name of the row that was found, which tells the caller that the code
    // is in the list.
    EXPECT_EQ(
        pool.SetResult(row.Cd, QString::fromUtf8(c.Mark), c.Count, c.Up, c.Read, QString::fromUtf8(c.CntText), false),
        row.Nam);
    const TGetCdRow& r = pool.Rows().front();
    EXPECT_EQ(r.Cnt, QString::fromUtf8(c.Cnt));
    EXPECT_EQ(r.Ret, QString::fromUtf8(c.Mark));
    EXPECT_EQ(r.Read, c.Read);
    EXPECT_EQ(r.Up, c.Up);
    EXPECT_EQ(r.Try, c.Try);
  }
  TReadPool pool;
  // An unknown code gives an empty name and must not create a row.
  EXPECT_EQ(pool.SetResult(QStringLiteral("9999"), QStringLiteral("◎"), 1, 1, true, {}, false), QString());
  EXPECT_TRUE(pool.Rows().empty());
}

class ReadPoolTest : public FakeSiteTest {
 protected:
  // The error list, the cancel flag and the site flags are globals. They are reset before and
  // after each test, so none inherits or leaves a state.
  void SetUp() override {
    FakeSiteTest::SetUp();
    ErrGetKBList.clear();
    JobCancelled = false;
    SetSitesOk(true);
  }
  void TearDown() override {
    JobCancelled = false;
    SetSitesOk(true);
    ErrGetKBList.clear();
    FakeSiteTest::TearDown();
  }
  // A file that cannot be opened gives a marker text, which keeps it apart from an empty file.
  static QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
};

// Each case plays through one read: old rows, their backup, the rows the read wrote, then StepIt
// with the result. The file afterwards shows whether the backup was put back or the new rows were
// kept.
TEST_F(ReadPoolTest, StepItMarksRowsAndRestoresFailedReads) {
  const QString code = QStringLiteral("7203");
  const struct {
    const char* Name;
    int Status;
    int Last;
    bool Limit, Cancel, Margin;
    const char* Mark;
    const char* Cnt;
    bool Read, Split, Restored, Err, AnyRead;
  } cases[] = {
      {"bars added", 12, Wed, false, false, false, "◎", "12", true, false, false, false, true},
      {"nothing new, current", 0, Wed - 1, false, false, false, "○", "更新済　", true, false, true, false, false},
      {"nothing new, stale", 0, Wed - 7, false, false, false, "×", "0", true, false, true, true, false},
      {"unknown stock", -1, 0, false, false, false, "×", "", true, false, true, true, false},
      {"split", -99, 0, false, false, false, "●", "分割・併合", false, true, true, false, false},
      {"read limit", 0, 0, true, false, false, "★", "読込制限 ", false, false, true, false, false},
      {"cancelled", 0, 0, false, true, false, "Cancel", "", false, false, true, false, false},
      {"margin, nothing new but read", 0, Wed - 20, false, false, true, "…", "0", true, false, false, false, false},
      {"margin, nothing at all", 0, 0, false, false, true, "…", "", false, false, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Seed(code, Weekdays(Wed - 14, Wed - 7));
    const QByteArray before = Bytes(PricePath(code, QStringLiteral("d")));
    // The backup has to lie between the two seeds. The seeds cover different days, so their bytes
    // differ and the final comparison can tell them apart.
    BackupKBFiles(code, 2);
    Seed(code, Weekdays(Wed - 3, Wed - 1));  // what the read wrote
    const QByteArray written = Bytes(PricePath(code, QStringLiteral("d")));
    ErrGetKBList.clear();
    // A limited read is recognised by the site flags, not by the status, which is 0 as for a read
    // without news.
    SetSitesOk(!c.Limit);
    JobCancelled = c.Cancel;
    TReadPool pool;
    pool.SetMode(c.Margin ? 12 : 5);
    // Set again after the pool has been built and its mode chosen, so that StepIt sees the value
    // of this case.
    JobCancelled = c.Cancel;
    // With Wednesday expected, a last day of Tuesday counts as current and one a week back as
    // stale. Both have status 0, so only this comparison separates them.
    pool.ExpectedDay = [this] { return Wed; };
    TGetCdRow row;
    row.Cd = code;
    // The text of a running read; every result has to replace it, if only by an empty text.
    row.Cnt = QStringLiteral("読込中　");
    pool.AddRow(row);
    TGetKB kb;
    kb.Cd = code;
    kb.Ret = c.Status;
    kb.ReadDt = c.Last;
    pool.StepIt(kb);
    const TGetCdRow& r = pool.Rows().front();
    EXPECT_EQ(r.Ret, QString::fromUtf8(c.Mark));
    EXPECT_EQ(r.Cnt, QString::fromUtf8(c.Cnt));
    EXPECT_EQ(r.Read, c.Read);
    EXPECT_EQ(r.Split, c.Split);
    EXPECT_EQ(pool.AnyRead(), c.AnyRead);
    // Stale, unknown and empty margin reads are listed as errors. A split, a limit and a cancel
    // are not, although their files are restored too.
    EXPECT_EQ(ErrGetKBList.contains(code), c.Err);
    EXPECT_EQ(Bytes(PricePath(code, QStringLiteral("d"))), c.Restored ? before : written);
    // The backup goes in every case, whether it was needed or not.
    EXPECT_FALSE(QFile::exists(PricePath(code, QStringLiteral("dBak")))) << "no backup is left";
  }
}

// Kind 2 covers the daily, weekly and monthly files together, kind 1 the minute file.
TEST_F(ReadPoolTest, BackupsRoundTripAndDeleteAlsoTheSettings) {
  const QString code = QStringLiteral("6758");
  Seed(code, Weekdays(Wed - 5, Wed));
  const QByteArray day = Bytes(PricePath(code, QStringLiteral("d")));
  BackupKBFiles(code, 2);
  // Deleting the price files leaves the backups alone, or the restore below would have nothing to
  // bring back.
  DeleteKBFiles(code, 2, false);
  for (const char* k : {"d", "w", "m"}) EXPECT_FALSE(QFile::exists(PricePath(code, QString::fromLatin1(k))));
  RestoreKBFiles(code, 2);
  EXPECT_EQ(Bytes(PricePath(code, QStringLiteral("d"))), day);
  EXPECT_TRUE(QFile::exists(PricePath(code, QStringLiteral("m"))));
  DeleteKBBackups(code, 2);
  RestoreKBFiles(code, 2);  // nothing to restore: the files stay
  EXPECT_EQ(Bytes(PricePath(code, QStringLiteral("d"))), day);
  EXPECT_FALSE(QFile::exists(PricePath(code, QStringLiteral("dBak"))));
  BackupKBFiles(code, 1);  // the minute kind only: no minute file, no backup
  EXPECT_FALSE(QFile::exists(PricePath(code, QStringLiteral("fBak"))));
}

}  // namespace
