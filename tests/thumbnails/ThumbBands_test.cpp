// The bands, channels and stops of the thumbnail indicator pass: hand-made
// rows for the shifts, warm-ups and state changes, and long series against
// independent textbook computations where the definition is a public one.

#include "thumbnails/ThumbBands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <vector>

#include "ThumbPassRun.h"

namespace {

// Closes 10, 11, ... 19 (high + 1, low - 1).
std::vector<double> Rising(int n, double from = 10) {
  std::vector<double> c;
  for (int i = 0; i < n; ++i) c.push_back(from + i);
  return c;
}

TEST(ThumbBands, IchimokuSpansAheadAndTheLaggingCloseBack) {
  const struct {
    const char* Name;
    int Lag;
    std::function<double(int)> Ck;  // the lagging value of row k of ten
  } cases[] = {
      {"BackLagMinusOne", 3, [](int k) { return k <= 7 ? 12.0 + k : 0.0; }},
      {"LagOneIsTheRowItself", 1, [](int k) { return 10.0 + k; }},
      {"LagZeroIsTheRowItself", 0, [](int k) { return 10.0 + k; }},
      {"NegativeWritesAheadAndIsCleared", -2, [](int) { return 0.0; }},
  };
  for (const auto& c : cases) {
    TPassRun run(BarsOfCloses(Rising(10)));
    run.On(chiIchi);
    TChartParam& p = run.In.Param;
    p.Ichi1 = 2;
    p.Ichi2 = 3;
    p.Ichi4 = 4;
    p.Ichi3 = 3;
    p.IchiC3 = c.Lag;
    run.Run();
    for (int k = 0; k < 10; ++k) {
      // Conversion (hi + lo) / 2 over 2 rows, base over 3; span A of row r
      // (their mean) and span B (over 4 rows) land on row r + 2.
      EXPECT_EQ(run.At(k, &TDataRowB::IchiTen), k >= 1 ? 9.5 + k : 0) << c.Name << " row " << k;
      EXPECT_EQ(run.At(k, &TDataRowB::IchiKij), k >= 2 ? 9.0 + k : 0) << c.Name << " row " << k;
      EXPECT_EQ(run.At(k, &TDataRowB::IchiSA), k >= 4 ? 7.25 + k : 0) << c.Name << " row " << k;
      EXPECT_EQ(run.At(k, &TDataRowB::IchiSB), k >= 5 ? 6.5 + k : 0) << c.Name << " row " << k;
      EXPECT_EQ(run.At(k, &TDataRowB::IchiCk), c.Ck(k)) << c.Name << " row " << k;
    }
  }
}

TEST(ThumbBands, IchimokuFollowsTheTextbookLinesOnALongSeries) {
  const std::vector<TBar> bars = WalkBars(400);
  TPassRun run(bars);
  run.On(chiIchi);
  TChartParam& p = run.In.Param;
  p.Ichi1 = 9;
  p.Ichi2 = 26;
  p.Ichi4 = 52;
  p.Ichi3 = 26;
  p.IchiC3 = 26;
  run.Run();
  auto mid = [&](int r, int n) {
    double hi = -1e18, lo = 1e18;
    for (int k = r - n + 1; k <= r; ++k) {
      hi = std::max(hi, bars[size_t(k)].H);
      lo = std::min(lo, bars[size_t(k)].L);
    }
    return (hi + lo) / 2;
  };
  for (int r = 80; r < 400; ++r) {
    ASSERT_NEAR(run.At(r, &TDataRowB::IchiTen), mid(r, 9), 1e-4) << r;
    ASSERT_NEAR(run.At(r, &TDataRowB::IchiKij), mid(r, 26), 1e-4) << r;
    // The spans of row r are plotted 25 rows later, the close 25 rows back.
    ASSERT_NEAR(run.At(r, &TDataRowB::IchiSA), (mid(r - 25, 9) + mid(r - 25, 26)) / 2, 1e-4) << r;
    ASSERT_NEAR(run.At(r, &TDataRowB::IchiSB), mid(r - 25, 52), 1e-4) << r;
    if (r + 25 < 400) ASSERT_EQ(run.At(r, &TDataRowB::IchiCk), bars[size_t(r + 25)].C) << r;
  }
}

TEST(ThumbBands, ThePriceChannelsBottomStartsALaterRow) {
  const struct {
    const char* Name;
    int Source;
    double HiAt, LoAt;  // the values of row r are r + these
  } cases[] = {
      {"HighsAndLows", 0, 10, 7},
      {"Closes", 1, 9, 8},
      {"OpenAndCloseBody", 2, 9, 8},
  };
  for (const auto& c : cases) {
    TPassRun run(BarsOfCloses(Rising(10)));
    run.On(chiHLk);
    run.In.Param.HLBnd1 = 3;
    run.In.Param.HLBnd3 = 2;
    run.In.Param.HLBndD = c.Source;
    run.Run();
    for (int r = 0; r < 10; ++r) {
      // The previous bars only: the top needs rows 1..3, the bottom's ring
      // starts on row 3 and fills on row 4.
      const double hi = r >= 3 ? r + c.HiAt : 0, lo = r >= 4 ? r + c.LoAt : 0;
      EXPECT_EQ(run.At(r, &TDataRowB::HLBndHi), hi) << c.Name << " row " << r;
      EXPECT_EQ(run.At(r, &TDataRowB::HLBndLo), lo) << c.Name << " row " << r;
      EXPECT_EQ(run.At(r, &TDataRowB::HLBndMd), r >= 4 ? (hi + lo) / 2 : 0) << c.Name << " row " << r;
    }
  }
}

TEST(ThumbBands, VolatilityStopStatesCountsAndClearedLines) {
  TPassRun run({{100, 101, 99, 100},
                {100, 102, 99, 101},
                {101, 103, 100, 102},
                {102, 102, 95, 96},
                {96, 100, 95, 99},
                {99, 100, 98, 99.5}});
  run.On(chiVvs);
  TChartParam& p = run.In.Param;
  p.Vvs1 = 2;
  p.Vvs2 = 1;  // the average of one true range is that range
  p.SimVvsu = Currency(0.5);
  p.SimVvsk = Currency(-0.5);
  p.VvsD1 = false;
  run.Run();
  const struct {
    int St, CntS, CntL;
    double Up, Dn;
  } want[] = {
      {0, 0, 0, 0, 0},     {2, 0, 0, 0, -1.5},  // first state: above the middle of an empty close range
      {2, 0, 1, 0, 100.5}, {1, 1, 0, 99.5, 0},  // the close falls through the lower stop
      {2, 0, 1, 0, 96.5},                       // and rises through the upper one
      {2, 0, 2, 0, 98.5},
  };
  for (int r = 0; r < 6; ++r) {
    const TDataRowB& row = run.Rows[size_t(r)];
    EXPECT_EQ(row.VvsSt, want[r].St) << "row " << r;
    EXPECT_EQ(row.VvsCntS, want[r].CntS) << "row " << r;
    EXPECT_EQ(row.VvsCntL, want[r].CntL) << "row " << r;
    EXPECT_EQ(row.VvsUp.ToDouble(), want[r].Up) << "row " << r;
    EXPECT_EQ(row.VvsDn.ToDouble(), want[r].Dn) << "row " << r;
  }
  EXPECT_EQ(run.At(3, &TDataRowB::VvsHiC), 102);
  EXPECT_EQ(run.At(3, &TDataRowB::VvsLoC), 96);
  EXPECT_EQ(run.At(3, &TDataRowB::VvsAtr), 7);
}

TEST(ThumbBands, ParabolicTurnsOrHoldsWithTheCloseBeyondTheExtreme) {
  const std::vector<TBar> bars = {{10, 11, 9, 10}, {10, 12, 9.5, 11.5}, {11.5, 12.5, 9, 12.2}, {12, 12.4, 11, 11.2}};
  const struct {
    const char* Name;
    bool KeepSide;
    double S[4], L[4];
  } cases[] = {
      // Row 2's low pierces the stop 9.1584: short from the extreme high 12;
      // row 3's high passes 12 - 0.02 x 3: long again from the low 9.
      {"Turns", false, {11, 0, 12, 0}, {9, 9.04, 0, 9}},
      // With the close above the extreme high the side holds, and the
      // factor has grown to 0.06.
      {"CloseBeyondTheExtremeHolds", true, {11, 0, 0, 0}, {9, 9.04, 9.1584, 9.3589}},
  };
  for (const auto& c : cases) {
    TPassRun run(bars);
    run.On(chiPara);
    TChartParam& p = run.In.Param;
    p.Para1k = p.Para1u = Currency(0.02);
    p.Para2k = p.Para2u = Currency(0.2);
    p.ParaD = c.KeepSide;
    run.Run();
    for (int r = 0; r < 4; ++r) {
      EXPECT_EQ(run.At(r, &TDataRowB::ParaS), c.S[r]) << c.Name << " row " << r;
      EXPECT_EQ(run.At(r, &TDataRowB::ParaL), c.L[r]) << c.Name << " row " << r;
    }
  }
}

TEST(ThumbBands, ParabolicFollowsWildersStopOnALongSeries) {
  const std::vector<TBar> bars = WalkBars(600, 7);
  TPassRun run(bars);
  run.On(chiPara);
  TChartParam& p = run.In.Param;
  p.Para1k = p.Para1u = Currency(0.02);
  p.Para2k = p.Para2u = Currency(0.2);
  run.Run();
  // Wilder's stop and reverse, without the later rule that keeps the stop
  // behind the last two bars: long from the first bar's low.
  bool isLong = true;
  double sar = bars[0].L, ep = bars[0].H, af = 0.02;
  int turns = 0;
  for (size_t r = 1; r < bars.size(); ++r) {
    const TBar& b = bars[r];
    const double next = sar + af * (ep - sar);
    if (isLong) {
      if (next > b.L) {
        isLong = false;
        ++turns;
        sar = ep;
        ep = b.L;
        af = 0.02;
      } else {
        sar = next;
        if (b.H > ep) {
          ep = b.H;
          af = std::min(af + 0.02, 0.2);
        }
      }
    } else {
      if (b.H > next) {
        isLong = true;
        ++turns;
        sar = ep;
        ep = b.H;
        af = 0.02;
      } else {
        sar = next;
        if (b.L < ep) {
          ep = b.L;
          af = std::min(af + 0.02, 0.2);
        }
      }
    }
    const double got = isLong ? run.At(int(r), &TDataRowB::ParaL) : run.At(int(r), &TDataRowB::ParaS);
    ASSERT_NEAR(got, sar, 0.01) << "row " << r;
    ASSERT_EQ(isLong ? run.At(int(r), &TDataRowB::ParaS) : run.At(int(r), &TDataRowB::ParaL), 0) << "row " << r;
  }
  EXPECT_GT(turns, 10);
}

TEST(ThumbBands, BollingerBandsWaitForThePeriodBelowTheRow) {
  TPassRun run(BarsOfCloses({10, 12, 11, 15, 13}));
  run.On(chiBoA);
  run.In.Param.BoriA1 = 3;
  run.Run();
  const double mid[] = {0, 0, 11, 12.6667, 13};
  for (int r = 0; r < 5; ++r) {
    EXPECT_EQ(run.At(r, &TDataRowB::BoMd), mid[r]) << r;
    if (r < 4) EXPECT_EQ(run.At(r, &TDataRowB::Bo1u), 0) << "the period is at or above the row " << r;
  }
  // Population deviation of 11, 15, 13 around 13: sqrt(8 / 3 = 2.6667).
  EXPECT_EQ(run.At(4, &TDataRowB::BoSig), 1.633);
  EXPECT_EQ(run.At(4, &TDataRowB::Bo2u), 16.266);
  EXPECT_EQ(run.At(4, &TDataRowB::Bo3d), 8.101);
  EXPECT_EQ(run.At(4, &TDataRowB::BoPos), 0);
}

TEST(ThumbBands, BollingerFollowsThePopulationDeviationOnALongSeries) {
  const std::vector<TBar> bars = WalkBars(500, 11);
  for (int source : {0, 1}) {
    TPassRun run(bars);
    run.On(chiBoA);
    run.In.Param.BoriA1 = 20;
    run.In.Param.BoriAD = source;
    run.Run();
    for (size_t r = 21; r < bars.size(); ++r) {
      double sum = 0, sq = 0;
      for (size_t k = r - 19; k <= r; ++k) {
        const TBar& b = bars[k];
        const double x = source == 1 ? (b.H + b.L + b.C) / 3 : b.C;
        sum += x;
        sq += x * x;
      }
      const double mean = sum / 20, sd = std::sqrt(std::max(0.0, sq / 20 - mean * mean));
      ASSERT_NEAR(run.At(int(r), &TDataRowB::BoMd), mean, 2e-4) << r;
      ASSERT_NEAR(run.At(int(r), &TDataRowB::Bo2u), mean + 2 * sd, 1e-3) << source << " row " << r;
      ASSERT_NEAR(run.At(int(r), &TDataRowB::BoPos), (bars[r].C - mean) / sd, 1e-3) << source << " row " << r;
    }
  }
}

TEST(ThumbBands, AtrKindsFollowTheirTextbookAverages) {
  const std::vector<TBar> bars = WalkBars(400, 3);
  std::vector<double> tr(bars.size());
  for (size_t r = 1; r < bars.size(); ++r) {
    const TBar& b = bars[r];
    const double pc = bars[r - 1].C;
    tr[r] = std::max({pc - b.L, b.H - pc, b.H - b.L});
  }
  const struct {
    const char* Name;
    int Kind;
    std::function<double(size_t, double)> Next;  // from the previous average
  } cases[] = {
      {"RingOfTrueRanges", 0,
       [&](size_t r, double) {
         double s = 0;
         for (size_t k = r - 13; k <= r; ++k) s += tr[k];
         return s / 14;
       }},
      {"Exponential", 1, [&](size_t r, double prev) { return r == 1 ? tr[1] : prev + 0.1333 * (tr[r] - prev); }},
      {"Wilder", 2, [&](size_t r, double prev) { return r == 1 ? tr[1] : (13 * prev + tr[r]) / 14; }},
  };
  for (const auto& c : cases) {
    TPassRun run(bars);
    run.On(chiAtr);
    TChartParam& p = run.In.Param;
    p.Atr1 = 22;
    p.AtrD1 = 1;
    p.Atr2 = 14;
    p.AtrD2 = c.Kind;
    p.ThAtKu = Currency(3);
    p.ThAtKk = Currency(-3);
    run.Run();
    double prev = 0;
    for (size_t r = 1; r < bars.size(); ++r) {
      prev = c.Kind == 0 && r < 14 ? 0 : c.Next(r, prev);
      if (r < 30) continue;
      const TDataRowB& row = run.Rows[r];
      ASSERT_NEAR(row.Atr.ToDouble(), prev, 1e-3) << c.Name << " row " << r;
      ASSERT_EQ(row.AtrBndU, row.AtrMa + row.Atr * 3) << c.Name;
      ASSERT_EQ(row.AtrMdL, (row.AtrMa + row.AtrBndL) / Currency(2)) << c.Name;
    }
    // The read-out's range covers the shown rows.
    EXPECT_GT(run.Ext.AtrMax, run.Ext.AtrMin) << c.Name;
  }
}

TEST(ThumbBands, NarrowRangeRankCountsOnlySmallerRanges) {
  // Close 100 throughout; the true range is the bar's own range.
  const double ranges[] = {2, 2, 4, 2, 2, 1, 2, 4};
  std::vector<TBar> bars;
  for (double w : ranges) bars.push_back({100, 100 + w / 2, 100 - w / 2, 100});
  TPassRun run(bars);
  run.On(chiNR);
  run.In.Param.NRng1 = 3;
  run.Run();
  const double rank[] = {0, 0, 0, 1, 1, 1, 2, 3};
  for (int r = 0; r < 8; ++r) EXPECT_EQ(run.At(r, &TDataRowB::NRng), rank[r]) << "row " << r;
  EXPECT_EQ(run.At(7, &TDataRowB::NRngHi), 102);
  EXPECT_EQ(run.At(7, &TDataRowB::NRngLo), 98);
  EXPECT_EQ(run.At(2, &TDataRowB::NRngHi), 0);
}

TEST(ThumbBands, RegressionChannelOverTheNewestRows) {
  TPassRun run(BarsOfCloses({10, 12, 11, 15, 13}));
  run.On(chiSenkA).On(chiSenkB);
  run.In.Param.SenkA1 = 3;
  run.In.Param.SenkB1 = 1;  // one close: no spread, no line
  run.Run();
  // 11, 15, 13 on rows 2..4: line 11 + t, residuals -1, 2, -1, sigma
  // sqrt(6 / 3).
  const double line[] = {0, 0, 12, 13, 14};
  for (int r = 0; r < 5; ++r) {
    EXPECT_EQ(run.At(r, &TDataRowB::SenkA), line[r]) << r;
    EXPECT_EQ(run.At(r, &TDataRowB::SenkA1u), r >= 2 ? line[r] + 1.4142 : 0) << r;
    EXPECT_EQ(run.At(r, &TDataRowB::SenkA3d), r >= 2 ? line[r] - 4.2426 : 0) << r;
    EXPECT_EQ(run.At(r, &TDataRowB::SenkB), 0) << r;
    EXPECT_EQ(run.At(r, &TDataRowB::SenkB3u), 0) << r;
  }
}

TEST(ThumbBands, RegressionChannelLongerThanTheRing) {
  const struct {
    const char* Name;
    int Rows;
    bool Drawn;
  } cases[] = {
      {"OverMoreThan200Rows", 250, false},
      {"OverFewerRowsSpansThemAll", 150, true},
  };
  for (const auto& c : cases) {
    std::vector<double> closes;
    for (int i = 0; i < c.Rows; ++i) closes.push_back(100 + i % 7);
    TPassRun run(BarsOfCloses(closes));
    run.On(chiSenkA);
    run.In.Param.SenkA1 = 250;
    run.Run();
    EXPECT_EQ(run.At(0, &TDataRowB::SenkA) != 0, c.Drawn) << c.Name;
    EXPECT_EQ(run.At(c.Rows - 1, &TDataRowB::SenkA) != 0, c.Drawn) << c.Name;
  }
}

}  // namespace
