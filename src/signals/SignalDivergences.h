#pragma once
// The zones, seasons and divergences of the signal computation, for every
// shown lower-pane indicator with one comparable value per bar (items 111..214,
// newest item number first):
//   1. each item's range over the displayed priced bars (TChartA::ItemRanges);
//   2. divergences between price and indicator at consecutive trend points
//      (Dvr1Zones, smDv1k/smDv1u);
//   3. the indicator's excursions above and below its centre level, their
//      seasons (KindSeasons) and second tops and bottoms (Dvr2Zones,
//      smDv2k/smDv2u);
//   4. the seasons the items share (Seasons, smDv3k/smDv3u, smDv3Ik/smDv3Iu).
// The latest codes of the chart's parameter set are kept in DvrCode1,
// DvrCode2, DvrSeason and DvrSeasonLast for the simulation search and the
// screening. Everything is appended to the chart's lists, which the display
// empties before each computation.

#include <vector>

#include "chart/ChartA.h"

// The steps above when the chart runs them (ZoneStepsRun).
void ZoneSteps(TChartA& AChart);

// The items the steps go through: the valued ones of 214 down to 111.
void ZoneItems(const TChartA& AChart, std::vector<TChtItem>& AItems);
// The same items as the computation takes them: whether an item is valued
// depends on the shown items and on DekiSk alone (TChartA::IsItemValued),
// which a search's computations keep, so the list this thread made last is
// taken again while both are the same.
void KeptZoneItems(const TChartA& AChart, std::vector<TChtItem>& AItems);

// Step 1.
void ItemRangeStep(TChartA& AChart, const std::vector<TChtItem>& AItems);
// Step 2. A segment shorter than three bars gives no zone. In a screening
// worker that chose neither smDv1k nor smDv1u, the step ends at the first
// divergence on the last priced bar: the code is all the worker needs.
void TrendDivergenceStep(TChartA& AChart, const std::vector<TChtItem>& AItems);
// Step 3.
void ExcursionStep(TChartA& AChart, const std::vector<TChtItem>& AItems);
// Step 4.
void MergedSeasonStep(TChartA& AChart);

// The strength of a zone from bar AFirst to ASecond of item AItem (0 for a
// code other than 'K' and 'U'): the price move against the displayed
// closes' range and the item's move against its range, in percent,
// annualised over the bars between and scaled to the style.
Currency ZoneStrengthOf(const TChartA& AChart, TChtItem AItem, int AFirst, int ASecond, Currency AValue1,
                        Currency AValue2, char ACode);
