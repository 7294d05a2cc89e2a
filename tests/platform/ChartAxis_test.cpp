#include "platform/chart/ChartAxis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/chart/Chart.h"

namespace {
// A chart whose rectangle is the whole 420 x 340 control.
struct TAxisChart : ::testing::Test {
  TChart Chart;
  void SetUp() override {
    Chart.SetSize(420, 340);
    Chart.MarginLeft = Chart.MarginRight = 0;
    Chart.MarginTop = Chart.MarginBottom = 0;
    Chart.AxisVisible = false;  // no room kept for labels
    Chart.UpdateLayout();
  }
};
}  // namespace

TEST(FormatAxisValue, WithoutAFormatterLabelsTakeTheShortestForm) {
  SetAxisValueFormatter(nullptr);
  EXPECT_EQ(FormatAxisValue(QString(), 0.25), QStringLiteral("0.25"));
  EXPECT_EQ(FormatAxisValue(QStringLiteral("0.00"), 150), QStringLiteral("150"));
  EXPECT_EQ(FormatAxisValue(QStringLiteral("0"), std::nan("")), QString());
}

TEST_F(TAxisChart, PixelExtentsFollowStartAndEndPercent) {
  TChartAxis* v = Chart.AddCustomAxis();
  v->StartPosition = 25;
  v->EndPosition = 75;
  EXPECT_EQ(Chart.ChartRect(), QRect(0, 0, 420, 340));
  EXPECT_EQ(v->IStartPos(), 85);  // round(339 * 0.25)
  EXPECT_EQ(v->IEndPos(), 254);   // round(339 * 0.75)
  v->PositionPercent = 50;
  EXPECT_EQ(v->PosAxis(), 210);  // round(419 / 2), halves away
  TChartAxis* h = Chart.BottomAxis();
  h->StartPosition = 10;
  h->EndPosition = 60;
  EXPECT_EQ(h->IStartPos(), 42);
  EXPECT_EQ(h->IEndPos(), 251);
  EXPECT_EQ(h->PosAxis(), 339);
  EXPECT_EQ(Chart.RightAxis()->PosAxis(), 419);
}

TEST_F(TAxisChart, ValuesAndPixelsRoundTripOnEveryScale) {
  struct {
    bool Horizontal, Log, Inverted;
    double Min, Max;
  } cases[] = {
      {false, false, false, 100, 200}, {false, false, true, 100, 200},   {false, true, false, 10, 10000},
      {false, true, true, 0.5, 80},    {true, false, false, -50, 50},    {true, true, false, 1, 1000},
      {true, false, true, 0, 1},       {false, false, false, -1e6, 1e6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Horizontal << c.Log << c.Inverted << " " << c.Min << ".." << c.Max);
    TChartAxis* a = Chart.AddCustomAxis(c.Horizontal);
    a->StartPosition = 10;
    a->EndPosition = 90;
    a->Logarithmic = c.Log;
    a->Inverted = c.Inverted;
    a->SetMinMax(c.Max, c.Min);  // either order
    EXPECT_FALSE(a->Automatic);
    EXPECT_EQ(a->Minimum(), c.Min);
    // The ends of the range sit on the ends of the axis: a vertical axis grows
    // upwards and a horizontal one to the right unless inverted.
    const bool minAtStart = c.Horizontal != c.Inverted;
    EXPECT_EQ(a->CalcPosValue(c.Min), minAtStart ? a->IStartPos() : a->IEndPos());
    EXPECT_EQ(a->CalcPosValue(c.Max), minAtStart ? a->IEndPos() : a->IStartPos());
    // Every pixel of the axis comes back as itself.
    for (int px = a->IStartPos(); px <= a->IEndPos(); ++px) ASSERT_EQ(a->CalcPosValue(a->CalcPosPoint(px)), px);
    // A value comes back within half a pixel's worth of the scale.
    for (int k = 0; k <= 20; ++k) {
      const double v = c.Log ? c.Min * std::pow(c.Max / c.Min, k / 20.0) : c.Min + (c.Max - c.Min) * k / 20.0;
      const int px = a->CalcPosValue(v);
      const double back = a->CalcPosPoint(px);
      const double perPixel = c.Log ? std::log(c.Max / c.Min) / a->IAxisSize() : (c.Max - c.Min) / a->IAxisSize();
      const double error = c.Log ? std::fabs(std::log(back / v)) : std::fabs(back - v);
      EXPECT_LE(error, perPixel * 0.5 + 1e-9) << v;
    }
  }
}

TEST_F(TAxisChart, DegenerateRangesAndFarValuesStayFinite) {
  TChartAxis* a = Chart.AddCustomAxis();
  a->SetMinMax(5, 5);
  EXPECT_EQ(a->CalcPosValue(5), (a->IStartPos() + a->IEndPos() + 1) / 2);
  EXPECT_EQ(a->CalcPosPoint(10), 5);
  a->SetMinMax(0, 1);
  EXPECT_EQ(a->CalcPosValue(1e300), -10000000);  // clamped, no overflow
  EXPECT_EQ(a->CalcPosValue(-1e300), 10000000);
  a->Logarithmic = true;
  a->SetMinMax(0, 1000);  // a log axis from 0 starts at 1
  EXPECT_EQ(a->CalcPosValue(0), a->IEndPos());
  EXPECT_EQ(a->CalcPosValue(-3), a->IEndPos());
  EXPECT_EQ(a->CalcPosValue(1), a->IEndPos());
}

TEST_F(TAxisChart, LabelsFollowTheIncrementAndTheRoom) {
  TChartAxis* a = Chart.AddCustomAxis();
  std::vector<double> v;
  a->SetMinMax(99.7, 104.2);
  a->Increment = 0.5;
  a->LabelValues(12, v);  // 340 px: 0.5 steps fit
  ASSERT_FALSE(v.empty());
  EXPECT_DOUBLE_EQ(v.front(), 100);
  EXPECT_DOUBLE_EQ(v.back(), 104);
  EXPECT_EQ(v.size(), 9u);
  a->StartPosition = 90;  // 34 px: steps double until labels no longer collide
  a->LabelValues(12, v);
  ASSERT_GE(v.size(), 1u);
  for (size_t i = 1; i < v.size(); ++i) EXPECT_GE(std::abs(a->CalcPosValue(v[i]) - a->CalcPosValue(v[i - 1])), 18);
  a->StartPosition = 0;
  a->Increment = 0;
  a->SetMinMax(-0.3, 0.3);  // a chosen step of 1, 2 or 5 x 10^n lands on zero exactly
  a->LabelValues(12, v);
  EXPECT_NE(std::find(v.begin(), v.end(), 0.0), v.end());
  a->Logarithmic = true;
  a->SetMinMax(1, 1000);
  a->LabelValues(12, v);
  EXPECT_EQ(v, (std::vector<double>{1, 2, 5, 10, 20, 50, 100, 200, 500, 1000}));
  a->EndPosition = 10;  // crowded: only decades
  a->LabelValues(12, v);
  EXPECT_LE(v.size(), 2u);
}

TEST(RoundPixel, RoundsAsLroundDoes) {
  // Halves away from zero, the doubles next to them, and values beyond the
  // fast range (which take lround itself).
  const double cases[] = {0.0,
                          -0.0,
                          0.5,
                          -0.5,
                          1.5,
                          -1.5,
                          2.5,
                          -2.5,
                          std::nextafter(0.5, 0.0),
                          std::nextafter(-0.5, 0.0),
                          std::nextafter(2.5, 0.0),
                          std::nextafter(2.5, 3.0),
                          std::nextafter(-1234.5, 0.0),
                          0.49999999999999994,
                          4503599627370495.5,
                          1e7 + 0.5,
                          -1e7 - 0.5,
                          123456.49999,
                          2e9 + 0.5,
                          -3e9 - 0.5};
  for (double v : cases) EXPECT_EQ(RoundPixel(v), int(std::lround(v))) << v;
  for (int k = -2000; k <= 2000; ++k) {
    const double v = k / 8.0;
    EXPECT_EQ(RoundPixel(v), int(std::lround(v))) << v;
  }
}

// The map is kept between calls; every input it depends on changes it: the
// answers equal those of an axis that never answered before.
TEST_F(TAxisChart, TheKeptMapFollowsEveryInput) {
  TChartAxis* a = Chart.AddCustomAxis();
  a->SetMinMax(0, 100);
  const auto same = [&](const char* step) {
    SCOPED_TRACE(step);
    TChartAxis* b = Chart.AddCustomAxis(a->Horizontal());
    b->SetMinMax(a->Minimum(), a->Maximum());
    b->StartPosition = a->StartPosition;
    b->EndPosition = a->EndPosition;
    b->Inverted = a->Inverted;
    b->Logarithmic = a->Logarithmic;
    EXPECT_EQ(a->IStartPos(), b->IStartPos());
    EXPECT_EQ(a->IEndPos(), b->IEndPos());
    for (double v : {1.0, 30.0, 55.5, 99.0}) EXPECT_EQ(a->CalcPosValue(v), b->CalcPosValue(v)) << v;
  };
  same("first");
  a->SetMinMax(20, 60);
  same("range");
  a->StartPosition = 40;
  EXPECT_EQ(a->IStartPos(), 136);  // round(339 * 0.4)
  same("start");
  a->EndPosition = 90;
  EXPECT_EQ(a->IEndPos(), 305);  // round(339 * 0.9)
  same("end");
  a->Inverted = true;
  same("inverted");
  Chart.SetSize(420, 200);
  Chart.UpdateLayout();
  EXPECT_EQ(a->IEndPos(), 179);  // round(199 * 0.9)
  same("chart size");
  a->Inverted = false;
  a->Logarithmic = true;
  EXPECT_TRUE(a->Map().Log);
  same("logarithmic");
  a->SetHorizontal(true);
  EXPECT_EQ(a->IStartPos(), 168);  // round(419 * 0.4)
  same("horizontal");
}

// The batch map gives each value the pixel of Pos: over linear maps of
// several scales and directions, a log map, and values on pixel halves, the
// doubles beside them, beyond the clamp, infinite and not a number.
TEST(AxisMapPositions, EveryValueTakesThePixelOfPos) {
  const TAxisMap maps[] = {
      {.Offset = 0, .Scale = 1},
      {.Offset = 339, .Scale = -3.39},
      {.Offset = 12.25, .Scale = 0.0625},
      {.Offset = -0.5, .Scale = 1e-3},
      {.Offset = 1e6, .Scale = 1e5},
      {.Offset = 420, .Scale = -1e9},
      {.Offset = 5, .Scale = 100, .Log = true, .LogFloor = 1e-9},
  };
  std::vector<double> values = {0.0,
                                -0.0,
                                0.5,
                                -0.5,
                                2.5,
                                -2.5,
                                std::nextafter(0.5, 0.0),
                                std::nextafter(-0.5, 0.0),
                                0.49999999999999994,
                                1e7,
                                -1e7,
                                1e7 + 0.5,
                                -1e7 - 0.5,
                                3e9,
                                -3e9,
                                1e300,
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(),
                                std::nan("")};
  for (int k = -4000; k <= 4000; ++k) values.push_back(k / 16.0 + k * 1e-7);
  for (int k = 0; k < 3000; ++k)
    values.push_back(std::ldexp(double((k * 7919) % 10007), k % 40 - 20) * (k % 2 ? -1 : 1));
  std::vector<int> pixels(values.size());
  for (const TAxisMap& m : maps) {
    SCOPED_TRACE(testing::Message() << m.Offset << " + " << m.Scale << (m.Log ? " log" : ""));
    std::fill(pixels.begin(), pixels.end(), -42);
    m.Positions(values.data(), pixels.data(), int(values.size()));
    for (size_t k = 0; k < values.size(); ++k) ASSERT_EQ(pixels[k], m.Pos(values[k])) << values[k];
  }
}
