// The trailing, Hull, ALMA, KAMA and momentum averages and the parent-period
// VWAP: the trailing rule, the deliberate forms the chart keeps (ALMA over
// N + 1 terms with the newest bar first, KAMA seeded with the close, Hull
// without its final average), the momentum's zero reference and the VWAP's
// restarts by bar kind.

#include <gtest/gtest.h>

#include <QDate>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "PriceLinesFixture.h"
#include "common/XorShift.h"
#include "components/numbers/Dates.h"

namespace {

Currency C4(double v) { return Currency(v); }

}  // namespace

TEST(AdaptiveAverages, TrailLineRule) {
  struct {
    const char* Name;
    double Factor, Width, PrevTrail, PrevLine, Line, Want;
  } rows[] = {
      {"above, tightens to line + step", 2, 1, 105, 100, 101, 103},
      {"above, already inside the step stays", 2, 1, 102, 100, 101, 102},
      {"crossed down: jumps to line + step", 2, 1, 101.5, 102, 100, 102},
      {"below, tightens to line - step", 2, 1, 95, 100, 99, 97},
      {"crossed up: jumps to line - step", 2, 1, 99, 98, 100, 98},
      {"on the line stays", 2, 1, 100, 90, 100, 100},
      {"no step follows the line", 0, 1, 105, 100, 101, 101},
  };
  for (const auto& r : rows)
    EXPECT_EQ(TrailLine(C4(r.Factor), C4(r.Width), C4(r.PrevTrail), C4(r.PrevLine), C4(r.Line)), C4(r.Want)) << r.Name;
}

// With the trailing form as the second Ave4 line and a step factor of 0 the
// line is the trail, and the trail follows the Ave4 line exactly.
TEST(AdaptiveAverages, Ave4TrailWithoutStepFollowsTheLine) {
  TPriceLinesPass p;
  p.Param.Ave4 = 3;
  p.Param.Ave4D = 1;
  p.Param.Ave4D1 = 3;
  p.Param.Ave4Sg = Currency();
  p.SetCloses({100, 104, 101, 99, 108, 112, 107, 103, 103, 110});
  p.Run();
  for (int i = 1; i < 10; ++i) {
    EXPECT_EQ(p[i].X().Av4Trail, p[i].X().Av4B) << "bar " << i;
    EXPECT_EQ(p[i].X().Av4, p[i].X().Av4Trail) << "bar " << i;
  }
}

namespace {

// Textbook exponential averages of N over X: alpha 2 / (N + 1), the first
// value as the seed; Kind 0 the single line, 1 the double (2 E1 - E2), 2 the
// triple (3 E1 - 3 E2 + E3), each chain taking the one before as its input.
std::vector<double> TextbookChain(const std::vector<double>& x, int n, int kind) {
  const double a = 2.0 / (n + 1);
  auto ema = [a](const std::vector<double>& v) {
    std::vector<double> e(v.size());
    for (size_t i = 0; i < v.size(); ++i) e[i] = i == 0 ? v[0] : e[i - 1] + a * (v[i] - e[i - 1]);
    return e;
  };
  const std::vector<double> e1 = ema(x), e2 = ema(e1), e3 = ema(e2);
  std::vector<double> out(x.size());
  for (size_t i = 0; i < x.size(); ++i)
    out[i] = kind == 1 ? 2 * e1[i] - e2[i] : kind == 2 ? 3 * e1[i] - 3 * e2[i] + e3[i] : e1[i];
  return out;
}

// A random walk of closes around 1,000 in whole yen.
std::vector<double> WalkCloses(int n) {
  TXorShift next;
  std::vector<double> closes;
  double c = 1000;
  for (int i = 0; i < n; ++i) closes.push_back(c += double(int(next() % 41) - 20));
  return closes;
}

}  // namespace

// Ave4D is the kind of the line (0 EMA, 1 DEMA, 2 TEMA) and Ave4D1 the kind
// of its signal (the same three, or 3 the trailing line), as the settings,
// the legends and the thumbnails read them; each against the textbook lines
// once the seeds have faded (the money steps' own rounding apart).
TEST(AdaptiveAverages, Ave4DIsTheLinesKindAndAve4D1TheSignals) {
  const struct {
    const char* Name;
    int LineKind, SignalKind;
  } cases[] = {
      {"the defaults: a TEMA line, the trailing signal", 2, 3},
      {"an EMA line, a DEMA signal", 0, 1},
      {"a DEMA line, a TEMA signal", 1, 2},
      {"a TEMA line, an EMA signal", 2, 0},
  };
  const std::vector<double> closes = WalkCloses(400);
  constexpr int From = 200;
  constexpr double Tol = 0.05;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TPriceLinesPass p;
    for (double close : closes) {
      TData& d = p.Datas.emplace_back();
      d.Dt = 45000 + int(p.Datas.size()) - 1;
      d.St = d.Hi = d.Lo = d.Ed = Currency(close);
    }
    p.Param.Ave4 = 14;
    p.Param.Ave4S = 9;
    p.Param.Ave4D = c.LineKind;
    p.Param.Ave4D1 = c.SignalKind;
    p.Run();
    const std::vector<double> line = TextbookChain(closes, 14, c.LineKind);
    const std::vector<double> signal = TextbookChain(closes, 9, c.SignalKind);
    for (int i = From; i < int(closes.size()); ++i) {
      ASSERT_NEAR(D(p[i].X().Av4B), line[size_t(i)], Tol) << "bar " << i;
      if (c.SignalKind == 3)
        ASSERT_EQ(p[i].X().Av4, p[i].X().Av4Trail) << "bar " << i;
      else
        ASSERT_NEAR(D(p[i].X().Av4), signal[size_t(i)], Tol) << "bar " << i;
    }
  }
  // The kinds lie far apart on this walk, beyond the tolerance many times.
  double gap = 0;
  const std::vector<double> ema = TextbookChain(closes, 14, 0), tema = TextbookChain(closes, 14, 2);
  for (int i = From; i < int(closes.size()); ++i) gap = std::max(gap, std::abs(ema[size_t(i)] - tema[size_t(i)]));
  EXPECT_GT(gap, 100 * Tol);
}

// ALMA 14 with offset 0.25: m = floor(13 x 0.25) = 3, so a single raised
// close weighs most three bars back, and the sum reaches 14 bars back (15
// terms) but not 15. A sigma divisor of 1 keeps every weight above the
// fourth decimal.
TEST(AdaptiveAverages, AlmaWeighsFifteenBarsPeakingThreeBack) {
  int peak = -1;
  double best = 0;
  for (int k = 0; k <= 15; ++k) {
    SCOPED_TRACE(k);
    TPriceLinesPass p;
    p.Param.Alma1 = 14;
    p.Param.AlmaSg = Currency(1);
    p.Param.AlmaSm = C4(0.25);
    p.Param.AlmaD = psClose;
    p.SetCloses({});
    for (int i = 0; i < 30; ++i) {
      TData& d = p.Datas.emplace_back();
      d.Dt = 45000 + i;
      d.St = d.Hi = d.Lo = d.Ed = Currency(i == 29 - k ? 200 : 100);
    }
    p.Run();
    const double excess = D(p[29].X().Alma) - 100;
    if (k <= 14)
      EXPECT_GT(excess, 0);
    else
      EXPECT_EQ(excess, 0);
    if (excess > best) {
      best = excess;
      peak = k;
    }
  }
  EXPECT_EQ(peak, 3);
}

// Until the bar is beyond the largest KAMA period the line is the close;
// then it moves towards the close by the squared efficiency constant.
TEST(AdaptiveAverages, KamaIsTheCloseBeforeItsWarmUp) {
  TPriceLinesPass p;
  p.Param.Kama1 = 3;
  p.Param.KamaFs = Currency(2);
  p.Param.KamaSl = Currency(5);
  p.SetCloses({100, 101, 102, 103, 104, 105, 106, 107});
  p.Run();
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(p[i].X().Kama, p[i].Ed) << "bar " << i;
  // Bar 6: the noise takes N + 1 = 4 moves against a change of 3, so
  // e = 0.75 and c = (0.75 x (0.6667 - 0.3333) + 0.3333)^2 = 0.58335^2 =
  // 0.34029..., rounded once to 0.3403 (rounding the inner term first
  // would give 0.5833^2, 0.3402): 105 + (106 - 105) x 0.3403.
  EXPECT_EQ(p[6].X().Kama, C4(105.3403));
  EXPECT_GT(p[6].X().KAMAS, Currency());
}

TEST(AdaptiveAverages, MomentumAgainstAZeroReferenceReadsMinus100) {
  TPriceLinesPass p;
  p.Param.MoMaD = 0;
  p.Param.MoMa0 = 2;
  p.Param.MoMa1 = 5;
  p.Param.MoMa2 = 2;
  p.SetCloses({100, 101, 0, 103, 104, 105, 106});
  p.Run();
  // Bar 2 has no prices and bar 3 follows it: neither has a slow average.
  EXPECT_EQ(p[4].X().MoMaRef, Currency());
  EXPECT_EQ(p[4].X().MoMaD, Currency(-100));
  EXPECT_EQ(p[5].X().MoMaD, Currency(-100));
  EXPECT_NE(p[6].X().MoMaRef, Currency());
  EXPECT_NE(p[6].X().MoMaD, Currency(-100));
}

// The first bar of a new parent period opens the VWAP at its open; the bars
// after it add their typical price x volume.
TEST(AdaptiveAverages, ParentVwapRestartsByBarKind) {
  struct {
    const char* Name;
    TChartStyle Style;
    std::vector<TDateTime> Dates;
    std::vector<int> Restarts;  // bars (from bar 1, the first computed) that open a period
  } cases[] = {
      {"day bars: each week",
       chtDay,
       {EncodeDate(2025, 1, 8), EncodeDate(2025, 1, 9), EncodeDate(2025, 1, 10), EncodeDate(2025, 1, 13),
        EncodeDate(2025, 1, 14), EncodeDate(2025, 1, 20)},
       {1, 3, 5}},
      {"day bars: a new year inside a week",
       chtDay,
       {EncodeDate(2025, 12, 29), EncodeDate(2025, 12, 30), EncodeDate(2025, 12, 31), EncodeDate(2026, 1, 2),
        EncodeDate(2026, 1, 5)},
       {1, 3, 4}},
      // 2024-12-30 is in week 1 (of 2025) and in the year 2024: the parts of
      // 2024-01-03 again, eleven months later.
      {"day bars: week 1 at both ends of a year",
       chtDay,
       {EncodeDate(2024, 1, 2), EncodeDate(2024, 1, 3), EncodeDate(2024, 12, 30), EncodeDate(2024, 12, 31),
        EncodeDate(2025, 1, 2)},
       {1, 4}},
      {"week bars: each month",
       chtWeek,
       {EncodeDate(2025, 1, 13), EncodeDate(2025, 1, 20), EncodeDate(2025, 1, 27), EncodeDate(2025, 2, 3),
        EncodeDate(2025, 2, 10)},
       {1, 3}},
      {"month bars: each January",
       chtMon,
       {EncodeDate(2024, 10, 1), EncodeDate(2024, 11, 1), EncodeDate(2024, 12, 2), EncodeDate(2025, 1, 6),
        EncodeDate(2025, 2, 3)},
       {1, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TPriceLinesPass p(c.Style);
    p.Param.VwapD1 = psClose;
    for (size_t i = 0; i < c.Dates.size(); ++i) {
      TData& d = p.Datas.emplace_back();
      d.Dt = c.Dates[i];
      d.St = Currency(100 + 10 * int(i));
      d.Hi = d.St + Currency(6);
      d.Lo = d.St - Currency(3);
      d.Ed = d.St + Currency(3);
      d.Dk = Currency(10 * int(i + 1));
    }
    p.Run();
    double vol = 0, pv = 0;
    for (int i = 1; i < int(c.Dates.size()); ++i) {
      const TData& b = p[i];
      const bool restart = std::find(c.Restarts.begin(), c.Restarts.end(), i) != c.Restarts.end();
      if (restart) {
        vol = b.Dk.ToDouble();
        pv = vol * b.St.ToDouble();
        EXPECT_EQ(b.X().Vwap, b.St) << "bar " << i;
        EXPECT_EQ(b.X().VwapPrice, b.St) << "bar " << i;
      } else {
        vol += b.Dk.ToDouble();
        pv += (b.Hi + b.Lo + b.Ed).ToDouble() / 3 * b.Dk.ToDouble();
        EXPECT_EQ(b.X().Vwap, Currency(pv / vol)) << "bar " << i;
        EXPECT_EQ(b.X().VwapPrice, b.Ed) << "bar " << i;
      }
    }
  }
}

// Every day of thirteen years, each bar kind: a bar opens a period exactly
// when its year, or its ISO week (daily bars) or month (weekly bars), is not
// the bar before's, as a split of the two dates tells. The years start on
// every day of the week, leap or not, so week 1 and weeks 52 and 53 fall on
// both sides of each new year; one jump goes from a year's first week to its
// last days (week 1 again in 2024), one back over a year.
TEST(AdaptiveAverages, ParentVwapPeriodsMatchTheSplitDates) {
  std::vector<TDateTime> days;
  for (TDateTime d = EncodeDate(2015, 6, 1); d <= EncodeDate(2028, 6, 1); d += 1) days.push_back(d);
  days.insert(days.end(), {EncodeDate(2024, 1, 1), EncodeDate(2024, 1, 2), EncodeDate(2024, 12, 30),
                           EncodeDate(2023, 12, 31), EncodeDate(2024, 1, 5)});
  for (TChartStyle style : {chtDay, chtWeek, chtMon}) {
    SCOPED_TRACE(int(style));
    TPriceLinesPass p(style);
    p.Param.VwapD1 = psClose;
    for (size_t i = 0; i < days.size(); ++i) {
      TData& d = p.Datas.emplace_back();
      d.Dt = days[i];
      d.St = Currency(100 + int(i % 50));
      d.Hi = d.St + Currency(6);
      d.Lo = d.St - Currency(3);
      d.Ed = d.St + Currency(3);
      d.Dk = Currency(10);
    }
    p.Run();
    const auto partOf = [style](TDateTime Dt) {
      const QDate q = DateToQDate(Dt);
      return std::pair(q.year(), style == chtDay ? q.weekNumber() : style == chtWeek ? q.month() : 0);
    };
    // Bar 1, the first computed, opens the first period.
    for (size_t i = 2; i < days.size(); ++i) {
      const bool opens = partOf(days[i]) != partOf(days[i - 1]);
      // An opening bar's price is its open, any other bar's its close.
      ASSERT_EQ(p[int(i)].X().VwapPrice, opens ? p[int(i)].St : p[int(i)].Ed) << DateToStr(days[i]).toStdString();
    }
  }
}

// 2 x W(3) - W(6) of a steady rise lies a third of a step above the close;
// at the top of its window %R reads 100.
TEST(AdaptiveAverages, HullLineWithoutFinalAverage) {
  TPriceLinesPass p;
  p.Param.Hama10 = 3;
  p.Param.Hama11 = 6;
  p.Param.Hama12 = 1;
  p.Param.Hama22 = 4;
  p.Param.HamaD = psClose;
  p.SetCloses({100, 101, 102, 103, 104, 105, 106, 107, 108, 109});
  p.Run();
  EXPECT_EQ(p[5].X().HmaRaw, Currency()) << "before the longer window";
  for (int i = 6; i < 10; ++i) EXPECT_EQ(p[i].X().HmaRaw, p[i].Ed + C4(0.3333)) << "bar " << i;
  EXPECT_EQ(p[6].X().HMAR, Currency()) << "not beyond the largest period yet";
  EXPECT_EQ(p[9].X().HMAR, Currency(100));
  EXPECT_EQ(p[9].X().HmaAv2, p[9].Ed - C4(0.1667));
}

// Inside the pass's window sums the lines are kept from bar to bar; they
// must equal the lines added up in full at every bar, across bars without
// prices (which break the run of computed bars) and runs of equal closes.
TEST(AdaptiveAverages, KeptWindowsEqualTheFullWalks) {
  struct {
    const char* Name;
    int Kama1, KamaFs, KamaSl;
    int Hama10, Hama11, Hama22;
    int Alma1;
    int D;           // the source of Hull and ALMA
    double Far = 0;  // the close of bar 60 instead of its own, when not 0
  } cases[] = {
      {"KAMA 10 of 2 and 30, %R 20, ALMA 14", 10, 2, 30, 3, 3, 20, 14, psHLC3},
      {"KAMA 3 of 2 and 5, %R 4, ALMA 3", 3, 2, 5, 3, 6, 4, 3, psClose},
      {"KAMA 0, %R 1, ALMA 1", 0, 2, 4, 2, 2, 1, 1, psClose},
      {"KAMA longer than the slow end, %R longer than a gap's distance", 6, 2, 3, 4, 2, 30, 40, psHLC3},
      // ALMA's products and sum in plain unsigned arithmetic only where no
      // value is below 0 and none is large enough to leave 64 bits.
      {"ALMA over a close below 0", 10, 2, 30, 3, 3, 20, 14, psClose, -3},
      {"ALMA over a close whose products leave 64 bits", 10, 2, 30, 3, 3, 20, 14, psClose, 2e11},
  };
  std::vector<double> closes;
  for (int i = 0; i < 90; ++i) {
    const int step = (i * 37) % 11;
    closes.push_back(i % 23 == 17 || i == 41 ? 0 : i % 9 < 3 ? 500 : 480 + step * 3 + (i % 5 == 0 ? 0.25 : 0));
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TPriceLinesPass walked, kept;
    for (TPriceLinesPass* p : {&walked, &kept}) {
      p->Param.Kama1 = c.Kama1;
      p->Param.KamaFs = Currency(c.KamaFs);
      p->Param.KamaSl = Currency(c.KamaSl);
      p->Param.Hama10 = c.Hama10;
      p->Param.Hama11 = c.Hama11;
      p->Param.Hama22 = c.Hama22;
      p->Param.HamaD = c.D;
      p->Param.Alma1 = c.Alma1;
      p->Param.AlmaD = c.D;
      p->SetCloses({});
      for (double v : closes) {
        const int i = int(p->Datas.size());
        if (i == 60 && c.Far != 0) v = c.Far;
        TData& d = p->Datas.emplace_back();
        d.Dt = 45000 + i;
        d.St = d.Ed = Currency(v);
        d.Hi = d.Ed + Currency(i % 4);
        d.Lo = d.Ed - Currency(i % 3);
      }
    }
    walked.Run();
    kept.Run(true);
    for (int i = 0; i < int(closes.size()); ++i) {
      EXPECT_EQ(kept[i].X().Kama, walked[i].X().Kama) << "bar " << i;
      EXPECT_EQ(kept[i].X().KAMAS, walked[i].X().KAMAS) << "bar " << i;
      EXPECT_EQ(kept[i].X().KAMAK, walked[i].X().KAMAK) << "bar " << i;
      EXPECT_EQ(kept[i].X().HmaRaw, walked[i].X().HmaRaw) << "bar " << i;
      EXPECT_EQ(kept[i].X().HMAR, walked[i].X().HMAR) << "bar " << i;
      EXPECT_EQ(kept[i].X().Alma, walked[i].X().Alma) << "bar " << i;
    }
  }
}
