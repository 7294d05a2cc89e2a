// Kagi and point-and-figure breakouts on hand-built lines and columns: the
// break bar, the break level, the base counts and the running counts, the
// displayed range, and the bases 1000 / 5000 / 3000 and their negatives.

#include "signals/SignalBreakouts.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Closes of bars 0..16, shared by the kagi lines and the columns below.
const double Closes[] = {100, 105, 110, 107, 104, 106, 111, 115, 113, 100, 90, 112, 118, 120, 114, 107, 100};

TDatas MakeBars() {
  TDatas d(std::size(Closes));
  for (size_t i = 0; i < d.size(); ++i) d[i].Ed = Currency(Closes[i]);
  return d;
}

TPfData Rec(int AFirst, int ALast, double AStart, double AEnd, bool AUp = false) {
  TPfData r;
  r.First = AFirst, r.Last = ALast, r.Start = Currency(AStart), r.End = Currency(AEnd), r.Up = AUp;
  return r;
}

const TPfDatas KagiLines = {Rec(0, 2, 105, 110),  Rec(3, 4, 110, 104),   Rec(5, 8, 104, 115),
                            Rec(9, 10, 115, 108), Rec(11, 13, 108, 120), Rec(14, 16, 120, 100)};

std::vector<int> Flagged(const TDatas& D, TSimItem ASim) {
  std::vector<int> r;
  for (int i = 0; i < int(D.size()); ++i)
    if (D[size_t(i)].S().SimFlags[ASim]) r.push_back(i);
  return r;
}

std::vector<int> Counts(const TDatas& D, int TDataIdx::*AField) {
  std::vector<int> r;
  for (const TData& b : D) r.push_back(b.X().*AField);
  return r;
}

TEST(SignalBreakoutsTest, KagiBreaksCountsAndLevels) {
  TDatas d = MakeBars();
  TPfDatas lines = KagiLines;
  lines[3].Break = Currency(1);  // a stale level from an earlier run
  KagiBreakouts(d, lines, 0, 16);
  // Line 1 falls through line 0's low 105 at bar 4; line 2 rises through
  // 110 at bar 6; line 4 through 115 at bar 12 (its close 118 reaches line
  // 1's start and line 2 starts below line 0: base 3000); line 5 through
  // 108 at bar 15.
  EXPECT_EQ(Flagged(d, smKg1k), (std::vector<int>{6, 12}));
  EXPECT_EQ(Flagged(d, smKg1u), (std::vector<int>{4, 15}));
  EXPECT_EQ(Counts(d, &TDataIdx::KgCnt),
            (std::vector<int>{0, 0, 0, 0, -1001, 0, 1001, 1002, 1003, 0, 0, 0, 3001, 3002, 0, -1001, -1002}));
  EXPECT_EQ(d[6].X().KgBrk, Currency(110));
  EXPECT_EQ(d[7].X().KgBrk, Currency());
  EXPECT_EQ(d[15].X().KgBrk, Currency(108));
  // Every bar of a later line keeps the previous line's high and low.
  EXPECT_EQ(d[0].X().KgH, Currency());
  EXPECT_EQ(d[9].X().KgH, Currency(115));
  EXPECT_EQ(d[9].X().KgL, Currency(104));
  // A line with no end beyond the previous one never breaks.
  EXPECT_EQ(d[10].X().KgCnt, 0);
  // Each line keeps the level it broke through.
  std::vector<Currency> breaks;
  for (const TPfData& l : lines) breaks.push_back(l.Break);
  EXPECT_EQ(breaks, (std::vector<Currency>{Currency(), Currency(105), Currency(110), Currency(), Currency(115),
                                           Currency(108)}));
}

TEST(SignalBreakoutsTest, KagiBreakOnlyOnDisplayedBars) {
  TDatas d = MakeBars();
  TPfDatas lines = KagiLines;
  KagiBreakouts(d, lines, 7, 13);
  EXPECT_EQ(Flagged(d, smKg1k), (std::vector<int>{7, 12}));  // bar 6 is not displayed
  EXPECT_EQ(Flagged(d, smKg1u), std::vector<int>{});         // bar 15 neither
  EXPECT_EQ(d[6].X().KgH, Currency());
  EXPECT_EQ(d[14].X().KgH, Currency());
}

TEST(SignalBreakoutsTest, PointFigureBreaksFromColumnTwo) {
  const TPfDatas cols = {Rec(0, 2, 100, 110, true), Rec(3, 4, 105, 95), Rec(5, 8, 100, 120, true), Rec(9, 10, 115, 90),
                         Rec(11, 13, 95, 114, true)};
  TDatas d = MakeBars();
  PointFigureBreakouts(d, cols, Currency(5), 0, 16);
  // Column 2 passes 110 + 5 at bar 7, column 3 reaches 95 - 5 at bar 10;
  // column 4 ends below 120 + 5.
  EXPECT_EQ(Flagged(d, smPf1k), std::vector<int>{7});
  EXPECT_EQ(Flagged(d, smPf1u), std::vector<int>{10});
  EXPECT_EQ(Counts(d, &TDataIdx::PfSgCnt),
            (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 1001, 1002, 0, -1001, 0, 0, 0, 0, 0, 0}));
}

TEST(SignalBreakoutsTest, BaseCounts) {
  // Starts of records 0..4: the tests look at records 1 (the reach), 2 and
  // 0 (the turn) before record 4.
  struct TCase {
    const char* Name;
    double S0, S1, S2, S4;
    bool Up;
    double Close;
    int Want;
  } const cases[] = {
      {"rise below line 1's start", 100, 120, 104, 108, true, 119, 1000},
      {"rise reaching line 1's start", 100, 120, 104, 103, true, 120, 5000},
      {"rise with a higher low", 105, 120, 104, 108, true, 120, 3000},
      {"fall above line 1's start", 120, 100, 116, 112, false, 101, -1000},
      {"fall reaching line 1's start", 120, 100, 116, 118, false, 100, -5000},
      {"fall with a lower high", 115, 100, 116, 112, false, 99, -3000},
  };
  for (const TCase& c : cases) {
    const TPfDatas recs = {Rec(0, 0, c.S0, 0), Rec(1, 1, c.S1, 0), Rec(2, 2, c.S2, 0), Rec(3, 3, 0, 0),
                           Rec(4, 4, c.S4, 0)};
    EXPECT_EQ(BreakBase(recs, 4, c.Up, Currency(c.Close)), c.Want) << c.Name;
  }
  // Before record 4 the base stays 1000.
  const TPfDatas few = {Rec(0, 0, 100, 0), Rec(1, 1, 90, 0), Rec(2, 2, 95, 0), Rec(3, 3, 80, 0)};
  EXPECT_EQ(BreakBase(few, 3, true, Currency(200)), 1000);
}

}  // namespace
