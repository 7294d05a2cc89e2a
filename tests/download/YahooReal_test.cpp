// Quote pages of the three sites: the day's bar, the minute bar, the
// company figures, and what makes a page write nothing. The pages are built
// from the sites' markers, one per layout the reader falls back to.
#include <gtest/gtest.h>

#include "MinuteFixture.h"
#include "datastore/chartshared/ChartSwitches.h"

namespace {

// The Japanese quote page of a stock; LimitDate is the date in the price
// limit's parentheses.
QByteArray JpStockPage(const QByteArray& limitDate, const QByteArray& extra = {}) {
  return "<html><head><title>トヨタ自動車(株)【7203】：株価</title></head><body>"
         "<div><span>【7203.T】</span><span>東証PRM</span> <span>輸送用機器</span></div>"
         "<div><span class=\"price\">3,050</span><span>前日比</span><span>+50(+1.67%)</span>"
         "<span>リアルタイム株価</span> <span>14:00</span></div>"
         "<dl><dt>始値<span>用語</span></dt><dd>3,000</dd><dt>高値<span>用語</span></dt><dd>3,080</dd>"
         "<dt>安値<span>用語</span></dt><dd>2,990</dd><dt>出来高<span>用語</span></dt><dd>12,345,600株</dd>"
         "<dt>値幅制限<span>用語</span></dt><dd>2,500～3,500(" +
         limitDate +
         ")</dd>"
         "<dt>発行済株式数</dt><dd>16,314,987,460株</dd><dt>配当利回り</dt><dd>2.13%</dd>"
         "<dt>1株配当</dt><dd>65.00</dd><dt>PER</dt><dd>(連) 10.50倍</dd><dt>PBR</dt><dd>(連) 1.40倍</dd>"
         "<dt>最低購入代金</dt><dd>305,000</dd>" +
         extra + "</dl></body></html>";
}

// The Japanese quote page of an index: the quote's day is the day after the
// previous close's date.
QByteArray JpIndexPage(const QByteArray& prevDate) {
  return "<html><body><div><span>38,100</span><span>前日比</span><span>+100</span>"
         "<span>リアルタイム株価</span><span>14:00</span></div><dl><dt>前日終値</dt><dd>" +
         QByteArray(120, ' ') + "<span>用語</span><span>38,000 (" + prevDate +
         ")</span></dd><dt>始値<span>用語</span></dt><dd>38,010</dd><dt>高値<span>用語</span></dt><dd>38,200</dd>"
         "<dt>安値<span>用語</span></dt><dd>37,900</dd></dl></body></html>";
}

// The US quote page of the current layout; DayRange may be left out.
QByteArray UsPage(int64_t seconds, bool dayRange,
                  const QByteArray& time = "<span>As of 4:00PM EST. Market open.</span>") {
  return "<html><body><script>{\"regularMarketTime\":" + QByteArray::number(seconds) +
         ",\"x\":1}</script>"
         "<fin-streamer data-symbol=\"AAPL\" data-test=\"qsp-price\" data-field=\"regularMarketPrice\" "
         "value=\"100\" active=\"\">100.00</fin-streamer>" +
         time +
         "<table><tr><td>Open</td><td data-test=\"OPEN-value\">99.50</td></tr>"
         "<tr><td>Volume</td><td><fin-streamer data-field=\"regularMarketVolume\" value=\"5000\">5,000"
         "</fin-streamer></td></tr>" +
         (dayRange
              ? QByteArray("<tr><td>Day&#x27;s Range</td><td data-test=\"DAYS_RANGE-value\">98.00 - 101.00</td></tr>")
              : QByteArray()) +
         "<tr><td>Market Cap</td><td data-test=\"MARKET_CAP-value\">2.5T</td></tr>"
         "<tr><td>PE Ratio</td><td data-test=\"PE_RATIO-value\">25.50</td></tr>"
         "<tr><td>Dividend</td><td data-test=\"DIVIDEND_AND_YIELD-value\">0.96 (0.50%)</td></tr></table></body></html>";
}

// The US page of an older layout: the market time as text and the older
// price markers.
QByteArray UsOldPage(const QByteArray& marketTime) {
  return "<html><body><span id=\"yfs_market_time\">" + marketTime +
         "</span><span class=\"time_rtq_ticker\"><span>50.25</span></span>"
         "<span class=\"time_rtq\"><span>4:00PM EST</span></span>"
         "<table><tr><th>Open:</th><td>50.00</td></tr><tr><th>Volume:</th><td>7,000</td></tr>"
         "<tr><th>Day's Range</th><td>49.50</td><td>-</td><td>51.00</td></tr></table></body></html>";
}

QByteArray HkPage(int64_t seconds) {
  return "<html><body><script>{\"regularMarketTime\":" + QByteArray::number(seconds) +
         "}</script><fin-streamer data-test=\"qsp-price\" data-field=\"regularMarketPrice\" active=\"\">322.00"
         "</fin-streamer><span>市場開市。 至 3月5日 4:08PM HKT。</span>"
         "<table><tr><td>開市</td><td>320.00</td></tr><tr><td>成交量</td><td>1,234,000</td></tr>"
         "<tr><td>今日波幅</td><td data-test=\"DAYS_RANGE-value\">318.00 - 325.00</td></tr>"
         "<tr><td>市值</td><td data-test=\"MARKET_CAP-value\">3.1T</td></tr></table></body></html>";
}

QByteArray HkOldPage(const QByteArray& when) {
  return "<html><body><span class=\"time_rtq\"> <span>" + when +
         "</span></span><span class=\"time_rtq_ticker\"><span>322.00</span></span><table>"
         "<tr><th>開市:</th><td class=\"yfnc_tabledata1\">320.00</td></tr>"
         "<tr><th>成交量:</th><td class=\"yfnc_tabledata1\"><span>1,234,000</span></td></tr>"
         "<tr><th>今日波幅:</th><td class=\"yfnc_tabledata1\"><span><span>318.00</span></span> - "
         "<span><span>325.00</span></span></td></tr></table></body></html>";
}

class RealTest : public QuoteTest {
 protected:
  TGetKB Read(uint8_t kind, const char* code, TDateTime lastDt = -1, bool buildWM = false) {
    TGetKB r;
    Dm->GetYahooReal(kind, QString::fromLatin1(code), r, buildWM, lastDt, true);
    return r;
  }
  std::map<int, TRow> Days(const char* code) const {
    return ReadRows(PricePath(QString::fromLatin1(code), QStringLiteral("d")));
  }
  void SetToday(int y, int m, int d) {
    SetMarketClock([=] { return QDateTime(QDate(y, m, d), QTime(5, 0), Qt::UTC); });
  }
  int64_t UtcSeconds(int day, int h) const { return DayUnix(day) + h * 3600; }
};

TEST_F(RealTest, JapaneseStockPageWritesTodayWithFiguresAndMaster) {
  Page("/jp/quote/7203", JpStockPage("03/06"));
  const TGetKB r = Read(3, "7203", -1, true);
  EXPECT_EQ(Targets(), QList<QByteArray>{"/jp/quote/7203"});
  EXPECT_EQ(r.Ret, 1);
  EXPECT_EQ(r.Tm, QStringLiteral("14:00"));
  const auto days = Days("7203");
  ASSERT_EQ(days.count(Wed), 1u);
  EXPECT_EQ(days.at(Wed).St, Currency(3000));
  EXPECT_EQ(days.at(Wed).Hi, Currency(3080));
  EXPECT_EQ(days.at(Wed).Lo, Currency(2990));
  EXPECT_EQ(days.at(Wed).Ed, Currency(3050));
  EXPECT_EQ(days.at(Wed).Dk, Currency(12345600));
  EXPECT_EQ(days.at(Wed).Ch, Currency()) << "a live quote is read again by the next price read";
  // Share counts beyond 32 bits are kept; the market value is in yen.
  EXPECT_EQ(r.Hako, Currency(16314987460.0));
  EXPECT_EQ(r.Jika, Currency(3050.0 * 16314987460.0));
  EXPECT_EQ(r.TanG, Currency(1));
  EXPECT_EQ(r.MinM, Currency(305000));
  EXPECT_EQ(r.Hait, Currency(2.13));
  EXPECT_EQ(r.Hai1, Currency(65));
  EXPECT_EQ(r.PER, Currency(10.5));
  EXPECT_EQ(r.PBR, Currency(1.4));
  EXPECT_EQ(r.ROE, Currency(1.4) * Currency(100) / Currency(10.5));
  EXPECT_EQ(r.Kn, QStringLiteral("A0"));
  EXPECT_EQ(r.Sj, QStringLiteral("P1"));
  EXPECT_EQ(r.Gs, QStringLiteral("3700"));
  EXPECT_EQ(r.Nam, QStringLiteral("トヨタ自動車"));
  // The weekly and monthly files were rebuilt from the day.
  EXPECT_EQ(r.EdW, Currency(3050));
  EXPECT_EQ(r.EdM, Currency(3050));
  EXPECT_TRUE(QFile::exists(PricePath(QStringLiteral("7203"), QStringLiteral("w"))));
}

TEST_F(RealTest, LiveQuoteWritesTheMinuteAndTheDay) {
  Page("/jp/quote/7203", JpStockPage("03/06", "<dt>単元株数</dt><dd>100株</dd>"));
  const TGetKB r = Read(2, "7203");
  EXPECT_EQ(r.Ret, 1);
  const auto minutes = ReadMinutes(PricePath(QStringLiteral("7203"), QStringLiteral("f")));
  ASSERT_EQ(minutes.count(Key(Wed, 14, 0)), 1u);
  EXPECT_EQ(minutes.at(Key(Wed, 14, 0)).Ed, Currency(3050));
  EXPECT_EQ(Days("7203").at(Wed).Ed, Currency(3050));
  // Company figures and the master belong to the price read (kind 3).
  EXPECT_EQ(r.Hako, Currency());
  EXPECT_TRUE(r.Kn.isEmpty());
}

TEST_F(RealTest, QuotesThatWriteNothing) {
  // A limit date of yesterday: the market has not opened today.
  Page("/jp/quote/7203", JpStockPage("03/05"));
  TGetKB r = Read(3, "7203");
  EXPECT_EQ(r.Ret, 0);
  EXPECT_EQ(r.Tm, QStringLiteral("xx:xx"));
  // The day already read.
  Page("/jp/quote/6758", JpStockPage("03/06"));
  r = Read(3, "6758", Wed);
  EXPECT_EQ(r.Ret, 0);
  EXPECT_EQ(r.Hako, Currency(16314987460.0)) << "the figures are read all the same";
  // An index on a Monday: Friday's close plus one day is a Saturday.
  SetToday(2024, 3, 4);
  Page("/jp/quote/998405", JpIndexPage("03/01"));
  EXPECT_EQ(Read(3, "998405").Ret, 0);
  EXPECT_TRUE(Days("7203").empty());
  EXPECT_TRUE(Days("6758").empty());
  EXPECT_TRUE(Days("998405").empty());
  // The same index page on the Tuesday is today's quote.
  SetToday(2024, 3, 5);
  Page("/jp/quote/998405", JpIndexPage("03/04"));
  EXPECT_EQ(Read(3, "998405").Ret, 1);
  EXPECT_EQ(Days("998405").at(Wed - 1).Ed, Currency(38100));
}

TEST_F(RealTest, UsPageLayouts) {
  const int tue = Wed - 1;
  Page("/us/q", UsPage(UtcSeconds(tue, 21), true));
  TGetKB r = Read(3, "AAPL");
  EXPECT_EQ(Targets().back(), QByteArray("/us/q?s=AAPL"));
  EXPECT_EQ(r.Ret, 1);
  EXPECT_EQ(r.Tm, QStringLiteral("4:00PM EST"));
  auto days = Days("AAPL");
  ASSERT_EQ(days.count(tue), 1u);
  EXPECT_EQ(days.at(tue).St, Currency(99.5));
  EXPECT_EQ(days.at(tue).Hi, Currency(101));
  EXPECT_EQ(days.at(tue).Lo, Currency(98));
  EXPECT_EQ(days.at(tue).Ed, Currency(100));
  EXPECT_EQ(days.at(tue).Dk, Currency(5000));
  // 2.5T is in thousands; shares issued follow from the price.
  EXPECT_EQ(r.Jika, Currency(2500000000.0));
  EXPECT_EQ(r.Hako, Currency(25000000000.0));
  EXPECT_EQ(r.PER, Currency(25.5));
  EXPECT_EQ(r.Hai1, Currency(0.96));
  EXPECT_EQ(r.Hait, Currency(0.5));

  // Without a day range there is no day; the figures stay.
  Page("/us/q", UsPage(UtcSeconds(tue, 21), false));
  r = Read(3, "MSFT");
  EXPECT_EQ(r.Ret, 0);
  EXPECT_EQ(r.Jika, Currency(2500000000.0));
  EXPECT_EQ(r.PER, Currency(25.5));
  EXPECT_TRUE(Days("MSFT").empty());

  // The older layout: the day from the market-time text, matched against
  // the last ten days, and the older price markers.
  Page("/us/q", UsOldPage("Tue, Mar 5, 2024, 4:00PM EST"));
  r = Read(2, "IBM");
  EXPECT_EQ(r.Ret, 1);
  days = Days("IBM");
  ASSERT_EQ(days.count(tue), 1u);
  EXPECT_EQ(days.at(tue).St, Currency(50));
  EXPECT_EQ(days.at(tue).Hi, Currency(51));
  EXPECT_EQ(days.at(tue).Lo, Currency(49.5));
  EXPECT_EQ(days.at(tue).Ed, Currency(50.25));
  EXPECT_EQ(days.at(tue).Dk, Currency(7000));
  EXPECT_EQ(ReadMinutes(PricePath(QStringLiteral("IBM"), QStringLiteral("f"))).count(Key(tue, 16, 0)), 1u);
  // A year that is not the market time's gives no day.
  Page("/us/q", UsOldPage("Tue, Mar 5, 2023, 4:00PM EST"));
  EXPECT_EQ(Read(3, "HPQ").Ret, 0);
}

TEST_F(RealTest, MarketCloseWritesTheDayOnly) {
  const QByteArray page =
      UsPage(UtcSeconds(Wed - 1, 21), true, "<span class=\"time_rtq\"><span>Market Close:</span></span>");
  Page("/us/q", page);
  const TGetKB r = Read(2, "AAPL");
  EXPECT_EQ(r.Ret, 1);
  EXPECT_EQ(Days("AAPL").count(Wed - 1), 1u);
  EXPECT_FALSE(QFile::exists(PricePath(QStringLiteral("AAPL"), QStringLiteral("f"))));
}

TEST_F(RealTest, HongKongPageLayouts) {
  const int tue = Wed - 1;
  Page("/hk/quote/0005.HK", HkPage(UtcSeconds(tue, 8)));
  TGetKB r = Read(3, "0005.HK");
  EXPECT_EQ(Targets().back(), QByteArray("/hk/quote/0005.HK?ltr=1"));
  EXPECT_EQ(r.Ret, 1);
  EXPECT_EQ(r.Tm, QStringLiteral("3月5日 4:08PM HKT"));
  auto days = Days("0005.HK");
  ASSERT_EQ(days.count(tue), 1u);
  EXPECT_EQ(days.at(tue).St, Currency(320));
  EXPECT_EQ(days.at(tue).Hi, Currency(325));
  EXPECT_EQ(days.at(tue).Lo, Currency(318));
  EXPECT_EQ(days.at(tue).Ed, Currency(322));
  EXPECT_EQ(days.at(tue).Dk, Currency(1234000));
  EXPECT_EQ(r.Jika, Currency(3100000000.0));

  for (const char* when : {"3月5日, 週二, 4:08PM HKT", "03月05日, 週二, 4:08PM HKT"}) {
    QFile::remove(PricePath(QStringLiteral("0700.HK"), QStringLiteral("d")));
    Page("/hk/quote/0700.HK", HkOldPage(when));
    r = Read(3, "0700.HK");
    EXPECT_EQ(r.Ret, 1) << when;
    EXPECT_EQ(r.Tm, QStringLiteral("4:08PM HKT")) << when;
    days = Days("0700.HK");
    ASSERT_EQ(days.count(tue), 1u) << when;
    EXPECT_EQ(days.at(tue).St, Currency(320)) << when;
    EXPECT_EQ(days.at(tue).Hi, Currency(325)) << when;
    EXPECT_EQ(days.at(tue).Lo, Currency(318)) << when;
    EXPECT_EQ(days.at(tue).Dk, Currency(1234000)) << when;
  }
}

TEST_F(RealTest, LimitedSiteAndUnreadableInput) {
  Page("/us/q", "<html>Too Many Requests</html>");
  EXPECT_EQ(Read(3, "AAPL").Ret, -1);
  EXPECT_FALSE(SiteOkUS.load());
  SetSitesOk(true);
  // A page of none of the markers, and an empty code.
  Page("/jp/quote/7203", "<html><body>メンテナンス中</body></html>");
  EXPECT_EQ(Read(3, "7203").Ret, 0);
  const int before = static_cast<int>(Targets().size());
  EXPECT_EQ(Read(3, " ").Ret, 0);
  EXPECT_EQ(Targets().size(), before);
  EXPECT_TRUE(Days("7203").empty());
  // An escaped symbol is not escaped twice.
  Read(3, "%5EDJI");
  EXPECT_EQ(Targets().back(), QByteArray("/us/q?s=%5EDJI"));
}

}  // namespace
