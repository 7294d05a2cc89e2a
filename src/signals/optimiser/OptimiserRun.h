#pragma once
// An optimiser run over every core: the calling thread walks the
// combinations in order (OptimiserSearch.h) while a pool of workers, one per
// hardware thread, evaluates them, each on a calculation-only chart of its
// own made at the start of the run. The kept lines are merged in the order of
// the walk, so the lines, their ties and a graph run's first lines are those
// of a run on one worker.
//
// The workers share nothing: each chart reads its own copy of the run's
// chart settings, made from the seed on the worker's thread. The calling
// thread stays live through TRunHooks::IsCancelled, which it calls between
// combinations and while it waits (the window processes its events there).

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "chart/ChartSettingsCopy.h"
#include "datastore/chartsettings/ChartParam.h"
#include "datastore/chartsettings/ChartStyle.h"
#include "datastore/chartsettings/ItemSets.h"
#include "datastore/chartsettings/SimThreshold.h"
#include "signals/optimiser/OptimiserLines.h"
#include "signals/optimiser/OptimiserSearch.h"

// Evaluates combinations on one worker; made and used on that worker's
// thread. Answers the result line of a kept combination, else nothing.
class TCandidateEvaluator {
 public:
  virtual ~TCandidateEvaluator() = default;
  virtual std::optional<QString> Evaluate(const TCandidate& ACandidate) = 0;
};
using TEvaluatorFactory = std::function<std::unique_ptr<TCandidateEvaluator>()>;

// What the run's calling thread is told and asked.
struct TRunHooks {
  // Processes pending events; true when the run is to stop.
  std::function<bool()> IsCancelled;
  // The number of combinations finished so far (walked and, where valid,
  // evaluated), in the order of the walk.
  std::function<void(int64_t)> Progress;
};

struct TSearchOutcome {
  QStringList Lines;
  bool Cancelled = false;
  int64_t Visited = 0;
};

// The worker count of a run: one per hardware thread, at least one.
int OptimiserWorkerCount();

// Walks ASpec on ATarget and evaluates the valid combinations on AWorkers
// workers made by AFactory. A graph run (AGraph) keeps at most
// GraphLineLimit lines. A failure of a worker stops the run and is thrown
// here once every worker has ended.
TSearchOutcome RunSearch(const TSearchSpec& ASpec, TSearchTarget& ATarget, int AWorkers,
                         const TEvaluatorFactory& AFactory, bool AGraph, const TRunHooks& AHooks);

// The same for a list of combinations made beforehand (the scans): every
// one in order, Index its place in the list.
TSearchOutcome RunCandidates(const std::vector<TCandidate>& ACandidates, int AWorkers,
                             const TEvaluatorFactory& AFactory, const TRunHooks& AHooks);

// What a worker's chart evaluates: the parameter values of the plain search,
// or a whole signal (Para[1] the signal, Para[2] its rule-mode variant) or an
// indicator item a divergence signal is tried against (Para[1] the item).
enum class TScanKind { Params, Signals, Divergence };

// What a worker's chart is made from: the working chart's code, bar style,
// indicator mode and sets at the start of the run, and the rules of keeping
// a line.
struct TWorkerSeed {
  std::shared_ptr<const TChartSettingsCopy> Copy;
  QString Code;
  TChartStyle Style = chtDay;
  int IniMode = 0;
  TChartParam Param;
  TItemSetRec ItemSets;
  TSimThRec SimThs;
  TSimItem Sim = smNone;
  bool Kikan = true;
  // The first parameter written (0 in tick mode, else 1).
  int First = 1;
  bool Graph = false;
  int MinTrades = 0;
  Currency Threshold;
  bool SessionRun = false;
  TSessionChoice Sessions;
  // The scans: the kind, the mode (CalcIdx), the working chart's signals
  // and shown items at the start, and whether Para[0] sets the minute
  // length of a minute chart.
  TScanKind Scan = TScanKind::Params;
  int ScanMode = 0;
  TSimItems BaseSims;
  TChtItems BaseItems;
  bool MinuteSweep = false;
};

// Loads ACode into a worker's chart AChart with its sets written under
// AIniMode (loading takes the code's own sets from their file: the run's go
// back in) and, with AMinutes above 0, that minute length; then computes it.
void LoadWorkerChart(TChartA& AChart, const QString& ACode, int AIniMode, const TChartParam& AParam,
                     const TItemSetRec& AItemSets, const TSimThRec& ASimThs, int AMinutes);

// The evaluators that compute on a chart of their own made from ASeed. A
// worker loads the chart again only when a combination's minute length or
// VwapD0 differs from its previous one.
TEvaluatorFactory ChartEvaluatorFactory(std::shared_ptr<const TWorkerSeed> ASeed);
