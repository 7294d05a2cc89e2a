// The trend analysis overlay on the fixture chart: counts only from the
// third new extreme and once per change, the extreme label and its
// unbroken line with the price at the right edge, and legs scrolled off
// screen painting without a failure.

#include <algorithm>

#include "PaintFixture.h"

namespace {

class TrendOverlayTest : public PaintTest {
 protected:
  void SetUp() override {
    PaintTest::SetUp();
    Painting = std::make_unique<TChartPainting>(Chart, &Host);
    Painting->TextLog = &Texts;
    // A rise from bar 10 to the peak at bar 20, a fall to the last bar.
    Painting->TrendLegs = {{.Idx = 10, .Price = Currency(107), .First = 10, .Last = 10},
                           {.Idx = 10,
                            .Price = Currency(107),
                            .ExIdx = 10,
                            .ExPrice = Currency(107),
                            .Falling = false,
                            .First = 10,
                            .Last = 19},
                           {.Idx = 20,
                            .Price = Currency(123),
                            .ExIdx = 20,
                            .ExPrice = Currency(123),
                            .Falling = true,
                            .First = 20,
                            .Last = 29}};
    Painting->TrendCounts.assign(30, 0);
    // New highs 1..5 on bars 11..15, then 5 again (no new label) on bar 16.
    for (int j = 11; j <= 16; ++j) Painting->TrendCounts[size_t(j)] = std::min(j - 10, 5);
    for (int j = 21; j <= 29; ++j) Chart.Datas[size_t(j)].Hi = Currency(120);
    Chart.Datas[12].Lo = Currency(105);  // breaks the trough of bar 10
  }
  bool Wrote(const QString& t) const {
    return std::any_of(Texts.begin(), Texts.end(), [&t](const TPaintText& p) { return p.Text == t; });
  }
  int Written(const QString& t) const {
    return int(std::count_if(Texts.begin(), Texts.end(), [&t](const TPaintText& p) { return p.Text == t; }));
  }

  std::unique_ptr<TChartPainting> Painting;
  std::vector<TPaintText> Texts;
};

TEST_F(TrendOverlayTest, CountsFromTheThirdNewExtremeOncePerChange) {
  TChartParam& p = Chart.GetParam();
  p.TreDpC = true;
  Show(chiTrend);
  Paint();
  EXPECT_FALSE(Wrote("1"));
  EXPECT_FALSE(Wrote("2"));
  EXPECT_EQ(Written("3"), 1);
  EXPECT_EQ(Written("4"), 1);
  EXPECT_EQ(Written("5"), 1) << "bar 16 repeats the count";
}

TEST_F(TrendOverlayTest, UnbrokenExtremeRunsToTheLastBarWithItsPrice) {
  TChartParam& p = Chart.GetParam();
  p.TreL = true;
  p.TreHL = true;
  // Room right of the last bar for the price.
  Chart.BottomAxis()->SetMinMax(0, 24);
  Paint();
  QString peak, trough;
  Painting->PriceToStr(0, false, peak, Currency(123));
  Painting->PriceToStr(0, false, trough, Currency(107));
  // The peak 123 is never exceeded (highs after it are 120): its line ends
  // at the last shown bar and its price stands at the right edge.
  const auto it = std::find_if(Texts.begin(), Texts.end(), [&](const TPaintText& t) { return t.Text == peak + ' '; });
  ASSERT_NE(it, Texts.end());
  EXPECT_GE(it->At.x(), Chart.GetXPos(29 - Chart.SIndex));
  // The trough 107 is broken by bar 12's low: no price at the edge.
  EXPECT_FALSE(Wrote(trough + ' '));
  EXPECT_TRUE(Wrote(peak)) << "the extreme's label";
  EXPECT_TRUE(Wrote(trough)) << "the extreme's label";
}

TEST_F(TrendOverlayTest, LegsOffScreenPaintWithoutAFailure) {
  TChartParam& p = Chart.GetParam();
  p.TreS = p.TreSR = p.TreL = p.TreHL = p.TreVs = p.TreDpC = true;
  for (auto& leg : Painting->TrendLegs) leg.Idx = leg.ExIdx = leg.First = leg.Last = 2;
  Paint();
  EXPECT_EQ(LogCount("PhaseTrend"), 0);
  EXPECT_EQ(LogCount("MyDraw"), 0);
}

}  // namespace
