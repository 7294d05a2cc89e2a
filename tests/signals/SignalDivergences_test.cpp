// The zones, seasons and divergences of the signal computation on small
// hand-built charts: divergences at trend points, excursions and their
// seasons, second tops and bottoms, merged seasons and the per-set codes.

#include "signals/SignalDivergences.h"

#include <optional>
#include <vector>

#include "chart/ChartFixture.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "signals/SignalTestBars.h"
#include "signals/SignalZones.h"

namespace {

using TZone = TChartA::TZoneRec;

class SignalDivergencesTest : public SignalBarsTest {
 protected:
  // Daily bars at 100 with the RSI at 50, items AItems shown (the RSI
  // items take their value from the RSI field, warm-up one bar, centre 50).
  static void Prepare(TChartA& C, int N, std::initializer_list<TChtItem> AItems = {chiRSI1}) {
    Fill(C, std::vector<double>(size_t(N), 100));
    for (TData& b : C.Datas) b.X().RSI1 = Currency(50);
    C.GetParam().Rsi2 = 1;
    TChtItems shown;
    for (TChtItem i : AItems) shown.Include(i);
    C.SetChtIndexs(shown);
    C.EdMin = Currency(90);
    C.EdMax = Currency(110);
  }
  static void Bar(TChartA& C, int I, double AClose, double ARsi) {
    TData& b = C.Datas[size_t(I)];
    b.Ed = Currency(AClose);
    b.X().RSI1 = Currency(ARsi);
  }
  static TTrendData Point(int AIdx, bool APeak, int AIdx2 = -1) {
    TTrendData t;
    t.Idx = AIdx;
    t.Idx2 = AIdx2 < 0 ? AIdx : AIdx2;
    t.IsPeak = APeak;
    return t;
  }
  static void RunDivergences(TChartA& C) {
    std::vector<TChtItem> items;
    ZoneItems(C, items);
    ItemRangeStep(C, items);
    TrendDivergenceStep(C, items);
  }
  static void RunExcursions(TChartA& C) {
    std::vector<TChtItem> items;
    ZoneItems(C, items);
    ItemRangeStep(C, items);
    ExcursionStep(C, items);
  }
  static std::vector<std::vector<int>> SeasonRows(const std::vector<TChartA::TSeasonZone>& AList) {
    std::vector<std::vector<int>> rows;
    for (const TChartA::TSeasonZone& z : AList) rows.push_back({z.First, z.Last, z.Season});
    return rows;
  }
};

TEST_F(SignalDivergencesTest, DivergenceAtTrendPoints) {
  struct TCase {
    const char* Name;
    bool Peak;
    int Gap;
    double CloseA, CloseC, ValueA, ValueC;
    std::optional<char> Want;  // none: no zone
  } const cases[] = {
      {"bottom at a lower close, higher value below the centre", false, 3, 110, 100, 30, 40, 'K'},
      {"bottom at a lower close, higher value above the centre", false, 3, 110, 100, 30, 55, '-'},
      {"bottom at a lower close with a lower value", false, 3, 110, 100, 40, 30, '-'},
      {"bottom at a higher close", false, 3, 100, 110, 30, 40, '-'},
      {"top at a higher close, lower value above the centre", true, 3, 100, 110, 70, 60, 'U'},
      {"top at a higher close, lower value below the centre", true, 3, 100, 110, 60, 45, '-'},
      {"top on the centre level", true, 4, 100, 110, 70, 50, 'U'},
      {"segment of two bars", false, 2, 110, 100, 30, 40, std::nullopt},
  };
  for (const TCase& c : cases) {
    TChartA chart;
    Prepare(chart, 20);
    const int a = 5, b = 5 + c.Gap;
    Bar(chart, a, c.CloseA, c.ValueA);
    Bar(chart, b, c.CloseC, c.ValueC);
    chart.TrendDatas = {Point(a, !c.Peak), Point(b, c.Peak)};
    RunDivergences(chart);
    if (!c.Want) {
      EXPECT_TRUE(chart.Dvr1Zones.empty()) << c.Name;
      continue;
    }
    ASSERT_EQ(chart.Dvr1Zones.size(), 1u) << c.Name;
    const TZone& z = chart.Dvr1Zones[0];
    EXPECT_EQ(z.Item, chiRSI1) << c.Name;
    EXPECT_EQ(z.First, a) << c.Name;
    EXPECT_EQ(z.Second, b) << c.Name;
    EXPECT_EQ(z.Value1, Currency(c.ValueA)) << c.Name;
    EXPECT_EQ(z.Value2, Currency(c.ValueC)) << c.Name;
    EXPECT_EQ(z.Code, *c.Want) << c.Name;
    EXPECT_EQ(z.Strength > Currency(), *c.Want != '-') << c.Name;
    EXPECT_EQ(Flagged(chart, smDv1k), *c.Want == 'K' ? std::vector<int>{b} : std::vector<int>{}) << c.Name;
    EXPECT_EQ(Flagged(chart, smDv1u), *c.Want == 'U' ? std::vector<int>{b} : std::vector<int>{}) << c.Name;
    // Neither bar is the last priced one: the set's latest code stays.
    EXPECT_EQ(chart.DvrCode1[29], '-') << c.Name;
  }
}

TEST_F(SignalDivergencesTest, DiverDChoosesTheTrendBarsOrTheirExtremes) {
  // The points sit on bars 4 and 12, their extremes on 6 and 10: only the
  // extremes make a divergence.
  for (int diverD : {0, 1}) {
    TChartA chart;
    Prepare(chart, 20);
    chart.GetParam().DiverD = diverD;
    Bar(chart, 6, 110, 30);
    Bar(chart, 10, 100, 40);
    chart.TrendDatas = {Point(4, true, 6), Point(12, false, 10)};
    RunDivergences(chart);
    ASSERT_EQ(chart.Dvr1Zones.size(), 1u) << diverD;
    const TZone& z = chart.Dvr1Zones[0];
    EXPECT_EQ(std::vector<int>({z.First, z.Second}),
              diverD == 0 ? std::vector<int>({6, 10}) : std::vector<int>({4, 12}));
    EXPECT_EQ(z.Code, diverD == 0 ? 'K' : '-');
  }
}

TEST_F(SignalDivergencesTest, StrengthAnnualisesBothMovesToTheStyle) {
  // Close 110 -> 100 over a 20 range: 50 %; value 30 -> 40 over the RSI's
  // range 30..70: 25 %; 75 x 246.2 / 5 = 3,693, / 50 on day bars.
  TChartA chart;
  Prepare(chart, 20);
  Bar(chart, 3, 100, 70);
  Bar(chart, 5, 110, 30);
  Bar(chart, 10, 100, 40);
  chart.TrendDatas = {Point(5, true), Point(10, false)};
  RunDivergences(chart);
  ASSERT_EQ(chart.Dvr1Zones.size(), 1u);
  EXPECT_EQ(chart.Dvr1Zones[0].Strength, Currency(73.86));
  EXPECT_EQ(chart.ItemRanges[size_t(chiRSI1 - TChartA::ZoneItemFirst)].Mid, Currency(50));
  EXPECT_EQ(ZoneStrengthOf(chart, chiRSI1, 5, 10, Currency(30), Currency(40), '-'), Currency());
  // Month bars divide by 2 instead: 75 x 12 / 5 / 2.
  chart.Style = chtMon;
  EXPECT_EQ(ZoneStrengthOf(chart, chiRSI1, 5, 10, Currency(30), Currency(40), 'K'), Currency(90));
}

TEST_F(SignalDivergencesTest, LatestCodeOfTheSetAndTheWorkersEarlyStop) {
  // Both RSI items see the same bullish divergence ending on the last
  // priced bar.
  const auto build = [](TChartA& C) {
    Prepare(C, 20, {chiRSI1, chiRSI2});
    Bar(C, 12, 110, 30);
    Bar(C, 19, 100, 40);
    C.TrendDatas = {Point(12, true), Point(19, false)};
  };
  struct TCase {
    const char* Name;
    bool Worker;
    bool Chosen;
    char Before;
    size_t Zones;
    char After;
  } const cases[] = {
      {"shown chart", false, false, '-', 2, 'K'},
      {"a code once set is kept", false, false, 'U', 2, 'U'},
      {"worker without the divergence chosen stops", true, false, '-', 1, 'K'},
      {"worker with the divergence chosen goes on", true, true, '-', 2, 'K'},
      {"worker with a code already set goes on", true, false, 'K', 2, 'K'},
  };
  for (const TCase& c : cases) {
    TChartA chart;
    build(chart);
    chart.Search.Worker = c.Worker;
    if (c.Chosen) {
      TSimItems sims;
      sims.Include(smDv1u);
      chart.SetSimulations(sims);
    }
    chart.DvrCode1[29] = c.Before;
    RunDivergences(chart);
    EXPECT_EQ(chart.Dvr1Zones.size(), c.Zones) << c.Name;
    EXPECT_EQ(chart.Dvr1Zones.front().Item, chiRSI2) << c.Name;
    EXPECT_EQ(chart.DvrCode1[29], c.After) << c.Name;
    EXPECT_EQ(chart.DvrCode1[28], '-') << c.Name;
  }
}

// The items kept from the computation before follow every change of what
// decides them, on one chart and from one chart to another.
TEST_F(SignalDivergencesTest, KeptZoneItemsFollowTheShownItemsAndDekiSk) {
  TChartA chart, other;
  Prepare(chart, 4, {chiRSI1, chiDeki});
  Prepare(other, 4, {chiMACD});
  struct TStep {
    std::vector<TChtItem> Shown;
    bool DekiSk;
    bool Other;  // ask for the other chart
  } const steps[] = {
      {{chiRSI1, chiDeki}, false, false},
      {{chiRSI1, chiDeki}, true, false},
      {{chiRSI1, chiDeki}, true, true},
      {{chiRSI1, chiDeki}, true, false},
      {{chiRsi1U}, true, false},
      {{chiRSI1}, true, false},
      {{}, true, false},
      {{chiDeki}, false, false},
  };
  for (const TStep& step : steps) {
    TChtItems shown;
    for (TChtItem i : step.Shown) shown.Include(i);
    chart.SetChtIndexs(shown);
    chart.GetParam().DekiSk = step.DekiSk;
    const TChartA& asked = step.Other ? other : chart;
    std::vector<TChtItem> want, kept;
    ZoneItems(asked, want);
    KeptZoneItems(asked, kept);
    EXPECT_EQ(kept, want) << step.Shown.size() << " shown, DekiSk " << step.DekiSk << ", other " << step.Other;
  }
}

TEST_F(SignalDivergencesTest, ExcursionsMakeTheItemSeasons) {
  TChartA chart;
  Prepare(chart, 12);
  // Above 50 on bars 0..3 (peak on 2), below on 4..7 (trough on 5), above
  // again from 8 with its peak on the last priced bar 11.
  const double rsi[] = {55, 60, 70, 65, 45, 30, 35, 40, 60, 62, 61, 80};
  for (int i = 0; i < 12; ++i) Bar(chart, i, 100, rsi[i]);
  RunExcursions(chart);
  EXPECT_EQ(SeasonRows(chart.KindSeasons), (std::vector<std::vector<int>>{
                                               {0, 1, 1},   // summer up to the peak
                                               {2, 3, 2},   // autumn from the peak
                                               {4, 4, 3},   // winter down to the trough
                                               {5, 7, 0},   // spring from the trough
                                               {8, 11, 1},  // the peak on the last bar: all summer
                                           }));
  for (const TChartA::TSeasonZone& z : chart.KindSeasons) EXPECT_EQ(z.Kind, int(chiRSI1));
  EXPECT_EQ(chart.Dvr3Items, std::vector<TChtItem>{chiRSI1});
  EXPECT_TRUE(chart.DvrExcursions.empty());
}

TEST_F(SignalDivergencesTest, SecondTopsAndBottoms) {
  TChartA chart;
  Prepare(chart, 16);
  // Excursions: up (peak 1), down (trough 4), up (peak 7), down (trough
  // 10), up (peak 13). Peak 7 is lower than peak 1 at a higher close: "U";
  // trough 10 is higher than trough 4 at a lower close: "K"; peak 13 is
  // higher than peak 7: "-".
  const double rsi[] = {55, 80, 60, 45, 20, 40, 55, 70, 60, 45, 30, 40, 55, 75, 52, 51};
  const double close[] = {100, 100, 100, 100, 105, 100, 100, 110, 100, 100, 95, 100, 100, 105, 100, 100};
  for (int i = 0; i < 16; ++i) Bar(chart, i, close[i], rsi[i]);
  chart.DvrCode2[29] = '-';
  RunExcursions(chart);
  ASSERT_EQ(chart.Dvr2Zones.size(), 3u);
  const char codes[] = {'U', 'K', '-'};
  const int firsts[] = {1, 4, 7}, seconds[] = {7, 10, 13};
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(chart.Dvr2Zones[k].Code, codes[k]) << k;
    EXPECT_EQ(chart.Dvr2Zones[k].First, firsts[k]) << k;
    EXPECT_EQ(chart.Dvr2Zones[k].Second, seconds[k]) << k;
  }
  EXPECT_EQ(Flagged(chart, smDv2u), std::vector<int>{7});
  EXPECT_EQ(Flagged(chart, smDv2k), std::vector<int>{10});
  // None ends on the last priced bar.
  EXPECT_EQ(chart.DvrCode2[29], '-');
}

// Merged seasons over three items' hand-made seasons on 10 bars.
class MergedSeasonsTest : public SignalDivergencesTest {
 protected:
  static void Seasons(TChartA& C, const std::vector<std::vector<int>>& AItemSeasons) {
    const TChtItem items[] = {chiRSI2, chiRSI1, chiPsyc};
    for (size_t i = 0; i < AItemSeasons.size(); ++i) {
      C.Dvr3Items.push_back(items[i]);
      // Each item: bars 0..4 and 5..9 in the two given seasons.
      C.KindSeasons.push_back({0, 4, AItemSeasons[i][0], int(items[i])});
      C.KindSeasons.push_back({5, 9, AItemSeasons[i][1], int(items[i])});
    }
  }
};

TEST_F(MergedSeasonsTest, AndOrRulesAndShift) {
  // Bars 0..4: summer, summer, winter; bars 5..9: summer for all three.
  // Buy on summer, sell on winter.
  struct TCase {
    const char* Name;
    int AndOr, Shift;
    std::vector<int> Buy, Sell, BuyI;
  } const cases[] = {
      {"any item", 0, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 1, 2, 3, 4}, {}},
      {"all three items", 1, 0, {5, 6, 7, 8, 9}, {}, {}},
      {"the common season", 2, 0, {5, 6, 7, 8, 9}, {}, {5, 6, 7, 8, 9}},
      {"an unknown rule", 3, 0, {}, {}, {}},
      {"shifted one bar: the last has no target", 1, 1, {6, 7, 8, 9}, {}, {}},
      {"shifted beyond the bars", 0, 10, {}, {}, {}},
  };
  for (const TCase& c : cases) {
    TChartA chart;
    Prepare(chart, 10);
    TChartParam& p = chart.GetParam();
    p.Dvr3K = 1;
    p.Dvr3U = 3;
    p.SimAndOr = c.AndOr;
    p.Dvr3Sf = c.Shift;
    Seasons(chart, {{1, 1}, {1, 1}, {3, 1}});
    MergedSeasonStep(chart);
    EXPECT_EQ(Flagged(chart, smDv3k), c.Buy) << c.Name;
    EXPECT_EQ(Flagged(chart, smDv3u), c.Sell) << c.Name;
    EXPECT_EQ(Flagged(chart, smDv3Ik), c.BuyI) << c.Name;
    EXPECT_TRUE(Flagged(chart, smDv3Iu).empty()) << c.Name;
    // Where the items disagree the merged list has one-bar "none" seasons.
    EXPECT_EQ(SeasonRows(chart.Seasons), (std::vector<std::vector<int>>{{0, 0, 4}, {5, 9, 1}})) << c.Name;
    EXPECT_EQ(chart.Seasons[1].Kind, int(chiNone)) << c.Name;
  }
}

TEST_F(MergedSeasonsTest, CalculationOnlyCodesOfTheLastBar) {
  TChartA chart;
  Prepare(chart, 10);
  Seasons(chart, {{1, 2}, {1, 2}});
  // Shown charts keep no codes.
  MergedSeasonStep(chart);
  EXPECT_EQ(chart.DvrSeason[29], '-');
  EXPECT_EQ(chart.DvrSeasonLast[29], '-');
  chart.CalcOnly = true;
  chart.Seasons.clear();
  MergedSeasonStep(chart);
  EXPECT_EQ(chart.DvrSeason[29], '2');
  EXPECT_EQ(chart.DvrSeasonLast[29], '2');
  // A later computation that ends in another season marks the change.
  chart.Seasons.clear();
  chart.KindSeasons[1].Season = chart.KindSeasons[3].Season = 3;
  MergedSeasonStep(chart);
  EXPECT_EQ(chart.DvrSeason[29], '3');
  EXPECT_EQ(chart.DvrSeasonLast[29], '*');
  chart.ResetDvrCodes();
  EXPECT_EQ(chart.DvrSeasonLast[29], '-');
}

TEST_F(SignalDivergencesTest, ChartFiguresPerStyle) {
  TChartA chart;
  Prepare(chart, 10);
  chart.Style = chtWeek;
  EXPECT_EQ(chart.GetBarsPerYear(), Currency(52.179));
  EXPECT_EQ(chart.AnnualizeValue(0, Currency(10)), Currency());
  chart.Style = chtMon;
  EXPECT_EQ(chart.AnnualizeValue(4, Currency(10)), Currency(30));
}

TEST_F(SignalDivergencesTest, ComputationRunsTheZoneStepsByCondition) {
  struct TCase {
    const char* Name;
    bool OptRun;
    TSimItem Chosen;
    size_t Zones;
  } const cases[] = {
      {"shown chart", false, smNone, 1},
      {"optimiser run", true, smNone, 0},
      {"optimiser run with a divergence chosen", true, smDv2u, 1},
  };
  for (const TCase& c : cases) {
    TChartA chart;
    Prepare(chart, 20);
    Bar(chart, 5, 110, 30);
    Bar(chart, 10, 100, 40);
    chart.TrendDatas = {Point(5, true), Point(10, false)};
    chart.OptRun = c.OptRun;
    TSimItems sims;
    if (c.Chosen != smNone) sims.Include(c.Chosen);
    chart.SetSimulations(sims);
    TChtItems before, after;
    chart.GetChtIndexs(before);
    TSimCalc calc(std::span<const TSignalRow>{});
    ASSERT_TRUE(calc.SimCalc(chart)) << c.Name;
    EXPECT_EQ(chart.Dvr1Zones.size(), c.Zones) << c.Name;
    EXPECT_EQ(chart.Dvr3Items.size(), c.Zones) << c.Name;
    chart.GetChtIndexs(after);
    EXPECT_TRUE(after == before) << c.Name;
  }
}

}  // namespace
