// Own trades merged per bar and copied onto the bars, the running position
// over the displayed bars, the market-cap scale and the trend table.

#include <stdexcept>

#include "ChartFixture.h"
#include "datastore/chartsettings/ChartSettingsStore.h"

namespace {

// Each test starts from 40 daily records of "1301"; trades are dated from the loaded bars, so a
// chart is loaded before its trades are made.
class ChartOwnTradesTest : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    Write("1301", chtDay, DailyRecs(40));
  }
  // Bars 0..39 (closes 100..139) loaded, AFrom..39 displayed.
  static void Load(TChartA& chart, int AFrom = 0) {
    chart.Code = QStringLiteral("1301");
    ASSERT_TRUE(chart.CdsToMem(false, false));
    chart.SIndex = AFrom;
    chart.EIndex = chart.LastIdx = 39;
    chart.SDate = chart.Datas[size_t(AFrom)].Dt;
    chart.EDate = chart.Datas[39].Dt;
    chart.GetItemSets().ChtIndexs.Include(chiTrMk);
  }
  static int Day(const TChartA& chart, int bar) { return int(chart.Datas[size_t(bar)].Dt); }
  // The price is worked out from the amount, so quantity, price and amount agree: 300 for 156,000
  // gives 520. A buy carries its amount in DebitAmt, a sale in CreditAmt.
  static TTrade Buy(int dt, int qty, Currency amount) {
    TTrade t;
    t.Dt = dt;
    t.BuyQty = qty;
    t.BuyPrice = amount / Currency(qty);
    t.DebitAmt = amount;
    return t;
  }
  static TTrade Sell(int dt, int qty, Currency amount) {
    TTrade t;
    t.Dt = dt;
    t.SellQty = qty;
    t.SellPrice = amount / Currency(qty);
    t.CreditAmt = amount;
    return t;
  }
};

}  // namespace

// AddTrade merges trades of one bar into one entry and weights the price by quantity: (50,000 +
// 156,000) / 400 = 515. The transfer out joins the same entry but keeps its own quantity and
// price.
TEST_F(ChartOwnTradesTest, TradesOfOneBarMergeAndLandOnTheirBar) {
  TChartA chart(false);
  Load(chart);
  chart.AddTrade(Buy(Day(chart, 3), 100, Currency(50000)));
  chart.AddTrade(Buy(Day(chart, 3), 300, Currency(156000)));
  TTrade out;
  out.Dt = Day(chart, 3);
  out.OutQty = 10;
  out.OutPrice = Currency(700);
  chart.AddTrade(out);
  chart.AddTrade(Buy(Day(chart, 39) + 30, 1, Currency(1)));  // after the last bar: ignored
  ASSERT_EQ(chart.Trades.size(), 1u);
  EXPECT_EQ(chart.Trades[0].BuyQty, 400);
  EXPECT_EQ(chart.Trades[0].BuyPrice, Currency(515)) << "100 at 500 and 300 at 520";
  EXPECT_EQ(chart.Trades[0].DebitAmt, Currency(206000));
  // So far the trades stand only in the Trades list; this call copies the merged entries onto the
  // bars.
  chart.AfterAddTrade();
  const TData& b = chart.Datas[3];
  EXPECT_EQ(b.S().BuyQty, 400);
  EXPECT_EQ(b.S().BuyPrice, Currency(515));
  EXPECT_EQ(b.S().OutQty, 10);
  EXPECT_EQ(b.S().OutPrice, Currency(700));
  EXPECT_EQ(chart.Datas[4].S().BuyQty, 0);
}

// Tuesday and Thursday trades fall on the bar dated that Monday, and the merged entry takes the
// bar's date. 110,000 for 200 gives the average of 550.
TEST_F(ChartOwnTradesTest, AWeeksTradesFallOnTheWeeklyBar) {
  std::vector<TPriceRec> weeks = DailyRecs(10);
  for (size_t i = 0; i < weeks.size(); ++i) weeks[i].Dt = weeks[0].Dt + 7 * int(i);  // Mondays
  Write("1301", chtWeek, weeks);
  TChartA chart(false);
  chart.SetStyle(chtWeek);
  chart.Code = QStringLiteral("1301");
  ASSERT_TRUE(chart.CdsToMem(false, false));
  const int monday = Day(chart, 2);
  chart.AddTrade(Buy(monday + 1, 100, Currency(50000)));
  chart.AddTrade(Buy(monday + 3, 100, Currency(60000)));
  ASSERT_EQ(chart.Trades.size(), 1u);
  EXPECT_EQ(chart.Trades[0].Dt, monday);
  EXPECT_EQ(chart.Trades[0].BuyQty, 200);
  EXPECT_EQ(chart.Trades[0].BuyPrice, Currency(550));
}

// Trades and Check are functions because the trade dates come from the bars of a chart that is
// loaded only inside the loop. Each case gets its own chart, and CalcTradePositions works from the
// Trades list without AfterAddTrade.
TEST_F(ChartOwnTradesTest, PositionsOverTheDisplayedBars) {
  struct Case {
    const char* Name;
    int From;  // SIndex
    std::function<std::vector<TTrade>(TChartA&)> Trades;
    std::function<void(const TChartA&)> Check;
  };
  const std::vector<Case> cases{
      {"buy then sell", 0,
       [](TChartA& c) {
         return std::vector{Buy(Day(c, 5), 100, Currency(100000)), Sell(Day(c, 10), 100, Currency(110000))};
       },
       [](const TChartA& c) {
         const TData& b5 = c.Datas[5];
         EXPECT_EQ(b5.X().PosBuyQty, Currency(100));
         EXPECT_EQ(b5.X().PosBuyAv, Currency(1000));
         // An open position is valued at the bar's close: (105 - 1,000) / 1,000 = -89.5 %.
         EXPECT_EQ(b5.X().PosBuyPct, Currency(-89.5)) << "close 105 against 1,000";
         EXPECT_EQ(c.Datas[9].X().PosBuyQty, Currency(100));
         const TData& b10 = c.Datas[10];
         // The closing bar still shows the full position, with the sale as a negative quantity
         // beside it and the realised result in PosBuyPct: 10,000 of 100,000 is 10 %. The position
         // is gone from the next bar on.
         EXPECT_EQ(b10.X().PosBuyQty, Currency(100));
         EXPECT_EQ(b10.X().PosSellQty, Currency(-100));
         EXPECT_EQ(b10.X().PosSellAv, Currency(1100));
         EXPECT_EQ(b10.X().PosBuyPct, Currency(10));
         EXPECT_EQ(c.Datas[11].X().PosBuyQty, Currency());
         EXPECT_EQ(c.Datas[4].X().PosBuyQty, Currency());
       }},
      {"sell then buy", 0,
       [](TChartA& c) {
         return std::vector{Sell(Day(c, 5), 100, Currency(110000)), Buy(Day(c, 10), 100, Currency(100000))};
       },
       [](const TChartA& c) {
         EXPECT_EQ(c.Datas[7].X().PosSellQty, Currency(-100));
         // A position opened by a sale is measured against the sale amount: 10,000 / 110,000 =
         // 9.09 %. The result goes to the sell side and the buy side stays zero.
         EXPECT_EQ(c.Datas[10].X().PosSellPct, Currency(9.09)) << "10,000 of 110,000";
         EXPECT_EQ(c.Datas[10].X().PosBuyPct, Currency());
       }},
      {"partial sale keeps the average", 0,
       [](TChartA& c) {
         return std::vector{Buy(Day(c, 5), 100, Currency(100000)), Sell(Day(c, 10), 40, Currency(44000))};
       },
       [](const TChartA& c) {
         // Selling 40 of 100 leaves 60 at the old average of 1,000, whatever the sale price. The
         // sell fields stay empty, even on bar 10 where the sale took place.
         for (int k : {10, 20, 39}) {
           EXPECT_EQ(c.Datas[size_t(k)].X().PosBuyQty, Currency(60)) << k;
           EXPECT_EQ(c.Datas[size_t(k)].X().PosBuyAv, Currency(1000)) << k;
           EXPECT_EQ(c.Datas[size_t(k)].X().PosSellQty, Currency()) << k;
           EXPECT_EQ(c.Datas[size_t(k)].X().PosSellAv, Currency()) << k;
         }
       }},
      {"opened before the first displayed bar", 10,
       [](TChartA& c) { return std::vector{Buy(Day(c, 2), 100, Currency(100000))}; },
       [](const TChartA& c) {
         // Trades before SIndex still count towards the position, which enters the first displayed
         // bar at full size; bars left of it are not written.
         EXPECT_EQ(c.Datas[9].X().PosBuyQty, Currency()) << "not displayed";
         EXPECT_EQ(c.Datas[10].X().PosBuyQty, Currency(100));
         EXPECT_EQ(c.Datas[39].X().PosBuyQty, Currency(100));
       }},
      {"buy and transfer in count the amount once", 0,
       [](TChartA& c) {
         TTrade t = Buy(Day(c, 5), 100, Currency(150000));
         // The 150,000 paid covers the 100 bought and the 50 transferred in, so the average is
         // 150,000 / 150 = 1,000 and not the purchase price of 1,500.
         t.InQty = 50;
         return std::vector{t};
       },
       [](const TChartA& c) {
         EXPECT_EQ(c.Datas[5].X().PosBuyQty, Currency(150));
         EXPECT_EQ(c.Datas[5].X().PosBuyAv, Currency(1000));
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    TChartA chart(false);
    Load(chart, k.From);
    for (const TTrade& t : k.Trades(chart)) chart.AddTrade(t);
    chart.CalcTradePositions();
    k.Check(chart);
  }
}

TEST_F(ChartOwnTradesTest, NoPositionsWithoutTheTradeItems) {
  TChartA chart(false);
  Load(chart);
  // Load switches chiTrMk on, so the items are emptied after it.
  chart.GetItemSets().ChtIndexs = TChtItems{};
  chart.AddTrade(Buy(Day(chart, 5), 100, Currency(100000)));
  chart.CalcTradePositions();
  EXPECT_EQ(chart.Datas[5].X().PosBuyQty, Currency());
}

TEST_F(ChartOwnTradesTest, MarketCapScale) {
  TChartA chart(false);
  Load(chart);
  chart.GetItemSets().ChtIndexs.Include(chiJika);
  // The scale spans the high of bar HiIdx and the low of bar LoIdx, so prices and indexes are set
  // together. Hako counts thousands of shares: 1,500 x 1,000,000 thousand is 1.5 兆, the first
  // step, and each further 0.1 兆 adds 100 to the price.
  chart.Datas[3].Hi = Currency(2000);
  chart.Datas[4].Lo = Currency(1500);
  chart.HiIdx = 3;
  chart.LoIdx = 4;
  chart.Hako = Currency(1000000);
  chart.GetParam().Jika1 = 3;
  chart.CalcJikas();
  EXPECT_EQ(chart.JikaUnit, QStringLiteral("兆"));
  ASSERT_EQ(chart.Jikas.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(chart.Jikas[size_t(i)].Value, Currency(15 + i) / Currency(10)) << i;
    EXPECT_EQ(chart.Jikas[size_t(i)].Price, Currency(1500 + 100 * i)) << i;
  }
  EXPECT_TRUE(chart.JikaFrac);

  // With 100 thousand shares the low of 1,999 is worth 1.999 億. The first step is the whole number
  // below it, 1 億, which lies at 100,000,000 / 100,000 = 1,000, under the displayed low.
  chart.GetParam().Jika1 = 0;  // no division: a step of 1 (in 億)
  chart.Datas[4].Lo = Currency(1999);
  chart.Hako = Currency(100);
  chart.CalcJikas();
  EXPECT_EQ(chart.JikaUnit, QStringLiteral("億"));
  ASSERT_FALSE(chart.Jikas.empty());
  EXPECT_EQ(chart.Jikas[0].Value, Currency(1));
  EXPECT_EQ(chart.Jikas[0].Price, Currency(1000));

  // The list is emptied by hand first, so the check shows that CalcJikas adds no steps when the
  // share count is zero.
  chart.Hako = Currency();
  chart.Jikas.clear();
  chart.CalcJikas();
  EXPECT_TRUE(chart.Jikas.empty()) << "no share count: no scale";
}

TEST_F(ChartOwnTradesTest, TrendTable) {
  TChartA chart(false);
  Load(chart);
  // StyleInis is shared by the charts and not part of this one, so the test puts DspAnalyze back
  // to 0 at its end.
  StyleInis[size_t(chtDay)].DspAnalyze = 2;
  chart.CalcTrendTbl();
  for (int r = 0; r < 2; ++r)
    for (int e = 0; e < 9; ++e) EXPECT_EQ(chart.GetTrendCnt(r, e), Currency()) << "no run: all 18 zero";
  // Long runs: bars 2..4 ending on 5 with result 0, bars 8..9 ending on 10
  // with result 30.
  for (int k : {2, 3, 4, 8, 9}) chart.Datas[size_t(k)].S().SimState = 1;
  // The result of a run stands on the bar after it: bars 8 and 9 are held, bar 10 carries the
  // gain. Bar 5 is left at 0 for the first run.
  chart.Datas[10].S().SimBuyGain = Currency(30);
  chart.Datas[10].S().SimBuyGainPct = Currency(3);
  chart.CalcTrendTbl();
  // Row 0 holds the long runs, in threes of gain, percent and length for the lowest, the average
  // and the highest result. The run with result 0 lasted 3 bars, the one with 30 lasted 2. So the
  // averages are 15 and 2.5 bars, and the last length is 2, that of the best run and not the
  // longest.
  EXPECT_EQ(chart.GetTrendCnt(0, 0), Currency()) << "a result of 0 stays the minimum";
  EXPECT_EQ(chart.GetTrendCnt(0, 2), Currency(3));
  EXPECT_EQ(chart.GetTrendCnt(0, 3), Currency(15));
  EXPECT_EQ(chart.GetTrendCnt(0, 5), Currency(2.5));
  EXPECT_EQ(chart.GetTrendCnt(0, 6), Currency(30));
  EXPECT_EQ(chart.GetTrendCnt(0, 8), Currency(2));
  StyleInis[size_t(chtDay)].DspAnalyze = 0;
}

// A shown chart's display run: the trades the owner hands over land on
// their bars, the position runs over the shown bars and the market-cap
// scale comes from the owner's share count.
TEST_F(ChartOwnTradesTest, ShownRunPutsTradesPositionsAndTheScaleOnTheBars) {
  TChartA chart(false);
  chart.SetIniMode(29);
  chart.OnGetHako = [](TChartA&, const QString&, Currency& hako) { hako = Currency(1000000); };
  chart.ShowKabuka(QStringLiteral("1301"), true, false);  // the code's own settings
  // The items go on after the first run, which takes the code's own settings; the second run
  // passes false and must keep them. The trade handler is also set only now, so asked counts the
  // second run alone.
  chart.GetItemSets().ChtIndexs.Include(chiTrMk);
  chart.GetItemSets().ChtIndexs.Include(chiJika);
  int asked = 0;
  chart.OnGetTrade = [&](TChartA& c, const QString& code) {
    ++asked;
    EXPECT_EQ(code, QStringLiteral("1301"));
    // The bars are already loaded when the owner is asked, so the handler can take its dates from
    // them.
    c.AddTrade(Buy(Day(c, 5), 100, Currency(100000)));
    c.AddTrade(Sell(Day(c, 10), 100, Currency(110000)));
  };
  chart.ShowKabuka(QStringLiteral("1301"), false, false);
  ASSERT_EQ(asked, 1);
  // The position checks below hold only if bar 5 is displayed.
  ASSERT_LE(chart.SIndex, 5);
  EXPECT_EQ(chart.Datas[5].S().BuyQty, 100);
  EXPECT_EQ(chart.Datas[5].S().BuyPrice, Currency(1000));
  EXPECT_EQ(chart.Datas[10].S().SellQty, 100);
  EXPECT_EQ(chart.Datas[7].X().PosBuyQty, Currency(100));
  EXPECT_EQ(chart.Datas[10].X().PosBuyPct, Currency(10)) << "the round trip closes at 10 %";
  EXPECT_EQ(chart.Datas[11].X().PosBuyQty, Currency()) << "flat after the sale";
  EXPECT_EQ(chart.Hako, Currency(1000000));
  EXPECT_FALSE(chart.Jikas.empty());
}

// The owner is asked for trades only where they can be shown: never on a
// minute chart, in calculation-only mode or without a trade item.
TEST_F(ChartOwnTradesTest, TradesAskedOnlyWhereTheyCanShow) {
  const struct {
    const char* Name;
    bool CalcOnly;
    TChartStyle Style;
    TChtItem Item;
    bool Asked;
  } cases[] = {
      {"daily chart with trade marks", false, chtDay, chiTrMk, true},
      {"trade averages", false, chtDay, chiTrAv, true},
      {"minute chart", false, chtFun, chiTrMk, false},
      {"calculation only", true, chtDay, chiTrMk, false},
      {"no trade item", false, chtDay, chiAv1, false},
  };
  for (const auto& c : cases) {
    TChartA chart(c.CalcOnly);
    chart.Style = c.Style;
    chart.GetItemSets().ChtIndexs.Clear();
    chart.GetItemSets().ChtIndexs.Include(c.Item);
    // GetTrade must drop this entry before it asks, or the trades of one code would be added to
    // those of another.
    chart.Trades.push_back(TTrade{});  // a list left from the last code
    int asked = 0;
    chart.OnGetTrade = [&](TChartA&, const QString&) { ++asked; };
    chart.GetTrade();
    EXPECT_EQ(asked, c.Asked ? 1 : 0) << c.Name;
    if (c.Asked) EXPECT_TRUE(chart.Trades.empty()) << c.Name << ": rebuilt from nothing";
  }
}

// A failing handler leaves the chart loaded without trades and is logged.
TEST_F(ChartOwnTradesTest, FailingTradeHandlerLeavesTheChartLoaded) {
  TChartA chart(false);
  chart.SetIniMode(29);
  chart.ShowKabuka(QStringLiteral("1301"), true, false);
  chart.GetItemSets().ChtIndexs.Include(chiTrMk);
  chart.OnGetTrade = [&](TChartA& c, const QString&) {
    // This trade is added before the throw, so the test also shows that a half-filled list is
    // dropped and reaches no bar.
    c.AddTrade(Buy(Day(c, 5), 100, Currency(100000)));
    throw std::runtime_error("trading record unreadable");
  };
  chart.ShowKabuka(QStringLiteral("1301"), false, false);
  EXPECT_EQ(chart.LastIdx, 39) << "the prices loaded all the same";
  EXPECT_TRUE(chart.Trades.empty());
  for (const TData& b : chart.Datas) EXPECT_EQ(b.S().BuyQty, 0);
  EXPECT_FALSE(LogLinesWith(QStringLiteral("TChartA.GetTrade")).isEmpty());
}

// The share count is asked once per code, also without a handler.
TEST_F(ChartOwnTradesTest, ShareCountAskedOncePerCode) {
  Write("1302", chtDay, DailyRecs(40));
  TChartA chart(false);
  chart.SetIniMode(29);
  QStringList asked;
  chart.OnGetHako = [&](TChartA&, const QString& code, Currency& hako) {
    asked << code;
    hako = Currency(5000);
  };
  chart.ShowKabuka(QStringLiteral("1301"), false, false);
  chart.ShowKabuka(QStringLiteral("1301"), false, false);
  EXPECT_EQ(asked, QStringList{QStringLiteral("1301")}) << "a reload keeps the count";
  chart.ShowKabuka(QStringLiteral("1302"), false, false);
  EXPECT_EQ(asked.size(), 2);
  EXPECT_EQ(chart.Hako, Currency(5000));
  // A code without a count (a US stock) does not keep the one before; an
  // emptied chart keeps none.
  Write("AAPL", chtDay, DailyRecs(40));
  // The owner is not asked for this code, and the count is set to zero; otherwise the market cap
  // would use the shares of 1302.
  chart.ShowKabuka(QStringLiteral("AAPL"), false, false);
  EXPECT_EQ(asked.size(), 2);
  EXPECT_EQ(chart.Hako, Currency());
  // Only the count of the latest code is held, so going back to 1302 asks again.
  chart.ShowKabuka(QStringLiteral("1302"), false, false);
  EXPECT_EQ(asked.size(), 3);
  chart.ClearChart();
  EXPECT_EQ(chart.Hako, Currency());
  EXPECT_TRUE(chart.HakoCode.isEmpty());
}
