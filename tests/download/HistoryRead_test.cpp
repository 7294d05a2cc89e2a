// The history tables on paged fixtures of each layout: windows and pages,
// split marks, the full-read adjustment, incomplete rows and the margin
// and second-site stops.
#include <gtest/gtest.h>

#include "WebFixture.h"
#include "datastore/market/MarketClass.h"
#include "download/HistoryTable.h"

namespace {

// Cell text goes in unescaped, so a caller can pass markup inside a cell, as the bold 151.2 in the
// exchange-rate test does. An empty list gives an empty string.
QByteArray Cells(const char* tag, const QList<QByteArray>& cells) {
  QByteArray out;
  for (const QByteArray& c : cells) out += "<" + QByteArray(tag) + ">" + c + "</" + QByteArray(tag) + ">";
  return out;
}

// A Japanese-layout table: the date in a header cell, then data cells. An
// advertisement table comes first, as on the sites.
QByteArray JpPage(const QList<QByteArray>& header, const QList<QList<QByteArray>>& rows,
                  const QByteArray& tableTag = "<table class=\"history\">") {
  // The unrelated table ahead of the history table makes the reader pick the right one rather than
  // the first. The table tag is a parameter because the second site's table carries a class of its
  // own.
  QByteArray page = "<html><table><tr><td>広告</td></tr></table>" + tableTag + "<tr>" + Cells("th", header) + "</tr>";
  // Each row needs at least its date, since first() on an empty list is invalid. A split row
  // passes just two cells, which leaves it with one data cell after the date.
  for (const auto& r : rows) page += "<tr><th>" + r.first() + "</th>" + Cells("td", r.mid(1)) + "</tr>\n";
  return page + "</table></html>";
}

// A US-layout table: every cell a data cell, texts wrapped in spans.
QByteArray UsPage(const QList<QByteArray>& header, const QList<QList<QByteArray>>& rows) {
  QByteArray page = "<html><table><thead><tr>" + Cells("th", header) + "</tr></thead><tbody>";
  for (const auto& r : rows) {
    page += "<tr>";
    // Even the date is a data cell here, unlike the Japanese layout, and its text sits one tag
    // deeper, inside the span.
    for (const QByteArray& c : r) page += "<td class=\"c\"><span>" + c + "</span></td>";
    page += "</tr>";
  }
  return page + "</tbody></table></html>";
}

// Volume comes before the adjusted close here, while the US header has them the other way round. A
// row built on this header needs seven cells to count as whole.
const QList<QByteArray> JpHeader = {"日付", "始値", "高値", "安値", "終値", "出来高", "調整後終値*"};

class HistoryTest : public WebTest {
 protected:
  // Runs one download into a real price file and returns the row count that GetYahooTable reports.
  // Kind 3 goes to the margin dataset and its "s" file, every other kind to the daily dataset and
  // its "d" file. The page count, newest date and split flag land in the fixture's fields, so a
  // test that reads twice sees the values of the last read.
  int Read(const QString& code, uint8_t kind, int start, int end, const QString& barKind = QStringLiteral("d")) {
    TClientDataSet* ds = kind == 3 ? Dm->cdsSinyo : Dm->cdsKabu;
    EXPECT_TRUE(Dm->MakeCds(code, kind == 3 ? QStringLiteral("s") : QStringLiteral("d"), ds, false, true));
    // Taken from the dataset once MakeCds has set it up for this code, so Rows() follows the
    // latest Read, even when a test changes code halfway.
    Path = ds->FileName();
    // The end date goes in before the start date, the reverse of the order in Read's own
    // parameters. Swapping them would still compile, as both are plain ints.
    return Dm->GetYahooTable(code, barKind, kind, PageCnt, MonTue, ReadDt, Split, ds, 10,
                             kind == 3 ? QStringLiteral("margin/") : QString(), end, start);
  }
  // Looks at the file on disk and not at the open dataset, so the assertions cover what was really
  // stored.
  std::map<int, TRow> Rows() const { return ReadRows(Path); }

  QString Path;
  int PageCnt = 0;
  bool MonTue = false;
  TDateTime ReadDt = 0;
  // Input as well as output: true on entry asks for a full read with adjusted prices, and a normal
  // read sets it when it meets a new split mark.
  bool Split = false;
  // The end date of every read in these tests. Twenty weekdays back from it is Monday 4 March, so
  // a read starting on that Monday fits in one Japanese page window.
  const int Fri = Day(2024, 3, 29);
};

TEST_F(HistoryTest, JapaneseSiteReadsTwentyTradingDaysAPage) {
  // Monday 4 March to Friday 29 March is four weeks of five weekdays, which fills the first
  // window. The second takes what is left, from the start date, 1 March, to the day before the
  // first window, 3 March.
  const QByteArray first = "/jp/quote/7203/history?from=20240304&to=20240329&timeFrame=d&page=1";
  const QByteArray second = "/jp/quote/7203/history?from=20240301&to=20240303&timeFrame=d&page=1";
  Page(first, JpPage(JpHeader, {{"2024年3月29日", "101", "110", "99", "105", "2,000", "105"},
                                {"2024年3月28日", "100", "104", "98", "101", "1,900", "101"}}));
  Page(second, JpPage(JpHeader, {{"2024年3月1日", "95", "97", "94", "96", "1,000", "96"}}));
  EXPECT_EQ(Read(QStringLiteral("7203"), 1, Day(2024, 3, 1), Fri), 3);
  // The exact list also proves the order, newest window first, and that no third request follows.
  EXPECT_EQ(Targets(), (QList<QByteArray>{first, second}));
  EXPECT_EQ(PageCnt, 2);
  EXPECT_EQ(ReadDt, Fri);
  EXPECT_TRUE(MonTue == false);
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows.at(Fri).Dk, Currency(2000));
  EXPECT_EQ(rows.at(Day(2024, 3, 1)).Ch, Currency(96));
}

TEST_F(HistoryTest, RowsThatAreNotWholeAndFlatZeroVolumeRows) {
  const QByteArray target = "/jp/quote/7203/history?from=20240304&to=20240329&timeFrame=d&page=1";
  // The header has seven columns, so the six-cell row is dropped although its prices are fine. The
  // last row has all its cells but no readable date, and is dropped too.
  Page(target, JpPage(JpHeader, {{"2024年3月29日", "101", "110", "99", "105", "2,000"},  // six cells
                                 {"2024年3月28日", "100", "100", "100", "100", "0", "100"},
                                 {"日付なし", "100", "100", "100", "100", "5", "100"}}));
  EXPECT_EQ(Read(QStringLiteral("7203"), 1, Day(2024, 3, 4), Fri), 1);
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 1u);
  // A day without trades, with all four prices at 100 and volume 0, is stored with its close. Its
  // adjusted close stays zero, although the page gives 100.
  EXPECT_EQ(rows.at(Day(2024, 3, 28)).Ed, Currency(100));
  EXPECT_EQ(rows.at(Day(2024, 3, 28)).Ch, Currency());  // not a confirmed day
}

TEST_F(HistoryTest, SplitMarksInANormalRead) {
  const QByteArray target = "/jp/quote/7203/history?from=20240304&to=20240329&timeFrame=d&page=1";
  // The mark of 28 March sits between two price rows, so the result shows whether reading stopped
  // at it (29 March alone) or went past it (29 and 27 March).
  const auto page = JpPage(JpHeader, {{"2024年3月29日", "101", "110", "99", "105", "2,000", "105"},
                                      {"2024年3月28日", "分割: 1株 -> 2株"},
                                      {"2024年3月27日", "100", "104", "98", "101", "1,900", "101"}});
  Page(target, page);
  // Announced after the last confirmed day: the read stops, newer rows kept.
  Dm->LastDt = Day(2024, 3, 27);
  // The mark of 28 March is later than the last confirmed day, 27 March. The count comes back as 0
  // and so does PageCnt, yet the row of 29 March, read before the mark, is in the file.
  EXPECT_EQ(Read(QStringLiteral("7203"), 1, Day(2024, 3, 4), Fri), 0);
  EXPECT_TRUE(Split);
  EXPECT_EQ(PageCnt, 0);
  EXPECT_EQ(Rows().size(), 1u);
  EXPECT_EQ(Rows().count(Fri), 1u);
  // On or before it: the mark row is skipped and reading goes on.
  Split = false;
  // The mark now falls on the last confirmed day itself, which counts as already known. Split has
  // to be cleared before this, or the next read would start as a full read.
  Dm->LastDt = Day(2024, 3, 28);
  // An address that isn't served gives 0 rows and no split. The same call after the page is added
  // brings the two rows on either side of the mark.
  EXPECT_EQ(Read(QStringLiteral("6758"), 1, Day(2024, 3, 4), Fri), 0);  // nothing at that address
  Page("/jp/quote/6758/history?from=20240304&to=20240329&timeFrame=d&page=1", page);
  EXPECT_EQ(Read(QStringLiteral("6758"), 1, Day(2024, 3, 4), Fri), 2);
  EXPECT_FALSE(Split);
}

TEST_F(HistoryTest, FullReadAdjustsPricesAndVolumeByTheAdjustedClose) {
  // Set before the read to ask for the full-read path, in which the mark of 27 March no longer
  // turns the count into 0.
  Split = true;
  Page("/jp/quote/7203/history?from=20240304&to=20240329&timeFrame=d&page=1",
       JpPage(JpHeader, {{"2024年3月29日", "1,010", "1,021", "990", "1,000", "3,000", "500"},
                         {"2024年3月28日", "100", "104", "98", "101", "1,900", "99"},
                         {"2024年3月27日", "分割: 1株 -> 2株"}}));
  EXPECT_EQ(Read(QStringLiteral("7203"), 1, Day(2024, 3, 4), Fri), 2);
  EXPECT_TRUE(Split);
  const auto rows = Rows();
  // Adjusted close over close is 500 / 1,000 = 0.5. Prices are multiplied by it, 1,010 to 505 and
  // 1,021 to 510.5, and volume is divided by it, 3,000 to 6,000.
  const TRow& a = rows.at(Fri);
  EXPECT_EQ(a.St, Currency(505));
  EXPECT_EQ(a.Hi, Currency(510.5));
  EXPECT_EQ(a.Lo, Currency(495));
  EXPECT_EQ(a.Ed, Currency(500));
  EXPECT_EQ(a.Ch, Currency(500));
  EXPECT_EQ(a.Dk, Currency(6000));  // twice the shares after a two-for-one split
  // Here 99 against 101 is a gap of about two per cent, and the row keeps its own close and
  // volume. So a small difference between the two closes does not trigger the adjustment.
  const TRow& b = rows.at(Day(2024, 3, 28));
  EXPECT_EQ(b.Ed, Currency(101));
  EXPECT_EQ(b.Dk, Currency(1900));
}

// Calls AdjustToCh directly, which changes the record in place. The factor is 100 / 300, a third
// that has no exact decimal form: 333.33 must come out as 111.11, and 1,001 shares as 3,003 with
// no fraction left over.
TEST_F(HistoryTest, AdjustmentRoundsPricesToCentsAndVolumeToShares) {
  TPriceRec r;
  r.St = Currency(333.33), r.Hi = Currency(333.33), r.Lo = Currency(300), r.Ed = Currency(300), r.Ch = Currency(100);
  r.Dk = Currency(1001);
  AdjustToCh(r);
  EXPECT_EQ(r.St, Currency(111.11));
  EXPECT_EQ(r.Lo, Currency(100));
  EXPECT_EQ(r.Dk, Currency(3003));
  EXPECT_EQ(r.Ed, Currency(100));
}

TEST_F(HistoryTest, IndexAndRatePagesTakeTheCloseAsAdjustedClose) {
  // No volume and no adjusted close column, so a whole row has five cells in this layout.
  const QList<QByteArray> header = {"日付", "始値", "高値", "安値", "終値"};
  // The kind handed to Read must agree with the market class of the code, so the test stops here
  // if the two ever part.
  ASSERT_EQ(GetSijoKbn(QStringLiteral("998405")), 4);
  Page("/jp/quote/998405/history?from=20240304&to=20240329&timeFrame=d&page=1",
       JpPage(header, {{"2024/3/29", "2,700.5", "2,710", "2,690", "2,705.25"}}));
  // With no adjusted column the close 2,705.25 fills that field as well, and the volume stays
  // zero.
  EXPECT_EQ(Read(QStringLiteral("998405"), 4, Day(2024, 3, 4), Fri), 1);
  EXPECT_EQ(Rows().at(Fri).Ch, Currency(2705.25));
  EXPECT_EQ(Rows().at(Fri).Dk, Currency());
  // Kind 6 reads its cells between the ">" left of the tags.
  Page("/jp/quote/USDJPY%3DX/history?from=20240304&to=20240329&timeFrame=d",
       JpPage(header, {{"2024/3/29", "<b>151.2</b>", "151.5", "150.9", "151.35"}}));
  // The equals sign of the code is escaped in the address, and this address has no page number.
  EXPECT_EQ(Read(QStringLiteral("USDJPY=X"), 6, Day(2024, 3, 4), Fri), 1);
  EXPECT_EQ(Rows().at(Fri).Ed, Currency(151.35));
  EXPECT_EQ(Rows().at(Fri).St, Currency(151.2));
}

TEST_F(HistoryTest, UsAndHongKongPages) {
  const QList<QByteArray> en = {"Date", "Open", "High", "Low", "Close*", "Adj Close**", "Volume"};
  // This site takes its window as Unix times of the start and end dates instead of calendar dates.
  const QByteArray us = "/us/quote/AAPL/history/?period1=" + Unix(Day(2024, 3, 4)) + "&period2=" + Unix(Fri);
  Page(us, UsPage(en, {{"Mar 29, 2024", "171", "172", "170", "171.5", "171.25", "1,000,000"},
                       {"Mar 28, 2024", "0.50 Dividend"}}));
  // The dividend row has a date but just one more cell, so it is passed over and a single row is
  // counted.
  EXPECT_EQ(Read(QStringLiteral("AAPL"), 8, Day(2024, 3, 4), Fri), 1);
  EXPECT_EQ(Rows().at(Fri).Ch, Currency(171.25));
  EXPECT_EQ(Rows().at(Fri).Dk, Currency(1000000));

  // A code stored with an escaped caret is not escaped twice.
  const QByteArray dji = "/us/quote/%5EDJI/history/?period1=" + Unix(Day(2024, 3, 4)) + "&period2=" + Unix(Fri);
  Page(dji, UsPage(en, {{"Mar 29, 2024", "39,000", "39,100", "38,900", "39,050", "39,050", "0"}}));
  // A second escape would turn the percent sign into %25 and ask for an address that isn't served.
  EXPECT_EQ(Read(QStringLiteral("%5EDJI"), 8, Day(2024, 3, 4), Fri), 1);
  EXPECT_EQ(Targets().back(), dji);

  const QByteArray hkTail = "/history/?period1=" + Unix(Day(2024, 3, 4)) + "&period2=" + Unix(Fri) +
                            "&interval=1d&filter=history&frequency=1d&includeAdjustedClose=true";
  // Adjusted close precedes volume here too. The close of 302 and the adjusted 301 differ on
  // purpose, so a mix-up of the two columns would show.
  Page("/hk/quote/0700.HK" + hkTail, UsPage({"日期", "開市", "高", "低", "收市*", "經調整收市價**", "成交量"},
                                            {{"2024年3月29日", "300", "305", "298", "302", "301", "12,000"}}));
  EXPECT_EQ(Read(QStringLiteral("0700.HK"), 13, Day(2024, 3, 4), Fri), 1);
  EXPECT_EQ(Rows().at(Fri).Ch, Currency(301));
  // The same site may answer in English, with English dates, and both forms must be understood
  // under one kind.
  Page("/hk/quote/0005.HK" + hkTail, UsPage(en, {{"Mar 29, 2024", "60", "61", "59", "60.5", "60.4", "9,000"}}));
  EXPECT_EQ(Read(QStringLiteral("0005.HK"), 13, Day(2024, 3, 4), Fri), 1);
  EXPECT_EQ(Rows().at(Fri).Ed, Currency(60.5));
}

TEST_F(HistoryTest, MarginPagesStopAtPageOneWhenOnlyMarginIsRead) {
  const QList<QByteArray> header = {"日付", "売残", "買残", "売残増減", "買残増減", "信用倍率"};
  // The second row is dated and complete but all zero, and is not counted: page one yields one
  // row.
  Page("/jp/quote/7203/history?styl=margin&page=1",
       JpPage(header, {{"2024年3月22日", "1,000", "5,000", "100", "-200", "5.00"},
                       {"2024年3月15日", "0", "0", "0", "0", "0"}}));
  Page("/jp/quote/7203/history?styl=margin&page=2",
       JpPage(header, {{"2024年2月23日", "900", "5,200", "0", "0", "5.77"}}));
  Dm->MarginOnly = true;
  // The start date lies well before every row served, so it is MarginOnly, and not the date, that
  // ends this read after one page.
  EXPECT_EQ(Read(QStringLiteral("7203"), 3, Day(2023, 1, 1), Fri, QStringLiteral("w")), 1);
  EXPECT_EQ(Targets().size(), 1);
  const TRow r = Rows().at(Day(2024, 3, 22));
  EXPECT_EQ(r.Uz, Currency(1000));
  EXPECT_EQ(r.Kzz, Currency(-200));
  EXPECT_EQ(r.Sb, Currency(5));
  Dm->MarginOnly = false;
  // One row from page one and one from page two. Page three isn't served, so it brings nothing and
  // ends the loop.
  EXPECT_EQ(Read(QStringLiteral("7203"), 3, Day(2023, 1, 1), Fri, QStringLiteral("w")), 2);
  // The next page follows until one brings nothing.
  EXPECT_EQ(Targets().mid(1),
            (QList<QByteArray>{"/jp/quote/7203/history?styl=margin&page=1", "/jp/quote/7203/history?styl=margin&page=2",
                               "/jp/quote/7203/history?styl=margin&page=3"}));
}

TEST_F(HistoryTest, SecondSiteStopsAfterTheFirstRowOnOrBeforeTheStart) {
  // Sends the same kind 1 read to the second site, with its own address, table class and two-digit
  // years.
  Dm->Options.JPFrom = 3;
  // Two change columns stand between close and volume, and there is no adjusted close, so the
  // close is stored in its place.
  const QList<QByteArray> header = {"日付", "始値", "高値", "安値", "終値", "前日比", "前日比％", "売買高(株)"};
  const QByteArray tag = "<table class=\"stock_kabuka_dwm\">";
  Page("/site2/stock/kabuka?code=7203&ashi=day&page=1",
       JpPage(header,
              {{"24/03/29", "101", "110", "99", "105", "+4", "+3.9", "2,000"},
               {"24/03/28", "100", "104", "98", "101", "+1", "+1.0", "1,900"},
               {"24/03/27", "99", "101", "97", "100", "0", "0.0", "1,800"},
               {"24/03/26", "98", "100", "96", "100", "0", "0.0", "1,700"}},
              tag));
  // The row of 28 March equals the start date: it is stored and then ends the read. The rows of 27
  // and 26 March on the same page are left out, and page two is never asked for.
  EXPECT_EQ(Read(QStringLiteral("7203"), 1, Day(2024, 3, 28), Fri), 2);
  const auto rows = Rows();
  EXPECT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows.at(Day(2024, 3, 28)).Ch, Currency(101));
  EXPECT_EQ(rows.at(Day(2024, 3, 28)).Dk, Currency(1900));
  EXPECT_EQ(Targets().size(), 1);
}

}  // namespace
