#include "indicators/candles/VolumeCandleBoxes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "components/numbers/Dates.h"
#include "components/numbers/MoneyMath.h"
#include "datastore/chartshared/IndicatorPrimitives.h"
#include "datastore/chartshared/MoonCalendar.h"
#include "indicators/IndicatorHelpers.h"
#include "indicators/MoneyRoot.h"
#include "indicators/WholeDivision.h"
#include "indicators/WindowSums.h"
#include "indicators/oscillators/OscillatorMath.h"
#include "indicators/volume/VolumeIndicators.h"

namespace {

constexpr int VolumeCode = 10;  // AveValue's code of the volume
constexpr int CloseCode = 0;

// One volume average by the mode: 0 simple, 1 exponential, 2 smoothed.
bool VolumeAverage(const TIndicatorContext& C, int Mode, int N, int I, const TData& B, const TData& Prev,
                   Currency PrevAve, Currency& Out) {
  if (Mode == 0) {
    Out = AveSimple(C, N, I, VolumeCode, 0);
    return true;
  }
  return EmaOrSmma(Mode, N, B.Dk, Prev.Dk, PrevAve, Out);
}

// GetDataAve4 of a bar written out here (the same sum, the same rounding):
// the averaged candles take it up to ten times a bar, and the inlined
// division by the constant 4 is a few shifts, not a call. A sum that fits
// 64 bits (every price's does) is added there, the rest in 128 bits.
inline Currency Mean4(const TData& B) {
  int64_t a = 0, b = 0, sum = 0;
  if (!__builtin_add_overflow(B.St.Raw(), B.Hi.Raw(), &a) && !__builtin_add_overflow(B.Lo.Raw(), B.Ed.Raw(), &b) &&
      !__builtin_add_overflow(a, b, &sum)) [[likely]]
    return Currency::FromRaw(Currency::DivRoundEven64(sum, 4));
  const __int128 wide = __int128{B.St.Raw()} + B.Hi.Raw() + B.Lo.Raw() + B.Ed.Raw();
  return Currency::FromRaw(Currency::DivRoundEven(wide, 4));
}

// The close of one bar of an averaged candle by the close formula; false
// when formula 1 lacks one of the four bars it needs.
bool CandleClose(const TIndicatorContext& C, int ACode, int J, Currency& Out) {
  const TData& b = C.Bar(J);
  switch (ACode) {
    case 0:
      Out = Mean4(b);
      return true;
    case 1: {
      // Twice the close and the four prices of this bar and the three before.
      Currency sum = Currency(2) * b.Ed;
      for (int k = J; k >= J - 3; --k) {
        if (!C.Priced(k)) return false;
        const TData& d = C.Bar(k);
        sum += d.St + d.Hi + d.Lo + d.Ed;
      }
      Out = MoneyQuot(sum, Currency(18));
      return true;
    }
    case 2:
      Out = b.Ed;
      return true;
    case 3:
      Out = Halved(b.St + b.Ed);
      return true;
    case 4:
      Out = MoneyQuot(b.Hi + b.Lo + b.Ed, Currency(3));
      return true;
    default:
      Out = Currency();
      return true;
  }
}

// The closes by formula of the bars the averaged candles' walks took, kept
// through one opening of the pass's columns: the walk of bar I takes bars
// I - 8 .. I, eight of which the walk of bar I - 1 took already. A bar's
// prices do not change while the pass runs (the columns rely on that too),
// so a kept close is the close the formula gives again. Slot J % Len holds
// bar J's, with whether the formula had its bars.
struct TCandleCloses {
  static constexpr int Len = 16;
  uint64_t Opening = 0;
  int Code = -1;
  std::array<int, Len> Bar{};  // the bar of each slot, -1 for none
  std::array<Currency, Len> V{};
  std::array<bool, Len> Ok{};
  // The last bar whose walk took all its bars (and so kept the closes of
  // that bar and the eight before it), -1 for none: the next bar's walk
  // then finds the eight bars before it kept.
  int WalkedAll = -1;

  // Kept for the columns' opening AOpening and close formula ACode.
  void Follow(uint64_t AOpening, int ACode) {
    if (Opening == AOpening && Code == ACode) [[likely]]
      return;
    Opening = AOpening;
    Code = ACode;
    Bar.fill(-1);
    WalkedAll = -1;
  }
  // CandleClose of bar J (in the data), kept. The usual formula, the
  // four-price mean, is worked out in place.
  bool Close(const TIndicatorContext& C, int J, Currency& Out) {
    const auto s = size_t(J) % Len;
    if (Bar[s] != J) {
      if (Code == 0) {
        V[s] = Mean4(C.Bar(J));
        Ok[s] = true;
      } else {
        Ok[s] = CandleClose(C, Code, J, V[s]);
      }
      Bar[s] = J;
    }
    Out = V[s];
    return Ok[s];
  }
  // The kept close of bar J, known kept.
  bool Held(int J, Currency& Out) const {
    const auto s = size_t(J) % Len;
    Out = V[s];
    return Ok[s];
  }
};

// A sum of closes above 0 over a level K of the averaged candles, K whole:
// DivWhole(A, K), four decimals with an exact half to the even neighbour.
// The sum plus half of K divided once by the constant K (a multiplication
// or a shift) rounds a half up; an odd K leaves no exact half, and for an
// even K an exact half (nothing left over) that lands on an odd quotient
// goes back one to the even neighbour. A sum at or below 0 gives a close at
// or below 0, which no level writes, so only the positive quotient is
// needed; a sum below 2^63 plus K / 2 stays within 64 unsigned bits.
template <uint64_t K>
[[gnu::always_inline]] inline Currency LevelMean(uint64_t A) {
  const uint64_t t = A + K / 2;
  uint64_t q = t / K;
  if constexpr (K % 2 == 0) q -= uint64_t(t - q * K == 0) & q;
  return Currency::FromRaw(int64_t(q));
}

// The nine levels of bar I, one after another: level K takes the K bars
// ending at I, so the walk back over the bars goes one bar further for each
// level (the sum of their closes, their extremes) and the level is made
// from it at once. Each level is its own copy (its divisor, its records'
// offsets constants) and the walk stays in registers. What the levels share
// is taken once: the bar's block (made by the first level that writes, as
// each level would make it), the bar before's, whether bar I is displayed.
struct TCandleLevels {
  TIndicatorContext& C;
  TVolumeCandleState& S;
  const TData* At;      // bar I's record
  TCandleCloses* Kept;  // the closes kept from bar to bar, if any
  int Code, I;
  const TData& Prev;
  const TDataIdx& PrevX;
  bool Shown;
  TDataIdx* BarX = nullptr;
  // The walk: the sum of the closes, the extremes, whether an unpriced bar
  // (or the start of the data) ended it.
  Currency Sum;
  Currency Hh = Currency(TrackHighStart), Ll = Currency(TrackLowStart);
  bool Stopped = false;

  // Bar I - K + 1 onto the walk. With AllHeld the bars before I are known
  // priced, their closes kept.
  template <bool AllHeld, int K>
  [[gnu::always_inline]] void Step() {
    const int j = I - (K - 1);
    Currency v;
    bool ok = false;
    if constexpr (AllHeld) {
      ok = K == 1 ? Kept->Close(C, j, v) : Kept->Held(j, v);
    } else {
      if (Stopped) return;
      if (j < 0 || !(At[-(K - 1)].Ed > 0)) {
        Stopped = true;
        return;
      }
      ok = Kept ? Kept->Close(C, j, v) : CandleClose(C, Code, j, v);
    }
    const TData& b = At[-(K - 1)];
    if (ok)
      Sum += v;
    else
      Sum = Currency();  // a bar without its three before spoils the sum
    Hh = std::max(Hh, b.Hi);
    Ll = std::min(Ll, b.Lo);
  }

  template <bool AllHeld, int K>
  [[gnu::always_inline]] void Level() {
    Step<AllHeld, K>();
    const TCaAvRec& pc = PrevX.CaAv[size_t(K)];
    const Currency pOp = pc.Op, pEd = pc.Ed;
    const int pRun = pc.Run;
    const Currency open = pOp > Currency() && pEd > Currency() ? Halved(pOp + pEd) : Mean4(Prev);
    // A level the walk did not reach, or a sum at or below 0, has a close
    // of 0 or below: nothing to write.
    if (Stopped || Sum.Raw() <= 0) return;
    const Currency close = LevelMean<uint64_t(K)>(uint64_t(Sum.Raw()));
    // The close is above 0, so the low decides whether the candle is whole.
    const Currency low = std::min(std::min(close, open), Ll);
    if (!(low > Currency())) return;
    const Currency high = std::max(std::max(close, open), Hh);
    if (!BarX) BarX = &C.Bar(I).X();
    TCaAvRec& r = BarX->CaAv[size_t(K)];
    r.Op = open;
    r.Hi = high;
    r.Lo = low;
    r.Ed = close;
    // Both above 0: the difference and its magnitude stay within money.
    const int64_t diff = close.Raw() - open.Raw();
    r.Diff = Currency::FromRaw(diff);
    if (Shown) {
      Currency& most = S.CaAvDiffMax[size_t(K)];
      most = std::max(most, Currency::FromRaw(diff < 0 ? -diff : diff));
    }
    // The run of candles of one colour, started by a change of colour (at
    // most one of the two turns holds). The colours follow the prices, not
    // a pattern a branch could learn: the run is chosen without one.
    const int turnsUp = int(pEd < pOp) & int(close >= open);
    const int turnsDown = int(pOp < pEd) & int(open >= close);
    const int longer = pRun + (int(pRun > 0) - int(pRun < 0));  // one longer, or none
    const int turned = -(turnsUp | turnsDown);                  // all ones where a turn holds
    r.Run = ((turnsUp - turnsDown) & turned) | (longer & ~turned);
  }

  template <bool AllHeld, int... K>
  [[gnu::always_inline]] void Levels(std::integer_sequence<int, K...>) {
    (Level<AllHeld, K + 1>(), ...);
  }
};

// The last bar the boxes reach: the last priced bar, not past the display.
int BoxEnd(const TIndicatorContext& C) {
  int last = C.High();
  while (last >= 0 && !C.Priced(last)) --last;
  return std::min(last, C.EIndex);
}

void StartBox(TIndicatorContext& C, int S) {
  if (!C.Priced(S)) return;
  TData& b = C.Bar(S);
  b.X().SgBox = {b.St, b.Hi, b.Lo, b.Ed, S, S};
}

// The box of bars AFirst..ALast: the first bar's open, the extremes and the
// last close of the priced bars, onto every bar of it.
void CloseBox(TIndicatorContext& C, int AFirst, int ALast) {
  if (AFirst < 0 || !C.InData(ALast) || ALast < AFirst) return;
  TSgBoxRec box;
  box.Op = C.Priced(AFirst) ? C.Bar(AFirst).St : Currency();
  Currency hh = Currency(TrackHighStart), ll = Currency(TrackLowStart);
  bool any = false;
  for (int j = AFirst; j <= ALast; ++j) {
    if (!C.Priced(j)) continue;
    const TData& d = C.Bar(j);
    hh = std::max(hh, d.Hi);
    ll = std::min(ll, d.Lo);
    box.Ed = d.Ed;
    any = true;
  }
  if (any) {
    box.Hi = hh;
    box.Lo = ll;
  }
  box.First = AFirst;
  box.Last = ALast;
  for (int j = AFirst; j <= ALast; ++j) C.Bar(j).X().SgBox = box;
}

// YearOf(Dt), from the year kept in S while Dt lies within it: splitting a
// date into its parts costs more than the rest of the bar's box step. The
// kept days are whole, and a date within them rounds to a day within them,
// so the year is the one a split would give.
int YearOfBar(TVolumeCandleState& S, TDateTime Dt) {
  if (Dt >= S.SpanFirst && Dt <= S.SpanLast) return S.SpanYear;
  const QDate d = DateToQDate(Dt);
  S.SpanFirst = 1;
  S.SpanLast = 0;
  // Only a whole serial after day 0 gives the span: there a day's serial
  // is a plain number.
  if (d.isValid() && Dt == std::floor(Dt) && Dt - (d.dayOfYear() - 1) >= 1) {
    S.SpanFirst = Dt - (d.dayOfYear() - 1);
    S.SpanLast = Dt + (d.daysInYear() - d.dayOfYear());
    S.SpanYear = d.year();
  }
  return d.year();
}

// Whether bar I begins a new period: a new week on minute bars, a new year
// on daily and weekly bars, never on monthly bars.
bool BeginsPeriod(const TIndicatorContext& C, TVolumeCandleState& S, int I) {
  const TDateTime dt = C.Bar(I).Dt;
  switch (C.Style) {
    case chtFun: {
      const int week = WeekOf(dt);
      S.NewPeriod = week != S.LastWeek;
      S.LastWeek = week;
      break;
    }
    case chtDay:
    case chtWeek: {
      const int year = YearOfBar(S, dt);
      S.NewPeriod = year != S.LastYear;
      S.LastYear = year;
      break;
    }
    case chtMon:
      S.NewPeriod = false;
      break;
    default:
      break;
  }
  return S.NewPeriod;
}

// CloseVariation, inline at the bar's call. The mean of the squares is
// money's quotient by the count, which DivWhole gives (by the count's
// reciprocal from the table of small divisors); the mean's square and the
// hundredfold root are money's products with the same rounding.
[[gnu::always_inline]] inline Currency Variation(Currency AMean, std::span<const Currency> AValues) {
  if (AMean.Raw() == 0 || AValues.empty()) return Currency();
  Currency squares;
  for (Currency v : AValues) squares += Squared(v);
  const Currency meanSq = DivWholeSmall(squares, int64_t(AValues.size()));
  const Currency var = meanSq - Squared(AMean);
  const Currency sd = MoneyRoot(var);
  return MoneyQuot(Hundredfold(sd), AMean);
}

// DivRound(A, Currency(1)): A to the nearest whole number, ties to even, as
// an Integer; the routine throws where that leaves 32 bits.
[[gnu::always_inline]] inline int RoundWhole(Currency A) {
  const int64_t q = Currency::DivScaleRoundEven(A.Raw());
  if (q < std::numeric_limits<int>::min() || q > std::numeric_limits<int>::max()) [[unlikely]]
    return DivRound(A, Currency(1));
  return int(q);
}

}  // namespace

void VolumeAveragesBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk) {
  if (!C.HasDk || !PrevOk) return;
  const TChartParam& p = C.P();
  TData& b = C.Bar(I);
  TDataIdx& bX = b.X();
  if (p.DkAvD < 0 || p.DkAvD > 2) return;
  VolumeAverage(C, p.DkAvD, p.DkAv1, I, b, Prev, Prev.X().DkAv1, bX.DkAv1);
  if (p.DkAv2 >= 1) VolumeAverage(C, p.DkAvD, p.DkAv2, I, b, Prev, Prev.X().DkAv2, bX.DkAv2);
  if (C.InDspRange(I) && bX.DkAv1 > Currency()) {
    TVolumeCandleState& s = C.Pass.State<TVolumeCandleState>();
    s.DkAv1Max = std::max(s.DkAv1Max, bX.DkAv1);
    s.DkAv1Min = std::min(s.DkAv1Min, bX.DkAv1);
  }
}

void VolumeEmaBar(TIndicatorContext& C, int I, const TData& Prev, bool) {
  if (!C.HasDk) return;
  TData& b = C.Bar(I);
  TDataIdx& bX = b.X();
  bX.Deki = CalcEma(C.P().DkAv0, b.Dk, Prev.Dk, Prev.X().Deki);
  if (C.InDspRange(I) && bX.Deki > Currency()) {
    TVolumeCandleState& s = C.Pass.State<TVolumeCandleState>();
    s.DekiMax = std::max(s.DekiMax, bX.Deki);
    s.DekiMin = std::min(s.DekiMin, bX.Deki);
  }
}

void MoneyFlowBar(TIndicatorContext& C, int I, const TData& Prev, bool) {
  if (!C.HasDk) return;
  TData& b = C.Bar(I);
  const double scale = C.Stats.DkScale;
  b.X().DkFlow = VolumeMoneyProduct(b.Dk, scale, WholeVolumeFactor(scale), b.Ed - Prev.Ed);
  if (C.InDspRange(I)) {
    TVolumeCandleState& s = C.Pass.State<TVolumeCandleState>();
    s.DkFlowMax = std::max(s.DkFlowMax, AbsCurr(b.X().DkFlow));
  }
}

void AveragedCandlesBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk) {
  if (!PrevOk || !C.Priced(I)) return;
  // The closes are kept from bar to bar only while the pass's columns are on.
  const int code = C.P().CanAvC;
  TCandleCloses* kept = nullptr;
  if (const TWindowSums& w = C.Pass.State<TWindowSums>(); w.On) {
    kept = &C.Pass.State<TCandleCloses>();
    kept->Follow(w.Opening, code);
  }
  TCandleLevels levels{.C = C,
                       .S = C.Pass.State<TVolumeCandleState>(),
                       .At = C.Datas->data() + I,
                       .Kept = kept,
                       .Code = code,
                       .I = I,
                       .Prev = Prev,
                       .PrevX = Prev.X(),
                       .Shown = C.InDspRange(I)};
  // Inside the pass the walk of bar I - 1 mostly took all its bars: then the
  // eight bars before I were priced and their closes are kept (only the
  // walks write the kept closes, and bar I's goes to a slot of its own), so
  // a walk from I reaches them all and reads their closes without a test.
  if (kept && kept->WalkedAll == I - 1) {
    levels.Levels<true>(std::make_integer_sequence<int, CaAvLevels>{});
    kept->WalkedAll = I;
  } else {
    levels.Levels<false>(std::make_integer_sequence<int, CaAvLevels>{});
    if (kept) kept->WalkedAll = levels.Stopped ? -1 : I;
  }
}

Currency CloseVariation(Currency AMean, std::span<const Currency> AValues) { return Variation(AMean, AValues); }

void VolatilityBoxBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk) {
  if (!PrevOk) return;
  const TChartParam& p = C.P();
  TVolumeCandleState& s = C.Pass.State<TVolumeCandleState>();
  TData& b = C.Bar(I);
  Currency ave;
  const bool full = s.Closes.Ave(p.SgVa1, b.Ed, ave);
  s.ClosesRun = s.ClosesLast == I - 1 ? s.ClosesRun + 1 : 1;
  s.ClosesLast = I;
  if (!full) return;
  // The mean of the window's closes: the ring's own average where the ring
  // holds just that window (the same sum by the same count, rounded alike).
  const Currency mean = s.ClosesRun >= p.SgVa1 ? ave : AveSimple(C, p.SgVa1, I, CloseCode, 0);
  const Currency variation = Variation(mean, std::span<const Currency>(s.Closes.Buf.data(), size_t(p.SgVa1)));
  if (!s.HasTenth) {
    s.Tenth = DivRound(Currency(p.SgVa2), Currency(10));
    s.HasTenth = true;
  }
  // Money's product of the whole SgVa2 and the variation is the plain
  // product of the two (nothing to round) where that fits.
  int64_t scaled = 0;
  const Currency length = !__builtin_mul_overflow(int64_t(p.SgVa2), variation.Raw(), &scaled)
                              ? Currency::FromRaw(scaled)
                              : Currency(p.SgVa2) * variation;
  b.X().SGVaD = std::max(1, RoundWhole(length) - s.Tenth);

  if (I <= std::max(p.SgVa1, p.SgVa2)) return;
  if (s.BoxEnd == -2) s.BoxEnd = BoxEnd(C);
  if (BeginsPeriod(C, s, I)) {
    CloseBox(C, s.BoxStart, I - 1);
    s.BoxStart = I;
    StartBox(C, I);
  } else if (s.BoxStart >= 0 && I < s.BoxStart + b.X().SGVaD) {
    if (I == s.BoxEnd) {
      // The running box ends with the last bar.
      CloseBox(C, s.BoxStart, I);
      s.BoxStart = I + 1;
      if (C.InData(I + 1)) StartBox(C, I + 1);
    }
  } else {
    CloseBox(C, s.BoxStart, I - 1);
    s.BoxStart = I;
    StartBox(C, I);
  }
}

void MoonAgeBar(TIndicatorContext& C, int I, const TData&, bool) {
  if (C.Style != chtDay || I < C.SIndex) return;
  TData& b = C.Bar(I);
  b.X().MoonAge = GetMoonAge(b.Dt) + (C.UsCode ? 1 : 0);
}
