// The price pane's range before the axes: a table of the widening steps,
// then the painting's own step on a shown chart (the range set once per
// paint, points below it clamped, the overlay invocation leaving it alone).

#include "chartpaint/axes/PriceAxisRange.h"

#include <gtest/gtest.h>

#include "PaintFixture.h"

namespace {

// Checks how the price range is widened, first as plain arithmetic in CalcPriceRange, then inside
// a paint. Base supplies round numbers, each table row changes only the fields its step needs, and
// the expected bounds are decimal texts that C turns into Currency. The paint tests create a
// TChartPainting on Chart before calling Paint; the first of them rebuilds the input from the
// chart's own measures, so the painted range must agree with the function the table checks.
Currency C(const char* s) { return Currency::FromDouble(std::stod(s)); }

TPriceRangeInput Base(Currency AHigh = Currency(110), Currency ALow = Currency(90)) {
  TPriceRangeInput in;
  in.High = AHigh;
  in.Low = ALow;
  in.RawLow = ALow;
  in.TextH = 10;
  in.MainHeight = 100;  // one text line = a tenth of the span
  return in;
}

struct TRangeCase {
  const char* Name;
  std::function<void(TPriceRangeInput&)> Set;
  const char* Top;
  const char* Bottom;
};

TEST(PriceAxisRange, Table) {
  using In = TPriceRangeInput;
  // The span of 20 makes a text line worth 2, so three lines give 110 + 6 and 90 - 6. Margin 50 is
  // 5 percent of each bound: 116 x 1.05 = 121.8 and 84 x 0.95 = 79.8. In the rounding row exact
  // arithmetic would give 111.4, so the intermediate rounding is part of the expected result.
  const TRangeCase cases[] = {
      {"three text lines each side", [](In&) {}, "116", "84"},
      {"five lines with the new-price lines", [](In& i) { i.Sin8 = true; }, "120", "80"},
      {"margin 50 tenths of a percent", [](In& i) { i.MarginV = 50; }, "121.8", "79.8"},
      {"rounded at each step", [](In& i) { i.TextH = 7, i.MainHeight = 300; }, "111.398", "88.602"},
      {"parent bars one line beyond their ends",
       [](In& i) {
         // The outermost ends count: 130 + 2 and 70 - 2. The second bar lies inside them and
         // changes nothing.
         i.ParentBars = {{Currency(130), Currency(70)}, {Currency(100), Currency(95)}};
       },
       "132", "68"},
      {"generation bars", [](In& i) { i.GenerationHigh = Currency(150), i.GenerationLow = Currency(60); }, "150", "60"},
      {"shift forecasts stacked on top, two lines below",
       [](In& i) {
         // The top is 120 plus the two spans, 20 and 13; the empty pattern adds nothing. A text
         // line is then worth (153 - 84) / 10 = 6.9, so two lines lower the bottom to 70.2.
         i.ShiftPatterns = {{Currency(120), Currency(100)}, {Currency(118), Currency(105)}, {Currency(), Currency()}};
       },
       "153", "70.2"},
      {"comparison codes on the chart's scale",
       [](In& i) {
         // The codes become 60 / 50 x 100 = 120 and 40 / 50 x 100 = 80, and no further margin is
         // added.
         i.Comparisons = {{ComparisonToChart(Currency(60), Currency(50), Currency(100)),
                           ComparisonToChart(Currency(40), Currency(50), Currency(100))}};
       },
       "120", "80"},
      {"old prices, no low shown", [](In& i) { i.OldHigh = Currency(200), i.OldLow = Currency(2147483647); }, "200",
       "84"},
      {"HMA line", [](In& i) { i.HmaHigh = Currency(117), i.HmaLow = Currency(83); }, "117", "83"},
      {"Minimum0", [](In& i) { i.Minimum0 = true; }, "116", "0"},
      {"negative bottom is a fifth", [](In& i) { i.TextH = 0, i.High = Currency(10), i.Low = Currency(-1); }, "10",
       "-0.2"},
      {"negative bottom on a log axis",
       [](In& i) { i.TextH = 0, i.High = Currency(10), i.Low = Currency(-1), i.Logarithmic = true; }, "10", "0"},
      {"negative top", [](In& i) { i.TextH = 0, i.High = Currency(-5), i.Low = Currency(-10); }, "0", "-2"},
      {"price sub-panes take the bars' low", [](In& i) { i.HasSubPanes = true, i.MarginV = 50; }, "121.8", "90"},
      {"flat range: one tick each side", [](In& i) { i.High = i.Low = Currency(100); }, "101.6", "98.4"},
      {"flat range: 1 % of a high price", [](In& i) { i.High = i.Low = Currency(1000); }, "1016", "984"},
  };
  // Flat rows are opened before they are widened: 100 becomes 99 to 101, a text line is worth 0.2,
  // and three lines give 101.6 and 98.4. Rows with TextH 0 leave out the text lines, so a bottom
  // of -1 shows its fifth, -0.2, directly.
  for (const TRangeCase& k : cases) {
    TPriceRangeInput in = Base();
    k.Set(in);
    const TPriceRange r = CalcPriceRange(in);
    EXPECT_EQ(r.Top, C(k.Top)) << k.Name;
    EXPECT_EQ(r.Bottom, C(k.Bottom)) << k.Name;
    EXPECT_GT(r.Top, r.Bottom) << k.Name;
  }
  // The second argument is the divisor, so an empty one yields zero instead of a division.
  EXPECT_EQ(ComparisonToChart(Currency(60), Currency(), Currency(100)), Currency()) << "no base value";
}

class PriceAxisPaint : public PaintTest {
 protected:
  void SetUp() override {
    PaintTest::SetUp();
    // The painted range starts from these two bars, so the expected input below has to use the
    // same 132 and 107.
    Chart.HiIdx = 29;  // high 132
    Chart.LoIdx = 10;  // low 107
  }
};

TEST_F(PriceAxisPaint, SetsTheRangeAndClampsPointsBelowIt) {
  TChartPainting painting(Chart, &Host);
  TFastLineSeries* line = Chart.AddSeries<TFastLineSeries>();
  // The 1 lies far below the pane and must be raised; the 120 lies inside and must stay as it is.
  line->AddXY(0, 1);
  line->AddXY(1, 120);
  Paint();
  TChartAxis* left = Chart.LeftAxis();
  EXPECT_FALSE(left->Automatic);
  TPriceRangeInput in = Base(Currency(132), Currency(107));
  // Measures are read from the chart and painting, so the expectation follows the actual font and
  // layout.
  in.TextH = painting.GetTextH();
  in.MainHeight = Chart.GetMainHeight();
  in.MarginV = Chart.GetMarginV();
  const TPriceRange want = CalcPriceRange(in);
  EXPECT_EQ(Currency(left->Maximum()), want.Top);
  EXPECT_EQ(Currency(left->Minimum()), want.Bottom);
  EXPECT_EQ(line->YValues.Value(0), left->Minimum()) << "a point below the pane keeps the minimum";
  EXPECT_EQ(line->YValues.Value(1), 120);

  // The overlay invocation leaves the range alone.
  left->SetMinMax(10, 20);
  painting.FBeforeDrawAxes(nullptr);
  EXPECT_EQ(left->Minimum(), 10);
  EXPECT_EQ(left->Maximum(), 20);
}

TEST_F(PriceAxisPaint, FlatPricesKeepASpan) {
  // Equal prices on all bars leave no span to scale a text line by, so one must be opened around
  // 500.
  for (TData& b : Chart.Datas) b.Hi = b.Lo = b.St = b.Ed = Currency(500);
  TChartPainting painting(Chart, &Host);
  Paint();
  EXPECT_GT(Chart.LeftAxis()->Maximum(), 500);
  EXPECT_LT(Chart.LeftAxis()->Minimum(), 500);
}

TEST_F(PriceAxisPaint, LegendGutterFitsTheLowerPanesLabels) {
  TChartPainting painting(Chart, &Host);
  Chart.FAxisDeki->SetMinMax(0, 123456789);
  Paint();
  // The label's width plus 12 pixels is a lower bound only, since the gutter may be wider for
  // other reasons.
  const int label = Chart.Canvas().TextWidth(Chart.FAxisDeki->LabelText(123456789)) + 12;
  EXPECT_GE(Chart.LegendX, label);
}

}  // namespace
