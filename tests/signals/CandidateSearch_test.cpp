// The candidate search on scripted evaluations: the rule-mode variants of a
// signal, which evaluations become rows, the divergence bases, the kinds
// that search nothing, what is put back when an evaluation throws, and that
// a remembered search never stands in for scripted evaluations.

#include "signals/CandidateSearch.h"

#include <stdexcept>

#include "ScriptedEvaluator.h"
#include "chart/ChartFixture.h"

namespace {

// A view whose chart can be hidden; it records the visibility changes.
class TVisibleView : public TRecordingView {
 public:
  bool ChartVisible() override { return Visible; }
  void SetChartVisible(bool on) override {
    Visible = on;
    Calls << (on ? "shown" : "hidden");
  }
  bool Visible = true;
};

class CandidateSearchTest : public ChartTest {
 protected:
  // A daily chart on the per-code set 29 (its item sets are the chart's).
  static void OnCodeSet(TChartA& C) {
    C.Style = chtDay;
    C.IniMode = 29;
    C.HasDk = true;
  }
};

TEST_F(CandidateSearchTest, SignalVariantsAreEvaluatedAndTheRuleModeComesBack) {
  TChartA chart;
  OnCodeSet(chart);
  chart.GetParam().Rsi1GJ = 3;
  const TItemSetRec before = chart.GetItemSets();
  TScriptedEvaluator eval;
  // The RSI signal gives 1 + its rule mode buys and one sell; the average
  // signal a single buy (too few for a row); every other signal nothing.
  eval.Script = [](TChartA& C, TEvalKind) {
    const TSimItem s = SoleBuy(C);
    if (s == smRs1k) SetTotals(C, 1 + C.GetParam().Rsi1GJ, 1, Currency(C.GetParam().Rsi1GJ), Currency(1));
    if (s == smAv1k) SetTotals(C, 1, 0, Currency(50));
  };
  ASSERT_TRUE(SearchCandidates(chart, 1, false, eval));

  ASSERT_EQ(chart.ScreList.size(), 6u);
  for (int p = 0; p <= 5; ++p) {
    const TScreRec& row = chart.ScreList[size_t(p)];
    SCOPED_TRACE(p);
    EXPECT_EQ(row.Sim, smRs1k);
    EXPECT_EQ(row.PairSim, smRs1u);
    EXPECT_EQ(row.Item, chiNone);
    EXPECT_EQ(row.Param, p);
    EXPECT_EQ(row.BuyCnt, 1 + p);
    EXPECT_EQ(row.SellCnt, 1);
    EXPECT_EQ(row.Total, Currency(p + 1));
    EXPECT_FALSE(row.Taken);
    EXPECT_FALSE(row.Name.isEmpty());
  }
  // Six redraws of the RSI pair, each with the searching flag held; the
  // rule mode and the item sets are as before.
  EXPECT_EQ(eval.CallsWith({smRs1k, smRs1u}), 6);
  for (const TEvalCall& c : eval.Calls)
    if (c.Sims == TSimItems{smRs1k, smRs1u}) EXPECT_TRUE(c.Searching && c.Kind == TEvalKind::Redraw);
  EXPECT_EQ(chart.GetParam().Rsi1GJ, 3);
  EXPECT_FALSE(chart.Search.Searching);
  EXPECT_TRUE(chart.GetItemSets() == before);
  EXPECT_TRUE(chart.MajorityVote);
  // The first redraw shows the trend and cloud items; the signals are then
  // evaluated without items; strict signals never.
  ASSERT_FALSE(eval.Calls.empty());
  EXPECT_TRUE((eval.Calls[0].Items == TChtItems{chiTrend, chiSenkA, chiSenkB, chiVec, chiCaAvs}));
  EXPECT_TRUE(eval.Calls[1].Items.IsEmpty());
  EXPECT_EQ(eval.CallsWith({smDv1k, smDv1u}) + eval.CallsWith({smKt1k, smKt1u}) + eval.CallsWith({smTrLnk, smTrLnu}),
            0);
  // A signal without a rule mode is computed once, by the signal step alone.
  EXPECT_EQ(eval.CallsWith({smIc0k, smIc0u}), 1);
}

TEST_F(CandidateSearchTest, OnlyChosenSignalsOfTheStyleSetKeepTheirRuleMode) {
  TChartA chart;
  chart.Style = chtDay;
  chart.IniMode = 0;
  chart.HasDk = false;
  ChtSlots[chtDay][0].Simulations = {smRs1k, smRs1u, smVo1k, smDv1k, smAv1k};
  chart.GetParam().Rsi1GJ = 4;
  TScriptedEvaluator eval;
  eval.Script = [](TChartA& C, TEvalKind) {
    if (SoleBuy(C) != smNone) SetTotals(C, 2, 1, Currency(1));
  };
  ASSERT_TRUE(SearchCandidates(chart, 1, true, eval));
  // The volume signal without volume and the strict divergence stay out.
  ASSERT_EQ(chart.ScreList.size(), 2u);
  EXPECT_EQ(chart.ScreList[0].Sim, smAv1k);
  EXPECT_EQ(chart.ScreList[1].Sim, smRs1k);
  EXPECT_EQ(chart.ScreList[1].Param, 4);  // the rule mode in use
  EXPECT_EQ(eval.CallsWith({smRs1k, smRs1u}), 1);
  EXPECT_EQ(chart.GetParam().Rsi1GJ, 4);
}

// A remembered search stands only for the chart's own computations: scripted
// evaluations are asked every time.
TEST_F(CandidateSearchTest, ScriptedEvaluationsAreNeverTakenFromARememberedSearch) {
  TChartA chart;
  chart.Style = chtDay;
  chart.IniMode = 0;
  ChtSlots[chtDay][0].Simulations = {smRs1k, smRs1u, smAv1k};
  TScriptedEvaluator eval;
  int calls = 0;
  eval.Script = [&calls](TChartA& C, TEvalKind) {
    ++calls;
    if (SoleBuy(C) != smNone) SetTotals(C, 2, 1, Currency(calls));
  };
  TCandidateReuse reuse(chart);
  ASSERT_TRUE(SearchCandidates(chart, 1, true, eval));
  const int first = calls;
  ASSERT_TRUE(SearchCandidates(chart, 1, true, eval));
  EXPECT_EQ(calls, 2 * first);
  EXPECT_EQ(reuse.Reused(), 0);
  EXPECT_GT(chart.ScreList.back().Total, Currency(first));  // the second search's own totals
}

TEST_F(CandidateSearchTest, KindsWithoutSearchGiveAnEmptyList) {
  for (uint8_t kind : {uint8_t(0), uint8_t(5), uint8_t(255)}) {
    SCOPED_TRACE(int(kind));
    TChartA chart;
    OnCodeSet(chart);
    chart.ScreList.resize(3);
    TScriptedEvaluator eval;
    EXPECT_FALSE(SearchCandidates(chart, kind, false, eval));
    EXPECT_TRUE(chart.ScreList.empty());
    EXPECT_TRUE(eval.Calls.empty());
  }
}

TEST_F(CandidateSearchTest, DivergenceBasesAreWalkedInOrder) {
  struct TCase {
    const char* Name;
    uint8_t Kind;
    bool DekiSk;
    TChtItem Dvr;
    TSimItem DvSim;
  };
  const TCase cases[] = {
      {"kind 2 without the volume base", 2, false, chiDvr1, smDv1k},
      {"kind 3 with the volume base", 3, true, chiDvr2, smDv2k},
      {"kind 4 with the volume base", 4, true, chiDvr3, smDv3k},
  };
  ASSERT_EQ(DivergenceBaseItems().size(), 82u);
  ASSERT_EQ(DivergenceBaseItems().back(), chiDeki);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TChartA chart;
    OnCodeSet(chart);
    chart.GetParam().DekiSk = c.DekiSk;
    TScriptedEvaluator eval;
    int n = 0;
    eval.Script = [&n](TChartA& C, TEvalKind) { SetTotals(C, 0, 0, Currency(++n)); };
    ASSERT_TRUE(SearchCandidates(chart, c.Kind, false, eval));
    const size_t expected = c.DekiSk ? 82 : 81;
    ASSERT_EQ(chart.ScreList.size(), expected);
    ASSERT_EQ(eval.Calls.size(), expected);
    for (size_t r = 0; r < expected; ++r) {
      const TChtItem item = DivergenceBaseItems()[r];
      EXPECT_EQ(chart.ScreList[r].Item, item);
      EXPECT_EQ(chart.ScreList[r].Sim, smNone);
      EXPECT_EQ(chart.ScreList[r].Total, Currency(int(r) + 1));
      // Each base is computed with the divergence of the kind, alone.
      EXPECT_TRUE((eval.Calls[r].Items == TChtItems{c.Dvr, item}));
      EXPECT_TRUE((eval.Calls[r].Sims == TSimItems{c.DvSim, GetPairSimItem(c.DvSim)}));
    }
  }
}

TEST_F(CandidateSearchTest, OnlyChosenBasesOfTheStyleSet) {
  TChartA chart;
  chart.Style = chtDay;
  chart.IniMode = 0;
  ChtSlots[chtDay][0].ChtIndexs = {chiRSI1, chiMACD, chiDeki};
  TScriptedEvaluator eval;
  ASSERT_TRUE(SearchCandidates(chart, 2, true, eval));
  ASSERT_EQ(chart.ScreList.size(), 2u);  // the volume base needs DekiSk
  EXPECT_EQ(chart.ScreList[0].Item, chiMACD);
  EXPECT_EQ(chart.ScreList[1].Item, chiRSI1);
}

TEST_F(CandidateSearchTest, AThrowingEvaluationRestoresTheChartAndKeepsTheRows) {
  TVisibleView view;
  TChartA chart;
  chart.SetView(&view);
  OnCodeSet(chart);
  chart.GetItemSets().ChtIndexs = {chiAv1, chiRSI1};
  chart.GetItemSets().Simulations = {smMa1k, smMa1u};
  chart.GetParam().Hma1GJ = 2;
  const TItemSetRec before = chart.GetItemSets();
  TScriptedEvaluator eval;
  // Every signal evaluation gives a row; the third variant of the Hull
  // signal fails.
  int hull = 0;
  eval.Script = [&hull](TChartA& C, TEvalKind) {
    const TSimItem s = SoleBuy(C);
    if (s == smHm1k && ++hull == 3) throw std::runtime_error("evaluation failed");
    if (s != smNone) SetTotals(C, 1, 1, Currency(1));
  };
  EXPECT_THROW(SearchCandidates(chart, 1, false, eval), std::runtime_error);
  EXPECT_TRUE(chart.GetItemSets() == before);
  EXPECT_EQ(chart.GetParam().Hma1GJ, 2);
  EXPECT_TRUE(chart.MajorityVote);
  EXPECT_TRUE(view.Visible);
  EXPECT_EQ(view.Calls.filter(QStringLiteral("hidden")).size(), 1);
  EXPECT_EQ(view.Calls.last(), QStringLiteral("busy-"));
  // The rows before the failure stay; the failing variant has none.
  ASSERT_FALSE(chart.ScreList.empty());
  EXPECT_EQ(chart.ScreList.back().Sim, smHm1k);
  EXPECT_EQ(chart.ScreList.back().Param, 1);
  chart.SetView(nullptr);
}

}  // namespace
