// The optimiser's walk over the parameter rows: the order of the
// combinations, the validity rules of period parameters, the same-value ties
// and the minute length.

#include "signals/optimiser/OptimiserSearch.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Writes values into a plain record and keeps them.
class TRecordTarget : public TSearchTarget {
 public:
  // Stores the value without touching P, so rules that read chart settings see just what the test
  // put there. AIndex must be a valid index of TParaVector, as nothing checks it.
  void Apply(int AIndex, Currency AValue) override { Values[size_t(AIndex)] = AValue; }
  const TChartParam& Param() const override { return P; }
  TChartParam P;
  TParaVector Values{};
};

// All holds each combination reported by the walk, Evaluated only those whose validity rule
// passed; the difference shows what was counted but skipped.
struct TVisit {
  std::vector<TParaVector> All, Evaluated;
};

// The callback answers true each time, so the walk runs to its end. T keeps the values applied
// last, which tests read afterwards.
TVisit Walk(const TSearchSpec& S, TRecordTarget& T) {
  TVisit v;
  EnumerateCandidates(S, T, [&](const TCandidate& C) {
    v.All.push_back(C.Para);
    if (C.Evaluate) v.Evaluated.push_back(C.Para);
    return true;
  });
  return v;
}

// Slot 0 is the minute length, fixed at 5 through its zero step; slots 1 and 2 are the two rows
// under test. SameVal, Center and TickSweep stay at their defaults unless a test sets them.
TSearchSpec TwoRows(TSimItem ASim, bool AKikan, Currency s1, Currency e1, Currency st1, Currency s2, Currency e2,
                    Currency st2) {
  TSearchSpec s;
  s.Sim = ASim;
  s.Kikan = AKikan;
  s.Count = 2;
  s.Start = {Currency(5), s1, s2, Currency(), Currency()};
  s.End = {Currency(), e1, e2, Currency(), Currency()};
  s.Step = {Currency(), st1, st2, Currency(), Currency()};
  return s;
}

// Row 1 is the outer loop and row 2 the inner one: three values times two give six combinations,
// each end value included.
TEST(OptimiserSearch, TwoRowsRunInTheOrderOfTheListWithOneStepEach) {
  TRecordTarget t;
  const TVisit v = Walk(TwoRows(smRs1k, true, 5, 15, 5, 20, 30, 10), t);
  const std::vector<std::pair<int, int>> want = {{5, 20}, {5, 30}, {10, 20}, {10, 30}, {15, 20}, {15, 30}};
  ASSERT_EQ(v.All.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(v.All[i][1], Currency(want[i].first)) << i;
    EXPECT_EQ(v.All[i][2], Currency(want[i].second)) << i;
  }
  EXPECT_EQ(v.Evaluated.size(), want.size());
  // The target holds the last combination.
  EXPECT_EQ(t.Values[1], Currency(15));
  EXPECT_EQ(t.Values[2], Currency(30));
}

// The rule needs rows 1, 2 and 3 strictly ascending. Row 3 is 30, so only the first two can break
// it.
TEST(OptimiserSearch, AnInvalidPeriodCombinationCountsButIsNotEvaluated) {
  TRecordTarget t;
  TSearchSpec s = TwoRows(smAvZk, true, 20, 25, 5, 20, 20, 0);
  s.Count = 3;
  // End and step of this row stay 0; with a zero step the row keeps its start value although the
  // end lies below it.
  s.Start[3] = Currency(30);
  const TVisit v = Walk(s, t);
  ASSERT_EQ(v.All.size(), 2u);
  ASSERT_EQ(v.Evaluated.size(), 0u);  // 20 < 20 and 25 < 20 both fail
  EXPECT_EQ(v.All[1][1], Currency(25));
}

// 25 before 20 would break the ascending rule of a period run, but with Kikan false the values are
// not periods and the combination is evaluated.
TEST(OptimiserSearch, ARangeRunHasNoValidityRule) {
  TRecordTarget t;
  const TVisit v = Walk(TwoRows(smAvZk, false, 25, 25, 0, 20, 20, 0), t);
  EXPECT_EQ(v.Evaluated.size(), 1u);
}

TEST(OptimiserSearch, PeriodRulesByTable) {
  // P1 to P4 fill slots 1 to 4 of the parameter vector, and Set prepares the chart settings on
  // which some of the rules depend.
  struct TCase {
    const char* Name;
    TSimItem Sim;
    int P1, P2, P3, P4;
    bool Pass;
    void (*Set)(TChartParam&);
  };
  // For cases whose outcome does not depend on a changed chart setting.
  const auto none = [](TChartParam&) {};
  const TCase cases[] = {
      {"avz ascending", smAvZk, 5, 10, 20, 0, true, none},
      {"avz equal", smAvZk, 5, 10, 10, 0, false, none},
      {"iy ascending", smIY1k, 1, 2, 3, 0, true, none},
      {"kiy four ascending", smKIY1k, 1, 2, 3, 4, true, none},
      {"kiy last equal", smKIY1k, 1, 2, 3, 3, false, none},
      {"hl both pairs down", smHl1k, 5, 3, 9, 7, true, none},
      {"hl second pair up", smHl1k, 5, 3, 7, 9, false, none},
      {"fp third at most second", smFP1k, 0, 4, 4, 0, true, none},
      {"fp third above second", smFP1k, 0, 4, 5, 0, false, none},
      {"alligator periods", smChs1k, 5, 8, 13, 0, true, none},
      {"alligator periods unordered", smChs1k, 8, 5, 13, 0, false, none},
      {"alligator shifts pass", smChs1k, 8, 5, 3, 0, true, [](TChartParam& p) { p.AveKSpare = 1; }},
      {"av4 below 3 needs order", smAv4k, 10, 5, 0, 0, false, [](TChartParam& p) { p.Ave4D1 = 2; }},
      {"av4 from 3 passes", smAv4k, 10, 5, 0, 0, true, [](TChartParam& p) { p.Ave4D1 = 3; }},
      {"ds first below second", smDs1k, 3, 3, 0, 0, false, none},
      {"macd second below third", smMa1k, 0, 12, 26, 0, true, none},
      {"rs2 equal fails", smRs2k, 0, 9, 9, 0, false, none},
      {"mo equal passes", smMo1k, 0, 9, 9, 0, true, none},
      {"km third below fourth", smKm1k, 0, 0, 5, 4, false, none},
      {"scal off passes", smScalk, 1, 5, 0, 0, true, none},
      {"scal on needs second below first", smScalk, 1, 5, 0, 0, false, [](TChartParam& p) { p.ScalD0 = true; }},
      {"sr2 mode 0", smSR2k, 5, 6, 10, 6, true, [](TChartParam& p) { p.SRocD = 0; }},
      {"sr2 mode 0 long not longer", smSR2k, 10, 6, 10, 6, false, [](TChartParam& p) { p.SRocD = 0; }},
      {"sr2 mode 9 passes", smSR2k, 10, 6, 1, 1, true, [](TChartParam& p) { p.SRocD = 9; }},
      {"sv below 4 needs order", smSv1k, 0, 5, 4, 0, false, [](TChartParam& p) { p.SvrD2 = 1; }},
      {"sv from 4 passes", smSv1k, 0, 5, 4, 0, true, [](TChartParam& p) { p.SvrD2 = 4; }},
      {"unlisted passes", smRs1k, 9, 1, 0, 0, true, none},
  };
  for (const TCase& c : cases) {
    // A fresh record for each case, so a setting made by one Set cannot leak into the next.
    TChartParam p;
    c.Set(p);
    TParaVector v{Currency(), Currency(c.P1), Currency(c.P2), Currency(c.P3), Currency(c.P4)};
    EXPECT_EQ(CheckPeriodRule(c.Sim, p, v).Pass, c.Pass) << c.Name;
  }
}

// With SRocD at 1, slot 3 takes the value of slot 1. Its own range 10, 20, 30 would give three
// visits; the tie leaves one, with 5 in the slot.
TEST(OptimiserSearch, Sr2TiesTheLongLineToTheShortOneAndStopsVaryingIt) {
  TRecordTarget t;
  t.P.SRocD = 1;
  TSearchSpec s;
  s.Sim = smSR2k;
  s.Count = 4;
  s.Start = {Currency(), Currency(5), Currency(2), Currency(10), Currency(8)};
  s.End = {Currency(), Currency(5), Currency(2), Currency(30), Currency(8)};
  s.Step = {Currency(), Currency(), Currency(), Currency(10), Currency()};
  const TVisit v = Walk(s, t);
  ASSERT_EQ(v.All.size(), 1u);
  EXPECT_EQ(v.All[0][3], Currency(5));
  // The tied value must reach the target as well as the candidate, or the chart would calculate
  // with a different one from the line.
  EXPECT_EQ(t.Values[3], Currency(5));
}

// Mirroring is twice the centre less the buy value: 2 x 50 - 30 = 70 and 2 x -50 + 30 = -70. A
// centre of -999 copies the value instead, and the last row does so even with the centre at 50,
// where mirroring would give 98.
TEST(OptimiserSearch, SameValuePairsFollowTheBuySide) {
  struct TCase {
    const char* Name;
    TSimItem Sim;
    bool Kikan;
    int Center;
    int P1, Want;
    int Index;  // the tied parameter
  };
  const TCase cases[] = {
      {"centre 50 mirrors", smRs1k, false, 50, 30, 70, 2},
      {"centre -50 mirrors", smRs1k, false, -50, -30, -70, 2},
      {"centre -999 copies", smRs1k, false, -999, 30, 30, 2},
      {"centre 0 negates", smRs1k, false, 0, 30, -30, 2},
      {"rsbb negates", smRsBBk, false, 50, 30, -30, 2},
      {"dv3 above 1 goes down two", smDv3k, false, 0, 3, 1, 2},
      {"dv3 at 1 goes up two", smDv3k, false, 0, 1, 3, 2},
      {"average cross counts as -999 in period mode", smAvAk, true, 50, 2, 2, 2},
  };
  for (const TCase& c : cases) {
    TRecordTarget t;
    // Row 2 would run through 0, 10, ... 100 by itself, eleven visits; a single visit proves that
    // the tie replaced its range.
    TSearchSpec s = TwoRows(c.Sim, c.Kikan, c.P1, c.P1, 0, 0, 100, 10);
    s.SameVal = true;
    s.Center = c.Center;
    const TVisit v = Walk(s, t);
    ASSERT_EQ(v.All.size(), 1u) << c.Name;  // the sell side is not varied
    EXPECT_EQ(v.All[0][size_t(c.Index)], Currency(c.Want)) << c.Name;
  }
}

TEST(OptimiserSearch, PivotLevelsPairAroundTheirMiddle) {
  struct TCase {
    const char* Name;
    TSimItem Sim;
    int P2, Want;
  };
  // The middles are 3 and 4, so 2 pairs with 6 - 2 = 4 and 3 with 8 - 3 = 5.
  const TCase cases[] = {{"pivot 6 - x", smPv1k, 2, 4}, {"fibonacci pivot 8 - x", smFP1k, 3, 5}};
  for (const TCase& c : cases) {
    TRecordTarget t;
    TSearchSpec s;
    s.Sim = c.Sim;
    s.Kikan = true;
    s.SameVal = true;
    s.Count = 3;
    // Slot 3 has a range of nine values, 0 to 8, which must collapse to the one paired with slot
    // 2.
    s.Start = {Currency(), Currency(1), Currency(c.P2), Currency(0), Currency()};
    s.End = {Currency(), Currency(1), Currency(c.P2), Currency(8), Currency()};
    s.Step = {Currency(), Currency(), Currency(), Currency(1), Currency()};
    const TVisit v = Walk(s, t);
    ASSERT_EQ(v.All.size(), 1u) << c.Name;
    EXPECT_EQ(v.All[0][3], Currency(c.Want)) << c.Name;
  }
}

// Slot 0 varies only if TickSweep is set and its step is positive: 5, 10, 15. In the other cases
// the walk still makes one pass rather than none.
TEST(OptimiserSearch, MinuteLengthSweepsOnlyUpwardsInTickMode) {
  struct TCase {
    const char* Name;
    bool Tick;
    int Step;
    size_t Want;
  };
  const TCase cases[] = {
      {"tick mode sweeps 5..15 by 5", true, 5, 3},
      {"tick mode with step 0 runs once", true, 0, 1},
      {"tick mode with a negative step runs once", true, -5, 1},
      {"outside tick mode runs once", false, 5, 1},
  };
  for (const TCase& c : cases) {
    TRecordTarget t;
    // Both rows are fixed at 1, so the number of visits comes from the minute length alone.
    TSearchSpec s = TwoRows(smRs1k, false, 1, 1, 0, 1, 1, 0);
    s.TickSweep = c.Tick;
    s.Start[0] = Currency(5);
    s.End[0] = Currency(15);
    s.Step[0] = Currency(c.Step);
    EXPECT_EQ(Walk(s, t).All.size(), c.Want) << c.Name;
  }
}

// The combination that answers false is still counted, hence 3 out of a possible 10000.
TEST(OptimiserSearch, AFalseAnswerStopsTheWalk) {
  TRecordTarget t;
  int seen = 0;
  const int64_t n = EnumerateCandidates(TwoRows(smRs1k, true, 1, 100, 1, 1, 100, 1), t, [&](const TCandidate&) {
    return ++seen < 3;
  });
  EXPECT_EQ(n, 3);
  EXPECT_EQ(seen, 3);
}

// Row 1 is valid and stays as it is. Row 2 ends below its start, so its step is cleared and it
// remains at 10. Row 3 has a negative step and is pinned to the current value.
TEST(OptimiserSearch, NormalisedRangesFixNegativeStepsAndEmptyRanges) {
  TSearchSpec s;
  s.Start = {Currency(), Currency(5), Currency(10), Currency(3), Currency(1)};
  s.End = {Currency(), Currency(15), Currency(5), Currency(9), Currency(9)};
  s.Step = {Currency(), Currency(5), Currency(1), Currency(-1), Currency(2)};
  NormaliseRanges(s, {Currency(), Currency(), Currency(), Currency(7), Currency()}, 1);
  EXPECT_EQ(s.Step[1], Currency(5));
  EXPECT_EQ(s.Step[2], Currency());  // end below start
  EXPECT_EQ(s.Start[3], Currency(7));  // fixed at the current value
  // The negative step is left in place as the mark of a fixed row; only the start value changes.
  EXPECT_EQ(s.Step[3], Currency(-1));
  EXPECT_EQ(s.Step[4], Currency(2));
}

}  // namespace
