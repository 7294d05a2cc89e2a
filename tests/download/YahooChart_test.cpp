// Daily bars from the chart interface: requests, bar filters, the split
// test and the full read after it.
#include <gtest/gtest.h>

#include "WebFixture.h"
#include "components/numbers/Dates.h"
#include "datastore/market/MarketClass.h"
#include "download/ChartReply.h"

namespace {

// Feeds prepared replies to GetYahooChart and checks the count it returns, the rows in the daily
// file and the requests it sent. A TReply holds the arrays of one reply; Json makes the text, Page
// stores it under the address from Target, and Read opens the daily file and runs the call.
// PageCnt, MonTue, ReadDt and Split are passed in from the fixture and keep their values between
// reads, so a test resets those it relies on. The order of reads matters most for Split: left set
// by one read, it makes the next one a full read.
struct TReply {
  QList<int> Days;
  QByteArray Open, High, Low, Close, Volume, AdjClose;  // comma lists
  QByteArray Extra;                                     // events, meta
};

// The lists go in as they are, so a test can write null or give arrays of unequal length. Extra
// lands directly before the timestamp key and has to bring its own trailing comma. The fixed
// firstTradeDate is where a full read starts.
QByteArray Json(const TReply& r) {
  QByteArray ts;
  for (int d : r.Days) ts += (ts.isEmpty() ? "" : ",") + Unix(d);
  return "{\"chart\":{\"result\":[{\"meta\":{\"firstTradeDate\":946857600,\"symbol\":\"X\"}," + r.Extra +
         "\"timestamp\":[" + ts + "],\"indicators\":{\"quote\":[{\"open\":[" + r.Open + "],\"high\":[" + r.High +
         "],\"low\":[" + r.Low + "],\"close\":[" + r.Close + "],\"volume\":[" + r.Volume +
         "]}],\"adjclose\":[{\"adjclose\":[" + r.AdjClose + "]}]}}]}}";
}

class ChartTest : public WebTest {
 protected:
  // Reads Code over Start .. End into its daily file.
  int Read(const QString& code, int start, int end) {
    EXPECT_TRUE(Dm->MakeCds(code, QStringLiteral("d"), Dm->cdsKabu, false, true));
    // The call takes the end before the start, the reverse of this helper's own order.
    return Dm->GetYahooChart(code, QStringLiteral("d"), PageCnt, MonTue, ReadDt, Split, Dm->cdsKabu, 10, {}, end,
                             start);
  }
  // The symbol has to be given as it goes out, already percent-encoded, as in %5EN225.
  QByteArray Target(const char* symbol, int start, int end) {
    return "/chart/v8/finance/chart/" + QByteArray(symbol) + "?interval=1d&period1=" + Unix(start) +
           "&period2=" + Unix(end) + "&events=split";
  }
  int PageCnt = 0;
  bool MonTue = false;
  TDateTime ReadDt = 0;
  bool Split = false;
  const int Mon = Day(2024, 3, 4);  // a Monday
};

// Only the average changes its kind, from 4 to 8, along with its symbol. The dollar rate loses its
// USD prefix while other yen rates stay whole, and a code that already ends in .T does not get a
// second suffix.
TEST(YahooSymbol, MapsCodesToTheSitesSymbols) {
  const struct {
    const char* Name;
    const char* Code;
    uint8_t Kind, ExpectedKind;
    const char* Symbol;
  } cases[] = {
      {"nikkei average", "998407", 4, 8, "^N225"},
      {"japanese stock", "7203", 1, 1, "7203.T"},
      {"japanese stock already suffixed", "7203.T", 2, 2, "7203.T"},
      {"escaped caret", "%5EDJI", 8, 8, "^DJI"},
      {"dollar rate", "USDJPY=X", 6, 6, "JPY=X"},
      {"other yen rate", "EURJPY=X", 6, 6, "EURJPY=X"},
      {"us stock", "AAPL", 8, 8, "AAPL"},
  };
  for (const auto& c : cases) {
    // The call may change the kind, so it works on a copy of the table's value.
    uint8_t kind = c.Kind;
    QString symbol;
    TWebDmF::YahooSymbol(QString::fromLatin1(c.Code), kind, symbol);
    EXPECT_EQ(symbol, QString::fromLatin1(c.Symbol)) << c.Name;
    EXPECT_EQ(kind, c.ExpectedKind) << c.Name;
  }
}

TEST_F(ChartTest, RequestsAndBarFilters) {
  const QByteArray target = Target("7203.T", Mon, Mon + 4);
  Page(target, Json({{Mon, Mon + 1, Mon + 2, Mon + 3},
                     "null,101,102,103",
                     "110,111,112,113",
                     "90,91,92,93",
                     "100,null,1000000000,104.5",
                     "5000,5100,5200,5300",
                     "50,51,52,52.25",
                     {}}));
  // Of four bars two remain, the first and the last.
  EXPECT_EQ(Read(QStringLiteral("7203"), Mon, Mon + 4), 2);
  EXPECT_EQ(Targets(), QList<QByteArray>{target});
  const auto rows = ReadRows(PricePath(QStringLiteral("7203"), QStringLiteral("d")));
  ASSERT_EQ(rows.size(), 2u);
  // A null open is written as 0 (no completion); a null close and a close of
  // a billion are skipped.
  EXPECT_EQ(rows.at(Mon).St, Currency());
  EXPECT_EQ(rows.at(Mon).Ed, Currency(100));
  EXPECT_EQ(rows.at(Mon).Dk, Currency(5000));
  // Ch comes from the adjusted close, not from the close of 100.
  EXPECT_EQ(rows.at(Mon).Ch, Currency(50));
  EXPECT_EQ(rows.at(Mon + 3).Ed, Currency(104.5));
  EXPECT_EQ(rows.at(Mon + 3).Ch, Currency(52.25));
  EXPECT_EQ(ReadDt, Mon + 3);
  EXPECT_TRUE(MonTue);
  EXPECT_FALSE(Split);
  EXPECT_EQ(PageCnt, 0);
  // Nothing new, but the file has rows: the read date is its last day.
  Page(Target("7203.T", Mon + 4, Mon + 5), Json({{Mon + 4}, "1", "1", "1", "1", "1", "1,2", {}}));
  // Cleared so that the date checked below can only come from this read.
  ReadDt = 0;
  // The reply has two adjusted closes for a single day, so the bar is dropped.
  EXPECT_EQ(Read(QStringLiteral("7203"), Mon + 4, Mon + 5), 0);
  EXPECT_EQ(ReadDt, Mon + 3);
}

TEST_F(ChartTest, NothingIsWrittenOrRequestedWhenItShouldNotBe) {
  // Arrays of different lengths and a missing volume array.
  Page(Target("7203.T", Mon, Mon + 4), Json({{Mon, Mon + 1}, "1,2", "1,2", "1,2", "1,2", "1", "1,2", {}}));
  // Two days with only one volume: the whole reply is refused, including the first day, whose
  // values are complete.
  EXPECT_EQ(Read(QStringLiteral("7203"), Mon, Mon + 4), 0);
  QByteArray noVolume = Json({{Mon}, "1", "1", "1", "1", "1", "1", {}});
  // Renaming the key removes the volume array and leaves the rest of the reply valid.
  noVolume.replace("\"volume\"", "\"volumes\"");
  Page(Target("6758.T", Mon, Mon + 4), noVolume);
  EXPECT_EQ(Read(QStringLiteral("6758"), Mon, Mon + 4), 0);
  EXPECT_TRUE(ReadRows(PricePath(QStringLiteral("7203"), QStringLiteral("d"))).empty());
  EXPECT_TRUE(ReadRows(PricePath(QStringLiteral("6758"), QStringLiteral("d"))).empty());
  // An end before the start and an index code other than the average ask nothing.
  const int before = static_cast<int>(Targets().size());
  EXPECT_EQ(Read(QStringLiteral("7203"), Mon + 4, Mon), 0);
  // Makes sure that this index has the same kind as the average, so the missing request is due to
  // the code and not to another kind.
  ASSERT_EQ(GetSijoKbn(QStringLiteral("998405")), 4);
  EXPECT_EQ(Read(QStringLiteral("998405"), Mon, Mon + 4), 0);
  EXPECT_EQ(Targets().size(), before);
  // The average goes out under the sites' symbol, percent-encoded.
  Read(QStringLiteral("998407"), Mon, Mon + 4);
  EXPECT_EQ(Targets().back(), Target("%5EN225", Mon, Mon + 4));
  // "Not Found" answers -1.
  Page(Target("9984.T", Mon, Mon + 4), "Not Found");
  // -1 sets a refusal by the site apart from 0, which means that no bar was written.
  EXPECT_EQ(Read(QStringLiteral("9984"), Mon, Mon + 4), -1);
}

TEST_F(ChartTest, SplitInTheWindowAsksForAFullRead) {
  const TReply bars{{Mon, Mon + 1}, "1,2", "1,2", "1,2", "1,2", "1,2", "1,2", {}};
  TReply split = bars;
  // The split is dated on the end day itself, which still counts as inside the window.
  split.Extra = "\"events\":{\"splits\":{\"" + Unix(Mon + 4) + "\":{\"date\":" + Unix(Mon + 4) +
                ",\"numerator\":2,\"denominator\":1}}},";
  Page(Target("7203.T", Mon, Mon + 4), Json(split));
  // Emptied so that the value checked below must have come from the reply.
  Dm->FirstTradeDate = {};
  ReadDt = Mon;
  // The two bars in the reply are not written, because their prices and the older rows would stand
  // on different sides of the split. The call only sets Split, clears the read date and keeps the
  // first trading day for the next read.
  EXPECT_EQ(Read(QStringLiteral("7203"), Mon, Mon + 4), 0);
  EXPECT_TRUE(Split);
  EXPECT_EQ(ReadDt, 0);
  EXPECT_EQ(Dm->FirstTradeDate, QStringLiteral("946857600"));
  EXPECT_TRUE(ReadRows(PricePath(QStringLiteral("7203"), QStringLiteral("d"))).empty());

  // The full read asks from the first trading day and writes every bar.
  const QByteArray full =
      "/chart/v8/finance/chart/7203.T?interval=1d&period1=946857600&period2=" + Unix(Mon + 4) + "&events=split";
  Page(full, Json(split));
  // Split is still set from the read above, so the start passed here gives way to the first
  // trading day. The same split is in the reply again, but this time the bars are written, which
  // keeps the two steps from repeating without end.
  EXPECT_EQ(Read(QStringLiteral("7203"), Mon, Mon + 4), 2);
  EXPECT_TRUE(Split);
  EXPECT_EQ(Targets().back(), full);

  // A split the day before the window is not this read's business.
  Split = false;
  TReply earlier = bars;
  // One day before the start is enough to put the split outside the window.
  earlier.Extra = "\"events\":{\"splits\":{\"x\":{\"date\":" + Unix(Mon - 1) + ",\"numerator\":2}}},";
  Page(Target("6758.T", Mon, Mon + 4), Json(earlier));
  EXPECT_EQ(Read(QStringLiteral("6758"), Mon, Mon + 4), 2);
  EXPECT_FALSE(Split);
}

// The bars are divided by 20 and a half goes to the even neighbour: 30 gives 1.5 and adds 2, 10
// gives 0.5 and adds 0, 50 gives 2.5 and adds 2, 70 gives 3.5 and adds 4.
TEST_F(ChartTest, PageCountGrowsByTwentiethsRoundedToEven) {
  const struct {
    const char* Name;
    int Bars, Added;
  } cases[] = {{"thirty bars", 30, 2}, {"ten bars", 10, 0}, {"fifty bars", 50, 2}, {"seventy bars", 70, 4}};
  for (const auto& c : cases) {
    TReply r;
    QByteArray v;
    for (int i = 0; i < c.Bars; ++i) {
      r.Days.push_back(Mon + i);
      v += (i ? "," : "") + QByteArray::number(100 + i);
    }
    r.Open = r.High = r.Low = r.Close = r.Volume = r.AdjClose = v;
    Page(Target("7203.T", Mon, Mon + 100), Json(r));
    // The count is added to and not set, so each case has to start from zero.
    PageCnt = 0;
    // The cases write overlapping days to one file, and days already stored count again.
    EXPECT_EQ(Read(QStringLiteral("7203"), Mon, Mon + 100), c.Bars) << c.Name;
    EXPECT_EQ(PageCnt, c.Added) << c.Name;
  }
}

}  // namespace
