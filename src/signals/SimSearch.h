#pragma once
// The simulation search: evaluates one loaded stock under the parameter
// sets marked for it, builds the automatic sets 0 ("最適指標", the signals
// that would have traded best) and 1 ("多数決指標", the best signals by
// majority vote) on the way, records per set the long and short rate sums
// and the last bar's signal (TChartA::Search), and stores the stock's
// per-code chart settings.
//
// Entry points:
// - LoadAndSearch: a screening worker's per-stock step on its own hidden
//   chart, with the search settings of the job's copy (FromJob). It never
//   writes the shared store or the settings globals.
// - SearchSimulation (interactive): the indicator panel and the chart
//   window on the main thread; it searches the chart's current set only,
//   writing DefMyFitKey and SimSelect for its duration and restoring them
//   afterwards, also after an exception.
// The core, SearchSimulationWith, takes the settings and the mode
// explicitly; the evaluator is the seam tests script.
//
// The results stay in the chart (TChartA::Search) until its next search:
// BuyProfits, SellProfits, Signals per set and the three texts BuyText,
// SellText, SignalText for the stock master.

#include <QString>
#include <array>
#include <cstdint>

#include "chart/simulation/SimSearchState.h"
#include "datastore/chartsettings/ChartStyle.h"

class TChartA;
class TJobSettings;
class TSearchEvaluator;

// The search settings (chart settings "Common"), as one search reads them.
struct TSimSearchSettings {
  int DefMyFitKey = 0;  // the base set 0..33
  // Per set (DefMyFit_ + suffix): 0 not evaluated, 1 with its own
  // thresholds, 2 with the base set's thresholds copied into it.
  std::array<int, SearchSetCount> SimSelect{1};
  int ScrAutoMode = 1;  // set 0: 0 classic, 1 best signals, 2..4 best divergence bases
  int ScrAutoCnt = 3;   // rows set 0 takes in modes 1..4 (1..50)
  int ScrTasuCnt = 10;  // signals set 1 takes

  // The settings globals (main thread); a ScrAutoCnt outside 1..50 is
  // corrected to 3 in the setting itself.
  static TSimSearchSettings FromStore();
  // A job's copy (any thread); a ScrAutoCnt outside 1..50 becomes 3 here
  // only, the shared setting stays as it is.
  static TSimSearchSettings FromJob(const TJobSettings& AJob);
};

// ScrAutoCnt as the search uses it: 3 for a value outside 1..50.
int CheckedScrAutoCnt(int AValue);

// The search of AChart, as the caller's thread's chart (AWorker: the
// stored SimSelect values apply; otherwise only the chart's current set is
// searched and ASettings' base set and marks are replaced by it). A second
// call while a search runs on the chart returns at once. Every exception is
// logged as "TChartA.SearchSimulation" and ends the search; the searching
// flag is cleared in any case.
void SearchSimulationWith(TChartA& AChart, const TSimSearchSettings& ASettings, bool AWorker, TSearchEvaluator& AEval);

// The interactive search of a shown chart (main thread).
void SearchSimulation(TChartA& AChart);
void SearchSimulation(TChartA& AChart, TSearchEvaluator& AEval);

// Loads ACode in AStyle into AChart (a hidden chart, usually calculation-
// only with the job's settings copy) and searches it in worker mode. False
// when the price file is missing or empty or the load fails; nothing is
// searched then.
bool LoadAndSearch(TChartA& AChart, const QString& ACode, TChartStyle AStyle, const TSimSearchSettings& ASettings);
bool LoadAndSearch(TChartA& AChart, const QString& ACode, TChartStyle AStyle, const TSimSearchSettings& ASettings,
                   TSearchEvaluator& AEval);

// The worker searches on this thread (since it started) whose base set's
// display at the end was the first one's end state put back, not computed.
int TakenBaseDisplays();
// The searches on this thread (since it started) whose display of set 1
// after its search ran its signal steps alone on the indicator values of
// the search's last redraw.
int SignalsOnlySetOneShows();

// The per-set result text: each value formatted "#.##" (signals "#") and
// followed by ","; empty when all values are zero.
QString SearchResultText(const std::array<Currency, SearchSetCount>& AValues);
QString SearchSignalText(const std::array<int, SearchSetCount>& AValues);

// The program runs as a screening child process (started with two or more
// command-line parameters): the search then neither saves pending chart
// changes first nor redraws afterwards.
bool IsScreeningChild();
