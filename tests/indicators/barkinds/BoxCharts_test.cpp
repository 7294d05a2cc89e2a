// Kagi, renko and point-and-figure walks: the worked examples, the sizes
// that build nothing, the first direction on equal closes, and agreement
// with the textbook close-only constructions on the sample daily bars.

#include "indicators/barkinds/BoxCharts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "IndicatorFixture.h"
#include "OscillatorFixture.h"

namespace {

// Bars from closes; the first close is the bar before SIndex.
struct TCloses : TIndicatorFixture {
  explicit TCloses(std::initializer_list<double> closes) {
    for (double c : closes) Add({c, c, c, c});
    Bind();
    C.SIndex = 1;
    C.LastIdx = int(Datas.size()) - 1;
  }
};

TEST(BoxCharts, KagiThreePercent) {
  TCloses f{100, 102, 101, 98, 99};
  f.Param.KagiR = true;
  f.Param.Kagi1 = 3;
  TPfDatas r;
  BuildKagi(f.C, r);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].Start, Cur(100));
  EXPECT_EQ(r[0].End, Cur(102));
  EXPECT_EQ(r[1].Start, Cur(102));
  EXPECT_EQ(r[1].End, Cur(98));
  EXPECT_EQ(r[1].First, 3);
  EXPECT_EQ(r[1].Last, 4);
  const double ed[] = {102, 102, 98, 98};
  const int cnt[] = {0, 1, -1, -2};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(f.Datas[size_t(i)].X().KagiEd, Cur(ed[i - 1])) << i;
    EXPECT_EQ(f.Datas[size_t(i)].X().KagiCnt, cnt[i - 1]) << i;
  }
  EXPECT_EQ(f.Datas[3].X().KagiSt, Cur(102));  // the level at the bar before
}

TEST(BoxCharts, RenkoTwoBricksThenReversal) {
  TCloses f{95, 100, 125, 100};
  f.Param.Renko1 = 1;
  TPfDatas r;
  BuildRenko(f.C, Cur(10), r);
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[1].Start, Cur(100));
  EXPECT_EQ(r[2].End, Cur(120));
  EXPECT_EQ(f.Datas[2].X().RenkoNew, 2);
  EXPECT_EQ(f.Datas[2].X().RenkoEd, Cur(120));
  EXPECT_EQ(f.Datas[2].X().RenkoSt, Cur(100));
  EXPECT_EQ(r[3].Start, Cur(110));
  EXPECT_EQ(r[3].End, Cur(100));
  EXPECT_EQ(f.Datas[3].X().RenkoNew, -1);
  EXPECT_EQ(f.Datas[3].X().RenkoCnt, -1);
  EXPECT_EQ(r[3].Last, 3);
  EXPECT_EQ(r[2].Last, 2);
}

TEST(BoxCharts, PointFigureThreeBoxReversal) {
  TCloses f{190, 200, 165, 160};
  f.Param.PandF1 = 3;
  f.Param.PandF2 = 1;
  TPfDatas r;
  BuildPointFigure(f.C, Cur(10), r);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_TRUE(r[0].Up);
  EXPECT_EQ(r[0].End, Cur(200));
  EXPECT_EQ(r[0].Last, 2);
  EXPECT_EQ(f.Datas[2].X().PfNew, 0);
  EXPECT_EQ(f.Datas[2].X().PfEd, Cur(200));
  EXPECT_FALSE(r[1].Up);
  EXPECT_EQ(r[1].Start, Cur(190));
  EXPECT_EQ(r[1].End, Cur(160));
  EXPECT_EQ(r[1].Count, 3);
  EXPECT_EQ(f.Datas[3].X().PfNew, -3);
  EXPECT_EQ(f.Datas[3].X().PfUpRev, Cur(200));
  EXPECT_EQ(f.Datas[3].X().PfDnRev, Cur(120));
}

TEST(BoxCharts, ZeroSizesBuildNothingAndEqualClosesStart) {
  TCloses f{100, 100, 100};
  f.Param.Renko1 = 1;
  f.Param.PandF2 = 1;
  TPfDatas r;
  BuildRenko(f.C, Currency(), r);
  EXPECT_TRUE(r.empty());
  BuildPointFigure(f.C, Currency(), r);
  EXPECT_TRUE(r.empty());
  BuildKagi(f.C, r);  // fixed reversal 0
  EXPECT_TRUE(r.empty());
  EXPECT_EQ(f.Datas[1].X().KagiEd, Currency());

  f.Param.KagiW = Cur(5);
  BuildKagi(f.C, r);
  ASSERT_FALSE(r.empty());
  EXPECT_EQ(f.Datas[2].X().KagiCnt, 1);  // rising
  BuildRenko(f.C, Cur(5), r);
  ASSERT_FALSE(r.empty());
  EXPECT_EQ(r[0].Start, Cur(95));  // rising
  BuildPointFigure(f.C, Cur(5), r);
  ASSERT_FALSE(r.empty());
  EXPECT_FALSE(r[0].Up);
}

// The sample code's daily closes with a brick of about one percent.
struct TSampleCloses {
  TDatas Bars = SampleDailyBars();
  TChartParam Param{};
  TSimThRec Th{};
  TIndicatorContext C;
  Currency Box;
  TSampleCloses() {
    C.Datas = &Bars;
    C.Param = &Param;
    C.SimThs = &Th;
    C.FCdsHigh = int(Bars.size()) - 1;
    C.SIndex = 1;
    C.EIndex = C.LastIdx = int(Bars.size()) - 1;
    Box = Currency(std::max<long long>(1, static_cast<long long>(Bars.back().Ed.ToDouble() / 100)));
  }
};

// Textbook renko on closes: a brick up when the close reaches one brick
// above the last brick's top, down when one brick below its bottom.
TEST(BoxCharts, RenkoAgreesWithTheTextbookOnTheSample) {
  TSampleCloses s;
  ASSERT_GT(s.Bars.size(), 200u);
  s.Param.Renko1 = 1;
  TPfDatas r;
  BuildRenko(s.C, s.Box, r);
  const Currency b = s.Box;
  const Currency c0 = s.Bars[1].Ed;
  const bool up0 = s.Bars[0].Ed <= c0;
  Currency lo = up0 ? c0 - b : c0, hi = up0 ? c0 : c0 + b;
  std::vector<std::pair<Currency, Currency>> bricks{{up0 ? lo : hi, up0 ? hi : lo}};
  for (size_t i = 2; i < s.Bars.size(); ++i) {
    const Currency c = s.Bars[i].Ed;
    while (c >= hi + b) {
      bricks.push_back({hi, hi + b});
      lo = hi;
      hi = hi + b;
    }
    while (c <= lo - b) {
      bricks.push_back({lo, lo - b});
      hi = lo;
      lo = lo - b;
    }
  }
  ASSERT_EQ(r.size(), bricks.size());
  for (size_t k = 0; k < r.size(); ++k) {
    EXPECT_EQ(r[k].Start, bricks[k].first) << k;
    EXPECT_EQ(r[k].End, bricks[k].second) << k;
  }
}

// Textbook kagi on closes with a 3 % reversal (whole yen): the line follows
// the close while it extends; it turns when the close goes back by more
// than the reversal from the line's extreme, the new line starting there.
TEST(BoxCharts, KagiAgreesWithTheTextbookOnTheSample) {
  TSampleCloses s;
  s.Param.KagiR = true;
  s.Param.Kagi1 = 3;
  TPfDatas r;
  BuildKagi(s.C, r);
  struct TKagiLine {
    double Start, End;
    bool Up;
  };
  const double c0 = s.Bars[0].Ed.ToDouble(), c1 = s.Bars[1].Ed.ToDouble();
  std::vector<TKagiLine> lines{{c0, c1, c0 <= c1}};
  for (size_t i = 2; i < s.Bars.size(); ++i) {
    const double c = s.Bars[i].Ed.ToDouble();
    TKagiLine& l = lines.back();
    const double rev = std::nearbyint(l.End * 3 / 100);
    if (l.Up ? c > l.End : c < l.End)
      l.End = c;
    else if (l.Up ? c < l.End - rev : c > l.End + rev)
      lines.push_back({l.End, c, !l.Up});
  }
  ASSERT_GT(lines.size(), 10u);
  ASSERT_EQ(r.size(), lines.size());
  for (size_t k = 0; k < r.size(); ++k) {
    EXPECT_EQ(r[k].Start.ToDouble(), lines[k].Start) << k;
    EXPECT_EQ(r[k].End.ToDouble(), lines[k].End) << k;
  }
}

// Textbook close-only point and figure with a three-box reversal: a column
// extends by whole boxes; it turns when the close lies (reversal + 1) boxes
// beyond its end, the new column beginning one box off the old end.
TEST(BoxCharts, PointFigureAgreesWithTheTextbookOnTheSample) {
  TSampleCloses s;
  s.Param.PandF1 = 3;
  s.Param.PandF2 = 1;
  TPfDatas r;
  BuildPointFigure(s.C, s.Box, r);
  const double b = s.Box.ToDouble();
  struct TCol {
    bool Up;
    double End;
  };
  std::vector<TCol> cols{{s.Bars[0].Ed < s.Bars[1].Ed, s.Bars[1].Ed.ToDouble()}};
  for (size_t i = 2; i < s.Bars.size(); ++i) {
    const double c = s.Bars[i].Ed.ToDouble();
    TCol& col = cols.back();
    const double move = col.Up ? c - col.End : col.End - c;
    if (move >= b) {
      col.End += (col.Up ? 1 : -1) * std::floor(move / b + 1e-9) * b;
    } else if (-move >= 4 * b) {
      const double start = col.End + (col.Up ? -b : b);
      const double boxes = std::floor((std::abs(c - start)) / b + 1e-9);
      cols.push_back({!col.Up, start + (col.Up ? -1 : 1) * boxes * b});
    }
  }
  ASSERT_EQ(r.size(), cols.size());
  for (size_t k = 0; k < r.size(); ++k) {
    EXPECT_EQ(r[k].Up, cols[k].Up) << k;
    EXPECT_NEAR(r[k].End.ToDouble(), cols[k].End, 1e-6) << k;
  }
  EXPECT_GT(r.size(), 5u);
}

}  // namespace
