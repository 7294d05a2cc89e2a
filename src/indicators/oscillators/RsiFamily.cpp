#include "indicators/oscillators/RsiFamily.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "indicators/MoneyRoot.h"
#include "indicators/WholeDivision.h"
#include "indicators/WindowSums.h"
#include "indicators/oscillators/OscillatorMath.h"

namespace {

// The fields of one RSI line.
struct TRsiFields {
  Currency TDataIdx::*Result;
  Currency TDataIdx::*Up;
  Currency TDataIdx::*Dn;
};

constexpr TRsiFields Rsi1Fields{&TDataIdx::RSI1, &TDataIdx::Rsi1Up, &TDataIdx::Rsi1Dn};
constexpr TRsiFields Rsi2Fields{&TDataIdx::RsiLine2, &TDataIdx::Rsi2Up, &TDataIdx::Rsi2Dn};
constexpr TRsiFields RsiBFields{&TDataIdx::RsiB, &TDataIdx::RsiBUp, &TDataIdx::RsiBDn};
constexpr TRsiFields SRsi1Fields{&TDataIdx::SRsiRsi1, &TDataIdx::SRsi1Up, &TDataIdx::SRsi1Dn};
constexpr TRsiFields SRsi2Fields{&TDataIdx::SRsiRsi2, &TDataIdx::SRsi2Up, &TDataIdx::SRsi2Dn};

// One RSI line of period N by Mode on bar I: mode 0 sums the gains and losses
// of its own window of the last N changes (nothing until N changes entered,
// and nothing at all for N beyond the ring); mode 1 averages them
// exponentially, mode 2 smoothed, each seeded by the bar's own move. True
// when the line has a value on this bar.
// One per line, so that its fields are fixed offsets rather than member
// pointers read at every use. U and D take the line's gains and losses.
template <const TRsiFields& F>
bool RsiLine(TIndicatorContext& C, TRsiLine& S, int I, const TData& Prev, int Mode, int N, Currency& U, Currency& D) {
  const TDataIdx& PrevX = Prev.X();
  TData& b = C.Bar(I);
  TDataIdx& bX = b.X();
  const Currency change = b.Ed - Prev.Ed;
  const Currency gain = change >= Currency() ? change : Currency();
  const Currency loss = change >= Currency() ? Currency() : -change;
  Currency& u = U;
  Currency& d = D;
  switch (Mode) {
    case 0: {
      // A window beyond the ring lengths has no value.
      if (N < 1 || N > MaxRingLen) return false;
      // The window's gains and losses move on by the new change less the
      // one it replaces.
      const int64_t x = change.Raw();
      bool full = false;
      const int64_t old = S.Changes.Push(N, x, full);
      S.Rises += __int128{x > 0 ? x : 0} - (old > 0 ? old : 0);
      S.Falls += __int128{x < 0 ? x : 0} - (old < 0 ? old : 0);
      if (!full) return false;
      // The window's sum of changes leaves money's range as a money sum of
      // them would (it throws then).
      const __int128 net = S.Rises + S.Falls;
      if (net != static_cast<int64_t>(net)) Currency::ThrowOverflow();
      // The gains and the losses of the window, as their sums in full.
      WindowRiseFall(S.Rises, -S.Falls, u, d);
      break;
    }
    case 1:
    case 2:
      EmaOrSmma(Mode, N, gain, gain, PrevX.*F.Up, bX.*F.Up);
      EmaOrSmma(Mode, N, loss, loss, PrevX.*F.Dn, bX.*F.Dn);
      u = bX.*F.Up;
      d = bX.*F.Dn;
      break;
    default:
      return false;
  }
  bX.*F.Result = RsiOf(u, d, PrevX.*F.Result);
  return true;
}

// RsiLine, the step kept in the line's record for the stochastic line that
// may share it.
template <const TRsiFields& F>
bool RecordedRsiLine(TIndicatorContext& C, TRsiLine& S, int I, const TData& Prev, int Mode, int N, Currency& U,
                     Currency& D) {
  const bool full = RsiLine<F>(C, S, I, Prev, Mode, N, U, D);
  ++S.Steps;
  S.Full = full;
  // Both sums are 0 or above: the window held a change when either is not 0.
  S.Moved = full && (U.Raw() != 0 || D.Raw() != 0);
  return full;
}

// Whether a stochastic RSI line takes the value of plain line R on this bar
// instead of stepping a line of its own: Same when both sum the same window
// of the same changes (mode 0, one window within the ring), and R stepped on
// every bar the stochastic line was asked for, this one included (RsiBar
// runs just before this step, on the same bars). Once not, the line steps
// its own for the rest of the run.
bool SharesRsiLine(TRsiShare& S, const TRsiLine& R, bool Same) {
  if (S.Own) return false;
  ++S.Steps;
  if (Same && R.Steps == S.Steps) return true;
  S.Own = true;
  return false;
}

// The RSI of a stochastic line on bar I, true when it has one: plain line R's
// (field RValue, written on this bar) where the line shares it, with the
// line's own value before for a window without change, as its own sums
// would give; else its own line Own.
template <const TRsiFields& F>
bool StochRsiLine(TIndicatorContext& C, TRsiShare& Share, const TRsiLine& R, Currency TDataIdx::*RValue, bool Same,
                  TRsiLine& Own, int I, const TData& Prev, int Mode, int N) {
  if (SharesRsiLine(Share, R, Same)) {
    if (!R.Full) return false;
    TDataIdx& bX = C.Bar(I).X();
    bX.*F.Result = R.Moved ? bX.*RValue : Prev.X().*F.Result;
    return true;
  }
  Currency u, d;
  return RsiLine<F>(C, Own, I, Prev, Mode, N, u, d);
}

// The sum of Squared(V[k] - Av) over the Count values from V, as money adds
// it up, without a test per value: false (Out untouched) when a distance or
// its square leaves 64 bits, where the money steps may throw (the caller
// takes them then). Every rounded square is below 2^63 / 10,000, so a sum of
// up to 10,000 of them stays within money's range, as the steps' does.
bool SquareSum(const Currency* V, int Count, Currency Av, Currency& Out) {
  if (Count > 10000) return false;
  bool wide = false;
  uint64_t sum = 0;
  for (int k = 0; k < Count; ++k) {
    int64_t d = 0, p = 0;
    wide |= __builtin_sub_overflow(V[k].Raw(), Av.Raw(), &d);
    wide |= __builtin_mul_overflow(d, d, &p);
    // Squared's rounding to four decimals, ties to even, without the tie
    // test: a square is never 5,000 more than a multiple of 10,000 (that
    // would leave 8 over a multiple of 16, and a square leaves 0, 1, 4 or 9),
    // so the half added and the quotient's floor round it. (Where the
    // product wrapped, the sum is not taken.)
    sum += (static_cast<uint64_t>(p) + uint64_t(Currency::Scale) / 2) / uint64_t(Currency::Scale);
  }
  if (wide) return false;
  Out = Currency::FromRaw(static_cast<int64_t>(sum));
  return true;
}

// SquareSum where every value and Av lie within NarrowBound: no distance or
// square can leave 64 bits, so none is tested; the sum of at most MaxRingLen
// squares below 2^62 / 10,000 stays within money's range.
Currency NarrowSquareSum(const Currency* V, int Count, Currency Av) {
  uint64_t sum = 0;
  // Four squares a turn: the loop's own steps were a third of its work.
#pragma clang loop unroll_count(4)
  for (int k = 0; k < Count; ++k) {
    const int64_t d = V[k].Raw() - Av.Raw();
    // Rounded as in SquareSum (a square is never a tie).
    sum += (static_cast<uint64_t>(d * d) + uint64_t(Currency::Scale) / 2) / uint64_t(Currency::Scale);
  }
  return Currency::FromRaw(static_cast<int64_t>(sum));
}

// The window W of the band's line moved on to bar I (RsiB written), or taken
// anew from the bars where it does not end at I - 1 or its sum does not
// move on; Total the window's sum as a walk over the bars adds it up, false
// where a partial sum of that walk leaves 64 bits (the average routine then
// throws as it did). While every value of the window lies within
// KeepBound(N), no partial sum of the window and the value passing through
// leaves 64 bits, in any order, so the moved-on sum is the walk's.
[[gnu::noinline]] bool TakeBandWindow(TRsiBandWindow& W, const TIndicatorContext& C, int I, int N, int64_t& Total) {
  W.N = N;
  W.Bound = TWindowSums::KeepBound(N);
  W.Pos = 0;
  bool wide = false, kept = true;
  int64_t total = 0;
  int wideValues = 0;
  for (int k = 0; k < N; ++k) {
    const Currency v = C.Bar(I - N + 1 + k).X().RsiB;
    W.V[size_t(k)] = v;
    wide |= __builtin_add_overflow(total, v.Raw(), &total);
    kept &= TWindowSums::Keepable(v, W.Bound);
    wideValues += int(TRsiBandWindow::IsWide(v));
  }
  // Values within the bound never leave 64 bits, so a kept sum is whole.
  W.Last = I;
  W.Kept = kept;
  W.Wide = wideValues;
  W.Sum = total;
  Total = total;
  return !wide;
}
[[gnu::always_inline]] inline bool BandWindow(TRsiBandWindow& W, const TIndicatorContext& C, int I, int N,
                                              int64_t& Total) {
  const Currency newest = C.Bar(I).X().RsiB;
  if (W.Last == I - 1 && W.N == N && W.Kept && TWindowSums::Keepable(newest, W.Bound)) [[likely]] {
    Currency& slot = W.V[size_t(W.Pos)];
    W.Sum += newest.Raw() - slot.Raw();
    W.Wide += int(TRsiBandWindow::IsWide(newest)) - int(TRsiBandWindow::IsWide(slot));
    slot = newest;
    W.Pos = W.Pos == N - 1 ? 0 : W.Pos + 1;
    W.Last = I;
    Total = W.Sum;
    return true;
  }
  return TakeBandWindow(W, C, I, N, Total);
}

// The band's deviation (the root of the mean square Squares / N), the
// distance in deviations and the two band widths at the signal thresholds.
// Inlined: the band takes it on every bar.
[[gnu::always_inline]] inline void BandFromSquares(const TIndicatorContext& C, TDataIdx& BX, Currency Squares, int N) {
  // The mean by the window's reciprocal where the window is a count (the
  // same rounded quotient as money's division by it), and the root in whole
  // numbers where that rounds as the floating root does.
  const Currency variance = N >= 1 ? DivWholeSmall(Squares, N) : Div4(Squares, Currency(N));
  const Currency dev = MoneyRoot(variance);
  BX.RSIBB = BX.RsiB - BX.RsiBAv;
  BX.RsiBZ = Div4(BX.RSIBB, dev);
  const Currency bu = C.SimThs ? C.SimThs->SimRsBu : Currency();
  const Currency bk = C.SimThs ? C.SimThs->SimRsBk : Currency();
  BX.RsiBBand1 = bu * dev;
  BX.RsiBBand2 = bk * dev;
}

// RsiBand for a window outside the ring lengths: the average by its
// routine and the squares from the bars.
[[gnu::noinline]] void RsiBandWalk(TIndicatorContext& C, int I, const TData& Prev, int N) {
  const TChartParam& p = C.P();
  TDataIdx& bX = C.Bar(I).X();
  AveByMode(C, p.RsiBM, N, I, 31, bX.RsiB, Prev.X().RsiB, Prev.X().RsiBAv, bX.RsiBAv);
  Currency squares;
  for (int k = std::max(I - N + 1, 0); k <= I; ++k) squares += Squared(C.Bar(k).X().RsiB - bX.RsiBAv);
  BandFromSquares(C, bX, squares, N);
}

// The band of the RSI line RsiB: its average over RsiB2, the deviation of the
// RsiB2 last values from that average, the distance in deviations and the
// two band widths at the signal thresholds. The band's own window holds the
// values (RsiB2 is below I, so the window lies in the data).
void RsiBand(TIndicatorContext& C, TRsiState& S, int I, const TData& Prev) {
  const TChartParam& p = C.P();
  const int n = p.RsiB2;
  if (n < 1 || n > MaxRingLen) {
    RsiBandWalk(C, I, Prev, n);
    return;
  }
  TDataIdx& bX = C.Bar(I).X();
  // The simple average from the window's sum (a sum that leaves money's
  // range on the way goes to the routine, which throws as it did).
  int64_t total = 0;
  if (!BandWindow(S.Band, C, I, n, total) || p.RsiBM != 0)
    AveByMode(C, p.RsiBM, n, I, 31, bX.RsiB, Prev.X().RsiB, Prev.X().RsiBAv, bX.RsiBAv);
  else
    bX.RsiBAv = DivWholeSmall(Currency::FromRaw(total), n);
  // The squares in the window's slot order: each is 0 or more, so their sum
  // (and whether a step of it throws) is the one in the bars' order.
  Currency squares;
  const Currency* v = S.Band.V.data();
  if (S.Band.Wide == 0 && !TRsiBandWindow::IsWide(bX.RsiBAv))
    squares = NarrowSquareSum(v, n, bX.RsiBAv);
  else if (!SquareSum(v, n, bX.RsiBAv, squares))
    for (int k = 0; k < n; ++k) squares += Squared(v[k] - bX.RsiBAv);
  BandFromSquares(C, bX, squares, n);
}

// The RSI of the average of the close: the rises and falls of the average,
// averaged, their RSI, its signal line and their difference.
void RsiOfAverage(TIndicatorContext& C, TRsiState& S, int I, const TData& Prev) {
  const TDataIdx& PrevX = Prev.X();
  const TChartParam& p = C.P();
  TData& b = C.Bar(I);
  TDataIdx& bX = b.X();
  AveByMode(C, p.RsMaD0, p.RsiMa, I, 0, b.Ed, Prev.Ed, PrevX.RSIMU, bX.RSIMU);
  const Currency move = bX.RSIMU - PrevX.RSIMU;
  const Currency rise = move >= Currency() ? move : Currency();
  const Currency fall = move < Currency() ? -move : Currency();
  if (p.RsMaD0 == 0) {
    S.MaUp.Ave(p.RsiMa, rise, bX.RsiMaUp);
    S.MaDn.Ave(p.RsiMa, fall, bX.RsiMaDn);
  } else {
    EmaOrSmma(p.RsMaD0, p.RsiMa, rise, rise, PrevX.RsiMaUp, bX.RsiMaUp);
    EmaOrSmma(p.RsMaD0, p.RsiMa, fall, fall, PrevX.RsiMaDn, bX.RsiMaDn);
  }
  bX.RsiMaRsi = RsiOf(bX.RsiMaUp, bX.RsiMaDn, PrevX.RsiMaRsi);
  AveByMode(C, p.RsMaD1, p.RsiMa1, I, 30, bX.RsiMaRsi, PrevX.RsiMaRsi, PrevX.RsiMaSg, bX.RsiMaSg);
  if (std::max(p.RsiMa, p.RsiMa1) < I) bX.RsiMaD = bX.RsiMaRsi - bX.RsiMaSg;
  bX.RsiMaDU = ProjBase(bX.RSIMU, bX.RsiMaD, 0);
}

// A stochastic RSI line: where the line's RSI (field Rsi) stands between the
// lowest and highest RSI of the Window bars ending at I, into field Result.
// One per line, so that its fields are fixed offsets.
template <Currency TDataIdx::*Rsi, Currency TDataIdx::*Result>
void StochRsi(TIndicatorContext& C, TRsiWindow& W, int I, int Window) {
  Currency lo = Currency(TrackLowStart);
  Currency hi;
  Currency wlo, whi;
  if (W.Extremes<Rsi>(C, I, Window, wlo, whi)) {
    // The walk below starts at these two and takes the window's extremes.
    lo = MinCurr(lo, wlo);
    hi = MaxCurr(hi, whi);
  } else {
    for (int k = std::max(0, I - Window + 1); k <= I; ++k) {
      const Currency v = C.Bar(k).X().*Rsi;
      lo = MinCurr(lo, v);
      hi = MaxCurr(hi, v);
    }
  }
  if (lo == Currency(TrackLowStart) || hi <= Currency()) return;
  TData& b = C.Bar(I);
  b.X().*Result = Hundredfold(Div4(b.X().*Rsi - lo, hi - lo));
}

}  // namespace

void PsycBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk) {
  const TChartParam& p = C.P();
  if (p.Psy1 < 1 || !PrevOk) return;
  TData& b = C.Bar(I);
  TDataIdx& bX = b.X();
  const Currency score = Prev.Ed < b.Ed ? Currency(1) : Prev.Ed > b.Ed ? Currency() : Currency(0.5);
  bX.PsycBase = CalcEma(p.Psy1, b.Ed, Prev.Ed, Prev.X().PsycBase);
  Currency sum;
  if (!C.Pass.State<TRsiState>().Psy.Sum(p.Psy1, score, sum)) return;
  // By the window's reciprocal (Psy1 is 1 or more): the quotient money's
  // division by it gives.
  bX.Psyc = Hundredfold(DivWholeSmall(sum, p.Psy1));
  bX.PsycU = ProjBase(bX.PsycBase, bX.Psyc, 50);
}

void RsiBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk) {
  if (!PrevOk) return;
  const TChartParam& p = C.P();
  TRsiState& s = C.Pass.State<TRsiState>();
  TData& b = C.Bar(I);
  TDataIdx& bX = b.X();
  Currency u1, d1, u, d;
  bool full1 = false;
  if (p.Rsi1 >= 1) {
    full1 = RecordedRsiLine<Rsi1Fields>(C, s.Rsi1, I, Prev, p.RsiD0, p.Rsi1, u1, d1);
    AveByMode(C, p.RsiD0, p.Rsi1, I, 0, b.Ed, Prev.Ed, Prev.X().Rsi1Base, bX.Rsi1Base);
    bX.Rsi1U = ProjBase(bX.Rsi1Base, bX.RSI1, 50);
  }
  if (p.Rsi2 >= 1) RecordedRsiLine<Rsi2Fields>(C, s.Rsi2, I, Prev, p.RsiD0, p.Rsi2, u, d);
  if (p.RsiB1 >= 1) {
    if (p.RsiB1 == p.Rsi1 && p.RsiBD == 0 && p.RsiD0 == 0) {
      // The band's line sums the same window of the same changes as the
      // first line (both lines take every bar this step takes, from the
      // run's start): the same gains and losses, so the same RSI, but for a
      // window without change, which keeps each line's own value before.
      if (full1) bX.RsiB = u1 + d1 != Currency() ? bX.RSI1 : Prev.X().RsiB;
    } else {
      RsiLine<RsiBFields>(C, s.RsiB, I, Prev, p.RsiBD, p.RsiB1, u, d);
    }
    if (p.RsiB2 < I) RsiBand(C, s, I, Prev);
  }
}

void RsiMaBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk) {
  if (!PrevOk) return;
  const TChartParam& p = C.P();
  TRsiState& s = C.Pass.State<TRsiState>();
  if (p.RsiMa >= 1 && p.RsiMa1 >= 1) RsiOfAverage(C, s, I, Prev);
  // The stochastic lines' RSI is the plain lines' where both sum the same
  // window of changes.
  const bool sums = p.SRsiD0 == 0 && p.RsiD0 == 0;
  if (p.SRsi1 >= 1 && StochRsiLine<SRsi1Fields>(C, s.SRsi1Share, s.Rsi1, &TDataIdx::RSI1,
                                                sums && p.SRsi1 == p.Rsi1 && p.SRsi1 <= MaxRingLen, s.SRsi1, I, Prev,
                                                p.SRsiD0, p.SRsi1))
    StochRsi<&TDataIdx::SRsiRsi1, &TDataIdx::SRsi1>(C, s.SRsi1Window, I, p.SRsi1k);
  if (p.SRsi2 >= 1 && StochRsiLine<SRsi2Fields>(C, s.SRsi2Share, s.Rsi2, &TDataIdx::RsiLine2,
                                                sums && p.SRsi2 == p.Rsi2 && p.SRsi2 <= MaxRingLen, s.SRsi2, I, Prev,
                                                p.SRsiD0, p.SRsi2))
    StochRsi<&TDataIdx::SRsiRsi2, &TDataIdx::SRsiLine2>(C, s.SRsi2Window, I, p.SRsi2k);
}
