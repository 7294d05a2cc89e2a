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
      // The ring's write replaces the change at Pos (whenever N is a ring
      // length): the window's gains and losses move on by the new change
      // less the one it replaces.
      const bool writes = N >= 1 && N <= MaxRingLen;
      const int64_t old = writes ? S.Changes.Buf[size_t(S.Changes.Pos)].Raw() : 0;
      Currency sum;
      const bool full = S.Changes.Sum(N, change, sum);
      if (writes) {
        const int64_t x = change.Raw();
        S.Rises += __int128{x > 0 ? x : 0} - (old > 0 ? old : 0);
        S.Falls += __int128{x < 0 ? x : 0} - (old < 0 ? old : 0);
      }
      if (!full) return false;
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

// The sum of the N values of Col ending at bar I, as a walk over them adds it
// up; false where a partial sum of the walk leaves 64 bits (the average
// routine then throws as it did). Kept in S from bar to bar while every value
// of the window lies within INT64_MAX / (N + 1): no partial sum of the window
// and the value passing through leaves 64 bits then, in any order, so the
// kept sum is the walk's. Col holds bar I - N too, when the sum is kept.
bool BandLineSum(TRsiBandSum& S, const Currency* Col, int I, int N, int64_t& Total) {
  const auto bound = static_cast<uint64_t>(INT64_MAX / (int64_t{N} + 1));
  const auto within = [bound](Currency V) { return static_cast<uint64_t>(V.Raw()) + bound <= 2 * bound; };
  if (S.Last == I - 1 && S.N == N && within(Col[size_t(I)])) [[likely]] {
    S.Sum += Col[size_t(I)].Raw() - Col[size_t(I - N)].Raw();
    S.Last = I;
    Total = S.Sum;
    return true;
  }
  bool wide = false, kept = true;
  int64_t total = 0;
  for (int k = I - N + 1; k <= I; ++k) {
    wide |= __builtin_add_overflow(total, Col[size_t(k)].Raw(), &total);
    kept &= within(Col[size_t(k)]);
  }
  // Values within the bound never leave 64 bits, so a kept sum is whole.
  S.Last = kept ? I : -1;
  S.N = N;
  S.Sum = total;
  Total = total;
  return !wide;
}

// The band of the RSI line RsiB: its average over RsiB2, the deviation of the
// RsiB2 last values from that average, the distance in deviations and the
// two band widths at the signal thresholds.
void RsiBand(TIndicatorContext& C, TRsiState& S, int I, const TData& Prev) {
  const TChartParam& p = C.P();
  TData& b = C.Bar(I);
  TDataIdx& bX = b.X();
  const int n = p.RsiB2;
  // From the bar before the window: the value that leaves it as the kept
  // sum moves on.
  const Currency* col = FieldColumn(C, 31, I, I - n);
  // The simple average from the column the deviation walks anyway: the
  // window's sum in the walk's order, as the average routine adds it up (a
  // sum that leaves money's range on the way goes to the routine, which
  // throws as it did).
  int64_t total = 0;
  bool wide = p.RsiBM != 0 || n < 1 || !col;
  if (!wide) wide = !BandLineSum(S.BandSum, col, I, n, total);
  if (wide)
    AveByMode(C, p.RsiBM, n, I, 31, bX.RsiB, Prev.X().RsiB, Prev.X().RsiBAv, bX.RsiBAv);
  else
    bX.RsiBAv = DivWholeSmall(Currency::FromRaw(total), n);
  Currency sum;
  if (col) {
    const Currency av = bX.RsiBAv;
    const int from = std::max(I - n + 1, 0);
    if (!SquareSum(col + from, I - from + 1, av, sum))
      for (int k = from; k <= I; ++k) sum += Squared(col[size_t(k)] - av);
  } else {
    for (int k = std::max(I - n + 1, 0); k <= I; ++k) {
      const Currency d = C.Bar(k).X().RsiB - bX.RsiBAv;
      sum += d * d;
    }
  }
  // The mean by the window's reciprocal where the window is a count (the
  // same rounded quotient as money's division by it), and the root in whole
  // numbers where that rounds as the floating root does.
  const Currency variance = n >= 1 ? DivWholeSmall(sum, n) : Div4(sum, Currency(n));
  const Currency dev = MoneyRoot(variance);
  bX.RSIBB = bX.RsiB - bX.RsiBAv;
  bX.RsiBZ = Div4(bX.RSIBB, dev);
  const Currency bu = C.SimThs ? C.SimThs->SimRsBu : Currency();
  const Currency bk = C.SimThs ? C.SimThs->SimRsBk : Currency();
  bX.RsiBBand1 = bu * dev;
  bX.RsiBBand2 = bk * dev;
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

// A stochastic RSI line: where the line's RSI stands between the lowest and
// highest RSI of the Window bars ending at I.
// Cols is the pass's window sums state, which holds the column.
void StochRsi(TIndicatorContext& C, TWindowSums& Cols, TPassColumn TWindowSums::*Column, TColumnExtremes& Ext, int I,
              int Window, Currency TDataIdx::*Rsi, Currency TDataIdx::*Result) {
  Currency lo = Currency(TrackLowStart);
  Currency hi;
  const Currency* col = Cols.On ? (Cols.*Column).Follow(C, I, Rsi, I - Window + 1) : nullptr;
  Currency wlo, whi;
  // A short window (the usual few bars) is walked: that takes fewer steps
  // than the queues' upkeep, and gives the same extremes.
  constexpr int QueueWindowMin = 16;
  if (col && Window >= QueueWindowMin && Ext.Extremes(col, I, Window, wlo, whi)) {
    // The walk below starts at these two and takes the window's extremes.
    lo = MinCurr(lo, wlo);
    hi = MaxCurr(hi, whi);
  } else if (col) {
    for (int k = std::max(0, I - Window + 1); k <= I; ++k) {
      lo = MinCurr(lo, col[size_t(k)]);
      hi = MaxCurr(hi, col[size_t(k)]);
    }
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
  // The pass's columns, looked up once for both stochastics when the first
  // needs them.
  TWindowSums* cols = nullptr;
  const auto columns = [&C, &cols]() -> TWindowSums& {
    if (!cols) cols = &C.Pass.State<TWindowSums>();
    return *cols;
  };
  // The stochastic lines' RSI is the plain lines' where both sum the same
  // window of changes.
  const bool sums = p.SRsiD0 == 0 && p.RsiD0 == 0;
  if (p.SRsi1 >= 1 && StochRsiLine<SRsi1Fields>(C, s.SRsi1Share, s.Rsi1, &TDataIdx::RSI1,
                                                sums && p.SRsi1 == p.Rsi1 && p.SRsi1 <= MaxRingLen, s.SRsi1, I, Prev,
                                                p.SRsiD0, p.SRsi1))
    StochRsi(C, columns(), &TWindowSums::SRsiRsi1, s.SRsi1Ext, I, p.SRsi1k, &TDataIdx::SRsiRsi1, &TDataIdx::SRsi1);
  if (p.SRsi2 >= 1 && StochRsiLine<SRsi2Fields>(C, s.SRsi2Share, s.Rsi2, &TDataIdx::RsiLine2,
                                                sums && p.SRsi2 == p.Rsi2 && p.SRsi2 <= MaxRingLen, s.SRsi2, I, Prev,
                                                p.SRsiD0, p.SRsi2))
    StochRsi(C, columns(), &TWindowSums::SRsiRsi2, s.SRsi2Ext, I, p.SRsi2k, &TDataIdx::SRsiRsi2, &TDataIdx::SRsiLine2);
}
