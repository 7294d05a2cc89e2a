#include "datastore/chartshared/BarMath.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>

#include "CurrencyPrint.h"

namespace {

Currency C(double v) { return Currency(v); }

struct TFakeBar {
  Currency St, Hi, Lo, Ed;
};

class TFakeAxis : public TChartAxisGeometry {
 public:
  TFakeAxis(int s, int e) : S(s), E(e) {}
  int IStartPos() const override { return S; }
  int IEndPos() const override { return E; }
  int CalcPosValue(double) const override { return 0; }
  int S, E;
};

class TFakeSeries : public TChartSeriesGeometry {
 public:
  QString SeriesName() const override { return Name; }
  const TChartAxisGeometry* HorizAxisGeometry() const override { return H; }
  const TChartAxisGeometry* VertAxisGeometry() const override { return V; }
  QRect ChartPlotRect() const override { return Plot; }
  int CalcYPosValue(double) const override { return 0; }
  QString Name;
  const TChartAxisGeometry* H = nullptr;
  const TChartAxisGeometry* V = nullptr;
  QRect Plot;
};

}  // namespace

TEST(BarMath, DataAve4) {
  EXPECT_EQ(GetDataAve4(TFakeBar{C(100), C(110), C(90), C(105)}), C(101.25));
  EXPECT_EQ(GetDataAve4(Currency::FromRaw(1), Currency::FromRaw(1), Currency(), Currency()), Currency::FromRaw(0));
  EXPECT_EQ(GetDataAve4(Currency::FromRaw(3), Currency::FromRaw(3), Currency(), Currency()), Currency::FromRaw(2));
}

TEST(BarMath, CrossValue) {
  struct Row {
    double A0, A1, B0, B1, Want;
  };
  const Row rows[] = {
      {100, 110, 105, 103, 104.167},  // A crosses B upwards, t = 5 / 12 = 0.4167
      {100, 110, 90, 95, 98.75},      // no crossing: the mean of the four
      {100, 110, 100, 110, 100},      // parallel lines that touch give A0
      {110, 100, 103, 105, 104.167},  // downwards, t = 7 / 12 = 0.5833: 110 - 5.833
      {100, 100, 100, 100, 100},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(GetCrossValue(C(r.A0), C(r.A1), C(r.B0), C(r.B1)), C(r.Want))
        << r.A0 << " " << r.A1 << " " << r.B0 << " " << r.B1;
  }
}

TEST(BarMath, CrossTests) {
  struct Row {
    double A1, A0, B1, B0;
    Currency Level;
    bool Up, Down;
  };
  const Row rows[] = {
      {110, 100, 103, 105, NoCrossLevel, true, false},
      {110, 100, 103, 105, C(90), false, false},         // no value at or below 90
      {110, 100, 103, 105, C(100), true, false},         // A0 = 100 is at the level
      {110, 100, 103, 100, NoCrossLevel, true, false},   // touching before counts
      {110, 101, 103, 100, NoCrossLevel, false, false},  // already above
      {100, 110, 105, 103, NoCrossLevel, false, true},
      {100, 110, 105, 103, C(111), false, false},
      {100, 110, 105, 103, C(110), false, true},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(IsCrossUp(C(r.A1), C(r.A0), C(r.B1), C(r.B0), r.Level), r.Up) << r.A1 << " " << r.B0;
    EXPECT_EQ(IsCrossDown(C(r.A1), C(r.A0), C(r.B1), C(r.B0), r.Level), r.Down) << r.A1 << " " << r.B0;
  }
}

TEST(BarMath, Rates) {
  EXPECT_EQ(GetUpDownRate(C(110), C(0)), Currency());
  EXPECT_EQ(GetUpDownRate(C(90), C(120)), C(-25));
  EXPECT_EQ(GetUpDownRate(C(100), C(3)), C(3233.3333));
  EXPECT_EQ(GetDiffRate(100, false, C(90), C(110)), C(20));  // 20 / 100 x 100
  EXPECT_EQ(GetDiffRate(100, false, C(0), C(0)), Currency());
  EXPECT_EQ(GetDiffRate(100, false, C(-10), C(10)), C(200));  // against the mean of the sizes
  EXPECT_EQ(GetDiffRate(1, false, C(1), C(2)), C(0.6667));
  // Rounded to two decimals first (ties to even): 1.005 -> 1.00, 1.015 -> 1.02.
  EXPECT_EQ(GetDiffRate(100, true, C(1.005), C(1.015)), C(1.9802));
  EXPECT_EQ(GetDiffRate(100, false, C(1.005), C(1.015)), C(0.9901));
}

// The rates near the edges of 64 bits (numerators that leave them, quotients
// at the ends of the money range, halves, denominators of 2^63 and more) give
// what the general 128-bit rounding gives, 0 where that leaves the range.
TEST(BarMath, RatesAtTheEdgesOf64Bits) {
  const auto wide = [](__int128 num, __int128 den) {
    if (den == 0) return Currency();
    try {
      return Currency::FromRaw(Currency::DivRoundEvenWide(num, den));
    } catch (const std::overflow_error&) {
      return Currency();
    }
  };
  constexpr int64_t max = std::numeric_limits<int64_t>::max(), min = std::numeric_limits<int64_t>::min();
  struct Row {
    int Mul;
    int64_t A, B;
  };
  const Row rows[] = {
      // Small rates, halves and signs.
      {1000, 0, 1},
      {1000, 3, 1},
      {1, 1, 2},
      {1, 0, 5},
      {1, 2, 7},
      {7, -3, 5},
      // The difference rate's numerator just below 2^63, just above, and below -2^63.
      {1000, 7, 461168601842},
      {1000, 7, 461168601850},
      {1000, -461168601850, 3},
      // The up-down rate on either side of 2^63 - 1 (a half) and of -2^63.
      {1000, 128, 1180591620717539},
      {1000, 128, 1180591620717540},
      {1000, 128, -1180591620717283},
      {1000, 128, -1180591620717284},
      // Denominators up to 2^64 - 2, then of 2^64 and beyond.
      {1000, max, max},
      {1000, max, -max},
      {1000, 1, max},
      {1000, min, min},
      {1, min, max},
      {1, min, 0},
      {1000, 0, min},
      {1, -1, min},
      {1, 3, min},
      // The widest multipliers.
      {2147483647, 1, max},
      {2147483647, -1, 1},
      {-2147483647, 5, 3},
  };
  for (const Row& r : rows) {
    const Currency a = Currency::FromRaw(r.A), b = Currency::FromRaw(r.B);
    const __int128 num = 2 * (__int128(r.B) - r.A) * r.Mul * Currency::Scale;
    const __int128 den = (r.A < 0 ? -__int128(r.A) : r.A) + (r.B < 0 ? -__int128(r.B) : r.B);
    EXPECT_EQ(GetDiffRate(r.Mul, false, a, b), wide(num, den)) << r.Mul << " " << r.A << " " << r.B;
    EXPECT_EQ(GetUpDownRate(b, a), wide((__int128(r.B) - r.A) * 100 * Currency::Scale, r.A)) << r.A << " " << r.B;
  }
}

TEST(BarMath, KAmountsAndSmallConversions) {
  struct Row {
    const char* Text;
    double Want;
  };
  const Row rows[] = {{"1.5B", 1500000}, {"2.25M", 2250}, {"3T", 3000000000.0}, {"1234", 0},
                      {"0.5b", 500000},  {" 7m ", 7000},  {"-2M", -2000},       {"B", 0},
                      {"xM", 0},         {"", 0},         {"1.00005M", 1000}};  // read as money (1.0000) before scaling
  for (const Row& r : rows) EXPECT_EQ(StrToKAmount(QString::fromLatin1(r.Text)), C(r.Want)) << r.Text;
  EXPECT_EQ(StrToKAmount("999999999999T"), Currency());  // beyond the money range

  EXPECT_EQ(IfThenInt(true, 1, 2), 1);
  EXPECT_EQ(IfThenInt(false, 1, 2), 2);
  EXPECT_EQ(ByteToStr(300), "44");
  EXPECT_EQ(ByteToStr(-1), "255");
  EXPECT_EQ(StrToIntZ("42"), 42);
  EXPECT_EQ(StrToIntZ("-7"), -7);
  EXPECT_EQ(StrToIntZ("4x"), 0);
  EXPECT_EQ(StrToIntZ(""), 0);
  EXPECT_EQ(GetCsvInt3("a,b,c,42,e"), 42);
  EXPECT_EQ(GetCsvInt3("a,b,c, 7 "), 7);
  EXPECT_EQ(GetCsvInt3("a,b,c"), 0);
  EXPECT_EQ(GetCsvInt3("a,b,c,x"), 0);
  EXPECT_EQ(GetCsvInt3(""), 0);
}

TEST(BarMath, SeriesHitTests) {
  EXPECT_TRUE(PtInRectA(QPoint(10, 20), QRect(QPoint(10, 20), QPoint(30, 40))));
  EXPECT_TRUE(PtInRectA(QPoint(30, 40), QRect(QPoint(10, 20), QPoint(30, 40))));
  EXPECT_FALSE(PtInRectA(QPoint(31, 40), QRect(QPoint(10, 20), QPoint(30, 40))));
  EXPECT_FALSE(PtInRectA(QPoint(10, 19), QRect(QPoint(10, 20), QPoint(30, 40))));

  TFakeAxis bottom(50, 450), left(10, 200);
  TFakeSeries s;
  s.Name = "FLineSrMACD";
  s.H = &bottom;
  s.V = &left;
  s.Plot = QRect(QPoint(40, 5), QPoint(460, 300));
  EXPECT_FALSE(IsSpecialSeries(&s));
  EXPECT_EQ(GetSeriesRect(&s), QRect(QPoint(50, 10), QPoint(450, 200)));
  EXPECT_TRUE(PtInSeries(QPoint(50, 200), &s));
  EXPECT_FALSE(PtInSeries(QPoint(50, 250), &s));

  s.Name = "flinesrkagi";  // names compare ignoring case; special series span the plot height
  EXPECT_TRUE(IsSpecialSeries(&s));
  EXPECT_EQ(GetSeriesRect(&s), QRect(QPoint(50, 5), QPoint(450, 300)));
  EXPECT_TRUE(PtInSeries(QPoint(60, 250), &s));

  s.Name.clear();
  EXPECT_FALSE(IsSpecialSeries(&s));
  EXPECT_FALSE(IsSpecialSeries(nullptr));
  EXPECT_TRUE(GetSeriesRect(nullptr).isEmpty());
  EXPECT_FALSE(PtInSeries(QPoint(0, 0), nullptr));
  s.V = nullptr;  // a series without a vertical axis covers nothing
  EXPECT_FALSE(PtInSeries(QPoint(60, 100), &s));
}
