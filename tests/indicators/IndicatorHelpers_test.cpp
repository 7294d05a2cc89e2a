/*
 * Pins down exact results of the price lookups, averages, pivots, range trackers, zone codes and
 * index shifts that the indicators share. Tests that need a calculation context build their own
 * fixture, often from the same five bars, change a bar or a setting, and compare money to the
 * fourth decimal. No fixture passes from one test to another, but order matters inside a test: a
 * blanked close or a switched flag stays in force for the checks below it. Where a function hands
 * back results through its parameters, marker values set beforehand tell an untouched output from
 * a written one.
 */
#include "indicators/IndicatorHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "IndicatorFixture.h"

namespace {

// Five bars with distinct prices; the shared fixture of the price sources.
TIndicatorFixture FiveBars() {
  // Each row is open, high, low, close and volume. The expected values below are worked out from
  // the closes 105, 108, 107, 101 and 107, so changing a row means reworking them.
  return TIndicatorFixture({{100, 110, 95, 105, 12},
                            {104, 112, 101, 108, 15},
                            {109, 115, 106, 107, 9},
                            {106, 109, 99, 101, 20},
                            {102, 108, 100, 107, 11}});
}

// The momentum price of the public definition, in floating point.
double MomentumPrice(const TBarSpec& b, double prevEd) {
  // The open cancels out of the first three terms, leaving 2 x close - previous close, and then
  // counts only through the two shadows. For bar 2 after a close of 108: 107 + 1 - 2 - 6 + 1 =
  // 101.
  return b.Ed + (b.St - prevEd) + (b.Ed - b.St) - (b.Hi - std::max(b.St, b.Ed)) + (std::min(b.St, b.Ed) - b.Lo);
}

}  // namespace

TEST(AveValue, PriceSourcesOfABar) {
  TIndicatorFixture f = FiveBars();
  TData& b2 = f.Datas[2];
  // The stored fields get values that differ from one another, so a code that reads the wrong
  // field fails instead of matching by chance.
  b2.MacdLine = Cur(1.5), b2.MacBLine = Cur(2.5), b2.X().RsiMaRsi = Cur(30), b2.X().RsiB = Cur(31), b2.X().Sto1 = Cur(40);
  b2.X().Dx2 = Cur(50), b2.X().Vec = Cur(60), b2.X().Obv2 = Cur(70), b2.X().C1Sum = Cur(80), b2.X().C2Sum = Cur(81), b2.X().HmaRaw = Cur(90);
  struct TCase {
    const char* Name;
    int Code;
    Currency Want;
  };
  const TCase cases[] = {
      {"close", 0, Cur(107)},
      {"open", 1, Cur(109)},
      {"high", 2, Cur(115)},
      {"low", 3, Cur(106)},
      {"median", 4, Cur(110.5)},
      {"typical price, rounded", 5, Currency::FromRaw(1093333)},  // 328 / 3
      {"weighted close", 6, Cur(108.75)},                         // 435 / 4
      {"mean of four", 7, Cur(109.25)},
      {"momentum price", 8, Cur(MomentumPrice({109, 115, 106, 107}, 108))},
      {"volume", 10, Cur(9)},
      {"MACD line 1", 20, Cur(1.5)},
      {"MACD line 2", 21, Cur(2.5)},
      {"RSI of the RSI average", 30, Cur(30)},
      {"RSI B", 31, Cur(31)},
      {"stochastics", 40, Cur(40)},
      {"DX of DMI 2", 50, Cur(50)},
      {"volume-weighted", 60, Cur(60)},
      {"OBV", 70, Cur(70)},
      {"C1 sum", 80, Cur(80)},
      {"C2 sum", 81, Cur(81)},
      {"raw Hull line", 90, Cur(90)},
  };
  for (const TCase& c : cases) EXPECT_EQ(AveValue(f.C, 2, c.Code, 0), c.Want) << c.Name;
  // Bar 4 moved back by 2 is bar 2, whose close is 107; bar 1 moved back by 2 is bar -1, which
  // gives 0 rather than an error.
  EXPECT_EQ(AveValue(f.C, 4, 0, 2), Cur(107)) << "the shift moves back";
  EXPECT_EQ(AveValue(f.C, 1, 0, 2), Currency()) << "before bar 0";
  EXPECT_EQ(AveValue(f.C, 5, 0, 0), Currency()) << "after the last bar";
  EXPECT_EQ(AveValue(f.C, 0, 8, 0), Currency()) << "momentum price without a previous bar";
}

// The bar's own fields read in place give what the full code table gives,
// for every code (the invalid ones too), on bars inside and outside the data
// and on a bar without prices.
TEST(AveValue, FieldsReadInPlaceEqualTheFullTable) {
  TIndicatorFixture f = FiveBars();
  // Clearing the bar and then giving it only a volume separates the two kinds of code: the prices
  // are 0 while the volume still has something to return.
  f.Datas[3] = TData{};
  f.Datas[3].Dk = Cur(12);
  int errors = 0;
  f.C.OnProgramError = [&errors](const QString&, bool) { ++errors; };
  // The codes run past both ends of the valid ones, and bar - shift runs from -4 to 7, so places
  // on both sides of bars 0..4 are compared.
  for (int code = -1; code <= 128; ++code)
    for (int bar = -2; bar <= 6; ++bar)
      for (int shift : {-1, 0, 2})
        EXPECT_EQ(AveValue(f.C, bar, code, shift), AveValueOf(f.C, bar - shift, code))
            << "code " << code << " bar " << bar << " shift " << shift;
  EXPECT_GT(errors, 0) << "an invalid code is still a program error";
}

TEST(AveValue, HalvesRoundToEven) {
  // Both bars are needed: rounding halves up would turn the first median into 100.0001, and
  // cutting off would turn the second into 100.0001. The open of 1 plays no part in a median of
  // high and low.
  TIndicatorFixture f({{1, 100.0001, 100, 100}, {1, 100.0003, 100, 100}});
  EXPECT_EQ(AveValue(f.C, 0, 4, 0), Cur(100)) << "100.00005 goes down to the even 100.0000";
  EXPECT_EQ(AveValue(f.C, 1, 4, 0), Cur(100.0002)) << "100.00015 goes up to the even 100.0002";
}

TEST(AveValue, AnInvalidCodeReportsOnceOffAShownChart) {
  TIndicatorFixture f = FiveBars();
  std::vector<bool> reports;
  f.C.OnProgramError = [&](const QString& text, bool show) {
    EXPECT_EQ(text, QStringLiteral("TChartA.AveValue(, AveDsp= 9 )"));
    reports.push_back(show);
  };
  // These codes sit in the gaps between valid ones or beyond the ends; 9 and 11, for instance,
  // enclose the volume code 10.
  for (int code : {9, 11, 19, -1, 100}) EXPECT_FALSE(IsValidAveDsp(code)) << code;
  EXPECT_EQ(AveValue(f.C, 2, 9, 0), Currency());
  EXPECT_EQ(AveValue(f.C, 2, 9, 0), Currency());
  EXPECT_EQ(reports, std::vector<bool>({false})) << "a calculation-only chart logs the first one only";
  // A shown chart hands every report to the program-error box, which
  // itself shows the first one of the program run.
  f.C.Shown = true;
  // The same code was already reported above, yet both calls report again, now with the flag true:
  // the once-only rule holds just while the chart is not shown.
  AveValue(f.C, 2, 9, 0);
  AveValue(f.C, 2, 9, 0);
  EXPECT_EQ(reports, std::vector<bool>({false, true, true}));
}

TEST(AveSimple, WindowMustLieInTheData) {
  TIndicatorFixture f = FiveBars();
  // The arguments after the context are window length, last bar, price code and shift. Five bars
  // ending at bar 3 would have to start at bar -1.
  EXPECT_EQ(AveSimple(f.C, 5, 3, 0, 0), Currency()) << "window starts before bar 0";
  EXPECT_EQ(AveSimple(f.C, 5, 4, 0, 0), Cur(105.6)) << "bars 0..4";
  EXPECT_EQ(AveSimple(f.C, 3, 4, 0, 1), Cur(105.3333)) << "shift 1: bars 1..3, 316 / 3";
  EXPECT_EQ(AveSimple(f.C, 0, 4, 0, 0), Currency()) << "N = 0";
  EXPECT_EQ(AveSimple(f.C, 2, 5, 0, 0), Currency()) << "window ends after the data";
  f.Datas[2].Ed = Currency();
  // The divisor stays 3 although bar 2 has no close: (108 + 0 + 101) / 3 = 69.6667.
  EXPECT_EQ(AveSimple(f.C, 3, 3, 0, 0), Cur(69.6667)) << "a bar without prices counts with its 0";
}

TEST(IndicatorHelpers, PricesAndDifferencesOfABar) {
  TIndicatorFixture f = FiveBars();
  f.Datas[1].X().CanShape = 7;
  // Open and close weigh 30 each, high and low 20 each.
  EXPECT_EQ(GetWeightPrice(f.C, 1), Cur(106.2));  // (3120 + 2240 + 2020 + 3240) / 100
  Currency o, h, l, e;
  int shape = -1;
  ASSERT_TRUE(GetBarPrices(f.C, 1, o, h, l, e, shape));
  EXPECT_EQ(std::vector<Currency>({o, h, l, e}), std::vector<Currency>({Cur(104), Cur(112), Cur(101), Cur(108)}));
  EXPECT_EQ(shape, 7);
  // This close stays 0 for the rest of the test; the later checks on bars 3 and 4 depend on it.
  f.Datas[3].Ed = Currency();
  o = Cur(-1);
  EXPECT_FALSE(GetBarPrices(f.C, 3, o, h, l, e, shape)) << "unpriced bar";
  EXPECT_FALSE(GetBarPrices(f.C, 9, o, h, l, e, shape)) << "outside";
  EXPECT_EQ(o, Cur(-1)) << "outputs untouched";

  // Differences are taken from the previous close, here 105, so the open of 104 gives -1.
  ASSERT_TRUE(GetPrevDiffs(f.C, 1, o, h, l, e));
  EXPECT_EQ(std::vector<Currency>({o, h, l, e}), std::vector<Currency>({Cur(-1), Cur(7), Cur(-4), Cur(3)}));
  // A false result does not mean untouched outputs here: with a previous close of 0 the
  // differences are still written, 102 - 0 = 102. Only a missing previous bar leaves them alone.
  EXPECT_FALSE(GetPrevDiffs(f.C, 4, o, h, l, e)) << "previous close 0: false";
  EXPECT_EQ(o, Cur(102)) << "but the differences are set";
  o = Cur(-1);
  EXPECT_FALSE(GetPrevDiffs(f.C, 0, o, h, l, e)) << "no previous bar";
  EXPECT_EQ(o, Cur(-1));

  // These differences are taken from the bar's own open of 109, so the first one is 0.
  ASSERT_TRUE(GetOpenDiffs(f.C, 2, o, h, l, e));
  EXPECT_EQ(std::vector<Currency>({o, h, l, e}), std::vector<Currency>({Cur(0), Cur(6), Cur(-3), Cur(-2)}));
  EXPECT_FALSE(GetOpenDiffs(f.C, 3, o, h, l, e)) << "close 0";
  EXPECT_FALSE(GetOpenDiffs(f.C, -1, o, h, l, e));
  EXPECT_EQ(GetPriceDsp(1), 5);
  EXPECT_EQ(GetPriceDsp(0), 0);
  EXPECT_EQ(GetPriceDsp(2), 0);
}

TEST(IndicatorHelpers, PivotLevels) {
  Currency hbop, r2, r1, s1, s2, lbop;
  EXPECT_EQ(CalcPivot(Cur(110), Cur(90), Cur(100), hbop, r2, r1, s1, s2, lbop), Cur(100));
  EXPECT_EQ(std::vector<Currency>({r1, r2, hbop, s1, s2, lbop}),
            std::vector<Currency>({Cur(110), Cur(120), Cur(130), Cur(90), Cur(80), Cur(70)}));
  // A pivot that does not divide evenly: 301 / 3 rounded, levels from it.
  EXPECT_EQ(CalcPivot(Cur(101), Cur(100), Cur(100), hbop, r2, r1, s1, s2, lbop), Cur(100.3333));
  // Twice the rounded pivot less the low: 200.6666 - 100 = 100.6666. Working from the unrounded
  // third would give 100.6667.
  EXPECT_EQ(r1, Cur(100.6666));
  EXPECT_EQ(s1, Cur(99.6666));
}

TEST(IndicatorHelpers, TrackersRoundInwards) {
  struct TCase {
    const char* Name;
    double Low, High, Value;
    bool On;
    double WantLow, WantHigh;
  };
  const TCase whole[] = {
      {"lower value, rounded up", 10, 20, 5.3, true, 6, 20},
      {"negative high value not above", -100, 3, -2.5, true, -100, 3},
      {"negative high value, rounded down", -100, -9, -2.5, true, -100, -3},
      {"negative low value, rounded up", 0, 5, -2.5, true, -2, 5},
      {"both moved from the start values", 2147483647, -2147483647, 7.9, true, 8, 7},
      {"flag off", 10, 20, 5.3, false, 10, 20},
  };
  // The low bound takes the value rounded up and the high bound the value rounded down, each only
  // if that widens the range. A single fractional value can therefore leave low above high, as 7.9
  // does with 8 and 7.
  for (const TCase& c : whole) {
    Currency lo = Cur(c.Low), hi = Cur(c.High);
    TrackRange(lo, hi, Cur(c.Value), c.On);
    EXPECT_EQ(lo, Cur(c.WantLow)) << c.Name;
    EXPECT_EQ(hi, Cur(c.WantHigh)) << c.Name;
    int ilo = int(c.Low), ihi = int(c.High);
    TrackIntRange(ilo, ihi, Cur(c.Value), c.On);
    EXPECT_EQ(ilo, int(c.WantLow)) << c.Name;
    EXPECT_EQ(ihi, int(c.WantHigh)) << c.Name;
  }
  Currency lo = Cur(10), hi = Cur(-10);
  // The same inward rounding in steps of a tenth: 5.32 becomes 5.4 for the low bound and 5.3 for
  // the high one.
  TrackRange10(lo, hi, Cur(5.32), true);
  EXPECT_EQ(lo, Cur(5.4));
  EXPECT_EQ(hi, Cur(5.3));
  TrackRange10(lo, hi, Cur(-0.25), true);
  EXPECT_EQ(lo, Cur(-0.2));
}

TEST(IndicatorHelpers, ZoneCodes) {
  TIndicatorFixture f;
  // With closes from 100 to 200, a close's place in percent is simply the close less 100, so 130
  // and 170 lie exactly on the thresholds.
  f.C.AnWtEdMin = Cur(100), f.C.AnWtEdMax = Cur(200);
  f.C.AnWtDkMin = Cur(1000), f.C.AnWtDkMax = Cur(2000);
  struct TCase {
    const char* Name;
    double Ed, Dk;
    int Want;
  };
  // Thresholds 30 and 70 on the close's place.
  const TCase cases[] = {
      {"volume at 33.33 % is the low row", 120, 1333.3, 0},
      {"volume at 33.34 % is the middle row", 120, 1333.4, 1},
      {"volume at 66.67 % is the high row", 120, 1666.7, 2},
      {"close at the low threshold is the low column", 130, 1000, 0},
      {"middle column, low row", 150, 1000, 7},
      {"middle column, middle row", 150, 1500, 9},
      {"middle column, high row", 150, 2000, 3},
      {"close at the high threshold is the high column", 170, 1000, 6},
      {"high column, middle row", 200, 1500, 5},
      {"high column, high row", 200, 2000, 4},
  };
  // The codes run round the edge of a three by three grid: up the low column 0, 1, 2, across the
  // top 3, 4, down the high column 5, 6 and back to 7, with 9 in the middle.
  for (const TCase& c : cases) EXPECT_EQ(GetZoneCode(f.C, 30, 70, Cur(c.Ed), Cur(c.Dk)), c.Want) << c.Name;
  f.C.AnWtDkMax = f.C.AnWtDkMin;
  EXPECT_EQ(GetZoneCode(f.C, 30, 70, Cur(150), Cur(1000)), 7) << "an empty volume range is place 0";
  // The 0 returned for an unset bound is also the code of the low column's low row, so a caller
  // cannot tell the two apart by the result.
  f.C.AnWtEdMin = Currency();
  EXPECT_EQ(GetZoneCode(f.C, 30, 70, Cur(150), Cur(1500)), 0) << "a bound at 0";
}

TEST(IndicatorHelpers, ScalesAndCompression) {
  // The results follow 100 x sqrt(V / 80): a quarter of 80 gives half of 100, and a negative value
  // gives 0.
  EXPECT_EQ(RootScale(Cur(20)), Cur(50));
  EXPECT_EQ(RootScale(Cur(80)), Cur(100));
  EXPECT_EQ(RootScale(Cur(-4)), Currency());
  EXPECT_EQ(RootScale(Cur(2)), Cur(15.8114));  // 5 x sqrt(10)
  TIndicatorFixture f;
  f.C.Style = chtFun;
  EXPECT_EQ(CompressValue(f.C, 50, true, Cur(66)), Cur(66)) << "development switch off";
  f.C.DevMode = true;
  // A distance of 16 from the centre 50 shrinks to 2, and the side is kept: 66 becomes 52 and 34
  // becomes 48.
  EXPECT_EQ(CompressValue(f.C, 50, true, Cur(66)), Cur(52));
  EXPECT_EQ(CompressValue(f.C, 50, true, Cur(34)), Cur(48));
  EXPECT_EQ(CompressValue(f.C, 50, false, Cur(66)), Cur(66)) << "flag off";
  f.C.Style = chtDay;
  EXPECT_EQ(CompressValue(f.C, 50, true, Cur(66)), Cur(66)) << "daily bars";
}

TEST(IndicatorHelpers, ShiftedPlaces) {
  TIndicatorFixture f = FiveBars();
  struct TCase {
    const char* Name;
    int Bar, Shift;
    bool Pair;
    int PairJ;
    bool Lead;
    int LeadJ;
  };
  const TCase cases[] = {
      {"no shift", 2, 0, true, 2, true, 2},
      {"forward two; lagging span two back", 1, 2, true, 3, true, 0},
      {"the pair needs the bar before", -1, 1, false, 0, false, -1},
      {"back three; leading span ahead", 4, -3, true, 1, false, 6},
      {"past the end", 4, 1, false, 5, true, 4},
      {"lagging span before bar 0", 0, 2, true, 2, false, -1},
  };
  for (const TCase& c : cases) {
    // The marker shows that the index is written even when the answer is false, as with 5 for a
    // place past the end.
    int j = -99;
    EXPECT_EQ(ShiftPair(f.C, c.Bar, c.Shift, j), c.Pair) << c.Name;
    EXPECT_EQ(j, c.PairJ) << c.Name;
    // The lead index moves against the shift and by one bar less: bar 1 with shift 2 gives 1 - 2 +
    // 1 = 0, and bar 4 with shift -3 gives 4 + 3 - 1 = 6. A shift of 0 stays on the bar.
    EXPECT_EQ(LeadIndex(f.C, c.Bar, c.Shift, j), c.Lead) << c.Name;
    EXPECT_EQ(j, c.LeadJ) << c.Name;
  }
}

TEST(IndicatorHelpers, ProfitBySessionOnlyOnMinuteBars) {
  TIndicatorFixture f;
  f.C.KjBuyRieki = Cur(1.5), f.C.KjSellRieki = Cur(-2);
  f.C.SimBuyProfit = Cur(300), f.C.SimSellProfit = Cur(-40);
  // The flag alone is not enough: with daily bars the simulation's profit is still returned, and
  // the session profit needs both the flag and minute bars.
  f.Param.bKjRieki = true;
  EXPECT_EQ(GetBuyProfit(f.C), Cur(300)) << "daily bars";
  f.C.Style = chtFun;
  EXPECT_EQ(GetBuyProfit(f.C), Cur(1.5));
  EXPECT_EQ(GetSellProfit(f.C), Cur(-2));
  f.Param.bKjRieki = false;
  EXPECT_EQ(GetSellProfit(f.C), Cur(-40));
}

TEST(IndicatorHelpers, PivotZonesAndOrderLevels) {
  // Levels 70 .. 130 in steps of 10.
  Currency o = Cur(135), h = Cur(125), c = Cur(100), l = Cur(75);
  // The four prices are replaced in place by signed zone numbers, whole part for the levels passed
  // and fraction for the way into the next zone. So 135, half a step beyond the outermost 130,
  // becomes 3.5.
  EXPECT_TRUE(GetPivotZones(o, h, c, l, Cur(70), Cur(80), Cur(90), Cur(110), Cur(120), Cur(130), Cur(100)));
  EXPECT_EQ(std::vector<Currency>({o, h, c, l}), std::vector<Currency>({Cur(3.5), Cur(2.5), Cur(0), Cur(-2.5)}));
  Currency z = Cur(0), a = Cur(95), b = Cur(105), d = Cur(86.6667);
  // The zero price makes the result false, but the other three are converted all the same: 86.6667
  // lies 3.3333 of 10 below the level 90, hence -1.3333.
  EXPECT_FALSE(GetPivotZones(z, a, b, d, Cur(70), Cur(80), Cur(90), Cur(110), Cur(120), Cur(130), Cur(100)))
      << "a price of 0";
  EXPECT_EQ(a, Cur(-0.5));
  EXPECT_EQ(b, Cur(0.5));
  EXPECT_EQ(d, Cur(-1.3333)) << "fractions to four decimals";
  Currency flat = Cur(100), f2 = Cur(100), f3 = Cur(100), f4 = Cur(100);
  // With all the levels equal, the price counts as having reached the top level, and the zero
  // width must not be divided by.
  GetPivotZones(flat, f2, f3, f4, Cur(100), Cur(100), Cur(100), Cur(100), Cur(100), Cur(100), Cur(100));
  EXPECT_EQ(flat, Cur(3)) << "a zero width adds nothing";
  EXPECT_EQ(GetAvZLevel(5), 3);
  EXPECT_EQ(GetAvZLevel(6), 2);
  EXPECT_EQ(GetAvZLevel(4), 4);
}
