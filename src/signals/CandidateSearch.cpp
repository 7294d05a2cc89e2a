// The candidate search: one signal (with each rule-mode variant) or one
// divergence base at a time, evaluated on the chart and kept as a row.

#include "signals/CandidateSearch.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "chart/ChartA.h"
#include "chart/ChartAView.h"
#include "chart/simulation/SimSelectionTables.h"
#include "signals/CandidatePool.h"
#include "signals/CandidateSteps.h"
#include "signals/SearchEvaluator.h"
#include "signals/SimCalc.h"

namespace {

// clang-format off
constexpr std::array<TChtItem, 82> DivergenceBases = {
    chiIchiB, chiAv1S,  chiAv1B,  chiAv2S,  chiAv2B,  chiAv3S,  chiAv3B,  chiAvGcB, chiAvDcB, chiAv4B,
    chiAv5,   chiHMAS,  chiHMAR,  chiKAMAS, chiKAMAK, chiMoMaD, chiParaB, chiPivoD, chiFbPvD, chiNRD,
    chiSnkAB, chiSnkAW, chiSnkBB, chiSnkBW, chiBoAB,  chiBoAW,  chiBoBB,  chiKltBo, chiMACD,  chiMACB,
    chiStc1,  chiStc2,  chiDMI1,  chiDmiA,  chiVec,   chiArn,   chiCaAvO, chiAtrK,  chiVwp1,  chiVwp2,
    chiVwp3,  chiPsyc,  chiRSI1,  chiRSI2,  chiRSIBB, chiRSIMA, chiSRsi1, chiSRsi2, chiVd1,   chiVd2,
    chiQQE,   chiRCI1,  chiRCI2,  chiSto1,  chiSto2,  chiDSto,  chiR1,    chiR2,    chiC1,    chiC2,
    chiUo1,   chiUo2,   chiWAD,   chiEld,   chiSRoc1, chiSRoc2, chiCci1,  chiCci2,  chiCo1,   chiCo2,
    chiShino, chiShin2, chiObv2,  chiVo,    chiSVR,   chiFo,    chiAd,    chiDkAv1, chiCvd,   chiCpvd,
    chiCpvS,  chiDeki};
// clang-format on

// What a candidate search changes on the chart, put back by the destructor
// whatever happens between.
class TCandidateScope {
 public:
  explicit TCandidateScope(TChartA& C) : C_(C) {
    // A worker's chart takes its own copy of the set before anything
    // writes it, so the job's shared tables stay as they are.
    const TItemSetRec& sets = C_.ItemSetsForCalc();
    Items_ = sets.ChtIndexs;
    Sims_ = sets.Simulations;
    if (TChartAView* view = C_.ShownView()) {
      WasVisible_ = view->ChartVisible();
      view->SetChartVisible(false);
      // Once for the search: the cursor is a stack, and the destructor
      // takes one off.
      view->SetBusyCursor(true);
    }
    C_.MajorityVote = false;
  }
  ~TCandidateScope() {
    if (RuleSim_ != smNone) C_.SetSimParam(RuleSim_, RuleValue_);
    TItemSetRec& sets = C_.GetItemSets();
    sets.ChtIndexs = Items_;
    sets.Simulations = Sims_;
    C_.MajorityVote = true;
    if (TChartAView* view = C_.ShownView()) {
      if (WasVisible_) view->SetChartVisible(true);
      view->SetBusyCursor(false);
    }
  }
  TCandidateScope(const TCandidateScope&) = delete;
  TCandidateScope& operator=(const TCandidateScope&) = delete;

  // The rule-mode value to write back, also when an evaluation throws.
  void KeepRule(TSimItem ASim, int AValue) {
    RuleSim_ = ASim;
    RuleValue_ = AValue;
  }
  void RuleRestored() { RuleSim_ = smNone; }

 private:
  TChartA& C_;
  TChtItems Items_;
  TSimItems Sims_;
  bool WasVisible_ = false;
  TSimItem RuleSim_ = smNone;
  int RuleValue_ = 0;
};

thread_local TCandidateReuse* ReuseScope = nullptr;

// A search that a later one may take from its last redraw redraws with
// a few sets of indicator inputs, one after the other and back to the first:
// a redraw whose indicator steps read what the first one's read takes what
// those wrote (TChartA::KeepPreSignalRuns), the later search's replay
// included.
class TKeptRunsScope {
 public:
  explicit TKeptRunsScope(TChartA& C) : C_(C) { C_.KeepPreSignalRuns(true); }
  ~TKeptRunsScope() { C_.KeepPreSignalRuns(false); }
  TKeptRunsScope(const TKeptRunsScope&) = delete;
  TKeptRunsScope& operator=(const TKeptRunsScope&) = delete;

 private:
  TChartA& C_;
};

}  // namespace

// The bars as a hash, taken only right after a full computation: of every
// bar its price part, its comparison groups and its signal part, two 64-bit
// words a step in four independent lanes (so the multiplications overlap),
// with the chart's reset mark and the bar count, folded together at the
// end. The indicator blocks and the fields computed over every bar, nine
// tenths of a computed bar's bytes, are left out: the computation reset
// them (ResetIdxForRun) and wrote them afresh from what the hash covers and
// the state the search compares besides the bars, the inputs of a run (as
// a kept run put back holds what running it writes), so they differ only
// where something hashed or compared differs. The signal parts are hashed
// whole: a computation leaves some of their fields as it finds them. A
// word hashed that differs always changes the result (each step is
// one-to-one in each of its inputs); a bar without a signal block of its
// own adds a mark of its own in the block's place, so it differs from a
// bar with a reset block: two states taken as different cost a
// computation, never a wrong reuse. Two states whose marks differ are taken
// as different.
uint64_t HashCandidateBars(const TChartA& AChart) {
  constexpr uint64_t K = 0x9E3779B97F4A7C15ull;
  constexpr uint64_t NoBlock = 0x5851F42D4C957F2Dull;
  // The second word joins after the product: the next step's product
  // spreads it, and a step takes one multiplication for two words.
  auto step = [](uint64_t h, uint64_t a, uint64_t b) {
    h = ((h ^ a) * K) ^ b;
    return h ^ (h >> 29);
  };
  const TDatas& bars = AChart.Datas;
  const size_t n = bars.size();
  const size_t mark = size_t(std::clamp(AChart.IdxWrittenFrom(), 0, int(n)));
  uint64_t h0 = step(0x243F6A8885A308D3ull, mark, 0), h1 = step(0x13198A2E03707344ull, n, 0),
           h2 = 0xA4093822299F31D0ull, h3 = 0x082EFA98EC4E6C89ull;
  const auto word = [](const unsigned char* p, size_t w) {
    uint64_t v;
    std::memcpy(&v, p + w * sizeof(uint64_t), sizeof v);
    return v;
  };
  // The words ABegin..AEnd of p, eight at a time into the four lanes, which
  // stay in scalar registers (the empty asm): the processor overlaps their
  // multiplications, where vector code makes each 64-bit product of three
  // 32-bit ones and runs several times slower. Words left over after the
  // last eight go into the first lane. Inlined, so that the lanes stay in
  // registers across the runs of words.
  const auto words = [&](const unsigned char* p, size_t ABegin, size_t AEnd) __attribute__((always_inline)) {
    size_t k = ABegin;
    for (; k + 8 <= AEnd; k += 8) {
      h0 = step(h0, word(p, k), word(p, k + 1));
      h1 = step(h1, word(p, k + 2), word(p, k + 3));
      h2 = step(h2, word(p, k + 4), word(p, k + 5));
      h3 = step(h3, word(p, k + 6), word(p, k + 7));
      asm("" : "+r"(h0), "+r"(h1), "+r"(h2), "+r"(h3));
    }
    for (; k + 2 <= AEnd; k += 2) h0 = step(h0, word(p, k), word(p, k + 1));
    if (k < AEnd) h0 = step(h0, word(p, k), 0);
  };
  constexpr size_t W = sizeof(uint64_t);
  constexpr size_t loadedWords = (sizeof(TDataPrice) + sizeof(TDataEx)) / W;
  static_assert((sizeof(TDataPrice) + sizeof(TDataEx)) % W == 0 && sizeof(TDataSim) % W == 0);
  for (size_t i = 0; i < n; ++i) {
    const TData& b = bars[i];
    // The price part and the comparison groups lie together at the
    // record's start.
    words(reinterpret_cast<const unsigned char*>(&b), 0, loadedWords);
    if (const TDataSim* sim = b.SimBlock())
      words(reinterpret_cast<const unsigned char*>(sim), 0, sizeof(TDataSim) / W);
    else
      h2 = step(h2, NoBlock, i);
  }
  return step(step(step(h0, h1, 0), h2, 0), h3, 0);
}

namespace {

// The redraws a search of the chosen signals will run, told before it runs
// them, so that only the last one's bars are hashed for a later search.
int PlannedRedraws(TChartA& C, const TSimItems& AChosen, bool AKjRieki) {
  const TSimItems kept = C.GetItemSets().Simulations;
  TStepChooser chooser(AKjRieki, !AKjRieki);
  int redraws = 0;
  for (int s = 2; s <= 127; ++s) {
    const auto sim = static_cast<TSimItem>(s);
    if (!AChosen.Contains(sim)) continue;
    int highest = 0;
    C.GetSimParam(sim, highest, true);
    C.GetItemSets().Simulations = TSimItems{sim, GetPairSimItem(sim)};
    if (chooser.Next(highest, C.IndicatorInputSims()) == TStepChooser::Redraw) ++redraws;
  }
  C.GetItemSets().Simulations = kept;
  return redraws;
}

void SearchSignals(TChartA& C, bool AOnlyChosen, TSearchEvaluator& E, TCandidateScope& Scope, const TSimItems& AChosen,
                   TCandidateReuse* AReuse) {
  C.GetItemSets().ChtIndexs = SignalSearchFirstItems();
  std::optional<TKeptRunsScope> kept;
  if (AReuse) kept.emplace(C);
  if (AReuse && AReuse->ReplayLastRedraw(C, AChosen, E)) return;
  // (The first computation is not come back to.)
  kept.reset();
  E.Redraw(C);
  if (AReuse) kept.emplace(C);
  const TCandidateReuse::TLastDrawn* remembered = AReuse ? AReuse->Remembered(C, AChosen) : nullptr;
  const bool kjRieki = C.IsKjRieki();
  C.GetItemSets().ChtIndexs = SignalSearchItems(kjRieki);
  if (remembered) {
    TSearchingScope searching(C);
    if (remembered->Redrawn) {
      C.GetItemSets().Simulations = remembered->RedrawSims;
      E.Redraw(C);
    }
    if (remembered->Rerun) {
      C.GetItemSets().Simulations = remembered->RerunSims;
      E.Rerun(C);
    }
    AReuse->TakeRemembered(C);
    return;
  }
  TCandidateReuse::TLastDrawn lastDrawn;
  // Only the variants write the rule mode, so a search of the chosen
  // signals alone (the one a later search may take) knows its redraws.
  const int redraws = AReuse ? PlannedRedraws(C, AChosen, kjRieki) : 0;
  if (redraws > 0) AReuse->RedrawAboutToRun();
  int redrawn = 0;
  // (The session profits of minute bars are always redrawn.)
  TStepChooser chooser(kjRieki, AOnlyChosen && !kjRieki);
  for (int s = 2; s <= 127; ++s) {
    const auto sim = static_cast<TSimItem>(s);
    if (AOnlyChosen ? !AChosen.Contains(sim) : IsStrictExcluded(sim)) continue;
    int highest = 0;
    const int kept = C.GetSimParam(sim, highest, true);
    // Only the variants write the rule mode (a worker's parameter sets
    // are its job's, shared with the other workers).
    if (!AOnlyChosen) Scope.KeepRule(sim, kept);
    C.GetItemSets().Simulations = TSimItems{sim, GetPairSimItem(sim)};
    const int last = AOnlyChosen ? 0 : highest;
    for (int p = 0; p <= last; ++p) {
      if (!AOnlyChosen) C.SetSimParam(sim, p);
      const TStepChooser::TStep step = chooser.Next(highest, C.IndicatorInputSims());
      // The searching flag is held for the redraws and reruns.
      std::optional<TSearchingScope> searching;
      if (step != TStepChooser::SignalsOnly) searching.emplace(C);
      switch (step) {
        case TStepChooser::Rerun:
          if (AReuse) AReuse->BarsAboutToChange(C);
          E.Rerun(C);
          lastDrawn.Rerun = true;
          lastDrawn.RerunSims = C.GetItemSets().Simulations;
          break;
        case TStepChooser::Redraw:
          if (AReuse) AReuse->RedrawAboutToRun();
          E.Redraw(C);
          lastDrawn = {true, C.GetItemSets().Simulations, false, {}};
          if (AReuse) AReuse->NoteRedraw(C, ++redrawn == redraws);
          break;
        case TStepChooser::SignalsOnly:
          if (AReuse) AReuse->BarsAboutToChange(C);
          E.SimCalc(C);
          break;
      }
      // A chosen signal keeps its rule mode: its row names the mode used.
      if (C.SimTotals.BuySigTotal + C.SimTotals.SellSigTotal >= 2) AppendCandidateRow(C, chiNone, sim, AOnlyChosen ? kept : p);
    }
    if (!AOnlyChosen) {
      C.SetSimParam(sim, kept);
      Scope.RuleRestored();
    }
  }
  if (AReuse) AReuse->Remember(C, lastDrawn);
}

void SearchBases(TChartA& C, bool AOnlyChosen, TSearchEvaluator& E) {
  for (TChtItem item : DivergenceBases) {
    if (item == chiDeki && !C.GetParam().DekiSk) continue;
    if (AOnlyChosen && !C.IsCandidateItem(item)) continue;
    C.GetItemSets().ChtIndexs.Include(item);
    E.Redraw(C);
    C.GetItemSets().ChtIndexs.Exclude(item);
    AppendCandidateRow(C, item, smNone, 0);
  }
}

}  // namespace

// A remembered search: where its evaluations started and what they left.
// Before is the state the search found before its first computation, and
// the bars' hash and items of its last redraw are noted as it runs.
struct TCandidateReuse::TStart {
  TSearchStart Key;
  TSearchStart Before;
  uint64_t DrawnHash = 0;
  // The bars are still as the first computation left them, unhashed: their
  // hash is taken before a signal computation changes them, unless the
  // search redraws (a later search then finds this one through its last
  // redraw alone).
  bool KeyPending = false;
  // The last redraw noted is the last one planned and its bars are still as
  // it left them, unhashed.
  bool HashPending = false;
  // The last redraw noted was not the last one planned: its bars were not
  // hashed, and the search is not remembered.
  bool DrawnUnhashed = false;
  TChtItems DrawnItems;
  TSimThRec DrawnThs;
};

struct TCandidateReuse::TBefore {
  TSearchStart Key;
};

struct TCandidateReuse::TMemo {
  TSearchStart Start;
  TScreList Rows;
  TShiftSims Shifts;
  TSimThRec Ths;
  TSetMarks Marks;
  TLastDrawn Last;
  TSearchStart Before;
  uint64_t DrawnHash = 0;
  TChtItems DrawnItems;
  TSimThRec DrawnThs;
};

TCandidateReuse::TCandidateReuse(const TChartA& AChart) : Chart_(&AChart), Old_(ReuseScope) { ReuseScope = this; }
TCandidateReuse::~TCandidateReuse() { ReuseScope = Old_; }

bool TCandidateReuse::ReplayLastRedraw(TChartA& AChart, const TSimItems& AChosen, TSearchEvaluator& AEval) {
  TSearchStart before = TSearchStart::Of(AChart, AChosen);
  // The thresholds are compared after the redraw: a set whose thresholds
  // are fitted finds others before it than the remembered search found.
  const bool candidate = Memo_ && Memo_->Last.Redrawn && Memo_->Before.SameButBarsAndThs(before);
  Before_ = std::make_unique<TBefore>(TBefore{std::move(before)});
  if (!candidate) return false;
  // What the redraw writes besides the bars, put back when its bars show
  // that the search started from other prices.
  const TItemSetRec sets = AChart.GetItemSets();
  const TShiftSims shifts = AChart.ShiftSims;
  const TSimThRec ths = AChart.GetSimThs();
  const TSetMarks marks = TSetMarks::Of(AChart);
  {
    TSearchingScope searching(AChart);
    AChart.GetItemSets().ChtIndexs = Memo_->DrawnItems;
    AChart.GetItemSets().Simulations = Memo_->Last.RedrawSims;
    AEval.Redraw(AChart);
  }
  if (!(AChart.GetSimThs() == Memo_->DrawnThs) || HashCandidateBars(AChart) != Memo_->DrawnHash) {
    AChart.GetItemSets() = sets;
    AChart.ShiftSims = shifts;
    AChart.GetSimThs() = ths;
    marks.WriteTo(AChart);
    return false;
  }
  Before_.reset();
  if (Memo_->Last.Rerun) {
    TSearchingScope searching(AChart);
    AChart.GetItemSets().Simulations = Memo_->Last.RerunSims;
    AEval.Rerun(AChart);
  }
  TakeRemembered(AChart);
  return true;
}

void TCandidateReuse::RedrawAboutToRun() {
  if (Start_) Start_->KeyPending = false;
}

void TCandidateReuse::NoteRedraw(const TChartA& AChart, bool ALastPlanned) {
  if (!Start_) return;
  Start_->HashPending = ALastPlanned;
  Start_->DrawnUnhashed = !ALastPlanned;
  Start_->DrawnItems = AChart.GetItemSets().ChtIndexs;
  Start_->DrawnThs = AChart.GetSimThs();
}

void TCandidateReuse::BarsAboutToChange(const TChartA& AChart) {
  if (!Start_) return;
  if (Start_->KeyPending) {
    Start_->Key.Hash(AChart);
    Start_->KeyPending = false;
  }
  if (Start_->HashPending) {
    Start_->DrawnHash = HashCandidateBars(AChart);
    Start_->HashPending = false;
  }
}

const TCandidateReuse::TLastDrawn* TCandidateReuse::Remembered(const TChartA& AChart, const TSimItems& AChosen) {
  Start_ = std::make_unique<TStart>();
  Start_->Key = TSearchStart::Of(AChart, AChosen);
  if (Before_) Start_->Before = std::move(Before_->Key);
  Before_.reset();
  // A start that differs from the remembered one before its bars is not
  // remembered in its place: the hash of its bars is left untaken, and a
  // later search compares with the remembered one as before.
  if (Memo_ && !Memo_->Start.SameButBars(Start_->Key)) {
    Start_.reset();
    return nullptr;
  }
  // Nothing to compare the bars with now: their hash waits until a signal
  // computation is about to change them (BarsAboutToChange).
  if (!Memo_ || !Memo_->Start.Hashed) {
    Start_->KeyPending = true;
    return nullptr;
  }
  Start_->Key.Hash(AChart);
  if (Memo_->Start.BarsHash != Start_->Key.BarsHash) return nullptr;
  Start_.reset();
  return &Memo_->Last;
}

void TCandidateReuse::TakeRemembered(TChartA& AChart) {
  AChart.ScreList = Memo_->Rows;
  AChart.ShiftSims = Memo_->Shifts;
  AChart.GetSimThs() = Memo_->Ths;
  Memo_->Marks.WriteTo(AChart);
  ++Reused_;
}

void TCandidateReuse::Remember(const TChartA& AChart, const TLastDrawn& ALast) {
  if (!Start_) return;
  BarsAboutToChange(AChart);
  // A search is found again by its first computation's bars or by its last
  // redraw's: without the hash it is found by, it is not remembered.
  if (ALast.Redrawn ? Start_->DrawnUnhashed : !Start_->Key.Hashed) {
    Start_.reset();
    return;
  }
  Memo_ = std::make_unique<TMemo>(TMemo{std::move(Start_->Key), AChart.ScreList, AChart.ShiftSims, AChart.GetSimThs(),
                                        TSetMarks::Of(AChart), ALast, std::move(Start_->Before), Start_->DrawnHash,
                                        Start_->DrawnItems, Start_->DrawnThs});
  Start_.reset();
}

std::span<const TChtItem> DivergenceBaseItems() { return DivergenceBases; }

bool IsSearchableSim(const TChartA& AChart, TSimItem ASim, bool AOnlyChosen) {
  if (IsStrictExcluded(ASim)) return false;
  if (IsVolumeSim(ASim) && !AChart.HasDk) return false;
  if (!AOnlyChosen) return true;
  const int mode = AChart.IniMode;
  const TItemSetRec& allowed = mode <= 1 ? AChart.StyleItemSets(mode) : AChart.GetItemSets();
  return allowed.Simulations.Contains(ASim);
}

bool SearchCandidates(TChartA& AChart, uint8_t AKind, bool AOnlyChosen, TSearchEvaluator& AEval) {
  // On the pool the rows are ready before the chart is set up for them.
  TCandidatePoolScope* pool = TCandidatePoolScope::Active(AChart, AEval);
  if (pool && !pool->Run(AChart, AKind, AOnlyChosen)) pool = nullptr;
  // The signals chosen before the search kind empties the set.
  TSimItems chosen;
  if (AKind == 1 && AOnlyChosen)
    for (int s = 2; s <= 127; ++s)
      if (IsSearchableSim(AChart, static_cast<TSimItem>(s), true)) chosen.Include(static_cast<TSimItem>(s));
  TCandidateScope scope(AChart);
  // Each evaluation is read for its totals alone.
  TCandidateEvaluation evaluation(AChart);
  AChart.ScreList.clear();
  AChart.SetSearchKind(AKind);
  if (pool) {
    pool->Finish(AChart, AEval);
    return !AChart.ScreList.empty();
  }
  TCandidateReuse* reuse =
      ReuseScope && ReuseScope->Chart_ == &AChart && AKind == 1 && AOnlyChosen && &AEval == &ChartSearchEvaluator()
          ? ReuseScope
          : nullptr;
  if (AKind == 1)
    SearchSignals(AChart, AOnlyChosen, AEval, scope, chosen, reuse);
  else if (AKind >= 2 && AKind <= 4)
    SearchBases(AChart, AOnlyChosen, AEval);
  return !AChart.ScreList.empty();
}
