// Reading one stock against quote sites on the loopback server: where the
// read starts, which source and fall-back, the full read after a split, the
// margin rules and merge, cancel and failures, and what is left on disk.
#include <gtest/gtest.h>

#include <QDir>

#include "FakeSites.h"
#include "download/DayRows.h"
#include "download/WebProgress.h"

namespace {

// Runs GetKabuka for one stock at a time against scripted quote sites, then checks the requests,
// the returned TGetKB and the files on disk. The stored daily file decides how the read begins: a
// short, absent or unreadable one leads to a full read, a longer one to an update from its last
// confirmed bar. After the bars come, where they apply, the quote page, the margin merge and the
// weekly and monthly rebuild, and a cancel can fall between them. Options, site flags, the cancel
// flag and today's date outlive a read, so loops that change them set them again.
const int Wed = Day(2024, 3, 6);      // today in these tests
const int DefFrom = Day(2023, 3, 6);  // today minus one year (AllWebYear 1)
const QString Toyota = QStringLiteral("7203");

class KabukaTest : public FakeSiteTest {
 protected:
  TGetKB Read(const QString& code, int reRead = 0, bool forceUS = false) {
    TGetKB kb;
    Dm->GetKabuka(code, reRead, forceUS, kb);
    return kb;
  }
  bool HasFile(const QString& code, const char* ext) const {
    return QFile::exists(PricePath(code, QString::fromLatin1(ext)));
  }
  // The period1 day of each chart request of Symbol.
  QList<int> ChartStarts(const QByteArray& symbol) const {
    QList<int> out;
    // The question mark ends the symbol, so that a longer symbol with the same beginning does not
    // match. period1 is in seconds, and UnixDay makes it a day number.
    for (const QByteArray& t : TargetsWith("/chart/v8/finance/chart/" + symbol + "?")) {
      const QUrlQuery q(QString::fromLatin1(t.mid(t.indexOf('?') + 1)));
      out.push_back(UnixDay(q.queryItemValue(QStringLiteral("period1")).toLongLong()));
    }
    return out;
  }
  bool MarginAsked() const { return !TargetsWith("styl=margin").isEmpty(); }
};

// The 45 weekdays from 4 January to 6 March fall into 10 weeks and 3 months, which are the row
// counts expected of the two rebuilt files. EdD0 is the close of the bar before the last.
TEST_F(KabukaTest, NewCodeGetsDailyWeeklyAndMonthlyFiles) {
  ChartBars("7203.T", Weekdays(Day(2024, 1, 4), Wed));
  MarginRows("7203", {{Day(2024, 2, 23), 1000, 5000, 100, -200, 5}});  // a Friday holiday
  const TGetKB kb = Read(Toyota);
  EXPECT_EQ(ChartStarts("7203.T"), QList<int>{DefFrom}) << "a new code is read in full";
  const auto days = ReadRows(PricePath(Toyota, QStringLiteral("d")));
  ASSERT_EQ(days.size(), Weekdays(Day(2024, 1, 4), Wed).size());
  EXPECT_EQ(kb.Ret, static_cast<int>(days.size()));
  EXPECT_EQ(kb.Kind, 4);
  EXPECT_EQ(kb.Cd, Toyota);
  EXPECT_EQ(kb.ReadDt, Wed);
  EXPECT_EQ(kb.FirstDt, Day(2024, 1, 4));
  EXPECT_EQ(kb.EndDt, Wed);
  EXPECT_EQ(kb.EdD, days.at(Wed).Ed);
  EXPECT_EQ(kb.EdD0, days.at(Wed - 1).Ed);
  EXPECT_GT(kb.EdW, Currency());
  EXPECT_GT(kb.EdM, Currency());
  EXPECT_GT(kb.Up, 0);
  EXPECT_EQ(ReadRows(PricePath(Toyota, QStringLiteral("w"))).size(), 10u);  // weeks of 1 Jan .. 4 Mar
  EXPECT_EQ(ReadRows(PricePath(Toyota, QStringLiteral("m"))).size(), 3u);
  // More than five bars read: the margin table follows and is merged; the
  // holiday's report lands on Monday and is carried forward.
  EXPECT_TRUE(MarginAsked());
  EXPECT_EQ(days.at(Day(2024, 2, 26)).Kz, Currency(5000));
  EXPECT_EQ(days.at(Wed).Kz, Currency(5000));
  EXPECT_EQ(days.at(Wed).Sb, Currency(5));
  EXPECT_EQ(days.at(Day(2024, 2, 22)).Kz, Currency());
  EXPECT_EQ(kb.KzW, Currency(5000));
  EXPECT_FALSE(QFile::exists(Dat() + "7203.tmp")) << "the margin scratch file is removed";
}

TEST_F(KabukaTest, WhereTheReadStarts) {
  // 50 bars, the last three made from live quotes (no adjusted close).
  std::vector<TFakeBar> bars = Weekdays(Day(2023, 12, 1), Day(2024, 2, 8));
  ASSERT_EQ(bars.size(), 50u);
  // A zero Ch marks a bar as unconfirmed, so of indexes 0 to 49 the last confirmed one is 46,
  // Monday 5 February. ReRead counts back from there: 46 - 5 = 41 is 29 January, and 80 is held at
  // the first row.
  for (size_t i = 47; i < 50; ++i) bars[i].Ch = 0;
  const struct {
    const char* Name;
    int Rows;  // seeded rows; 0 none, -1 an unreadable file
    int ReRead;
    int ExpectedStart;
  } cases[] = {
      {"update from the last confirmed bar", 50, 0, bars[46].Day},
      {"re-read five confirmed bars", 50, 5, bars[41].Day},
      {"re-read more rows than the file has", 50, 80, bars[0].Day},
      {"fewer than 40 rows: a full read", 39, 0, DefFrom},
      {"no file: a full read", 0, 0, DefFrom},
      {"an unreadable file: a full read", -1, 0, DefFrom},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // The three files go before each case, since a file left by the last one would turn the cases
    // without a file into updates.
    for (const char* ext : {"d", "w", "m"}) QFile::remove(PricePath(Toyota, QString::fromLatin1(ext)));
    if (c.Rows > 0) Seed(Toyota, {bars.begin(), bars.begin() + c.Rows});
    if (c.Rows < 0) {
      QFile f(PricePath(Toyota, QStringLiteral("d")));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("not a price file");
    }
    const auto before = ChartStarts("7203.T").size();
    Read(Toyota, c.ReRead);
    const QList<int> starts = ChartStarts("7203.T");
    ASSERT_EQ(starts.size(), before + 1);
    EXPECT_EQ(starts.back(), c.ExpectedStart);
    if (c.Rows == 50) EXPECT_EQ(Dm->LastDt, bars[46].Day) << "the last confirmed bar, for the split test";
  }
  // The unreadable file was set aside, not lost.
  EXPECT_TRUE(QFile::exists(PricePath(Toyota, QStringLiteral("d")) + ".bad"));
}

// Two kinds of nothing are told apart: a symbol the interface reports as unknown gives -1, empty
// answers give 0. Neither creates a price file or leaves a scratch file.
TEST_F(KabukaTest, NothingReadLeavesNoFiles) {
  Unknown("7203.T");  // the interface does not know it
  const TGetKB unknown = Read(Toyota);
  EXPECT_EQ(unknown.Ret, -1);
  // The second code gets empty answers from both sources.
  const TGetKB empty = Read(QStringLiteral("6758"));
  EXPECT_EQ(empty.Ret, 0);
  for (const QString& code : {Toyota, QStringLiteral("6758")})
    for (const char* ext : {"d", "w", "m"}) EXPECT_FALSE(HasFile(code, ext)) << code.toStdString() << ext;
  EXPECT_TRUE(QDir(Dat()).entryList(QDir::Files).isEmpty());
}

// The newest row is Friday 8 March while today is the 6th, so the read returns before its first
// request. The seeded weekly file has a single row; a rebuild from these daily bars would give 10,
// which is how the last check tells that none took place.
TEST_F(KabukaTest, BarsBeyondTodayEndTheReadAtOnce) {
  Seed(Toyota, Weekdays(Day(2024, 1, 4), Day(2024, 3, 8)));  // up to Friday, two days ahead
  const TGetKB kb = Read(Toyota);
  EXPECT_TRUE(Targets().isEmpty());
  EXPECT_EQ(kb.Ret, 0);
  EXPECT_EQ(kb.ReadDt, Day(2024, 3, 8));
  EXPECT_TRUE(HasFile(Toyota, "d"));
  EXPECT_EQ(ReadRows(PricePath(Toyota, QStringLiteral("w"))).size(), 1u) << "nothing rebuilt";
}

TEST_F(KabukaTest, SourceAndFallBack) {
  const struct {
    const char* Name;
    const char* Code;
    // JPFrom 4 asks the chart interface first and 2 the history table. For US stocks USFrom 2
    // means the chart interface, 0 the US table and 1 the Japanese site. HKfromUS 1 makes a
    // Chinese code follow USFrom, so 0386.HK with USFrom 0 starts at the US table.
    int JPFrom, USFrom, HKfromUS;
    // Sends the code to the US table whatever JPFrom says, and leaves out the second source.
    bool ForceUS;
    QList<QByteArray> Expected;  // the request paths, in order
  } cases[] = {
      {"Japanese stock, chart interface first",
       "7203",
       4,
       2,
       2,
       false,
       {"/chart/v8/finance/chart/7203.T", "/jp/quote/7203/history"}},
      {"Japanese stock, history table first",
       "7203",
       2,
       2,
       2,
       false,
       {"/jp/quote/7203/history", "/chart/v8/finance/chart/7203.T"}},
      {"US stock, chart interface first",
       "AAPL",
       2,
       2,
       2,
       false,
       {"/chart/v8/finance/chart/AAPL", "/us/quote/AAPL/history/"}},
      {"US stock, US table first", "AAPL", 2, 0, 2, false, {"/us/quote/AAPL/history/", "/chart/v8/finance/chart/AAPL"}},
      {"US stock from the Japanese site",
       "AAPL",
       2,
       1,
       2,
       false,
       {"/jp/quote/AAPL/history", "/chart/v8/finance/chart/AAPL"}},
      {"Chinese stock, chart interface first",
       "0386.HK",
       2,
       2,
       2,
       false,
       {"/chart/v8/finance/chart/0386.HK", "/hk/quote/0386.HK/history/"}},
      {"Chinese stock read as a US stock",
       "0386.HK",
       2,
       0,
       1,
       false,
       {"/us/quote/0386.HK/history/", "/chart/v8/finance/chart/0386.HK"}},
      {"rate, Japanese table then chart interface",
       "USDJPY=X",
       2,
       2,
       2,
       false,
       {"/jp/quote/USDJPY=X/history", "/chart/v8/finance/chart/JPY=X"}},
      {"forced US source: no second source", "7203", 4, 0, 2, true, {"/us/quote/7203/history/"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const QString code = QString::fromLatin1(c.Code);
    // 4 January to 1 March gives 42 bars, past the 40 an update needs; a full read would not try a
    // second source. No bars are scripted, so the first source brings nothing and the second is
    // asked too.
    Seed(code, Weekdays(Day(2024, 1, 4), Day(2024, 3, 1)));  // an update read
    Dm->Options.JPFrom = c.JPFrom;
    Dm->Options.USFrom = c.USFrom;
    Dm->Options.HKfromUS = c.HKfromUS;
    const auto before = Server.Requests().size();
    EXPECT_EQ(Read(code, 0, c.ForceUS).Ret, 0);
    QList<QByteArray> paths;
    const auto all = Server.Requests();
    for (size_t i = before; i < all.size(); ++i) paths.push_back(QByteArray::fromPercentEncoding(all[i].Path));
    EXPECT_EQ(paths, c.Expected);
  }
}

TEST_F(KabukaTest, NoFallBackAfterALimitACancelOrAFullRead) {
  const struct {
    const char* Name;
    const char* Code;
    bool Seeded;  // false: a new code, read in full
  } cases[] = {
      {"the site answers with its read limit", "7203", true},
      {"the job is cancelled during the first read", "6758", true},
      {"a full read", "9984", false},
  };
  Answer("7203.T", "<html>Too Many Requests</html>");
  // The cancel comes while the request is being served, so the read meets it between its first
  // source and the fall-back.
  OnRequest("6758.T", [] { JobCancelled = true; });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // The first case clears a site flag and the second sets the cancel flag; both would carry over
    // into the next case.
    SetSitesOk(true);
    JobCancelled = false;
    const QString code = QString::fromLatin1(c.Code);
    if (c.Seeded) Seed(code, Weekdays(Day(2024, 1, 4), Day(2024, 3, 1)));
    EXPECT_EQ(Read(code).Ret, 0);
    EXPECT_EQ(TargetsWith("/chart/v8/finance/chart/" + code.toLatin1() + ".T").size(), 1);
    EXPECT_TRUE(TargetsWith("/jp/quote/" + code.toLatin1()).isEmpty());
    if (&c == cases) EXPECT_FALSE(SiteOkUS.load()) << "the limit page cleared the interface's flag";
  }
}

TEST_F(KabukaTest, SplitInAnUpdateReadsTheWholeHistoryAgain) {
  const struct {
    const char* Name;
    int FirstDay;
    // The earlier of DefFrom and the file's first day. A file from 1 November 2023 is read again
    // from 6 March 2023, one from 1 November 2022 from its own first day, so that no old row keeps
    // a price from before the split.
    int ExpectedSecondStart;
  } cases[] = {
      {"file younger than a full read", Day(2023, 11, 1), DefFrom},
      {"file older than a full read", Day(2022, 11, 1), Day(2022, 11, 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const QString code = QString::number(7000 + c.FirstDay % 1000);
    const QByteArray symbol = code.toLatin1() + ".T";
    Seed(code, Weekdays(c.FirstDay, Day(2024, 2, 29)));
    // The third argument puts a split on 4 March, inside the update that starts at 29 February.
    // The first request meets it and the second one fetches the history.
    ChartBars(symbol, Weekdays(c.FirstDay, Wed), Day(2024, 3, 4));
    const TGetKB kb = Read(code);
    EXPECT_EQ(ChartStarts(symbol), (QList<int>{Day(2024, 2, 29), c.ExpectedSecondStart}));
    // The margin table has the same path but asks with styl, so the from in the pattern keeps it
    // out of this check.
    EXPECT_TRUE(TargetsWith("/jp/quote/" + code.toLatin1() + "/history?from").isEmpty()) << "no fall-back";
    EXPECT_GT(kb.Ret, 40);
    EXPECT_EQ(kb.ReadDt, Wed);
  }
}

TEST_F(KabukaTest, WhenTheMarginTableIsRead) {
  const struct {
    const char* Name;
    // 0 reads the margin table for five bars or more alone, 1 even for two bars, 2 also for a
    // Monday or Tuesday bar. The last confirmed bar is read again and counts: 29 February to 6
    // March makes five.
    int WebSinyo;
    int Today;       // a bar every weekday up to today
    int LastSeeded;  // the last bar before the read
    bool Expected;
  } cases[] = {
      {"never, a Monday among few bars", 0, Day(2024, 3, 4), Day(2024, 3, 1), false},
      {"never, but five bars", 0, Wed, Day(2024, 2, 29), true},
      {"always, no Monday or Tuesday", 1, Day(2024, 3, 8), Day(2024, 3, 7), true},
      {"when needed, a Monday bar", 2, Day(2024, 3, 4), Day(2024, 3, 1), true},
      {"when needed, no Monday or Tuesday", 2, Day(2024, 3, 8), Day(2024, 3, 7), false},
      {"when needed, five or more bars", 2, Day(2024, 3, 8), Day(2024, 3, 1), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const QString code = QStringLiteral("%1").arg(1300 + (&c - cases));
    const QDate today = DateToQDate(c.Today);
    SetToday(today.year(), today.month(), today.day());
    Dm->Options.WebSinyo = c.WebSinyo;
    Seed(code, Weekdays(Day(2024, 1, 4), c.LastSeeded));
    ChartBars(code.toLatin1() + ".T", Weekdays(Day(2024, 1, 4), c.Today));
    EXPECT_GT(Read(code).Ret, 0);
    EXPECT_EQ(!TargetsWith("/jp/quote/" + code.toLatin1() + "/history?styl=margin").isEmpty(), c.Expected);
  }
}

TEST_F(KabukaTest, MarginOnlyModeReadsMarginsAndRebuildsWeeksAndMonths) {
  Dm->MarginOnly = true;
  Seed(Toyota, Weekdays(Day(2023, 9, 1), Day(2024, 3, 5)));
  // A stale weekly bar that the daily file does not hold goes with the rebuild.
  TPriceRec stale;
  stale.Dt = Day(2020, 1, 6);
  stale.St = stale.Hi = stale.Lo = stale.Ed = stale.Ch = Currency(1);
  WritePriceFile(PricePath(Toyota, QStringLiteral("w")), {stale}, false);
  MarginRows("7203", {{Day(2024, 2, 16), 900, 4000, 0, 0, 4.44}, {Day(2024, 2, 23), 1000, 5000, 100, 1000, 5}});
  const TGetKB kb = Read(Toyota);
  EXPECT_TRUE(TargetsWith("/chart/").isEmpty());
  EXPECT_EQ(TargetsWith("/jp/"), QList<QByteArray>{"/jp/quote/7203/history?styl=margin&page=1"});
  EXPECT_EQ(kb.Ret, 2) << "the margin rows";
  EXPECT_EQ(kb.ReadDt, Day(2024, 3, 5));
  const auto weeks = ReadRows(PricePath(Toyota, QStringLiteral("w")));
  EXPECT_EQ(weeks.count(Day(2020, 1, 6)), 0u);
  EXPECT_EQ(weeks.begin()->first, Day(2023, 9, 1));
  EXPECT_EQ(weeks.rbegin()->second.Kz, Currency(5000));
  EXPECT_EQ(ReadRows(PricePath(Toyota, QStringLiteral("d"))).at(Day(2024, 3, 5)).Kz, Currency(5000));

  // The margin window starts at the Monday of the week of the Friday 18
  // weeks back; LastFriday finds that Friday.
  EXPECT_EQ(TWebDmF::LastFriday(18, Wed), Day(2023, 10, 27));
  // The weeks are counted from the Friday on or before the given day. From 6 March that is 1
  // March, and 18 weeks, or 126 days, earlier is 27 October. Friday 8 March with 0 weeks stays
  // itself. A day of 0 stands for today, so one week back from 1 March is 23 February.
  EXPECT_EQ(TWebDmF::LastFriday(0, Day(2024, 3, 8)), Day(2024, 3, 8));
  EXPECT_EQ(TWebDmF::LastFriday(1, 0), Day(2024, 2, 23));

  // Five daily rows or fewer: no margin read, nothing counted.
  Seed(QStringLiteral("6758"), Weekdays(Day(2024, 2, 27), Day(2024, 3, 4)));
  // 27 February to 4 March is exactly five rows, the highest count that is still too few here.
  EXPECT_EQ(Read(QStringLiteral("6758")).Ret, 0);
  EXPECT_TRUE(TargetsWith("6758").isEmpty());
}

// Reports sit on 16 and 23 February and 8 March, the bars on weekdays except the 23rd. The 5000
// therefore moves to Monday the 26th and is carried on to 6 March, past the bar of the 28th, whose
// zero Ch keeps it at 0. The 6000 of 8 March comes after the last bar and reaches none.
TEST_F(KabukaTest, SetKzUzMergesReportsAndCarriesThemOverConfirmedBars) {
  const int fri = Day(2024, 2, 16), holiday = Day(2024, 2, 23), mon = Day(2024, 2, 26);
  std::vector<TFakeBar> bars = Weekdays(Day(2024, 2, 12), Wed, 100, {holiday});
  std::vector<TPriceRec> recs;
  for (const TFakeBar& b : bars) {
    TPriceRec r;
    r.Dt = b.Day;
    r.St = r.Hi = r.Lo = r.Ed = Currency(b.Ed);
    r.Ch = b.Day == Day(2024, 2, 28) ? Currency() : Currency(b.Ch);  // a live-quote bar
    if (b.Day == Day(2024, 2, 13)) r.Kz = Currency(777);             // before the first report: kept
    if (b.Day == Day(2024, 3, 4)) r.Kz = Currency(999);              // stale: replaced
    recs.push_back(r);
  }
  WritePriceFile(PricePath(Toyota, QStringLiteral("d")), recs, false);
  ASSERT_TRUE(Dm->MakeCds(Toyota, QStringLiteral("d"), Dm->cdsKabu, true, false));
  Dm->cdsSinyo->SetFileName(Dat() + "7203.tmp");
  Dm->cdsSinyo->CreateDataSet();
  for (const auto& [day, kz] : {std::pair{fri, 4000}, std::pair{holiday, 5000}, std::pair{Day(2024, 3, 8), 6000}}) {
    TPriceRec m;
    m.Dt = day;
    m.Kz = Currency(kz);
    m.Uz = Currency(kz / 10);
    m.Sb = Currency(kz / 1000);
    WriteDayRow(*Dm->cdsSinyo, m, true);
  }
  Dm->cdsSinyo->Close();
  EXPECT_TRUE(Dm->SetKzUz(Dm->cdsKabu, true));
  Dm->cdsKabu->Close();
  const auto rows = ReadRows(PricePath(Toyota, QStringLiteral("d")));
  const struct {
    const char* Name;
    int Day;
    int Kz;
  } expected[] = {
      {"before every report", Day(2024, 2, 12), 0},
      {"own figure before the first report", Day(2024, 2, 13), 777},
      {"the report's day", fri, 4000},
      {"carried to the next week", Day(2024, 2, 22), 4000},
      {"holiday report on the next trading day", mon, 5000},
      {"live-quote bar passed over", Day(2024, 2, 28), 0},
      {"carried past it", Day(2024, 2, 29), 5000},
      {"stale figure replaced by the carry", Day(2024, 3, 4), 5000},
      {"today", Wed, 5000},
  };
  for (const auto& e : expected) EXPECT_EQ(rows.at(e.Day).Kz, Currency(e.Kz)) << e.Name;
  EXPECT_EQ(rows.at(Wed).Uz, Currency(500));
  EXPECT_EQ(rows.at(Wed).Sb, Currency(5));
}

// A read dialog whose user presses Cancel as a given line shows.
struct TCancellingDialog : TWebProgress {
  QString CancelAt;
  TCancellingDialog() { Shown = true; }
  void StepText(const QString& text) override {
    // The text must match the progress line exactly. If the wording changes, no cancel happens and
    // the check of JobCancelled after the read fails.
    if (text == CancelAt) JobCancelled = true;
  }
};

// The steps after the daily read run in the order quote page, margin merge, rebuild. A cancel
// skips the step it meets and those after it, but the bars already read are stored and counted.
// The eight bars from 26 February to 6 March are enough to make the margin table due.
TEST_F(KabukaTest, CancelStillStoresTheFiles) {
  TCancellingDialog dialog;
  SetWebProgress(&dialog);
  // Without this the quote page would not be asked, and the first case would have no line to
  // cancel at.
  Dm->Options.WebDetail = true;
  MarginRows("7203", {{Day(2024, 2, 23), 1000, 5000, 100, -200, 5}});
  const struct {
    const char* Name;
    const char* CancelAt;
    bool QuoteAsked, MarginMerged;
  } cases[] = {
      {"before the quote page", "Ｗｅｂリアル読込中", false, false},
      {"before the margin merge", "日足信用残、更新中", true, false},
      {"before the weekly and monthly rebuild", "週足・月足作成中", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    JobCancelled = false;
    dialog.CancelAt = QString::fromUtf8(c.CancelAt);
    // Writes the one-row weekly file again, by which a skipped rebuild is recognised below.
    Seed(Toyota, Weekdays(Day(2024, 1, 4), Day(2024, 2, 26)));
    ChartBars("7203.T", Weekdays(Day(2024, 1, 4), Wed));
    const auto before = Server.Requests().size();
    const TGetKB kb = Read(Toyota);
    EXPECT_TRUE(JobCancelled.load());
    bool quote = false;
    const auto all = Server.Requests();
    for (size_t i = before; i < all.size(); ++i) quote |= all[i].Path == "/jp/quote/7203";
    EXPECT_EQ(quote, c.QuoteAsked);
    const auto days = ReadRows(PricePath(Toyota, QStringLiteral("d")));
    EXPECT_EQ(days.count(Wed), 1u) << "the bars read are stored";
    EXPECT_EQ(days.at(Wed).Kz, c.MarginMerged ? Currency(5000) : Currency());
    EXPECT_EQ(ReadRows(PricePath(Toyota, QStringLiteral("w"))).size(), 1u) << "no rebuild after the cancel";
    EXPECT_GT(kb.Ret, 0) << "the bars were written";
    EXPECT_FALSE(QFile::exists(Dat() + "7203.tmp"));
  }
  // The dialog is a local object, and the global pointer would outlive it.
  SetWebProgress(nullptr);
}

TEST_F(KabukaTest, FailedRebuildCountsAsFailedButKeepsTheBars) {
  std::vector<TFakeBar> bars = Weekdays(Day(2024, 1, 4), Wed);
  // The third bar from the end is Monday 4 March. The daily file takes it, but the weekly build
  // fails on it, so Ret falls to 0 although ReadDt is Wed and the 45 rows are stored. A Ret of 0
  // does not mean that nothing was written.
  bars[bars.size() - 3].NullOpen = true;  // this week's Monday: a bar the weekly build refuses
  ChartBars("7203.T", bars);
  const TGetKB kb = Read(Toyota);
  EXPECT_EQ(kb.Ret, 0);
  EXPECT_EQ(kb.ReadDt, Wed);
  EXPECT_EQ(ReadRows(PricePath(Toyota, QStringLiteral("d"))).size(), bars.size());
}

TEST_F(KabukaTest, QuotePageAddsCompanyFiguresAfterTheRead) {
  // The figures are written as a reader sees them: 10.50倍 behind (連) has to give 10.5, and
  // 16,314,987,460株 has to lose its commas and unit.
  Quote("7203",
        "<html><head><title>トヨタ自動車(株)【7203】：株価</title></head><body>"
        "<div><span>【7203.T】</span><span>東証PRM</span> <span>輸送用機器</span></div>"
        "<div><span class=\"price\">3,050</span><span>前日比</span><span>+50(+1.67%)</span>"
        "<span>リアルタイム株価</span> <span>14:00</span></div>"
        "<dl><dt>始値<span>用語</span></dt><dd>3,000</dd><dt>高値<span>用語</span></dt><dd>3,080</dd>"
        "<dt>安値<span>用語</span></dt><dd>2,990</dd><dt>出来高<span>用語</span></dt><dd>12,345,600株</dd>"
        "<dt>値幅制限<span>用語</span></dt><dd>2,500～3,500(03/06)</dd>"
        "<dt>発行済株式数</dt><dd>16,314,987,460株</dd><dt>PER</dt><dd>(連) 10.50倍</dd></dl></body></html>");
  const struct {
    const char* Name;
    // WebDetailNam does nothing by itself: without WebDetail the page is not asked and Nam stays
    // empty.
    bool WebDetail, WebDetailNam;
    bool Asked;
    const char* Nam;
  } cases[] = {
      {"no quote page", false, true, false, ""},
      {"figures only", true, false, true, ""},
      {"figures and the name", true, true, true, "トヨタ自動車"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Seed(Toyota, Weekdays(Day(2024, 1, 4), Day(2024, 3, 1)));
    ChartBars("7203.T", Weekdays(Day(2024, 1, 4), Wed));
    Dm->Options.WebDetail = c.WebDetail;
    Dm->Options.WebDetailNam = c.WebDetailNam;
    const auto before = Server.Requests().size();
    const TGetKB kb = Read(Toyota);
    QList<QByteArray> paths;
    const auto all = Server.Requests();
    for (size_t i = before; i < all.size(); ++i) paths.push_back(all[i].Path);
    EXPECT_EQ(paths.contains("/jp/quote/7203"), c.Asked);
    if (c.Asked) EXPECT_EQ(paths.indexOf("/jp/quote/7203"), 1) << "right after the daily read";
    EXPECT_EQ(kb.PER, c.Asked ? Currency(10.5) : Currency());
    EXPECT_EQ(kb.Hako, c.Asked ? Currency(16314987460.0) : Currency());
    EXPECT_EQ(kb.Nam, QString::fromUtf8(c.Nam));
    // The four are the bars of 1, 4, 5 and 6 March, since the last stored bar is read again and
    // counts.
    EXPECT_EQ(kb.Ret, 4) << "the quote of a day already read writes nothing";
  }
}

}  // namespace
