// Membership tests on the current parameter set, with the volume condition.

#include "ChartFixture.h"

namespace {

using ItemTests = ChartTest;

TEST_F(ItemTests, ItemsCountOnlyInTheCurrentSetAndVolumeItemsNeedVolume) {
  TChartA chart;
  chart.IniMode = 30;
  chart.ItemSets[30].ChtIndexs = {chiMACD, chiVo};
  chart.ItemSets[31].ChtIndexs = {chiRSI1};
  chart.HasDk = false;
  EXPECT_TRUE(chart.IsItem(chiMACD));
  EXPECT_FALSE(chart.IsItem(chiRSI1));
  EXPECT_TRUE(chart.IsItem(chiVo, false));
  EXPECT_FALSE(chart.IsItem(chiVo, true));
  chart.HasDk = true;
  EXPECT_TRUE(chart.IsItem(chiVo, true));
  EXPECT_TRUE(chart.IsAnyItem({chiRSI1, chiMACD}));
  EXPECT_FALSE(chart.IsAnyItem({chiRSI1, chiSto1}));
  EXPECT_FALSE(chart.IsAnyItem({}));
  chart.HasDk = false;
  EXPECT_TRUE(chart.IsAnyItem({chiVo}));  // no volume condition here
}

TEST_F(ItemTests, SignalsWithStrictExclusionsAndVolume) {
  TChartA chart;
  chart.IniMode = 29;
  chart.ItemSets[29].Simulations = {smAv1k, smDv1k, smDv1u, smYsmk, smVo1k, smCv1u, smMa2u};
  const struct {
    const char* Name;
    TSimItem Sim;
    bool HasDk, Plain, Strict;
  } rows[] = {
      {"chosen signal", smAv1k, false, true, true},
      {"not chosen", smAv1u, false, false, false},
      {"never simulated buy", smDv1k, false, true, false},
      {"never simulated sell", smDv1u, false, true, false},
      {"last buy", smYsmk, false, true, false},
      {"volume buy without volume", smVo1k, false, false, false},
      {"volume sell without volume", smCv1u, false, false, false},
      {"volume buy with volume", smVo1k, true, true, true},
      {"volume sell with volume", smCv1u, true, true, true},
  };
  for (const auto& r : rows) {
    chart.HasDk = r.HasDk;
    EXPECT_EQ(chart.IsSim(r.Sim, false), r.Plain) << r.Name;
    EXPECT_EQ(chart.IsSim(r.Sim, true), r.Strict) << r.Name;
  }
  EXPECT_TRUE(chart.IsSimPair(smMa2k));  // its sell partner is chosen
  EXPECT_TRUE(chart.IsSimPair(smAv1u));
  EXPECT_FALSE(chart.IsSimPair(smRs1k));
  EXPECT_FALSE(chart.IsSimPair(smNone));
}

}  // namespace

namespace {

// The mark of the bar before the newest priced one: chosen buy and sell
// signals, the wait-and-see exits only while they take part, and no mark
// without such a bar.
TEST_F(ItemTests, LastBarMarkReadsTheBarBeforeTheNewest) {
  const struct {
    const char* Name;
    std::vector<TSimItem> Chosen;
    std::vector<TSimItem> Flags;
    int LastIdx;
    int Want;
  } rows[] = {
      {"chosen buy", {smAv1k}, {smAv1k}, 3, 1},
      {"chosen sell", {smAv1k, smAv1u}, {smAv1u}, 3, -1},
      {"buy before sell on one bar", {smAv1k, smAv1u}, {smAv1u, smAv1k}, 3, 1},
      {"flag of a signal not chosen", {smAv1k}, {smMa2u}, 3, 0},
      {"wait-and-see exit taking part", {smYsmk, smYsmu}, {smYsmu}, 3, 9},
      {"wait-and-see flag while off", {smAv1k}, {smYsmk}, 3, 0},
      {"no bar before the newest", {smAv1k}, {smAv1k}, 0, 0},
      {"no priced bar", {smAv1k}, {smAv1k}, -1, 0},
  };
  for (const auto& r : rows) {
    TChartA chart;
    chart.IniMode = 30;
    chart.Datas.resize(5);
    chart.ItemSets[30].Simulations.Clear();
    for (TSimItem s : r.Chosen) chart.ItemSets[30].Simulations.Include(s);
    // The flags sit on bar 2, the bar before LastIdx 3; the newest bar's own
    // flags never count.
    for (TSimItem s : r.Flags) chart.Datas[2].S().SimFlags[s] = true;
    chart.Datas[3].S().SimFlags[smAv1u] = true;
    chart.LastIdx = r.LastIdx;
    EXPECT_EQ(chart.LastBarMark(), r.Want) << r.Name;
  }
}

}  // namespace
