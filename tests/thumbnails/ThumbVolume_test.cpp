// The volume family of the thumbnail pass: the display factor, on-balance
// volume, volume ratio, force index and A/D with their rescaling, volume by
// price band, equivolume widths, the volume pane's margins and balances, and
// the comparison with the comparison code.

#include <functional>
#include <map>
#include <vector>

#include "ThumbFixture.h"
#include "ThumbPassRun.h"
#include "indicators/RangeStats.h"
#include "thumbnails/ThumbVolume.h"

namespace {

// Checks volume figures against hand-worked numbers at two levels. The lower tests fill a TPassRun
// with bars and small volumes, run the pass or its range step, and read row columns, extremes or
// price bands; the range step comes first because it sets the factor that turns a stored 10 into
// 10000. The chart tests instead put rows straight into a TChartB, call CalcIndexs and read the
// resulting series and axes. Expected values include the rounding of intermediate results, so
// changing the order of the arithmetic can break them.
TEST(ThumbVolumeScale, FollowsTheLargestShownVolume) {
  const struct {
    double MaxDk;
    double Scale;
  } cases[] = {{80, 1000},       {100, 1000},      {101, 1},         {999999, 1},
               {1000000, 0.001}, {5000000, 0.001}, {1000000000, 1e-6}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(VolumeScale(Currency(c.MaxDk)), c.Scale) << c.MaxDk;
  // The pass takes it from the shown rows only.
  TPassRun run(BarsOfCloses({10, 11, 12}));
  // The large volume sits in row 0, which StartIndex = 1 hides. Counted, it would give the factor
  // 0.001; the shown maximum of 80 gives 1000.
  run.Rows[0].Dk = Currency(5000000);
  run.Rows[1].Dk = Currency(80);
  run.Rows[2].Dk = Currency(40);
  run.In.StartIndex = 1;
  TThumbPass pass(run.Rows, run.In);
  pass.RangePass();
  EXPECT_DOUBLE_EQ(pass.DkScale, 1000);
}

// Closes 100, 101, 100, 100, 102 with volumes of 10 .. 50 thousand (factor
// 1000); open = close - 1, high = close + 1, low = close - 1.
TPassRun VolumeRun() {
  std::vector<TBar> bars;
  for (double c : {100.0, 101.0, 100.0, 100.0, 102.0}) bars.push_back({c - 1, c + 1, c - 1, c});
  TPassRun run(bars);
  for (size_t i = 0; i < run.Rows.size(); ++i) run.Rows[i].Dk = Currency(10.0 * double(i + 1));
  return run;
}

TEST(ThumbVolumeIndicators, FollowTheVolumeOfRisingAndFallingBars) {
  // Closes move by +1, -1, 0 and +2, so rising, falling and unchanged bars all occur and every
  // expected value below can be worked by hand.
  TPassRun run = VolumeRun();
  run.On(chiObv2).On(chiVo).On(chiFo).On(chiAd);
  TChartParam& p = run.In.Param;
  p.Obv2 = 2;
  p.Obv3 = 3;
  p.Vol1 = 2;
  p.Vol2 = 4;
  p.ForD1 = 0;
  p.For1 = 2;
  p.For2 = 3;
  p.VoAd1 = p.VoAd2 = 1;
  run.Run();
  // Row 0 has no previous close and takes nothing.
  EXPECT_EQ(run.Column(&TDataRowB::Obv), (std::vector<double>{0, 20000, -10000, -10000, 40000}));
  // The two-row average starts at row 2 because row 0 has no balance to contribute: (20000 -
  // 10000) / 2 = 5000, and at the end (-10000 + 40000) / 2 = 15000.
  EXPECT_EQ(run.Column(&TDataRowB::ObvMa1), (std::vector<double>{0, 0, 5000, -10000, 15000}));
  // Unchanged bars count half towards the rising side. Row 3 holds D 30000 and S 40000, so 20000 /
  // 70000 = 28.57 %; row 4 holds U 50000 and S 40000, so 70000 / 90000 = 77.78 %.
  EXPECT_EQ(run.Column(&TDataRowB::Vr1), (std::vector<double>{0, 0, 40, 28.57, 77.78}));
  // The four-row ratio fills only at the last row: U 70000, D 30000, S 40000.
  EXPECT_EQ(run.Column(&TDataRowB::Vr2), (std::vector<double>{0, 0, 0, 0, 64.29}));
  // The raw force is the close's change times the volume: 20000, -30000, 0, 100000 from row 1 on.
  // Pairs average to -5000, -15000 and 50000; the three-row average ends at 70000 / 3.
  EXPECT_EQ(run.Column(&TDataRowB::Fo1), (std::vector<double>{0, 0, -5000, -15000, 50000}));
  EXPECT_NEAR(run.At(4, &TDataRowB::Fo2), 23333.3333, 1e-9);
  // Every bar from row 1 adds half its volume, in line with a body of 1 in a range of 2. Row 3
  // therefore still adds 20000 although its close did not move.
  EXPECT_EQ(run.Column(&TDataRowB::Ad), (std::vector<double>{0, 10000, 25000, 45000, 70000}));
  EXPECT_EQ(run.Ext.ObvMax, Currency(40000));
  EXPECT_EQ(run.Ext.ObvMin, Currency(-10000));
  EXPECT_EQ(run.Ext.FoMax, Currency(50000));
  // The minimum is 10000, not row 0's 0: a row without a value must stay out of the extremes, or
  // the rescaling below would shift.
  EXPECT_EQ(run.Ext.AdMin, Currency(10000));

  TPassRun norm = run;
  norm.Run(true);
  // Balances map from minimum to maximum onto 0 to 100: row 0 gives (0 + 10000) / 50000 = 20 %.
  EXPECT_EQ(norm.Column(&TDataRowB::Obv), (std::vector<double>{20, 60, 0, 0, 100}));
  // Force keeps its zero line, so it is divided by the largest size instead of being stretched
  // from the minimum: -5000 / 50000 = -10 %.
  EXPECT_EQ(norm.At(2, &TDataRowB::Fo1), -10);
  EXPECT_EQ(norm.At(4, &TDataRowB::Fo1), 100);
  // A/D maps onto -100 to 100 by doubling a percentage already rounded to two decimals: row 3
  // gives 35000 / 60000 = 58.33, then 16.66 rather than 16.67. Row 0 lies below the minimum, so it
  // lands outside at -16.67 x 2 - 100 = -133.34.
  EXPECT_EQ(norm.Column(&TDataRowB::AdMa1), (std::vector<double>{-133.34, -100, -50, 16.66, 100}));
}

// With a period of 2 the ring gives (20000 - 30000) / 2 = -5000, and Wilder's weight of 1/2 gives
// the same here. The exponential weight 2/3 is rounded to 0.6667 before use, hence 20000 - 50000 x
// 0.6667 = -13335.
TEST(ThumbVolumeIndicators, ForceIndexAveragesByKind) {
  const struct {
    const char* Name;
    int Kind;
    double Row2;  // f: 20000 at row 1, -30000 at row 2
  } cases[] = {{"ring", 0, -5000}, {"exponential", 1, -13335}, {"Wilder", 2, -5000}};
  for (const auto& c : cases) {
    TPassRun run = VolumeRun();
    run.On(chiFo);
    run.In.Param.ForD1 = c.Kind;
    run.In.Param.For1 = 2;
    run.In.Param.For2 = 2;
    run.Run();
    EXPECT_NEAR(run.At(2, &TDataRowB::Fo1), c.Row2, 1e-9) << c.Name;
  }
}

TEST(ThumbVolumeIndicators, NeedVolumeAndTheirItem) {
  TPassRun run = VolumeRun();
  run.On(chiObv2).On(chiVo).On(chiFo).On(chiAd);
  run.In.Param.Obv2 = run.In.Param.Vol1 = run.In.Param.For1 = run.In.Param.VoAd1 = 1;
  for (TDataRowB& r : run.Rows) r.Dk = Currency();
  run.Run();
  for (const TDataRowB& r : run.Rows) {
    EXPECT_EQ(r.Obv, Currency());
    EXPECT_EQ(r.Vr1, Currency());
    EXPECT_EQ(r.Fo1, Currency());
    EXPECT_EQ(r.Ad, Currency());
  }
  // A period alone must not start the calculation: the volumes are present here, but no item is
  // switched on.
  TPassRun off = VolumeRun();
  off.In.Param.Obv2 = 1;
  off.Run();
  for (const TDataRowB& r : off.Rows) EXPECT_EQ(r.Obv, Currency());
}

// Flat bars (weighted price = close) at the given prices, volume 1 .. n
// thousand (factor 1000).
TThumbBandVolume BandsOf(const std::vector<TBar>& bars, int count, int split) {
  TPassRun run(bars);
  for (size_t i = 0; i < run.Rows.size(); ++i) run.Rows[i].Dk = Currency(double(i + 1));
  run.In.Param.KaDk1 = count;
  run.In.Param.KaDkD = split;
  TThumbPass pass(run.Rows, run.In);
  // The bands need the price range and the volume factor, so the range step has to run before they
  // are built.
  pass.RangePass();
  return ThumbBandVolume(pass);
}
TBar Flat(double p) { return {p, p, p, p}; }

TEST(ThumbBandVolume, ABoundaryGoesToTheLowerBand) {
  // The range 10 to 30 splits at 20, and that bar belongs to the band below: 1000 + 2000 on one
  // side, 3000 on the other.
  const TThumbBandVolume bv = BandsOf({Flat(10), Flat(20), Flat(30)}, 2, 0);
  ASSERT_EQ(bv.Count, 2);
  EXPECT_EQ(bv.Step, Currency(10));
  EXPECT_EQ(bv.Even[0], 3000);  // 10 and 20
  EXPECT_EQ(bv.Even[1], 3000);  // 30
}

TEST(ThumbBandVolume, TheHighestPriceStaysInTheTopBandDespiteRounding) {
  // A height of 10 / 3 rounds to 3.3333: the top band ends at 19.9999.
  const TThumbBandVolume bv = BandsOf({Flat(10), Flat(20)}, 3, 0);
  // The price 20 lies above the rounded top edge, so without a clamp to the last band its 2000
  // would be lost or fall outside the arrays.
  EXPECT_EQ(bv.Even[0], 1000);
  EXPECT_EQ(bv.Even[2], 2000);
}

TEST(ThumbBandVolume, SplitsByCandleOrByThePreviousClose) {
  // Bar 1 rises on its candle but closes under the previous close.
  const std::vector<TBar> bars = {{10, 12, 10, 12}, {10, 11, 10, 11}, {11, 11, 11, 11}};
  const struct {
    int Split;
    // Split 1 compares close with open, so bars 0 and 1 both rise: 1000 + 2000. Split 2 compares
    // with the previous close; bar 0 has none and its 1000 is counted nowhere. Split 3 fills none
    // of the three arrays.
    std::array<double, 3> UpDownEven;
  } cases[] = {{1, {3000, 0, 3000}}, {2, {0, 2000, 3000}}, {3, {0, 0, 0}}};
  for (const auto& c : cases) {
    const TThumbBandVolume bv = BandsOf(bars, 1, c.Split);
    EXPECT_EQ(bv.Up[0], c.UpDownEven[0]) << c.Split;
    EXPECT_EQ(bv.Down[0], c.UpDownEven[1]) << c.Split;
    EXPECT_EQ(bv.Even[0], c.UpDownEven[2]) << c.Split;
  }
}

TEST(ThumbComparison, BaseModes) {
  const std::map<TDateTime, Currency> ex = {{1, Currency(200)}, {2, Currency(210)}, {3, Currency(220)}, {4, Currency(230)}};
  // A zero result stands for a day on which the comparison code has no close.
  const std::function<Currency(TDateTime)> closeOf = [&](TDateTime d) {
    auto it = ex.find(d);
    return it == ex.end() ? Currency() : it->second;
  };
  const struct {
    int Mode;
    // Mode 0 averages the range, (200 + 210 + 220 + 230) / 4 = 215; modes 1, 2 and 3 take the
    // first, second and last row. Both bases come from the same rows, so the two percentages stay
    // comparable.
    double Base, BaseEd;
  } cases[] = {{0, 215, 115}, {1, 200, 100}, {2, 210, 110}, {3, 230, 130}};
  for (const auto& c : cases) {
    TDatas_ rows = RowsOfBars(BarsOfCloses({100, 110, 120, 130}));
    for (size_t i = 0; i < rows.size(); ++i) rows[i].Dt = double(i + 1);
    const TThumbExCdBase b = ThumbComparison(rows, 0, 3, c.Mode, closeOf);
    EXPECT_EQ(b.Base, Currency(c.Base)) << c.Mode;
    EXPECT_EQ(b.BaseEd, Currency(c.BaseEd)) << c.Mode;
    if (c.Mode == 1) {
      EXPECT_EQ(rows[3].ExCdEd, Currency(230));
      EXPECT_EQ(rows[3].ExCdK, Currency(15));  // 30 % against 15 %
      EXPECT_EQ(rows[3].ExCdP, Currency(115));
    }
  }
}

class ThumbVolumeChartTest : public ThumbFixture {
 protected:
  void SetUp() override {
    ThumbFixture::SetUp();
    C.Loaded();
    // An index of -1 makes the typed period in ComboVal count, which SetRows sets to the number of
    // rows.
    Param().ComboIndex = -1;
  }
  // Flat rows with the given volumes, every one shown.
  void SetRows(const std::vector<double>& volumes) {
    C.FDatas.assign(volumes.size(), TDataRowB{});
    for (size_t i = 0; i < volumes.size(); ++i) {
      TDataRowB& r = C.FDatas[i];
      r.Dt = EncodeDate(2025, 6, 2) + int(i);
      r.Ed = r.St = r.Hi = r.Lo = Currency(100 + int(i));
      r.Dk = Currency(volumes[i]);
    }
    C.FLastIndex = int(volumes.size()) - 1;
    Param().ComboVal = int(volumes.size());
  }
  TChartB C;
};

TEST_F(ThumbVolumeChartTest, EquivolumeBarsHaveAtLeastTheMinimumWidth) {
  Item(chiArms);
  Param().ArmD1 = 0;
  SetRows({5, 5, 0, 5});  // average 3.75, factor 1000: minimum 750
  C.CalcIndexs();
  EXPECT_EQ(C.FDatas[2].ArmW, Currency(750));
  // These are bar centres: neighbours lie half of both widths apart, so 10000 + (5000 + 750) / 2 =
  // 12875. Without the minimum width the bar with no volume would have no room.
  const std::vector<double> xs = {5000, 10000, 12875, 15750};
  for (size_t i = 0; i < xs.size(); ++i) EXPECT_EQ(C.FSrKabu->XValues.Value(int(i)), xs[i]) << i;
  ASSERT_EQ(C.FSrDk->Count(), 6);
  EXPECT_EQ(C.FSrDk->XValues.Value(0), 1000);   // first - 0.8 x 5000
  EXPECT_EQ(C.FSrDk->XValues.Value(5), 19750);  // last + 0.8 x 5000
  EXPECT_EQ(C.FXArm, Currency(24250));
}

TEST_F(ThumbVolumeChartTest, VolumeMarginsRightOfALongRange) {
  StyleInis[size_t(chtDay)].ThRMargin = 0;
  // The volume series carries one extra point on the left and, for 150 rows, eight on the right;
  // ten rows get a single one there.
  SetRows(std::vector<double>(150, 5));
  C.CalcIndexs();
  EXPECT_EQ(C.FSrDk->Count(), 1 + 150 + 8);
  EXPECT_EQ(C.FSrDk->XValues.Last(), 149 + 8);
  SetRows(std::vector<double>(10, 5));
  C.CalcIndexs();
  EXPECT_EQ(C.FSrDk->Count(), 1 + 10 + 1);
}

TEST_F(ThumbVolumeChartTest, MarginBalancesReachMostOfTheLargestVolume) {
  Item(chiDeki);
  SetRows({5, 5, 5, 5});  // largest volume 5000 after the factor
  // The repeated 100 and the final 0 add no points, leaving two for four rows.
  const double uz[] = {100, 100, 200, 0};
  for (size_t i = 0; i < 4; ++i) C.FDatas[i].Uz = Currency(uz[i]);
  C.CalcIndexs();
  ASSERT_EQ(C.FSrItems[118]->Count(), 2);
  EXPECT_EQ(C.FSrItems[118]->XValues.Value(1), 2);
  EXPECT_DOUBLE_EQ(C.FSrItems[118]->YValues.Value(0), 2375);
  // The largest balance, 200, is drawn at 95 % of the largest volume, 5000 x 0.95 = 4750, and 100
  // at half of that. The axis leaves a tenth above the volume.
  EXPECT_DOUBLE_EQ(C.FSrItems[118]->YValues.Value(1), 4750);
  EXPECT_EQ(C.FSrItems[119]->Count(), 0);
  EXPECT_DOUBLE_EQ(C.FAxDeki->Maximum(), 5500);
}

TEST_F(ThumbVolumeChartTest, PriceBandsLieLeftOfTheBars) {
  Item(chiKaDk);
  Param().KaDk1 = 4;
  Param().KaDkD = 2;
  StyleInis[size_t(chtDay)].chkKaDkW = 8;
  SetRows({5, 5, 5, 5, 5});
  C.CalcIndexs();
  EXPECT_EQ(C.FSrKaDk1->Count(), 4);
  EXPECT_EQ(C.FSrKaDk2->Count(), 4);
  // Prices 100 to 104 in four bands give a height of 1, and a band is drawn at its middle.
  EXPECT_DOUBLE_EQ(C.FSrKaDk1->YValues.Value(0), 100.5);
  EXPECT_EQ(C.BottomAxis()->StartPosition, 10);
  EXPECT_EQ(C.TopAxis()->EndPosition, 8);
}

TEST_F(ThumbVolumeChartTest, ComparisonLineNeedsABase) {
  // ExCdTh is shared by all tests. The checks below use EXPECT, which carries on after a failure,
  // so the restoring last line is reached.
  const QString saved = ExCdTh;
  ExCdTh = QStringLiteral("1301");
  // The comparison code's days start at the chart's second day.
  WriteDays(QStringLiteral("1301"), 4, EncodeDate(2025, 6, 6));
  Item(chiExCd);
  Item(chiExCdK);
  SetRows({5, 5, 5, 5, 5});
  Param().ExCdD1 = 3;
  C.CalcIndexs();
  // Mode 3 takes the last shown day as base, which the comparison code has; the chart's first day
  // has no counterpart, so the line gets 4 points for 5 rows.
  EXPECT_EQ(C.FExBase, Currency(1003));
  EXPECT_EQ(C.FDatas[0].ExCdEd, Currency());
  EXPECT_EQ(C.FSrLine->Count(), 4);
  EXPECT_EQ(C.FSrBars[0]->Count() + 0, 4);
  Param().ExCdD1 = 1;  // the first shown day has no comparison close
  C.CalcIndexs();
  EXPECT_EQ(C.FExBase, Currency());
  EXPECT_EQ(C.FSrLine->Count(), 0);
  ExCdTh = saved;
}

}  // namespace
