// The daily archive read of the read dialog, run through the pool against
// an archive and quote sites on the loopback server: which days are read,
// what the days' CSVs write into the price files, what is left to the web
// read, new listings, the warning, broken files and cancel.
#include <gtest/gtest.h>

#include <QFile>
#include <atomic>
#include <map>

#include "../download/ArchiveFixture.h"
#include "../download/FakeSites.h"
#include "components/Windows.h"
#include "components/numbers/DateTexts.h"
#include "datastore/chartshared/ChartSwitches.h"
#include "datastore/masters/LibDm.h"
#include "datastore/services/JobDispatch.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"
#include "download/ArchiveCsv.h"
#include "download/WebThread.h"
#include "downloadui/DialogPhases.h"

namespace {

// Before the given hour, here 20, the day steps back by one; days without trading are then skipped
// backwards. 3 January 2024 at 10:00 passes over 2 and 1 January and the weekend of 30 and 31
// December to reach Friday the 29th.
TEST(ArchiveDays, LastDayByTheClock) {
  const struct {
    const char* Name;
    int Y, M, D, H, Min;
    int EY, EM, ED;
  } cases[] = {
      {"19:59 on a Wednesday: the Tuesday", 2024, 3, 6, 19, 59, 2024, 3, 5},
      {"20:00 on a Wednesday: the Wednesday", 2024, 3, 6, 20, 0, 2024, 3, 6},
      {"19:59 on a Monday: the Friday", 2024, 3, 4, 19, 59, 2024, 3, 1},
      {"a Saturday evening: the Friday", 2024, 3, 9, 21, 0, 2024, 3, 8},
      {"3 January morning: the last business day of the year", 2024, 1, 3, 10, 0, 2023, 12, 29},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TDialogPhases::ArchiveEndDay(EncodeDateTime(c.Y, c.M, c.D, c.H, c.Min, 0), 20),
              EncodeDate(c.EY, c.EM, c.ED))
        << c.Name;
}

// Up to 47 codes stay in one batch. From 48 on they are split into groups of seven with the
// remainder last: 48 gives six sevens and a six, 50 gives seven sevens and a one. No codes give no
// batch at all.
TEST(ArchiveDays, WriterBatches) {
  // Builds two neighbouring rows per code, on consecutive days, so a batch that split a code would
  // hold an odd number of rows.
  const auto rows = [](int codes) {
    TKabukas out;
    for (int i = 0; i < codes; ++i)
      for (int d = 0; d < 2; ++d) {
        TKabuka k;
        k.Cd = QString::number(1000 + i);
        k.Dt = 45000 + d;
        out.push_back(k);
      }
    return out;
  };
  const struct {
    int Codes;
    std::vector<int> CodesPerWriter;
  } cases[] = {{50, {7, 7, 7, 7, 7, 7, 7, 1}}, {47, {47}}, {48, {7, 7, 7, 7, 7, 7, 6}}, {1, {1}}, {0, {}}};
  for (const auto& c : cases) {
    std::vector<int> per;
    size_t total = 0;
    for (const TKabukas& b : TDialogPhases::WriterBatches(rows(c.Codes), c.Codes)) {
      // Two rows per code, so half the batch size is its number of codes.
      per.push_back(static_cast<int>(b.size() / 2));
      total += b.size();
      EXPECT_EQ(b.size() % 2, 0u) << "a code's rows stay together";
    }
    EXPECT_EQ(per, c.CodesPerWriter) << c.Codes << " codes";
    // No row may be lost or doubled by the split.
    EXPECT_EQ(total, static_cast<size_t>(2 * c.Codes));
  }
}

// The number in the text comes from the length of the code list: two codes give "2 銘柄". The whole
// text is compared, including line breaks and the descriptions of the two buttons.
TEST(ArchiveDays, ShortageWarningText) {
  EXPECT_EQ(TDialogPhases::ShortageText({QStringLiteral("1301"), QStringLiteral("1305")}),
            QStringLiteral("　　*** 株価の準備不足でしょう ***\n\n銘柄[ 1301,1305 ]\n[ 2 銘柄]の株価がありません\n\n"
                           "事前に「株価インストール」の実行をお勧めします\n"
                           "　⇒メニュー[ファイル]→[導入時・株価読込市場変更時の「株価インストール」]\n\n"
                           "[ｷｬﾝｾﾙ]　株価読込を中断する\n"
                           "[無 視]　このまま無視して株価読込を実行する...読込時間が長時間になります"));
}

// The main window as the pool sees it. The job counter goes up and down through this link and is
// read back by RunningWorkers; TearDown expects it to be zero again. CdNams returns the same List
// whatever argument it gets, so a test sets the listed stocks by filling List.
struct TArchiveMain : TMainWindowLink {
  TCdNams List;
  int Count = 0;
  int RunningWorkers() const override { return Count; }
  void IncJobCount() override { ++Count; }
  void DecJobCount() override { --Count; }
  bool JobStart(int, int, bool) override { return true; }
  TCdNams CdNams(int) override { return List; }
};

// The pool with its web-read workers recorded and counted to their end.
struct TArchivePool : TReadPool {
  QStringList Starts;
  int Started = 0;
  // Atomic because the workers' end handlers add to it while TearDown polls it.
  std::atomic<int> Ended{0};
  void StartWorker(const TJobSettingsPtr& settings, const QString& code, int reRead, bool marginOnly, bool noProgress,
                   bool forceUS) override {
    Starts << code;
    auto* w = new TWebThread(settings, code, reRead, marginOnly, noProgress, forceUS);
    ++Started;
    // Set before Start, so that a worker which finishes quickly is still counted.
    w->OnTerminate = [this](TThread&) { ++Ended; };
    w->Start();
  }
};

// Counts the writers and then lets the base class start them, so the price files really are
// written. Labels keeps the texts shown on the two archive lines, oldest first.
struct TRecordingPhases : TDialogPhases {
  int Writers = 0;
  QStringList Labels[2];
  void StartWriter(const TJobSettingsPtr& settings, std::shared_ptr<const TKabukas> rows) override {
    ++Writers;
    TDialogPhases::StartWriter(settings, std::move(rows));
  }
};

// Connects the pool, the dialog phases and the loopback server. A test sets the clock, seeds price
// files, stores zips by day and calls Run; it then compares the requested days, the price files
// and the codes handed to web workers.
class ArchivePhaseTest : public FakeSiteTest {
 protected:
  // The base SetUp must come first, since the site addresses and the archive address below are
  // taken from Dm and Server.
  void SetUp() override {
    FakeSiteTest::SetUp();
    // A global that outlives the test, so it is emptied both here and in TearDown.
    ErrGetKBList.clear();
    ::JPSiteUrl = Dm->Options.JPSiteUrl;
    ::USSiteUrl = Dm->Options.USSiteUrl;
    ::HKSiteUrl = Dm->Options.HKSiteUrl;
    ::ChartApiUrl = Dm->Options.ChartApiUrl;
    ::ArchiveUrl = Server.Url(QStringLiteral("/archive/"));
    ::JPFrom = 2;
    ::StartWebDt = 20;
    ::GetShowForm = true;
    ::ThreadCnt = 2;
    SetMainWindowLink(&Main);
    SetDispatchWait([](int) { QCoreApplication::processEvents(); });
    Pool.Phases = &Phases;
    // The hook runs on each wait of the pool, which lets a test act in the middle of a run; the
    // cancel test depends on it.
    Pool.Wait = [this](int) {
      if (OnWait) OnWait();
      WaitProcessing(1);
    };
    Pool.SaveMaster = [] {};
    Pool.RecordLastRead = [] {};
    Phases.ArchiveLabel = [this](int line, const QString& text) { Phases.Labels[line] << text; };
    // Records the codes that are looked up and knows one new listing, 130A. For other codes it
    // returns false and leaves kb unchanged.
    Phases.LookupListing = [this](const QString& code, TGetKB& kb) {
      Looked << code;
      if (code != QLatin1String("130A")) return false;
      kb.Nam = QStringLiteral("新規上場");
      return true;
    };
    QObject::connect(&Pool, &TReadPool::StatusChanged, [this](const QString& t) { Statuses << t; });
    // Serves the stored zip for the requested path. The lock is released before the answer is
    // sent, so a slow transfer does not hold up a test that is storing another zip.
    Server.OnPrefix("/archive/k_data/", [this](TLoopbackServer::TExchange& ex) {
      QByteArray body;
      {
        std::lock_guard lock(ZipMutex);
        const auto it = Zips.find(ex.Request().Path);
        if (it != Zips.end()) body = it->second;
      }
      // Null means that no zip is stored for the day, which gives the 404 of a holiday or of a day
      // not yet published. A stored but damaged body still goes out with status 200.
      if (body.isNull())
        ex.SendAnswer(404, "<html>404 Not Found</html>");
      else
        ex.SendAnswer(200, body);
    });
    Master.cdsCd->CreateDataSet();
    // 8306 is in the master but not in the list filled below; the test that needs it adds it. 130A
    // is missing from both, which makes it a new listing.
    for (const char* c : {"7203", "6758", "9984", "8306"}) {
      Master.cdsCd->Append();
      Master.cdsCd->FieldByName("Cd")->SetAsString(QString::fromLatin1(c));
      Master.cdsCd->Post();
    }
    Master.cdsCd_CloseOpen();
    for (const char* c : {"7203", "6758", "9984"}) List(c);
  }
  // The workers' end handlers refer to this fixture, so they are waited for, up to 3000 rounds,
  // before the links are removed and the members destroyed.
  void TearDown() override {
    for (int i = 0; i < 3000 && Pool.Ended.load() < Pool.Started; ++i) WaitProcessing(10);
    EXPECT_EQ(Pool.Ended.load(), Pool.Started);
    EXPECT_EQ(Main.Count, 0);
    SetDispatchWait({});
    SetMainWindowLink(nullptr);
    ErrGetKBList.clear();
    FakeSiteTest::TearDown();
  }
  // Price files up to Last, each code's closes just below its archive prices.
  void SeedAll(int last, std::initializer_list<const char*> codes = {"7203", "6758", "9984"}) {
    // The bars cover the weekdays of the 40 days up to last.
    for (const char* code : codes) Seed(QString::fromLatin1(code), Weekdays(last - 40, last, Base(code)));
  }
  // Codes other than the three named ones get 3980, which suits 8306 with its archive prices from
  // 4000.
  static double Base(const char* code) {
    return QByteArray(code) == "7203"   ? 980
           : QByteArray(code) == "6758" ? 1980
           : QByteArray(code) == "9984" ? 2980
                                        : 3980;
  }
  void List(const char* code) { Main.List.push_back({QString::fromLatin1(code), QString::fromLatin1(code), 0}); }
  // Japan time.
  static void Clock(int y, int m, int d, int h, int min) {
    // The arguments are captured by value, so the clock stands still at this moment for the whole
    // run.
    SetMarketClock([=] { return QDateTime(QDate(y, m, d), QTime(h, min), QTimeZone("Asia/Tokyo")); });
  }
  static int D(int y, int m, int d) { return static_cast<int>(EncodeDate(y, m, d)); }
  static QByteArray DateField(int day) { return FormatDateTime(QStringLiteral("yyyy/mm/dd"), day).toLatin1(); }
  // The day's zip: a line per code at the price Base + the day's distance from Wed.
  void Zip(int day, std::vector<std::pair<const char*, double>> prices, int lineDay = 0) {
    QByteArray csv;
    // A price of 1000 becomes 1000, 1005, 995, 1000. With lineDay left at 0 the lines carry the
    // zip's own day; another value puts that date into the lines while the file names keep the
    // day.
    for (const auto& [code, price] : prices)
      csv +=
          ArchiveLine(DateField(lineDay ? lineDay : day).constData(), code, price, price + 5, price - 5, price, 1000);
    ZipBytes(day, MakeZip({{ArchiveCsvName(day).toLatin1(), csv}}));
  }
  // The key is built with the same ArchiveDayUrl that names the day's address, so it equals the
  // path the server sees. Storing a day again replaces its earlier body.
  void ZipBytes(int day, const QByteArray& bytes) {
    const QString url = ArchiveDayUrl(QStringLiteral("/archive"), day);
    std::lock_guard lock(ZipMutex);
    Zips[url.toLatin1()] = bytes;
  }
  // Gives the zip names in the order requested, counted from the start of the test and not from
  // the last Run.
  QList<QByteArray> ArchiveDays() const {
    QList<QByteArray> out;
    for (const QByteArray& t : TargetsWith("/archive/k_data/")) out << t.mid(t.lastIndexOf('/') + 1);
    return out;
  }
  // A missing bar gives a zero price, so a comparison fails with a readable value instead of an
  // exception from at().
  Currency Close(const char* code, int day) const {
    const auto rows = ReadRows(PricePath(QString::fromLatin1(code), QStringLiteral("d")));
    return rows.count(day) ? rows.at(day).Ed : Currency();
  }
  // The result mark in the pool's row for the code, or an empty text if the pool has no such row.
  QString Mark(const char* code) const {
    const int i = Pool.FindRow(QString::fromLatin1(code));
    return i < 0 ? QString() : Pool.Rows()[static_cast<size_t>(i)].Ret;
  }
  void Run() {
    Pool.SetMode(0);
    Pool.Run();
  }

  TArchiveMain Main;
  TArchivePool Pool;
  TRecordingPhases Phases;
  TLibDmF Master;
  QStringList Looked, Statuses;
  std::function<void()> OnWait;
  // Guards Zips, which the test fills and the server's handler reads.
  std::mutex ZipMutex;
  std::map<QByteArray, QByteArray> Zips;
};

// Reading begins at the day of the last seeded bar, not the day after: files up to Monday and a
// clock at Wednesday 20:00 request Monday, Tuesday and Wednesday. A missing day in the middle is
// passed over and reported as a status; a missing last day sets the message.
TEST_F(ArchivePhaseTest, DaysReadByTheClockAndTheMissingDays) {
  const int mon = D(2024, 3, 4), tue = mon + 1, wed = mon + 2, thu = mon + 3, fri = mon + 4;
  const struct {
    const char* Name;
    int Day, H, Min;  // the clock
    int SeedTo;       // the files' last confirmed bar
    std::vector<int> Zips;
    std::vector<int> Requested;
    const char* Message;
    bool Written;  // the last zip's bars are in the files
  } cases[] = {
      {"19:59 ends at the previous business day", wed, 19, 59, mon, {mon, tue, wed}, {mon, tue}, "", true},
      {"20:00 includes today", wed, 20, 0, mon, {mon, tue, wed}, {mon, tue, wed}, "", true},
      {"weekends skipped", D(2024, 3, 12), 21, 0, fri, {fri, fri + 3, fri + 4}, {fri, fri + 3, fri + 4}, "", true},
      {"a Wednesday holiday", fri, 21, 0, mon, {mon, tue, thu, fri}, {mon, tue, wed, thu, fri}, "", true},
      {"the last day missing",
       wed,
       21,
       0,
       mon,
       {mon, tue},
       {mon, tue, wed},
       "無尽蔵の株価読込(Zip)失敗\n\n「2024/03/06」株価は準備されていません\n時刻が早すぎるか\n祝日かもしれません",
       true},
      {"everything read already",
       wed,
       19,
       0,
       wed,
       {mon, tue, wed},
       {},
       "無尽蔵「2024/03/06」まで株価は読込済です (新規追加なし)",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Clock(2024, 3, DayOf(c.Day), c.H, c.Min);
    // The cases share one server, so earlier requests must be finished before the count is taken;
    // the entries from seen onwards then belong to this case.
    Server.Settle();
    const auto seen = Server.Requests().size();
    {
      std::lock_guard lock(ZipMutex);
      Zips.clear();
    }
    // Writes the files anew, because the previous case has already added bars to them.
    SeedAll(c.SeedTo);
    // The price shows the day: 6758 costs 2000 on Monday, 2002 on Wednesday and 2008 on Tuesday of
    // the next week.
    for (int z : c.Zips) Zip(z, {{"7203", 1000.0 + z - mon}, {"6758", 2000.0 + z - mon}, {"9984", 3000.0 + z - mon}});
    Statuses.clear();
    Run();
    QList<QByteArray> days;
    for (size_t i = seen; i < Server.Requests().size(); ++i) {
      const QByteArray t = Server.Requests()[i].Target;
      if (t.contains("/archive/")) days << t.mid(t.lastIndexOf('/') + 1);
    }
    QList<QByteArray> expected;
    for (int d : c.Requested) expected << ArchiveZipName(d).toLatin1();
    EXPECT_EQ(days, expected);
    EXPECT_EQ(Phases.ArchiveMessage(), QString::fromUtf8(c.Message));
    EXPECT_FALSE(Pool.Aborted());
    EXPECT_TRUE(Pool.Starts.isEmpty()) << "every stock served by the archive: " << Pool.Starts.join(',').toStdString();
    // With Wednesday requested but missing this is Tuesday, so the close expected for 6758 is
    // 2001.
    int last = 0;  // the last day both asked for and there
    for (int d : c.Requested)
      if (std::find(c.Zips.begin(), c.Zips.end(), d) != c.Zips.end()) last = d;
    if (c.Written) {
      EXPECT_EQ(Close("6758", last), Currency(2000.0 + last - mon));
      EXPECT_EQ(Mark("6758"), QStringLiteral("◎"));
    }
    if (QString::fromUtf8(c.Name).contains(QStringLiteral("holiday"))) {
      EXPECT_TRUE(Statuses.join('|').contains(QStringLiteral("無尽蔵の株価読込(Zip)失敗")));
      EXPECT_EQ(Close("7203", thu), Currency(1000.0 + thu - mon)) << "the day after the holiday is read";
    }
    // When everything has been read already no transfer takes place, so the closing label is not
    // expected.
    if (!c.Requested.empty()) EXPECT_EQ(Phases.Labels[1].back(), QStringLiteral("無尽蔵の処理完了"));
  }
  EXPECT_EQ(Phases.Labels[0].back(), QStringLiteral("[2024/03/06]まで読込済"));
}

// A stock is written from the archive if it has a valid line on all the days read. 7203 and 6758
// do; the others each break this in a different way and must go to the web workers.
TEST_F(ArchivePhaseTest, MarketReadFillsTheFilesAndLeavesTheRestToTheWebRead) {
  const int mon = D(2024, 3, 4), tue = mon + 1;
  Clock(2024, 3, 6, 21, 0);
  List("8306");
  SeedAll(mon);
  SeedAll(Wed, {"8306"});  // its file is ahead of the archive
  Zip(mon, {{"7203", 1000}, {"6758", 2000}, {"9984", 3000}, {"8306", 4000}});
  Zip(tue, {{"7203", 1001}, {"6758", 2001}, {"8306", 4001}});  // 9984 missing
  Zip(Wed, {{"7203", 1002}, {"6758", 2002}, {"9984", 3002}, {"130A", 500}});
  // Built by hand because one line has to carry the date of another day, while Zip gives all its
  // lines the same date.
  ZipBytes(Wed, MakeZip({{ArchiveCsvName(Wed).toLatin1(),
                          ArchiveLine("2024/03/06", "7203", 1002, 1007, 997, 1002, 1000) +
                              ArchiveLine("2024/03/06", "6758", 2002, 2007, 1997, 2002, 1000) +
                              ArchiveLine("2024/03/06", "9984", 3002, 3007, 2997, 3002, 1000) +
                              ArchiveLine("2024/03/05", "8306", 4001, 4006, 3996, 4001, 1000) +  // another day's: refused
                              ArchiveLine("2024/03/06", "130A", 500, 505, 495, 500, 1000)}}));
  // Bars for the quote sites, for the three codes that the web workers are expected to fetch.
  TableBars("9984", Weekdays(Wed - 40, Wed, 2980));
  TableBars("8306", Weekdays(Wed - 40, Wed, 3980));
  TableBars("130A", Weekdays(Wed - 40, Wed, 50));
  Run();
  EXPECT_EQ(ArchiveDays(), (QList<QByteArray>{"T240304.zip", "T240305.zip", "T240306.zip"}));
  for (int day : {tue, Wed}) {
    EXPECT_EQ(Close("7203", day), Currency(1000 + day - mon));
    EXPECT_EQ(Close("6758", day), Currency(2000 + day - mon));
  }
  // The last weekly and monthly bars both end with Wednesday, so their close is the daily 1002.
  const auto weeks = ReadRows(PricePath(QStringLiteral("7203"), QStringLiteral("w")));
  EXPECT_EQ(weeks.rbegin()->second.Ed, Currency(1002)) << "the weekly file rebuilt";
  EXPECT_EQ(ReadRows(PricePath(QStringLiteral("7203"), QStringLiteral("m"))).rbegin()->second.Ed, Currency(1002));
  EXPECT_EQ(Mark("7203"), QStringLiteral("◎"));
  // Sorted because the set of codes matters here, not the order in which the workers started.
  Pool.Starts.sort();
  // 9984 has no line on Tuesday, the Wednesday line of 8306 is dated the 5th, and 130A has no
  // earlier file.
  EXPECT_EQ(Pool.Starts, (QStringList{"130A", "8306", "9984"}))
      << "missing on a day, dated another day, newly listed: read from the sites";
  EXPECT_EQ(Close("9984", Wed), Currency(Weekdays(Wed - 40, Wed, 2980).back().Ed))
      << "from the web, not the archive's rows";
  EXPECT_EQ(Phases.NewListings(), QStringList{"130A"});
  EXPECT_EQ(Looked, QStringList{"130A"}) << "codes in the master are not looked up";
  const int row = Pool.FindRow(QStringLiteral("130A"));
  ASSERT_GE(row, 0);
  EXPECT_EQ(Pool.Rows()[static_cast<size_t>(row)].Nam, QStringLiteral("新規上場"));
  // The first two parts stay empty; the new listing is reported in the third.
  EXPECT_EQ(Phases.ClosingParts(),
            (QStringList{QString(), QString(), QStringLiteral("銘柄マスタへ簡易登録しました\n130A")}));
  EXPECT_EQ(Phases.Writers, 1);
  EXPECT_EQ(Phases.Labels[0].back(), QStringLiteral("[2024/03/04, 05, 06]"));
  // The line of another day is no row of the day.
  EXPECT_TRUE(Phases.Labels[1].contains(QStringLiteral("[10 Rec] 更新中"))) << Phases.Labels[1].join('|').toStdString();
  EXPECT_GE(Pool.Pages(), 3);
  // No temporary file may be left beside the finished price file.
  EXPECT_FALSE(QFile::exists(Dat() + "7203.tmp"));
}

// Ten of the thirteen listed stocks have no price file, which brings up the warning before the
// first transfer. The answer false ends the whole run, while true continues with the archive.
TEST_F(ArchivePhaseTest, ShortageWarningAndItsCancel) {
  Clock(2024, 3, 6, 21, 0);
  SeedAll(Wed - 1);
  // List copies the text, so the temporary byte array may vanish at the end of the statement.
  for (int i = 0; i < 10; ++i) List(QByteArray::number(2000 + i).constData());  // no files
  Zip(Wed - 1, {{"7203", 1000}, {"6758", 2000}, {"9984", 3000}});
  Zip(Wed, {{"7203", 1000}, {"6758", 2000}, {"9984", 3000}});
  QString shown;
  Phases.ConfirmShortage = [&shown](const QString& text) {
    shown = text;
    return false;
  };
  Run();
  EXPECT_TRUE(shown.startsWith(QStringLiteral("　　*** 株価の準備不足でしょう ***"))) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral("[ 10 銘柄]の株価がありません")));
  EXPECT_TRUE(Pool.Aborted());
  EXPECT_TRUE(ArchiveDays().isEmpty());
  EXPECT_TRUE(Pool.Starts.isEmpty()) << "the whole run ends";

  ErrGetKBList.clear();
  Phases.ConfirmShortage = [](const QString&) { return true; };  // Ignore
  Run();
  EXPECT_FALSE(Pool.Aborted());
  // The cancelled run requested nothing, so both entries, Tuesday and Wednesday, come from the
  // second run.
  EXPECT_EQ(ArchiveDays().size(), 2);
}

// A zip that cannot be unpacked stops the day loop with a message and keeps the stocks from the
// web read. A readable zip without usable lines does not stop it; the stocks then lack a day and
// go to the web workers.
TEST_F(ArchivePhaseTest, BrokenZipsAndCsvsWriteNothing) {
  Clock(2024, 3, 6, 21, 0);
  const QByteArray goodCsv = ArchiveLine("2024/03/05", "7203", 1000, 1005, 995, 1000, 10);
  // The damaged cases are derived from this sound zip and CSV, so the damage alone explains the
  // failure. The cut removes the end of the zip, where its directory is.
  const QByteArray goodZip = MakeZip({{"T240305.csv", goodCsv}});
  const struct {
    const char* Name;
    QByteArray Body;
    const char* Message;
  } cases[] = {
      {"not a zip", "PK\x03\x04 garbage", "無尽蔵の解凍(Csv)失敗"},
      {"cut short", goodZip.left(goodZip.size() - 30), "無尽蔵の解凍(Csv)失敗"},
      {"the entry in a folder", MakeZip({{"x/T240305.csv", goodCsv}}), "無尽蔵の解凍(Csv)失敗"},
      {"a CSV of noise", MakeZip({{"T240305.csv", QByteArray("\x01\x02,,\xff\xfe\n;;;\n", 12)}}), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    {
      std::lock_guard lock(ZipMutex);
      Zips.clear();
    }
    // The files end on Monday, for which no zip is stored. That day gives a 404 and is passed
    // over, so the loop does reach Tuesday's damaged zip.
    SeedAll(Wed - 2);
    const auto before = ReadRows(PricePath(QStringLiteral("7203"), QStringLiteral("d")));
    ZipBytes(Wed - 1, c.Body);
    Zip(Wed, {{"7203", 1002}, {"6758", 2002}, {"9984", 3002}});
    // The pool is shared by the cases, and the noise case adds three starts of its own.
    Pool.Starts.clear();
    Run();
    EXPECT_EQ(Phases.Writers, 0) << "no archive rows";
    if (*c.Message) {
      EXPECT_EQ(Phases.ArchiveMessage(), QString::fromUtf8(c.Message));
      // ArchiveDays also holds the requests of earlier cases, so just the last one is checked:
      // Wednesday's sound zip was not asked for.
      EXPECT_EQ(ArchiveDays().back(), QByteArray("T240305.zip")) << "the day loop stops";
      EXPECT_TRUE(Pool.Starts.isEmpty()) << "stocks not served are not read from the web then";
    } else {
      EXPECT_EQ(Pool.Starts.size(), 3) << "a day without their lines leaves the stocks to the web read";
    }
    EXPECT_EQ(ReadRows(PricePath(QStringLiteral("7203"), QStringLiteral("d"))).size(), before.size());
  }
}

TEST_F(ArchivePhaseTest, CancelEndsTheTransferAtOnce) {
  Clock(2024, 3, 6, 21, 0);
  SeedAll(Wed - 1);
  const QByteArray before = ReadFileBytes(PricePath(QStringLiteral("7203"), QStringLiteral("d")));
  // Set in the server's handler and read in the pool's wait, hence atomic.
  std::atomic<bool> sending{false};
  Server.On(ArchiveDayUrl(QStringLiteral("/archive"), Wed - 1).toLatin1(), [&sending](TLoopbackServer::TExchange& ex) {
    // Set before the first byte goes out. The announced 100,000,000 bytes keep the transfer from
    // completing before the cancel arrives.
    sending = true;
    TLoopbackServer::Stream("HTTP/1.1 200 OK\r\nContent-Length: 100000000\r\n\r\n", -1, 1024, 10)(ex);
  });
  OnWait = [this, &sending] {
    // The second condition keeps Cancel from being called again on later waits.
    if (sending.load() && !JobCancelled.load()) Pool.Cancel();
  };
  Run();
  EXPECT_TRUE(JobCancelled.load());
  // Without the cancel Wednesday's zip would have been requested next.
  EXPECT_EQ(ArchiveDays(), (QList<QByteArray>{"T240305.zip"}));
  EXPECT_EQ(Phases.Writers, 0);
  EXPECT_EQ(ReadFileBytes(PricePath(QStringLiteral("7203"), QStringLiteral("d"))), before);
  // The closing label appears after a cancel too, so the dialog line does not stay at a transfer
  // text.
  EXPECT_EQ(Phases.Labels[1].back(), QStringLiteral("無尽蔵の処理完了"));
}

}  // namespace
