// The per-bar loop's pixel maps against the chart's own, and its date
// separators and SQ lines on the fixture chart:
// the period rule by style and priced-bar count, labels that keep clear of
// each other (their lines then stop at the chart's bottom), and each SQ
// day's open carried to the right edge.

#include "chartpaint/BarLoop.h"

#include <algorithm>

#include "PaintFixture.h"

namespace {

class BarLoopTest : public PaintTest {
 protected:
  void SetUp() override {
    PaintTest::SetUp();
    Painting = std::make_unique<TChartPainting>(Chart, &Host);
    Painting->TextLog = &Texts;
    Chart.GridColor = GridColor;
    Chart.PricedCnt = 20;
    // No cursor date label among the separator labels.
    Chart.SetDspEd(false);
    Chart.SetValueDsp(0);
    // Room under the chart for the date labels.
    Chart.MarginBottom = 12;
    Chart.UpdateLayout();
  }
  // Dates the bars weekday by weekday from AFirst.
  void DateBars(TDateTime AFirst) {
    TDateTime d = AFirst;
    for (TData& b : Chart.Datas) {
      b.Dt = d;
      d = Chart.StepDate(1, d);
    }
  }
  // The bar whose separator is the grid-coloured column at X: the first
  // bar right of it.
  int BarOf(int X) const {
    for (int i = Chart.SIndex; i <= Chart.EIndex; ++i)
      if (Chart.GetXPos(i - Chart.SIndex) >= X) return i;
    return -1;
  }
  // The bars with a separator crossing the rows Y0..Y1.
  std::vector<int> SeparatedBars(int Y0, int Y1) const {
    std::vector<int> bars;
    for (int x = 0; x < Image.width(); ++x)
      for (int y = Y0; y <= Y1; ++y)
        if (At(x, y) == GridColor) {
          if (bars.empty() || bars.back() != BarOf(x)) bars.push_back(BarOf(x));
          break;
        }
    return bars;
  }
  // Rows in the volume pane, clear of the title and the candles.
  std::vector<int> SeparatedBars() const {
    const QRect r = Chart.ChartRect();
    const int y = r.top() + r.height() * 3 / 4;
    return SeparatedBars(y, y + 3);
  }
  std::vector<QString> Labels() const {
    std::vector<QString> out;
    for (const TPaintText& t : Texts)
      if (t.At.y() > Chart.ChartRect().bottom()) out.push_back(t.Text);
    return out;
  }

  static constexpr TColor GridColor = clFuchsia;
  std::unique_ptr<TChartPainting> Painting;
  std::vector<TPaintText> Texts;
};

TEST_F(BarLoopTest, RoundToTensHalvesToTheEvenTen) {
  const struct {
    int In, Out;
  } cases[] = {{0, 0}, {4, 0}, {5, 0}, {6, 10}, {14, 10}, {15, 20}, {25, 20}, {35, 40}, {74, 70}};
  for (const auto& c : cases) EXPECT_EQ(TBarPhases::RoundToTens(c.In), c.Out) << c.In;
}

TEST_F(BarLoopTest, TakenMapsAnswerAsTheChartsOwnPixels) {
  // On a linear and on a logarithmic price axis, inside the points, at
  // their ends and past them, and on a lower pane's series.
  for (const bool log : {false, true}) {
    Chart.LeftAxis()->Logarithmic = log;
    Paint();
    TBarLoop loop;
    TBarPhases phases(*Painting, loop);
    phases.TakeMaps();
    for (int p = -3; p <= 23; ++p) {
      EXPECT_EQ(phases.XPos(p), Chart.GetXPos(p)) << p;
      EXPECT_EQ(phases.MarkWidth(p), Chart.GetMarkWidth(p)) << p;
    }
    for (const double v : {-5.0, 0.0, 0.5, 50.0, 97.3, 103.5, 120.25, 150.0, 1e9})
      EXPECT_EQ(phases.YPos(v), Chart.GetYPos(v)) << v << (log ? " log" : "");
    for (const double v : {0.0, 33.3, 100.0, 140.0})
      EXPECT_EQ(phases.SeriesY(Chart.FBarSrDeki, v), Chart.FBarSrDeki->CalcYPosValue(v)) << v;
  }
}

// Bars 10..29 run from Monday 2025-06-16 to Friday 2025-07-11.
TEST_F(BarLoopTest, DailyPeriodsFollowThePricedBarCount) {
  const struct {
    const char* Name;
    int Priced;
    std::vector<int> Bars;
  } cases[] = {
      {"up to 70 bars: weeks", 70, {15, 20, 25}},
      {"71 bars: months", 71, {21}},
      {"250 bars: months", 250, {21}},
      {"251 bars: half years, the second bar always", 251, {11}},
      {"1400 bars: half years", 1400, {11}},
      {"1401 bars: years", 1401, {}},
  };
  for (const auto& c : cases) {
    Chart.PricedCnt = c.Priced;
    Texts.clear();
    Paint();
    EXPECT_EQ(SeparatedBars(), c.Bars) << c.Name;
  }
}

TEST_F(BarLoopTest, WeekLabelsGiveTheYearOnlyOnce) {
  Paint();
  EXPECT_EQ(Labels(), (std::vector<QString>{"25/6/23", "6/30", "7/7"}));
}

TEST_F(BarLoopTest, StylesWithoutAndWithYearlySeparators) {
  // A monthly chart separates at year changes only.
  Chart.Style = chtMon;
  Chart.SetDspEd(false);
  Chart.SetValueDsp(0);
  TDateTime d = EncodeDate(2024, 1, 1);
  for (TData& b : Chart.Datas) {
    b.Dt = d;
    d = IncMonth(d, 1);
  }
  Paint();
  // Bar 10 is 2024-11, bar 12 2025-01, bar 24 2026-01.
  EXPECT_EQ(SeparatedBars(), (std::vector<int>{12, 24}));
  EXPECT_EQ(Labels(), (std::vector<QString>{"2025/1", "2026/1"}));
  Chart.Style = chtYear;
  Texts.clear();
  Paint();
  EXPECT_TRUE(SeparatedBars().empty());
}

TEST_F(BarLoopTest, CrowdedLabelIsSkippedAndItsLineStaysShort) {
  // Five bars of about 5 pixels between weekly separators: the second
  // label would overlap the first, the third has room again.
  Chart.SetSize(120, 400);
  Chart.UpdateLayout();
  Paint();
  ASSERT_EQ(SeparatedBars(), (std::vector<int>{15, 20, 25}));
  const std::vector<QString> labels = Labels();
  ASSERT_LT(labels.size(), 3U);
  EXPECT_EQ(labels.front(), "25/6/23");
  const int below = Chart.ChartRect().bottom() + 3;
  const std::vector<int> reaching = SeparatedBars(below, below + 1);
  EXPECT_TRUE(std::count(reaching.begin(), reaching.end(), 15)) << "a labelled separator runs down to its label";
  EXPECT_FALSE(std::count(reaching.begin(), reaching.end(), 20)) << "an unlabelled one ends at the chart's bottom";
}

TEST_F(BarLoopTest, SqOpenRunsToTheRightEdge) {
  // From Monday 2025-05-19: bar 19 is Friday 2025-06-13, June's SQ day.
  DateBars(EncodeDate(2025, 5, 19));
  Show(chiSQbi);
  const TColor pen = LinePens[204].Color;
  Paint();
  const QRect r = Chart.ChartRect();
  const int x19 = Chart.GetXPos(19 - Chart.SIndex);
  const int y = Chart.GetYPos(Chart.Datas[19].St.ToDouble());
  EXPECT_EQ(At(x19, r.top() + r.height() * 3 / 4), pen) << "the SQ day's vertical line";
  const int late = (Chart.GetXPos(27 - Chart.SIndex) + Chart.GetXPos(28 - Chart.SIndex)) / 2;
  EXPECT_EQ(At(late, y), pen) << "its open carried to the right edge";
  const int before = (Chart.GetXPos(18 - Chart.SIndex) + x19) / 2;
  EXPECT_NE(At(before, y), pen) << "nothing before the SQ day";
  // More than 250 priced bars: no SQ lines.
  Chart.PricedCnt = 251;
  Paint();
  EXPECT_NE(At(late, y), pen);
}

}  // namespace
