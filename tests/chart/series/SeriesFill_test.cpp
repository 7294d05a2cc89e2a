// The series fill of a display run over bars set in the test: warm-ups,
// zero rules, split bar series, x positions of the volume-width kind, the
// price arrows and volume bars, margin lines and the gap table.

#include "chart/series/SeriesFill.h"

#include <QSet>
#include <cmath>

#include "ChartFixture.h"
#include "datastore/chartshared/ChartPens.h"
#include "indicators/DisplayNormalise.h"
#include "platform/chart/ChartSeries.h"

namespace {

// A chart whose run steps the tests call one by one.
class TFillChart : public TChartA {
 public:
  TFillChart() : TChartA(false) { Loaded(); }
  using TChartA::PhaseRangeStats;

  // N priced bars (close 100 + i, high +2, low -3, open -1, volume 1,000),
  // all displayed.
  void Bars(int N) {
    Datas.assign(size_t(N), TData{});
    for (int i = 0; i < N; ++i) {
      TData& b = Datas[size_t(i)];
      b.Dt = 45000 + i;
      b.Ed = Currency(100 + i);
      b.St = b.Ed - Currency(1);
      b.Hi = b.Ed + Currency(2);
      b.Lo = b.Ed - Currency(3);
      b.Dk = Currency(1000);
    }
    // FCdsHigh and EIndex are the index of the last bar, not a count, so both are N - 1.
    FCdsHigh = N - 1;
    SIndex = 0;
    EIndex = N - 1;
    HasDk = true;
  }
  // Adds to the items already selected; nothing is switched off.
  void Show(std::initializer_list<TChtItem> AItems) {
    for (TChtItem i : AItems) GetItemSets().ChtIndexs.Include(i);
  }
  template <class T = TFastLineSeries>
  TChartSeries* Make() {
    return AddSeries<T>();
  }
  // Runs the two steps in the order the tests rely on. A test that fills twice clears the series
  // it reads again in between, so the second expectation sees only the points of the second run.
  void Fill() {
    PhaseRangeStats();
    FillSeries();
  }
};

std::vector<double> Xs(const TChartSeries* s) { return s->XValues.Values; }
std::vector<double> Ys(const TChartSeries* s) { return s->YValues.Values; }

class SeriesFillTest : public ChartTest {};

}  // namespace

// A point is added when x is strictly greater than MinX and the value is not zero, unless Force
// lets the zero through. With a limit of 25 the first point is at 26, and it takes a limit of -1
// to admit bar 0.
TEST_F(SeriesFillTest, AddSeriesPointWarmUpAndZero) {
  TFillChart chart;
  TChartSeries* s = chart.Make();
  struct TCase {
    const char* Name;
    bool Force;
    double Value, X, MinX;
    bool Added;
  };
  const TCase cases[] = {
      {"zero skipped", false, 0, 30, 25, false},           {"zero forced", true, 0, 30, 25, true},
      {"x at the warm-up limit", false, 5, 25, 25, false}, {"one bar further right", false, 5, 26, 25, true},
      {"-1 takes bar 0", false, 5, 0, -1, true},
  };
  for (const TCase& c : cases) {
    // The series is shared by all rows, so each row looks at the change in the count and not at
    // the count itself.
    const int before = s->Count();
    AddSeriesPoint(s, c.Force, Currency(c.Value), c.X, c.MinX);
    EXPECT_EQ(s->Count() - before, c.Added ? 1 : 0) << c.Name;
  }
  AddSeriesPoint(nullptr, true, Currency(1), 30, 0);  // no series: nothing
}

// Both ends are included, so Range(26, 30) holds five values; a start above the end gives an empty
// list.
std::vector<double> Range(int AFrom, int ATo) {
  std::vector<double> v;
  for (int i = AFrom; i <= ATo; ++i) v.push_back(i);
  return v;
}

// Each series has its own first and last bar. With 31 bars the last index is 30: Ave2 5 starts the
// deviation line at 6, Ave2S -5 ends it at 25, and the lag of 26 ends the lagging span at 4.
TEST_F(SeriesFillTest, WarmUpsShiftsAndZeroRules) {
  TFillChart chart;
  chart.Bars(31);
  TChartParam& p = chart.GetParam();
  p.Ave1 = 25;
  p.Ave2 = 5;
  p.Ave2S = -5;
  p.IchiC1 = 26;
  p.CanAvS = 0;
  p.IchiCD = false;
  // Every close is at least 100, so the zero rule cannot drop a point here and a missing one can
  // only come from the x limits. Bar 10's deviation is then set to 0 on purpose.
  for (TData& b : chart.Datas) {
    b.X().Av1 = b.X().Av2B = b.X().IchiCh[1] = b.Ed;
    b.X().CaAv[1].Op = b.X().CaAv[1].Ed = b.Ed;
  }
  chart.Datas[10].X().Av2B = Currency();  // a deviation of 0 is drawn
  chart.SeriesAv1 = chart.Make();
  chart.FLineSrAv2B = chart.Make();
  chart.FLineSrIchi[5] = chart.Make();
  chart.FLineSrCaAvU[1] = chart.Make();
  chart.Fill();
  EXPECT_EQ(Xs(chart.SeriesAv1), Range(26, 30)) << "period 25: x must exceed 25";
  EXPECT_EQ(Xs(chart.FLineSrAv2B), Range(6, 25)) << "Ave2S -5 ends 5 bars before the last priced bar";
  EXPECT_EQ(Ys(chart.FLineSrAv2B)[4], 0) << "bar 10's 0 is drawn";
  EXPECT_EQ(Xs(chart.FLineSrIchi[5]), Range(0, 4)) << "the lagging span stops 26 bars before EIndex";
  EXPECT_EQ(chart.FLineSrCaAvU[1]->Count(), 0) << "CanAvS 0";

  // The second run changes the three settings that cut the series short, so the same data now
  // shows the full lengths.
  for (TChartSeries* s : {chart.SeriesAv1, chart.FLineSrAv2B, chart.FLineSrIchi[5], chart.FLineSrCaAvU[1]}) s->Clear();
  p.Ave2S = 0;
  p.IchiCD = true;
  p.CanAvS = 10;
  chart.Fill();
  EXPECT_EQ(Xs(chart.FLineSrAv2B), Range(6, 30)) << "Ave2S 0 runs to the last priced bar";
  EXPECT_EQ(Xs(chart.FLineSrIchi[5]), Range(0, 30)) << "IchiCD draws it through";
  EXPECT_EQ(chart.FLineSrCaAvU[1]->Count(), 0) << "CanAvS 10";
  chart.FLineSrCaAvU[1]->Clear();
  // A CanAvS of 1 is also the warm-up limit: x must exceed 1, which leaves bars 2 to 30, 29
  // points. The values 0 and 10 tested above draw nothing.
  p.CanAvS = 1;
  chart.Fill();
  EXPECT_EQ(chart.FLineSrCaAvU[1]->Count(), 29) << "CanAvS 1: from bar 2 on";
}

// Covers how one value per bar is spread over several bar series. Each series gets a point at each
// drawn bar, 0 where the value belongs to another one, so the series stay aligned. Periods of 0
// put the warm-up limit at 0 and leave out bar 0.
TEST_F(SeriesFillTest, SplitsCrossingsAndClamps) {
  TFillChart chart;
  chart.Bars(4);
  TChartParam& p = chart.GetParam();
  p.Macd1 = p.Macd2 = 0;
  p.MacdD2 = true;  // change split
  // Against the bar before, bar 1 falls (2 to -10), bar 2 is unchanged and bar 3 rises (-10 to 5).
  // Times the scale of 4 that gives -40, -40 and 20, each in its own series.
  const double hist[] = {2, -10, -10, 5};
  // Bar 3's 0 is skipped and bar 0 is in the warm-up, so only two of the four values are drawn.
  const double fbpvd[] = {7, -9, 3, 0};
  for (int i = 0; i < 4; ++i) {
    TData& b = chart.Datas[size_t(i)];
    b.X().MACD = Currency(hist[i]);
    b.MacdLine = Currency(i == 2 ? -50 : 10);
    b.X().FbPvD = Currency(fbpvd[i]);
  }
  chart.Datas[2].X().ParaSar1 = Currency();
  // A negative value first adds a point at 0 on the same x, hence two points at bar 3.
  chart.Datas[3].X().ParaSar1 = Currency(-2);
  for (int k = 1; k <= 3; ++k) chart.FBarSrMACD[size_t(k)] = chart.Make<TBarSeries>();
  chart.FLineSrParaB[1] = chart.Make();
  chart.FLineSrFbPvD = chart.Make();
  // The maxima the normalisation collected over these bars.
  TNormaliseScales& scales = chart.IndicatorContext().Pass.State<TNormaliseScales>();
  // Set by hand to the largest magnitudes in the arrays above. They must follow the data, because
  // the scale is worked out from them.
  scales.MacdHistMax = Currency(10);
  scales.MacdLineMax = Currency(50);
  chart.Fill();
  EXPECT_EQ(chart.MacdHistScale, Currency(4)) << "tallest bar 10, tallest line 50: 50 x 0.8 / 10";
  EXPECT_EQ(chart.MacBHistScale, Currency(1)) << "no second MACD";
  // Bar 0 lies inside the warm-up (x must exceed 0).
  EXPECT_EQ(Ys(chart.FBarSrMACD[1]), std::vector<double>({0, 0, 20})) << "rising";
  EXPECT_EQ(Ys(chart.FBarSrMACD[2]), std::vector<double>({-40, 0, 0})) << "falling";
  EXPECT_EQ(Ys(chart.FBarSrMACD[3]), std::vector<double>({0, -40, 0})) << "unchanged";
  EXPECT_EQ(Xs(chart.FLineSrParaB[1]), std::vector<double>({1, 2, 3, 3})) << "x > 0, and (3, 0) before (3, -2)";
  EXPECT_EQ(Ys(chart.FLineSrParaB[1]), std::vector<double>({0, 0, 0, -2}));
  EXPECT_EQ(Ys(chart.FLineSrFbPvD), std::vector<double>({-5, 3})) << "-9 is drawn as -5; bar 0 lies in the warm-up";

  for (int k = 1; k <= 3; ++k) chart.FBarSrMACD[size_t(k)]->Clear();
  // Bar 0 is not drawn, yet its 60 sets the maximum. That is above the line maximum of 50, so the
  // scale stays 1 and the bars keep their own values.
  chart.Datas[0].X().MACD = Currency(60);
  scales.MacdHistMax = Currency(60);
  // Now the sign decides: 5 goes to the first series and both -10 to the second, although bar 2
  // did not change.
  p.MacdD2 = false;  // sign split
  chart.Fill();
  EXPECT_EQ(chart.MacdHistScale, Currency(1)) << "tallest bar 60 is above the tallest line";
  EXPECT_EQ(Ys(chart.FBarSrMACD[1]), std::vector<double>({0, 0, 5}));
  EXPECT_EQ(Ys(chart.FBarSrMACD[2]), std::vector<double>({-10, -10, 0}));
}

// Bars lie side by side, each as wide as its volume, and x is the middle of the bar. The step
// between two middles is half the sum of their widths.
TEST_F(SeriesFillTest, VolumeWidthPositions) {
  TFillChart chart;
  chart.Bars(3);
  chart.Show({chiArms});
  // The average is 10 and the least width 2, so bar 0's volume of 1 is widened to 2. Times 1000
  // the widths are 2000, 16000 and 13000: x goes from 2000 to 2000 + 9000 = 11000, then to 11000 +
  // 14500 = 25500.
  const double dk[] = {1, 16, 13};
  for (int i = 0; i < 3; ++i) chart.Datas[size_t(i)].Dk = Currency(dk[i]);
  chart.Fill();
  // Average volume 10 (thousands); least width a fifth of it; scale 1000.
  ASSERT_EQ(chart.DkScale, 1000);
  EXPECT_EQ(Xs(chart.FArrowKabuka), std::vector<double>({2000, 11000, 25500}))
      << "bar 0 sits at half of twice the least width: the cleared bar before it has none";
  EXPECT_EQ(chart.Datas[1].X().ArmsWidth, Currency(16000));
  // The root is taken after scaling, sqrt(2000) and not 1000 x sqrt(2). The expected values pass
  // through Currency too, so both sides are rounded alike.
  chart.GetParam().ArmD1 = 1;
  chart.FArrowKabuka->Clear();
  chart.Fill();
  EXPECT_EQ(chart.FArrowKabuka->XValues[0], Currency(std::sqrt(2000.0)).ToDouble()) << "square-root widths";
  EXPECT_EQ(chart.Datas[1].X().ArmsWidth, Currency(std::sqrt(16000.0)));
}

TEST_F(SeriesFillTest, PriceArrowsAndVolumeBars) {
  TFillChart chart;
  chart.Bars(5);
  // A close of 0 marks a bar without a price. Bars 0 and 1 still hold a volume of 1000, but their
  // volume bars are expected at 0.
  chart.Datas[0].Ed = chart.Datas[1].Ed = Currency();
  chart.Datas[2].Dk = chart.Datas[3].Dk = Currency(1);
  chart.Datas[4].Dk = Currency(8);
  chart.Datas[3].Ed = chart.Datas[3].St;  // unchanged close
  chart.Show({chiDeki});
  TChartParam& p = chart.GetParam();
  p.DkGage = 2;
  p.DkMaxi = 5000;
  p.DekiD = 1;
  // LinePens is a shared table, so a copy is kept and written back as the last step of the test.
  const auto pens = LinePens;
  LinePens[108].Color = clGray;
  LinePens[125].Color = clRed;
  LinePens[126].Color = clBlue;
  chart.Fill();
  ASSERT_EQ(chart.LastIdx, 4);
  // Flat arrows at 0 until the first priced bar.
  EXPECT_EQ(Ys(chart.FArrowKabuka), std::vector<double>({0, 0, 104, 105, 106}));
  EXPECT_EQ(chart.FArrowKabuka->EndYValues.Values, std::vector<double>({0, 0, 99, 100, 101}));
  // Volume x 1000, capped at 5,000; one empty bar left of the first bar
  // (the bar series keeps its points in x order).
  EXPECT_EQ(Xs(chart.FBarSrDeki), std::vector<double>({-1, 0, 1, 2, 3, 4}));
  EXPECT_EQ(Ys(chart.FBarSrDeki), std::vector<double>({0, 0, 0, 1000, 1000, 5000}));
  // The extra bar at x = -1 shifts the series by one: point 3 is bar 2 and point 4 is bar 3.
  EXPECT_EQ(chart.FBarSrDeki->ValueColor(3), clRed) << "close above open";
  EXPECT_EQ(chart.FBarSrDeki->ValueColor(4), clGray) << "unchanged";
  // With DekiD 2 the colour follows the sign of DkFlow. Bar 2 still closes above its open, yet
  // turns from red to blue.
  p.DekiD = 2;
  chart.Datas[2].X().DkFlow = Currency(-1);
  chart.FBarSrDeki->Clear();
  chart.Fill();
  EXPECT_EQ(chart.FBarSrDeki->ValueColor(3), clBlue) << "volume flowing out";
  LinePens = pens;
}

// A change in either balance adds a point to both lines: Uz changes at bars 3 and 7, Kz at bar 5,
// and bar 0 starts them. So the first line has a point at bar 5 although Uz stays 6 there.
TEST_F(SeriesFillTest, MarginLinesOnlyWhereTheBalancesChange) {
  TFillChart chart;
  chart.Bars(8);
  chart.Show({chiDeki});
  const double uz[] = {5, 5, 5, 6, 6, 6, 6, 9};
  const double kz[] = {7, 7, 7, 7, 7, 8, 8, 8};
  for (int i = 0; i < 8; ++i) {
    chart.Datas[size_t(i)].Uz = Currency(uz[i]);
    chart.Datas[size_t(i)].Kz = Currency(kz[i]);
  }
  chart.FLineSrDeki[1] = chart.Make();
  chart.FLineSrDeki[2] = chart.Make();
  chart.Fill();
  EXPECT_EQ(Xs(chart.FLineSrDeki[1]), std::vector<double>({0, 3, 5, 7}));
  EXPECT_EQ(Ys(chart.FLineSrDeki[2]), std::vector<double>({7, 7, 8, 8}));
  EXPECT_EQ(chart.MaxMargin, Currency(9));
}

// A gap up lies between the high of one bar and the low of the next. Bar 1 opens 100..110; bar 2's
// low of 105 enters it, which closes that record and starts a new one for the remaining 100..105;
// bar 3's low of 99 fills this one. Bar 4 opens 108..118.
TEST_F(SeriesFillTest, GapTable) {
  TFillChart chart;
  // High and low per bar; the close lies between them.
  const double hl[][2] = {{100, 95}, {115, 110}, {112, 105}, {108, 99}, {120, 118}};
  chart.Bars(5);
  for (int i = 0; i < 5; ++i) {
    TData& b = chart.Datas[size_t(i)];
    b.Hi = Currency(hl[i][0]);
    b.Lo = Currency(hl[i][1]);
    b.Ed = b.St = b.Lo + Currency(1);
  }
  chart.Show({chiMado});
  chart.Fill();
  // MadoCount is the index of the last record, so 2 means three records.
  ASSERT_EQ(chart.MadoCount, 2);
  auto rec = [&](int j) {
    const auto& m = chart.MadoRecs[size_t(j)];
    return std::vector<double>({double(m.StartIdx), double(m.EndIdx), m.LowPrice.ToDouble(), m.HighPrice.ToDouble(),
                                double(m.IsUp), double(m.Filled)});
  };
  EXPECT_EQ(rec(0), std::vector<double>({1, 1, 100, 110, 1, 1})) << "entered at bar 2: ends the bar before";
  EXPECT_EQ(rec(1), std::vector<double>({2, 3, 100, 105, 1, 1})) << "the open part, filled by the low 99";
  EXPECT_EQ(rec(2), std::vector<double>({4, 4, 108, 118, 1, 0})) << "open at the last priced bar";
}

// Prices only rise, so no gap is ever entered and bars 1 to 119 open 119 gaps, more than the table
// takes. Bar i goes to record i - 1 up to record 98, which holds bar 99; record 99 is then
// overwritten by each later gap until it holds bar 119.
TEST_F(SeriesFillTest, GapTableKeepsItsLastRecordForTheNewestGap) {
  TFillChart chart;
  chart.Bars(120);
  for (int i = 0; i < 120; ++i) {  // every bar opens a gap up of 1
    TData& b = chart.Datas[size_t(i)];
    b.Lo = Currency(100 + 3 * i);
    b.Hi = b.Lo + Currency(2);
    b.Ed = b.St = b.Lo + Currency(1);
  }
  chart.Show({chiMado});
  chart.Fill();
  EXPECT_EQ(chart.MadoCount, 99);
  EXPECT_EQ(chart.MadoRecs[98].StartIdx, 99);
  EXPECT_EQ(chart.MadoRecs[99].StartIdx, 119) << "the newest gap";
  EXPECT_FALSE(chart.MadoRecs[99].Filled);
  EXPECT_EQ(chart.MadoRecs[99].EndIdx, 119);
}
