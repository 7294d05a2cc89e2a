#include "indicators/IndicatorHelpers.h"

#include <QString>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "indicators/WholeDivision.h"
#include "indicators/WindowSums.h"
#include "indicators/oscillators/OscillatorMath.h"

namespace {

const Currency Three(3), Hundred(100);

// Whole units of a money value, rounded down and up (also for negatives).
int64_t FloorUnits(Currency V, int64_t AUnit) {
  const int64_t r = V.Raw();
  int64_t q = r / AUnit;
  if (r % AUnit != 0 && r < 0) --q;
  return q;
}
int64_t CeilUnits(Currency V, int64_t AUnit) {
  const int64_t r = V.Raw();
  int64_t q = r / AUnit;
  if (r % AUnit != 0 && r > 0) ++q;
  return q;
}

// The inward-rounding tracker in units of AUnit raw steps.
void Track(Currency& ALow, Currency& AHigh, Currency AValue, bool AOn, int64_t AUnit) {
  if (!AOn) return;
  if (ALow > AValue) ALow = Currency::FromRaw(CeilUnits(AValue, AUnit) * AUnit);
  if (AValue > AHigh) AHigh = Currency::FromRaw(FloorUnits(AValue, AUnit) * AUnit);
}

// A value's place in a range as a four-decimal ratio times 100; 0 for an
// empty range.
Currency PlaceInRange(Currency V, Currency Min, Currency Max) {
  if (Max == Min) return Currency();
  return ((V - Min) / (Max - Min)) * 100;
}

}  // namespace

namespace {

// The valid price codes 0..8, 10, 20, 21, 30, 31, 40, 50, 60, 70, 80, 81 and
// 90 as bits of two words (codes below 64, codes from 64): every average of
// every bar asks, so the answer is one bit.
constexpr std::array<int, 21> ValidAveDsps{0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 20, 21, 30, 31, 40, 50, 60, 70, 80, 81, 90};
constexpr uint64_t AveDspBits(int From) {
  uint64_t m = 0;
  for (int c : ValidAveDsps)
    if (c >= From && c < From + 64) m |= uint64_t{1} << (c - From);
  return m;
}
constexpr uint64_t AveDspLow = AveDspBits(0), AveDspHigh = AveDspBits(64);

}  // namespace

bool IsValidAveDsp(int AAveDsp) {
  if (AAveDsp < 0 || AAveDsp >= 128) return false;
  return ((AAveDsp < 64 ? AveDspLow >> AAveDsp : AveDspHigh >> (AAveDsp - 64)) & 1) != 0;
}

Currency AveValueOf(const TIndicatorContext& C, int i, int AAveDsp) {
  if (!IsValidAveDsp(AAveDsp)) {
    C.ProgramError(QString::asprintf("TChartA.AveValue(, AveDsp= %d )", AAveDsp));
    return Currency();
  }
  if (!C.InData(i)) return Currency();
  const TData& b = C.Bar(i);
  const TDataIdx& bX = b.X();
  switch (AAveDsp) {
    case 0:
      return b.Ed;
    case 1:
      return b.St;
    case 2:
      return b.Hi;
    case 3:
      return b.Lo;
    case 4:
      return DivWhole(b.Hi + b.Lo, 2);
    case 5:
      return DivWhole(b.Hi + b.Lo + b.Ed, 3);
    case 6:
      return DivWhole(b.Hi + b.Lo + b.Ed * 2, 4);
    case 7:
      return DivWhole(b.St + b.Hi + b.Lo + b.Ed, 4);
    case 8: {
      if (!C.InData(i - 1)) return Currency();
      const Currency pe = C.Bar(i - 1).Ed;
      return b.Ed + (b.St - pe) + (b.Ed - b.St) - (b.Hi - std::max(b.St, b.Ed)) + (std::min(b.St, b.Ed) - b.Lo);
    }
    case 10:
      return b.Dk;
    case 20:
      return b.MacdLine;
    case 21:
      return b.MacBLine;
    case 30:
      return bX.RsiMaRsi;
    case 31:
      return bX.RsiB;
    case 40:
      return bX.Sto1;
    case 50:
      return bX.Dx2;
    case 60:
      return bX.Vec;
    case 70:
      return bX.Obv2;
    case 80:
      return bX.C1Sum;
    case 81:
      return bX.C2Sum;
    case 90:
      return bX.HmaRaw;
    default:
      return Currency();
  }
}

namespace {

// The codes whose values are prices or volume of the bar (and the bar
// before): fixed while the per-bar pass runs.
bool IsPriceDsp(int AAveDsp) { return (AAveDsp >= 0 && AAveDsp <= 8) || AAveDsp == 10; }

// The raw sum of AveValue over First..Last, as money adds (a sum that leaves
// the money range throws).
int64_t RawWindowSum(const TIndicatorContext& C, int First, int Last, int AAveDsp) {
  Currency sum;
  for (int j = First; j <= Last; ++j) sum += AveValue(C, j, AAveDsp, 0);
  return sum.Raw();
}

constexpr auto KeepBound = &TWindowSums::KeepBound;
constexpr auto Keepable = &TWindowSums::Keepable;

// The longest window over a field the pass writes that is added up in full.
constexpr int ShortFieldWindow = 8;

// A window entry made anew by a walk over the window in the walk's order
// (the first call of a window kind, a window that did not move on by one
// bar, or one holding a value too large to keep). Out of line: the sliding
// path of every bar stays short.
template <class TValue>
[[gnu::noinline]] Currency WalkedSum(TWindowSums::TEntry& E, int N, int First, int Last, int AAveDsp, int AShift,
                                     Currency Newest, TValue Value) {
  const uint64_t bound = KeepBound(N);
  Currency older;
  bool keep = Keepable(Newest, bound);
  for (int j = First; j < Last; ++j) {
    const Currency v = Value(j);
    keep = keep && Keepable(v, bound);
    older += v;
  }
  // A window not kept holds a Last that no later bar follows.
  E = {N, AAveDsp, AShift, keep ? Last : std::numeric_limits<int>::min(), older.Raw(), bound, TWholeDivisor(N)};
  return older + Newest;
}

// The sum of the window First..Last from the context's sliding sums: the
// entry of the same window kind moves on by one bar, or is made anew by a
// walk in the walk's order. Value(j) is AveValue(C, j, AAveDsp, 0), read at
// every call for the window's newest bar Last; older bars' values no longer
// change while the pass runs. A window holding a value too large to keep
// (KeepBound) is walked at every call, as outside the pass.
template <class TValue>
[[gnu::always_inline]] inline Currency SlidingSum(TWindowSums& w, int N, int First, int Last, int AAveDsp, int AShift,
                                                  TValue Value) {
  // The entry of this window kind: its home slot by the kind, then the next
  // ones; a full table gives the home slot to the new kind.
  const size_t home = TWindowSums::Home(N, AAveDsp, AShift);
  TWindowSums::TEntry* e = nullptr;
  for (size_t k = 0; k < TWindowSums::Size; ++k) {
    TWindowSums::TEntry& x = w.Entries[(home + k) % TWindowSums::Size];
    if (x.N == 0 || (x.N == N && x.Dsp == AAveDsp && x.Shift == AShift)) {
      e = &x;
      break;
    }
  }
  if (!e) e = &w.Entries[home];
  const Currency newest = Value(Last);
  if (e->N == N && e->Dsp == AAveDsp && e->Shift == AShift && Keepable(newest, e->Bound)) {
    if (e->Last == Last) return Currency::FromRaw(e->Older + newest.Raw());
    if (e->Last == Last - 1) {
      // Bar Last - 1 joins the older values, bar First - 1 leaves them (for
      // a window of one bar both are the same bar).
      const Currency joining = Value(Last - 1);
      if (Keepable(joining, e->Bound)) {
        e->Older += N > 1 ? joining.Raw() - Value(First - 1).Raw() : 0;
        e->Last = Last;
        return Currency::FromRaw(e->Older + newest.Raw());
      }
    }
  }
  return WalkedSum(*e, N, First, Last, AAveDsp, AShift, newest, Value);
}

// AveSimple of a price code while the window sums are on (the per-bar
// pass), for the codes without a column of their own; and of a field the
// pass writes. Out of line, as AveSimple's own path is the closes' and the
// typical prices'.
[[gnu::noinline]] Currency PricedSum(TWindowSums& W, const TIndicatorContext& C, int N, int First, int Last,
                                     int AAveDsp, int AShift) {
  return SlidingSum(W, N, First, Last, AAveDsp, AShift, [&C, AAveDsp](int j) { return AveValue(C, j, AAveDsp, 0); });
}
// Inlined into AveSimpleFull, its one caller: the pass's field averages
// (several a bar) reach it through that routine, and a second call's
// register saves on the way cost as much as a short window's sum.
[[gnu::always_inline]] inline Currency FieldAverage(const TIndicatorContext& C, int N, int First, int Last,
                                                    int AAveDsp) {
  // A field the pass writes: its window from the pass's column of it (the
  // same values in a plain array; the window ends at the bar the pass is
  // at, as every caller in the pass asks). The column's bars before the
  // pass's bar hold their final values, so the sum of a long window slides
  // on as the prices' sums do (the bar the pass is at is read afresh at
  // every call); a short one costs less to add up than to look up. The
  // slide reads the bar leaving the window too.
  // (FieldColumn's steps, with the one look-up of the sums the slide needs
  // too.)
  TIndicatorContext& c = const_cast<TIndicatorContext&>(C);
  TWindowSums& w = c.Pass.State<TWindowSums>();
  size_t k = 0;
  TIdxField field;
  if (const Currency* col =
          w.On && FieldCode(AAveDsp, k, field) ? w.Fields[k].Follow(C, Last, field, First - 1) : nullptr) {
    if (N > ShortFieldWindow) {
      // The slide by one bar in place, from the kind's entry as the sums
      // find it; any other case (a first call, a repeated bar, a value too
      // large to keep) goes the full way, which finds the same entry
      // untouched.
      if (TWindowSums::TEntry* e = w.Find(N, AAveDsp, 0); e && e->Last == Last - 1) {
        const Currency newest = col[size_t(Last)], joining = col[size_t(Last - 1)];
        if (TWindowSums::Keepable(newest, e->Bound) && TWindowSums::Keepable(joining, e->Bound)) [[likely]] {
          e->Older += joining.Raw() - col[size_t(First - 1)].Raw();
          e->Last = Last;
          return DivWhole(Currency::FromRaw(e->Older + newest.Raw()), e->Div);
        }
      }
      return DivWholeSmall(SlidingSum(w, N, First, Last, AAveDsp, 0, [col](int j) { return col[size_t(j)]; }), N);
    }
    Currency sum;
    for (int j = First; j <= Last; ++j) sum += col[size_t(j)];
    return DivWholeSmall(sum, N);
  }
  return DivWholeSmall(Currency::FromRaw(RawWindowSum(C, First, Last, AAveDsp)), N);
}

}  // namespace

Currency AveSimpleFull(const TIndicatorContext& C, int N, int AIndex, int AAveDsp, int AShift) {
  if (N <= 0) return Currency();
  const int last = AIndex - AShift;
  const int first = last - N + 1;
  // Both ends in the data (first <= last): one test of each side.
  if (first < 0 || !C.InData(last)) return Currency();
  if (IsPriceDsp(AAveDsp)) {
    // The sums are a cache of the pass state, which a const context still
    // keeps for its run.
    TWindowSums& sums = const_cast<TIndicatorPass&>(C.Pass).State<TWindowSums>();
    if (sums.On) {
      // The close and the typical price come from the pass's columns.
      if ((AAveDsp == 0 || AAveDsp == 5) && size_t(last) < sums.Closes.size()) {
        const Currency* col = (AAveDsp == 0 ? sums.Closes : sums.Typicals).data();
        return DivWholeSmall(SlidingSum(sums, N, first, last, AAveDsp, AShift, [col](int j) { return col[size_t(j)]; }),
                             N);
      }
      return DivWholeSmall(PricedSum(sums, C, N, first, last, AAveDsp, AShift), N);
    }
  } else if (AShift == 0) {
    return FieldAverage(C, N, first, last, AAveDsp);
  }
  return DivWholeSmall(Currency::FromRaw(RawWindowSum(C, first, last, AAveDsp)), N);
}

Currency GetWeightPrice(const TIndicatorContext& C, int AIndex) {
  const TData& b = C.Bar(AIndex);
  return (b.St * 30 + b.Hi * 20 + b.Lo * 20 + b.Ed * 30) / Hundred;
}

bool GetBarPrices(const TIndicatorContext& C, int AIndex, Currency& O, Currency& H, Currency& L, Currency& E,
                  int& AShape) {
  if (!C.Priced(AIndex)) return false;
  const TData& b = C.Bar(AIndex);
  O = b.St;
  H = b.Hi;
  L = b.Lo;
  E = b.Ed;
  AShape = b.X().CanShape;
  return true;
}

Currency CalcPivot(Currency H, Currency L, Currency E, Currency& HBOP, Currency& R2, Currency& R1, Currency& S1,
                   Currency& S2, Currency& LBOP) {
  HBOP = R2 = R1 = S1 = S2 = LBOP = Currency();
  const Currency p = (H + L + E) / Three;
  R1 = p + (p - L);
  R2 = p + (H - L);
  HBOP = p + (p - L) + (H - L);
  S1 = p - (H - p);
  S2 = p - (H - L);
  LBOP = p - (H - p) - (H - L);
  return p;
}

bool GetPrevDiffs(const TIndicatorContext& C, int AIndex, Currency& O, Currency& H, Currency& L, Currency& E) {
  if (!C.InData(AIndex) || !C.InData(AIndex - 1)) return false;
  const TData& b = C.Bar(AIndex);
  const Currency pe = C.Bar(AIndex - 1).Ed;
  O = b.St - pe;
  H = b.Hi - pe;
  L = b.Lo - pe;
  E = b.Ed - pe;
  return b.Ed > 0 && pe > 0;
}

bool GetOpenDiffs(const TIndicatorContext& C, int AIndex, Currency& O, Currency& H, Currency& L, Currency& E) {
  if (!C.InData(AIndex)) return false;
  const TData& b = C.Bar(AIndex);
  O = Currency();
  H = b.Hi - b.St;
  L = b.Lo - b.St;
  E = b.Ed - b.St;
  return b.Ed > 0;
}

void TrackRange(Currency& ALow, Currency& AHigh, Currency AValue, bool AOn) {
  Track(ALow, AHigh, AValue, AOn, Currency::Scale);
}

void TrackRange10(Currency& ALow, Currency& AHigh, Currency AValue, bool AOn) {
  Track(ALow, AHigh, AValue, AOn, Currency::Scale / 10);
}

void TrackIntRange(int& ALow, int& AHigh, Currency AValue, bool AOn) {
  if (!AOn) return;
  Currency lo(ALow), hi(AHigh);
  Track(lo, hi, AValue, true, Currency::Scale);
  ALow = int(lo.Trunc());
  AHigh = int(hi.Trunc());
}

int GetZoneCode(const TIndicatorContext& C, int ALowTh, int AHighTh, Currency AEd, Currency ADk) {
  if (C.AnWtEdMin <= 0 || C.AnWtEdMax <= 0 || C.AnWtDkMin <= 0 || C.AnWtDkMax <= 0) return 0;
  // Compared as exact thirds: 33.33 is at most a third, 33.34 is not.
  const Currency p = PlaceInRange(ADk, C.AnWtDkMin, C.AnWtDkMax);
  const int64_t p3 = p.Raw() * 3;
  const int row = p3 <= 100 * Currency::Scale ? 0 : (p3 < 200 * Currency::Scale ? 1 : 2);
  const Currency q = PlaceInRange(AEd, C.AnWtEdMin, C.AnWtEdMax);
  const int col = q <= Currency(ALowTh) ? 0 : (q < Currency(AHighTh) ? 1 : 2);
  static constexpr int Codes[3][3] = {{0, 1, 2}, {7, 9, 3}, {6, 5, 4}};
  return Codes[col][row];
}

Currency RootScale(Currency AValue) {
  if (AValue <= 0) return Currency();
  return Currency::FromFloat(5.0L * std::sqrt(5.0L * AValue.ToLongDouble()));
}

Currency CompressValue(const TIndicatorContext& C, int ABase, bool AOn, Currency AValue) {
  if (!C.IsFun() || !AOn || !C.DevMode) return AValue;
  const Currency d = AValue - Currency(ABase);
  const long double r = std::sqrt(std::sqrt(std::fabs(d.ToLongDouble())));
  const long double s = d > 0 ? r : (d < 0 ? -r : 0.0L);
  return Currency(ABase) + Currency::FromFloat(s);
}

bool IsKjRieki(const TIndicatorContext& C) { return C.Param && C.P().bKjRieki && C.IsFun(); }

Currency GetBuyProfit(const TIndicatorContext& C) { return IsKjRieki(C) ? C.KjBuyRieki : C.SimBuyProfit; }

Currency GetSellProfit(const TIndicatorContext& C) { return IsKjRieki(C) ? C.KjSellRieki : C.SimSellProfit; }

namespace {

// (X - From) / Width to four decimals; 0 for a zero width.
Currency ZoneFraction(Currency X, Currency From, Currency Width) {
  return Width == 0 ? Currency() : MoneyQuot(X - From, Width);
}

Currency PivotZone(Currency X, Currency LBOP, Currency S2, Currency S1, Currency R1, Currency R2, Currency HBOP,
                   Currency P) {
  if (X >= HBOP) return Currency(3) + ZoneFraction(X, HBOP, HBOP - R2);
  if (X >= R2) return Currency(2) + ZoneFraction(X, R2, HBOP - R2);
  if (X >= R1) return Currency(1) + ZoneFraction(X, R1, R2 - R1);
  if (X >= P) return ZoneFraction(X, P, R1 - P);
  if (X >= S1) return Currency(-1) + ZoneFraction(X, S1, P - S1);
  if (X >= S2) return Currency(-2) + ZoneFraction(X, S2, S1 - S2);
  return Currency(-3) + ZoneFraction(X, LBOP, S2 - LBOP);
}

}  // namespace

bool GetPivotZones(Currency& O, Currency& H, Currency& E, Currency& L, Currency LBOP, Currency S2, Currency S1,
                   Currency R1, Currency R2, Currency HBOP, Currency P) {
  const bool priced = O > 0 && H > 0 && E > 0 && L > 0;
  for (Currency* x : {&O, &H, &E, &L}) *x = PivotZone(*x, LBOP, S2, S1, R1, R2, HBOP, P);
  return priced;
}
