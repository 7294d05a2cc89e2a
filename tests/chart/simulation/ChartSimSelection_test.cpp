// The signal selection: exclusive groups, the strict set, the per-bar and
// HL-only queries, candidate items, search kinds and the rule-mode values.

#include "ChartFixture.h"
#include "chart/simulation/SimSelectionTables.h"

namespace {

using SimSelectionTest = ChartTest;

// CanAddSim tells whether a signal may join those already chosen. Two signals of one group exclude
// each other whichever side is asked and whichever side is chosen, so all four combinations are
// tried for each pair in both orders. A signal never blocks itself or its own other side.
TEST_F(SimSelectionTest, CanAddSimOverBothSidesOfEveryExclusiveGroup) {
  int groups = 0;
  for (const TSimGroup& g : ExclusiveSimGroups()) {
    ++groups;
    for (TSimItem a : g) {
      // Groups can hold smNone as filler; it is no signal and has no pair to test.
      if (a == smNone) continue;
      const TSimItem aSell = GetPairSimItem(a);
      EXPECT_TRUE(CanAddSim(a, {a, aSell})) << SimItemToStr(a).toStdString() << " with itself";
      for (TSimItem b : g) {
        if (b == smNone || b == a) continue;
        const TSimItem bSell = GetPairSimItem(b);
        const std::string name = SimItemToStr(a).toStdString() + " against " + SimItemToStr(b).toStdString();
        EXPECT_FALSE(CanAddSim(a, {b})) << name;
        EXPECT_FALSE(CanAddSim(a, {bSell})) << name << " (sell)";
        EXPECT_FALSE(CanAddSim(aSell, {b})) << name << " (asked as sell)";
        EXPECT_FALSE(CanAddSim(aSell, {bSell})) << name << " (both sells)";
      }
    }
  }
  // Pins the size of the table. With an empty table the loops above would pass without testing
  // anything, and adding a group means changing this number.
  EXPECT_EQ(groups, 11);
  // Members of other groups and signals outside the groups do not block.
  EXPECT_TRUE(CanAddSim(smRs1k, {smSt1k, smSt2u, smIc1k}));
  // The set holds the signal's own sell side and two signals of another group. Those two would
  // exclude each other, but only the signal being asked for is tested against the set.
  EXPECT_TRUE(CanAddSim(smAv1k, {smAv1u, smRs1k, smRs2k}));
  EXPECT_TRUE(CanAddSim(smIc0k, {smIc1k, smIc2k}));  // smIc0k belongs to no group
}

// Every signal is chosen and volume is present, so with the strict argument true only the strict
// exclusion is left to make IsSim false. Its answer must then be the exact opposite of
// IsStrictExcluded.
TEST_F(SimSelectionTest, StrictSetHoldsBothSidesOfItsSignals) {
  const QStringList strictBuys = {"smDv1k", "smDv2k", "smDv3k", "smDv3Ik", "smTo1k", "smTrLnk", "smAw1k", "smShtk",
                                  "smS81k", "smS82k", "smS83k", "smSz1k",  "smKt1k", "smKt2k",  "smKt3k", "smYsmk"};
  TChartA chart;
  chart.IniMode = 29;
  chart.HasDk = true;
  for (int s = 2; s <= 255; ++s) chart.ItemSets[29].Simulations.Include(TSimItem(s));
  for (int s = 2; s <= 255; ++s) {
    const TSimItem sim = TSimItem(s);
    // The name list holds buys only. Numbers above smYsmk are sells and are looked up through
    // their buy side, which tests that both sides are treated alike.
    const TSimItem buy = s > smYsmk ? GetPairSimItem(sim) : sim;
    const bool strict = strictBuys.contains(SimItemToStr(buy));
    EXPECT_EQ(IsStrictExcluded(sim), strict) << SimItemToStr(sim).toStdString();
    EXPECT_EQ(chart.IsSim(sim, true), !strict) << SimItemToStr(sim).toStdString();
  }
  EXPECT_TRUE(IsStrictExcluded(smNone));
  // Volume signals count only on data with volume.
  chart.HasDk = false;
  for (TSimItem s : {smVo1k, smSv1k, smCv1k, smVo1u, smCv1u}) EXPECT_FALSE(chart.IsSim(s, true));
  EXPECT_TRUE(chart.IsSim(smOb2k, true));
}

// IsSimAt needs three things together: the signal is chosen in the set, its flag is set at the
// bar, and the bar lies within 0..FCdsHigh. Each of the false cases takes away one of them.
TEST_F(SimSelectionTest, FlagsAtABarAndTheHlOnlyTest) {
  TChartA chart;
  chart.IniMode = 29;
  chart.Datas.resize(3);
  chart.FCdsHigh = 2;
  chart.Datas[1].S().SimFlags[smRs1k] = true;
  chart.Datas[1].S().SimFlags[smRs1u] = true;
  chart.ItemSets[29].Simulations = {smRs1k};
  EXPECT_TRUE(chart.IsSimAt(smRs1k, 1));
  EXPECT_FALSE(chart.IsSimAt(smRs1u, 1)) << "flag set but not chosen";
  EXPECT_FALSE(chart.IsSimAt(smRs1k, 2)) << "chosen but no flag";
  EXPECT_FALSE(chart.IsSimAt(smRs1k, -1));
  EXPECT_FALSE(chart.IsSimAt(smRs1k, 3));
  // The three records and the flag of bar 1 are still there; the upper index alone decides that no
  // bar is loaded.
  chart.FCdsHigh = -1;
  EXPECT_FALSE(chart.IsSimAt(smRs1k, 1)) << "no bars loaded";

  // An HL signal on either side must be chosen. Exits and the wait-and-see pair may stand beside
  // it, but one side of any other signal listed here is enough to make the answer false.
  const struct {
    const char* Name;
    TSimItems Sims;
    bool Want;
  } rows[] = {
      {"buy side alone", {smHl1k}, true},
      {"sell side alone", {smHl1u}, true},
      {"both sides with exits and the wait-and-see pair", {smHl1k, smHl1u, smKt1k, smKt3u, smYsmk, smYsmu}, true},
      {"with a second signal", {smHl1k, smRs1k}, false},
      {"with a second signal's sell side", {smHl1k, smDv1u}, false},
      {"with the last counted signal", {smHl1u, smHe1k}, false},
      {"without the band", {smRs1k}, false},
      {"nothing chosen", {}, false},
  };
  for (const auto& r : rows) {
    chart.ItemSets[29].Simulations = r.Sims;
    EXPECT_EQ(chart.IsHlOnly(), r.Want) << r.Name;
  }
}

// For sets 0 and 1 the answer comes from the process-wide slot of the chart's style with the same
// number, not from the chart's own set: chiMACD stands in ItemSets[0] and is still refused for set
// 0. Set 33 accepts chiSto1, which this test puts in no slot.
TEST_F(SimSelectionTest, CandidateItemsBySet) {
  TChartA chart;
  chart.Style = chtDay;
  ChtSlots[chtDay][0].ChtIndexs = {chiRSI1};
  ChtSlots[chtDay][1].ChtIndexs = {chiMACD};
  chart.ItemSets[0].ChtIndexs = {chiMACD};  // the chart's own set does not count
  const struct {
    int Set;
    TChtItem Item;
    bool Want;
  } rows[] = {
      {0, chiRSI1, true},  {0, chiMACD, false}, {1, chiMACD, true},
      {1, chiRSI1, false}, {2, chiRSI1, true},  {33, chiSto1, true},
  };
  for (const auto& r : rows) {
    chart.IniMode = r.Set;
    EXPECT_EQ(chart.IsCandidateItem(r.Item), r.Want) << "set " << r.Set << " " << ChtItemToStr(r.Item).toStdString();
  }
}

// The kind replaces the whole selection of the set. Kinds 2, 3 and 4 leave one divergence item
// with both of its signals; 0, 1 and 5 leave nothing.
TEST_F(SimSelectionTest, SearchKindsChooseOneDivergenceBase) {
  TChartA chart;
  chart.IniMode = 30;
  const struct {
    int Kind;
    TChtItems Items;
    TSimItems Sims;
  } rows[] = {
      {0, {}, {}},
      {1, {}, {}},
      {2, {chiDvr1}, {smDv1k, smDv1u}},
      {3, {chiDvr2}, {smDv2k, smDv2u}},
      {4, {chiDvr3}, {smDv3k, smDv3u}},
      {5, {}, {}},
  };
  for (const auto& r : rows) {
    // Filled again for each row, so an empty result shows that the call cleared the set and not
    // that the row before had left it empty.
    chart.ItemSets[30].ChtIndexs = {chiMACD, chiRSI1};
    chart.ItemSets[30].Simulations = {smRs1k, smRs1u};
    chart.SetSearchKind(uint8_t(r.Kind));
    EXPECT_EQ(chart.ItemSets[30].ChtIndexs, r.Items) << "kind " << r.Kind;
    EXPECT_EQ(chart.ItemSets[30].Simulations, r.Sims) << "kind " << r.Kind;
  }
}

// The signal is changed in place. The rows sit on both edges of the range: 143 and 252 stay, 144
// and 251 are mapped. A sell outside the range, such as smDv1u, comes back as a sell, so the
// result is not always a buy.
TEST_F(SimSelectionTest, ToBuySimMapsOnlySells144To251) {
  const struct {
    TSimItem In, Out;
  } rows[] = {
      {smAv1Su, smAv1Su},                                      // 143 stays
      {smAv1u, smAv1k},                                        // 144
      {smRs1u, smRs1k},   {smHe1u, smHe1k}, {smSz1u, smSz1k},  // 251
      {smKt1u, smKt1u},   {smKt3u, smKt3u}, {smYsmu, smYsmu},  // 252..255 stay
      {smRs1k, smRs1k},   {smNone, smNone}, {smDv1u, smDv1u},
  };
  for (const auto& r : rows) {
    TSimItem s = r.In;
    TChartA::ToBuySim(s);
    EXPECT_EQ(s, r.Out) << SimItemToStr(r.In).toStdString();
  }
}

// GetSimParam returns the value of the signal's field and passes its highest value back through
// max; a signal without a field gives 0 for both. Sells go through the same mapping as ToBuySim,
// so smRs1u reads the buy's field while smAv1Su, number 143, finds none. Some fields, such as
// Rsi1GJ and FrcD1, answer only when AAll is true.
TEST_F(SimSelectionTest, RuleModeValuesReadAndWriteTheirField) {
  TChartA chart;
  chart.IniMode = 29;
  // A reference to the set the chart uses in this mode, so values written through SetSimParam
  // further down can be read from p.
  TChartParam& p = chart.CodeParams[0];
  p.SvrD = 4;
  p.FrcD1 = 6;
  p.DmiD0 = 2;
  p.SinneD = 1;
  p.Rsi1GJ = 3;
  p.CanAvC = 2;
  p.Av1SGJ = 5;
  p.MacdSg = 1;
  const struct {
    const char* Name;
    TSimItem Sim;
    bool All;
    int Value, Max;
  } rows[] = {
      {"SVR", smSv1k, true, 4, 11},
      {"SVR without AAll", smSv1u, false, 4, 11},
      {"fractal", smFrc1k, true, 6, 7},
      {"fractal without AAll", smFrc1k, false, 0, 0},
      {"modified DMI", smDmAu, true, 2, 3},
      {"new-value bars", smSi1k, true, 1, 2},
      {"RSI sell reads the buy's field", smRs1u, true, 3, 5},
      {"RSI without AAll", smRs1k, false, 0, 0},
      {"averaged candles", smCa1u, false, 2, 3},
      {"averaged candles share one field", smCa2k, false, 2, 3},
      {"multi-period averaged candles", smCaS1u, false, 2, 3},
      {"MACD family shares MacdSg", smMa3u, true, 1, 1},
      {"slope of average 1 sell 143 is not mapped", smAv1Su, true, 0, 0},
      {"slope of average 1 buy", smAv1Sk, true, 5, 5},
      {"exit 252 is not mapped", smKt1u, true, 0, 0},
      {"signal without a field", smDm1k, true, 0, 0},
  };
  for (const auto& r : rows) {
    // Starts at -1, which is no valid maximum, so an expected 0 proves that the call wrote it.
    int max = -1;
    EXPECT_EQ(chart.GetSimParam(r.Sim, max, r.All), r.Value) << r.Name;
    EXPECT_EQ(max, r.Max) << r.Name;
  }

  // Every row's signals, asked from either side, reach the row's own field.
  for (const TSimParamRow& row : SimParamRows()) {
    for (TSimItem sim : row.Sims) {
      if (sim == smNone) continue;
      const TSimItem sell = GetPairSimItem(sim);
      // The write goes through the sell side where that side is mapped, and the value is read back
      // through the signal in the table. Sells below 144 are not mapped, so there the signal
      // itself is used.
      const TSimItem asked = sell >= 144 ? sell : sim;
      chart.SetSimParam(asked, row.Max);
      int max = -1;
      EXPECT_EQ(chart.GetSimParam(sim, max, true), row.Max) << row.Key;
      EXPECT_EQ(chart.GetParam().*(row.Field), row.Max) << row.Key;
      EXPECT_EQ(max, row.Max) << row.Key;
      // Several signals can share one field. Without going back to 0, the next one would find the
      // maximum already there and pass even if its own write did nothing.
      chart.SetSimParam(sim, 0);
    }
  }

  chart.SetSimParam(smRs1u, 4);
  EXPECT_EQ(p.Rsi1GJ, 4);
  chart.SetSimParam(smSv1k, 9);
  EXPECT_EQ(p.SvrD, 9);
  // A copy, not a reference, so the comparisons below set the live values against those from
  // before the two calls.
  const TChartParam before = p;
  chart.SetSimParam(smDm1k, 2);  // no field: nothing changes
  chart.SetSimParam(smAv1Su, 1);
  EXPECT_EQ(chart.GetParam().Av1SGJ, before.Av1SGJ);
  EXPECT_EQ(chart.GetParam().DmiD0, before.DmiD0);
}

}  // namespace
