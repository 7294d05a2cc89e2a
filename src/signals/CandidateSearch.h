#pragma once
// The candidate search: signals (kind 1) or divergence bases (kinds 2..4)
// evaluated one at a time on a chart, each outcome a row of the chart's
// candidate list (TChartA::ScreList, TScreRec).

#include <cstdint>
#include <span>

#include "datastore/chartshared/ChartItems.h"

class TChartA;
class TSearchEvaluator;

// Fills AChart.ScreList. Kind 1: every searchable buy signal 2..127 with
// its partner, each rule-mode variant 0..N (AOnlyChosen: only the chosen
// signals, with their rule mode as it is); a row when the evaluation gave
// at least two signals. Kinds 2..4: the divergence of kind K-1 against
// each divergence base (AOnlyChosen: only the set's candidate items).
// Other kinds evaluate nothing. True when the list has rows.
//
// For its run the chart is hidden and takes no majority vote; the item
// sets, rule modes, visibility, majority switch and cursor are restored
// afterwards, also when an evaluation throws (the exception then passes on
// and the list keeps the rows appended so far).
bool SearchCandidates(TChartA& AChart, uint8_t AKind, bool AOnlyChosen, TSearchEvaluator& AEval);

// The divergence bases of kinds 2..4 in evaluation order (82 items).
std::span<const TChtItem> DivergenceBaseItems();

// ASim may be searched on AChart's current set: the strict exclusions and
// the volume signals without volume are never searchable; with
// AOnlyChosen it must also be chosen, for sets 0 and 1 in the style's
// stored record (what the user allows there), else in the current set.
bool IsSearchableSim(const TChartA& AChart, TSimItem ASim, bool AOnlyChosen);
