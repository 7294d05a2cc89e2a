// The old-price overlays: the pattern search against a brute-force search
// in doubles on the sample daily bars of "1332", the spacing of its matches,
// flat stretches, the period fitting, the projection and forecast, and the
// old prices by day, month and time of day.

#include "indicators/pricelines/OldPrices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "PriceLinesFixture.h"
#include "components/numbers/Dates.h"

namespace {

// The first bar at or after a date (day bars), as the chart resolves dates.
TDateToIndex FirstBarFrom(const TDatas& bars) {
  return [&bars](int& index, bool last, TDateTime date) {
    index = -1;
    for (int i = 0; i < int(bars.size()); ++i)
      if (std::floor(bars[size_t(i)].Dt) >= std::floor(date)) {
        index = i;
        return true;
      }
    if (last && !bars.empty()) index = int(bars.size()) - 1;
    return last && !bars.empty();
  };
}

// The mean distance of the closes' positions in their window ranges, in
// doubles, for the window of N bars ending at O against the one ending at L
// (every bar priced).
double Score(const TDatas& b, int n, int l, int o) {
  auto range = [&](int end, double& lo, double& hi) {
    lo = 1e300, hi = -1e300;
    for (int k = end - n + 1; k <= end; ++k) {
      lo = std::min(lo, b[size_t(k)].Ed.ToDouble());
      hi = std::max(hi, b[size_t(k)].Ed.ToDouble());
    }
  };
  double cLo, cHi, pLo, pHi;
  range(l, cLo, cHi);
  range(o, pLo, pHi);
  double sum = 0;
  for (int t = 0; t < n; ++t) {
    const double e = (b[size_t(o - t)].Ed.ToDouble() - pLo) / (pHi - pLo) * 100;
    const double c = (b[size_t(l - t)].Ed.ToDouble() - cLo) / (cHi - cLo) * 100;
    sum += std::fabs(c - e);
  }
  return sum / n;
}

class OldPricesSample : public ::testing::Test {
 protected:
  void SetUp() override {
    P.Datas = SampleDailyBars("1332");
    ASSERT_GT(P.Datas.size(), 1000u);
    P.Bind();
  }
  int Last() const { return int(P.Datas.size()) - 1; }
  TPriceLinesPass P;
};

}  // namespace

// The best match is the window whose closes sit where the latest ones sit
// in their range; later matches keep more than max(N div 4, 4) candidates
// away from earlier ones. Positions are held to four decimals before they
// are scaled to percent, so a score strays by at most 0.005 x 2 per term.
TEST_F(OldPricesSample, PatternSearchFindsTheClosestWindowsApart) {
  for (int n : {12, 20}) {
    SCOPED_TRACE(n);
    TShiftRecs recs{};
    SearchOldPattern(P.C, n, Last(), recs);
    double best = std::numeric_limits<double>::max();
    for (int o = Last() - n / 2; o >= n; --o) best = std::min(best, Score(P.Datas, n, Last(), o));
    // The chosen window is the closest one up to the rounding of two scores.
    const double chosen = Score(P.Datas, n, Last(), recs[0].Last);
    EXPECT_LE(chosen, best + 0.021);
    EXPECT_EQ(recs[0].First, recs[0].Last - n + 1);
    EXPECT_NEAR(D(recs[0].Similarity), 100 - chosen, 0.011);
    const int apart = std::max(n / 4, 4);
    for (int a = 0; a < 3; ++a) {
      EXPECT_GT(recs[size_t(a)].Similarity, Currency()) << a;
      EXPECT_EQ(recs[size_t(a)].CurEd, P[Last()].Ed);
      EXPECT_EQ(recs[size_t(a)].EndEd, P[recs[size_t(a)].Last].Ed);
      for (int b = a + 1; b < 3; ++b) EXPECT_GT(std::abs(recs[size_t(a)].Last - recs[size_t(b)].Last), apart);
    }
    EXPECT_GE(recs[0].Similarity, recs[1].Similarity);
    EXPECT_GE(recs[1].Similarity, recs[2].Similarity);
  }
}

// Flat latest bars against flat old bars score 0 (both ranges empty): no
// match is shown at all.
TEST(OldPrices, FlatStretchesLeaveTheSlotsEmpty) {
  TPriceLinesPass p;
  p.SetCloses({});
  for (int i = 0; i < 60; ++i) {
    TData& d = p.Datas.emplace_back();
    d.Dt = 45000 + i;
    d.St = d.Hi = d.Lo = d.Ed = Currency(100);
  }
  p.Bind();
  TShiftRecs recs{};
  SearchOldPattern(p.C, 10, 59, recs);
  for (const TShiftRec& r : recs) {
    EXPECT_EQ(r.CurEd, Currency());
    EXPECT_EQ(r.Similarity, Currency());
  }
}

// Periods from 2 x ShYoso to 80 are tried; with ShYoso 41 none is, and
// SimShPn keeps its value.
TEST_F(OldPricesSample, FittingPicksTheBestPeriod) {
  TShiftRecs recs{};
  P.Param.ShYoso = 41;
  P.SimThs.SimShPn = 17;
  EXPECT_EQ(FitOldPattern(P.C, Last(), recs), 0);
  EXPECT_EQ(P.SimThs.SimShPn, 17);

  P.Param.ShYoso = 38;
  const int found = FitOldPattern(P.C, Last(), recs);
  Currency best;
  int want = 0;
  for (int n = 76; n <= 80; ++n) {
    SearchOldPattern(P.C, n, Last(), recs);
    const Currency mean = Currency::FromRaw(
        Currency::DivRoundEven((recs[0].Similarity + recs[1].Similarity + recs[2].Similarity).Raw(), 3));
    if (mean > best) best = mean, want = n;
  }
  EXPECT_EQ(found, want);
  EXPECT_EQ(P.SimThs.SimShPn, want);
}

// The matches projected from the latest close: the old bar after the match
// end by as many bars as the displayed bar lies after the last priced one,
// moved by the match's range ratio; the forecast averages the projected
// changes in percent of the latest close.
TEST_F(OldPricesSample, ShiftDisplayProjectsTheMatches) {
  const int last = Last();
  for (int k = 1; k <= 10; ++k) {
    TData& d = P.Datas.emplace_back();
    d.Dt = P.Datas[size_t(last)].Dt + k;
  }
  P.Show(chiShift);
  P.SimThs.SimShPn = 20;
  P.Param.ShYoso = 5;
  P.Param.Fitting = false;
  P.Bind(last - 100, last + 10);
  TShiftDisplay out;
  ShiftDisplayStep(P.C, last, out);
  double hSum = 0;
  int hCnt = 0;
  for (size_t k = 0; k < 3; ++k) {
    const TShiftRec& r = out.Recs[k];
    ASSERT_GT(r.CurEd, Currency());
    for (int b = last - 100; b <= last + 10; ++b) {
      if (r.Last + (b - last) < 0) continue;
      const TData& old = P[r.Last + (b - last)];
      const Currency want = (old.Ed - r.EndEd) * r.Ratio + r.CurEd;
      ASSERT_EQ(P[b].X().KbDatas[k].Ed, want) << "match " << k << " bar " << b;
    }
    hSum += (P[last + 5].X().KbDatas[k].Ed - r.CurEd).ToDouble();
    ++hCnt;
  }
  EXPECT_NEAR(D(out.YosoH), hSum * 100 / hCnt / P[last].Ed.ToDouble(), 0.0002);
  EXPECT_NE(out.YosoP, Currency());

  // A pattern period of 1 shows nothing.
  P.SimThs.SimShPn = 1;
  TShiftDisplay none;
  ShiftDisplayStep(P.C, last, none);
  EXPECT_EQ(none.Recs[0].CurEd, Currency());
  EXPECT_EQ(none.YosoH, Currency());
}

// One month before 31 March is the last day of February; the old price is
// that bar's close, dated by it. Old prices 2 and 3 look two and three
// months back.
TEST(OldPrices, MonthBackFromTheEndOfMarch) {
  TPriceLinesPass p;
  p.SetCloses({});
  const TDateTime dates[] = {EncodeDate(2024, 12, 31), EncodeDate(2025, 1, 31), EncodeDate(2025, 2, 27),
                             EncodeDate(2025, 2, 28),  EncodeDate(2025, 3, 3),  EncodeDate(2025, 3, 31)};
  for (TDateTime dt : dates) {
    TData& d = p.Datas.emplace_back();
    d.Dt = dt;
    d.St = d.Hi = d.Lo = d.Ed = Currency(100 + int(p.Datas.size()));
  }
  p.Show(chiOld);
  p.Param.OldKn = 4;
  p.Param.OldD1 = psClose;
  p.Param.OldUp = 0;
  p.Param.OldDn = 0;
  p.Param.Old1 = true;
  p.Bind();
  TOldPriceRange range;
  OldPricesStep(p.C, FirstBarFrom(p.Datas), range);
  const TData& mar31 = p[5];
  EXPECT_EQ(mar31.X().Old[0], p[3].Ed);
  EXPECT_EQ(mar31.X().OldDt[1], EncodeDate(2025, 2, 28));
  EXPECT_EQ(mar31.X().Old[1], p[1].Ed);  // 31 January
  EXPECT_EQ(mar31.X().Old[2], p[0].Ed);  // 31 December
  EXPECT_EQ(mar31.X().OldY[0], mar31.X().Old[0]);
  EXPECT_EQ(mar31.X().OldD[0], mar31.X().Old[0]);
  EXPECT_EQ(range.Max, p[3].Ed);  // only old price 1 is shown
}

// The count-th earlier bar at the same time of day; none past bar 0.
TEST(OldPrices, SameTimeBack) {
  TPriceLinesPass p(chtFun);
  p.SetCloses({});
  const TDateTime day = EncodeDate(2025, 6, 23);
  for (int d = 0; d < 3; ++d)
    for (int m : {9 * 60, 9 * 60 + 1, 15 * 60 + 29}) {
      TData& b = p.Datas.emplace_back();
      b.Dt = day + d + m / 1440.0;
      b.Ed = Currency(100 + int(p.Datas.size()));
    }
  p.Bind();
  struct {
    const char* Name;
    int Bar, Count, Want;
  } rows[] = {
      {"one day back", 7, 1, 4},
      {"two days back", 7, 2, 1},
      {"three days back is before bar 0", 7, 3, -1},
      {"the closing minute", 8, 1, 5},
  };
  for (const auto& r : rows) {
    int k = -1;
    EXPECT_EQ(SameTimeBack(p.C, r.Bar, r.Count, k), r.Want >= 0) << r.Name;
    if (r.Want >= 0) EXPECT_EQ(k, r.Want) << r.Name;
  }
}
