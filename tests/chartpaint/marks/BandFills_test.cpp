// The band fills of the per-bar loop on the fixture chart, probed between
// bars 15 and 16 under the candles (the price axis spans about 57..142) (every band gets a colour of its own): the
// order of two lines, the crossing split into two triangles, the four-line bands with their rule, the gates, season
// colours and envelopes with their labels.

#include <algorithm>
#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "PaintFixture.h"
#include "platform/chart/ChartSeries.h"

namespace {

TColor BandColor(int ABand) { return TColor(0x00804000 + ABand); }

class BandFillsTest : public PaintTest {
 protected:
  void SetUp() override {
    PaintTest::SetUp();
    for (int i = 0; i < ChartBandCount; ++i) ChartBands[size_t(i)] = {int(bsSolid), BandColor(i)};
    Painting = std::make_unique<TChartPainting>(Chart, &Host);
    Painting->TextLog = &Texts;
  }
  TChartSeries* Line() { return Chart.AddSeries<TFastLineSeries>(); }
  template <class F>
  void ForBars(F AF) {
    for (int i = 0; i < int(Chart.Datas.size()); ++i) AF(Chart.Datas[size_t(i)], i);
  }
  // The colour between bars 15 and 16 at price APrice.
  TColor Between(double APrice, int AFrom = 15) const {
    const int x = (Chart.GetXPos(AFrom - Chart.SIndex) + Chart.GetXPos(AFrom + 1 - Chart.SIndex)) / 2;
    return At(x, Chart.GetYPos(APrice));
  }
  // Band ABand shows in the column at x anywhere between the two prices.
  bool BandInColumn(int ABand, int X, double AHigh, double ALow) const {
    for (int y = Chart.GetYPos(AHigh); y <= Chart.GetYPos(ALow); ++y)
      if (At(X, y) == BandColor(ABand)) return true;
    return false;
  }

  std::unique_ptr<TChartPainting> Painting;
  std::vector<TPaintText> Texts;
};

TEST_F(BandFillsTest, CloudTakesTheBandOfTheLineOnTop) {
  Show({chiIchi});
  Chart.FLineSrIchi[3] = Line();
  Chart.FLineSrIchi[4] = Line();
  const struct {
    const char* Name;
    double A, B;
    int Band;
  } cases[] = {
      {"first line on top", 86, 80, 0},
      {"second line on top", 80, 86, 1},
      {"second above by under 2 px counts as the first on top", 83, 83.5, 0},
  };
  const int x = (Chart.GetXPos(5) + Chart.GetXPos(6)) / 2;
  for (const auto& c : cases) {
    ForBars([&](TData& b, int) {
      b.X().IchiSkA = Currency(c.A);
      b.X().IchiSkB = Currency(c.B);
    });
    Paint();
    EXPECT_TRUE(BandInColumn(c.Band, x, 87, 79)) << c.Name;
    EXPECT_FALSE(BandInColumn(1 - c.Band, x, 87, 79)) << c.Name;
  }
}

TEST_F(BandFillsTest, CrossingSplitsIntoTwoTriangles) {
  Show({chiIchi});
  Chart.FLineSrIchi[3] = Line();
  Chart.FLineSrIchi[4] = Line();
  // Second line on top up to bar 15, first line on top from bar 16.
  ForBars([](TData& b, int i) {
    b.X().IchiSkA = Currency(i <= 15 ? 80 : 86);
    b.X().IchiSkB = Currency(i <= 15 ? 86 : 80);
  });
  Paint();
  const int x15 = Chart.GetXPos(5), x16 = Chart.GetXPos(6);
  EXPECT_EQ(At(x15 + 2, Chart.GetYPos(83)), BandColor(1)) << "the order at the previous bar";
  EXPECT_EQ(At(x16 - 2, Chart.GetYPos(83)), BandColor(0)) << "the order at the current bar";
}

TEST_F(BandFillsTest, FourLineBandsFollowTheirRuleAndGate) {
  Show({chiAtrB});
  for (int k = 1; k <= 5; ++k) Chart.FLineSrAtrB[size_t(k)] = Line();
  ForBars([](TData& b, int) {
    b.X().AtrBUp = Currency(89);
    b.X().AtrBUpMid = Currency(85);
    b.X().AtrBLoMid = Currency(81);
    b.X().AtrBLo = Currency(77);
  });
  TChartParam& p = Chart.GetParam();
  p.Atr1 = p.Atr2 = 5;
  p.AtrGJ = 0;
  Paint();
  EXPECT_EQ(Between(87), BandColor(70));
  EXPECT_EQ(Between(83), BandColor(71));
  EXPECT_EQ(Between(79), BandColor(72));
  p.AtrGJ = 1;
  Paint();
  EXPECT_EQ(Between(87), BandColor(72)) << "the other rule swaps the outer bands";
  EXPECT_EQ(Between(79), BandColor(70));
  // Bar 16 inside the warm-up: that step is not filled, a later one is.
  p.Atr1 = 16;
  Paint();
  EXPECT_NE(Between(83), BandColor(71));
  EXPECT_EQ(Between(83, 20), BandColor(71));
}

TEST_F(BandFillsTest, SellSideHighLowBandOnlyWhenTheBuySideDidNotFill) {
  Show({chiHLk, chiHLu});
  Chart.FLineSrHL[1] = Line();
  Chart.FLineSrHL[3] = Line();
  ForBars([](TData& b, int) {
    b.X().HLBndH2 = Currency(86);
    b.X().HLBndL2 = Currency(80);
  });
  Paint();
  EXPECT_EQ(Between(83), BandColor(23)) << "the buy side has no lines: the sell side fills";
  ForBars([](TData& b, int) {
    b.X().HLBndH1 = Currency(89);
    b.X().HLBndL1 = Currency(87);
  });
  Paint();
  EXPECT_EQ(Between(88), BandColor(23));
  EXPECT_NE(Between(83), BandColor(23)) << "the buy side filled";
}

TEST_F(BandFillsTest, SeasonFillsTakeTheSeasonBeforeOnItsFirstBar) {
  Show({chiRsi1U});
  Chart.FLineSrRsi1U[1] = Line();
  Chart.FLineSrRsi1U[2] = Line();
  ForBars([](TData& b, int) {
    b.X().Rsi1Base = Currency(80);
    b.X().Rsi1U = Currency(86);
  });
  // The signal step's item seasons: first, last bar, season, item.
  Chart.KindSeasons = {{0, 15, 1, chiRSI1}, {16, 29, 3, chiRsi1U}, {16, 29, 2, chiRSI1}};
  Chart.GetParam().Rsi1 = 5;
  Paint();
  EXPECT_EQ(Between(83, 14), BandColor(44));
  EXPECT_EQ(Between(83, 15), BandColor(44)) << "the step into bar 16 belongs to the season before";
  EXPECT_EQ(Between(83, 16), BandColor(45));
  // A moving-average copy needs all four values above 0.
  Show({chiAv1U});
  Chart.FLineSrAv1U = Line();
  Chart.SeriesAv1 = Line();
  ForBars([](TData& b, int) { b.X().Av1U = Currency(75); });
  Chart.KindSeasons.push_back({0, 29, 0, chiAv1B});
  Chart.GetParam().Ave1 = 5;
  Paint();
  EXPECT_NE(Between(76), BandColor(43)) << "the average is 0";
}

TEST_F(BandFillsTest, EnvelopeBandsAndLabelsAtTheCursorBar) {
  Show({chiAv1E});
  Chart.SeriesAv1 = Line();
  ForBars([](TData& b, int) { b.X().Av1 = Currency(80); });
  TSimThRec& th = Chart.GetSimThs();
  th.SimAv1k = Currency(-5);
  th.SimAv1u = Currency(5);
  Chart.GetParam().Ave1DE = true;
  Chart.CursorIdx = 20;
  Paint();
  // Inner lines at 78 and 82, outer at 76 and 84.
  EXPECT_EQ(Between(80), BandColor(3));
  EXPECT_EQ(Between(77), BandColor(4));
  EXPECT_EQ(Between(83), BandColor(2));
  const auto label = [this](const QString& APart, TColor AColor) {
    return std::count_if(Texts.begin(), Texts.end(),
                         [&](const TPaintText& t) { return t.Text.contains(APart) && t.Color == AColor; });
  };
  EXPECT_EQ(label(QStringLiteral("-5.00%"), clRed), 1) << "one label, on the cursor bar";
  EXPECT_EQ(label(QStringLiteral("-2.50%"), clRed), 1);
  EXPECT_EQ(label(QStringLiteral("<5.00%"), clBlue), 1);
  // Without a sell threshold: no sell band and no sell labels.
  th.SimAv1u = Currency();
  Texts.clear();
  Paint();
  EXPECT_NE(Between(83), BandColor(2));
  EXPECT_EQ(label(QStringLiteral("<5.00%"), clBlue), 0);
  EXPECT_EQ(Between(77), BandColor(4));
}

// Envelope steps up to and past the price pane's right edge, in pens five
// pixels wide, with the labels' clip reaching to the chart's edge: the steps
// that keep the pane's clip paint what every step in the labels' clip paints.
TEST_F(BandFillsTest, EnvelopeStepsInThePaneClipPaintAsInTheLabelsClip) {
  Show({chiAv1E});
  Chart.SeriesAv1 = Line();
  ForBars([](TData& b, int i) { b.X().Av1 = Currency(80 + (i * 7) % 11); });
  TSimThRec& th = Chart.GetSimThs();
  th.SimAv1k = Currency(-5);
  th.SimAv1u = Currency(5);
  Chart.GetParam().Ave1DE = true;
  for (const int pen : {7, 8, 9, 10}) LinePens[size_t(pen)].Width = 5;
  Chart.BottomAxis()->EndPosition = 80;
  Chart.BottomAxis()->SetMinMax(0, 16);
  Chart.CursorIdx = 15;
  Chart.UpdateLayout();
  Painting->KeepPaneClip = false;
  Paint();
  const QImage labelsClip = Image.copy();
  Painting->KeepPaneClip = true;
  Paint();
  EXPECT_TRUE(Image == labelsClip);
  QRect main;
  Chart.GetMainRect(main);
  int past = 0;
  for (int x = main.right() + 2; x <= Chart.ChartRect().right(); ++x)
    for (int y = main.top(); y <= main.bottom(); ++y) past += At(x, y) == BandColor(3);
  EXPECT_GT(past, 0) << "the steps past the pane's edge are painted";
}

// Every band of lines fills between its own lines in its own bands, from
// its first bar on: each row alone on the chart, its lines at 89, 85, 81 and
// 77 (two lines: 86 and 80), probed between bars 15 and 16 and, inside a
// warm-up that reaches bar 16, between bars 20 and 21.
TEST_F(BandFillsTest, EveryBandFillsBetweenItsOwnLines) {
  struct TCase {
    const char* Name;
    TChtItem Item;
    std::function<void(TChartA&, TChartSeries* const*)> Series;  // sets the row's series
    std::function<void(TData&, const double*)> Values;           // sets its lines' values
    std::function<void(TChartParam&, bool)> Params;              // true: the warm-up reaches bar 16
    std::vector<std::pair<double, int>> Bands;                   // price, band
    bool WarmUp = false;                                         // the row has a warm-up
  };
  const auto four = [](auto ASeries, std::array<int, 4> ASlots) {
    return [=](TChartA& c, TChartSeries* const* s) {
      for (int k = 0; k < 4; ++k) (c.*ASeries)[size_t(ASlots[size_t(k)])] = s[k];
    };
  };
  const auto none = [](TChartParam&, bool) {};
  const TCase cases[] = {
      {"moving average 3 high-low",
       chiAv3HL,
       [](TChartA& c, TChartSeries* const* s) { c.FLineSrAv3HL[1] = s[0], c.FLineSrAv3HL[2] = s[1]; },
       [](TData& b, const double* v) { b.X().Av3H = Currency(v[0]), b.X().Av3L = Currency(v[1]); },
       [](TChartParam& p, bool) { p.Ave3 = 5; },
       {{83, 26}}},
      {"moving average 1 high-low",
       chiAv1HL,
       [](TChartA& c, TChartSeries* const* s) { c.FLineSrAv1HL[1] = s[0], c.FLineSrAv1HL[2] = s[1]; },
       [](TData& b, const double* v) { b.X().Av1H = Currency(v[0]), b.X().Av1L = Currency(v[1]); },
       [](TChartParam& p, bool) { p.Ave1 = 5; },
       {{83, 24}}},
      {"cloud lines B",
       chiSenkB,
       four(&TChartA::FLineSrSenkB, {2, 3, 5, 6}),
       [](TData& b, const double* v) {
         for (int k : {1, 2, 4, 5}) b.X().SenkB[size_t(k)] = Currency(v[k < 3 ? k - 1 : k - 2]);
       },
       [](TChartParam& p, bool) { p.SeBGJ = 2; },
       {{87, 16}, {83, 15}, {79, 14}}},
      {"cloud lines A",
       chiSenkA,
       four(&TChartA::FLineSrSenkA, {2, 3, 5, 6}),
       [](TData& b, const double* v) {
         for (int k : {1, 2, 4, 5}) b.X().SenkA[size_t(k)] = Currency(v[k < 3 ? k - 1 : k - 2]);
       },
       [](TChartParam& p, bool) { p.SeAGJ = 0; },
       {{87, 11}, {83, 12}, {79, 13}}},
      {"trend channel",
       chiTreSk,
       four(&TChartA::FLineSrTreSk, {1, 2, 4, 5}),
       [](TData& b, const double* v) {
         for (int k : {0, 1, 3, 4}) b.X().TreSk[size_t(k)] = Currency(v[k < 2 ? k : k - 1]);
       },
       none,
       {{87, 20}, {83, 21}, {79, 22}}},
      {"Bollinger bands B",
       chiBoB,
       four(&TChartA::FLineSrBoB, {1, 2, 4, 5}),
       [](TData& b, const double* v) {
         b.X().BoBUpSim = Currency(v[0]), b.X().BoBUp1 = Currency(v[1]), b.X().BoBLo1 = Currency(v[2]), b.X().BoBLoSim = Currency(v[3]);
       },
       [](TChartParam& p, bool AWarm) { p.BoriB1 = AWarm ? 15 : 5, p.BoBGJ = 0; },
       {{87, 53}, {83, 54}, {79, 55}},
       true},
      {"Bollinger bands A",
       chiBoA,
       four(&TChartA::FLineSrBoA, {2, 3, 5, 6}),
       [](TData& b, const double* v) {
         b.X().BoAUpSim = Currency(v[0]), b.X().BoAUp1 = Currency(v[1]), b.X().BoALo1 = Currency(v[2]), b.X().BoALoSim = Currency(v[3]);
       },
       [](TChartParam& p, bool AWarm) { p.BoriA1 = AWarm ? 15 : 5, p.BoAGJ = 3; },
       {{87, 19}, {83, 18}, {79, 17}},
       true},
      {"safe zone",
       chiEldSz,
       [](TChartA& c, TChartSeries* const* s) { c.FLineSrEldSz[1] = s[0], c.FLineSrEldSz[3] = s[1]; },
       [](TData& b, const double* v) { b.X().EldSzKMin = Currency(v[0]), b.X().EldSzUMax = Currency(v[1]), b.X().EldSzUp = true; },
       none,
       {{83, 68}}},
      {"averaged-candle band",
       chiCaAvU,
       [](TChartA& c, TChartSeries* const* s) { c.FLineSrCaAvU[1] = s[0], c.FLineSrCaAvU[2] = s[1]; },
       [](TData& b, const double* v) { b.X().CaAv[4].Op = Currency(v[0]), b.X().CaAv[4].Ed = Currency(v[1]); },
       [](TChartParam& p, bool) { p.CanAvS = 4; },
       {{83, 65}}},
      {"second cloud",
       chiIchi2,
       [](TChartA& c, TChartSeries* const* s) { c.FLineSrIchi2[3] = s[0], c.FLineSrIchi2[4] = s[1]; },
       [](TData& b, const double* v) { b.X().Ichi2SkA = Currency(v[0]), b.X().Ichi2SkB = Currency(v[1]); },
       none,
       {{83, 30}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ShowOnly({c.Item});
    TChartSeries* series[4] = {Line(), Line(), Line(), Line()};
    c.Series(Chart, series);
    const bool pair = c.Bands.size() == 1;
    const double four[] = {89, 85, 81, 77}, pairValues[] = {86, 80};
    ForBars([&](TData& b, int) { c.Values(b, pair ? pairValues : four); });
    c.Params(Chart.GetParam(), false);
    Paint();
    for (const auto& [price, band] : c.Bands) EXPECT_EQ(Between(price), BandColor(band)) << price;
    if (!c.WarmUp) continue;
    c.Params(Chart.GetParam(), true);
    Paint();
    for (const auto& [price, band] : c.Bands) {
      EXPECT_NE(Between(price), BandColor(band)) << price << " inside the warm-up";
      EXPECT_EQ(Between(price, 20), BandColor(band)) << price << " after the warm-up";
    }
  }
}

TEST_F(BandFillsTest, OverlappingFillsOfBarsCloseTogetherPaintAsOneByOne) {
  // Bars a pixel or less apart: most steps fill one column, where the
  // envelope, the ATR band, the Bollinger bands and a crossing cloud overlap
  // and the envelope's lines cut through them. The fills painted together
  // leave the pixels the fills painted one by one leave.
  Show({chiAv1E, chiAtrB, chiBoA, chiIchi});
  Chart.SeriesAv1 = Line();
  for (int k = 1; k <= 6; ++k) Chart.FLineSrAtrB[size_t(k)] = Chart.FLineSrBoA[size_t(k)] = Line();
  Chart.FLineSrIchi[3] = Line();
  Chart.FLineSrIchi[4] = Line();
  ForBars([](TData& b, int i) {
    const int w = (i * 7) % 11;  // a wobble, so neighbouring steps differ
    b.X().Av1 = Currency(80 + w);
    b.X().AtrBUp = Currency(95 - w), b.X().AtrBUpMid = Currency(88 - w), b.X().AtrBLoMid = Currency(78 + w),
    b.X().AtrBLo = Currency(70 + w);
    b.X().BoAUpSim = Currency(92 + w), b.X().BoAUp1 = Currency(86), b.X().BoALo1 = Currency(76 - w), b.X().BoALoSim = Currency(68);
    b.X().IchiSkA = Currency(75 + 2 * w), b.X().IchiSkB = Currency(90 - 2 * w);
  });
  TSimThRec& th = Chart.GetSimThs();
  th.SimAv1k = Currency(-8);
  th.SimAv1u = Currency(8);
  TChartParam& p = Chart.GetParam();
  p.Atr1 = p.Atr2 = p.BoriA1 = 0;
  for (const int span : {30, 600}) {
    SCOPED_TRACE(span);
    Chart.BottomAxis()->SetMinMax(0, span);
    Painting->BatchBandColumns = false;
    Paint();
    const QImage oneByOne = Image.copy();
    Painting->BatchBandColumns = true;
    Paint();
    EXPECT_TRUE(Image == oneByOne);
    const int x = Chart.GetXPos(5);
    EXPECT_TRUE(BandInColumn(71, x, 95, 65) || BandInColumn(18, x, 95, 65)) << "the bands are painted";
  }
}

}  // namespace
