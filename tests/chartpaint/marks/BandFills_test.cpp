// The band fills of the per-bar loop on the fixture chart, probed between
// bars 15 and 16 under the candles (the price axis spans about 57..142) (every band gets a colour of its own): the
// order of two lines, the crossing split into two triangles, the four-line bands with their rule, the gates, season
// colours and envelopes with their labels.

#include <algorithm>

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
      b.IchiSkA = Currency(c.A);
      b.IchiSkB = Currency(c.B);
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
    b.IchiSkA = Currency(i <= 15 ? 80 : 86);
    b.IchiSkB = Currency(i <= 15 ? 86 : 80);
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
    b.AtrBUp = Currency(89);
    b.AtrBUpMid = Currency(85);
    b.AtrBLoMid = Currency(81);
    b.AtrBLo = Currency(77);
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
    b.HLBndH2 = Currency(86);
    b.HLBndL2 = Currency(80);
  });
  Paint();
  EXPECT_EQ(Between(83), BandColor(23)) << "the buy side has no lines: the sell side fills";
  ForBars([](TData& b, int) {
    b.HLBndH1 = Currency(89);
    b.HLBndL1 = Currency(87);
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
    b.Rsi1Base = Currency(80);
    b.Rsi1U = Currency(86);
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
  ForBars([](TData& b, int) { b.Av1U = Currency(75); });
  Chart.KindSeasons.push_back({0, 29, 0, chiAv1B});
  Chart.GetParam().Ave1 = 5;
  Paint();
  EXPECT_NE(Between(76), BandColor(43)) << "the average is 0";
}

TEST_F(BandFillsTest, EnvelopeBandsAndLabelsAtTheCursorBar) {
  Show({chiAv1E});
  Chart.SeriesAv1 = Line();
  ForBars([](TData& b, int) { b.Av1 = Currency(80); });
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

}  // namespace
