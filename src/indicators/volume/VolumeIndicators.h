#pragma once
// Volume indicators of a priced bar, on bars that carry volume: on-balance
// volume with two averages and a direction, two volume-ratio lines, the SVR
// line with its signal line, the force index with two averages, and the
// accumulation/distribution line with two averages.
//
// The accumulation/distribution line adds (C - O) / (H - L) x V per bar
// (the close against the open, not the close's place in the range): this
// system's long-standing form, which saved signal thresholds rely on.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "indicators/IndicatorContext.h"
#include "indicators/KeptWindowSum.h"

// A.ToLongDouble(), the raw value over 10,000 in extended precision, without
// the extended division where A is a whole number of units (every volume,
// nearly every price): there the quotient is that whole number exactly,
// and a 64-bit whole number converts exactly, so both give one value.
[[gnu::always_inline]] inline long double ExtendedMoney(Currency A) {
  const int64_t raw = A.Raw();
  const int64_t whole = raw / Currency::Scale;
  if (whole * Currency::Scale == raw) [[likely]]
    return static_cast<long double>(whole);
  return A.ToLongDouble();
}

// The run's volume factor as a whole number, -1 for a factor that is not
// one (a fraction for large volumes): tested by conversions, not by a
// rounding call.
[[gnu::always_inline]] inline int64_t WholeVolumeFactor(double Scale) {
  constexpr double wholeLimit = 2147483648.0;  // 2^31
  if (!(Scale >= 0 && Scale <= wholeLimit)) return -1;
  const auto w = static_cast<int64_t>(Scale);
  return static_cast<double>(w) == Scale ? w : -1;
}

// ExtendedMoney(A) x Scale x ExtendedMoney(B) for whole units A and B and a
// whole factor W >= 0 (the factor Scale), as the whole number P: each
// extended product of whole numbers below 2^63 is exact with a 64-bit
// mantissa, so the extended value is the whole product A x W x B. False (P
// untouched) where a unit is not whole, W is not, or the product leaves 64
// bits: the extended form then decides.
[[gnu::always_inline]] inline bool WholeVolumeProduct(Currency A, int64_t W, Currency B, int64_t& P) {
  if constexpr (std::numeric_limits<long double>::digits < 64) return false;
  if (W < 0 || A.Raw() % Currency::Scale != 0 || B.Raw() % Currency::Scale != 0) return false;
  int64_t aw = 0, awb = 0;
  if (__builtin_mul_overflow(A.Raw() / Currency::Scale, W, &aw) ||
      __builtin_mul_overflow(aw, B.Raw() / Currency::Scale, &awb))
    return false;
  P = awb;
  return true;
}

// Currency::FromFloat(ExtendedMoney(A) x Scale x ExtendedMoney(B)) (W the
// factor Scale as WholeVolumeFactor gives it): a whole product whose
// scaling to four decimals fits 64 bits is that scaling, exact in extended
// precision too, so the rounding keeps it; any other goes the extended way.
[[gnu::always_inline]] inline Currency VolumeMoneyProduct(Currency A, double Scale, int64_t W, Currency B) {
  int64_t p = 0, raw = 0;
  if (WholeVolumeProduct(A, W, B, p) && !__builtin_mul_overflow(p, Currency::Scale, &raw)) [[likely]]
    return Currency::FromRaw(raw);
  return Currency::FromFloat(ExtendedMoney(A) * static_cast<long double>(Scale) * ExtendedMoney(B));
}

// The warm-up length of the SVR lines: the larger of Svr1 x 3 (SvrD1 2),
// x 4 (SvrD1 3) or x 2 (otherwise) and Svr2 x 2 (SvrD2 0, 1), x 3 (2), x 4
// (3) or Svr1 x 5 (SvrD2 4); any other SvrD2 adds no second term.
int GetSvrSpan(const TChartParam& P);

// The up, flat and down volume of one volume-ratio line's last N bars. A
// bar's volume is one of the three (the other two are 0), so one window of
// the volumes with their kinds keeps the three totals (exact: 128 bits) in
// one step, where three rings would each move on. A slot is read only once
// the window has written it in this run, so nothing needs clearing, and a
// copy takes the window's slots only.
struct TVolumeSplit {
  int N = 0;      // the run's window, 0 before its first bar
  int Count = 0;  // bars entered, counted up to N
  int Pos = 0;    // the slot of the next bar
  std::array<__int128, 3> Total{};
  std::array<int64_t, MaxRingLen> V;
  std::array<uint8_t, MaxRingLen> Kind;

  TVolumeSplit() = default;
  TVolumeSplit(const TVolumeSplit& O) { *this = O; }
  TVolumeSplit& operator=(const TVolumeSplit& O) {
    if (this == &O) return *this;
    N = O.N;
    Count = O.Count;
    Pos = O.Pos;
    Total = O.Total;
    std::copy_n(O.V.begin(), size_t(O.N), V.begin());
    std::copy_n(O.Kind.begin(), size_t(O.N), Kind.begin());
    return *this;
  }
  ~TVolumeSplit() = default;
};

struct TVolumeState {
  // The SVR input, carried from bar to bar by the cumulative modes.
  double SvrX = 0;
  // Displayed-range extremes (start: highs -2,147,483,647, lows 2,147,483,647).
  Currency ObvHi = Currency(TrackHighStart), ObvLo = Currency(TrackLowStart);
  Currency SvrHi = Currency(TrackHighStart), SvrLo = Currency(TrackLowStart);  // of SVR and SvrSig
  Currency ForMax = Currency(TrackHighStart);                                  // largest |ForAv1|, |ForAv2|
  Currency AdHi = Currency(TrackHighStart), AdLo = Currency(TrackLowStart);    // of Ad and Ad2
  // Rings: up, flat and down volume of the two ratio lines; the SVR input
  // over Svr1 and Svr2; V x S x C and V x S over Svr1; the force index.
  TIndicatorRing VoUp1, VoFlat1, VoDown1, VoUp2, VoFlat2, VoDown2;
  // The same volumes of the two ratio lines in one window each, while the
  // line's window fits one (the rings otherwise).
  TVolumeSplit Vo1, Vo2;
  TIndicatorRing Svr1X, Svr2X, SvrVC, SvrV;
  TIndicatorRing For1, For2;
  // The sums of the on-balance volume over Obv2 and Obv3 bars.
  TKeptWindowSum ObvAv1, ObvAv2;
  // The run's first and last bar arguments, named by the log line of a
  // failed SVR computation; set by the chart at the start of each run (the
  // displayed range when they are not set).
  bool RunArgs = false;
  int RunS = -1, RunE = -1;
};

// On-balance volume of bar I.
void ObvBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk);
// Volume ratio, SVR, force index and accumulation/distribution of bar I
// (a bar with volume whose previous bar has a close). A failure inside the
// SVR block zeroes its ten fields and the input, is logged, and the force
// index still runs.
void VolumeBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk);
