// Building the automatic sets on scripted evaluations: set 0 from the best
// candidate rows and by the classic search, the signals of set 1, the shown
// items of set 0 and the exclusive item pairs.

#include "signals/SearchSets.h"

#include <functional>
#include <map>

#include "ScriptedEvaluator.h"
#include "chart/ChartFixture.h"
#include "datastore/chartsettings/ParamDefaults.h"

namespace {

// Items 0..8: the shown-item derivation never drops them.
TChtItems LowItems() {
  TChtItems low;
  for (int i = 0; i < 9; ++i) low.Include(TChtItem(i));
  return low;
}

struct TOutcome {
  int Signals;  // buys + sells of the evaluation
  int Total;    // buy profit (the sell profit stays 0)
};
using TOutcomes = std::map<int, TOutcome>;  // by buy signal or item

class SearchSetsTest : public ChartTest {
 protected:
  // A daily chart on set 0 whose style set allows the signals of AOutcomes;
  // each signal evaluated alone gives its outcome.
  void Prepare(TChartA& C, TScriptedEvaluator& E, const TOutcomes& AOutcomes) {
    C.Style = chtDay;
    C.IniMode = 0;
    C.HasDk = true;
    TSimItems allowed;
    for (const auto& [sim, o] : AOutcomes) {
      allowed.Include(TSimItem(sim));
      allowed.Include(GetPairSimItem(TSimItem(sim)));
    }
    ChtSlots[chtDay][0].Simulations = allowed;
    E.Script = [AOutcomes](TChartA& Ch, TEvalKind) {
      const auto it = AOutcomes.find(SoleBuy(Ch));
      if (it != AOutcomes.end()) SetTotals(Ch, it->second.Signals, 0, Currency(it->second.Total));
    };
  }
  static TSimItems Pairs(std::initializer_list<TSimItem> ABuys) {
    TSimItems s;
    for (TSimItem b : ABuys) {
      s.Include(b);
      s.Include(GetPairSimItem(b));
    }
    return s;
  }
};

TEST_F(SearchSetsTest, BestSignalRowsMakeSetZero) {
  struct TCase {
    const char* Name;
    TOutcomes Outcomes;
    int Count;
    std::initializer_list<TSimItem> Picked;
  };
  const TCase cases[] = {
      {"highest totals first", {{smAv1k, {2, 5}}, {smRs1k, {2, 7}}, {smCi1k, {2, 3}}}, 2, {smRs1k, smAv1k}},
      {"the first row on equal totals", {{smAv1k, {2, 4}}, {smHm1k, {3, 7}}, {smRs1k, {2, 7}}}, 1, {smHm1k}},
      {"no total above zero picks nothing", {{smAv1k, {2, 0}}, {smRs1k, {2, -3}}}, 3, {}},
      {"more than six signals never", {{smAv1k, {7, 9}}, {smRs1k, {6, 2}}}, 1, {smRs1k}},
      {"fewer rows than picks take them all", {{smAv1k, {2, 1}}, {smRs1k, {2, 2}}}, 50, {smAv1k, smRs1k}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TChartA chart;
    TScriptedEvaluator eval;
    Prepare(chart, eval, c.Outcomes);
    BuildBestSet(chart, 1, c.Count, eval);
    EXPECT_TRUE(chart.GetItemSets().Simulations == Pairs(c.Picked));
    int taken = 0;
    for (const TScreRec& row : chart.ScreList) taken += row.Taken ? 1 : 0;
    EXPECT_EQ(taken, int(c.Picked.size()));
  }
}

TEST_F(SearchSetsTest, NoCandidateRowsLeaveSetZeroAsItWas) {
  TChartA chart;
  TScriptedEvaluator eval;
  Prepare(chart, eval, {{smAv1k, {1, 9}}});
  chart.GetItemSets().Simulations = {smSt1k, smSt1u};
  chart.GetItemSets().ChtIndexs = {chiSto1};
  const TItemSetRec before = chart.GetItemSets();
  BuildBestSet(chart, 1, 3, eval);
  EXPECT_TRUE(chart.ScreList.empty());
  EXPECT_TRUE(chart.GetItemSets() == before);
}

TEST_F(SearchSetsTest, DivergenceKindFourTakesBasesOfAnyCountAndTheLowerOfAPair) {
  TChartA chart;
  chart.Style = chtDay;
  chart.IniMode = 0;
  ChtSlots[chtDay][0].ChtIndexs = {chiRSI1, chiRSI2, chiMACD, chiCci1};
  ChtItemSets[chtDay] = {chiGMMA};
  TScriptedEvaluator eval;
  const std::map<TChtItem, TOutcome> outcomes = {
      {chiRSI1, {40, 5}}, {chiRSI2, {3, 6}}, {chiMACD, {2, 1}}, {chiCci1, {2, -1}}};
  eval.Script = [&outcomes](TChartA& C, TEvalKind) {
    for (const auto& [item, o] : outcomes)
      if (C.GetItemSets().ChtIndexs.Contains(item)) SetTotals(C, o.Signals, 0, Currency(o.Total));
  };
  BuildBestSet(chart, 4, 3, eval);
  // RSI2, RSI1 and MACD are picked; of the RSI pair the first stays; the
  // divergence of kind 3 and the required items come in.
  EXPECT_TRUE((chart.GetItemSets().ChtIndexs == TChtItems{chiDvr3, chiRSI1, chiMACD, chiGMMA}));
  EXPECT_TRUE((chart.GetItemSets().Simulations == TSimItems{smDv3k, smDv3u}));
}

TEST_F(SearchSetsTest, MajorityTakesTheBestRowsInOrder) {
  struct TCase {
    const char* Name;
    int TasuCnt;
    std::initializer_list<TSimItem> Expected;
  };
  const TCase cases[] = {
      {"the two highest, equal totals in list order", 2, {smHm1k, smRs1k}},
      {"fewer rows than asked take all", 10, {smAv1k, smHm1k, smRs1k, smCi1k}},
      {"none asked", 0, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TChartA chart;
    TScriptedEvaluator eval;
    Prepare(chart, eval, {{smAv1k, {2, 1}}, {smHm1k, {2, 5}}, {smRs1k, {2, 5}}, {smCi1k, {2, 3}}});
    chart.IniMode = 1;
    ChtSlots[chtDay][1].Simulations = ChtSlots[chtDay][0].Simulations;
    EXPECT_TRUE(BuildMajoritySims(chart, c.TasuCnt, eval) == Pairs(c.Expected));
    // The candidate list keeps its evaluation order.
    ASSERT_EQ(chart.ScreList.size(), 4u);
    EXPECT_EQ(chart.ScreList[0].Sim, smAv1k);
  }
}

TEST_F(SearchSetsTest, ShownItemsOfSetZero) {
  const TSimThRec& th = ChtSimThs[chtDay][0];
  const TChtItems rsiNeeds = SignalChtItems(th, smRs1k);
  struct TCase {
    const char* Name;
    TChtItems Required;
    TChtItems Stored;
    TChtItems Expected;
  };
  const TCase cases[] = {
      {"the signal's items that the style set holds", {chiGMMA}, rsiNeeds, rsiNeeds + TChtItems{chiGMMA}},
      {"items the style set lacks are dropped", {}, {}, rsiNeeds * LowItems()},
      {"an average's base line brings its lines",
       {chiAv1B},
       rsiNeeds + TChtItems{chiAv1, chiAv1E},
       rsiNeeds + TChtItems{chiAv1B, chiAv1, chiAv1E}},
      {"not while the cloud is shown",
       {chiAv1B, chiIchi},
       rsiNeeds + TChtItems{chiAv1, chiAv1E},
       rsiNeeds + TChtItems{chiAv1B, chiIchi}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TChartA chart;
    chart.Style = chtDay;
    chart.IniMode = 0;
    ChtItemSets[chtDay] = c.Required;
    ChtSlots[chtDay][0].ChtIndexs = c.Stored;
    chart.GetItemSets().Simulations = {smRs1k, smRs1u};
    chart.GetItemSets().ChtIndexs = {chiMACD};
    DeriveShownItems(chart);
    EXPECT_TRUE(chart.GetItemSets().ChtIndexs == c.Expected);
  }
}

TEST_F(SearchSetsTest, ExclusiveItemPairsKeepTheLowerItem) {
  struct TCase {
    const char* Name;
    TChtItems Shown;
    TChtItems Expected;
  };
  const TCase cases[] = {
      {"both RSI lines", {chiRSI1, chiRSI2, chiMACD}, {chiRSI1, chiMACD}},
      {"the upper one alone stays", {chiRSI2}, {chiRSI2}},
      {"every pair at once",
       {chiStc1, chiStc2, chiVd1, chiVd2, chiRCI1, chiRCI2, chiSto1, chiSto2, chiR1, chiR2, chiUo1, chiUo2, chiSRoc1,
        chiSRoc2, chiCci1, chiCci2, chiCo1, chiCo2},
       {chiStc1, chiVd1, chiRCI1, chiSto1, chiR1, chiUo1, chiSRoc1, chiCci1, chiCo1}},
      {"items outside the pairs stay", {chiAv1, chiGMMA, chiDeki}, {chiAv1, chiGMMA, chiDeki}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TChtItems items = c.Shown;
    ResolveExclusiveItems(items);
    EXPECT_TRUE(items == c.Expected);
  }
}

// The classic search on additive totals: each chosen signal adds its value
// and fires its count; the lowest and highest closes are per signal.
TEST_F(SearchSetsTest, ClassicSearchPicksSweepsAndPrunes) {
  struct TSig {
    int Fires;
    int Value;
    int Close;  // lowest close of a buy, highest of a sell
  };
  const std::map<TSimItem, TSig> sigs = {
      {smAv1k, {3, 5, 90}},  {smAv1u, {2, 4, 120}},  // first picks
      {smRs1k, {7, 10, 80}}, {smRs1u, {0, 0, 0}},    // fires too often alone / never
      {smMa1k, {2, -1, 90}}, {smMa1u, {5, 2, 110}},  // a tie on the lowest close; a later addition
      {smHm1k, {1, 0, 95}},  {smHm1u, {0, 0, 0}},    // adds nothing: in and out while ties count
  };
  TChartA chart;
  chart.Style = chtDay;
  chart.IniMode = 0;
  chart.HasDk = true;
  TSimItems allowed;
  for (const auto& [s, v] : sigs) allowed.Include(s);
  ChtSlots[chtDay][0].Simulations = allowed;
  ChtSlots[chtDay][0].ChtIndexs.Clear();
  TScriptedEvaluator eval;
  eval.Script = [&sigs](TChartA& C, TEvalKind) {
    TSimTotals& t = C.SimTotals;
    for (const auto& [s, v] : sigs) {
      if (!C.GetItemSets().Simulations.Contains(s)) continue;
      const bool buy = s <= 127;
      t.SigCnts[s] = v.Fires;
      (buy ? t.LowClose : t.HighClose)[s] = Currency(v.Close);
      (buy ? t.BuySigTotal : t.SellSigTotal) += v.Fires;
      t.RateSum[buy ? ssLong : ssShort] += Currency(v.Value);
    }
  };
  BuildClassicSet(chart, eval);

  // The first combined evaluation holds the picks: both buys at the lowest
  // close 90 and the sell at the highest close; the RSI buy fired 7 times.
  const int alone = 4;  // one evaluation per allowed buy
  ASSERT_GT(int(eval.Calls.size()), alone);
  EXPECT_TRUE((eval.Calls[size_t(alone)].Sims == TSimItems{smAv1k, smMa1k, smAv1u}));
  // The sweeps drop the losing MACD buy and take its sell; the Hull buy
  // comes and goes while equal totals count and stays out; nothing else
  // raises the total.
  EXPECT_TRUE((chart.GetItemSets().Simulations == TSimItems{smAv1k, smAv1u, smMa1u}));
  EXPECT_TRUE(eval.CallsWith({smAv1k, smAv1u, smMa1u, smHm1k}) >= 3);
  // Shown items follow the chosen signals within the style set.
  TChtItems expected;
  AddSignalChtItems(ChtSimThs[chtDay][0], chart.GetItemSets().Simulations, expected);
  expected *= LowItems();
  EXPECT_TRUE(chart.GetItemSets().ChtIndexs == expected);
}

}  // namespace

namespace {

// The classic search's stop rule on additive totals: rounds go on, each
// allowing fewer firings, while the decisions of the round's last
// evaluation stay many (more than 10 on a side after the first round, more
// than 20 in all after later ones). Every round starts with one evaluation
// of the choice so far, and the pruning with one more.
TEST_F(SearchSetsTest, ClassicSearchRoundsStopWhenTheDecisionsAreFew) {
  struct TSig {
    TSimItem Sim;
    int Fires, Value, Close;
  };
  struct TCase {
    const char* Name;
    std::vector<TSig> Sigs;
    TSimItems Final;
    int FinalCalls;  // the first pick's own evaluation, rounds, pruning
  } cases[] = {
      {"few decisions: one round",
       {{smAv1k, 3, 5, 90}, {smAv1u, 2, 4, 120}},
       TSimItems{smAv1k, smAv1u},
       3},
      {"more than 10 buys, 18 in all: a second round",
       {{smAv1k, 6, 5, 90}, {smAv1u, 6, 4, 120}, {smRs1k, 6, 3, 100}, {smRs1u, 0, 0, 0}},
       TSimItems{smAv1k, smAv1u, smRs1k},
       3},
      {"many decisions after every round: all six rounds",
       {{smAv1k, 6, 5, 90},
        {smAv1u, 6, 4, 120},
        {smRs1k, 6, 3, 100},
        {smRs1u, 6, 2, 110},
        {smSt1k, 6, 3, 100},
        {smSt1u, 6, 2, 110}},
       TSimItems{smAv1k, smAv1u, smRs1k, smRs1u, smSt1k, smSt1u},
       7},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TChartA chart;
    chart.Style = chtDay;
    chart.IniMode = 0;
    chart.HasDk = true;
    TSimItems allowed;
    for (const TSig& s : c.Sigs) allowed.Include(s.Sim);
    ChtSlots[chtDay][0].Simulations = allowed;
    ChtSlots[chtDay][0].ChtIndexs.Clear();
    TScriptedEvaluator eval;
    const std::vector<TSig> sigs = c.Sigs;
    eval.Script = [sigs](TChartA& C, TEvalKind) {
      TSimTotals& t = C.SimTotals;
      for (const TSig& s : sigs) {
        if (!C.GetItemSets().Simulations.Contains(s.Sim)) continue;
        const bool buy = s.Sim <= 127;
        t.SigCnts[s.Sim] = s.Fires;
        (buy ? t.LowClose : t.HighClose)[s.Sim] = Currency(s.Close);
        (buy ? t.BuySigTotal : t.SellSigTotal) += s.Fires;
        t.RateSum[buy ? ssLong : ssShort] += Currency(s.Value);
      }
    };
    BuildClassicSet(chart, eval);
    EXPECT_TRUE(chart.GetItemSets().Simulations == c.Final);
    EXPECT_EQ(eval.CallsWith(c.Final), c.FinalCalls);
  }
}

}  // namespace

namespace {

// The pruning on totals that are not additive: each chosen signal in turn
// is tried without; it stays out when the total is not below that of the
// whole choice, which stays the measure even after a removal raised it.
TEST_F(SearchSetsTest, PruningKeepsTheWholeChoicesTotalAsItsMeasure) {
  using TTotal = std::function<int(const TSimItems&)>;
  const auto has = [](const TSimItems& s, TSimItem i) { return s.Contains(i) ? 1 : 0; };
  struct TCase {
    const char* Name;
    TTotal Total;
    TSimItems Final;
  } cases[] = {
      {"each signal adds: all stay",
       [&](const TSimItems& s) { return 5 * has(s, smAv1k) + 3 * has(s, smRs1k) + 2 * has(s, smSt1u); },
       TSimItems{smAv1k, smRs1k, smSt1u}},
      {"a signal that adds nothing goes, also when the total only stays equal",
       [&](const TSimItems& s) { return 5 * has(s, smAv1k) + 2 * has(s, smSt1u); },
       TSimItems{smAv1k, smSt1u}},
      {"the first removal raises the total; the next is measured against the whole choice",
       [&](const TSimItems& s) {
         const bool a = s.Contains(smAv1k), r = s.Contains(smRs1k), t = s.Contains(smSt1u);
         if (a && r && t) return 10;
         if (!a && r && t) return 12;
         if (!a && !r && t) return 11;
         return 0;
       },
       TSimItems{smSt1u}},
      {"a removal that lowers the total is undone; later ones are tried without the signals gone",
       [&](const TSimItems& s) {
         const bool a = s.Contains(smAv1k), r = s.Contains(smRs1k), t = s.Contains(smSt1u);
         return r && (!a || t) ? 5 : 3;
       },
       TSimItems{smRs1k}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TChartA chart;
    chart.Style = chtDay;
    chart.IniMode = 0;
    chart.GetItemSets().Simulations = TSimItems{smAv1k, smRs1k, smSt1u};
    TScriptedEvaluator eval;
    const TTotal total = c.Total;
    eval.Script = [total](TChartA& C, TEvalKind) { SetTotals(C, 1, 1, Currency(total(C.GetItemSets().Simulations))); };
    PruneSims(chart, eval);
    EXPECT_TRUE(chart.GetItemSets().Simulations == c.Final);
    // The whole choice, then one evaluation without each chosen signal in
    // turn, in signal order.
    ASSERT_EQ(eval.Calls.size(), 4u);
    EXPECT_TRUE((eval.Calls[0].Sims == TSimItems{smAv1k, smRs1k, smSt1u}));
    for (size_t k = 1; k < eval.Calls.size(); ++k) EXPECT_EQ(eval.Calls[k].Kind, TEvalKind::SimCalc);
    EXPECT_FALSE(eval.Calls[1].Sims.Contains(smAv1k));
    EXPECT_FALSE(eval.Calls[2].Sims.Contains(smRs1k));
    EXPECT_FALSE(eval.Calls[3].Sims.Contains(smSt1u));
  }
}

}  // namespace
