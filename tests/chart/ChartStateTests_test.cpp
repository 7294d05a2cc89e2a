// The state tests of a chart: whether it may draw, which signals and items
// are on, what is shown, the runs of closes and the value of a watched line.

#include "LaidOutChart.h"

namespace {

// Each test gets a bare chart without bars, view or Loaded, and turns on just the items, signals
// and parameters that its question needs. The accessors write into the item set that the chart
// reads, so a later state test sees the change at once. Tests that need panes and series on screen
// use TLaidOutChart instead.
class StateTests : public ChartTest {
 protected:
  // The base set-up comes first: it resets the shared defaults and makes the data folder. The set
  // is then cleared so that no default item answers a test.
  void SetUp() override {
    ChartTest::SetUp();
    Chart.IniMode = 30;  // a set the chart holds itself
    Items().Clear();
    Sims().Clear();
  }
  // The index must stay equal to IniMode above, or the tests would fill a set that the chart does
  // not read.
  TChtItems& Items() { return Chart.ItemSets[30].ChtIndexs; }
  TSimItems& Sims() { return Chart.ItemSets[30].Simulations; }
  // Fetched anew on every call, so after SetStyle a test does not write through a reference taken
  // under the old style.
  TChartParam& Param() { return Chart.GetParam(); }

  TChartA Chart;
};

TEST_F(StateTests, CanDrawNeedsBarsARangeAndForFullAShownPriceSeries) {
  TLaidOutChart l;
  TChartA& c = l.Chart;
  EXPECT_TRUE(c.HasData());
  EXPECT_TRUE(c.CanDraw(false));
  EXPECT_TRUE(c.CanDraw(true));
  // Plain is the answer to CanDraw(false), Full to CanDraw(true). The first three rows spoil the
  // bars or the range and fail both; the others spoil the display or a series and fail the full
  // test alone.
  const struct {
    const char* Name;
    std::function<void(TLaidOutChart&)> Break;
    bool Plain, Full;
  } rows[] = {
      {"no bars", [](TLaidOutChart& x) { x.Chart.FCdsHigh = -1; }, false, false},
      {"no first bar", [](TLaidOutChart& x) { x.Chart.SIndex = -1; }, false, false},
      {"last bar 0", [](TLaidOutChart& x) { x.Chart.EIndex = 0; }, false, false},
      {"not on screen", [](TLaidOutChart& x) { x.View.Visible = false; }, true, false},
      {"hidden chart", [](TLaidOutChart& x) { x.Chart.SetView(nullptr); }, true, false},
      {"calculation only", [](TLaidOutChart& x) { x.Chart.CalcOnly = true; }, true, false},
      {"no volume series", [](TLaidOutChart& x) { x.Chart.FBarSrDeki = nullptr; }, true, false},
      {"empty price series", [](TLaidOutChart& x) { x.Chart.FArrowKabuka->Clear(); }, true, false},
  };
  for (const auto& r : rows) {
    // A new chart for each row, since Break is not undone and two faults at once would hide which
    // one counted.
    TLaidOutChart x;
    r.Break(x);
    EXPECT_EQ(x.Chart.CanDraw(false), r.Plain) << r.Name;
    EXPECT_EQ(x.Chart.CanDraw(true), r.Full) << r.Name;
  }
}

TEST_F(StateTests, FirstBarOfTheComputation) {
  EXPECT_EQ(Chart.GetCalcStart(), 0) << "no bars";
  FillWeekdayBars(Chart, 600, EncodeDate(2020, 1, 6));
  // The computation starts 412 bars before the first displayed one, but not before bar 0: 500 -
  // 412 = 88 and 599 - 412 = 187, while 300 would be negative and gives 0. With 600 bars, 599 is
  // the last index.
  const struct { int SIndex, Want; } rows[] = {{300, 0}, {412, 0}, {500, 88}, {599, 187}};
  for (const auto& r : rows) {
    Chart.SIndex = r.SIndex;
    EXPECT_EQ(Chart.GetCalcStart(), r.Want) << r.SIndex;
  }
}

TEST_F(StateTests, StyleMarketAndSignalTests) {
  Chart.Code = QStringLiteral("7203");
  EXPECT_TRUE(Chart.IsYenCode());
  EXPECT_FALSE(Chart.IsUsdCode());
  Chart.Code = QStringLiteral("AAPL");
  EXPECT_TRUE(Chart.IsUsdCode());
  EXPECT_FALSE(Chart.IsYenCode());

  EXPECT_FALSE(Chart.IsYsmOn());
  Sims().Include(smYsmu);
  EXPECT_TRUE(Chart.IsYsmOn()) << "the sell side counts as the pair";
  EXPECT_FALSE(Chart.IsDvrSim());
  Sims().Include(smDv3Iu);
  EXPECT_TRUE(Chart.IsDvrSim());
  EXPECT_FALSE(Chart.IsTrLinUsed());
  Sims().Include(smTrLnu);
  EXPECT_TRUE(Chart.IsTrLinUsed());

  // Both signals are on, so the two answers differ through the switches alone: true asks for
  // bDPSnK, false for bDPSnU.
  Sims().Include(smDR1k);
  Sims().Include(smDR1u);
  Param().bDPSnK = true;
  Param().bDPSnU = false;
  EXPECT_TRUE(Chart.IsDR1On(true));
  EXPECT_FALSE(Chart.IsDR1On(false)) << "its switch is off";

  // The pattern search: item or signal, a count above 1, and bars.
  Items().Include(chiShift);
  // Item and count already suffice here, which leaves the missing bars as the reason for the first
  // false.
  Chart.GetSimThs().SimShPn = 2;
  EXPECT_FALSE(Chart.IsPatternOn()) << "no bars";
  FillWeekdayBars(Chart, 5, EncodeDate(2025, 6, 2));
  EXPECT_TRUE(Chart.IsPatternOn());
  Chart.GetSimThs().SimShPn = 1;
  EXPECT_FALSE(Chart.IsPatternOn());

  Chart.SetStyle(chtFun);
  Param().FunId = -99;
  EXPECT_TRUE(Chart.IsHalfDay());
  Param().FunGap = 1;
  EXPECT_FALSE(Chart.IsFunGap()) << "half-day bars have no gaps";
  // FunGap is still 1 from above, so leaving the half-day id is what makes the gap test true; a
  // gap of 3 then turns it off again.
  Param().FunId = -1;
  Param().FunVal = 5;
  EXPECT_FALSE(Chart.IsHalfDay());
  EXPECT_TRUE(Chart.IsFunGap());
  Param().FunGap = 3;
  EXPECT_FALSE(Chart.IsFunGap());
  Param().bKjRieki = true;
  EXPECT_TRUE(Chart.IsKjRieki());
  EXPECT_TRUE(Chart.IsFunStyle());
  Chart.SetStyle(chtDay);
  EXPECT_FALSE(Chart.IsKjRieki());
}

TEST_F(StateTests, RunOfRisingOrFallingCloses) {
  // Want is signed, positive for rises and negative for falls. High and Low are the extremes
  // handed back. They start at 0 and 2147483647, and a rising run moves just the high, a falling
  // run just the low, so the other keeps its start value.
  const struct {
    const char* Name;
    std::vector<int> Closes;
    bool Same;
    // In the first row the walk goes back from bar 6 through five rises and stops at the equal
    // closes of bars 1 and 0. With DPSame that equal step counts as well and gives 6. The high is
    // 105 + 1 = 106.
    int End, Count, Want, High, Low;
  } rows[] = {
      {"five rises then an equal close", {100, 100, 101, 102, 103, 104, 105}, false, 6, 10, 5, 106, 2147483647},
      {"equal closes continue with DPSame", {100, 100, 101, 102, 103, 104, 105}, true, 6, 10, 6, 106, 2147483647},
      {"falling run is negative", {105, 104, 103, 102}, false, 3, 10, -3, 0, 101},
      {"the count limits the walk", {100, 101, 102, 103, 104}, false, 4, 2, 2, 105, 2147483647},
      {"equal runs give 0", {100, 100}, true, 1, 5, 0, 101, 99},
      {"bar 0 has no previous close", {100}, false, 0, 5, 0, 0, 2147483647},
  };
  for (const auto& r : rows) {
    FillWeekdayBars(Chart, int(r.Closes.size()), EncodeDate(2025, 6, 2));
    for (size_t i = 0; i < r.Closes.size(); ++i) {
      Chart.Datas[i].Ed = Currency(r.Closes[i]);
      // High and low lie one off the close, so a result taken from the closes would show as wrong
      // by 1.
      Chart.Datas[i].Hi = Currency(r.Closes[i] + 1);
      Chart.Datas[i].Lo = Currency(r.Closes[i] - 1);
    }
    Param().DPSame = r.Same;
    Currency hi, lo;
    EXPECT_EQ(Chart.GetRunCount(r.End, r.Count, hi, lo), r.Want) << r.Name;
    EXPECT_EQ(hi, Currency(r.High)) << r.Name;
    EXPECT_EQ(lo, Currency(r.Low)) << r.Name;
  }
}

TEST_F(StateTests, WatchedLineExtendedThroughItsEnds) {
  FillWeekdayBars(Chart, 30, EncodeDate(2025, 6, 2));
  // A line keeps its ends as dates, not bar numbers, and the chart has to find the bars again.
  auto bar = [this](int i) { return Chart.Datas[size_t(i)].Dt; };
  TTrLine rising;
  rising.StDt = bar(10);
  rising.EdDt = bar(13);
  rising.StVal = Currency(100);
  rising.EdVal = Currency(110);
  TTrLine flat = rising;
  // With both ends on one bar there is no distance to divide by, and the end value is returned for
  // any bar asked, here bar 5.
  flat.EdDt = flat.StDt;
  TTrLine outside = rising;
  outside.EdDt = EncodeDate(2030, 1, 1);
  // The order matters: the rows name these lines by index, and index 3 lies one past the last.
  Chart.WatchLines = {rising, flat, outside};
  // The line rises 10 over 3 bars. Bar 12 is one bar before the end, and its share 1/3 is cut to
  // 0.3333, so the value is 110 - 3.333 = 106.667 and not 106.6667. Three bars past the end the
  // full 10 is added, three before the start it is taken off.
  const struct {
    const char* Name;
    int Line, Bar;
    Currency Want;
  } rows[] = {
      {"at the end", 0, 13, Currency(110)},
      {"at the start", 0, 10, Currency(100)},
      {"a third of the way: 2/3 kept to four decimals", 0, 12, Currency(110) - Currency(10) * Currency(0.3333)},
      {"beyond the end", 0, 16, Currency(120)},
      {"before the start", 0, 7, Currency(90)},
      {"both ends on one bar: the end value", 1, 5, Currency(110)},
      {"an end without its bar", 2, 12, Currency()},
      {"no such line", 3, 12, Currency()},
  };
  for (const auto& r : rows) EXPECT_EQ(Chart.GetTrLineValue(r.Line, r.Bar), r.Want) << r.Name;
}

TEST_F(StateTests, ShownTestsOfTradesOwnSimulationComparisonsAndOldPrices) {
  FillWeekdayBars(Chart, 30, EncodeDate(2025, 6, 2));
  Chart.SIndex = 5;
  Chart.EIndex = 25;

  // The items are on from the start, so the first answer depends on the empty trade list.
  Items().Include(chiTrMk);
  Items().Include(chiTrade);
  EXPECT_FALSE(Chart.IsTrMkShown()) << "no trades";
  Chart.Trades.push_back(TTrade{});
  EXPECT_TRUE(Chart.IsTrMkShown());
  EXPECT_FALSE(Chart.IsTrAvShown());
  EXPECT_TRUE(Chart.IsTradeShown());

  EXPECT_FALSE(Chart.IsMySimShown(false));
  Items().Include(chiSmAv);
  EXPECT_TRUE(Chart.IsMySimShown(false));
  // Bar 10 lies within the displayed 5 to 25. With true the test also asks for an open file and a
  // displayed cursor bar, and the steps below supply or spoil these one at a time.
  Chart.CursorIdx = 10;
  EXPECT_FALSE(Chart.IsMySimShown(true)) << "the own-simulation file is not open";
  Chart.CdsMySim.FieldDefs().Add(QStringLiteral("Dt"), TFieldType::ftInteger);
  // Creating the data set opens it in memory, so no file is needed on disk.
  Chart.CdsMySim.CreateDataSet();
  EXPECT_TRUE(Chart.IsMySimShown(true));
  Chart.CursorIdx = 26;
  EXPECT_FALSE(Chart.IsMySimShown(true)) << "the cursor bar is not shown";
  Chart.CdsMySim.Close();

  // The id is handed back on every call: 0xFFFFFF when not shown, otherwise 95 plus the number, as
  // in 97 for 2 and 100 for 5.
  int id = 0;
  EXPECT_FALSE(Chart.IsExCdShown(6, id));
  EXPECT_EQ(id, 0xFFFFFF);
  // Comparison 2 gets both its code and its item, comparison 3 just the item, which is not enough.
  Param().ExCd2 = QStringLiteral("6758");
  Items().Include(chiExCd2);
  Items().Include(chiExCd3);
  EXPECT_TRUE(Chart.IsExCdShown(2, id));
  EXPECT_EQ(id, 97);
  EXPECT_FALSE(Chart.IsExCdShown(3, id)) << "no third code";
  EXPECT_EQ(id, 0xFFFFFF);
  EXPECT_EQ(Chart.GetExCdKItem(), chiNone);
  EXPECT_FALSE(Chart.IsExCdKShown(5, id));
  Items().Include(chiExCd5K);
  // Included after number 5, yet GetExCdKItem returns number 4: the lower number wins, not the
  // order of inclusion.
  Items().Include(chiExCd4K);
  EXPECT_TRUE(Chart.IsExCdKShown(5, id)) << "the lower pane needs no code";
  EXPECT_EQ(id, 100);
  EXPECT_FALSE(Chart.IsExCdKShown(0, id));
  EXPECT_EQ(id, 0xFFFFFF);
  EXPECT_EQ(Chart.GetExCdKItem(), chiExCd4K);

  Items().Include(chiOld);
  Param().Old2 = false;
  Param().Old3 = true;
  EXPECT_TRUE(Chart.IsOldShown(3, false));
  EXPECT_FALSE(Chart.IsOldShown(3, true)) << "its series is not built";
  EXPECT_FALSE(Chart.IsOldShown(2, false));
  EXPECT_FALSE(Chart.IsOldShown(6, false));
  // With true the series must exist too; the item and the Old3 switch alone satisfy the plain
  // test.
  Chart.FLineSrOld[3] = Chart.AddSeries<TFastLineSeries>();
  EXPECT_TRUE(Chart.IsOldShown(3, true));

  Param().Ave1DE = Param().Ave2DE = Param().Ave3DE = false;
  EXPECT_FALSE(Chart.IsAvEDsp());
  Items().Include(chiAv2E);
  // An average needs its item and its own switch; here the item is on and the switch still off.
  EXPECT_FALSE(Chart.IsAvEDsp());
  Param().Ave2DE = true;
  EXPECT_TRUE(Chart.IsAvEDsp());

  Param().DkGage = 2;
  Param().DkMaxi = 10;
  EXPECT_FALSE(Chart.IsDkGaugeCapped()) << "no volume";
  Chart.HasDk = true;
  EXPECT_TRUE(Chart.IsDkGaugeCapped());
}

TEST_F(StateTests, RightLabelItemInItsOrder) {
  TChartParam& p = Param();
  // All the switches are cleared first, so a default that is on cannot take the label ahead of the
  // item under test.
  p.AveZR = p.PivoR = p.FbPvR = p.SenkAk = p.SenkBk = p.BoriAR = p.BoriBR = p.Bo4R = p.AtrR = false;
  EXPECT_EQ(Chart.GetRightItem(), chiNone);
  Items().Include(chiBoB);
  Items().Include(chiAtrB);
  Param().AtrR = true;
  EXPECT_EQ(Chart.GetRightItem(), chiAtrB);
  Param().BoriBR = true;
  EXPECT_EQ(Chart.GetRightItem(), chiBoB) << "earlier in the order";
  // A switch without its item is passed over and the search goes on to the next candidate, so the
  // answer stays the same.
  Param().AveZR = true;
  EXPECT_EQ(Chart.GetRightItem(), chiBoB) << "its item is off";
}

// The own-simulation pane: the pane's rows alone, or with the series test
// the result line's plot area while the cursor bar is shown.
TEST(OwnSimPane, HitTestOfThePane) {
  TLaidOutChart laid;
  TChartA& c = laid.Chart;
  // The series and the axis are put in by hand, so the hit test works on the laid-out second pane
  // without a simulation having run.
  c.FLineSrSmTr[1] = laid.Line;
  c.FAxis(chiSmTr) = laid.Pane2;
  // The middle rows of the panes are used so that the cases do not hang on exact pane borders.
  const int inside = (laid.Pane2->IStartPos() + laid.Pane2->IEndPos()) / 2;
  const int above = (laid.Pane1->IStartPos() + laid.Pane1->IEndPos()) / 2;
  // With Series set, a hit needs the pane's rows, an x inside the plot area and a displayed cursor
  // bar, and each false row misses one of them. Without it the rows decide alone: x 480 with
  // cursor 35 is still inside.
  const struct {
    const char* Name;
    int X, Y, Cursor;
    bool Series, In;
  } cases[] = {
      {"in the pane", 200, inside, 25, true, true},
      {"in the pane above", 200, above, 25, true, false},
      {"right of the plot area", 480, inside, 25, true, false},
      {"cursor bar not shown", 200, inside, 35, true, false},
      {"no cursor bar", 200, inside, -1, true, false},
      {"rows only, cursor not shown", 480, inside, 35, false, true},
      {"rows only, another pane", 200, above, 25, false, false},
  };
  for (const auto& k : cases) {
    c.CursorIdx = k.Cursor;
    EXPECT_EQ(c.IsInSmTr(k.X, k.Y, k.Series), k.In) << k.Name;
  }
}

}  // namespace
