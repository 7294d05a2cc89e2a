// Minute bars from the chart interface and quote snapshots written as bars.
#include <gtest/gtest.h>

#include "MinuteFixture.h"
#include "datastore/market/MarketClass.h"

namespace {

// Unix seconds of a Japan wall-clock minute.
QByteArray JstUnix(int day, int h, int m) { return QByteArray::number(DayUnix(day) + (h - 9) * 3600 + m * 60); }

// The five price lists go into the reply exactly as given, so a case can write null for a value or
// leave a list one entry short; only the timestamps are joined here.
QByteArray MinuteJson(const QList<QByteArray>& ts, const QByteArray& st, const QByteArray& hi, const QByteArray& lo,
                      const QByteArray& ed, const QByteArray& dk) {
  return "{\"chart\":{\"result\":[{\"meta\":{},\"timestamp\":[" + ts.join(',') +
         "],\"indicators\":{\"quote\":[{\"open\":[" + st + "],\"high\":[" + hi + "],\"low\":[" + lo + "],\"close\":[" +
         ed + "],\"volume\":[" + dk + "]}]}}]}}";
}

// The target must match the request byte for byte, range in days included, because the tests both
// serve their page under it and compare it with the requests received. Range 5 gives "range=5d".
QByteArray FunTarget(const char* symbol, int range) {
  return "/chart/v7/finance/chart/" + QByteArray(symbol) + "?range=" + QByteArray::number(range) +
         "d&interval=1m&indicators=quote&includeTimestamps=true";
}

class MinuteTest : public QuoteTest {};

// Four bars arrive and two are kept. 11:45 falls between the sessions and the last bar is on a
// Saturday, so the count returned is of bars written, not of bars received.
TEST_F(MinuteTest, JapaneseStockBarsInTheSessionsOnly) {
  const int sat = Wed + 3;
  // No minute file exists yet, so the full five days are asked for. JstUnix turns 9:00 in Japan
  // into midnight UTC of the same day, so the first timestamp is DayUnix(Wed) itself.
  Page(FunTarget("7203.T", 5),
       MinuteJson({JstUnix(Wed, 9, 0), JstUnix(Wed, 9, 1), JstUnix(Wed, 11, 45), JstUnix(sat, 9, 0)},
                  "100,null,100,100", "101,null,101,101", "99,null,99,99", "100.5,null,100,100", "1000,null,5,5"));
  EXPECT_EQ(Dm->GetYahooFun(QStringLiteral("7203")), 2);
  EXPECT_EQ(Targets(), QList<QByteArray>{FunTarget("7203.T", 5)});
  const auto rows = ReadMinutes(PricePath(QStringLiteral("7203"), QStringLiteral("f")));
  ASSERT_EQ(rows.size(), 2u);
  // Unix time + 9 hours; a null close takes the previous close for all four.
  EXPECT_EQ(rows.at(Key(Wed, 9, 0)).Dk, Currency(1000));
  // 100.5 differs from the earlier bar's open (100), high (101) and low (99), so only its close
  // can satisfy all four checks.
  const TMinuteRow& nulls = rows.at(Key(Wed, 9, 1));
  for (Currency v : {nulls.St, nulls.Hi, nulls.Lo, nulls.Ed}) EXPECT_EQ(v, Currency(100.5));
}

// The three ranges fit the days from the last stored bar to today, both counted, with a limit of
// 5: yesterday gives 2, today gives 1, and a week ago would give 8 but asks for 5.
TEST_F(MinuteTest, RangeFollowsTheLastStoredBarAndRewritesItsDay) {
  const struct {
    const char* Name;
    int LastDay, Range;
  } cases[] = {{"yesterday", Wed - 1, 2}, {"a week ago", Wed - 7, 5}, {"today", Wed, 1}};
  for (const auto& c : cases) {
    // Each case starts from a file with a single bar at 23:00, whose close of 10 appears nowhere
    // in the reply. That makes it possible to tell a stored close from a downloaded one.
    WritePriceFile(PricePath(QStringLiteral("AAPL"), QStringLiteral("f")),
                   {MinuteRec(c.LastDay, 23, 0, 10, 10, 10, 10, 1)}, true);
    // The second bar has a null close and is the first one kept. The skipped bar before it closed
    // at 1, so finding 10 afterwards shows that a skipped bar does not supply the missing close.
    Page(FunTarget("AAPL", c.Range),
         MinuteJson({JstUnix(c.LastDay - 1, 23, 0), JstUnix(c.LastDay, 23, 0), JstUnix(Wed - 4, 3, 0)}, "1,2,3",
                    "1,2,3", "1,2,3", "1,null,3", "1,2,3"));
    // The bar before the last day is skipped; a US code's bars are never
    // filtered (a Saturday at 03:00 is written).
    EXPECT_EQ(Dm->GetYahooFun(QStringLiteral("AAPL")), c.LastDay <= Wed - 4 ? 2 : 1) << c.Name;
    // Requests pile up over the loop, so only the latest one belongs to this case.
    EXPECT_EQ(Targets().back(), FunTarget("AAPL", c.Range)) << c.Name;
    const auto rows = ReadMinutes(PricePath(QStringLiteral("AAPL"), QStringLiteral("f")));
    EXPECT_EQ(rows.at(Key(c.LastDay, 23, 0)).Ed, Currency(10)) << c.Name << ": the stored close stands in";
    EXPECT_EQ(rows.count(Key(c.LastDay - 1, 23, 0)), 0u) << c.Name;
  }
}

// A reply is taken whole or not at all. Both codes are US ones, whose bars are not filtered by
// session, so a result of 0 can only come from the refusal of the reply.
TEST_F(MinuteTest, OversizedOrUnequalRepliesWriteNothing) {
  QList<QByteArray> ts;
  QByteArray v;
  for (int i = 0; i < MaxMinuteBars + 1; ++i) {
    // The minutes are all different and the lists equally long, so the reply breaks no rule but
    // the limit, by a single bar.
    ts << QByteArray::number(DayUnix(Wed) + i * 60);
    v += (i ? "," : "") + QByteArray("1");
  }
  Page(FunTarget("AAPL", 5), MinuteJson(ts, v, v, v, v, v));
  EXPECT_EQ(Dm->GetYahooFun(QStringLiteral("AAPL")), 0);
  // Two timestamps meet a low list with one entry; the other four lists are complete.
  Page(FunTarget("MSFT", 5), MinuteJson({JstUnix(Wed, 9, 0), JstUnix(Wed, 9, 1)}, "1,1", "1,1", "1", "1,1", "1,1"));
  EXPECT_EQ(Dm->GetYahooFun(QStringLiteral("MSFT")), 0);
  // ReadMinutes gives an empty map for a missing file as well, so this holds whether no file or an
  // empty one is left.
  EXPECT_TRUE(ReadMinutes(PricePath(QStringLiteral("AAPL"), QStringLiteral("f"))).empty());
  EXPECT_TRUE(ReadMinutes(PricePath(QStringLiteral("MSFT"), QStringLiteral("f"))).empty());
}

// The answer is true for the index code 998407 and equally for an ordinary stock such as 7203, so
// it must not be used to single out the index.
TEST(IsN225Cd, TheAverageAndJapaneseStocks) {
  EXPECT_TRUE(TWebDmF::IsN225Cd(QStringLiteral("998407"), 4));
  EXPECT_TRUE(TWebDmF::IsN225Cd(QStringLiteral("7203"), 1));
  EXPECT_FALSE(TWebDmF::IsN225Cd(QStringLiteral("AAPL"), 8));
}

// One snapshot written into a file that holds Rows beforehand.
struct TRealCase {
  const char* Name;
  const char* Code;
  char File;  // 'f', 'd', 'w'
  // When empty, no file is written beforehand and MakeCds has to start from nothing.
  std::vector<TPriceRec> Rows;
  TPriceRec Quote;  // Dt: the day (minute file: with the time below)
  // Hour and minute as "9:05" or "10:01" for the minute file; empty for the daily and weekly
  // files.
  const char* Time;
  // 1 when the snapshot was written, -1 when it was refused.
  int Ret;
  // The written row (key: minute or day); unchecked when Ret is not 1.
  double St, Hi, Lo, Ed, Dk;
};

// A case goes through the disk in both directions: Run prepares the file, opens it as a dataset,
// applies one snapshot and closes it, and the tests then read the file back by its path.
class RealBarTest : public QuoteTest {
 protected:
  TGetKB Run(const TRealCase& c, int64_t& key) {
    const QString code = QString::fromLatin1(c.Code);
    const QString ext(QLatin1Char(c.File));
    // The cases share a few codes, so a file left by the case before would add its rows to this
    // one.
    QFile::remove(PricePath(code, ext));
    if (!c.Rows.empty()) WritePriceFile(PricePath(code, ext), c.Rows, c.File == 'f');
    TClientDataSet* ds = c.File == 'f' ? Dm->cdsFun : c.File == 'd' ? Dm->cdsKabu : Dm->cdsWeek;
    // EXPECT is used because ASSERT returns without a value and cannot stand in a function that
    // returns a TGetKB.
    EXPECT_TRUE(Dm->MakeCds(code, ext, ds, true, true)) << c.Name;
    TDataPrice bar;
    bar.Dt = c.Quote.Dt;
    bar.St = c.Quote.St;
    bar.Hi = c.Quote.Hi;
    bar.Lo = c.Quote.Lo;
    bar.Ed = c.Quote.Ed;
    bar.Dk = c.Quote.Dk;
    TGetKB r;
    InitGetKB(r, 2, code);
    Dm->SetRealBar(ds, bar, r, code, QString::fromLatin1(c.Time));
    ds->Close();
    key = 0;
    if (c.File == 'f') {
      // "10:01" gives the parts 10 and 1. An empty time gives a single part, and the key stays 0.
      const QList<QByteArray> hm = QByteArray(c.Time).split(':');
      key = hm.size() == 2 ? Key(static_cast<int>(c.Quote.Dt), hm[0].toInt(), hm[1].toInt()) : 0;
    }
    return r;
  }
};

TPriceRec Q(int day, double st, double hi, double lo, double ed, double dk) {
  TPriceRec r;
  r.Dt = day;
  r.St = Currency(st);
  r.Hi = Currency(hi);
  r.Lo = Currency(lo);
  r.Ed = Currency(ed);
  r.Dk = Currency(dk);
  return r;
}

TEST_F(RealBarTest, SnapshotsAsBars) {
  const int wed = Wed, sun = Wed + 4, sat = Wed + 3;
  // Minute rows open at the previous close. In the first case the volume is 5000 - (1000 + 3200) =
  // 800, and the day's high of 110 beats the earlier 106, so this minute made it. In the second,
  // 110 and 95 were reached before, so both become the close of 105. Daily rows take the quote's
  // volume as it is, but -5 becomes 0, and a stored low of 0 counts as no low.
  const TRealCase cases[] = {
      {"the minute's volume is the day's less the earlier minutes'",
       "7203",
       'f',
       {MinuteRec(wed, 9, 0, 100, 105, 100, 104, 1000), MinuteRec(wed, 9, 30, 104, 106, 103, 105, 3200)},
       Q(wed, 100, 110, 95, 108, 5000),
       "10:01",
       1,
       105,
       110,
       95,
       108,
       800},
      {"a day high and low already reached give the close",
       "7203",
       'f',
       {MinuteRec(wed, 9, 0, 100, 110, 95, 104, 1000)},
       Q(wed, 100, 110, 95, 105, 1500),
       "9:05",
       1,
       104,
       105,
       105,
       105,
       500},
      {"the afternoon opens at the close",
       "7203",
       'f',
       {MinuteRec(wed, 11, 30, 100, 101, 99, 100, 100)},
       Q(wed, 90, 120, 80, 102, 300),
       "12:30",
       1,
       102,
       120,
       80,
       102,
       200},
      {"a snapshot older than the last row is refused",
       "7203",
       'f',
       {MinuteRec(wed, 10, 0, 1, 1, 1, 1, 1)},
       Q(wed, 100, 110, 95, 108, 5000),
       "9:59",
       -1,
       0,
       0,
       0,
       0,
       0},
      {"a Sunday quote is refused", "7203", 'd', {}, Q(sun, 100, 110, 95, 108, 5000), "", -1, 0, 0, 0, 0, 0},
      {"a futures night minute on a Sunday is taken",
       "5040468",
       'f',
       {},
       Q(sun, 100, 110, 95, 108, 5000),
       "0:30",
       1,
       100,
       110,
       95,
       108,
       5000},
      {"a Saturday quote is refused for the daily file",
       "5040468",
       'd',
       {},
       Q(sat, 1, 1, 1, 1, 1),
       "",
       -1,
       0,
       0,
       0,
       0,
       0},
      {"an existing day keeps its open and widens its range",
       "7203",
       'd',
       {Q(wed, 99, 109, 96, 100, 10)},
       Q(wed, 100, 110, 95, 108, 5000),
       "",
       1,
       99,
       110,
       95,
       108,
       5000},
      {"an existing day without an open takes the quote's",
       "7203",
       'd',
       {Q(wed, 0, 100, 0, 100, 10)},
       Q(wed, 98, 99, 97, 98, -5),
       "",
       1,
       98,
       100,
       97,
       98,
       0},
      {"a flat futures quote on a day already stored is refused",
       "5040468",
       'd',
       {Q(wed, 1, 1, 1, 1, 1)},
       Q(wed, 500, 500, 500, 500, 0),
       "",
       -1,
       0,
       0,
       0,
       0,
       0},
  };
  // The futures cases rest on this market number; with another one they would be judged by other
  // rules.
  ASSERT_EQ(GetSijoKbn(QStringLiteral("5040468")), 4);
  for (const auto& c : cases) {
    int64_t key = 0;
    const TGetKB r = Run(c, key);
    EXPECT_EQ(r.Ret, c.Ret) << c.Name;
    const QString code = QString::fromLatin1(c.Code);
    if (c.File == 'f') {
      const auto rows = ReadMinutes(PricePath(code, QStringLiteral("f")));
      // Only the number of rows is compared after a refusal. The zeros in the table are fillers,
      // so the loop moves on before reading them.
      if (c.Ret != 1) {
        EXPECT_EQ(rows.size(), c.Rows.size()) << c.Name;
        continue;
      }
      // Checked first because at() throws for a key that is not in the map.
      ASSERT_TRUE(rows.count(key)) << c.Name;
      const TMinuteRow& w = rows.at(key);
      EXPECT_EQ(w.St, Currency(c.St)) << c.Name;
      EXPECT_EQ(w.Hi, Currency(c.Hi)) << c.Name;
      EXPECT_EQ(w.Lo, Currency(c.Lo)) << c.Name;
      EXPECT_EQ(w.Ed, Currency(c.Ed)) << c.Name;
      EXPECT_EQ(w.Dk, Currency(c.Dk)) << c.Name;
      EXPECT_EQ(r.EdF, Currency(c.Ed)) << c.Name;
      EXPECT_EQ(r.StF, Currency(c.St)) << c.Name;
    } else {
      // The path is fixed to the daily file, since the table holds only 'f' and 'd' cases. A
      // weekly case would need its own path here.
      const auto rows = ReadRows(PricePath(code, QStringLiteral("d")));
      if (c.Ret != 1) {
        EXPECT_EQ(rows.size(), c.Rows.size()) << c.Name;
        continue;
      }
      const TRow& w = rows.at(static_cast<int>(c.Quote.Dt));
      EXPECT_EQ(w.St, Currency(c.St)) << c.Name;
      EXPECT_EQ(w.Hi, Currency(c.Hi)) << c.Name;
      EXPECT_EQ(w.Lo, Currency(c.Lo)) << c.Name;
      EXPECT_EQ(w.Ed, Currency(c.Ed)) << c.Name;
      EXPECT_EQ(w.Dk, Currency(c.Dk)) << c.Name;
      EXPECT_EQ(r.EdD, Currency(c.Ed)) << c.Name;
    }
  }
}

// Run ignores the result and the five expected figures of a case, so the zeros given here mean
// nothing; the summary is checked directly.
TEST_F(RealBarTest, SummaryFieldsPerFileKind) {
  int64_t key = 0;
  // Daily: the bar's figures and the day before.
  TGetKB r = Run(
      {"daily", "7203", 'd', {Q(Wed - 1, 1, 2, 1, 2, 70)}, Q(Wed, 100, 110, 95, 108, 5000), "", 1, 0, 0, 0, 0, 0}, key);
  EXPECT_EQ(r.StD, Currency(100));
  EXPECT_EQ(r.HiD, Currency(110));
  EXPECT_EQ(r.LoD, Currency(95));
  EXPECT_EQ(r.DkD, Currency(5000));
  // Close and volume of the row at Wed - 1, not of the new bar.
  EXPECT_EQ(r.EdD0, Currency(2));
  EXPECT_EQ(r.DkD0, Currency(70));
  // Weekly: close, volume, the row's open and the week before.
  r = Run({"weekly",
           "7203",
           'w',
           {Q(Wed - 9, 1, 2, 1, 3, 80), Q(Wed - 2, 90, 100, 90, 95, 10)},
           Q(Wed - 2, 100, 110, 95, 108, 5000),
           "",
           1,
           0,
           0,
           0,
           0,
           0},
          key);
  EXPECT_EQ(r.EdW, Currency(108));
  EXPECT_EQ(r.DkW, Currency(5000));
  // The row stored for this week opened at 90 and keeps that, although the quote says 100.
  EXPECT_EQ(r.StW, Currency(90));
  EXPECT_EQ(r.EdW0, Currency(3));
  // A weekly run leaves the daily fields at their initial value.
  EXPECT_EQ(r.EdD, Currency());
  // Minute: the minute before, and the day's figures gathered for a rate.
  r = Run({"minute",
           "USDJPY=X",
           'f',
           {MinuteRec(Wed, 9, 0, 150, 151, 149, 150.5, 0)},
           Q(Wed, 150, 152, 148, 151, 0),
           "9:01",
           1,
           0,
           0,
           0,
           0,
           0},
          key);
  EXPECT_EQ(r.EdF0, Currency(150.5));
  EXPECT_EQ(r.StD, Currency(150));
  // 152 is the quote's high; the stored minute reached only 151.
  EXPECT_EQ(r.HiD, Currency(152));
}

}  // namespace
