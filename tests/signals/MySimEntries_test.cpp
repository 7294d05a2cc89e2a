// The user's own simulation orders replayed on fixture bars: the order
// cases as a table run on the long side and, mirrored in price, on the short
// side; what is ignored; the parent sums over two parents with the chart's
// scales; when the replay runs at all.

#include "signals/MySimEntries.h"

#include <vector>

#include "chart/ChartFixture.h"

namespace {

Currency Cur(double V = 0) { return Currency(V); }

// One order: bar, kind on the long side (1..4), quantity, price.
struct TOrder {
  int Bar;
  int Kind;
  int Qty;
  double Price;
};

// What one bar's ledger must hold (long side figures).
struct TExpect {
  int Bar;
  int Position, LimitQty;
  double AvPrice, Cost, Realised, Total, Favour, Adverse;
};

// The mirror price: the short side sees every price reflected at 200, so a
// long case run there gives the same quantities, profits and excursions.
constexpr double Mirror = 200;

class MySimEntriesTest : public ChartTest {
 protected:
  // Eight daily bars: close 100 + i, high close + 2, low close - 3 (or
  // their reflections at 200 with high and low swapped); every bar priced.
  void Fill(TChartA& C, bool AMirror = false) {
    C.Style = chtDay;
    C.Datas.assign(8, TData{});
    for (int i = 0; i < 8; ++i) {
      TData& b = C.Datas[size_t(i)];
      b.Dt = EncodeDate(2025, 1, 6) + i;
      const double ed = 100 + i, hi = ed + 2, lo = ed - 3;
      b.Ed = Cur(AMirror ? Mirror - ed : ed);
      b.Hi = Cur(AMirror ? Mirror - lo : hi);
      b.Lo = Cur(AMirror ? Mirror - hi : lo);
      b.St = b.Ed;
    }
    C.FCdsHigh = C.EIndex = C.LastIdx = 7;
    C.SIndex = 0;
    C.CursorIdx = 7;
    C.SetChtIndexs(TChtItems{chiSmMk});
    TClientDataSet& ds = C.CdsMySim;
    ds.FieldDefs().Add("Dt", TFieldType::ftDateTime);
    ds.FieldDefs().Add("Flag", TFieldType::ftString, 2);
    ds.FieldDefs().Add("Suryo", TFieldType::ftInteger);
    ds.FieldDefs().Add("Tanka", TFieldType::ftCurrency);
    ds.CreateDataSet();
  }
  static void AddRaw(TChartA& C, TDateTime ADt, const QString& AFlag, int AQty, double APrice) {
    TClientDataSet& ds = C.CdsMySim;
    ds.Append();
    ds.FieldByName("Dt")->SetAsDateTime(ADt);
    ds.FieldByName("Flag")->SetAsString(AFlag);
    ds.FieldByName("Suryo")->SetAsInteger(AQty);
    ds.FieldByName("Tanka")->SetAsCurrency(Cur(APrice));
    ds.Post();
  }
  static void Add(TChartA& C, const TOrder& O, bool ASell = false) {
    const double price = ASell && O.Price != 0 ? Mirror - O.Price : O.Price;
    AddRaw(C, C.Datas[size_t(O.Bar)].Dt, QString::number(O.Kind + (ASell ? 4 : 0)), O.Qty, price);
  }
  static const TMySimLedger& Ledger(const TChartA& C, int ABar, int ASide = MySimBuySide) {
    return C.Datas[size_t(ABar)].S().MySim[size_t(ASide)];
  }
};

TEST_F(MySimEntriesTest, OrderCasesOnBothSides) {
  struct TCase {
    const char* Name;
    std::vector<TOrder> Orders;
    std::vector<TExpect> Expect;
  };
  const TCase cases[] = {
      {"a limit never reached stays pending until cancelled",
       {{1, 3, 2, 90}, {5, 4, -1, 0}},
       {{4, 0, 2, 0, 0, 0, 0, 0, 0}, {7, 0, 1, 0, 0, 0, 0, 0, 0}}},
      {"cancelling more than is pending leaves 0",
       {{1, 3, 2, 90}, {2, 4, -5, 0}},
       {{2, 0, 0, 0, 0, 0, 0, 0, 0}, {7, 0, 0, 0, 0, 0, 0, 0, 0}}},
      {"a limit inside the bar's range fills at the limit price",
       {{1, 3, 3, 104}},
       {{1, 0, 3, 0, 0, 0, 0, 0, 0}, {2, 3, 0, 104, 312, 0, -6, 0, -5}}},
      {"a zero limit price takes the previous bar's", {{1, 3, 1, 90}, {3, 3, 1, 0}}, {{3, 0, 2, 0, 0, 0, 0, 0, 0}}},
      {"settling 100 of 60 settles 60",
       {{1, 1, 60, 100}, {3, 2, -100, 110}},
       {{2, 60, 0, 100, 6000, 0, 120, 4, -2}, {3, 0, 0, 100, 0, 600, 600, 5, -2}}},
      {"opening again restarts the realised profit and the excursions",
       {{1, 1, 10, 100}, {2, 2, -10, 105}, {4, 1, 5, 110}},
       {{3, 0, 0, 0, 0, 50, 50, 4, -2}, {4, 5, 0, 110, 550, 0, -30, -4, -9}}},
      {"a buy and a settlement on one bar: the buy first",
       {{1, 1, 10, 100}, {3, 1, 10, 104}, {3, 2, -5, 106}},
       {{3, 15, 0, 102, 1530, 20, 35, 4, -2}}},
  };
  for (const TCase& c : cases) {
    for (const bool sell : {false, true}) {
      TChartA chart;
      Fill(chart, sell);
      for (const TOrder& o : c.Orders) Add(chart, o, sell);
      ApplyMySim(chart);
      for (const TExpect& e : c.Expect) {
        SCOPED_TRACE(testing::Message() << c.Name << (sell ? " (short side)" : " (long side)") << ", bar " << e.Bar);
        const TMySimLedger& l = Ledger(chart, e.Bar, sell ? MySimSellSide : MySimBuySide);
        EXPECT_EQ(l.Position, e.Position);
        EXPECT_EQ(l.LimitQty, e.LimitQty);
        // Reflected prices: the average and the cost of the same position.
        EXPECT_EQ(l.AvPrice, Cur(sell && e.AvPrice != 0 ? Mirror - e.AvPrice : e.AvPrice));
        EXPECT_EQ(l.Cost, Cur(sell ? Mirror * e.Position - e.Cost : e.Cost));
        EXPECT_EQ(l.Realised, Cur(e.Realised));
        EXPECT_EQ(l.Total, Cur(e.Total));
        EXPECT_EQ(l.Favour, Cur(e.Favour));
        EXPECT_EQ(l.Adverse, Cur(e.Adverse));
        // The other side holds nothing.
        EXPECT_EQ(Ledger(chart, e.Bar, sell ? MySimBuySide : MySimSellSide).Position, 0);
      }
    }
  }
}

TEST_F(MySimEntriesTest, KindBitsSettlementCutAndSeriesFields) {
  TChartA chart;
  Fill(chart);
  Add(chart, {1, 3, 3, 104});        // fills on bar 2
  Add(chart, {4, 2, -9, 106});       // cut to the 3 held
  Add(chart, {5, 1, 2, 104}, true);  // a short at 96
  ApplyMySim(chart);
  EXPECT_EQ(Ledger(chart, 1).Kinds, 1 << 3);
  EXPECT_EQ(Ledger(chart, 2).Kinds, 1 << 1) << "the fill sets the market bit";
  EXPECT_EQ(Ledger(chart, 2).OrderQty, 3);
  EXPECT_EQ(Ledger(chart, 4).Kinds, 1 << 2);
  EXPECT_EQ(Ledger(chart, 4).SettleQty, -3);
  EXPECT_EQ(Ledger(chart, 4).Position, 0);
  EXPECT_EQ(Ledger(chart, 5, MySimSellSide).Kinds, 1 << 5);
  // Rate: total x 100 / cost, 0 without cost.
  EXPECT_EQ(Ledger(chart, 3).Rate, Cur(-3) * 100 / Cur(312));
  EXPECT_EQ(Ledger(chart, 4).Rate, Cur(0));
  // The fields the own-simulation pane's series read.
  const TData& b4 = chart.Datas[4];
  EXPECT_EQ(b4.X().MySimBuyState, 1 << 2);
  EXPECT_EQ(b4.X().MySimBuyCnt, 0);
  EXPECT_EQ(b4.X().MySimBuyRes, Ledger(chart, 4).Total);
  EXPECT_EQ(chart.Datas[3].X().MySimBuyCnt, 3);
  EXPECT_EQ(chart.Datas[5].X().MySimSellState, 1 << 5);
}

// The per-bar fields the chart's own-simulation marks and average steps
// read: entry, exit and limit prices, the position's amount and count, the
// pending limits and the executed flags; a sell cancel (kind 8) survives.
TEST_F(MySimEntriesTest, MarkFieldsOfTheBars) {
  TChartA chart;
  Fill(chart);
  Add(chart, {1, 3, 3, 104});   // a buy limit, filled on bar 2
  Add(chart, {4, 2, -3, 106});  // settled on bar 4
  const auto dt = [&](int bar) { return chart.Datas[size_t(bar)].Dt; };
  AddRaw(chart, dt(3), QStringLiteral("5"), 2, 96);   // a short at 96
  AddRaw(chart, dt(5), QStringLiteral("7"), 2, 300);  // a sell limit never reached
  AddRaw(chart, dt(6), QStringLiteral("8"), -2, 0);   // and its cancel
  ApplyMySim(chart);
  const TData* d = chart.Datas.data();
  EXPECT_EQ(d[1].X().MySimBuyLimit, Cur(104));
  EXPECT_EQ(d[1].S().SimPosBuyCnt2, 3);
  EXPECT_EQ(d[1].S().SimPosBuyPr2, Cur(104));
  EXPECT_EQ(d[2].X().MySimBuyEntry, Cur(104)) << "the limit's price";
  EXPECT_EQ(d[2].S().SimPosBuyCnt, 3);
  EXPECT_EQ(d[2].S().SimPosBuyAv, Cur(104));
  EXPECT_EQ(d[2].S().SimPosBuyCnt2, 0);
  EXPECT_EQ(d[2].S().SimPosFlags, 1 << 1) << "the buy executed";
  EXPECT_EQ(d[3].X().MySimBuyAmount, Cur(312));
  EXPECT_EQ(d[3].X().MySimBuyCnt, 3);
  EXPECT_EQ(d[3].X().MySimBuyEntry, Cur(0));
  EXPECT_EQ(d[4].X().MySimBuyExit, Cur(106));
  EXPECT_EQ(d[4].S().SimPosBuyCnt, 0);
  EXPECT_EQ(d[3].X().MySimSellEntry, Cur(96));
  EXPECT_EQ(d[3].S().SimPosSellCnt, 2);
  EXPECT_EQ(d[3].S().SimPosSellTotal, Cur(192));
  EXPECT_EQ(d[3].S().SimPosFlags, 1 << 5);
  EXPECT_EQ(d[5].X().MySimSellLimit, Cur(300));
  EXPECT_EQ(d[5].S().SimPosSellCnt2, 2);
  EXPECT_EQ(d[6].X().MySimSellState, 1 << 8);
  EXPECT_EQ(d[6].X().MySimSellLimit, Cur(300)) << "the limit the cancel refers to";
  EXPECT_EQ(d[6].S().SimPosSellCnt2, 0);
}

TEST_F(MySimEntriesTest, EntriesThatAreIgnored) {
  TChartA chart;
  Fill(chart);
  const TDateTime d2 = chart.Datas[2].Dt;
  AddRaw(chart, d2, "0", 5, 100);
  AddRaw(chart, d2, "9", 5, 100);
  AddRaw(chart, d2, "x", 5, 100);
  AddRaw(chart, d2, "", 5, 100);
  AddRaw(chart, chart.Datas[7].Dt + 30, "1", 5, 100);  // after the last bar
  ApplyMySim(chart);
  for (int i = 0; i < 8; ++i)
    for (const int side : {MySimBuySide, MySimSellSide}) {
      EXPECT_EQ(Ledger(chart, i, side).Kinds, 0) << "bar " << i;
      EXPECT_EQ(Ledger(chart, i, side).Position, 0) << "bar " << i;
    }
}

TEST_F(MySimEntriesTest, AmountsBeyondTheMoneyRangeLeaveTheReplayEmpty) {
  TChartA chart;
  Fill(chart);
  Add(chart, {1, 1, 10, 100});
  Add(chart, {2, 1, 2000000000, 900000000});  // cost beyond the money range
  EXPECT_NO_THROW(ApplyMySim(chart));
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(Ledger(chart, i).Kinds, 0) << "bar " << i;
    EXPECT_EQ(Ledger(chart, i).Position, 0) << "bar " << i;
    EXPECT_EQ(chart.Datas[size_t(i)].X().MySimBuyCnt, 0) << "bar " << i;
  }
}

TEST_F(MySimEntriesTest, ParentSumsRunningSumsAndScales) {
  TChartA chart;
  Fill(chart);
  // A placeholder before the oldest parent, then bars 1..3 and 4..7.
  chart.PtCans.assign(3, TPtCan{});
  chart.PtCans[1].First = 1;
  chart.PtCans[1].Last = 3;
  chart.PtCans[2].First = 4;
  chart.PtCans[2].Last = 7;
  Add(chart, {1, 1, 10, 100});
  Add(chart, {2, 3, 5, 104});  // fills at once
  Add(chart, {3, 2, -6, 105});
  Add(chart, {5, 3, 4, 101});  // never reached
  Add(chart, {6, 2, -4, 110});
  Add(chart, {4, 1, 2, 96}, true);  // a short at 104
  // Run twice: a refresh builds the same figures again.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    ApplyMySim(chart);
    const TMySimSums& p1 = chart.PtCans[1].MySim[MySimBuySide];
    EXPECT_EQ(p1.FilledQty, 15);
    EXPECT_EQ(p1.MaxPosition, 15);
    EXPECT_EQ(p1.LimitQty, 5);
    EXPECT_EQ(p1.LimitFilled, 5);
    EXPECT_EQ(p1.Cost, Cur(1520));
    EXPECT_EQ(p1.SettledQty, 6);
    EXPECT_EQ(p1.Proceeds, Cur(630));
    // Average 1520 / 15 = 101.3333; (105 - 101.3333) x 6.
    EXPECT_EQ(p1.Realised, Cur(22.0002));
    EXPECT_EQ(p1.BestGain, Cur(3.6667));
    EXPECT_EQ(p1.Favour, Cur(3.6667));
    EXPECT_EQ(p1.Adverse, Cur(-2.3333));
    EXPECT_EQ(p1.RunRealised, Cur(22.0002));

    const TMySimSums& p2 = chart.PtCans[2].MySim[MySimBuySide];
    EXPECT_EQ(p2.FilledQty, 0);
    EXPECT_EQ(p2.MaxPosition, 0);
    EXPECT_EQ(p2.LimitQty, 4);
    EXPECT_EQ(p2.LimitFilled, 0);
    EXPECT_EQ(p2.SettledQty, 4);
    EXPECT_EQ(p2.Proceeds, Cur(440));
    // Settled (110 - 101.3333) x 4, then the 5 still held valued at the
    // last close: (107 - 101.3333) x 5.
    EXPECT_EQ(p2.Realised, Cur(34.6668 + 28.3335));
    EXPECT_EQ(p2.BestGain, Cur(8.6667));
    EXPECT_EQ(p2.Favour, Cur(7.6667));  // 109 - 101.3333 on the last bar
    EXPECT_EQ(p2.Adverse, Cur(-2.3333)) << "the position's running excursion";
    EXPECT_EQ(p2.RunRealised, Cur(22.0002 + 63.0003));
    EXPECT_EQ(Ledger(chart, 7).LimitQty, 4);
    EXPECT_EQ(Ledger(chart, 7).Cost, Cur(506.6667));

    const TMySimSums& s2 = chart.PtCans[2].MySim[MySimSellSide];
    EXPECT_EQ(s2.FilledQty, 2);
    EXPECT_EQ(s2.MaxPosition, 2);
    EXPECT_EQ(s2.Cost, Cur(208));
    EXPECT_EQ(s2.Realised, Cur(-6)) << "(104 - 107) x 2 on the last bar";
    EXPECT_EQ(s2.Favour, Cur(3));
    EXPECT_EQ(s2.Adverse, Cur(-5));
    EXPECT_EQ(s2.RunRealised, Cur(-6));
    EXPECT_EQ(chart.PtCans[1].MySim[MySimSellSide].RunRealised, Cur(0));
    EXPECT_EQ(chart.PtCans[0].MySim[MySimBuySide].RunRealised, Cur(0));

    EXPECT_EQ(chart.MySimTotals[0], Cur(15));
    EXPECT_EQ(chart.MySimTotals[1], Cur(85.0005));
  }
}

TEST_F(MySimEntriesTest, WhenTheReplayRuns) {
  // A calculation-only chart keeps its bars unless an optimiser run is on.
  {
    TChartA chart(true);
    Fill(chart);
    Add(chart, {1, 1, 10, 100});
    chart.Datas[3].S().MySim[0].Position = 7;
    ApplyMySim(chart);
    EXPECT_EQ(Ledger(chart, 3).Position, 7);
    SetMySimOptimiserRun(true);
    ApplyMySim(chart);
    SetMySimOptimiserRun(false);
    EXPECT_EQ(Ledger(chart, 3).Position, 10);
  }
  // Without the own-simulation marks shown no entry is read, yet the
  // ledgers, parent sums and scales are built (from nothing).
  {
    TChartA chart;
    Fill(chart);
    chart.SetChtIndexs(TChtItems{});
    chart.PtCans.assign(2, TPtCan{});
    chart.PtCans[1].First = 1;
    chart.PtCans[1].Last = 7;
    chart.PtCans[1].MySim[0].Realised = Cur(9);
    chart.MySimTotals = {Cur(3), Cur(4)};
    Add(chart, {1, 1, 10, 100});
    chart.Datas[3].S().MySim[0].OrderQty = 5;
    ApplyMySim(chart);
    EXPECT_EQ(Ledger(chart, 1).Kinds, 0);
    EXPECT_EQ(Ledger(chart, 3).Position, 0);
    EXPECT_EQ(chart.PtCans[1].MySim[0].RunRealised, Cur(0));
    EXPECT_EQ(chart.MySimTotals[0], Cur(0));
    EXPECT_EQ(chart.MySimTotals[1], Cur(0));
  }
}

}  // namespace
