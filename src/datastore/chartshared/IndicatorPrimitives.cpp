/*
 * Computes sliding-window means, sums, extremes and ranks, and single steps of recursive averages
 * and trail levels. A window routine checks its arguments, stores the new value at Pos, lets
 * AdvanceRing move on, and reads the ring only once Full is set. It works each result out afresh
 * from the stored values, so no running total can drift. Products and sums are formed in 128 bits
 * and rounded once, at the final division.
 */
#include "datastore/chartshared/IndicatorPrimitives.h"

#include <array>
#include <limits>
#include <stdexcept>

namespace {

using Int128 = __int128;

constexpr int64_t Scale = Currency::Scale;

bool ValidLength(int N) { return N >= 1 && N <= MaxRingLen; }

// The ring can take the window and the write position lies inside it.
bool FitsRing(std::span<Currency> Ring, int N, int Pos) {
  const auto size = static_cast<int64_t>(Ring.size());
  return Pos >= 0 && Pos < size && N <= size;
}

Currency Quotient(Int128 Num, Int128 Den) { return Currency::FromRaw(Currency::DivRoundEven(Num, Den)); }

// Refuses a sum that does not fit in 64 bits. CalcRingSum has by then stored the value and moved
// Pos, so a throw leaves the ring advanced.
Currency FromWideRaw(Int128 Raw) {
  if (Raw > std::numeric_limits<int64_t>::max() || Raw < std::numeric_limits<int64_t>::min())
    throw std::overflow_error("Currency overflow");
  return Currency::FromRaw(static_cast<int64_t>(Raw));
}

Int128 RawSum(std::span<const Currency> Ring, int N) {
  Int128 sum = 0;
  for (int i = 0; i < N; ++i) sum += Ring[i].Raw();
  return sum;
}

// Scans the slots without regard to age, so the window must be full: an unwritten slot would count
// as a value.
void HighLow(std::span<const Currency> RingH, std::span<const Currency> RingL, int N, Currency& Hi, Currency& Lo) {
  Currency hi = Currency(0);
  Currency lo = NoLevelValue;
  for (int i = 0; i < N; ++i) {
    if (RingH[i] > hi) hi = RingH[i];
    if (RingL[i] < lo) lo = RingL[i];
  }
  Hi = hi;
  Lo = lo;
}

}  // namespace

bool CalcRingAve(std::span<Currency> Ring, int N, Currency X, int& Pos, bool& Full, Currency& Ave) {
  Ave = Currency();
  if (!ValidLength(N)) return false;
  // An invalid N has already returned false, so what throws here is a bad Pos or a ring shorter
  // than N.
  if (!FitsRing(Ring, N, Pos)) throw std::out_of_range("CalcRingAve: ring position out of range");
  Ring[Pos] = X;
  AdvanceRing(N, Pos, Full);
  if (!Full) return false;
  // With N = 3 and the values 10, 20, 40 the third call gives 70 / 3 = 23.3333. A fourth value 50
  // overwrites the 10 and gives 110 / 3 = 36.6667.
  Ave = Quotient(RawSum(Ring, N), N);
  return true;
}

bool CalcRingSum(std::span<Currency> Ring, int N, Currency X, int& Pos, bool& Full, Currency& Sum) {
  Sum = Currency();
  if (!ValidLength(N) || !FitsRing(Ring, N, Pos)) return false;
  Ring[Pos] = X;
  AdvanceRing(N, Pos, Full);
  if (!Full) return false;
  Sum = FromWideRaw(RawSum(Ring, N));
  return true;
}

bool CalcRingWma(std::span<Currency> Ring, int N, Currency X, int& Pos, bool& Full, Currency& Wma) {
  Wma = Currency();
  if (!ValidLength(N)) return false;
  if (!FitsRing(Ring, N, Pos)) throw std::out_of_range("CalcRingWma: ring position out of range");
  Ring[Pos] = X;
  AdvanceRing(N, Pos, Full);
  if (!Full) return false;
  // Pos now names the oldest value: weight 1 there, N on the value just
  // stored. The window is read in its two runs, from Pos to its end and
  // then from its start, without a wrap test per value; the sum is exact,
  // so its order does not matter.
  Int128 weighted = 0;
  const Currency* v = Ring.data();
  int w = 1;
  // With N = 3 and 10, 20, 40, 50 stored in turn, the ring holds 50, 20, 40 and Pos is 1. This run
  // adds 1 x 20 + 2 x 40, the next 3 x 50, and 250 / 3 gives 83.3333.
  for (int k = Pos; k < N; ++k, ++w) weighted += static_cast<Int128>(w) * v[k].Raw();
  for (int k = 0; k < Pos; ++k, ++w) weighted += static_cast<Int128>(w) * v[k].Raw();
  Wma = Quotient(weighted, N);
  return true;
}

bool CalcRingHL(std::span<Currency> RingH, std::span<Currency> RingL, int N, Currency H, Currency L, int& Pos,
                bool& Full, Currency& Hi, Currency& Lo) {
  Hi = Currency();
  Lo = Currency();
  // Both rings share one Pos, so both are checked before either is written; otherwise they could
  // fall out of step.
  if (!ValidLength(N) || !FitsRing(RingH, N, Pos) || !FitsRing(RingL, N, Pos)) return false;
  RingH[Pos] = H;
  RingL[Pos] = L;
  AdvanceRing(N, Pos, Full);
  if (!Full) return false;
  HighLow(RingH, RingL, N, Hi, Lo);
  return true;
}

int CalcRingRankHL(std::span<Currency> RingX, std::span<Currency> RingH, std::span<Currency> RingL, int N, Currency X,
                   Currency H, Currency L, int& Pos, bool& Full, Currency& Hi, Currency& Lo) {
  Hi = Currency();
  Lo = Currency();
  if (!ValidLength(N) || !FitsRing(RingX, N, Pos) || !FitsRing(RingH, N, Pos) || !FitsRing(RingL, N, Pos)) return 0;
  RingX[Pos] = X;
  RingH[Pos] = H;
  RingL[Pos] = L;
  AdvanceRing(N, Pos, Full);
  if (!Full) return 0;
  HighLow(RingH, RingL, N, Hi, Lo);
  int rank = 1;
  // X is in the ring itself, but the strict test does not count it, and equal values share the
  // lower rank: 7 among 5, 7, 7, 9 has rank 2.
  for (int i = 0; i < N; ++i)
    if (RingX[i] < X) ++rank;
  return rank;
}

// Unlike AdvanceRing this does not move P; the caller has already stepped it. With N = 5, 5
// becomes 0 and 4 stays.
bool WrapRingPos(int& P, int N) {
  if (P > N - 1) {
    P = 0;
    return true;
  }
  return false;
}

namespace IndicatorPrimitivesDetail {

// N = -1 would make the divisor 0. From N = 39999 on alpha rounds to 0, and the average stays at
// Prev.
int64_t EmaAlphaWide(int N) {
  return N == -1 ? 0 : Currency::DivRoundEven(__int128(2) * Currency::Scale, N + 1);
}

// Expects Prev already replaced by the seed where it was 0, as EmaStep does before calling.
Currency CalcEmaWide(int64_t X, int64_t A, int64_t Prev) {
  return Currency::FromRaw(
      Currency::DivRoundEven(static_cast<__int128>(X) * A + static_cast<__int128>(Prev) * (Currency::Scale - A),
                             Currency::Scale));
}

Currency CalcEmaOutside(int N, Currency X, Currency Seed, Currency Prev) {
  // Needed before the lookup, because the table's entry for 0 is an alpha of 2.0000.
  if (N == 0) return Currency();
  return EmaStep(EmaAlpha(N), X, Seed, Prev);
}

}  // namespace IndicatorPrimitivesDetail

Currency CalcSmma(int N, Currency X, Currency Seed, Currency Prev) {
  if (N == 0) return Currency();
  // Zero means "no value yet", so an average that really reaches 0 also restarts from Seed. With N
  // = 14, Prev 100 and X 114 the result is 1414 / 14 = 101.
  if (Prev.Raw() == 0) Prev = Seed;
  return Quotient(static_cast<Int128>(N - 1) * Prev.Raw() + X.Raw(), N);
}

Currency CalcStepLimit(Currency Prev, Currency Ref, Currency Cur, Currency Width, Currency Factor) {
  // Work in 1/100,000,000 so that Prev +- Width x Factor is exact before it is
  // rounded and before it is compared with Cur.
  const Int128 step = static_cast<Int128>(Width.Raw()) * Factor.Raw();
  const Int128 prev = static_cast<Int128>(Prev.Raw()) * Scale;
  const Int128 cur = static_cast<Int128>(Cur.Raw()) * Scale;
  if (Cur > Prev) {
    const Int128 level = prev + step;
    // The level stops at Cur only when Cur is beyond Ref. From Prev 100 with a step of 12 and Cur
    // 110, Ref 105 gives 110, but Ref 115 gives 112. The downward branch mirrors this.
    if (Cur > Ref && level > cur) return Cur;
    return Quotient(level, Scale);
  }
  if (Cur < Prev) {
    const Int128 level = prev - step;
    if (Cur < Ref && level < cur) return Cur;
    return Quotient(level, Scale);
  }
  return Cur;
}

Currency CalcAdj750(int Base, Currency Level, Currency Value) {
  constexpr int64_t Den = 750 * Scale;
  // Level and Base are brought to the same raw unit first, and both terms share the divisor Den,
  // so only one rounding occurs. Base 50, Level 65 and Value 1000 give 1000 + 15 x 1000 / 750 =
  // 1020.
  const Int128 change = static_cast<Int128>(Level.Raw() - static_cast<int64_t>(Base) * Scale) * Value.Raw();
  return Quotient(static_cast<Int128>(Value.Raw()) * Den + change, Den);
}
