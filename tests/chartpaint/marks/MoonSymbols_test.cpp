// New and full moons on the bottom edge of the price pane of a daily chart:
// on the bar for ages 0 and 14, between two bars with a cross when the day
// fell between them, never on the first shown bar or another style.

#include "PaintFixture.h"

namespace {

class MoonSymbolsTest : public PaintTest {
 protected:
  void SetUp() override {
    PaintTest::SetUp();
    Painting = std::make_unique<TChartPainting>(Chart, &Host);
    Show(chiMoon);
    // Ages 1..: no phase day on any bar.
    for (int i = 0; i < 30; ++i) Chart.Datas[size_t(i)].X().MoonAge = 1 + i % 10;
    QRect r;
    Chart.GetMainRect(r);
    Bottom = r.top() + r.height();
    const int w = Chart.GetCandleWidth();
    N = w <= 6 ? w + 1 : 7;
  }
  int X(int ABar) const { return Chart.GetXPos(ABar - Chart.SIndex); }
  // The outline's left and right ends on the symbol's middle row.
  bool Symbol(int ACentre) const {
    const TColor pen = LinePens[138].Color;
    return At(ACentre - N, Bottom - N) == pen || At(ACentre + N - 1, Bottom - N) == pen;
  }

  std::unique_ptr<TChartPainting> Painting;
  int Bottom = 0, N = 0;
};

TEST_F(MoonSymbolsTest, PhasesOnAndBetweenBars) {
  const struct {
    const char* Name;
    int Bar, Prev, Age;
    bool Between;
  } cases[] = {
      {"full moon on its day", 15, 13, 14, false},
      {"new moon on its day", 15, 28, 0, false},
      {"full moon passed between 13 and 15", 15, 13, 15, true},
      {"new moon passed between 28 and 1", 15, 28, 1, true},
  };
  for (const auto& c : cases) {
    Chart.Datas[size_t(c.Bar - 1)].X().MoonAge = c.Prev;
    Chart.Datas[size_t(c.Bar)].X().MoonAge = c.Age;
    Paint();
    const int centre = c.Between ? (X(c.Bar - 1) + X(c.Bar)) / 2 : X(c.Bar);
    EXPECT_TRUE(Symbol(centre)) << c.Name;
    const TColor pen = LinePens[138].Color;
    const int o = N / 2;
    EXPECT_EQ(At(centre - N + o, Bottom - 2 * N + o) == pen, c.Between) << c.Name << ": the cross";
    Chart.Datas[size_t(c.Bar - 1)].X().MoonAge = 1;
    Chart.Datas[size_t(c.Bar)].X().MoonAge = 2;
  }
}

TEST_F(MoonSymbolsTest, NotOnTheFirstBarNorOnOtherStyles) {
  Chart.Datas[10].X().MoonAge = 14;
  Chart.Datas[20].X().MoonAge = 0;
  Paint();
  EXPECT_FALSE(Symbol(X(10)));
  EXPECT_TRUE(Symbol(X(20)));
  Chart.Style = chtWeek;
  Paint();
  EXPECT_FALSE(Symbol(X(20)));
}

}  // namespace
