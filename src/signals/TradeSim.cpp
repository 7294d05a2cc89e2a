#include "signals/TradeSim.h"

#include <algorithm>
#include <bit>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

#include "chart/ChartA.h"
#include "chart/simulation/SimSelectionTables.h"
#include "components/numbers/MoneyMath.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/market/MarketClass.h"
#include "datastore/market/Sessions.h"
#include "signals/SignalRules.h"
#include "signals/SimCalc.h"

namespace {

thread_local bool GeneralWalkOnly = false;
bool TradeWalkGeneralOnly() { return GeneralWalkOnly; }

constexpr int FirstBuySim = 2;
constexpr int LastBuySim = 124;  // the exits smKt1k..smKt3k are no decisions
constexpr int ForcedClose = 9999;
// How many bars ahead of the one computed the walk asks for the fields it
// will read: each bar's record is several kilobytes, a stride the
// processor's own prefetch does not follow.
constexpr int TradePrefetchAhead = 3;

static_assert(smYsmk == smKt1k + 3 && smYsmu == smKt1u + 3, "a side's stops and exits lie together");

// The trade results of a bar but its decision counts, all-run mark,
// decision state and running profit: what a walk that writes those on a
// priced bar before any step that may fail clears there.
inline void ClearTradeValues(TDataSim& bS) {
  bS.SimState = bS.SimGapMark = 0;
  bS.SimBuyGain = bS.SimSellGain = bS.SimBuyGainPct = bS.SimSellGainPct = Currency();
  bS.SimBuyResult = bS.SimSellResult = Currency();
  bS.SimEntryIdx = 0;
  bS.SimEntryPrice = Currency();
  bS.SimKtLevels.fill(Currency());
}

// The trade results of a bar, cleared when a walk reaches it.
inline void ClearTradeResults(TData& b) {
  TDataSim& bS = b.S();
  ClearTradeValues(bS);
  bS.SimSide = 0;
  bS.SimRealSum = Currency();
  bS.SimAllRun = 0;
  bS.SimBuyCnt = bS.SimSellCnt = 0;
}

// Session marks of a bar (only where minute sessions are handled).
constexpr uint8_t EndsSession = 1;
constexpr uint8_t StartsSession = 2;

// What a side's exits are called and where their levels go.
struct TSideKinds {
  TSimItem Stop, Target, Trail, WaitExit;
  TSimKtLevel StopLevel, TargetLevel, TrailLevel;
};
constexpr TSideKinds LongKinds{smKt1u, smKt2u, smKt3u, smYsmu, klLongStop, klLongTarget, klLongTrail};
constexpr TSideKinds ShortKinds{smKt1k, smKt2k, smKt3k, smYsmk, klShortStop, klShortTarget, klShortTrail};

// An open position: since which bar.
struct TPosition {
  bool Open = false;
  int Entry = 0;
};

Currency Percent(Currency ANum, Currency ADen) { return TradePercent(ANum, ADen); }

class TTradeSim {
 public:
  TTradeSim(TChartA& AChart, int AFrom, int ATo);
  void Run();

 private:
  // What a run decides once, before its first bar: which steps and exits
  // take part. Held in locals of the walk, these stay in registers; read
  // from the chart on every bar they would be loaded again after each of
  // the bar's stores (a flag or a count may, for all the compiler knows,
  // be one of them).
  struct TWalkPlan {
    bool TotalsOnly, Majority, RevMk, Dtn1, HasSessions, SessionSteps, HlExit, RunExit, Dr1Buy, Dr1Sell;
    int AndOr, SIndex;
    // An evaluation of one chosen pair (a search's usual candidate): its
    // run and vote in one step, on the pair's two flags alone.
    bool OnePair, BuyChosen, SellChosen;
    int Pair;
  };
  TWalkPlan Plan() const;
  void Walk();
  // The walk of an evaluation of one pair on a chart without minute
  // sessions (OnePair with PlainScans_), a search's usual evaluation: the
  // steps of Walk with what they keep between bars (the previous bar's
  // run, decision state and running profit) and the totals of the pair in
  // locals, and nothing of the other cases left in the loop. ExitFlags:
  // whether ExitFlag has anything to do (wait-and-see exits or the Dip and
  // Rally stops), seldom so in a search. Dtn1 and AndOr2: W.Dtn1 and
  // W.AndOr == 2, the settings the walk's steps branch on, chosen once.
  // Both: the pair's buy and sell both chosen (a search's candidate, as a
  // rule), else as W says.
  template <bool ExitFlags, bool Dtn1, bool AndOr2, bool Both>
  [[gnu::noinline]] void OnePairWalk(const TWalkPlan& W);
  // Per-bar steps, in their order. The majority vote, the minute sessions
  // and the last bar are compiled out of line: they run on few walks or
  // few bars, and inside the walk their code took registers from the
  // steps every bar runs.
  void SignalRuns(const TWalkPlan& W, TData& B, const TData* APrev, int Z);
  void MajorityVote(TData& B, int Z);
  void ChosenVote(const TWalkPlan& W, TData& B);
  void OnePairVote(const TWalkPlan& W, TData& B, const TData* APrev, int Z);
  bool ExitFlag(const TWalkPlan& W, TData& B, const TData* APrev);
  void SignalTotals(const TWalkPlan& W, const TData& B, int Z);
  void MinuteSessions(int Z, int APrevState);
  void ClosePosition(TSimSide ASide, int Z, bool AE, bool ALast);
  void LastBar(int Z);

  // Valuing and recording.
  // Scans the open position of ASide from its entry bar to Z; the bar the
  // trade ended at, or -1 when it runs on.
  int Scan(TSimSide ASide, int V, int Z, bool AE);
  // The same scan on a chart without minute sessions (no session marks,
  // carries or session starts, nothing per session to record): its
  // settings and the exits' state held in locals for the whole scan, the
  // excursions of each stretch of bars at one entry taken together (see
  // TExcursionStretch). Only the general walk takes Scan there.
  template <bool IsLong>
  int PlainScan(int V, int Z, bool AE);
  struct TExcursionStretch;
  Currency PriceAt(int A) const;
  bool TestExit(const TData& B, TSimSide ASide, bool AStop, Currency AEntry, Currency AWidth, Currency& ALevel) const;
  bool TestTrail(const TData& B, TSimSide ASide, Currency AEntry, Currency AWidth, Currency& AStop) const;
  void RecordTrade(int A, Currency AAmount, Currency ARate, TSimSide ASide, bool ALastBar);
  void RecordExcursion(int A, TSimSide ASide, Currency AAdverse, Currency AFavourable, Currency AEntry);
  void OpenPosition(TSimSide ASide, int Z);
  void ValueCarried(int Z, int APrevState);
  void Prefetch(int Z) const;
  TSession* SessionOf(int A) { return HasSessions_ ? SessionAt(A) : nullptr; }
  TSession* SessionAt(int A);
  // Whether a trade or excursion at bar A counts: from the session
  // calculation's first bar on, else on the displayed bars.
  bool InEvalRange(int A) const { return A >= EvalFrom_ && A <= EvalTo_; }
  bool Displayed(int A) const { return C.InDspRange(A); }
  uint8_t& Marks(int A) { return SessMarks_[size_t(A - From)]; }
  uint8_t MarksAt(int A) const { return SessMarks_[size_t(A - From)]; }
  Currency Width(TSimItem AKind, Currency APrice) { return KtWidth(Th, P.KtRitu, Sijo(), AKind, APrice); }
  // The code's market class, which only the exits' widths read: looked up
  // at the first width, most walks test no exit.
  uint8_t Sijo() {
    if (Sijo_ < 0) Sijo_ = GetSijoKbn(C.Code);
    return uint8_t(Sijo_);
  }
  Currency SubSlip(Currency V) const { return V - Slip; }

  TChartA& C;
  TDatas& D;
  const TChartParam& P;
  const TSimThRec& Th;
  TSimTotals& T;
  const int From, To;
  const int Last;
  int Sijo_ = -1;  // see Sijo()
  const Currency Slip;
  const int FunGap;
  const bool FunGapOn;  // minute sessions close or carry positions
  const bool CalcSess;  // the session calculation has started
  const bool YsmOn, HlOnly, Dr1Buy, Dr1Sell;
  const bool Majority;
  const int TasuAnd;
  // The bars InEvalRange answers for, and whether the chart has minute
  // sessions: the walk changes neither the display range, the session
  // calculation's start nor the sessions' number.
  int EvalFrom_ = 1, EvalTo_ = 0;
  bool HasSessions_ = false;
  TSimItems Sims;      // the chosen signals of the current set
  TSimItems Set1Sims;  // parameter set 1's, for the majority vote
  // The chosen buys 2..124 and sells 129..251 in signal order.
  std::vector<TSimItem> ChosenBuys_, ChosenSells_;
  // A candidate search's evaluation reads the totals alone: the run counts
  // and signal counts of the chosen pairs (their buys, in order) are all it
  // needs, the others stay as the computation cleared them.
  bool TotalsOnly_ = false;
  std::vector<int> Pairs_;
  std::vector<uint8_t> SessMarks_;
  std::array<TPosition, 2> Pos_{};
  // The excursion rates of each side: the last excursion of the range is
  // divided once, at the end of the walk (nothing reads it before), and an
  // excursion no larger than one already divided against the same entry
  // cannot move the extreme rate (the rate rises with the amount), so it
  // is not divided.
  struct TExcursionRates {
    bool Pending = false;
    Currency Fav, Adv, Entry;  // the last excursion of the range
    bool Known = false;
    Currency KnownEntry, KnownFav, KnownAdv;  // the extremes divided for KnownEntry
  };
  std::array<TExcursionRates, 2> Excursions_{};
  void ExcursionRates(TSimSide ASide, Currency AAdverse, Currency AFavourable, Currency AEntry);
  void LastExcursionRates();
  int CarryBar_ = -1;
  int SessStartBar_ = -1;
  bool PlainScans_ = false;  // PlainScan stands in for Scan
  int Cur_ = 0;              // the bar being computed
};

TTradeSim::TTradeSim(TChartA& AChart, int AFrom, int ATo)
    : C(AChart),
      D(AChart.Datas),
      P(AChart.GetParam()),
      Th(AChart.GetSimThs()),
      T(AChart.SimTotals),
      From(AFrom),
      To(ATo),
      Last(AChart.LastIdx),
      Slip(AChart.GetParam().SpSlip),
      FunGap(AChart.GetFunGap()),
      FunGapOn(AChart.IsFunGap()),
      CalcSess(AChart.IsCalcSess(true)),
      YsmOn(AChart.IsYsmOn()),
      HlOnly(AChart.IsHlOnly()),
      Dr1Buy(AChart.IsDR1On(true)),
      Dr1Sell(AChart.IsDR1On(false)),
      Majority(AChart.IniMode == 1 && AChart.MajorityVote),
      TasuAnd(AChart.SettingsCopy() ? AChart.SettingsCopy()->ScrTasuAnd : ScrTasuAnd),
      Sims(AChart.ItemSetsForCalc().Simulations) {
  if (CalcSess) {
    EvalFrom_ = C.CalcSessIdx;
    EvalTo_ = std::numeric_limits<int>::max();
  } else if (C.HasData() && C.EIndex > 0) {
    EvalFrom_ = C.SIndex;
    EvalTo_ = C.EIndex;
  }
  HasSessions_ = !C.Sessions.empty();  // bars other than minutes have none
  if (Majority) {
    TItemSetRec set1;
    C.ReadItemSets(1, set1);
    Set1Sims = set1.Simulations;
  }
  if (C.GetDspAnalyze() == 2) {
    Sims.Include(smTo1k);
    Sims.Include(smTo1u);
  }
  // Every chosen buy and sell is one of a traded pair's: the pairs in
  // order give both lists in order, without a test of each of the 123.
  const std::bitset<256> traded = TradedPairBits(Sims);
  for (size_t w = 0; w * 64 <= size_t(LastBuySim); ++w)
    for (uint64_t word = BitWord(traded, w); word != 0; word &= word - 1) {
      const int k = int(w * 64) + std::countr_zero(word);
      if (Sims.Contains(TSimItem(k))) ChosenBuys_.push_back(TSimItem(k));
      if (Sims.Contains(TSimItem(k + SimPairOffset))) ChosenSells_.push_back(TSimItem(k + SimPairOffset));
      Pairs_.push_back(k);
    }
  TotalsOnly_ = TCandidateEvaluation::TotalsOnly(C);
  // Without session steps nothing marks a bar, carries a position or
  // starts a session, and without sessions no excursion is recorded per
  // session: what PlainScan leaves out.
  PlainScans_ = !HasSessions_ && !FunGapOn && !CalcSess && !TradeWalkGeneralOnly();
}

void TTradeSim::Run() {
  C.ClearSimTotals();
  if (To < From) return;
  SessMarks_.assign(size_t(To - From + 1), 0);
  try {
    Walk();
  } catch (...) {
    // The bars the walk did not reach keep their run counts cleared, as
    // the preparation's clear left them before.
    if (!TotalsOnly_)
      for (int z = std::max(Cur_ + 1, From); z <= To; ++z)
        std::memset(D[size_t(z)].S().SimRuns.data(), 0, sizeof(TSimRuns));
    LastExcursionRates();
    throw;
  }
  LastExcursionRates();
}

TTradeSim::TWalkPlan TTradeSim::Plan() const {
  TWalkPlan w{};
  w.TotalsOnly = TotalsOnly_;
  w.Majority = Majority;
  w.RevMk = P.RevMk;
  w.Dtn1 = P.SimDtn == 1;
  w.HasSessions = HasSessions_;
  w.SessionSteps = FunGapOn || CalcSess;
  w.HlExit = YsmOn && HlOnly;
  w.RunExit = YsmOn && !HlOnly;
  w.Dr1Buy = Dr1Buy;
  w.Dr1Sell = Dr1Sell;
  w.AndOr = P.SimAndOr;
  w.SIndex = C.SIndex;
  w.OnePair = TotalsOnly_ && !Majority && Pairs_.size() == 1 && !TradeWalkGeneralOnly();
  w.Pair = Pairs_.empty() ? 0 : Pairs_.front();
  w.BuyChosen = !ChosenBuys_.empty();
  w.SellChosen = !ChosenSells_.empty();
  return w;
}

void TTradeSim::Walk() {
  const TWalkPlan w = Plan();
  if (w.OnePair && PlainScans_) {
    using TOnePairWalk = void (TTradeSim::*)(const TWalkPlan&);
    // By [exit flags][SimDtn 1][SimAndOr 2][buy and sell chosen].
    static constexpr TOnePairWalk Walks[2][2][2][2] = {
        {{{&TTradeSim::OnePairWalk<false, false, false, false>, &TTradeSim::OnePairWalk<false, false, false, true>},
          {&TTradeSim::OnePairWalk<false, false, true, false>, &TTradeSim::OnePairWalk<false, false, true, true>}},
         {{&TTradeSim::OnePairWalk<false, true, false, false>, &TTradeSim::OnePairWalk<false, true, false, true>},
          {&TTradeSim::OnePairWalk<false, true, true, false>, &TTradeSim::OnePairWalk<false, true, true, true>}}},
        {{{&TTradeSim::OnePairWalk<true, false, false, false>, &TTradeSim::OnePairWalk<true, false, false, true>},
          {&TTradeSim::OnePairWalk<true, false, true, false>, &TTradeSim::OnePairWalk<true, false, true, true>}},
         {{&TTradeSim::OnePairWalk<true, true, false, false>, &TTradeSim::OnePairWalk<true, true, false, true>},
          {&TTradeSim::OnePairWalk<true, true, true, false>, &TTradeSim::OnePairWalk<true, true, true, true>}}}};
    const bool exitFlags = w.HlExit || w.RunExit || w.Dr1Buy || w.Dr1Sell;
    const bool both = w.BuyChosen && w.SellChosen;
    (this->*Walks[exitFlags ? 1 : 0][w.Dtn1 ? 1 : 0][w.AndOr == 2 ? 1 : 0][both ? 1 : 0])(w);
    return;
  }
  // A bar's results are cleared when the walk reaches it, in the same walk
  // (the records are large: a walk of its own goes through memory once
  // more). No step writes or reads the results of a bar after the one being
  // computed, only its prices and date.
  for (int z = From; z <= To; ++z) {
    Cur_ = z;
    if (z + TradePrefetchAhead <= To) Prefetch(z + TradePrefetchAhead);
    TData& b = D[size_t(z)];
    const TData* const prev = z > From ? &D[size_t(z - 1)] : nullptr;
    ClearTradeResults(b);
    if (!w.TotalsOnly) {
      // The run counts start cleared (the preparation left them to the
      // walk): SignalRuns writes the pairs' 2..124 of a bar with a close,
      // the others stay 0.
      if (b.Ed <= Currency()) {
        std::memset(b.S().SimRuns.data(), 0, sizeof(TSimRuns));
      } else {
        b.S().SimRuns[0] = b.S().SimRuns[1] = 0;
        for (size_t k = LastBuySim + 1; k < b.S().SimRuns.size(); ++k) b.S().SimRuns[k] = 0;
      }
    }
    if (b.Ed <= Currency()) {
      // The running profit goes on over a bar without a close.
      if (prev) b.S().SimRealSum = prev->S().SimRealSum;
      continue;
    }
    const bool last = z == Last;
    if (w.OnePair) {
      OnePairVote(w, b, prev, z);
    } else {
      SignalRuns(w, b, prev, z);
      if (w.Majority)
        MajorityVote(b, z);
      else
        ChosenVote(w, b);
    }
    const bool e = ExitFlag(w, b, prev);
    const int prevState = prev ? prev->S().SimSide : 0;
    b.S().SimSide = e ? 0 : RunCounter(b.S().SimBuyCnt > 0, b.S().SimSellCnt > 0, prevState, true, true);
    SignalTotals(w, b, z);
    if (w.SessionSteps)
      MinuteSessions(z, prevState);
    else  // no session is handled: no bar is marked, the running profit goes on
      b.S().SimRealSum = prev ? prev->S().SimRealSum : Currency();
    // A side is valued only on an opposite decision, an exit flag or the
    // last bar (see ClosePosition); most bars have none of them.
    if (e || last || b.S().SimBuyCnt > 0 || b.S().SimSellCnt > 0) {
      ClosePosition(ssShort, z, e, last);
      ClosePosition(ssLong, z, e, last);
    }
    if (last) LastBar(z);
  }
}

// Walk, OnePairVote, ExitFlag and SignalTotals for one pair without
// sessions. What a bar reads of the bar before it was written by this walk
// on the bar before, and is taken from locals; only the run count after a
// bar without a close is read back (the walk leaves it as it found it).
// The pair's signal counts, closes and the decision totals are added up in
// locals and go to the totals at the end: no other step reads or writes
// them during the walk (the closing scans count the exits, other signals).
template <bool ExitFlags, bool Dtn1, bool AndOr2, bool Both>
void TTradeSim::OnePairWalk(const TWalkPlan& W) {
  const int k = W.Pair, s = k + SimPairOffset;
  // Reversed marks read the pair's sell flag as the buy and the buy flag as
  // the sell: the two places, swapped once.
  const size_t buyAt = size_t(W.RevMk ? s : k), sellAt = size_t(W.RevMk ? k : s);
  constexpr bool dtn1 = Dtn1, andOr2 = AndOr2;
  const bool buyChosen = Both || W.BuyChosen, sellChosen = Both || W.SellChosen;
  const bool hlExit = W.HlExit, runExit = W.RunExit, dr1Buy = W.Dr1Buy, dr1Sell = W.Dr1Sell;
  const int sIndex = W.SIndex, last = Last, from = From, to = To;
  TData* const bars = D.data();
  int cntK = 0, cntS = 0, buyTotal = 0, sellTotal = 0;
  Currency lowClose = T.LowClose[size_t(k)], highClose = T.HighClose[size_t(s)];
  auto flush = [&] {
    T.SigCnts[size_t(k)] += cntK;
    T.SigCnts[size_t(s)] += cntS;
    T.LowClose[size_t(k)] = lowClose;
    T.HighClose[size_t(s)] = highClose;
    T.BuySigTotal += buyTotal;
    T.SellSigTotal += sellTotal;
    cntK = cntS = buyTotal = sellTotal = 0;
  };
  // The bar before's run count of the pair, decision state, all-run mark
  // and running profit (none before the first bar).
  int32_t prevRun = 0;
  int prevSide = 0, prevAllRun = 0;
  Currency prevRealSum;
  // The lines of a bar ahead this walk reads: its close, and in its signal
  // part the exits' and the pair's flags, the pair's run count and the
  // trading fields.
  const TDataSim& shape = BlankSimBlock();
  auto offset = [&shape](const void* AField) {
    return size_t(static_cast<const char*>(AField) - reinterpret_cast<const char*>(&shape));
  };
  const size_t flagKAt = offset(&shape.SimFlags[size_t(k)]), flagSAt = offset(&shape.SimFlags[size_t(s)]),
               kt1kAt = offset(&shape.SimFlags[smKt1k]), kt1uAt = offset(&shape.SimFlags[smKt1u]),
               ysmkAt = offset(&shape.SimFlags[smYsmk]), runAt = offset(&shape.SimRuns[size_t(k)]),
               simAt = offset(&shape.SimState),
               simEnd = offset(shape.SimKtLevels.data() + shape.SimKtLevels.size()) - 1;
  // The trading fields span at most four lines: the three from their start
  // and the one of their end.
  static_assert(offsetof(TDataSim, SimKtLevels) + sizeof(TDataSim::SimKtLevels) - offsetof(TDataSim, SimState) <= 192);
  try {
    for (int z = from; z <= to; ++z) {
      if (z + TradePrefetchAhead <= to) {
        const TData& a = bars[z + TradePrefetchAhead];
        __builtin_prefetch(&a.Ed);
        if (const TDataSim* sim = a.SimBlock()) {
          const char* const ahead = reinterpret_cast<const char*>(sim);
          __builtin_prefetch(ahead + flagKAt);
          __builtin_prefetch(ahead + flagSAt);
          __builtin_prefetch(ahead + kt1kAt);
          __builtin_prefetch(ahead + kt1uAt);
          __builtin_prefetch(ahead + ysmkAt);
          __builtin_prefetch(ahead + runAt);
          __builtin_prefetch(ahead + simAt);
          __builtin_prefetch(ahead + simAt + 64);
          __builtin_prefetch(ahead + simAt + 128);
          __builtin_prefetch(ahead + simEnd);
        }
      }
      TData& b = bars[z];
      if (b.Ed <= Currency()) {
        ClearTradeResults(b);
        // The running profit goes on over a bar without a close; its run
        // count stays as it was.
        b.S().SimRealSum = prevRealSum;
        prevRun = b.S().SimRuns[size_t(k)];
        prevSide = prevAllRun = 0;
        continue;
      }
      // The counts, the all-run mark, the state and the running profit the
      // walk clears are written below, before the closing steps.
      // The bar's signal part, taken once: each taking tests that it is
      // made, its address read again after every store to the bar.
      TDataSim& bS = b.S();
      ClearTradeValues(bS);
      // OnePairVote.
      bool* const flags = bS.SimFlags.data();
      if constexpr (!ExitFlags) {
        // Most bars are quiet: neither of the pair's flags nor a stop of a
        // run, and not the last bar. There the run only goes on away from
        // zero and so does the decision state, neither becoming a run's
        // first bar (1 or -1): no flag is set or counted, no decision made,
        // nothing closed; the flags stay clear. Each side's stops are taken
        // with the two exits between them in one load (a bar with one of
        // those takes the steps below, which come to the same).
        uint32_t longStops, shortStops;
        std::memcpy(&longStops, flags + smKt1u, sizeof(longStops));
        std::memcpy(&shortStops, flags + smKt1k, sizeof(shortStops));
        const bool quiet = !(flags[k] | flags[s]) && (longStops | shortStops) == 0;
        if (quiet && z != last) {
          const int32_t run = prevRun + int32_t(prevRun > 0) - int32_t(prevRun < 0);
          bS.SimRuns[size_t(k)] = run;
          const int allRun = buyChosen && run > 0 ? 1 : (sellChosen && run < 0 ? -1 : 0);
          const int side = prevSide + int(prevSide > 0) - int(prevSide < 0);
          bS.SimBuyCnt = bS.SimSellCnt = 0;
          bS.SimAllRun = allRun;
          bS.SimSide = side;
          bS.SimRealSum = prevRealSum;
          prevRun = run;
          prevSide = side;
          prevAllRun = allRun;
          continue;
        }
      }
      const bool longGoesOn = !flags[smYsmu] && !flags[smKt1u];
      const bool shortGoesOn = !flags[smYsmk] && !flags[smKt1k];
      bool buy = flags[buyAt], sell = flags[sellAt];
      const int32_t run = RunCounterNoJump(buy, sell, prevRun, longGoesOn, shortGoesOn);
      bS.SimRuns[size_t(k)] = run;
      if constexpr (dtn1) {
        buy = run == 1;
        sell = run == -1;
      }
      flags[k] = buy;
      flags[s] = sell;
      const bool counted = z >= sIndex;
      if (counted) {
        cntK += buy ? 1 : 0;
        cntS += sell ? 1 : 0;
      }
      const bool longRun = buyChosen && run > 0, shortRun = sellChosen && run < 0;
      int buys = 0, sells = 0;
      if (buyChosen && buy) {
        buys = 1;
        lowClose = std::min(lowClose, b.Ed);
      }
      if (sellChosen && sell) {
        sells = 1;
        highClose = std::max(highClose, b.Ed);
      }
      if constexpr (andOr2) {
        if (!longRun) buys = 0;
        if (!shortRun) sells = 0;
      }
      int allRun = longRun ? 1 : 0;
      if (shortRun) allRun = -1;
      // ExitFlag.
      bool e = false;
      if constexpr (ExitFlags) {
        bool clear = false;
        if (hlExit) {
          e = clear = flags[smYsmk] || flags[smYsmu];
        } else if (runExit && allRun == 0) {
          e = true;
          if (prevAllRun > 0) flags[smYsmu] = true;
          if (prevAllRun < 0) flags[smYsmk] = true;
        }
        if ((dr1Buy && flags[smKt1u]) || (dr1Sell && flags[smKt1k])) e = clear = true;
        if (clear) {
          allRun = 0;
          buys = sells = 0;
        }
      }
      bS.SimBuyCnt = buys;
      bS.SimSellCnt = sells;
      bS.SimAllRun = allRun;
      const int side = e ? 0 : RunCounterGoingOn(buys > 0, sells > 0, prevSide);
      bS.SimSide = side;
      // SignalTotals.
      if (counted) {
        if constexpr (dtn1) {
          buyTotal += side == 1 ? 1 : 0;
          sellTotal += side == -1 ? 1 : 0;
        } else {
          buyTotal += buys;
          sellTotal += sells;
        }
      }
      bS.SimRealSum = prevRealSum;
      const bool isLast = z == last;
      if (e || isLast || buys > 0 || sells > 0) {
        Cur_ = z;
        ClosePosition(ssShort, z, e, isLast);
        ClosePosition(ssLong, z, e, isLast);
        if (isLast) LastBar(z);
        // A trade recorded on this bar is in its running profit (only a
        // closing step records one).
        prevRealSum = bS.SimRealSum;
      }
      prevRun = run;
      prevSide = side;
      prevAllRun = allRun;
    }
  } catch (...) {
    flush();
    throw;
  }
  flush();
}

// The run count of every signal pair; with SimDtn 1 only the first bar of a
// run keeps its flag. Each pair touches only its own two flags and run, so
// the steps go over all pairs one after the other (with the exits' state
// read once, before any reversal): tight loops over the bar's arrays.
[[gnu::always_inline]] inline void TTradeSim::SignalRuns(const TWalkPlan& W, TData& B, const TData* APrev, int Z) {
  bool* const flags = B.S().SimFlags.data();
  int32_t* const runs = B.S().SimRuns.data();
  const int32_t* const before = APrev ? APrev->S().SimRuns.data() : nullptr;
  const bool longGoesOn = !flags[smYsmu] && !flags[smKt1u];
  const bool shortGoesOn = !flags[smYsmk] && !flags[smKt1k];
  const bool counted = Z >= W.SIndex;
  int* const counts = T.SigCnts.data();
  if (W.TotalsOnly) {
    // The same steps pair by pair, for the chosen pairs only.
    for (const int k : Pairs_) {
      const int s = k + SimPairOffset;
      bool buy = flags[k], sell = flags[s];
      if (W.RevMk) std::swap(buy, sell);
      const int32_t run = RunCounter(buy, sell, before ? before[k] : 0, longGoesOn, shortGoesOn);
      runs[k] = run;
      if (W.Dtn1) {
        buy = run == 1;
        sell = run == -1;
      }
      flags[k] = buy;
      flags[s] = sell;
      if (counted) {
        counts[k] += buy ? 1 : 0;
        counts[s] += sell ? 1 : 0;
      }
    }
    return;
  }
  if (W.RevMk)
    for (int k = FirstBuySim; k <= LastBuySim; ++k) std::swap(flags[k], flags[k + SimPairOffset]);
  RunCounters(flags + FirstBuySim, flags + FirstBuySim + SimPairOffset, before ? before + FirstBuySim : nullptr,
              runs + FirstBuySim, LastBuySim - FirstBuySim + 1, longGoesOn, shortGoesOn);
  if (W.Dtn1) {
    // Sixteen pairs a step, each side's flags gathered and stored at once:
    // the compiler then packs sixteen comparisons into one store.
    int k = FirstBuySim;
    for (; k + 16 <= LastBuySim + 1; k += 16) {
      bool firstBuys[16], firstSells[16];
      for (int j = 0; j < 16; ++j) {
        firstBuys[j] = runs[k + j] == 1;
        firstSells[j] = runs[k + j] == -1;
      }
      std::memcpy(flags + k, firstBuys, sizeof(firstBuys));
      std::memcpy(flags + k + SimPairOffset, firstSells, sizeof(firstSells));
    }
    for (; k <= LastBuySim; ++k) {
      flags[k] = runs[k] == 1;
      flags[k + SimPairOffset] = runs[k] == -1;
    }
  }
  if (counted) {
    // The buys and then the sells. Few signals fire on a bar: eight clear
    // flags at a time are passed by one test of their bytes, and only the
    // counts of the others are read and written.
    auto count = [flags, counts](int AFirst, int ALast) {
      int k = AFirst;
      for (; k + 8 <= ALast + 1; k += 8) {
        uint64_t eight;
        std::memcpy(&eight, flags + k, sizeof(eight));
        if (eight == 0) continue;
        for (int j = k; j < k + 8; ++j) counts[j] += flags[j] ? 1 : 0;
      }
      for (; k <= ALast; ++k) counts[k] += flags[k] ? 1 : 0;
    };
    count(FirstBuySim, LastBuySim);
    count(FirstBuySim + SimPairOffset, LastBuySim + SimPairOffset);
  }
}

// A firing signal that may join the signals taken on this bar and the
// participants so far, and that set 1 chooses, is taken; enough taken ones
// make a decision weighted by how many more than needed agree.
[[gnu::noinline]] void TTradeSim::MajorityVote(TData& B, int Z) {
  TDataSim& BS = B.S();
  for (int side = 0; side < 2; ++side) {
    TSimItems taken;
    int m = 0;
    const int offset = side == 0 ? 0 : SimPairOffset;
    auto vote = [&](int k) {
      const auto s = TSimItem(k + offset);
      if (!BS.SimFlags[s]) return;
      if (!C.CalcOnly && !Sims.Contains(s)) return;
      // Set 1's choice first: most firing signals are not in it, and the
      // test against the taken ones is the dearer of the two.
      if (!Set1Sims.Contains(s) || !CanAddSim(s, taken + T.Participants)) return;
      taken.Include(s);
      ++m;
    };
    // Few signals fire on a bar: the flags are read eight bytes at a time
    // and only the set ones (a set flag is bit 0 of its byte) are taken, in
    // signal order as before.
    static_assert(std::endian::native == std::endian::little);
    int k = FirstBuySim;
    for (; k + 8 <= LastBuySim + 1; k += 8) {
      uint64_t eight;
      std::memcpy(&eight, BS.SimFlags.data() + k + offset, sizeof(eight));
      for (; eight != 0; eight &= eight - 1) vote(k + std::countr_zero(eight) / 8);
    }
    for (; k <= LastBuySim; ++k) vote(k);
    int& count = side == 0 ? BS.SimBuyCnt : BS.SimSellCnt;
    // No vote is a decision: a needed count of 0 would decide on every bar.
    if (m == 0 || m < TasuAnd) {
      count = 0;
      continue;
    }
    T.Participants += taken;
    if (Z >= C.SIndex) ++(side == 0 ? T.BuySigTotal : T.SellSigTotal);
    if (TSession* s = SessionOf(Z)) ++(side == 0 ? s->BuyCnt : s->SellCnt);
    count = m - TasuAnd + 1;
  }
}

// The counts start at 0 (the walk cleared them) and are kept in locals
// until the end.
[[gnu::always_inline]] inline void TTradeSim::ChosenVote(const TWalkPlan& W, TData& B) {
  TDataSim& BS = B.S();
  const Currency close = B.Ed;
  const int n = int(ChosenBuys_.size()), sn = int(ChosenSells_.size());
  int r = 0, sr = 0, buys = 0, sells = 0;
  for (const TSimItem buy : ChosenBuys_) {
    if (BS.SimRuns[buy] > 0) ++r;
    if (BS.SimFlags[buy]) {
      ++buys;
      T.LowClose[buy] = std::min(T.LowClose[buy], close);
    }
  }
  for (const TSimItem sell : ChosenSells_) {
    // A sell's run is its buy partner's, negative.
    if (BS.SimRuns[size_t(sell - SimPairOffset)] < 0) ++sr;
    if (BS.SimFlags[sell]) {
      ++sells;
      T.HighClose[sell] = std::max(T.HighClose[sell], close);
    }
  }
  if (W.AndOr == 1) {
    if (buys != n) buys = 0;
    if (sells != sn) sells = 0;
  } else if (W.AndOr == 2) {
    if (r < 1 || r != n) buys = 0;
    if (sr < 1 || sr != sn) sells = 0;
  }
  BS.SimBuyCnt = buys;
  BS.SimSellCnt = sells;
  if (r >= 1 && r == n) BS.SimAllRun = 1;
  if (sr >= 1 && sr == sn) BS.SimAllRun = -1;
}

// SignalRuns and ChosenVote of an evaluation whose chosen signals are one
// pair's buy, sell or both: with one pair, "all chosen" (SimAndOr 1) is
// what any gives, and "all in a run" is the pair's own run.
[[gnu::always_inline]] inline void TTradeSim::OnePairVote(const TWalkPlan& W, TData& B, const TData* APrev, int Z) {
  TDataSim& BS = B.S();
  bool* const flags = BS.SimFlags.data();
  const int k = W.Pair, s = k + SimPairOffset;
  const bool longGoesOn = !flags[smYsmu] && !flags[smKt1u];
  const bool shortGoesOn = !flags[smYsmk] && !flags[smKt1k];
  bool buy = flags[k], sell = flags[s];
  if (W.RevMk) std::swap(buy, sell);
  const int32_t run = RunCounter(buy, sell, APrev ? APrev->S().SimRuns[size_t(k)] : 0, longGoesOn, shortGoesOn);
  BS.SimRuns[size_t(k)] = run;
  if (W.Dtn1) {
    buy = run == 1;
    sell = run == -1;
  }
  flags[k] = buy;
  flags[s] = sell;
  if (Z >= W.SIndex) {
    T.SigCnts[size_t(k)] += buy ? 1 : 0;
    T.SigCnts[size_t(s)] += sell ? 1 : 0;
  }
  const bool longRun = W.BuyChosen && run > 0, shortRun = W.SellChosen && run < 0;
  int buys = 0, sells = 0;
  if (W.BuyChosen && buy) {
    buys = 1;
    T.LowClose[size_t(k)] = std::min(T.LowClose[size_t(k)], B.Ed);
  }
  if (W.SellChosen && sell) {
    sells = 1;
    T.HighClose[size_t(s)] = std::max(T.HighClose[size_t(s)], B.Ed);
  }
  if (W.AndOr == 2) {
    if (!longRun) buys = 0;
    if (!shortRun) sells = 0;
  }
  BS.SimBuyCnt = buys;
  BS.SimSellCnt = sells;
  if (longRun) BS.SimAllRun = 1;
  if (shortRun) BS.SimAllRun = -1;
}

// Whether the bar closes positions without a decision: wait-and-see and the
// Dip and Rally stops.
[[gnu::always_inline]] inline bool TTradeSim::ExitFlag(const TWalkPlan& W, TData& b, const TData* APrev) {
  TDataSim& bS = b.S();
  bool e = false;
  bool clear = false;
  if (W.HlExit) {
    e = clear = bS.SimFlags[smYsmk] || bS.SimFlags[smYsmu];
  } else if (W.RunExit && bS.SimAllRun == 0) {
    e = true;
    const int before = APrev ? APrev->S().SimAllRun : 0;
    if (before > 0) bS.SimFlags[smYsmu] = true;
    if (before < 0) bS.SimFlags[smYsmk] = true;
  }
  if ((W.Dr1Buy && bS.SimFlags[smKt1u]) || (W.Dr1Sell && bS.SimFlags[smKt1k])) e = clear = true;
  if (clear) {
    bS.SimAllRun = 0;
    bS.SimBuyCnt = bS.SimSellCnt = 0;
  }
  return e;
}

[[gnu::always_inline]] inline void TTradeSim::SignalTotals(const TWalkPlan& W, const TData& b, int Z) {
  const TDataSim& bS = b.S();
  if (Z >= W.SIndex) {
    TSession* s = W.HasSessions ? SessionAt(Z) : nullptr;
    if (W.Dtn1) {
      if (bS.SimSide == 1) {
        ++T.BuySigTotal;
        if (s) ++s->BuyCnt;
      } else if (bS.SimSide == -1) {
        ++T.SellSigTotal;
        if (s) ++s->SellCnt;
      }
    } else {
      T.BuySigTotal += bS.SimBuyCnt;
      T.SellSigTotal += bS.SimSellCnt;
      if (s && bS.SimBuyCnt > 0) ++s->BuyCnt;
      if (s && bS.SimSellCnt > 0) ++s->SellCnt;
    }
  }
  if (CalcSess && TruncToMinute(b.Dt) < TruncToMinute(C.CalcSessDt)) T.BuySigTotal = T.SellSigTotal = 0;
}

// Session ends force an open position closed; session starts drop or carry
// what was open over the break. The running profit starts again at each
// session.
[[gnu::noinline]] void TTradeSim::MinuteSessions(int Z, int APrevState) {
  TData& b = D[size_t(Z)];
  TDataSim& bS = b.S();
  if (!FunGapOn && !CalcSess) {
    // No session is handled: no bar is marked, the running profit goes on.
    bS.SimRealSum = Z == From ? Currency() : D[size_t(Z - 1)].S().SimRealSum;
    return;
  }
  const bool handled = FunGapOn || (CalcSess && SameMinute(C.CalcSessDt, b.Dt));
  if (handled && Z > 0 && Z + 1 < int(D.size())) {
    const QString name = GetSessionNam(GetSession(C.Code, b.Dt));
    if (name != GetSessionNam(GetSession(C.Code, D[size_t(Z + 1)].Dt))) Marks(Z) |= EndsSession;
    if (name != GetSessionNam(GetSession(C.Code, D[size_t(Z - 1)].Dt))) Marks(Z) |= StartsSession;
  }
  const bool ends = Marks(Z) & EndsSession;
  const bool starts = Marks(Z) & StartsSession;
  // The running profit before anything is recorded on this bar, so a trade
  // valued at the session start stays in it.
  bS.SimRealSum = starts || Z == From ? Currency() : D[size_t(Z - 1)].S().SimRealSum;
  if (!handled) return;
  if (bS.SimSide != 1 && bS.SimSide != -1) {
    if (ends && APrevState > 0) {
      bS.SimSellCnt = ForcedClose;
      if (P.SimDtn == 1) bS.SimBuyCnt = 0;
      bS.SimGapMark = 1;
    } else if (ends && APrevState < 0) {
      bS.SimBuyCnt = ForcedClose;
      if (P.SimDtn == 1) bS.SimSellCnt = 0;
      bS.SimGapMark = -1;
    }
    if (starts && FunGap == 1) {
      bS.SimBuyCnt = bS.SimSellCnt = 0;
      Pos_[ssLong].Open = Pos_[ssShort].Open = false;
      bS.SimSide = 0;
      if (CalcSess) {
        const Currency o = b.St;
        bS.SimEntryIdx = Z;
        bS.SimEntryPrice = o;
        bS.SimKtLevels[klShortStop] = o - Width(smKt1k, o);
        bS.SimKtLevels[klLongStop] = o + Width(smKt1u, o);
        bS.SimKtLevels[klShortTarget] = o + Width(smKt2k, o);
        bS.SimKtLevels[klLongTarget] = o - Width(smKt2u, o);
        bS.SimKtLevels[klShortTrail] = o - Width(smKt3k, o);
        bS.SimKtLevels[klLongTrail] = o + Width(smKt3u, o);
      }
    } else if (starts && FunGap == 2) {
      if (APrevState > 0) {
        bS.SimBuyCnt = ForcedClose;
        bS.SimSellCnt = 0;
      } else if (APrevState < 0) {
        bS.SimSellCnt = ForcedClose;
        bS.SimBuyCnt = 0;
      }
      if (APrevState != 0) {
        ValueCarried(Z, APrevState);
        CarryBar_ = Z;
        Pos_[ssLong].Open = Pos_[ssShort].Open = false;
      }
    }
  }
  if (FunGap == 0 && starts) SessStartBar_ = Z;
}

// The position carried over a session break, valued on the first bar of
// the new session from its open to its close.
void TTradeSim::ValueCarried(int Z, int APrevState) {
  TData& b = D[size_t(Z)];
  TDataSim& bS = b.S();
  const Currency o = b.St;
  const bool last = Z == Last;
  if (APrevState < 0) {
    const Currency amount = o - b.Ed;
    const Currency rate = Percent(amount, o);
    bS.SimSellGain = amount;
    bS.SimSellGainPct = rate;
    RecordExcursion(Z, ssShort, SubSlip(o - b.Hi), SubSlip(o - b.Lo), o);
    bS.SimState = 2;
    if (last || bS.SimSide > 0) RecordTrade(Z, amount, rate, ssShort, last);
  } else {
    const Currency amount = b.Ed - o;
    const Currency rate = Percent(amount, o);
    bS.SimBuyGain = amount;
    bS.SimBuyGainPct = rate;
    RecordExcursion(Z, ssLong, SubSlip(b.Lo - o), SubSlip(b.Hi - o), o);
    bS.SimState = 1;
    if (last || bS.SimSide < 0) RecordTrade(Z, amount, rate, ssLong, last);
  }
}

// The price a trade is valued at on bar A: the close at a session end, else
// the open or close of the bar, or the next bar's open (the close of the
// last priced bar).
Currency TTradeSim::PriceAt(int A) const {
  const TData& b = D[size_t(A)];
  if (MarksAt(A) & EndsSession) return b.Ed;
  switch (P.SimPrice) {
    case 0:
      return b.St;
    case 2:
      return A == Last || A + 1 >= int(D.size()) ? b.Ed : D[size_t(A + 1)].St;
    default:
      return b.Ed;
  }
}

// A stop (AStop) or target of width AWidth: its level around the entry
// price, and whether the bar passed it (on the close with KtFlg, else on
// the high or low).
bool TTradeSim::TestExit(const TData& B, TSimSide ASide, bool AStop, Currency AEntry, Currency AWidth,
                         Currency& ALevel) const {
  const bool isLong = ASide == ssLong;
  const Currency w = AWidth;
  // A long's stop lies below and its target above the entry; a short's the
  // other way round.
  const bool below = isLong == AStop;
  ALevel = below ? AEntry - w : AEntry + w;
  if (below) return (P.KtFlg ? B.Ed : B.Lo) < ALevel;
  return (P.KtFlg ? B.Ed : B.Hi) > ALevel;
}

// The trailing stop AStop (0 before the first bar of a scan) follows the
// best price of the trade at its width and triggers when the bar reaches
// back to it (within the trade cost). AWidth is the trail's width at AEntry.
bool TTradeSim::TestTrail(const TData& B, TSimSide ASide, Currency AEntry, Currency AWidth, Currency& AStop) const {
  const bool isLong = ASide == ssLong;
  const Currency w = AWidth;
  if (AStop == Currency()) AStop = isLong ? AEntry - w : AEntry + w;
  if (isLong) {
    if (B.Hi - w > AStop) {
      AStop = B.Hi - w;
      return false;
    }
    return B.Lo < AStop + Slip;
  }
  if (B.Lo + w < AStop) {
    AStop = B.Lo + w;
    return false;
  }
  return B.Hi > AStop - Slip;
}

int TTradeSim::Scan(TSimSide ASide, int V, int Z, bool AE) {
  const bool isLong = ASide == ssLong;
  const TSideKinds& k = isLong ? LongKinds : ShortKinds;
  const int firstTested = P.SimPrice == 2 ? V + 1 : V;
  const int state = D[size_t(Z)].S().SimSide;
  // Which exits take part holds for the run; their widths depend on the
  // entry price alone, so they are worked out again only when it moves.
  const bool stopOn = Sims.Contains(k.Stop), targetOn = Sims.Contains(k.Target), trailOn = Sims.Contains(k.Trail);
  bool widthsKnown = false;
  Currency widthsEntry, stopWidth, targetWidth, trailWidth;
  const bool shownZ = Displayed(Z);
  Currency entry, trail;
  for (int a = V; a <= Z; ++a) {
    TData& b = D[size_t(a)];
    const Currency price = PriceAt(a);
    if (a == V) entry = a == CarryBar_ ? b.St : price;
    if (CalcSess && FunGap == 0 && a == SessStartBar_) entry = b.St;
    bool ended = false;
    Currency exitPrice;
    if (a >= firstTested) {
      b.S().SimEntryIdx = firstTested;
      b.S().SimEntryPrice = entry;
      Currency level;
      if ((stopOn || targetOn || trailOn) && (!widthsKnown || widthsEntry != entry)) {
        widthsKnown = true;
        widthsEntry = entry;
        if (stopOn) stopWidth = Width(k.Stop, entry);
        if (targetOn) targetWidth = Width(k.Target, entry);
        if (trailOn) trailWidth = Width(k.Trail, entry);
      }
      if (stopOn) {
        const bool hit = TestExit(b, ASide, true, entry, stopWidth, level);
        b.S().SimKtLevels[k.StopLevel] = level;
        if (hit) {
          exitPrice = level, ended = true;
          b.S().SimFlags[k.Stop] = true;
          if (shownZ) ++T.SigCnts[k.Stop];
        }
      }
      if (targetOn) {
        const bool hit = TestExit(b, ASide, false, entry, targetWidth, level);
        b.S().SimKtLevels[k.TargetLevel] = level;
        if (hit) {
          exitPrice = level, ended = true;
          b.S().SimFlags[k.Target] = true;
          if (shownZ) ++T.SigCnts[k.Target];
        }
      }
      if (trailOn) {
        const bool hit = TestTrail(b, ASide, entry, trailWidth, trail);
        b.S().SimKtLevels[k.TrailLevel] = trail;
        if (hit) {
          exitPrice = trail, ended = true;
          b.S().SimFlags[k.Trail] = true;
          if (Displayed(a)) ++T.SigCnts[k.Trail];
        }
      }
    }
    const bool exited = ended;
    if (AE && b.S().SimAllRun == 0) ended = true;
    if (a <= C.SIndex) entry = price;
    const Currency valued = exited ? exitPrice : price;
    const Currency amount = SubSlip(isLong ? valued - entry : entry - valued);
    (isLong ? b.S().SimBuyGain : b.S().SimSellGain) = amount;
    // A candidate's evaluation reads the rate of the bar a scan ends on
    // alone (ClosePosition records that bar's trade); the bars before it
    // keep the rate the walk cleared, as other bars' results there.
    if (!TotalsOnly_ || ended || a == Z) (isLong ? b.S().SimBuyGainPct : b.S().SimSellGainPct) = Percent(amount, entry);
    if (isLong)
      RecordExcursion(a, ASide, SubSlip(b.Lo - entry), SubSlip(b.Hi - entry), entry);
    else
      RecordExcursion(a, ASide, SubSlip(entry - b.Hi), SubSlip(entry - b.Lo), entry);
    if (a < Z)
      b.S().SimState = isLong ? 1 : 2;
    else if (state < 0)
      b.S().SimState = 2;
    else if (state >= 1)
      b.S().SimState = 1;
    if (ended) {
      if (YsmOn && a != Last) b.S().SimFlags[k.WaitExit] = true;
      return a;
    }
  }
  return -1;
}

// The in-range excursions of consecutive bars against one positive entry,
// all of them amounts in TradePercent's 64-bit range: their extremes give
// the extreme rates (the rate rises with the amount against a positive
// entry), so the stretch goes to the totals as one excursion of its
// extremes, with its last bar's own as the range's last excursion. Any
// other excursion is a stretch of its own.
struct TTradeSim::TExcursionStretch {
  bool Any = false, Joins = false;
  Currency Entry, Fav, Adv, LastFav, LastAdv;

  static bool Fits(Currency V) {
    constexpr int64_t Bound = int64_t(1) << 42;
    return V.Raw() > -Bound && V.Raw() < Bound;
  }
  void Add(TTradeSim& ASim, TSimSide ASide, Currency AAdverse, Currency AFavourable, Currency AEntry) {
    if (Any && Joins && AEntry == Entry && Fits(AFavourable) && Fits(AAdverse)) {
      Fav = std::max(Fav, AFavourable);
      Adv = std::min(Adv, AAdverse);
    } else {
      Flush(ASim, ASide);
      Any = true;
      Joins = AEntry > Currency() && Fits(AFavourable) && Fits(AAdverse);
      Entry = AEntry;
      Fav = AFavourable;
      Adv = AAdverse;
    }
    LastFav = AFavourable;
    LastAdv = AAdverse;
  }
  void Flush(TTradeSim& ASim, TSimSide ASide) {
    if (!Any) return;
    Any = false;
    TSimTotals& t = ASim.T;
    t.MaxFav[ASide] = std::max(t.MaxFav[ASide], Fav);
    t.MinAdv[ASide] = std::min(t.MinAdv[ASide], Adv);
    ASim.ExcursionRates(ASide, Adv, Fav, Entry);
    TExcursionRates& x = ASim.Excursions_[ASide];
    x.Fav = LastFav;
    x.Adv = LastAdv;
  }
};

template <bool IsLong>
int TTradeSim::PlainScan(int V, int Z, bool AE) {
  constexpr TSimSide side = IsLong ? ssLong : ssShort;
  constexpr TSideKinds k = IsLong ? LongKinds : ShortKinds;
  // Settings the scan's stores into the bars cannot change, in locals: read
  // through the chart they would be loaded again after every store.
  const int simPrice = P.SimPrice;
  const bool onClose = P.KtFlg;
  const Currency slip = Slip;
  const int sIndex = C.SIndex, last = Last, size = int(D.size());
  const int evalFrom = EvalFrom_, evalTo = EvalTo_;
  const bool totalsOnly = TotalsOnly_, waitExits = YsmOn;
  TData* const bars = D.data();
  const int firstTested = simPrice == 2 ? V + 1 : V;
  const int state = bars[Z].S().SimSide;
  const bool stopOn = Sims.Contains(k.Stop), targetOn = Sims.Contains(k.Target), trailOn = Sims.Contains(k.Trail);
  const bool anyExit = stopOn || targetOn || trailOn;
  const bool shownZ = Displayed(Z);
  bool widthsKnown = false;
  Currency widthsEntry, stopWidth, targetWidth, trailWidth;
  Currency entry, trail;
  TExcursionStretch stretch;
  // Without an exit tested or an exit flag, no bar before Z ends the scan:
  // the bars between V and Z take a shorter walk of their own.
  const bool plainBars = !anyExit && !AE;
  try {
    for (int a = V; a <= Z; ++a) {
      if (plainBars && a > V && a < Z) {
        // The bars after V up to the one before Z, each with the steps below
        // that remain for it (no exit, not the scan's last bar), in the same
        // order; then Z as below. The stretch's extremes and last excursion
        // are held in locals while the bars' excursions join it
        // (TExcursionStretch::Add: the same entry, all in range), and go
        // back to it before one that may not, after the bars and on a
        // failure.
        bool joins = stretch.Any && stretch.Joins && stretch.Entry == entry;
        Currency fav = stretch.Fav, adv = stretch.Adv, lastFav = stretch.LastFav, lastAdv = stretch.LastAdv;
        auto keep = [&] {
          stretch.Fav = fav;
          stretch.Adv = adv;
          stretch.LastFav = lastFav;
          stretch.LastAdv = lastAdv;
        };
        // One walk for each valuation price (SimPrice 0, 2, else the close).
        // A bar before Z has a next bar (Z is one), so the next bar's open is
        // there unless the bar is the last priced one.
        auto walk = [&](auto APrice) {
          constexpr int kind = decltype(APrice)::value;
          // Bar a's valuation price, its entry written as the scan's.
          auto enter = [&](TData& b, TDataSim& bS) __attribute__((always_inline)) {
            bS.SimEntryIdx = firstTested;
            bS.SimEntryPrice = entry;
            return kind == 0 ? b.St : kind == 2 ? (a == last ? b.Ed : bars[a + 1].St) : b.Ed;
          };
          // The bars up to the first shown one that lie before the range
          // whose excursions count (most of a search's scans): each moves
          // the entry to its own price, so its valuation is the slip alone,
          // and none adds an excursion.
          const int warmEnd = std::min(Z, std::min(sIndex + 1, evalFrom));
          if (a < warmEnd) joins = false;
          for (; a < warmEnd; ++a) {
            TData& b = bars[a];
            TDataSim& bS = b.S();
            entry = enter(b, bS);
            const Currency amount = Currency() - slip;
            (IsLong ? bS.SimBuyGain : bS.SimSellGain) = amount;
            if (!totalsOnly) (IsLong ? bS.SimBuyGainPct : bS.SimSellGainPct) = Percent(amount, entry);
            bS.SimState = IsLong ? 1 : 2;
          }
          for (; a < Z; ++a) {
            TData& b = bars[a];
            TDataSim& bS = b.S();
            const Currency price = enter(b, bS);
            if (a <= sIndex) {
              entry = price;
              joins = false;
            }
            const Currency amount = IsLong ? price - entry - slip : entry - price - slip;
            (IsLong ? bS.SimBuyGain : bS.SimSellGain) = amount;
            if (!totalsOnly) (IsLong ? bS.SimBuyGainPct : bS.SimSellGainPct) = Percent(amount, entry);
            if (a >= evalFrom && a <= evalTo) {
              const Currency adverse = IsLong ? b.Lo - entry - slip : entry - b.Hi - slip;
              const Currency favourable = IsLong ? b.Hi - entry - slip : entry - b.Lo - slip;
              if (joins && TExcursionStretch::Fits(favourable) && TExcursionStretch::Fits(adverse)) {
                fav = std::max(fav, favourable);
                adv = std::min(adv, adverse);
                lastFav = favourable;
                lastAdv = adverse;
              } else {
                keep();
                stretch.Add(*this, side, adverse, favourable, entry);
                joins = stretch.Joins;
                fav = stretch.Fav;
                adv = stretch.Adv;
                lastFav = stretch.LastFav;
                lastAdv = stretch.LastAdv;
              }
            }
            bS.SimState = IsLong ? 1 : 2;
          }
        };
        try {
          if (simPrice == 0)
            walk(std::integral_constant<int, 0>{});
          else if (simPrice == 2)
            walk(std::integral_constant<int, 2>{});
          else
            walk(std::integral_constant<int, 1>{});
        } catch (...) {
          keep();
          throw;
        }
        keep();
      }
      TData& b = bars[a];
      // The bar's signal part, taken once: each taking tests that it is made.
      TDataSim& bS = b.S();
      const Currency price = simPrice == 0   ? b.St
                             : simPrice == 2 ? (a == last || a + 1 >= size ? b.Ed : bars[a + 1].St)
                                             : b.Ed;
      if (a == V) entry = price;
      bool ended = false;
      Currency exitPrice;
      if (a >= firstTested) {
        bS.SimEntryIdx = firstTested;
        bS.SimEntryPrice = entry;
      }
      // (Most scans test no exit: one test passes all three.)
      if (anyExit && a >= firstTested) {
        if (!widthsKnown || widthsEntry != entry) {
          widthsKnown = true;
          widthsEntry = entry;
          if (stopOn) stopWidth = Width(k.Stop, entry);
          if (targetOn) targetWidth = Width(k.Target, entry);
          if (trailOn) trailWidth = Width(k.Trail, entry);
        }
        // A long's stop lies below and its target above the entry; a
        // short's the other way round (TestExit).
        if (stopOn) {
          const Currency level = IsLong ? entry - stopWidth : entry + stopWidth;
          const bool hit = IsLong ? (onClose ? b.Ed : b.Lo) < level : (onClose ? b.Ed : b.Hi) > level;
          bS.SimKtLevels[k.StopLevel] = level;
          if (hit) {
            exitPrice = level, ended = true;
            bS.SimFlags[k.Stop] = true;
            if (shownZ) ++T.SigCnts[k.Stop];
          }
        }
        if (targetOn) {
          const Currency level = IsLong ? entry + targetWidth : entry - targetWidth;
          const bool hit = IsLong ? (onClose ? b.Ed : b.Hi) > level : (onClose ? b.Ed : b.Lo) < level;
          bS.SimKtLevels[k.TargetLevel] = level;
          if (hit) {
            exitPrice = level, ended = true;
            bS.SimFlags[k.Target] = true;
            if (shownZ) ++T.SigCnts[k.Target];
          }
        }
        if (trailOn) {
          // TestTrail.
          const Currency w = trailWidth;
          if (trail == Currency()) trail = IsLong ? entry - w : entry + w;
          bool hit;
          if (IsLong) {
            const Currency follow = b.Hi - w;
            if (follow > trail) {
              trail = follow;
              hit = false;
            } else {
              hit = b.Lo < trail + slip;
            }
          } else {
            const Currency follow = b.Lo + w;
            if (follow < trail) {
              trail = follow;
              hit = false;
            } else {
              hit = b.Hi > trail - slip;
            }
          }
          bS.SimKtLevels[k.TrailLevel] = trail;
          if (hit) {
            exitPrice = trail, ended = true;
            bS.SimFlags[k.Trail] = true;
            if (Displayed(a)) ++T.SigCnts[k.Trail];
          }
        }
      }
      const bool exited = ended;
      if (AE && bS.SimAllRun == 0) ended = true;
      if (a <= sIndex) entry = price;
      const Currency valued = exited ? exitPrice : price;
      const Currency amount = IsLong ? valued - entry - slip : entry - valued - slip;
      (IsLong ? bS.SimBuyGain : bS.SimSellGain) = amount;
      // See Scan: an evaluation reads the rate of the bar the scan ends on
      // alone.
      if (!totalsOnly || ended || a == Z) (IsLong ? bS.SimBuyGainPct : bS.SimSellGainPct) = Percent(amount, entry);
      if (a >= evalFrom && a <= evalTo) {
        if (IsLong)
          stretch.Add(*this, side, b.Lo - entry - slip, b.Hi - entry - slip, entry);
        else
          stretch.Add(*this, side, entry - b.Hi - slip, entry - b.Lo - slip, entry);
      }
      if (a < Z)
        bS.SimState = IsLong ? 1 : 2;
      else if (state < 0)
        bS.SimState = 2;
      else if (state >= 1)
        bS.SimState = 1;
      if (ended) {
        if (waitExits && a != last) bS.SimFlags[k.WaitExit] = true;
        stretch.Flush(*this, side);
        return a;
      }
    }
  } catch (...) {
    // The excursions valued before the failure count, as they did bar by
    // bar.
    stretch.Flush(*this, side);
    throw;
  }
  stretch.Flush(*this, side);
  return -1;
}

// Closing the position of ASide (steps for a short; a long mirrors them):
// an opposite decision alone, an exit flag or the last bar values it; an
// opposite decision or an exit that ended it records the trade, and the
// opposite decision turns the position round.
void TTradeSim::ClosePosition(TSimSide ASide, int Z, bool AE, bool ALast) {
  TData& b = D[size_t(Z)];
  TDataSim& bS = b.S();
  const bool isLong = ASide == ssLong;
  const TSimSide other = isLong ? ssShort : ssLong;
  const int closing = isLong ? bS.SimSellCnt : bS.SimBuyCnt;
  const int holding = isLong ? bS.SimBuyCnt : bS.SimSellCnt;
  const bool turn = closing > 0 && holding < 1;
  if (!turn && !AE && !ALast) return;
  const bool ends = MarksAt(Z) & EndsSession;
  TPosition& pos = Pos_[ASide];
  if (pos.Open) {
    const int exitBar = !PlainScans_ ? Scan(ASide, pos.Entry, Z, AE)
                        : isLong     ? PlainScan<true>(pos.Entry, Z, AE)
                                     : PlainScan<false>(pos.Entry, Z, AE);
    if (closing > 0 || exitBar >= 0) {
      const int x = exitBar >= 0 ? exitBar : Z;
      TData& xb = D[size_t(x)];
      const Currency amount = isLong ? xb.S().SimBuyGain : xb.S().SimSellGain;
      const Currency rate = isLong ? xb.S().SimBuyGainPct : xb.S().SimSellGainPct;
      RecordTrade(x, amount, rate, ASide, false);
      (isLong ? xb.S().SimBuyResult : xb.S().SimSellResult) = P.SimD1 == 1 ? rate : amount;
      // Only a decision turns the position round; a position that merely
      // hit an exit leaves the chart flat.
      if (closing > 0 && !ends && !AE) OpenPosition(other, Z);
      pos.Open = false;
      CarryBar_ = -1;
      if (exitBar >= 0) xb.S().SimState = 0;
    } else {
      (isLong ? bS.SimBuyResult : bS.SimSellResult) = Currency();
      if (ALast)
        RecordTrade(Z, isLong ? bS.SimBuyGain : bS.SimSellGain, isLong ? bS.SimBuyGainPct : bS.SimSellGainPct, ASide, true);
    }
  }
  if (!Pos_[other].Open && !ends && !AE && !ALast) OpenPosition(other, Z);
}

void TTradeSim::OpenPosition(TSimSide ASide, int Z) {
  Pos_[ASide].Open = true;
  Pos_[ASide].Entry = Z;
}

[[gnu::noinline]] void TTradeSim::LastBar(int Z) {
  const TData& b = D[size_t(Z)];
  const TDataSim& bS = b.S();
  Pos_[ssLong].Open = Pos_[ssShort].Open = false;
  T.LastDt = b.Dt;
  T.LastEd = b.Ed;
  if (!C.CalcOnly || C.IniMode < 0 || C.IniMode >= ChartSetCount) return;
  QChar& mark = C.LastSimMk[size_t(C.IniMode)];
  if (P.SimDtn == 1) {
    mark = QLatin1Char(bS.SimSide == 1 ? 'K' : (bS.SimSide == -1 ? 'U' : '-'));
  } else if (bS.SimBuyCnt > 0 || bS.SimSellCnt > 0) {
    if (bS.SimBuyCnt >= 1 && bS.SimSellCnt >= 1)
      mark = QLatin1Char('R');
    else
      mark = QLatin1Char(bS.SimBuyCnt > 0 ? 'K' : 'U');
  }
}

// The lines of bar Z the walk reads: its prices, the exits' flags, the
// flags and run counts of the pairs it counts, the trading fields.
void TTradeSim::Prefetch(int Z) const {
  const TData& b = D[size_t(Z)];
  const TDataSim& bS = b.S();
  const char* const flags = reinterpret_cast<const char*>(bS.SimFlags.data());
  const char* const runs = reinterpret_cast<const char*>(bS.SimRuns.data());
  __builtin_prefetch(&b.Dt);
  __builtin_prefetch(&b.Ed);
  __builtin_prefetch(&bS.SimFlags[smKt1k]);
  __builtin_prefetch(&bS.SimFlags[smKt1u]);
  if (TotalsOnly_) {
    for (const int k : Pairs_) {
      __builtin_prefetch(flags + k);
      __builtin_prefetch(flags + k + SimPairOffset);
      __builtin_prefetch(runs + size_t(k) * sizeof(int32_t));
    }
  } else {
    for (size_t k = 0; k < sizeof(bS.SimFlags); k += 64) __builtin_prefetch(flags + k);
    for (size_t k = 0; k < sizeof(bS.SimRuns); k += 64) __builtin_prefetch(runs + k);
  }
  const char* const sim = reinterpret_cast<const char*>(&bS.SimState);
  const char* const simEnd = reinterpret_cast<const char*>(bS.SimKtLevels.data() + bS.SimKtLevels.size());
  for (const char* p = sim; p < simEnd; p += 64) __builtin_prefetch(p);
  __builtin_prefetch(simEnd - 1);
}

TSession* TTradeSim::SessionAt(int A) {
  int no = -1;
  return C.GetSessionNo(A, no) ? &C.Sessions[size_t(no)] : nullptr;
}

void TTradeSim::RecordTrade(int A, Currency AAmount, Currency ARate, TSimSide ASide, bool ALastBar) {
  if (InEvalRange(A)) {
    T.RateSum[ASide] += ARate;
    T.AmountSum[ASide] += AAmount;
    const Currency money = ARate * Currency(P.SimGankin) / Currency(100);
    if (ARate > Currency()) {
      ++T.WinCnt;
      T.WinMoney += money;
    } else if (ARate < Currency()) {
      ++T.LoseCnt;
      T.LoseMoney += money;
    }
  } else {
    // Only trades that close inside the range count.
    T.RateSum[ASide] = T.AmountSum[ASide] = Currency();
    T.WinCnt = T.LoseCnt = 0;
    T.WinMoney = T.LoseMoney = Currency();
  }
  if (!ALastBar) {
    // The running profit of the exit bar, and of the bars after it up to
    // the bar being computed, which copied it before the trade was known;
    // a session start begins a new sum.
    for (int i = A; i <= Cur_; ++i) {
      if (i > A && (MarksAt(i) & StartsSession)) break;
      D[size_t(i)].S().SimRealSum += AAmount;
    }
  }
  if (TSession* s = SessionOf(A)) {
    (ASide == ssLong ? s->BuyRateSum : s->SellRateSum) += ARate;
    (ASide == ssLong ? s->BuyAmountSum : s->SellAmountSum) += AAmount;
  }
}

// T.MaxFavPct and T.MinAdvPct of an excursion in the range, as dividing
// each excursion gives them.
void TTradeSim::ExcursionRates(TSimSide ASide, Currency AAdverse, Currency AFavourable, Currency AEntry) {
  TExcursionRates& x = Excursions_[ASide];
  x.Pending = true;
  x.Fav = AFavourable;
  x.Adv = AAdverse;
  x.Entry = AEntry;
  // Against a positive entry the rate of an amount in the 64-bit range of
  // TradePercent rises with the amount: an excursion inside the known
  // extremes gives rates inside the ones already taken.
  constexpr int64_t Fits = int64_t(1) << 42;
  auto fits = [](Currency V) { return V.Raw() > -Fits && V.Raw() < Fits; };
  const bool sameEntry = x.Known && x.KnownEntry == AEntry && AEntry > Currency();
  if (!sameEntry || AFavourable > x.KnownFav || !fits(AFavourable)) {
    T.MaxFavPct[ASide] = std::max(T.MaxFavPct[ASide], Percent(AFavourable, AEntry));
    x.KnownFav = sameEntry && fits(AFavourable) ? std::max(x.KnownFav, AFavourable) : AFavourable;
  }
  if (!sameEntry || AAdverse < x.KnownAdv || !fits(AAdverse)) {
    T.MinAdvPct[ASide] = std::min(T.MinAdvPct[ASide], Percent(AAdverse, AEntry));
    x.KnownAdv = sameEntry && fits(AAdverse) ? std::min(x.KnownAdv, AAdverse) : AAdverse;
  }
  x.Known = fits(x.KnownFav) && fits(x.KnownAdv);
  x.KnownEntry = AEntry;
}

// T.LastFavPct and T.LastAdvPct: the rates of the last excursion in the
// range of each side.
void TTradeSim::LastExcursionRates() {
  for (const TSimSide side : {ssLong, ssShort}) {
    const TExcursionRates& x = Excursions_[side];
    if (!x.Pending) continue;
    T.LastFavPct[side] = Percent(x.Fav, x.Entry);
    T.LastAdvPct[side] = Percent(x.Adv, x.Entry);
  }
}

// Inline: the scan records an excursion on every bar it values.
[[gnu::always_inline]] inline void TTradeSim::RecordExcursion(int A, TSimSide ASide, Currency AAdverse,
                                                              Currency AFavourable, Currency AEntry) {
  if (InEvalRange(A)) {
    T.MaxFav[ASide] = std::max(T.MaxFav[ASide], AFavourable);
    T.MinAdv[ASide] = std::min(T.MinAdv[ASide], AAdverse);
    ExcursionRates(ASide, AAdverse, AFavourable, AEntry);
  }
  TSession* s = SessionOf(A);
  if (!s) return;
  const TData& b = D[size_t(A)];
  const TDataSim& bS = b.S();
  const Currency advPct = Percent(AAdverse, AEntry);
  if (ASide == ssLong) {
    s->BuyMinAdv = std::min(s->BuyMinAdv, AAdverse);
    s->BuyMaxFav = std::max(s->BuyMaxFav, AFavourable);
    s->BuyMinAdvPct = std::min(s->BuyMinAdvPct, advPct);
    s->BuyMaxFavPct = std::max(s->BuyMaxFavPct, Percent(AFavourable, AEntry));
  } else {
    s->SellMinAdv = std::min(s->SellMinAdv, AAdverse);
    s->SellMaxAdv = std::max(s->SellMaxAdv, AAdverse);
    s->SellMinAdvPct = std::min(s->SellMinAdvPct, advPct);
    s->SellMaxAdvPct = std::max(s->SellMaxAdvPct, advPct);
  }
  const Currency c = bS.SimRealSum;
  if (bS.SimSide == 1 || bS.SimSide == -1) {
    s->CumMax = std::max(s->CumMax, c);
    s->CumMin = std::min(s->CumMin, c);
  } else {
    s->CumMax = std::max(s->CumMax, c + AFavourable);
    s->CumMin = std::min(s->CumMin, c + AAdverse);
  }
  s->DrawDown = std::min(s->DrawDown, Percent(s->CumMin, b.Ed));
  s->RiskRatio = std::min(Percent((s->BuyMinAdv + s->SellMinAdv) / Currency(2), b.Ed), s->DrawDown);
}

}  // namespace

Currency TradePercent(Currency ANum, Currency ADen) {
  const int64_t n = ANum.Raw();
  int64_t d = ADen.Raw();
  // |n| below 2^42: n x 100 (the product with 100.0000) and then x 10,000
  // (the division's scale) stay below 2^63.
  constexpr int64_t Fits = int64_t(1) << 42;
  if (d == 0 || n <= -Fits || n >= Fits || d == std::numeric_limits<int64_t>::min())
    return DivCurrDef(ANum * Currency(100), ADen, Currency());
  int64_t num = n * 100 * Currency::Scale;
  if (d < 0) {
    num = -num;
    d = -d;
  }
  int64_t q = num / d;
  const int64_t r = num % d;
  if (r != 0) {
    const int64_t rest = r < 0 ? -r : r;
    // Nearest, ties to even, with the remainder compared against the rest
    // of the divisor (twice the remainder could overflow).
    if (rest > d - rest || (rest == d - rest && q % 2 != 0)) q += num < 0 ? -1 : 1;
  }
  return Currency::FromRaw(q);
}

void SimulateTrades(TChartA& AChart, int AFrom, int ATo) { TTradeSim(AChart, AFrom, ATo).Run(); }

bool IsTradedPair(const TSimItems& ASims, int ABuy) {
  return ABuy >= FirstBuySim && ABuy <= LastBuySim &&
         (ASims.Contains(TSimItem(ABuy)) || ASims.Contains(TSimItem(ABuy + SimPairOffset)));
}

std::bitset<256> TradedPairBits(const TSimItems& ASims) {
  static const std::bitset<256> decisions = [] {
    std::bitset<256> b;
    for (int k = FirstBuySim; k <= LastBuySim; ++k) b.set(size_t(k));
    return b;
  }();
  // Bit k of the shifted set is the sell k + SimPairOffset.
  const std::bitset<256>& sims = ASims.Bits();
  return (sims | (sims >> SimPairOffset)) & decisions;
}

uint64_t BitWord(const std::bitset<256>& ABits, size_t AWord) {
  return ((ABits >> (64 * AWord)) & std::bitset<256>(~uint64_t(0))).to_ullong();
}

TGeneralTradeWalk::TGeneralTradeWalk() : Old_(GeneralWalkOnly) { GeneralWalkOnly = true; }
TGeneralTradeWalk::~TGeneralTradeWalk() { GeneralWalkOnly = Old_; }
