#pragma once
// The candidate search (CandidateSearch.h) spread over the optimiser's
// worker pool (OptimiserRun.h): the evaluations the search would run one
// after the other are cut into runs, each starting where a computation of
// the whole chart starts (a redraw; a run of signal computations alone takes
// the redraw before it once more), and every worker evaluates its runs on a
// calculation-only chart of its own, loaded with the chart's code, bar range
// and current set from a copy of the settings taken on the chart's thread.
// The rows are merged in the search's order, so the list is the one the
// search gives on the chart itself.
//
// A worker checks that its chart starts where the chart does (the inputs
// the search compares besides the bars) and that every signal or base it
// evaluates leaves the thresholds, shift patterns, marks, parameters and
// items as the search's start left them, so that each run may start from
// that state. When either fails (a fitted threshold moves between
// evaluations, a chart scrolled since its load) the outcome says so and the
// caller searches on the chart itself.

#include <cstdint>
#include <functional>

#include "chart/ChartA.h"

class TSearchEvaluator;

struct TCandidatePoolHooks {
  // Called on the calling thread between merges and while it waits (it may
  // process events); true stops the search.
  std::function<bool()> IsCancelled;
  // The runs merged so far of all.
  std::function<void(int64_t ADone, int64_t ATotal)> Progress;
};

enum class TPoolOutcome {
  Done,       // the rows are the search's
  Cancelled,  // stopped by IsCancelled; nothing written
  Unfit,      // the workers' charts could not stand in for the chart
};

// The rows SearchCandidates (AChart, AKind, AOnlyChosen, the chart's own
// evaluator) would give, computed on AWorkers workers; AChart is read, never
// written. A failure of an evaluation is thrown here once every worker has
// ended.
TPoolOutcome SearchCandidatesPooled(const TChartA& AChart, uint8_t AKind, bool AOnlyChosen, int AWorkers,
                                    const TCandidatePoolHooks& AHooks, TScreList& ARows);

// The evaluation runs a search of AKind on AChart would be cut into.
int64_t CandidatePoolRuns(const TChartA& AChart, uint8_t AKind, bool AOnlyChosen);

// While it lives, the searches SearchCandidates runs on AChart on this thread
// with the chart's own evaluator run on the pool: the rows come from the
// workers, and the chart takes the search's last redraw (and the signal
// steps after it) and its end state, as the search would have left it. A
// cancel throws ECandidateSearchCancelled out of SearchCandidates before
// the chart is changed. One per thread; nested scopes restore.
class TCandidatePoolScope {
 public:
  TCandidatePoolScope(const TChartA& AChart, int AWorkers, TCandidatePoolHooks AHooks);
  ~TCandidatePoolScope();
  TCandidatePoolScope(const TCandidatePoolScope&) = delete;
  TCandidatePoolScope& operator=(const TCandidatePoolScope&) = delete;

  // The scope of this thread for AChart and AEval (the chart's own
  // evaluator only), else nullptr.
  static TCandidatePoolScope* Active(const TChartA& AChart, const TSearchEvaluator& AEval);
  // The searches run on the pool, and those that fell back to the chart.
  int Pooled() const { return Pooled_; }
  int Unfit() const { return Unfit_; }

  // SearchCandidates' side, before it changes anything: true when the rows
  // and end state are ready for Finish; false to search on the chart.
  bool Run(TChartA& AChart, uint8_t AKind, bool AOnlyChosen);
  // After the search's own set-up (its scope, the kind's sets, the list
  // cleared): the last redraw and signal steps replayed, the rows and end
  // state taken.
  void Finish(TChartA& AChart, TSearchEvaluator& AEval);

  struct TPending;

 private:
  const TChartA* Chart_;
  int Workers_;
  TCandidatePoolHooks Hooks_;
  TCandidatePoolScope* Old_;
  std::unique_ptr<TPending> Pending_;
  int Pooled_ = 0, Unfit_ = 0;
};

// Thrown by SearchCandidates when a pooled search is cancelled.
class ECandidateSearchCancelled : public std::exception {
 public:
  const char* what() const noexcept override { return "candidate search cancelled"; }
};
