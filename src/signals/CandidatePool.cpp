// The candidate search on the optimiser's worker pool: the plan of the
// search's evaluations cut into runs, the workers' charts and the merge.

#include "signals/CandidatePool.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "chart/simulation/SimSelectionTables.h"
#include "signals/CandidateSteps.h"
#include "signals/SearchEvaluator.h"
#include "signals/SimCalc.h"
#include "signals/optimiser/OptimiserRun.h"

namespace CandidatePoolUnit {
namespace {

// Signal computations alone that one run takes at most after its redraw:
// a longer row of them is cut, each part taking that redraw once more.
constexpr size_t MaxStepsAfterRedraw = 6;

// The step before a run's first one that the run takes once more: none (the
// run starts with a redraw), or the search's first computation.
constexpr int NoLead = -2, FirstComputation = -1;

// One evaluation of the search: a signal's rule-mode variant (Sim, Param
// written when RuleMode is 0 or more) or a divergence base (Item).
struct TStep {
  TSimItem Sim = smNone;
  TChtItem Item = chiNone;
  int RuleMode = -1;
  int Kept = 0;  // the signal's rule mode, written back after its last variant
  int RowParam = 0;
  TStepChooser::TStep Kind = TStepChooser::Redraw;
  bool LastOfSim = true;
};

struct TRun {
  size_t First = 0, Last = 0;  // steps First..Last-1
  int Lead = NoLead;           // the redraw step taken first, or NoLead/FirstComputation
};

struct TPlan {
  uint8_t Kind = 0;
  bool OnlyChosen = false;
  bool KjRieki = false;
  TSimItems Chosen;
  std::vector<TStep> Steps;
  std::vector<TRun> Runs;
  // The search's last redraw step (FirstComputation when it ran none) and
  // the last signal rerun after it (-1 none).
  int LastRedraw = FirstComputation;
  int LastRerun = -1;
};

// What the evaluations leave for the next one besides the bars.
struct TCarried {
  TChartParam Param;
  TSimThRec Ths;
  TShiftSims Shifts;
  TSetMarks Marks;
  TChtItems Items;
  TSimItems Sims;
  static TCarried Of(const TChartA& C) {
    return {C.GetParam(), C.GetSimThs(), C.ShiftSims, TSetMarks::Of(C), C.GetItemSets().ChtIndexs,
            C.GetItemSets().Simulations};
  }
  void WriteTo(TChartA& C) const {
    C.GetParam() = Param;
    C.GetSimThs() = Ths;
    C.ShiftSims = Shifts;
    Marks.WriteTo(C);
    C.GetItemSets().ChtIndexs = Items;
    C.GetItemSets().Simulations = Sims;
  }
  // The signals are written by every evaluation itself; the notes of a
  // calculation-only chart are read by nothing the search computes.
  bool SameButSims(const TCarried& O) const {
    return Param == O.Param && Ths == O.Ths && SameShiftSims(Shifts, O.Shifts) &&
           WithoutNotes(Marks) == WithoutNotes(O.Marks) && Items == O.Items;
  }
  static TSetMarks WithoutNotes(TSetMarks AMarks) {
    AMarks.LastMk = QChar();
    AMarks.Season = AMarks.SeasonLast = 0;
    return AMarks;
  }
};

// Everything a worker's chart is made from, taken on the chart's thread.
struct TSeed {
  std::shared_ptr<const TChartSettingsCopy> Copy;
  QString Code;
  TChartStyle Style = chtDay;
  int IniMode = 0;
  TChartParam Param;
  TItemSetRec Sets;
  TSimThRec Ths;
  int SIndex = -1, EIndex = -1;
  TShiftSims Shifts;
  TSetMarks Marks;
  bool Searching = false;
  bool CalcOnly = false;
  TSearchStart Start;
  TPlan Plan;
};

struct TRunResult {
  TScreList Rows;
  TCarried End;
  bool Done = false, Unfit = false;
};

// The chosen signals of a kind-1 search, as SearchCandidates takes them.
TSimItems ChosenSims(const TChartA& C, uint8_t AKind, bool AOnlyChosen) {
  TSimItems chosen;
  if (AKind == 1 && AOnlyChosen)
    for (int s = 2; s <= 127; ++s)
      if (IsSearchableSim(C, static_cast<TSimItem>(s), true)) chosen.Include(static_cast<TSimItem>(s));
  return chosen;
}

void CutRuns(TPlan& P) {
  int lastRedraw = FirstComputation;
  size_t afterRedraw = 0;
  for (size_t i = 0; i < P.Steps.size(); ++i) {
    const TStep& s = P.Steps[i];
    if (s.Kind == TStepChooser::Redraw) {
      P.Runs.push_back({i, i + 1, NoLead});
      lastRedraw = int(i);
      afterRedraw = 0;
      continue;
    }
    // A signal computation alone reads the indicator values of the redraw
    // before it: it joins that redraw's run, or a run of its own that takes
    // the redraw once more.
    if (P.Runs.empty() || afterRedraw >= MaxStepsAfterRedraw) {
      P.Runs.push_back({i, i + 1, lastRedraw});
      afterRedraw = 0;
    } else {
      P.Runs.back().Last = i + 1;
    }
    ++afterRedraw;
  }
}

// The search's evaluations in its order, as SearchCandidates would choose
// them on C. Only the item sets are written meanwhile, and put back.
TPlan MakePlan(TChartA& C, uint8_t AKind, bool AOnlyChosen) {
  TPlan plan;
  plan.Kind = AKind;
  plan.OnlyChosen = AOnlyChosen;
  plan.Chosen = ChosenSims(C, AKind, AOnlyChosen);
  if (AKind >= 2 && AKind <= 4) {
    for (TChtItem item : DivergenceBaseItems()) {
      if (item == chiDeki && !C.GetParam().DekiSk) continue;
      if (AOnlyChosen && !C.IsCandidateItem(item)) continue;
      TStep step;
      step.Item = item;
      plan.Steps.push_back(step);
    }
    if (!plan.Steps.empty()) plan.LastRedraw = int(plan.Steps.size()) - 1;
    CutRuns(plan);
    return plan;
  }
  if (AKind != 1) return plan;
  const TItemSetRec kept = C.GetItemSets();
  plan.KjRieki = C.IsKjRieki();
  C.GetItemSets().ChtIndexs = SignalSearchItems(plan.KjRieki);
  TStepChooser chooser(plan.KjRieki, AOnlyChosen && !plan.KjRieki);
  for (int s = 2; s <= 127; ++s) {
    const auto sim = static_cast<TSimItem>(s);
    if (AOnlyChosen ? !plan.Chosen.Contains(sim) : IsStrictExcluded(sim)) continue;
    int highest = 0;
    const int rule = C.GetSimParam(sim, highest, true);
    C.GetItemSets().Simulations = TSimItems{sim, GetPairSimItem(sim)};
    const int last = AOnlyChosen ? 0 : highest;
    for (int p = 0; p <= last; ++p) {
      TStep step;
      step.Sim = sim;
      step.RuleMode = AOnlyChosen ? -1 : p;
      step.Kept = rule;
      step.RowParam = AOnlyChosen ? rule : p;
      step.Kind = chooser.Next(highest, C.IndicatorInputSims());
      step.LastOfSim = p == last;
      if (step.Kind == TStepChooser::Redraw) {
        plan.LastRedraw = int(plan.Steps.size());
        plan.LastRerun = -1;
      } else if (step.Kind == TStepChooser::Rerun) {
        plan.LastRerun = int(plan.Steps.size());
      }
      plan.Steps.push_back(step);
    }
  }
  C.GetItemSets() = kept;
  CutRuns(plan);
  return plan;
}

TSeed MakeSeed(TChartA& C, uint8_t AKind, bool AOnlyChosen) {
  TSeed s;
  s.Copy = TChartSettingsCopy::Take();
  s.Code = C.Code;
  s.Style = C.Style;
  s.IniMode = C.IniMode;
  s.Param = C.GetParam();
  s.Sets = C.GetItemSets();
  s.Ths = C.GetSimThs();
  s.SIndex = C.SIndex;
  s.EIndex = C.EIndex;
  s.Shifts = C.ShiftSims;
  s.Marks = TSetMarks::Of(C);
  s.Searching = C.Search.Searching;
  s.CalcOnly = C.CalcOnly;
  s.Plan = MakePlan(C, AKind, AOnlyChosen);
  s.Start = TSearchStart::Of(C, s.Plan.Chosen);
  return s;
}

// The rule mode of a step's signal written, when the step writes one.
void WriteRuleMode(TChartA& C, const TStep& S, bool AKept) {
  if (S.RuleMode >= 0) C.SetSimParam(S.Sim, AKept ? S.Kept : S.RuleMode);
}

// The redraw of step S on the sets of its evaluation, as the search ran it.
void RedrawStep(TChartA& C, const TStep& S, TSearchEvaluator& E) {
  C.GetItemSets().Simulations = TSimItems{S.Sim, GetPairSimItem(S.Sim)};
  WriteRuleMode(C, S, false);
  {
    TSearchingScope searching(C);
    E.Redraw(C);
  }
  WriteRuleMode(C, S, true);
}

// The first computation of a signal search, from the sets its kind left.
void FirstComputationOf(TChartA& C, bool AKjRieki, TSearchEvaluator& E) {
  C.GetItemSets().ChtIndexs = SignalSearchFirstItems();
  E.Redraw(C);
  C.GetItemSets().ChtIndexs = SignalSearchItems(AKjRieki);
}

// One worker: its chart made at its first run, then the runs it is handed.
class TPoolWorker : public TCandidateEvaluator {
 public:
  TPoolWorker(std::shared_ptr<const TSeed> ASeed, std::shared_ptr<std::vector<TRunResult>> AResults)
      : Seed_(std::move(ASeed)), Results_(std::move(AResults)) {}

  std::optional<QString> Evaluate(const TCandidate& C) override {
    TRunResult& out = (*Results_)[size_t(C.Index)];
    if (!Prepared_) Prepare();
    if (Fit_) Fit_ = RunOne(Seed_->Plan.Runs[size_t(C.Index)], out);
    out.Unfit = !Fit_;
    out.Done = true;
    return std::nullopt;
  }

 private:
  // The chart loaded as the seed's chart and set up as SearchCandidates
  // sets up its own, its state before and after the first computation kept.
  void Prepare() {
    Prepared_ = true;
    const TSeed& s = *Seed_;
    Chart_.SetSettingsCopy(std::make_shared<TChartSettingsCopy>(*s.Copy));
    Chart_.Code = s.Code;
    Chart_.Style = s.Style;
    Chart_.IniMode = s.IniMode;
    LoadWorkerChart(Chart_, s.Code, s.IniMode, s.Param, s.Sets, s.Ths, 0);
    Chart_.CalcOnly = true;
    if (Chart_.SIndex != s.SIndex || Chart_.EIndex != s.EIndex) Chart_.ShowKabuka(s.SIndex, s.EIndex, false);
    Chart_.ShiftSims = s.Shifts;
    s.Marks.WriteTo(Chart_);
    Chart_.GetSimThs() = s.Ths;
    if (!TSearchStart::Of(Chart_, s.Plan.Chosen).SameButBars(s.Start)) return;
    Chart_.ItemSetsForCalc();
    Chart_.MajorityVote = false;
    Chart_.Search.Searching = s.Searching;
    Evaluation_.emplace(Chart_);
    Chart_.ScreList.clear();
    Chart_.SetSearchKind(s.Plan.Kind);
    Before_ = TCarried::Of(Chart_);
    if (s.Plan.Kind == 1) {
      FirstComputationOf(Chart_, s.Plan.KjRieki, E_);
      PutBackNotes();
      if (Chart_.IsKjRieki() != s.Plan.KjRieki) return;
    }
    Start_ = TCarried::Of(Chart_);
    Fit_ = true;
  }

  // A calculation-only chart notes the last bar's trade mark and season for
  // the screening after each computation, a shown chart does not: a worker
  // standing in for a shown chart puts them back.
  void PutBackNotes() {
    const TSeed& s = *Seed_;
    if (s.CalcOnly) return;
    TSetMarks marks = TSetMarks::Of(Chart_);
    marks.LastMk = s.Marks.LastMk;
    marks.Season = s.Marks.Season;
    marks.SeasonLast = s.Marks.SeasonLast;
    marks.WriteTo(Chart_);
  }

  // Run R from the search's start state; false when an evaluation left
  // another state than the one the next would start from.
  bool RunOne(const TRun& R, TRunResult& AOut) {
    const TSeed& s = *Seed_;
    const std::vector<TStep>& steps = s.Plan.Steps;
    if (R.Lead == FirstComputation) {
      Before_.WriteTo(Chart_);
      FirstComputationOf(Chart_, s.Plan.KjRieki, E_);
      PutBackNotes();
      if (!TCarried::Of(Chart_).SameButSims(Start_)) return false;
    } else {
      Start_.WriteTo(Chart_);
      if (R.Lead >= 0) {
        RedrawStep(Chart_, steps[size_t(R.Lead)], E_);
        PutBackNotes();
      }
    }
    Chart_.ScreList.clear();
    for (size_t i = R.First; i < R.Last; ++i) {
      const TStep& step = steps[i];
      if (step.Item != chiNone) {
        Chart_.GetItemSets().ChtIndexs.Include(step.Item);
        E_.Redraw(Chart_);
        PutBackNotes();
        Chart_.GetItemSets().ChtIndexs.Exclude(step.Item);
        AppendCandidateRow(Chart_, step.Item, smNone, 0);
      } else {
        Chart_.GetItemSets().Simulations = TSimItems{step.Sim, GetPairSimItem(step.Sim)};
        WriteRuleMode(Chart_, step, false);
        std::optional<TSearchingScope> searching;
        if (step.Kind != TStepChooser::SignalsOnly) searching.emplace(Chart_);
        if (step.Kind == TStepChooser::Redraw)
          E_.Redraw(Chart_);
        else if (step.Kind == TStepChooser::Rerun)
          E_.Rerun(Chart_);
        else
          E_.SimCalc(Chart_);
        searching.reset();
        PutBackNotes();
        if (Chart_.SimTotals.BuySigTotal + Chart_.SimTotals.SellSigTotal >= 2)
          AppendCandidateRow(Chart_, chiNone, step.Sim, step.RowParam);
        // A run may end before the signal's last variant: its rule mode
        // goes back as the search writes it back after that variant.
        if (step.LastOfSim || i + 1 == R.Last) WriteRuleMode(Chart_, step, true);
      }
      if ((step.LastOfSim || i + 1 == R.Last) && !TCarried::Of(Chart_).SameButSims(Start_)) return false;
    }
    AOut.Rows = std::move(Chart_.ScreList);
    Chart_.ScreList.clear();
    AOut.End = TCarried::Of(Chart_);
    return true;
  }

  std::shared_ptr<const TSeed> Seed_;
  std::shared_ptr<std::vector<TRunResult>> Results_;
  TSearchEvaluator& E_ = ChartSearchEvaluator();
  TChartA Chart_{true};
  std::optional<TCandidateEvaluation> Evaluation_;
  TCarried Before_, Start_;
  bool Prepared_ = false, Fit_ = false;
};

// The runs of ASeed on the pool; their results in the runs' order.
TPoolOutcome RunPool(std::shared_ptr<const TSeed> ASeed, int AWorkers, const TCandidatePoolHooks& AHooks,
                     std::vector<TRunResult>& AResults) {
  const int64_t total = int64_t(ASeed->Plan.Runs.size());
  auto results = std::make_shared<std::vector<TRunResult>>(size_t(total));
  const std::vector<TCandidate> runs(static_cast<size_t>(total));
  TRunHooks hooks;
  hooks.IsCancelled = AHooks.IsCancelled;
  if (AHooks.Progress) hooks.Progress = [&AHooks, total](int64_t ADone) { AHooks.Progress(ADone, total); };
  const TEvaluatorFactory factory = [ASeed, results] { return std::make_unique<TPoolWorker>(ASeed, results); };
  const TSearchOutcome out = RunCandidates(runs, std::max(1, AWorkers), factory, hooks);
  if (out.Cancelled) return TPoolOutcome::Cancelled;
  for (const TRunResult& r : *results)
    if (!r.Done || r.Unfit) return TPoolOutcome::Unfit;
  AResults = std::move(*results);
  return TPoolOutcome::Done;
}

TScreList MergedRows(std::vector<TRunResult>& AResults) {
  TScreList rows;
  for (TRunResult& r : AResults) rows.insert(rows.end(), r.Rows.begin(), r.Rows.end());
  return rows;
}

thread_local TCandidatePoolScope* PoolScope = nullptr;

}  // namespace
}  // namespace CandidatePoolUnit

struct TCandidatePoolScope::TPending {
  CandidatePoolUnit::TPlan Plan;
  TScreList Rows;
  CandidatePoolUnit::TCarried End;
};

int64_t CandidatePoolRuns(const TChartA& AChart, uint8_t AKind, bool AOnlyChosen) {
  // The plan writes the item sets for a moment only.
  return int64_t(CandidatePoolUnit::MakePlan(const_cast<TChartA&>(AChart), AKind, AOnlyChosen).Runs.size());
}

TPoolOutcome SearchCandidatesPooled(const TChartA& AChart, uint8_t AKind, bool AOnlyChosen, int AWorkers,
                                    const TCandidatePoolHooks& AHooks, TScreList& ARows) {
  if (!AChart.HasData() || AKind < 1 || AKind > 4) return TPoolOutcome::Unfit;
  // The plan writes the item sets for a moment only.
  auto seed = std::make_shared<const CandidatePoolUnit::TSeed>(CandidatePoolUnit::MakeSeed(const_cast<TChartA&>(AChart), AKind, AOnlyChosen));
  if (seed->Plan.Runs.empty()) return TPoolOutcome::Unfit;
  std::vector<CandidatePoolUnit::TRunResult> results;
  const TPoolOutcome outcome = CandidatePoolUnit::RunPool(seed, AWorkers, AHooks, results);
  if (outcome == TPoolOutcome::Done) ARows = CandidatePoolUnit::MergedRows(results);
  return outcome;
}

TCandidatePoolScope::TCandidatePoolScope(const TChartA& AChart, int AWorkers, TCandidatePoolHooks AHooks)
    : Chart_(&AChart), Workers_(AWorkers), Hooks_(std::move(AHooks)), Old_(CandidatePoolUnit::PoolScope) {
  CandidatePoolUnit::PoolScope = this;
}

TCandidatePoolScope::~TCandidatePoolScope() { CandidatePoolUnit::PoolScope = Old_; }

TCandidatePoolScope* TCandidatePoolScope::Active(const TChartA& AChart, const TSearchEvaluator& AEval) {
  if (!CandidatePoolUnit::PoolScope || CandidatePoolUnit::PoolScope->Chart_ != &AChart || &AEval != &ChartSearchEvaluator()) return nullptr;
  return CandidatePoolUnit::PoolScope;
}

bool TCandidatePoolScope::Run(TChartA& AChart, uint8_t AKind, bool AOnlyChosen) {
  Pending_.reset();
  if (!AChart.HasData() || AKind < 1 || AKind > 4) return false;
  auto seed = std::make_shared<const CandidatePoolUnit::TSeed>(CandidatePoolUnit::MakeSeed(AChart, AKind, AOnlyChosen));
  // A search of a single run gains nothing on the pool.
  if (seed->Plan.Runs.size() < 2) return false;
  std::vector<CandidatePoolUnit::TRunResult> results;
  const TPoolOutcome outcome = CandidatePoolUnit::RunPool(seed, Workers_, Hooks_, results);
  if (outcome == TPoolOutcome::Cancelled) throw ECandidateSearchCancelled();
  // The chart may have changed while the calling thread processed events.
  if (outcome == TPoolOutcome::Unfit || !TSearchStart::Of(AChart, seed->Plan.Chosen).SameButBars(seed->Start)) {
    ++Unfit_;
    return false;
  }
  Pending_ = std::make_unique<TPending>(TPending{seed->Plan, CandidatePoolUnit::MergedRows(results), results.back().End});
  return true;
}

void TCandidatePoolScope::Finish(TChartA& AChart, TSearchEvaluator& AEval) {
  const std::unique_ptr<TPending> pending = std::move(Pending_);
  const CandidatePoolUnit::TPlan& plan = pending->Plan;
  // Every evaluation left the state the search's first computation left,
  // which the last one then started from as well.
  const auto writeEnd = [&AChart, &pending] {
    AChart.GetParam() = pending->End.Param;
    AChart.GetSimThs() = pending->End.Ths;
    AChart.ShiftSims = pending->End.Shifts;
    pending->End.Marks.WriteTo(AChart);
  };
  if (plan.Kind != 1 || plan.LastRedraw != CandidatePoolUnit::FirstComputation) writeEnd();
  if (plan.Kind == 1) {
    if (plan.LastRedraw == CandidatePoolUnit::FirstComputation) {
      CandidatePoolUnit::FirstComputationOf(AChart, plan.KjRieki, AEval);
    } else {
      AChart.GetItemSets().ChtIndexs = SignalSearchItems(plan.KjRieki);
      CandidatePoolUnit::RedrawStep(AChart, plan.Steps[size_t(plan.LastRedraw)], AEval);
    }
    if (plan.LastRerun >= 0) {
      const CandidatePoolUnit::TStep& rerun = plan.Steps[size_t(plan.LastRerun)];
      AChart.GetItemSets().Simulations = TSimItems{rerun.Sim, GetPairSimItem(rerun.Sim)};
      TSearchingScope searching(AChart);
      AEval.Rerun(AChart);
    }
  } else if (plan.LastRedraw >= 0) {
    const TChtItem item = plan.Steps[size_t(plan.LastRedraw)].Item;
    AChart.GetItemSets().ChtIndexs.Include(item);
    AEval.Redraw(AChart);
    AChart.GetItemSets().ChtIndexs.Exclude(item);
  }
  writeEnd();
  AChart.ScreList = pending->Rows;
  ++Pooled_;
}
