#pragma once
// The candidate search: signals (kind 1) or divergence bases (kinds 2..4)
// evaluated one at a time on a chart, each outcome a row of the chart's
// candidate list (TChartA::ScreList, TScreRec).

#include <cstdint>
#include <memory>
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

// While it lives, the kind-1 searches of the chosen signals on AChart (on
// this thread, by the chart's own evaluator) remember what they found: a
// later such search whose evaluations would start from the same state (the
// current set's parameters, thresholds and item sets as the search sees
// them, the chosen signals, the displayed range, the chart's other inputs
// of a computation, the bars, the shift patterns the last computation left
// and the set's divergence and trade marks) takes the rows and the end
// state of the remembered search instead of evaluating every signal again.
// Every evaluation begins with a full computation, which writes the bars
// afresh, so nothing else carries into it. The simulation search's
// automatic sets 0 and 1 search the same chosen signals on equal
// parameters in the default settings. One per thread; nested scopes
// restore.
class TCandidateReuse {
 public:
  explicit TCandidateReuse(const TChartA& AChart);
  ~TCandidateReuse();
  TCandidateReuse(const TCandidateReuse&) = delete;
  TCandidateReuse& operator=(const TCandidateReuse&) = delete;

  // The searches that took a remembered one's rows.
  int Reused() const { return Reused_; }

  // The evaluations whose indicator values and thresholds a search leaves
  // on the chart: the signals of its last redraw and of the signal-only
  // rerun after that redraw, if any.
  struct TLastDrawn {
    bool Redrawn = false;
    TSimItems RedrawSims;
    bool Rerun = false;
    TSimItems RerunSims;
  };

  // The search's side, after its first computation: the last evaluations of
  // a search that started from this state before (nullptr when none did;
  // the state is then kept for Remember, unless another search is already
  // remembered and this one differs from it before the bars: that one stays
  // remembered). The search replays them, so that
  // a computation of the signals alone afterwards reads what it would have
  // read, then takes the remembered rows and end state (TakeRemembered).
  const TLastDrawn* Remembered(const TChartA& AChart, const TSimItems& AChosen);
  // The search's side, before its first computation. When a remembered
  // search that redrew began from the same state (but for the bars and the
  // thresholds), its last redraw is run at once, with no first computation;
  // when that leaves the bars and thresholds as it left them there, its
  // last rerun follows and its rows and end state are taken (true).
  // Otherwise the chart's sets, shift patterns, thresholds and marks are put
  // back as they were (false) and the search computes. A redraw writes every
  // bar afresh, so what was computed before it carries into it only through
  // the state compared.
  bool ReplayLastRedraw(TChartA& AChart, const TSimItems& AChosen, TSearchEvaluator& AEval);
  // A redraw of a search that is to be remembered (the last one counts;
  // ALastPlanned: the search runs no redraw after it). The hash of its bars
  // is taken only for the last planned one, when a signal computation is
  // about to change them (BarsAboutToChange) or the search is remembered.
  // The hash of the first computation's bars is taken, when no remembered
  // search waits for it, only by a search that runs no redraw
  // (RedrawAboutToRun: one is planned or about to run), before a signal
  // computation changes them: a search that redraws is found again by its
  // last redraw.
  void RedrawAboutToRun();
  void NoteRedraw(const TChartA& AChart, bool ALastPlanned);
  void BarsAboutToChange(const TChartA& AChart);
  void TakeRemembered(TChartA& AChart);
  // A search that evaluated every signal.
  void Remember(const TChartA& AChart, const TLastDrawn& ALast);

 private:
  friend bool SearchCandidates(TChartA&, uint8_t, bool, TSearchEvaluator&);
  struct TStart;
  struct TBefore;
  struct TMemo;
  const TChartA* Chart_;
  TCandidateReuse* Old_;
  std::unique_ptr<TBefore> Before_;
  std::unique_ptr<TStart> Start_;
  std::unique_ptr<TMemo> Memo_;
  int Reused_ = 0;
};

// The divergence bases of kinds 2..4 in evaluation order (82 items).
std::span<const TChtItem> DivergenceBaseItems();

// ASim may be searched on AChart's current set: the strict exclusions and
// the volume signals without volume are never searchable; with
// AOnlyChosen it must also be chosen, for sets 0 and 1 in the style's
// stored record (what the user allows there), else in the current set.
bool IsSearchableSim(const TChartA& AChart, TSimItem ASim, bool AOnlyChosen);
