/*
 * Finds how far the indicators ran over the displayed priced bars and leaves the result as
 * threshold pairs in the record C.SimThs points at. ThresholdFittingPhase drives it: ResetRows
 * gives the starting values, each priced bar is wrapped in a TBarView and run through CollectRows,
 * and after the last bar ClampRows adjusts and limits the pairs. Rows name record fields by member
 * pointers, so the same routines serve many fields. Values that need their own logic, such as the
 * shadows and the inverse watch, are collected directly in the loop. The inverse-watch extremes,
 * LastIdx and the priced-bar count are read from the context, so they must be set beforehand.
 */
#include "indicators/ThresholdFitting.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <utility>
#include <variant>

#include "datastore/chartsettings/ParamDefaults.h"
#include "datastore/chartshared/BarMath.h"
#include "indicators/IndicatorHelpers.h"
#include "indicators/pricelines/TrendPoints.h"

namespace {

using TCurPair = std::pair<Currency TSimThRec::*, Currency TSimThRec::*>;
using TIntPair = std::pair<int TSimThRec::*, int TSimThRec::*>;
using TPair = std::variant<TCurPair, TIntPair>;

// ---- reset

enum class TReset { Zero, Fifty, Open };
// The buy field comes first in Pair and the sell field second, in all three tables; swapping them
// would swap the low and high sides.
struct TResetRow {
  TPair Pair;
  TReset To;
};

// CP(SimAv1) pairs SimAv1k with SimAv1u. CP takes Currency fields and IP int fields; the wrong one
// does not compile, because the member pointer types differ.
#define CP(N) TPair(TCurPair(&TSimThRec::N##k, &TSimThRec::N##u))
// The VWAP deviation's sell keys are spelt with a capital W.
#define CPX(K, U) TPair(TCurPair(&TSimThRec::K, &TSimThRec::U))
#define IP(N) TPair(TIntPair(&TSimThRec::N##k, &TSimThRec::N##u))

// A pair missing here would carry the extremes of the previous run into the next one. Zero suits
// values that grow from 0, Open those whose first collected value should set both sides.
const TResetRow ResetRows[] = {
    {CP(SimAv1), TReset::Zero},
    {CP(SimAv2), TReset::Zero},
    {CP(SimAv3), TReset::Zero},
    {CP(SimKm2), TReset::Zero},
    {CP(SimBo1), TReset::Zero},
    {CP(SimBoB1), TReset::Zero},
    {CPX(SimVwp2k, SimVWp2u), TReset::Zero},
    {CPX(SimVwp3k, SimVWp3u), TReset::Zero},
    {IP(SimS81), TReset::Zero},
    {IP(SimS82), TReset::Zero},
    {IP(SimS83), TReset::Zero},
    {IP(SimHi1), TReset::Zero},
    {IP(SimAWt1), TReset::Fifty},
    {CP(SimAtrK), TReset::Open},
    {IP(SimStc1), TReset::Open},
    {CP(SimMo1), TReset::Open},
    {IP(SimPs1), TReset::Open},
    {IP(SimRs1), TReset::Open},
    {IP(SimRs2), TReset::Open},
    {IP(SimRsM), TReset::Open},
    {IP(SimSRs1), TReset::Open},
    {IP(SimSRs2), TReset::Open},
    {IP(SimVd1), TReset::Open},
    {IP(SimQQ1), TReset::Open},
    {IP(SimRc1), TReset::Open},
    {IP(SimRc2), TReset::Open},
    {IP(SimSt1), TReset::Open},
    {IP(SimSt2), TReset::Open},
    {IP(SimDSt1), TReset::Open},
    {IP(SimVc1), TReset::Open},
    {IP(SimCa2), TReset::Open},
    {IP(SimRr1), TReset::Open},
    {CP(SimCc1), TReset::Open},
    {CP(SimCc2), TReset::Open},
    {IP(SimUo1), TReset::Open},
    {CP(SimSR1), TReset::Open},
    {IP(SimCi1), TReset::Open},
    {CP(SimCo1), TReset::Open},
    {CP(SimSh1), TReset::Open},
    {IP(SimVo1), TReset::Open},
    {IP(SimFo1), TReset::Open},
};

// Fifty puts both sides at 50, which ClampPair later reads as "nothing collected" for the inverse
// watch. Open puts the low side at TrackLowStart and the high side at TrackHighStart, which the
// RsiMa adjustment likewise tests for.
void ResetPair(TSimThRec& T, const TResetRow& R) {
  const int k = R.To == TReset::Zero ? 0 : R.To == TReset::Fifty ? 50 : TrackLowStart;
  const int u = R.To == TReset::Zero ? 0 : R.To == TReset::Fifty ? 50 : TrackHighStart;
  if (const auto* c = std::get_if<TCurPair>(&R.Pair)) {
    T.*c->first = Currency(k);
    T.*c->second = Currency(u);
  } else {
    const auto& i = std::get<TIntPair>(R.Pair);
    T.*i.first = k;
    T.*i.second = u;
  }
}

// ---- collection

enum class TTracker { Tenths, Whole, Int, IntCross };
// Holds references into the chart's bars, so a view is built anew for each bar and not kept beyond
// it. Prev is the bar directly before, priced or not; rows that compare the two bars must test
// PrevPriced themselves.
struct TBarView {
  const TChartParam& P;
  int I;
  const TDataIdx& B;     // the bar's indicator block
  const TDataIdx& Prev;  // the bar before's
  bool HasDk;            // the bar has volume
  bool PrevPriced;
  int MaxPeriod;
};
// When tells whether the lines are usable at this bar, mostly that the index is past the
// indicator's warm-up. Line2 must be set for IntCross, which reads it at both bars; the other
// trackers leave it unread.
struct TCollectRow {
  TPair Pair;
  TTracker Tracker;
  bool (*When)(const TBarView&);
  Currency TDataIdx::*Line1;
  Currency TDataIdx::*Line2 = nullptr;  // the cross trackers' second line
};

// False only when all six stochastic values, three at this bar and three at the one before, are
// zero; a single nonzero value is enough.
bool StoAny(const TBarView& v) {
  const Currency z;
  return v.B.StoK != z || v.B.Sto1 != z || v.B.Sto2 != z || v.Prev.StoK != z || v.Prev.Sto1 != z || v.Prev.Sto2 != z;
}
// Shared by both stochastic cross rows. With periods 14 and 9 it can first hold at bar 14, since
// the longer period decides.
bool StoCross(const TBarView& v) { return v.PrevPriced && v.I >= std::max(v.P.Sto1, v.P.Sto2) && StoAny(v); }

// The warm-up tests compare with the bar's index in the data, not its distance from the first
// displayed bar: with Ave1 = 25 collection can start at bar 26. The table must stay constexpr,
// because Collect picks its branches from it at compile time.
constexpr TCollectRow CollectRows[] = {
    {CP(SimAv1), TTracker::Tenths, [](const TBarView& v) { return v.P.Ave1 < v.I; }, &TDataIdx::Av1B},
    {CP(SimAv2), TTracker::Tenths, [](const TBarView& v) { return v.P.Ave2 < v.I; }, &TDataIdx::Av2B},
    {CP(SimAv3), TTracker::Tenths, [](const TBarView& v) { return v.P.Ave3 < v.I; }, &TDataIdx::Av3B},
    {CP(SimKm2), TTracker::Tenths, [](const TBarView& v) { return v.MaxPeriod < v.I; }, &TDataIdx::KAMAK},
    {CP(SimAtrK), TTracker::Tenths, [](const TBarView& v) { return v.P.Atr1 < v.I; }, &TDataIdx::AtrK},
    {CP(SimBo1), TTracker::Tenths, [](const TBarView& v) { return v.P.BoriA1 < v.I; }, &TDataIdx::BoAB},
    {CP(SimBoB1), TTracker::Tenths, [](const TBarView& v) { return v.P.BoriB1 < v.I; }, &TDataIdx::BoBB},
    {IP(SimStc1), TTracker::Int, [](const TBarView& v) { return v.P.StcLn1 + v.P.StcTc1 < v.I; }, &TDataIdx::Stc1},
    {CP(SimMo1), TTracker::Whole, [](const TBarView& v) { return v.P.MoMa1 < v.I; }, &TDataIdx::MoMaD},
    {IP(SimPs1), TTracker::Int, [](const TBarView& v) { return v.P.Psy1 < v.I; }, &TDataIdx::Psyc},
    {IP(SimRs1), TTracker::Int, [](const TBarView& v) { return v.P.Rsi1 < v.I; }, &TDataIdx::RSI1},
    {IP(SimRs2), TTracker::IntCross,
     [](const TBarView& v) { return v.PrevPriced && v.I >= std::max(v.P.Rsi1, v.P.Rsi2); }, &TDataIdx::RSI1,
     &TDataIdx::RsiLine2},
    {IP(SimRsM), TTracker::Int,
     [](const TBarView& v) { return v.PrevPriced && v.I >= std::max(v.P.RsiMa, v.P.RsiMa1); }, &TDataIdx::RsiMaSg},
    {IP(SimSRs1), TTracker::Int, [](const TBarView& v) { return v.P.SRsi1 < v.I; }, &TDataIdx::SRsiRsi1},
    {IP(SimSRs2), TTracker::IntCross,
     [](const TBarView& v) { return v.PrevPriced && v.I >= std::max(v.P.SRsi1, v.P.SRsi2); }, &TDataIdx::SRsiRsi1,
     &TDataIdx::SRsiRsi2},
    {IP(SimVd1), TTracker::Int, [](const TBarView& v) { return v.P.VDmiA1 + v.P.VDmiA2 + v.P.VDmiA3 < v.I; },
     &TDataIdx::Vd1},
    {IP(SimQQ1), TTracker::Int, [](const TBarView& v) { return 2 * v.P.QQERs1 < v.I; }, &TDataIdx::QQE},
    {IP(SimRc1), TTracker::Int, [](const TBarView& v) { return v.P.Rci1 < v.I; }, &TDataIdx::RCI1},
    {IP(SimRc2), TTracker::IntCross,
     [](const TBarView& v) { return v.PrevPriced && v.I >= std::max(v.P.Rci1, v.P.Rci2); }, &TDataIdx::RCI1,
     &TDataIdx::RciLine2},
    {IP(SimVo1), TTracker::Int, [](const TBarView& v) { return v.HasDk && v.P.Vol1 < v.I; }, &TDataIdx::Vo},
    {IP(SimSt1), TTracker::IntCross, StoCross, &TDataIdx::StoK, &TDataIdx::Sto1},
    {IP(SimSt2), TTracker::IntCross, StoCross, &TDataIdx::Sto1, &TDataIdx::Sto2},
    {IP(SimDSt1), TTracker::Int, [](const TBarView& v) { return v.P.DSto1 + v.P.DSto2 < v.I; }, &TDataIdx::DSto},
    {IP(SimVc1), TTracker::IntCross,
     [](const TBarView& v) { return v.PrevPriced && v.I >= std::max(v.P.Vec1, v.P.Vec2); }, &TDataIdx::Vec,
     &TDataIdx::VecSg},
    {CPX(SimVwp2k, SimVWp2u), TTracker::Tenths, [](const TBarView&) { return true; }, &TDataIdx::Vwp2},
    {CPX(SimVwp3k, SimVWp3u), TTracker::Tenths, [](const TBarView&) { return true; }, &TDataIdx::Vwp3},
    {IP(SimRr1), TTracker::Int, [](const TBarView& v) { return v.P.Rr1 < v.I; }, &TDataIdx::R1},
    {CP(SimCc1), TTracker::Tenths, [](const TBarView& v) { return v.P.Cc1 < v.I; }, &TDataIdx::C1},
    {CP(SimCc2), TTracker::Tenths, [](const TBarView& v) { return v.P.Cc2 < v.I; }, &TDataIdx::C2},
    {IP(SimUo1), TTracker::Int, [](const TBarView& v) { return v.I >= 4 * v.P.UUo1; }, &TDataIdx::Uo1},
    {CP(SimSR1), TTracker::Whole, [](const TBarView& v) { return v.P.SRoc1 + v.P.SRoc3 < v.I; }, &TDataIdx::SRoc1},
    {IP(SimCi1), TTracker::Int, [](const TBarView& v) { return std::max(v.P.Cci1, v.P.Cci2) + 1 < v.I; },
     &TDataIdx::Cci1},
    {CP(SimCo1), TTracker::Whole, [](const TBarView& v) { return v.P.Cop1 + v.P.Cop2 + 1 < v.I; }, &TDataIdx::Co1},
    {CP(SimSh1), TTracker::Whole, [](const TBarView& v) { return v.P.Shino1 < v.I; }, &TDataIdx::Shin2},
};

// Row K of CollectRows, one step per row: its test, its tracker and its
// fields are fixed where a loop over the table reads them at every bar.
template <size_t K>
void Collect(TSimThRec& T, const TBarView& v) {
  constexpr const TCollectRow& R = CollectRows[K];
  // The trackers are called even when the test fails and get the answer as an argument, so a row's
  // lines are read at each priced bar.
  const bool on = R.When(v);
  // Must be if constexpr: std::get for the type the row does not hold cannot be evaluated as a
  // constant, so the other branch has to be discarded.
  if constexpr (std::holds_alternative<TCurPair>(R.Pair)) {
    constexpr TCurPair c = std::get<TCurPair>(R.Pair);
    Currency& lo = T.*c.first;
    Currency& hi = T.*c.second;
    // For a Currency pair anything but Tenths goes to TrackRange, so IntCross in such a row would
    // not track crosses.
    if constexpr (R.Tracker == TTracker::Tenths)
      TrackRange10(lo, hi, v.B.*R.Line1, on);
    else
      TrackRange(lo, hi, v.B.*R.Line1, on);
  } else {
    constexpr TIntPair p = std::get<TIntPair>(R.Pair);
    // For an int pair anything but IntCross tracks Line1 as a plain range.
    if constexpr (R.Tracker == TTracker::IntCross)
      TrackIntCross(T.*p.first, T.*p.second, on, v.B.*R.Line1, v.Prev.*R.Line1, v.B.*R.Line2, v.Prev.*R.Line2);
    else
      TrackIntRange(T.*p.first, T.*p.second, v.B.*R.Line1, on);
  }
}

// Expands to one Collect call per row, in table order. The caller takes the indices from the
// table's size, so a new row is picked up without a change here.
template <size_t... K>
void CollectAll(TSimThRec& T, const TBarView& v, std::index_sequence<K...>) {
  (Collect<K>(T, v), ...);
}

// ---- clamping

enum class TAdjust { None, BandWidth, Stc, RsiMa, InverseWatch };
// Adjust is applied before the clamp, so an adjusted value still ends within Lo..Hi. With Clamp
// false the limits are not read.
struct TClampRow {
  TPair Pair;
  TAdjust Adjust;
  bool Clamp;
  int Lo = 0, Hi = 0;
};

// A pair without a row here keeps exactly what the collection left in it.
const TClampRow ClampRows[] = {
    {CP(SimAv1), TAdjust::None, true, -100, 100},
    {CP(SimAv2), TAdjust::None, true, -100, 100},
    {CP(SimAv3), TAdjust::None, true, -100, 100},
    {CP(SimKm2), TAdjust::None, true, -100, 100},
    {CP(SimAtrK), TAdjust::None, true, -50, 50},
    {CP(SimBo1), TAdjust::BandWidth, false},
    {CP(SimBoB1), TAdjust::BandWidth, false},
    {IP(SimStc1), TAdjust::Stc, true, 0, 100},
    {CP(SimMo1), TAdjust::None, true, -10, 10},
    {IP(SimPs1), TAdjust::None, true, 0, 100},
    {IP(SimRs1), TAdjust::None, true, 0, 100},
    {IP(SimRs2), TAdjust::None, true, 0, 100},
    {IP(SimRsM), TAdjust::RsiMa, true, 0, 100},
    {IP(SimSRs1), TAdjust::None, true, 0, 100},
    {IP(SimSRs2), TAdjust::None, true, 0, 100},
    {IP(SimVd1), TAdjust::None, true, 0, 100},
    {IP(SimQQ1), TAdjust::None, true, 0, 100},
    {IP(SimRc1), TAdjust::None, true, -100, 100},
    {IP(SimRc2), TAdjust::None, true, -100, 100},
    {IP(SimVo1), TAdjust::None, true, 0, 100},
    {IP(SimSt1), TAdjust::None, true, 0, 100},
    {IP(SimSt2), TAdjust::None, true, 0, 100},
    {IP(SimVc1), TAdjust::None, true, -100, 100},
    {IP(SimCa2), TAdjust::None, true, -100, 100},
    {IP(SimAWt1), TAdjust::InverseWatch, false},
    {CPX(SimVwp2k, SimVWp2u), TAdjust::None, true, -10, 10},
    {CPX(SimVwp3k, SimVWp3u), TAdjust::None, true, -10, 10},
    {IP(SimRr1), TAdjust::None, true, -100, 0},
    {CP(SimCc1), TAdjust::None, true, -100, 100},
    {CP(SimCc2), TAdjust::None, true, -100, 100},
    {IP(SimUo1), TAdjust::None, true, 0, 100},
    {CP(SimSR1), TAdjust::None, true, -100, 100},
    {CP(SimCo1), TAdjust::None, true, -100, 100},
    {IP(SimFo1), TAdjust::None, true, -100, 100},
    {IP(SimS81), TAdjust::None, true, 1, 99},
    {IP(SimS82), TAdjust::None, true, 1, 99},
    {IP(SimS83), TAdjust::None, true, 1, 99},
};

#undef CP
#undef IP
#undef CPX

// Currency pairs know only the BandWidth adjustment, int pairs only the other three; an adjustment
// in a row of the wrong type has no effect.
void ClampPair(const TIndicatorContext& C, TSimThRec& T, const TClampRow& R) {
  if (const auto* c = std::get_if<TCurPair>(&R.Pair)) {
    Currency& lo = T.*c->first;
    Currency& hi = T.*c->second;
    // A side still at its reset value 0 gets a default width of 2 instead, negative for the low
    // side.
    if (R.Adjust == TAdjust::BandWidth) {
      if (lo == Currency()) lo = Currency(-2);
      if (hi == Currency()) hi = Currency(2);
    }
    if (R.Clamp) ClampRange(lo, hi, R.Lo, R.Hi);
    return;
  }
  const auto& p = std::get<TIntPair>(R.Pair);
  int& lo = T.*p.first;
  int& hi = T.*p.second;
  switch (R.Adjust) {
    case TAdjust::Stc:
      // Moves both sides 15 inward, leaving values outside 0..100 as they are. A low of 20 becomes
      // 35; a low of 90 becomes 105 and the clamp brings it back to 100.
      if (lo >= 0 && lo <= 100) lo += 15;
      if (hi >= 0 && hi <= 100) hi -= 15;
      break;
    case TAdjust::RsiMa:
      // A side still at its start value is not moved; only collected values go 2 inward.
      if (lo < TrackLowStart) lo += 2;
      if (hi > TrackHighStart) hi -= 2;
      break;
    case TAdjust::InverseWatch:
      // 50 is the reset value and stands for a side without a result, so that side alone takes the
      // default of the chart's style. The defaults are fetched only when needed.
      if (lo == 50 || hi == 50) {
        TSimThRec def;
        GetDefSimParams(C.Style, 39, def);
        if (lo == 50) lo = def.SimAWt1k;
        if (hi == 50) hi = def.SimAWt1u;
      }
      break;
    default:
      break;
  }
  if (R.Clamp) ClampIntRange(lo, hi, R.Lo, R.Hi);
}

// The inverse-watch place of the average close, into the side of its zone.
void CollectInverseWatch(TIndicatorContext& C, TSimThRec& T, int I) {
  // With AnWtD 1 all bars count, with 0 only the last AnWt2 up to LastIdx: LastIdx 100 and AnWt2
  // 20 give bars 81 to 100. With other values nothing is collected.
  const TChartParam& p = C.P();
  if (!(p.AnWtD == 1 || (p.AnWtD == 0 && I > C.LastIdx - p.AnWt2))) return;
  const TData& b = C.Bar(I);
  const TDataIdx& bX = b.X();
  const int zone = GetZoneCode(C, 50, 50, bX.AnWtEd, bX.AnWtDk);
  // The average's place between the extremes in percent: 1,050 between 1,000 and 1,200 is 50 /
  // 200, so 25. Equal extremes give 0 instead of a division by zero.
  const Currency range = C.AnWtEdMax - C.AnWtEdMin;
  const Currency pos = range.Raw() == 0 ? Currency() : Currency(100) * ((bX.AnWtEd - C.AnWtEdMin) / range);
  int unused = TrackHighStart;
  int unusedLo = TrackLowStart;
  if (zone == p.AnWtPk) TrackIntRange(T.SimAWt1k, unused, pos, true);
  if (zone == p.AnWtPu) TrackIntRange(unusedLo, T.SimAWt1u, pos, true);
}

}  // namespace

void TrackCross(Currency& ALow, Currency& AHigh, bool AOn, Currency Cur1, Currency Prev1, Currency Cur2,
                Currency Prev2) {
  if (!AOn) return;
  Currency unused;
  if (Cur1 > Cur2 && Prev2 >= Prev1) {
    // TrackRange updates two sides, but a cross concerns one. The other goes into a throwaway that
    // starts like a fresh range.
    unused = Currency(TrackHighStart);
    TrackRange(ALow, unused, GetCrossValue(Cur1, Prev1, Cur2, Prev2), true);
  } else if (Cur1 < Cur2 && Prev2 <= Prev1) {
    unused = Currency(TrackLowStart);
    TrackRange(unused, AHigh, GetCrossValue(Cur1, Prev1, Cur2, Prev2), true);
  }
}

// The int form that Collect uses for the cross rows; the cross rules are those of TrackCross.
void TrackIntCross(int& ALow, int& AHigh, bool AOn, Currency Cur1, Currency Prev1, Currency Cur2, Currency Prev2) {
  if (!AOn) return;
  int unused;
  if (Cur1 > Cur2 && Prev2 >= Prev1) {
    unused = TrackHighStart;
    TrackIntRange(ALow, unused, GetCrossValue(Cur1, Prev1, Cur2, Prev2), true);
  } else if (Cur1 < Cur2 && Prev2 <= Prev1) {
    unused = TrackLowStart;
    TrackIntRange(unused, AHigh, GetCrossValue(Cur1, Prev1, Cur2, Prev2), true);
  }
}

void ClampRange(Currency& ALow, Currency& AHigh, int Lo, int Hi) {
  if (ALow < Currency(Lo))
    ALow = Currency(Lo);
  else if (ALow > Currency(Hi))
    ALow = Currency(Hi);
  if (AHigh > Currency(Hi))
    AHigh = Currency(Hi);
  else if (AHigh < Currency(Lo))
    AHigh = Currency(Lo);
}

void ClampIntRange(int& ALow, int& AHigh, int Lo, int Hi) {
  if (ALow < Lo)
    ALow = Lo;
  else if (ALow > Hi)
    ALow = Hi;
  if (AHigh > Hi)
    AHigh = Hi;
  else if (AHigh < Lo)
    AHigh = Lo;
}

void ThresholdFittingPhase(TIndicatorContext& C) {
  TSimThRec& T = *C.SimThs;
  const TChartParam& p = C.P();
  // Comes before any collection, since the loop only extends what it finds in the record.
  for (const TResetRow& r : ResetRows) ResetPair(T, r);
  TShapeFrequency& freq = C.Pass.State<TShapeFrequency>();
  // The pass state may hold counts from an earlier run, and the loop only adds to them.
  freq.Counts.fill(0);
  const int maxPeriod = int(std::max({Currency(p.Kama1), p.KamaFs, p.KamaSl}).Trunc());
  // Stands in for the bar before bar 0, so that the view's Prev always refers to a real block.
  const TData cleared{};
  for (int i = std::max(C.SIndex, 0); i <= std::min(C.EIndex, C.High()); ++i) {
    const TData& b = C.Bar(i);
    if (b.Ed <= Currency()) continue;
    // At the first displayed bar this may be a bar left of the display, so a cross into that bar
    // is still found.
    const TData& prev = i > 0 ? C.Bar(i - 1) : cleared;
    const TBarView v{p, i, b.X(), prev.X(), b.Dk > Currency(), prev.Ed > Currency(), maxPeriod};
    CollectAll(T, v, std::make_index_sequence<std::size(CollectRows)>());
    const TDataIdx& x = v.B;
    CollectInverseWatch(C, T, i);
    // The longest lower and upper shadow in whole percent.
    if (x.HigeMax < Currency() && T.SimHi1k <= (-x.HigeMax).Trunc())
      T.SimHi1k = int((-x.HigeMax).Trunc());
    else if (x.HigeMax > Currency() && T.SimHi1u <= x.HigeMax.Trunc())
      T.SimHi1u = int(x.HigeMax.Trunc());
    // The sign of Sin8Cnt picks the side: -7 raises the low side to at least 7 and cannot raise
    // the high side, which starts at 0.
    T.SimS81k = std::max(T.SimS81k, -x.Sin8Cnt);
    T.SimS81u = std::max(T.SimS81u, x.Sin8Cnt);
    // Here Sin8Cnt selects the side and Sin8Rev supplies the value; a count of 0 updates neither.
    if (x.Sin8Cnt >= 1) T.SimS82k = std::max(T.SimS82k, -x.Sin8Rev);
    if (x.Sin8Cnt < 0) T.SimS82u = std::max(T.SimS82u, x.Sin8Rev);
    T.SimS83k = std::max(T.SimS83k, -x.Sin8Cnt1);
    T.SimS83u = std::max(T.SimS83u, x.Sin8Cnt1);
    TrackIntRange(T.SimCa2k, T.SimCa2u, x.CaAv[1].DiffPct, true);
    const Currency force = p.ForD2 == 2 ? RootScale(x.ForAv1Pct) : x.ForAv1Pct;
    TrackIntRange(T.SimFo1k, T.SimFo1u, force, b.Dk > Currency() && p.For1 < i);
    // Only shapes 1 to 26 are counted; 0 and codes from 27 up are left out, which also keeps the
    // index within the intended range.
    if (x.CanShape >= 1 && x.CanShape < 27) ++freq.Counts[size_t(x.CanShape)];
  }
  // Runs once, after the last bar: inside the loop the inward shifts would be applied again at
  // each bar.
  for (const TClampRow& r : ClampRows) ClampPair(C, T, r);
  // A tenth of the priced bars, taken from the range statistics rather than counted in the loop
  // above.
  freq.Limit = C.Stats.PricedCnt / 10;
}
