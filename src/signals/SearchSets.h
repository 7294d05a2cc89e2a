#pragma once
// Building the automatic parameter sets of the simulation search on a
// chart whose current set is the one built (0 or 1).

#include "datastore/chartshared/ChartItems.h"

class TChartA;
class TSearchEvaluator;

// Set 0 by the best candidate rows: kind 1 the signals, kinds 2..4 the
// divergence bases; ACount rows at most (highest Total above 0, at most six
// signals unless kind 4, the first on ties). No rows leave the set as it
// was.
void BuildBestSet(TChartA& AChart, int AKind, int ACount, TSearchEvaluator& AEval);
// Set 0 by the classic search: first picks by extreme closes, candidates by
// profit, improvement sweeps and pruning.
void BuildClassicSet(TChartA& AChart, TSearchEvaluator& AEval);
// The classic search's last step on the chosen signals of the current
// set: each in turn (2..255) is left out for good when the total without it
// is not below the total of the whole choice at the start.
void PruneSims(TChartA& AChart, TSearchEvaluator& AEval);
// Set 0 as ScrAutoMode says (0 classic, 1..4 best rows, others nothing).
void BuildSet0(TChartA& AChart, int AScrAutoMode, int AScrAutoCnt, TSearchEvaluator& AEval);
// The signals set 1 votes with: the ATasuCnt candidate rows of the highest
// Total among the chosen signals (all when fewer), with their partners.
TSimItems BuildMajoritySims(TChartA& AChart, int ATasuCnt, TSearchEvaluator& AEval);

// The shown items of set 0 for its chosen signals: the required items and
// those the signals need, the averages' lines when no cloud or band is
// shown, only items the style's set 0 or the required items hold.
void DeriveShownItems(TChartA& AChart);
// Of each exclusive item pair shown together, the lower item stays.
void ResolveExclusiveItems(TChtItems& AItems);
