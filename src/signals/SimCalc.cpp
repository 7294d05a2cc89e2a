#include "signals/SimCalc.h"

#include <algorithm>
#include <array>
#include <bit>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include "chart/ChartA.h"
#include "components/numbers/MoneyMath.h"
#include "datastore/chartshared/BarMath.h"
#include "datastore/market/Sessions.h"
#include "platform/Exception.h"
#include "signals/MySimEntries.h"
#include "signals/SignalBreakouts.h"
#include "signals/SignalChannels.h"
#include "signals/SignalDataRows.h"
#include "signals/SignalDatedSteps.h"
#include "signals/SignalDivergences.h"
#include "signals/SignalNamedRows.h"
#include "signals/SignalParabolic.h"
#include "signals/SignalTrendRows.h"
#include "signals/SimSearch.h"
#include "signals/TradeSim.h"

namespace {

const QString SimCalcWhere = QStringLiteral("TChartA.SimCalc");

// Step 1.1: the wait-and-see exits take part exactly when SimYosumi is 1.
void ChooseYosumi(TChartA& C) {
  TSimItems& sims = C.ItemSetsForCalc().Simulations;
  const bool on = C.GetParam().SimYosumi == 1;
  sims.Set(smYsmk, on);
  sims.Set(smYsmu, on);
}

// The run counts a candidate's evaluation clears (see TChartA::RunsLeft):
// on the bars KeptFrom..KeptTo only those of the Count pairs at Pairs, the
// counts the evaluation before left there; every count on the other bars.
// One (Single) as a rule: the evaluations of a search trade one pair each.
// Passed by value into the walk, so that its fields stay in registers.
struct TRunsToClear {
  int KeptFrom = 0, KeptTo = -1;
  int Count = 0, Single = -1;
  const uint8_t* Pairs = nullptr;
  bool OnlyPairs(int AIdx) const { return AIdx >= KeptFrom && AIdx <= KeptTo; }
};

// Step 1.2, first half: a computation starts from clear flags, run counts
// and channel lines on every bar it covers. Only the trading reads or
// writes the run counts: where it writes every pair's (all but a
// candidate's evaluation, ARuns false) it clears them itself as it comes
// to each bar, whose record is then in the cache; cleared here as well,
// each bar's counts would go to memory twice. A candidate's evaluation
// clears the counts here, as AClear says for bar AIdx; ASingle: those of
// its one pair (AClear.Single) alone, known to be so on every bar of the
// walk. ALinesClear: the bar's channel and breakout lines (SenkA to
// Sanyaku) are known to hold what the clear writes (see EvaluationLeft), and
// their four lines of the block are left alone. AKeptOnBars: the bar holds
// the inverse-watch code and the channel fields the signal steps keep for it
// (see EvaluationLeft), which they then need not write back: those are left
// alone (ClearKeptFields clears them).
template <bool ARuns, bool ASingle = false, bool ALinesClear = false, bool AKeptOnBars = false>
[[gnu::always_inline]] inline void ClearBar(TDataSim& sim, TDataIdx& x, int AIdx, TRunsToClear AClear) {
  // Byte fills: every flag false and every count 0 is all zero bytes. Their
  // lengths constants of the walk, not lengths worked out and dispatched on
  // for every bar.
  std::memset(sim.SimFlags.data(), 0, sizeof(TSimFlags));
  if constexpr (ASingle) {
    sim.SimRuns[size_t(AClear.Single)] = 0;
  } else if constexpr (ARuns) {
    if (AClear.OnlyPairs(AIdx)) {
      if (AClear.Single >= 0)
        sim.SimRuns[size_t(AClear.Single)] = 0;
      else
        for (int p = 0; p < AClear.Count; ++p) sim.SimRuns[AClear.Pairs[p]] = 0;
    } else {
      std::memset(sim.SimRuns.data(), 0, sizeof(TSimRuns));
    }
  }
  if constexpr (!ALinesClear && !AKeptOnBars) {
    x.SenkA.fill(Currency());
    x.SenkB.fill(Currency());
    x.SnkAB = x.SnkAW = x.SnkBB = x.SnkBW = Currency();
    x.TreSk.fill(Currency());
    x.SnkAR = x.SnkAS = x.SnkBR = x.SnkBS = Currency();
  }
  if constexpr (!ALinesClear) {
    x.KgBrk = x.KgH = x.KgL = Currency();
    x.KgCnt = 0;
    x.PfSgCnt = 0;
    x.Sanyaku.fill('-');
  }
  x.HlCnt = 0;
  x.HlExit = Currency();
  x.DrStop = Currency();
  x.DrTrack = 0;
  if constexpr (!AKeptOnBars) x.AnWtCd = 0;
  x.IchiKumo = Currency();
  x.ScalSt = 0;
  x.DStoSt = 0;
  x.SgvCnt = 0;
  x.TrLnDir = 0;
}

// What ClearBar leaves alone where the bar holds what the signal steps keep.
void ClearKeptFields(TDataIdx& x) {
  x.SenkA.fill(Currency());
  x.SenkB.fill(Currency());
  x.SnkAB = x.SnkAW = x.SnkBB = x.SnkBW = Currency();
  x.TreSk.fill(Currency());
  x.SnkAR = x.SnkAS = x.SnkBR = x.SnkBS = Currency();
  x.AnWtCd = 0;
}

// The bars of a candidate's evaluation whose channel and breakout lines
// (SenkA to Sanyaku) are known to hold what ClearBar writes, From..To.
struct TBarSpan {
  int From = 0, To = -1;
};

// What the last candidate's evaluation on this thread left on the bars of
// Chart's RunsLeft.From..RunsLeft.To, valid while Chart's RunsLeft is (the
// same evaluation made it valid; the loads, resets and kept runs put back
// that write the bars otherwise, and every other computation, forget it,
// and the indicator passes run only after such a reset).
//  - The channel and breakout lines below LinesBelow as the clear wrote
//    them (it cleared them there, or found them so). Only the channels, the
//    breakouts and the Ichimoku state row write them: the channels within
//    their windows, the breakouts from the first shown bar on, the row on
//    every bar it runs. Most bars an evaluation prepares lie before the
//    first shown one, and there no step of the usual evaluation writes the
//    lines: the next evaluation leaves their four lines of each bar's
//    block alone.
//  - The inverse-watch codes and the channel fields (SenkA, SenkB, TreSk
//    and the channels' deviations, widths, rates and sigmas) of the bars
//    RunsLeft.From..RunsLeft.To as the chart's kept steps hold them
//    (SignalPassKept: the codes of those bars, the channels' fields of the
//    bars they wrote, 0 on the others of those bars, which were cleared and
//    not written). Only the clear and these steps write them, and the steps
//    run before anything reads them. The next evaluation of the same bars
//    clears none of them; the steps then write back only what changes.
//  - The comparison pairs copied with the modes BuyMode and SellMode from
//    the closes and averages the bars still hold: only the preparation
//    writes them, from those alone. A search's evaluations change the
//    thresholds, seldom the modes: the next evaluation with the same modes
//    leaves them as they are.
struct TEvaluationLeft {
  const TChartA* Chart = nullptr;
  int LinesBelow = 0;
  int BuyMode = 0, SellMode = 0;
  bool KeptOnBars = false;
};
thread_local TEvaluationLeft EvaluationLeft;

// What a candidate's evaluation of C finds as the one before left it: the
// bars whose lines are clear, and whether the comparison pairs of every bar
// AFrom..ATo are as it would copy them.
struct TFoundLeft {
  TBarSpan LinesClear;
  bool PairsKept = false;
  bool KeptOnBars = false;
};
TFoundLeft FoundLeft(const TChartA& C, int AFrom, int ATo) {
  const TChartA::TRunsLeft& left = C.RunsLeft;
  const TEvaluationLeft& last = EvaluationLeft;
  if (!left.Valid || left.Bars != C.Datas.data() || left.Count != C.Datas.size() || last.Chart != &C) return {};
  const TSimThRec& th = C.GetSimThs();
  return {{left.From, std::min(left.To, last.LinesBelow - 1)},
          left.From <= AFrom && left.To >= ATo && th.SimAvAk == last.BuyMode && th.SimAvAu == last.SellMode,
          last.KeptOnBars && left.From == AFrom && left.To == ATo};
}

// The rates of one bar a computation divides for (all raw money units):
// close x 100 / (high - low), and the spread rate against the close of the
// close and the three averages a comparison pair picks from. Each is kept
// with the operands it was taken from.
struct TBarRates {
  std::array<int64_t, 4> Values{};  // close, Av1, Av2, Av3
  std::array<Currency, 4> ValueRates{};
  int64_t Range = 0;
  Currency RangeRate;
  uint8_t Known = 0;  // bit k: ValueRates[k] holds; bit 4: RangeRate holds
};
constexpr uint8_t RangeKnown = 16;

// The rates of the bars this thread computed last, by bar index. A search
// runs hundreds of computations over prices and averages that stay the
// same, and each one divided several times per bar. A rate is taken from
// here only when the operands it was computed from are the bar's own, so a
// reload of other prices, an edit of a bar, other averages or another chart
// on the same thread miss and compute afresh: no step has to say when the
// bars change.
thread_local std::vector<TBarRates> BarRates;

// Entry AIdx for bar B: a rate whose operands differ from the bar's is
// no longer known (every rate divides by or takes the close). This and the
// two below are inline in each of the preparing walks, as in one.
[[gnu::always_inline]] inline TBarRates& RatesOf(TBarRates* ARates, size_t AIdx, const TData& B, const TDataIdx& BX) {
  TBarRates& r = ARates[AIdx];
  // Compared field by field: an array of the four built first is stored in
  // halves and read back whole, a read the processor cannot forward from
  // the stores, and it waits for them on every bar.
  if (r.Values[0] == B.Ed.Raw() && r.Values[1] == BX.Av1.Raw() && r.Values[2] == BX.Av2.Raw() &&
      r.Values[3] == BX.Av3.Raw())
    return r;
  const std::array<int64_t, 4> values{B.Ed.Raw(), BX.Av1.Raw(), BX.Av2.Raw(), BX.Av3.Raw()};
  if (r.Values[0] != values[0]) r.Known = 0;
  for (size_t k = 1; k < values.size(); ++k)
    if (r.Values[k] != values[k]) r.Known &= uint8_t(~(1u << k));
  r.Values = values;
  return r;
}

[[gnu::always_inline]] inline Currency RangeRateOf(TBarRates& R, const TData& B) {
  const Currency range = B.Hi - B.Lo;
  if (!(R.Known & RangeKnown) || R.Range != range.Raw()) {
    R.Range = range.Raw();
    R.RangeRate = TradePercent(B.Ed, range);
    R.Known |= RangeKnown;
  }
  return R.RangeRate;
}

// The spread rate PairRate(value AK, close) of the bar of R.
Currency ValueRateOf(TBarRates& R, size_t AK) {
  const auto bit = uint8_t(1u << AK);
  if (!(R.Known & bit)) {
    R.ValueRates[AK] = PairRate(Currency::FromRaw(R.Values[AK]), Currency::FromRaw(R.Values[0]));
    R.Known |= bit;
  }
  return R.ValueRates[AK];
}

// The values (fast, slow) each comparison mode pairs: 0 the close, 1..3
// the averages Av1..Av3.
constexpr std::array<std::array<size_t, 2>, 6> PairValues{{{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}}};

// What a comparison mode, fixed for a walk, picks: its values (fast, slow)
// and the rates they need, or nothing for an unknown mode.
struct TPairPick {
  bool Known = false;
  size_t Fast = 0, Slow = 0;
  uint8_t Need = 0;
};

TPairPick PickOf(int AMode) {
  if (AMode < 0 || AMode >= int(PairValues.size())) return {};
  const auto [fast, slow] = PairValues[size_t(AMode)];
  return {true, fast, slow, uint8_t((1u << fast) | (1u << slow))};
}

// One side's comparison pair (fast, slow) and its spread PairRate(slow,
// close) - PairRate(fast, close), the rates the pick needs known. An
// unknown mode leaves the pair as it was and takes the spread of what it
// holds.
[[gnu::always_inline]] inline void CrossSide(const TPairPick& APick, const TData& B, const TBarRates& R,
                                             Currency& AFast, Currency& ASlow, Currency& ASpread) {
  if (!APick.Known) {
    ASpread = PairRate(ASlow, B.Ed) - PairRate(AFast, B.Ed);
    return;
  }
  AFast = Currency::FromRaw(R.Values[APick.Fast]);
  ASlow = Currency::FromRaw(R.Values[APick.Slow]);
  ASpread = R.ValueRates[APick.Slow] - R.ValueRates[APick.Fast];
}

// How many bars ahead the preparing walk asks for the lines it clears and
// reads: a bar's record is several kilobytes, a stride the processor's own
// prefetch does not follow.
constexpr int PreparePrefetchAhead = 3;

void PrefetchLines(const void* AFirst, size_t ABytes) {
  const char* const p = static_cast<const char*>(AFirst);
  for (size_t k = 0; k < ABytes; k += 64) __builtin_prefetch(p + k, 1);
  __builtin_prefetch(p + ABytes - 1, 1);
}

template <bool ARuns, bool ASingle, bool ALinesClear, bool ARates, bool APairs>
[[gnu::always_inline]] inline void PrefetchPrepared(const TData& B, int AIdx, TRunsToClear AClear) {
  const TDataSim& sim = B.S();
  const TDataIdx& x = B.X();
  if constexpr (ARates) __builtin_prefetch(&B.Ed);
  // Each size a constant, so each walk over the lines unrolls.
  PrefetchLines(sim.SimFlags.data(), sizeof(sim.SimFlags));
  if constexpr (ASingle) {
    __builtin_prefetch(&sim.SimRuns[size_t(AClear.Single)], 1);
  } else if constexpr (ARuns) {
    if (AClear.OnlyPairs(AIdx)) {
      if (AClear.Single >= 0)
        __builtin_prefetch(&sim.SimRuns[size_t(AClear.Single)], 1);
      else
        for (int p = 0; p < AClear.Count; ++p) __builtin_prefetch(&sim.SimRuns[AClear.Pairs[p]], 1);
    } else {
      PrefetchLines(sim.SimRuns.data(), sizeof(sim.SimRuns));
    }
  }
  // The signal lines and row states ClearBar blanks, SenkA (or, where it
  // leaves the lines alone, HlCnt) to TrLnDir.
  const char* const first =
      ALinesClear ? reinterpret_cast<const char*>(&x.HlCnt) : reinterpret_cast<const char*>(x.SenkA.data());
  PrefetchLines(first, size_t(reinterpret_cast<const char*>(&x.TrLnDir + 1) - first));
  if constexpr (ARates) __builtin_prefetch(&x.Av1);
  if constexpr (APairs) {
    __builtin_prefetch(&x.AvGcF, 1);
    __builtin_prefetch(&x.AvDcB, 1);
  }
}

// Step 1.3: the buy and sell comparison pairs (modes ABuy and ASell) and
// their spreads.
// ANeed: the rates the two picks read, taken first (one test on the
// bars whose rates are all known, most of them).
[[gnu::always_inline]] inline void CopyCrossPair(const TPairPick& ABuy, const TPairPick& ASell, uint8_t ANeed, TData& b,
                                                 TDataIdx& x, TBarRates& r) {
  if ((r.Known & ANeed) != ANeed)
    for (size_t k = 0; k < r.Values.size(); ++k)
      if (ANeed & (1u << k)) ValueRateOf(r, k);
  CrossSide(ABuy, b, r, x.AvGcF, x.AvGcU, x.AvGcB);
  CrossSide(ASell, b, r, x.AvDcF, x.AvDcU, x.AvDcB);
}

// Steps 1.2 and 1.3 in one walk over the bars (each bar's record is large,
// so every separate walk is a walk through memory): the bars AFrom..ATo
// are cleared and get their comparison pairs, and the priced bars from the
// first displayed one to ATo are counted, the last of them, the bars that
// open a minute session, and the mean of close / (high - low) x 100 over
// them. Each step reads and writes only the bar it is on (and the date of
// the bar before), none reads what another writes, and the mean adds in
// bar order, so the walk gives what the steps one after the other gave.
// ARuns: whether the run counts are cleared too (those of ARunsToClear),
// fixed for the walk; ALeft: what the evaluation before left that this
// one need not write again (the comparison pairs kept: the bars that are
// not counted read neither their rates nor their averages; the lines found
// clear; the kept steps' fields, left on the bars as a rule of a candidate
// search, whose evaluations run on the same bars one after the other).
// Answers whether it left the kept steps' fields on the bars AFrom..ATo in
// place of clearing them.
template <bool ARuns>
bool PrepareBars(TChartA& C, int AFrom, int ATo, TRunsToClear ARunsToClear, TFoundLeft ALeft) {
  const TBarSpan linesClearSpan = ALeft.LinesClear;
  C.AvRangeRate = Currency();
  const bool minutes = C.Style == chtFun;
  const TSimThRec& th = C.GetSimThs();
  const int firstCounted = std::max(C.SIndex, 0);
  Currency sum;
  if (ATo >= 0 && BarRates.size() < size_t(ATo) + 1) BarRates.resize(size_t(ATo) + 1);
  // What the walk reads of the chart and the thread, and the counts it
  // keeps, held in locals: the bars' stores (byte fills among them) may,
  // for all the compiler knows, change the chart, which would be read
  // again on every bar. The counts go to the chart at the end, or where
  // the walk stopped if a step throws.
  TBarRates* const barRates = BarRates.data();
  TData* const bars = C.Datas.data();
  const TPairPick buyPick = PickOf(th.SimAvAk), sellPick = PickOf(th.SimAvAu);
  const uint8_t need = uint8_t(buyPick.Need | sellPick.Need);
  int lastIdx = -1, pricedCnt = 0, newSessCnt = 0;
  // The last bar cleared where the kept steps' fields are left alone: a
  // walk that throws clears those fields of the bars it came to.
  int clearedTo = AFrom - 1;
  auto keepCounts = [&] {
    C.LastIdx = lastIdx;
    C.PricedCnt = pricedCnt;
    C.NewSessCnt = newSessCnt;
  };
  // One piece of the walk, bars AFirst..ALast: whether they are prepared,
  // counted, clear the run counts of a single pair alone and find their
  // lines clear is fixed for the piece, not tested on every bar (a bar
  // ahead may lie in the next piece: it is only asked for).
  auto walk = [&](auto APrepared, auto ACounted, auto ASingle, auto ALines, auto APairsKept, auto AKept, int AFirst,
                  int ALast) __attribute__((always_inline)) {
    constexpr bool prepared = decltype(APrepared)::value, counted = decltype(ACounted)::value;
    constexpr bool single = decltype(ASingle)::value, linesClear = decltype(ALines)::value;
    constexpr bool kept = prepared && decltype(AKept)::value;
    constexpr bool pairs = prepared && !decltype(APairsKept)::value, rated = counted || pairs;
    for (int i = AFirst; i <= ALast; ++i) {
      if (i + PreparePrefetchAhead <= ATo)
        PrefetchPrepared<ARuns, single, linesClear, rated, pairs>(bars[size_t(i + PreparePrefetchAhead)],
                                                                  i + PreparePrefetchAhead, ARunsToClear);
      TData& b = bars[size_t(i)];
      // A prepared bar's blocks, made first and taken once: the byte fills
      // of the clear could, for all the compiler knows, change where they
      // lie. (A block made here reads as the reset block the rates would
      // otherwise read.)
      TDataSim* sim = nullptr;
      TDataIdx* x = nullptr;
      if constexpr (prepared) {
        sim = &b.S();
        x = &b.X();
      }
      TBarRates* rates = nullptr;
      if constexpr (rated) rates = &RatesOf(barRates, size_t(i), b, prepared ? *x : std::as_const(b).X());
      if constexpr (prepared) {
        ClearBar<ARuns, single, linesClear, kept>(*sim, *x, i, ARunsToClear);
        if constexpr (kept) clearedTo = i;
      }
      if (counted && b.Ed > Currency()) {
        lastIdx = i;
        ++pricedCnt;
        if (minutes) {
          bool dayStart = false;
          const TDateTime before = i > 0 ? bars[size_t(i - 1)].Dt : TDateTime(0);
          if (IsNewSession(C.Code, dayStart, before, b.Dt)) ++newSessCnt;
        }
        sum += RangeRateOf(*rates, b);
      }
      if constexpr (pairs) CopyCrossPair(buyPick, sellPick, need, b, *x, *rates);
    }
  };
  using TYes = std::true_type;
  using TNo = std::false_type;
  // The bars from the first prepared or counted one on, in order. The
  // lines found clear lie before the first shown bar (see EvaluationLeft).
  auto pieces = [&](auto ASingle, auto APairsKept, auto AKept) __attribute__((always_inline)) {
    if (AFrom <= firstCounted) {
      const int before = std::min(firstCounted - 1, ATo);
      const int clearFrom = std::max(AFrom, linesClearSpan.From), clearTo = std::min(before, linesClearSpan.To);
      if (clearFrom <= clearTo) {
        walk(TYes{}, TNo{}, ASingle, TNo{}, APairsKept, AKept, AFrom, clearFrom - 1);
        walk(TYes{}, TNo{}, ASingle, TYes{}, APairsKept, AKept, clearFrom, clearTo);
        walk(TYes{}, TNo{}, ASingle, TNo{}, APairsKept, AKept, clearTo + 1, before);
      } else {
        walk(TYes{}, TNo{}, ASingle, TNo{}, APairsKept, AKept, AFrom, before);
      }
      walk(TYes{}, TYes{}, ASingle, TNo{}, APairsKept, AKept, firstCounted, ATo);
    } else {
      walk(TNo{}, TYes{}, TNo{}, TNo{}, TNo{}, TNo{}, firstCounted, std::min(AFrom - 1, ATo));
      walk(TYes{}, TYes{}, ASingle, TNo{}, APairsKept, AKept, AFrom, ATo);
    }
  };
  // A candidate's evaluation after one of the same range clears one pair's
  // run counts on every bar, as a rule.
  const bool single = ARuns && ARunsToClear.Single >= 0 && ARunsToClear.KeptFrom <= AFrom && ARunsToClear.KeptTo >= ATo;
  // The kept steps' fields are left on the bars in that case alone (the
  // one a search repeats), not in a further variant of every walk.
  const bool kept = single && ALeft.PairsKept && ALeft.KeptOnBars;
  try {
    if constexpr (ARuns) {
      if (kept)
        pieces(TYes{}, TYes{}, TYes{});
      else if (single && ALeft.PairsKept)
        pieces(TYes{}, TYes{}, TNo{});
      else if (single)
        pieces(TYes{}, TNo{}, TNo{});
      else if (ALeft.PairsKept)
        pieces(TNo{}, TYes{}, TNo{});
      else
        pieces(TNo{}, TNo{}, TNo{});
    } else {
      pieces(TNo{}, TNo{}, TNo{});
    }
  } catch (...) {
    keepCounts();
    for (int i = AFrom; i <= clearedTo; ++i) ClearKeptFields(bars[size_t(i)].X());
    throw;
  }
  keepCounts();
  C.AvRangeRate = DivCurrDef(sum, Currency(pricedCnt), Currency());
  return kept;
}

// What a candidate's evaluation clears of the run counts: where the last one
// left them, still as it left them, only its pairs' (a pair it did not trade
// holds 0 there); everywhere else all of them.
TRunsToClear RunsToClear(const TChartA& C, std::array<uint8_t, SimPairOffset + 1>& APairs) {
  TRunsToClear clear;
  clear.Pairs = APairs.data();
  const TChartA::TRunsLeft& left = C.RunsLeft;
  if (!left.Valid || left.Bars != C.Datas.data() || left.Count != C.Datas.size()) return clear;
  clear.KeptFrom = left.From;
  clear.KeptTo = left.To;
  static_assert(std::tuple_size_v<decltype(left.Pairs)> * 64 == SimPairOffset + 1);
  for (size_t w = 0; w < left.Pairs.size(); ++w)
    for (uint64_t word = left.Pairs[w]; word != 0; word &= word - 1)
      APairs[size_t(clear.Count++)] = uint8_t(w * 64 + size_t(std::countr_zero(word)));
  if (clear.Count == 1) clear.Single = APairs[0];
  return clear;
}

// The pairs whose run counts the trading of a candidate's evaluation writes.
std::array<uint64_t, 2> TradedPairs(TChartA& C) {
  static_assert(SimPairOffset + 1 <= 128);
  const std::bitset<256> pairs = TradedPairBits(C.ItemSetsForCalc().Simulations);
  return {BitWord(pairs, 0), BitWord(pairs, 1)};
}

// The chart-wide extremes the per-bar rows track start empty on every run.
void ResetChartExtremes(TChartA& C) {
  const Currency hi = Currency(TrackHighStart), lo = Currency(TrackLowStart);
  C.BoAWMax = C.BoBWMax = C.SnkAWMax = hi;
  C.BoAWMin = C.BoBWMin = C.SnkAWMin = lo;
  C.SanyakuLast.fill('-');
}

}  // namespace

Currency PairRate(Currency AValue, Currency ABase) {
  // Both below 2^41 in raw units: their difference stays below 2^42, where
  // the trade rate's division runs in 64 bits with the same rounding.
  constexpr int64_t Fits = int64_t(1) << 41;
  const int64_t v = AValue.Raw(), b = ABase.Raw();
  if (b == 0 || v <= -Fits || v >= Fits || b <= -Fits || b >= Fits) return GetUpDownRate(AValue, ABase);
  return TradePercent(AValue - ABase, ABase);
}

void TSimCalc::SearchSimulation(TChartA& AChart) { ::SearchSimulation(AChart); }

void TSimCalc::ApplyMySim(TChartA& AChart) { ::ApplyMySim(AChart); }

bool TSimCalc::SimCalc(TChartA& AChart) {
  try {
    Run(AChart);
    return true;
  } catch (const std::exception& e) {
    AChart.ErrLog(ExceptionMessage(e), SimCalcWhere);
  } catch (...) {
    AChart.ErrLog(QStringLiteral("unknown exception"), SimCalcWhere);
  }
  return false;
}

void TSimCalc::Run(TChartA& C) const {
  ChooseYosumi(C);
  const int from = C.GetCalcStart();
  const int to = std::min(C.EIndex, int(C.Datas.size()) - 1);
  // The trading clears the run counts as it goes, except in a candidate's
  // evaluation: a step that fails before it leaves them cleared, as a
  // preparation that clears them does.
  const bool runsPrepared = TCandidateEvaluation::TotalsOnly(C);
  std::array<uint8_t, SimPairOffset + 1> pairs;
  const TRunsToClear runsToClear = runsPrepared ? RunsToClear(C, pairs) : TRunsToClear{};
  const TFoundLeft found = runsPrepared ? FoundLeft(C, from, to) : TFoundLeft{};
  // The modes the preparation copies the comparison pairs with.
  const int buyMode = C.GetSimThs().SimAvAk, sellMode = C.GetSimThs().SimAvAu;
  // Known again only when an evaluation's trading is through.
  C.RunsLeft.Valid = false;
  const bool keptOnBars = runsPrepared ? PrepareBars<true>(C, from, to, runsToClear, found)
                                       : PrepareBars<false>(C, from, to, runsToClear, found);
  int linesBelow = 0;
  try {
    linesBelow = Steps(C, from, to, keptOnBars);
  } catch (...) {
    if (!runsPrepared)
      for (int i = from; i <= to; ++i) std::memset(C.Datas[size_t(i)].S().SimRuns.data(), 0, sizeof(TSimRuns));
    throw;
  }
  if (!runsPrepared) {
    SimulateTrades(C, from, to);
    return;
  }
  const std::array<uint64_t, 2> traded = TradedPairs(C);
  SimulateTrades(C, from, to);
  C.RunsLeft = {true, C.Datas.data(), C.Datas.size(), from, to, traded};
  // Rows of a table of their own may write any field of a bar.
  const bool ownRows = Rows_.data() != SignalRows().data() || Rows_.size() != SignalRows().size();
  EvaluationLeft = {&C, linesBelow, buyMode, sellMode, !ownRows};
}

int TSimCalc::Steps(TChartA& C, int from, int to, bool AKeptOnBars) const {
  // A calculation-only chart keeps what the steps that read neither the
  // chosen signals nor another step's output wrote (its bars change only by
  // loads, resets and runs, which forget it).
  TSignalPassKept& kept = C.SignalPassKept;
  const TKeptOnBars onBars = AKeptOnBars ? TKeptOnBars{from, to} : TKeptOnBars{};
  // The channels' kept fields lie on the bars in place of the cleared ones
  // until their pass comes (a pass clears what it does not write itself):
  // a step that throws before clears those of the passes still to come, as
  // the preparation would have.
  int channelsDone = 0;
  auto clearChannelsToCome = [&] {
    if (channelsDone < 1) ClearKeptChannel(C.Datas, false, kept.Channels[0], onBars);
    if (channelsDone < 2) ClearKeptChannel(C.Datas, true, kept.Channels[1], onBars);
    if (channelsDone < 3) ClearKeptTrendChannel(C.Datas, kept.TrendChannel, onBars);
  };
  std::vector<int> points;
  try {
    if (C.CalcOnly)
      InverseWatchCodes(C.Datas, C.GetSimThs(), C.SIndex, C.LastIdx, from, to, kept.InverseWatch, AKeptOnBars);
    else
      InverseWatchCodes(C.Datas, C.GetSimThs(), C.SIndex, C.LastIdx, from, to);
    ResetChartExtremes(C);
    DatedSignals(C, from);
    if (C.CalcOnly)
      ParabolicPass(C.Datas, C.GetParam(), from, C.LastIdx, to, kept.Parabolic);
    else
      ParabolicPass(C.Datas, C.GetParam(), from, C.LastIdx, to);
    TrendPointSignals(C.Datas, C.TrendDatas);
  } catch (...) {
    clearChannelsToCome();
    throw;
  }
  TSimThRec& ths = C.GetSimThs();
  try {
    // The trend channel runs over the segments between the zigzag's points.
    points.reserve(C.TrendDatas.size());
    for (const TTrendData& t : C.TrendDatas) points.push_back(t.Idx);
    if (C.CalcOnly) {
      channelsDone = 1;
      RegressionChannel(C.Datas, C.GetParam(), ths, false, C.SIndex, C.LastIdx, C.ChannelWins[0], kept.Channels[0],
                        onBars);
      channelsDone = 2;
      RegressionChannel(C.Datas, C.GetParam(), ths, true, C.SIndex, C.LastIdx, C.ChannelWins[1], kept.Channels[1],
                        onBars);
      channelsDone = 3;
      TrendChannels(C.Datas, points, C.SIndex, C.ChannelWins[2], kept.TrendChannel, onBars);
    }
  } catch (...) {
    clearChannelsToCome();
    throw;
  }
  if (!C.CalcOnly) {
    RegressionChannel(C.Datas, C.GetParam(), ths, false, C.SIndex, C.LastIdx, C.ChannelWins[0]);
    RegressionChannel(C.Datas, C.GetParam(), ths, true, C.SIndex, C.LastIdx, C.ChannelWins[1]);
    TrendChannels(C.Datas, points, C.SIndex, C.ChannelWins[2]);
  }
  if (C.GetParam().Fitting) DefaultFittedLevels(ths);
  KagiBreakouts(C.Datas, C.Kagis, C.SIndex, to);
  PointFigureBreakouts(C.Datas, C.PfDatas, C.GetPFBoxSize(), C.SIndex, to);
  // The first bar whose channel and breakout lines the steps may have
  // written: the breakouts write from the first shown bar on, the channels
  // within their windows, the rows that write them on any bar.
  int linesBelow = std::max(C.SIndex, 0);
  for (const std::vector<TChartA::TChannelWindow>& wins : C.ChannelWins)
    for (const TChartA::TChannelWindow& w : wins) linesBelow = std::min(linesBelow, w.First);
  ZoneSteps(C);
  if (BarRules(C, from, to)) linesBelow = 0;
  return linesBelow;
}

namespace {
thread_local const TChartA* CandidateChart = nullptr;
}  // namespace

TCandidateEvaluation::TCandidateEvaluation(const TChartA& AChart) : Old_(CandidateChart) { CandidateChart = &AChart; }
TCandidateEvaluation::~TCandidateEvaluation() { CandidateChart = Old_; }
bool TCandidateEvaluation::Covers(const TChartA& AChart) { return CandidateChart == &AChart; }
bool TCandidateEvaluation::TotalsOnly(const TChartA& C) {
  return C.CalcOnly && !(C.IniMode == 1 && C.MajorityVote) && C.GetDspAnalyze() != 2 && Covers(C);
}

namespace {
// The signals that choose each row of ARows: its pairs' buys (but smNone)
// and their partners, one mask a row. A search asks which rows run hundreds
// of times, for another signal each time: the program table's masks are
// taken once.
std::vector<TSimItems> RowChoosers(std::span<const TSignalRow> ARows) {
  std::vector<TSimItems> masks(ARows.size());
  for (size_t r = 0; r < ARows.size(); ++r)
    for (const TSimItem buy : {ARows[r].Buy, ARows[r].Also[0], ARows[r].Also[1]})
      if (buy != smNone) {
        masks[r].Include(buy);
        masks[r].Include(GetPairSimItem(buy));
      }
  return masks;
}

// The same choice turned round, for a table of at most 256 rows (bit r for
// row r): for each signal the rows it chooses, and the named rows that run
// though no chosen signal chooses them (all of them, or those of the three
// signals an evaluation still runs). A computation chooses few signals: the
// rows of those are taken, not every row's mask tested against the choice.
struct TRowMasks {
  bool Fits = false;
  std::array<std::bitset<256>, SimItemCount> OfSignal{};
  std::bitset<256> Named, Shtk, Hl, Dr;
};
TRowMasks RowMasks(std::span<const TSignalRow> ARows, const std::vector<TSimItems>& AChoosers) {
  TRowMasks m;
  m.Fits = ARows.size() <= m.Named.size();
  if (!m.Fits) return m;
  for (size_t r = 0; r < ARows.size(); ++r) {
    for (size_t k = 0; k < size_t(SimItemCount); ++k)
      if (AChoosers[r].Bits().test(k)) m.OfSignal[k].set(r);
    if (!ARows[r].Run) continue;
    m.Named.set(r);
    m.Shtk.set(r, ARows[r].Buy == smShtk);
    m.Hl.set(r, ARows[r].Buy == smHl1k);
    m.Dr.set(r, ARows[r].Buy == smDR1k);
  }
  return m;
}
}  // namespace

// The rows whose flags a computation reads. A shown chart draws the flags
// of every signal, and the majority vote of set 1 reads every signal that
// fires; otherwise only the chosen pairs count (see TradeSim), so a data
// row, which writes nothing but its own pair's flags, runs only for a
// chosen pair. The named rows also keep state on the bars and run always,
// except in a candidate search's evaluations, which read only the totals:
// there a named row runs for its chosen pairs, the HL band and Dip and
// Rally rows also where they set the exits the trading reads, and the
// pattern forecast always: a redraw keeps its flags as the dated signals of
// the computations after it (TChartA::ShiftSims).
std::vector<const TSignalRow*> TSimCalc::RowsToRun(TChartA& C) const {
  std::vector<const TSignalRow*> rows;
  rows.reserve(Rows_.size());
  const bool all = !C.CalcOnly || (C.IniMode == 1 && C.MajorityVote) || C.GetDspAnalyze() == 2;
  const bool totalsOnly = TCandidateEvaluation::TotalsOnly(C);
  const TSimItems& sims = C.ItemSetsForCalc().Simulations;
  static const std::vector<TSimItems> programChoosers = RowChoosers(SignalRows());
  static const TRowMasks programMasks = RowMasks(SignalRows(), programChoosers);
  const bool programTable = Rows_.data() == SignalRows().data() && Rows_.size() == SignalRows().size();
  const bool hlExits = totalsOnly && C.IsYsmOn() && C.IsHlOnly();
  const bool drExits = totalsOnly && C.IsSimPair(smDR1k);
  if (programTable && programMasks.Fits && !all) {
    const TRowMasks& m = programMasks;
    std::bitset<256> run;
    const std::bitset<256>& bits = sims.Bits();
    for (size_t w = 0; w * 64 < bits.size(); ++w)
      for (uint64_t word = BitWord(bits, w); word != 0; word &= word - 1)
        run |= m.OfSignal[w * 64 + size_t(std::countr_zero(word))];
    if (!totalsOnly)
      run |= m.Named;
    else
      run |= m.Shtk | (hlExits ? m.Hl : std::bitset<256>()) | (drExits ? m.Dr : std::bitset<256>());
    for (size_t w = 0; w * 64 < run.size(); ++w)
      for (uint64_t word = BitWord(run, w); word != 0; word &= word - 1)
        rows.push_back(&Rows_[w * 64 + size_t(std::countr_zero(word))]);
    return rows;
  }
  const std::vector<TSimItems> ownChoosers = programTable ? std::vector<TSimItems>() : RowChoosers(Rows_);
  const std::vector<TSimItems>& choosers = programTable ? programChoosers : ownChoosers;
  for (size_t r = 0; r < Rows_.size(); ++r) {
    const TSignalRow& row = Rows_[r];
    bool run = all || (choosers[r].Bits() & sims.Bits()).any();
    if (!run && row.Run)
      run = !totalsOnly || row.Buy == smShtk || (row.Buy == smHl1k && hlExits) || (row.Buy == smDR1k && drExits);
    if (run) rows.push_back(&row);
  }
  return rows;
}

bool TSimCalc::BarRules(TChartA& C, int AFrom, int ATo) const {
  if (Rows_.empty()) return false;
  const std::vector<const TSignalRow*> rows = RowsToRun(C);
  // Of the program's rows only the Ichimoku state row writes the channel
  // and breakout lines; another table's named rows may.
  const bool programTable = Rows_.data() == SignalRows().data() && Rows_.size() == SignalRows().size();
  const bool linesWritten = std::any_of(rows.begin(), rows.end(), [programTable](const TSignalRow* r) {
    return r->Run && (!programTable || r->Run == &IchimokuStateRow);
  });
  const TChartParam& param = C.GetParam();
  const TSimThRec& ths = C.GetSimThs();
  // No row writes the parameters or thresholds, so what a data row reads
  // of them holds for the whole walk.
  std::vector<TDataRowPlan> plans(rows.size());
  for (size_t r = 0; r < rows.size(); ++r)
    if (!rows[r]->Run)
      plans[r] = PlanDataRow(rows[r]->Data, param, ths, rows[r]->Data.Need.MaxPeriod ? C.GetMaxPeriod() : 0);
  // What each row runs, side by side in the order of the rows: a named
  // row's function, or a data row with its plan (no row's pointer to
  // follow on every bar). A data row that reads plain fields alone walks
  // the bars on its own after the others (see PlainDataRow: nothing
  // another row does changes what it sets, nor the other way round); the
  // others go over the bars together. Order: the row's place in the table;
  // Only: the one bar a row acts on, -1 for every bar.
  struct TRowStep {
    TSignalRowFn Run;
    TSimItem Buy;
    const TDataRow* Data;
    const TDataRowPlan* Plan;
    size_t Order;
    int Only;
  };
  std::vector<TRowStep> steps, plainSteps;
  steps.reserve(rows.size());
  for (size_t r = 0; r < rows.size(); ++r) {
    const TSignalRow& row = *rows[r];
    const TRowStep step{row.Run, row.Buy, &row.Data, &plans[r], r, row.OnlyBar ? row.OnlyBar(C) : -1};
    if (!step.Run && PlainDataRow(*step.Data, *step.Plan))
      plainSteps.push_back(step);
    else
      steps.push_back(step);
  }
  const TRowStep* const firstStep = steps.data();
  const TRowStep* const endStep = firstStep + steps.size();
  // No row adds or removes bars: their record lies where it lay.
  TDatas& datas = C.Datas;
  TData* const bars = datas.data();
  // The bars that get signals, in order.
  std::vector<int> signalled;
  const int firstW = std::max(AFrom, 2);
  // Where no step acts on every bar (a candidate's evaluation, as a rule),
  // the rows are called only on the bars of the one-bar steps, in order.
  // Elsewhere the bars without a one-bar step run the steps of every bar
  // alone, not each step tested for its bar.
  std::vector<TRowStep> everySteps;
  everySteps.reserve(steps.size());
  std::vector<int> onlyBars;
  for (const TRowStep& s : steps)
    if (s.Only >= 0)
      onlyBars.push_back(s.Only);
    else
      everySteps.push_back(s);
  const bool everyBar = !everySteps.empty();
  std::sort(onlyBars.begin(), onlyBars.end());
  onlyBars.erase(std::unique(onlyBars.begin(), onlyBars.end()), onlyBars.end());
  const TRowStep* const firstEvery = everySteps.data();
  const TRowStep* const endEvery = firstEvery + everySteps.size();
  // The step that failed, if one did.
  const TRowStep* failed = nullptr;
  // The steps AFirst..AEnd on bar AW, one that gets signals, in the order
  // of the rows; AOnlyTest: whether a step may act on another bar alone.
  auto runSteps = [&](int AW, const TRowStep* AFirst, const TRowStep* AEnd, auto AOnlyTest)
      __attribute__((always_inline)) {
    TData& cur = bars[size_t(AW)];
    const TData& prev = bars[size_t(AW - 1)];
    // (The preparation made the bar's blocks.)
    TSignalBar bar{C,       param, ths, datas, AW, cur, prev, bars[size_t(AW - 2)], *cur.SimBlock(), *cur.IdxBlock(),
                   prev.X()};
    const TRowStep* s = AFirst;
    try {
      for (; s != AEnd; ++s) {
        if constexpr (decltype(AOnlyTest)::value)
          if (s->Only >= 0 && s->Only != AW) continue;
        if (s->Run)
          s->Run(bar);
        else
          RunDataRow(bar, s->Buy, *s->Data, *s->Plan);
      }
    } catch (...) {
      failed = s;
      throw;
    }
  };
  // The bar whose steps run.
  int at = -1;
  try {
    // The bars that get signals first, in a walk of their own that reads
    // one close a bar: a bar without a close, or after one, gets no signal
    // (how many bars with a close end at each). The preparation made the
    // blocks of every bar it covers, these among them. Each bar is written
    // at the list's end, which moves on past the bars that get signals.
    int priced = 0;
    if (ATo >= firstW) {
      for (int w = firstW - 2; w < firstW; ++w) priced = bars[size_t(w)].Ed > Currency() ? priced + 1 : 0;
      signalled.resize(size_t(ATo - firstW + 1));
    }
    int* listed = signalled.data();
    for (int w = firstW; w <= ATo; ++w) {
      priced = bars[size_t(w)].Ed > Currency() ? priced + 1 : 0;
      *listed = w;
      listed += priced >= 3 ? 1 : 0;
    }
    signalled.resize(size_t(listed - signalled.data()));
    // Then the steps, bar by bar.
    if (everyBar) {
      const int* nextOnly = onlyBars.data();
      const int* const endOnly = nextOnly + onlyBars.size();
      for (const int w : signalled) {
        at = w;
        while (nextOnly != endOnly && *nextOnly < w) ++nextOnly;
        if (nextOnly != endOnly && *nextOnly == w)
          runSteps(w, firstStep, endStep, std::true_type{});
        else
          runSteps(w, firstEvery, endEvery, std::false_type{});
      }
    } else {
      for (const int w : onlyBars) {
        if (!std::binary_search(signalled.begin(), signalled.end(), w)) continue;
        at = w;
        runSteps(w, firstStep, endStep, std::true_type{});
      }
    }
  } catch (...) {
    // What the rows set before the failure stays, as when every row went
    // over the bars together: the plain rows on the bars before the one
    // that failed, and on that bar those before the failing row.
    const size_t failedAt = failed ? failed->Order : rows.size();
    // (The walk listed the bars after the failing one too.)
    if (failed) signalled.erase(std::upper_bound(signalled.begin(), signalled.end(), at), signalled.end());
    const std::span<const int> before(signalled.data(), signalled.empty() ? 0 : signalled.size() - 1);
    for (const TRowStep& p : plainSteps)
      RunDataRowOnBars(datas, p.Order < failedAt ? std::span<const int>(signalled) : before, p.Buy, *p.Data, *p.Plan);
    throw;
  }
  for (const TRowStep& p : plainSteps) RunDataRowOnBars(datas, signalled, p.Buy, *p.Data, *p.Plan);
  return linesWritten;
}

TSimCalc& SimCalcService() {
  static TSimCalc service;
  return service;
}
