// The price-read job without its dialog: the mode rules, the result marks of
// a row, a finished code's row step with its backups, and whole runs of the
// pool against the quote sites on the loopback server, whose workers are
// QThreads of their own.
#include "downloadui/ReadPool.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <map>

#include "../download/FakeSites.h"
#include "common/TestSupport.h"
#include "components/ErrorReport.h"
#include "components/Windows.h"
#include "components/files/Http.h"
#include "components/numbers/Dates.h"
#include "datastore/chartshared/ChartSwitches.h"
#include "datastore/files/DataFolders.h"
#include "datastore/files/PriceFile.h"
#include "datastore/masters/LibDm.h"
#include "datastore/services/JobDispatch.h"
#include "datastore/services/JobSettings.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"
#include "download/DownloadRecords.h"
#include "download/KBBackups.h"
#include "download/WebDm.h"
#include "download/WebThread.h"
#include "platform/ClientDataSet.h"
#include "platform/TextCodec.h"

namespace {

// Modes 0 and 1 form a pair, as do 3 and 4, and JPFrom picks within it: 2 gives the archive mode
// (1 or 4), other values the plain one (0 or 3). In these pairs the read starts by itself when the
// form is not shown; the other modes here do so regardless. Modes 2 and 99 pass through unchanged
// with the error caption.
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
    SCOPED_TRACE(testing::Message() << "mode " << c.Mode << " from " << c.JPFrom);
    const TReadModeSetup s = ReadModeSetup(c.Mode, c.JPFrom, c.ShowForm);
    EXPECT_EQ(s.Mode, c.Expected);
    EXPECT_EQ(s.ArchiveMode, c.Archive);
    EXPECT_EQ(s.MarginMode, c.Margin);
    EXPECT_EQ(s.AutoStart, c.Auto);
    EXPECT_EQ(s.Caption, QString::fromUtf8(c.Caption));
  }
  // The first flag outranks the second: both set give 2, the second alone 1, neither 7.
  EXPECT_EQ(ReadModeResult(true, true), 2);
  EXPECT_EQ(ReadModeResult(false, true), 1);
  EXPECT_EQ(ReadModeResult(false, false), 7);
}

// A pool that has not run yet shows no stocks and no minutes, but the pages added by hand. The
// flag of ProgressText decides whether the stock counts are part of the line.
TEST(ReadPoolText, ProgressAndClosingMessage) {
  TReadPool pool;
  pool.AddPages(12345);
  EXPECT_EQ(pool.ProgressText(QStringLiteral("終了"), true),
            QStringLiteral("終了 ( 0 / 0 Stocks,  12,345 Pages,  0 Minutes)"));
  EXPECT_EQ(pool.ProgressText(QStringLiteral("x"), false), QStringLiteral("x ( 12,345 Pages,  0 Minutes)"));
  const QString line = QStringLiteral("\n") + QString(74, QLatin1Char('-')) + QStringLiteral("\n");
  // Empty parts drop out together with their separator, so the line stands just between texts that
  // are there. A cancel puts its heading in front as a further part.
  EXPECT_EQ(TReadPool::ClosingMessage(true, {QStringLiteral("A"), {}, QStringLiteral("B")}),
            QStringLiteral("*** キャンセルしました ***") + line + "A" + line + "B");
  EXPECT_EQ(TReadPool::ClosingMessage(false, {{}, QStringLiteral("G")}), QStringLiteral("G"));
  EXPECT_EQ(TReadPool::ClosingMessage(false, {}), QString());
}

// A given text wins over the number. A row read with a date adds to its old count, 1,200 + 30 =
// 1,230, while an unread one shows the new count alone. Without a date an old number stays, but
// the text of a running read is cleared. In these cases Try goes up for ●, ★ and ◆, and stays at 0
// for ◎, × and Cancel.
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
    // The row's name comes back as the result, which tells the caller that the code was found.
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
  // A code that is not listed gives an empty name and adds no row.
  EXPECT_EQ(pool.SetResult(QStringLiteral("9999"), QStringLiteral("◎"), 1, 1, true, {}, false), QString());
  EXPECT_TRUE(pool.Rows().empty());
}

// The error list, the cancel flag and the site flags are global, so they are reset both before and
// after a test; a failing case can't leak them into the next one.
class ReadPoolTest : public FakeSiteTest {
 protected:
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
  // A missing file reads as a text of its own, so it differs from an empty file. Two missing files
  // compare equal, so a comparison means something only when the file existed at the first read.
  static QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
};

TEST_F(ReadPoolTest, StepItMarksRowsAndRestoresFailedReads) {
  const QString code = QStringLiteral("7203");
  // Status and Last are what the worker reports in Ret and ReadDt: above 0 is the number of bars
  // added, 0 nothing new, -1 an unknown stock and -99 a split. Restored says whether the old file
  // must be back afterwards.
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
      {"margin, nothing at all", 0, 0, false, false, true, "…", "", false, false, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // The old and the new file cover different days, so their bytes differ and the comparison at
    // the end can tell a restored file from the written one.
    Seed(code, Weekdays(Wed - 14, Wed - 7));
    const QByteArray before = Bytes(PricePath(code, QStringLiteral("d")));
    // StepIt finds the backup already made, as it would after a real start; it has to restore it
    // or drop it, and in both cases leave none behind.
    BackupKBFiles(code, 2);
    Seed(code, Weekdays(Wed - 3, Wed - 1));  // what the read wrote
    const QByteArray written = Bytes(PricePath(code, QStringLiteral("d")));
    ErrGetKBList.clear();
    SetSitesOk(!c.Limit);
    JobCancelled = c.Cancel;
    TReadPool pool;
    pool.SetMode(c.Margin ? 12 : 5);
    // Set again after SetMode, so that StepIt sees the case's value whatever SetMode does to the
    // flag.
    JobCancelled = c.Cancel;
    // With Wed expected, a last bar on Wed - 1 passes as up to date, while Wed - 7 marks the stock
    // as failed.
    pool.ExpectedDay = [this] { return Wed; };
    TGetCdRow row;
    row.Cd = code;
    // The text of a running read, as a started row shows it. Cases without a count or text of
    // their own must clear it.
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
    // A split, a read limit and a cancel also restore the file but don't enter the error list; the
    // stale, the unknown and the empty margin read do.
    EXPECT_EQ(ErrGetKBList.contains(code), c.Err);
    EXPECT_EQ(Bytes(PricePath(code, QStringLiteral("d"))), c.Restored ? before : written);
    EXPECT_FALSE(QFile::exists(PricePath(code, QStringLiteral("dBak")))) << "no backup is left";
  }
}

// Kind 2 covers the daily, weekly and monthly files. The files are deleted between backup and
// restore, so equal bytes can only come from the backup.
TEST_F(ReadPoolTest, BackupsRoundTripAndDeleteAlsoTheSettings) {
  const QString code = QStringLiteral("6758");
  Seed(code, Weekdays(Wed - 5, Wed));
  const QByteArray day = Bytes(PricePath(code, QStringLiteral("d")));
  BackupKBFiles(code, 2);
  DeleteKBFiles(code, 2, false);
  for (const char* k : {"d", "w", "m"}) EXPECT_FALSE(QFile::exists(PricePath(code, QString::fromLatin1(k))));
  RestoreKBFiles(code, 2);
  EXPECT_EQ(Bytes(PricePath(code, QStringLiteral("d"))), day);
  EXPECT_TRUE(QFile::exists(PricePath(code, QStringLiteral("m"))));
  // The backups are gone before the second restore, which must then leave the present files alone
  // and not treat a missing backup as an empty one.
  DeleteKBBackups(code, 2);
  RestoreKBFiles(code, 2);  // nothing to restore: the files stay
  EXPECT_EQ(Bytes(PricePath(code, QStringLiteral("d"))), day);
  EXPECT_FALSE(QFile::exists(PricePath(code, QStringLiteral("dBak"))));
  BackupKBFiles(code, 1);  // the minute kind only: no minute file, no backup
  EXPECT_FALSE(QFile::exists(PricePath(code, QStringLiteral("fBak"))));
}

// The main window of a run: the mode's list and the worker counter, with
// the most workers seen at once.
struct TPoolMain : TMainWindowLink {
  TCdNams List;
  int Count = 0, MaxCount = 0, Started = 0, Ended = 0;
  int RunningWorkers() const override { return Count; }
  void IncJobCount() override { MaxCount = std::max(MaxCount, ++Count); }
  void DecJobCount() override { --Count; }
  // The comma counts the start and then returns true, so the job is accepted each time.
  bool JobStart(int, int, bool) override { return ++Started, true; }
  void JobEnd() override { ++Ended; }
  // The mode is ignored: each mode is handed the same list, and leaving out codes that don't fit
  // is up to the pool.
  TCdNams CdNams(int) override { return List; }
  QStringList Cleared;
  QString StatusText;
  // Just noted here, so a test can see which stocks had their results cleared without a master
  // behind the window.
  void ClearCdResultFields(const QString& code) override { Cleared << code; }
  void SetStatusText(const QString& text) override { StatusText = text; }
};

// The pool with the end of each worker it starts counted, so a test ends
// only after its workers are gone.
struct TCountingPool : TReadPool {
  int Started = 0, Ended = 0;
  void StartWorker(const TJobSettingsPtr& settings, const QString& code, int reRead, bool marginOnly, bool noProgress,
                   bool forceUS) override {
    auto* w = new TWebThread(settings, code, reRead, marginOnly, noProgress, forceUS);
    // Counted before Start, so even a worker that ends at once can't bring Ended above Started.
    ++Started;
    // Set before Start for the same reason. The handler holds this pool, so the pool must outlive
    // its workers, which TearDown sees to.
    w->OnTerminate = [this](TThread&) { ++Ended; };
    w->Start();
  }
};

class ReadPoolRunTest : public ReadPoolTest {
 protected:
  void SetUp() override {
    // The base fixture comes first, because the site addresses below are copied from its options
    // into the globals that a run reads.
    ReadPoolTest::SetUp();
    ::JPSiteUrl = Dm->Options.JPSiteUrl;
    ::USSiteUrl = Dm->Options.USSiteUrl;
    ::HKSiteUrl = Dm->Options.HKSiteUrl;
    ::ChartApiUrl = Dm->Options.ChartApiUrl;
    ::JPFrom = 4;
    ::AllWebYear = 1;
    ::GetShowForm = true;
    SetMainWindowLink(&Main);
    // The read-limit wait probes at once; the pool's own waits stay short.
    SetDispatchWait([](int) { QCoreApplication::processEvents(); });
    // Real workers report through the event loop, so the wait has to process events and can't
    // simply sleep or return.
    Pool.Wait = [](int) { WaitProcessing(1); };
    Pool.ExpectedDay = [this] { return Wed; };
    // Saving the master and recording the last read are replaced by counters, which shows how
    // often a run asks for them.
    Pool.SaveMaster = [this] { ++Saves; };
    Pool.RecordLastRead = [this] { ++LastReads; };
    for (const char* c : {"7203", "6758", "9984"})
      Main.List.push_back({QString::fromLatin1(c), QStringLiteral("銘柄") + QString::fromLatin1(c), 0});
    // A group code has no quotes to read. It is in the list to show that the runs leave it out.
    Main.List.push_back({QStringLiteral("_A"), QStringLiteral("グループ"), 0});
  }
  void TearDown() override {
    // Up to 3000 waits of 10 each for workers still running. They use the pool and the main window
    // link, so the link can be cleared only after they have ended.
    for (int i = 0; i < 3000 && Pool.Ended < Pool.Started; ++i) WaitProcessing(10);
    EXPECT_EQ(Pool.Ended, Pool.Started);
    SetDispatchWait({});
    SetMainWindowLink(nullptr);
    ReadPoolTest::TearDown();
  }
  QStringList Marks() const {
    QStringList out;
    for (const TGetCdRow& r : Pool.Rows()) out << r.Cd + QLatin1Char(':') + r.Ret;
    return out;
  }

  TPoolMain Main;
  TCountingPool Pool;
  int Saves = 0, LastReads = 0;
};

// The same stocks are read in four modes with 1, 2, 3 and 32 places. Modes 0 and 10 record the
// last read, 5 and 6 don't; the master is saved once per run in each of them.
TEST_F(ReadPoolRunTest, MarketReadUnderTheWorkerLimit) {
  const struct {
    int Mode, Threads;
    bool RecordsLastRead;
  } cases[] = {{0, 1, true}, {5, 2, false}, {10, 3, true}, {6, 32, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.Mode << ", " << c.Threads << " workers");
    for (const char* s : {"7203.T", "6758.T", "9984.T"}) ChartBars(s, Weekdays(Wed - 30, Wed));
    ::ThreadCnt = c.Threads;
    // Reset per case, since the pool and the main window are shared by the four runs. Main.Started
    // and Main.Ended are left to add up to 4.
    Main.MaxCount = Saves = LastReads = 0;
    // A value the run can't reach with three stocks, so a count that was not reset at the start
    // would show.
    WebReadCount = 99;
    Pool.SetMode(c.Mode);
    Pool.Run();
    EXPECT_EQ(Marks(), (QStringList{"7203:◎", "6758:◎", "9984:◎"})) << "the group code is not listed";
    EXPECT_EQ(Pool.Rows().front().Up, Wed);
    // An upper bound, as quick workers may end before the others start. With one place the peak is
    // known exactly and is checked as 1.
    EXPECT_LE(Main.MaxCount, c.Threads);
    if (c.Threads == 1) EXPECT_EQ(Main.MaxCount, 1);
    EXPECT_EQ(Main.Count, 0);
    EXPECT_TRUE(Pool.AnyRead());
    EXPECT_EQ(Saves, 1);
    EXPECT_EQ(LastReads, c.RecordsLastRead ? 1 : 0);
    EXPECT_LT(WebReadCount.load(), 99) << "the page count starts anew with the job";
    EXPECT_GE(Pool.Pages(), 3) << "the readers' pages of this run";
    for (const char* code : {"7203", "6758"})
      EXPECT_FALSE(QFile::exists(PricePath(QString::fromLatin1(code), QStringLiteral("dBak"))));
  }
  EXPECT_EQ(Main.Started, 4);
  EXPECT_EQ(Main.Ended, 4);
}

// A read that never reached the sites proves nothing about the stocks:
// their files, master rows and marks stay, the run counts them as failed
// with the reason (closing line, status bar, error log) and records no
// complete read; a site that answers keeps its say.
TEST_F(ReadPoolRunTest, SitesOutOfReachLeaveTheStocksAsTheyWere) {
  int closedPort = 0;
  {
    // The server takes a free port and gives it up at the end of this block, which leaves a port
    // where nothing listens and a connection is refused.
    TLoopbackServer gone;
    closedPort = gone.Port();
  }
  const QString refused = QStringLiteral("http://127.0.0.1:%1/").arg(closedPort);
  // Shortened so that a site that doesn't answer can't hold up the test. The setting is global and
  // is raised again at the end.
  SetHttpTimeOut(2000);
  struct TCase {
    const char* Name;
    std::function<void()> Site;
    const char* Reason;  // empty: the site answered
  };
  // In this order: each case's site stays as the case left it.
  const TCase cases[] = {
      {"an answer without rows", [&] { for (const char* s : {"7203.T", "6758.T", "9984.T"}) ChartBars(s, {}); }, ""},
      {"error status",
       [&] {
         // Both prefixes answer with the error, so a reader that turns from one to the other still
         // gets no usable page.
         Server.OnPrefix("/chart/v8/finance/chart/", TLoopbackServer::Fixed(503, "busy"));
         Server.OnPrefix("/jp/quote/", TLoopbackServer::Fixed(503, "busy"));
       },
       "サーバーエラー 503"},
      {"no connection", [&] { ::ChartApiUrl = ::JPSiteUrl = ::USSiteUrl = ::HKSiteUrl = refused; }, "接続できません"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ::JPSiteUrl = Dm->Options.JPSiteUrl;
    ::USSiteUrl = Dm->Options.USSiteUrl;
    ::HKSiteUrl = Dm->Options.HKSiteUrl;
    ::ChartApiUrl = Dm->Options.ChartApiUrl;
    // Called after the addresses are set back, because the last case replaces those very
    // addresses.
    c.Site();
    // Written anew for each case and ending ten days before the expected day, so a stock without
    // new bars counts as stale.
    for (const char* code : {"7203", "6758", "9984"}) Seed(QString::fromLatin1(code), Weekdays(Wed - 60, Wed - 10));
    const QByteArray before = Bytes(PricePath(QStringLiteral("7203"), QStringLiteral("d")));
    Main.Cleared.clear();
    Main.StatusText.clear();
    LastReads = 0;
    QString closing;  // the dialog's last line
    // Each status line overwrites the one before, so after the run the text is the closing line.
    // The connection is cut before that local text goes out of scope, since the pool lives on.
    const auto line = QObject::connect(&Pool, &TReadPool::StatusChanged, [&](const QString& t) { closing = t; });
    Pool.SetMode(0);
    Pool.Run();
    QObject::disconnect(line);
    EXPECT_TRUE(closing.startsWith(QStringLiteral("終了 ("))) << closing.toStdString();
    // The first character decides: an empty reason is the case in which the site did answer.
    if (*c.Reason) {
      EXPECT_TRUE(closing.endsWith(Pool.FailureText())) << closing.toStdString();
      EXPECT_EQ(Marks(), (QStringList{"7203:…", "6758:…", "9984:…"}));
      EXPECT_EQ(Pool.Rows().front().Cnt, QStringLiteral("読込失敗 "));
      EXPECT_TRUE(Main.Cleared.isEmpty()) << Main.Cleared.join(',').toStdString();
      EXPECT_EQ(Bytes(PricePath(QStringLiteral("7203"), QStringLiteral("d"))), before);
      EXPECT_EQ(Pool.Failed(), 3);
      EXPECT_TRUE(Pool.FailureText().contains(QString::fromUtf8(c.Reason))) << Pool.FailureText().toStdString();
      EXPECT_TRUE(Pool.FailureText().startsWith(QStringLiteral("読込失敗 3 銘柄")));
      EXPECT_TRUE(Main.StatusText.contains(Pool.FailureText())) << Main.StatusText.toStdString();
      EXPECT_EQ(LastReads, 0) << "no complete read to record";
      bool logged = false;
      // The reason may stand in any of the numbered logs, so the ten names from 0 to 9 are
      // searched, decoded from Shift-JIS first.
      for (int n = 0; n <= 9; ++n)
        logged = logged || FromSjis(ReadFileBytes(ErrorLogName(n))).contains(QString::fromUtf8(c.Reason));
      EXPECT_TRUE(logged);
      EXPECT_TRUE(ErrGetKBList.contains(QStringLiteral("7203")));
    } else {
      // The site's empty answer for a stale file is its word: the Parts' rule.
      EXPECT_EQ(Marks(), (QStringList{"7203:×", "6758:×", "9984:×"}));
      // The workers finish in any order.
      QStringList cleared = Main.Cleared;
      cleared.sort();
      EXPECT_EQ(cleared, (QStringList{"6758", "7203", "9984"}));
      // An empty answer marks the stocks with × but is no failure of the run: nothing is counted
      // as failed, the master rows are cleared and the read is recorded as complete.
      EXPECT_EQ(Pool.Failed(), 0);
      EXPECT_TRUE(Main.StatusText.isEmpty());
      EXPECT_EQ(LastReads, 1);
      EXPECT_FALSE(closing.contains(QStringLiteral("読込失敗")));
    }
  }
  // Without this the tests that follow in the same process would run with the short time limit.
  SetHttpTimeOut(60000);
}

TEST_F(ReadPoolRunTest, MarginModesListOnlyJapaneseStocks) {
  // The US stock is put first, so leaving it out must not disturb the order of the others. The
  // group code at the end is left out as well.
  Main.List.insert(Main.List.begin(), {QStringLiteral("AAPL"), QStringLiteral("米国株"), 0});
  Pool.SetMode(12);
  Pool.Run();
  QStringList codes;
  for (const TGetCdRow& r : Pool.Rows()) codes << r.Cd;
  EXPECT_EQ(codes, (QStringList{"7203", "6758", "9984"}));
}

// One place makes the order certain. 7203 and 9984 are read in the first pass, while 6758 meets
// the limit there and in two more passes, is given up and gets its old file back.
TEST_F(ReadPoolRunTest, ReadLimitRestoresAndGivesUpAfterThreeTries) {
  ::ThreadCnt = 1;
  for (const char* s : {"7203.T", "9984.T"}) ChartBars(s, Weekdays(Wed - 30, Wed));
  const QString limited = QStringLiteral("6758");
  Seed(limited, Weekdays(Wed - 20, Wed - 10));
  const QByteArray before = Bytes(PricePath(limited, QStringLiteral("d")));
  Answer("6758.T", "<html>Too Many Requests</html>");
  int requests = 0;
  // Counts the requests for this one stock at the server, which is what shows the number of
  // passes.
  OnRequest("6758.T", [&requests] { ++requests; });
  Pool.SetMode(0);
  Pool.Run();
  EXPECT_EQ(Marks(), (QStringList{"7203:◎", "6758:…", "9984:◎"}));
  EXPECT_EQ(Pool.Rows()[1].Cnt, QStringLiteral("読込失敗 "));
  EXPECT_EQ(requests, 3) << "three limited passes, then given up";
  EXPECT_TRUE(ErrGetKBList.contains(limited));
  EXPECT_EQ(Bytes(PricePath(limited, QStringLiteral("d"))), before);
  EXPECT_FALSE(QFile::exists(PricePath(limited, QStringLiteral("dBak"))));
  // One stock given up for the read limit doesn't keep the read from being recorded, unlike a run
  // that could not reach the sites.
  EXPECT_EQ(LastReads, 1);
  EXPECT_EQ(Saves, 1);
}

TEST_F(ReadPoolRunTest, CancelRestoresRunningRowsAndKeepsLastRead) {
  ::ThreadCnt = 1;
  for (const char* s : {"7203.T", "6758.T", "9984.T"}) ChartBars(s, Weekdays(Wed - 30, Wed));
  const QString code = QStringLiteral("6758");
  Seed(code, Weekdays(Wed - 20, Wed - 10));
  const QByteArray before = Bytes(PricePath(code, QStringLiteral("d")));
  // With one place 7203 is done and 9984 not yet started when this request arrives. That gives the
  // three states in one run: read, cancelled while running, and untouched with －.
  OnRequest("6758.T", [] { JobCancelled = true; });
  Pool.SetMode(0);
  Pool.Run();
  EXPECT_EQ(Marks(), (QStringList{"7203:◎", "6758:Cancel", "9984:－"}));
  EXPECT_EQ(Bytes(PricePath(code, QStringLiteral("d"))), before);
  EXPECT_FALSE(QFile::exists(PricePath(code, QStringLiteral("dBak"))));
  EXPECT_EQ(LastReads, 0);
  EXPECT_EQ(Saves, 1) << "the master is saved all the same";
  EXPECT_EQ(Main.Count, 0);
}

// A pool whose "workers" answer at once from a script: per code, the
// status of each start in turn, and whether the quote site limits it.
struct TScriptedPool : TReadPool {
  // Limit stands apart from the status, because a limited read is told to the pool through the
  // site flag and not through its result.
  struct TAnswer {
    int Status;
    bool Limit = false;
  };
  // Answers are used up from the front, one per start. A code without answers left reports one bar
  // added.
  std::map<QString, std::vector<TAnswer>> Script;
  QStringList Starts;
  QStringList FilesAtStart;                    // code:present, whether its daily file existed at the start
  std::function<void(const QString&)> Writes;  // what the read writes before it answers
  QStringList ForcedUS;                        // codes started for the US source
  // The answer goes to StepIt before this returns, so there is no thread to wait for, the worker
  // count doesn't move, and the order of Starts is the order of the pool's passes.
  void StartWorker(const TJobSettingsPtr&, const QString& code, int, bool, bool, bool forceUS) override {
    Starts << code;
    if (forceUS) ForcedUS << code;
    FilesAtStart << code + (QFile::exists(GetCdFileName(code, QStringLiteral("d"))) ? ":file" : ":none");
    auto& answers = Script[code];
    // Copied, because the erase that follows would leave a reference into the vector pointing at
    // something else.
    const TAnswer a = answers.empty() ? TAnswer{1} : answers.front();
    if (!answers.empty()) answers.erase(answers.begin());
    // StepIt then sees the flag down together with status 0, which makes the row a limited one and
    // not one without news.
    if (a.Limit) SiteOkUS = false;
    // Files are written before StepIt, as by a real read, so the pool finds new data next to its
    // backup. A failed read writes nothing.
    if (Writes && a.Status > 0) Writes(code);
    TGetKB kb;
    kb.Cd = code;
    kb.Ret = a.Status;
    kb.ReadDt = a.Status > 0 ? 45357 : 0;
    StepIt(kb);
  }
};

// What the pool asks of the main window and the stock master: the expected
// day, clearing a stale stock's results, the cancelling look, the US source
// by master kind, and the weekly and monthly files of an installed stock.
TEST_F(ReadPoolRunTest, MainWindowAndMasterServices) {
  struct TServiceMain : TPoolMain {
    QStringList Calls;
    int Day = 0;
    int LastTradeDate(TDateTime) const override { return Day; }
    void ShowCancelling() override { Calls << QStringLiteral("cancelling"); }
    void ClearCdResultFields(const QString& code) override { Calls << QStringLiteral("clear ") + code; }
  } main;
  // A window of this test's own, with the fixture's list, because the pool asks it for the last
  // trading day and tells it about cancels.
  main.Day = Wed;
  main.List = Main.List;
  SetMainWindowLink(&main);
  struct TInstallPhases : TReadPhases {
    int Cancels = 0, Day = 0;
    // Writes a daily file with a single bar and reports a size above 0, so the weekly and monthly
    // files checked later must come from the pool.
    qint64 InstallStock(const QString& code) override {
      TPriceRec r;
      r.Dt = Day - 1;
      r.St = r.Hi = r.Lo = r.Ed = r.Ch = Currency(100);
      WritePriceFile(GetCdFileName(code, QStringLiteral("d")), {r}, false);
      return 1000;
    }
    void CancelArchive() override { ++Cancels; }
  } phases;
  phases.Day = Wed;
  TLibDmF libDm;
  TClientDataSet& cd = *libDm.cdsCd;
  cd.CreateDataSet();
  for (const auto& [code, kn] : {std::pair{"7203", "A0"}, {"6758", "B2"}, {"9984", "E4"}}) {
    cd.Append();
    cd.FieldByName("Cd")->SetAsString(QString::fromLatin1(code));
    cd.FieldByName("Kn")->SetAsString(QString::fromLatin1(kn));
    cd.Post();
  }
  libDm.cdsCd_CloseOpen();
  // A borrowed global pointer to the fixture's module; it is cleared again before the test ends.
  WebDmF = Dm.get();

  TScriptedPool pool;  // the default expected day and US-source rule
  pool.Phases = &phases;
  // Nothing to wait for, since the scripted workers are finished when their start returns.
  pool.Wait = [](int) {};
  pool.SaveMaster = [] {};
  pool.RecordLastRead = [] {};
  pool.SetMode(5);
  pool.Run();
  EXPECT_EQ(pool.ForcedUS, (QStringList{"6758", "9984"}));
  for (const char* k : {"w", "m"})
    EXPECT_TRUE(QFile::exists(PricePath(QStringLiteral("7203"), QString::fromLatin1(k))))
        << "an installed daily file gets its weekly and monthly files";

  // No expected day is set on this pool, so it asks the main window and gets Wed. A last bar on
  // Wed - 2 still counts as current; Wed - 3 is stale, and the stock's results are cleared in the
  // main window.
  for (const auto& [last, mark, cleared] : {std::tuple{Wed - 3, "×", true}, {Wed - 2, "○", false}}) {
    main.Calls.clear();
    TGetKB kb;
    kb.Cd = QStringLiteral("7203");
    kb.ReadDt = last;
    pool.StepIt(kb);
    EXPECT_EQ(pool.Rows().front().Ret, QString::fromUtf8(mark)) << "the main window's last trading day decides";
    EXPECT_EQ(main.Calls.contains(QStringLiteral("clear 7203")), cleared);
  }
  main.Calls.clear();
  // One cancel must reach both sides: the main window shows it, and the phases stop an archive
  // read.
  pool.Cancel();
  EXPECT_EQ(main.Calls, QStringList{"cancelling"});
  EXPECT_EQ(phases.Cancels, 1);
  JobCancelled = false;
  WebDmF = nullptr;
  // The local window ends with this test, so the link goes back to the fixture's, which TearDown
  // still expects.
  SetMainWindowLink(&Main);
  // Of these kinds B2 and E4 read from the US source. The letter alone doesn't decide, as B0
  // shows, and an empty kind does not either.
  for (const auto& [kn, us] : {std::pair{"B2", true}, {"E4", true}, {"B0", false}, {"A0", false}, {"", false}})
    EXPECT_EQ(ReadsFromUSSource(QString::fromLatin1(kn)), us) << kn;
}

TEST_F(ReadPoolRunTest, SplitRowIsReadInFullOnTheNextPass) {
  TScriptedPool pool;
  pool.Wait = [](int) {};
  pool.SaveMaster = [] {};
  pool.RecordLastRead = [] {};
  pool.ExpectedDay = [this] { return Wed; };
  // Leaves 7203 and 6758, so the four starts are easy to follow.
  Main.List.resize(2);  // 7203 and 6758
  for (const char* c : {"7203", "6758"}) Seed(QString::fromLatin1(c), Weekdays(Wed - 20, Wed - 10));
  // The first start reports a split and the second five bars. The other stock is limited at first
  // and then adds three, so both are started twice for different reasons.
  pool.Script[QStringLiteral("7203")] = {{-99}, {5}};
  pool.Script[QStringLiteral("6758")] = {{0, true}, {3}};
  pool.SetMode(5);
  pool.Run();
  EXPECT_EQ(pool.Starts, (QStringList{"7203", "6758", "7203", "6758"}));
  EXPECT_EQ(pool.FilesAtStart, (QStringList{"7203:file", "6758:file", "7203:none", "6758:file"}))
      << "the split stock's files are deleted before its full read; the limited one's were restored";
  QStringList marks;
  for (const TGetCdRow& r : pool.Rows()) marks << r.Cd + QLatin1Char(':') + r.Ret + QLatin1Char(':') + r.Cnt;
  // The counts are those of the second pass alone; the texts left by the first one are not added
  // to.
  EXPECT_EQ(marks, (QStringList{"7203:◎:5", "6758:◎:3"}));
}

// Mode 15 removes the files before it starts the read, so a failed read would leave the stock
// without any history. The backup has to bring back both the daily and the weekly file, for an
// unknown stock as for an empty answer.
TEST_F(ReadPoolRunTest, FailedWholeHistoryReadKeepsTheOldFiles) {
  TScriptedPool pool;
  pool.Wait = [](int) {};
  pool.SaveMaster = [] {};
  pool.ExpectedDay = [this] { return Wed; };
  Main.List.resize(1);
  const QString code = QStringLiteral("7203");
  Seed(code, Weekdays(Wed - 20, Wed - 10));
  const QByteArray day = Bytes(PricePath(code, QStringLiteral("d")));
  const QByteArray week = Bytes(PricePath(code, QStringLiteral("w")));
  for (const int status : {-1, 0}) {
    SCOPED_TRACE(status);
    // Set in each round, because the start before has used up its answer.
    pool.Script[code] = {{status}};
    pool.SetMode(15);
    pool.Run();
    EXPECT_EQ(pool.FilesAtStart.last(), QStringLiteral("7203:none")) << "a whole-history read starts afresh";
    EXPECT_EQ(pool.Rows().front().Ret, QStringLiteral("×"));
    EXPECT_EQ(Bytes(PricePath(code, QStringLiteral("d"))), day);
    EXPECT_EQ(Bytes(PricePath(code, QStringLiteral("w"))), week);
    EXPECT_FALSE(QFile::exists(PricePath(code, QStringLiteral("dBak"))));
  }
}

// The three old bars cover the cases: a day the new data lacks, a memo of blanks, and a memo on a
// day that is read again. With AllWebKBDel set the new bars stand alone.
TEST_F(ReadPoolRunTest, WholeHistoryReadCarriesTheMemosOver) {
  const QString code = QStringLiteral("7203");
  const auto rec = [](int dt, const char* txt) {
    TPriceRec r;
    r.Dt = dt;
    r.St = r.Hi = r.Lo = r.Ed = r.Ch = Currency(100);
    r.Txt = QString::fromUtf8(txt);
    return r;
  };
  for (const bool kbDel : {false, true}) {
    SCOPED_TRACE(kbDel ? "AllWebKBDel" : "memos kept");
    ::AllWebKBDel = kbDel;
    // Written anew for each round, since the round before has replaced the file.
    WritePriceFile(PricePath(code, QStringLiteral("d")),
                   {rec(Wed - 30, "古いメモ"), rec(Wed - 20, "  "), rec(Wed - 10, "決算")}, false);
    TScriptedPool pool;
    pool.Wait = [](int) {};
    pool.SaveMaster = [] {};
    pool.ExpectedDay = [this] { return Wed; };
    Main.List.resize(1);
    pool.Script[code] = {{3}};
    pool.Writes = [&](const QString& c) {
      // The fresh bars have no memos and start at Wed - 20, so a memo found afterwards, or a bar
      // at Wed - 30, can only come from the old file.
      WritePriceFile(PricePath(c, QStringLiteral("d")), {rec(Wed - 20, ""), rec(Wed - 10, ""), rec(Wed, "")}, false);
    };
    pool.SetMode(19);
    pool.Run();
    TClientDataSet cds;
    cds.SetFileName(PricePath(code, QStringLiteral("d")));
    cds.Open();
    // Sorted by date, so the comparison doesn't depend on the order in which bars were put into
    // the file.
    cds.SetIndexFieldNames(QStringLiteral("Dt"));
    QStringList rows;
    for (cds.First(); !cds.Eof(); cds.Next())
      rows << QStringLiteral("%1:%2")
                  .arg(cds.FieldByName(QStringLiteral("Dt"))->AsInteger() - Wed)
                  .arg(cds.FieldByName(QStringLiteral("Txt"))->AsString());
    // The name is cleared before the close, so closing has no file to write to and the check
    // leaves the data as it was.
    cds.SetFileName(QString());
    cds.Close();
    if (kbDel)
      EXPECT_EQ(rows, (QStringList{"-20:", "-10:", "0:"}));
    else
      EXPECT_EQ(rows, (QStringList{"-30:古いメモ", "-20:", "-10:決算", "0:"}));
    EXPECT_FALSE(QFile::exists(PricePath(code, QStringLiteral("dBak"))));
  }
}

TEST_F(ReadPoolRunTest, ArchiveModeSortsTheListByTheLastConfirmedDay) {
  struct TRecordingPhases : TReadPhases {
    QStringList Codes;
    int Start = 0;
    // Notes what would be read and reports success without touching a file or a row, so the rows
    // show the pool's own work.
    bool ArchiveRead(TReadPool&, const QStringList& codes, int start) override {
      Codes = codes, Start = start;
      return true;
    }
  } phases;
  // JapanToday can carry a time of day; rounding down gives the whole day number that bars are
  // dated with.
  const int today = static_cast<int>(std::floor(JapanToday()));
  // Ch separates the two sorts of bars here: a value above 0 for a confirmed day, 0 for today's
  // live one.
  const auto rec = [](int dt, double ch) {
    TPriceRec r;
    r.Dt = dt;
    r.St = r.Hi = r.Lo = r.Ed = Currency(100);
    r.Ch = Currency(ch);
    return r;
  };
  // A confirmed bar yesterday and a live one today; an old file; no file.
  WritePriceFile(PricePath(QStringLiteral("7203"), QStringLiteral("d")),
                 {rec(today - 2, 100), rec(today - 1, 100), rec(today, 0)}, false);
  WritePriceFile(PricePath(QStringLiteral("6758"), QStringLiteral("d")), {rec(today - 40, 100)}, false);
  ::JPFrom = 2;
  TScriptedPool pool;
  pool.Phases = &phases;
  pool.Wait = [](int) {};
  pool.SaveMaster = [] {};
  pool.RecordLastRead = [] {};
  pool.ExpectedDay = [today] { return today; };
  // JPFrom 2 with the form shown turns mode 0 into archive mode 1.
  EXPECT_EQ(pool.SetMode(0).Mode, 1);
  pool.Run();
  EXPECT_EQ(phases.Codes, QStringList{"7203"});
  // The archive starts from the last confirmed bar, yesterday's, although the file also has a bar
  // for today.
  EXPECT_EQ(phases.Start, today - 1);
  EXPECT_EQ(pool.Starts, (QStringList{"6758", "9984"})) << "the stale and the missing file are read from the sites";
  EXPECT_EQ(ErrGetKBList, (QStringList{"6758", "9984"}));
  EXPECT_EQ(pool.Rows().front().Up, today - 1);
  // Still unmarked, as the recorded archive read reports no result for the row; just its date was
  // filled in from the file.
  EXPECT_EQ(pool.Rows().front().Ret, QStringLiteral("－"));
}

}  // namespace
