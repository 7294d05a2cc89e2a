#include "indicators/oscillators/RangeOscillators.h"

#include <array>
#include <cstdint>
#include <stdexcept>

#include "datastore/chartshared/BarMath.h"
#include "indicators/oscillators/OscillatorMath.h"

namespace {

// -100 x (HH - C) / (HH - LL) over the N bars ending at I; Prev when the
// window is flat.
[[gnu::always_inline]] inline bool PercentR(TPairWindow& R, int N, const TData& B, Currency PrevValue, Currency& Out) {
  Currency hh, ll;
  if (!R.RingHL(N, B.Hi, B.Lo, hh, ll)) return false;
  Out = Div4(MinusHundredfold(hh - B.Ed), hh - ll, PrevValue);
  return true;
}

// The candle-power average of the sum field F (AveValue's code Kind) by its
// own modes: 0 simple (its window kept in Kept), 1 smoothed, 2 exponential
// (the reverse of the other lines' modes 1 and 2).
template <Currency TDataIdx::*F>
void CandleAverage(const TIndicatorContext& C, TKeptWindowSum& Kept, int Mode, int N, int I, int Kind, Currency Sum,
                   Currency PrevSum, Currency PrevAve, Currency& Out) {
  if (Mode == 0) {
    Out = Kept.Average(C, N, I, Kind, [&C](int J) { return C.Bar(J).X().*F; });
    return;
  }
  const int mode = Mode == 1 ? 2 : Mode == 2 ? 1 : Mode;
  AveByMode(C, mode, N, I, Kind, Sum, PrevSum, PrevAve, Out);
}

// The ultimate oscillator's six ring sums of bar values Tr and Bp (true
// range and buying pressure) in one step of the window S of N bars (1 <= N,
// 4 x N <= MaxRingLen): the values leaving each sum are the ones the rings
// would overwrite, a full sum beyond money's range throws in the rings'
// order, and the answer is whether all six are full.
bool UltimateSums(TUltimateSums& S, int N, Currency Tr, Currency Bp, std::array<Currency, 6>& Out) {
  const auto money = [](__int128 Total) {
    if (Total != static_cast<int64_t>(Total)) throw std::overflow_error("Currency overflow");
    return Currency::FromRaw(static_cast<int64_t>(Total));
  };
  if (S.N == 0) S.N = N;
  const int len = 4 * N;
  if (S.Count == len) [[likely]] {
    // Every bar once the window is full: each sum loses the bar N, 2 x N
    // and 4 x N bars back, the last in the slot the new bar takes.
    const int p = S.Pos;
    const int back1 = p >= N ? p - N : p - N + len;
    const int back2 = p >= 2 * N ? p - 2 * N : p - 2 * N + len;
    const TUltimateSums::TBarValues o1 = S.Buf[size_t(back1)], o2 = S.Buf[size_t(back2)], o4 = S.Buf[size_t(p)];
    S.Tr[0] += __int128{Tr.Raw()} - o1.Tr.Raw();
    S.Bp[0] += __int128{Bp.Raw()} - o1.Bp.Raw();
    S.Tr[1] += __int128{Tr.Raw()} - o2.Tr.Raw();
    S.Bp[1] += __int128{Bp.Raw()} - o2.Bp.Raw();
    S.Tr[2] += __int128{Tr.Raw()} - o4.Tr.Raw();
    S.Bp[2] += __int128{Bp.Raw()} - o4.Bp.Raw();
    S.Buf[size_t(p)] = {Tr, Bp};
    S.Pos = p == len - 1 ? 0 : p + 1;
    Out = {money(S.Tr[0]), money(S.Bp[0]), money(S.Tr[1]), money(S.Bp[1]), money(S.Tr[2]), money(S.Bp[2])};
    return true;
  }
  const std::array<int, 3> windows{N, 2 * N, len};
  for (size_t k = 0; k < windows.size(); ++k) {
    int64_t trOut = 0, bpOut = 0;
    if (S.Count >= windows[k]) {
      const int at = S.Pos - windows[k] < 0 ? S.Pos - windows[k] + len : S.Pos - windows[k];
      trOut = S.Buf[size_t(at)].Tr.Raw();
      bpOut = S.Buf[size_t(at)].Bp.Raw();
    }
    S.Tr[k] += __int128{Tr.Raw()} - trOut;
    S.Bp[k] += __int128{Bp.Raw()} - bpOut;
  }
  S.Buf[size_t(S.Pos)] = {Tr, Bp};
  S.Pos = S.Pos == len - 1 ? 0 : S.Pos + 1;
  if (S.Count < len) ++S.Count;
  Out.fill(Currency());
  for (size_t k = 0; k < windows.size(); ++k) {
    if (S.Count < windows[k]) continue;
    Out[2 * k] = money(S.Tr[k]);
    Out[2 * k + 1] = money(S.Bp[k]);
  }
  return S.Count == len;
}

}  // namespace

void WilliamsRBar(TIndicatorContext& C, int I, const TData& Prev, bool) {
  const TDataIdx& PrevX = Prev.X();
  const TChartParam& p = C.P();
  TRangeOscState& s = C.Pass.State<TRangeOscState>();
  TData& b = C.Bar(I);
  TDataIdx& bX = b.X();
  if (p.Rr1 >= 1) {
    bX.RBase = CalcEma(p.Rr1, b.Ed, Prev.Ed, PrevX.RBase);
    if (PercentR(s.R1, p.Rr1, b, PrevX.R1, bX.R1)) bX.RU = ProjBase(bX.RBase, bX.R1, -50);
  }
  if (p.Rr2 >= 1) PercentR(s.R2, p.Rr2, b, PrevX.RLine2, bX.RLine2);
}

void CandlePowerBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk) {
  const TDataIdx& PrevX = Prev.X();
  const TChartParam& p = C.P();
  if (!PrevOk || p.Cc1 < 1) return;
  TRangeOscState& s = C.Pass.State<TRangeOscState>();
  TData& b = C.Bar(I);
  TDataIdx& bX = b.X();
  // The opening gap, the shadows (upper against, lower for) and the body.
  const Currency gap = b.St - Prev.Ed;
  const Currency upper = b.Hi - MaxCurr(b.Ed, b.St);
  const Currency lower = MinCurr(b.Ed, b.St) - b.Lo;
  const Currency power = gap - upper + lower + (b.Ed - b.St);
  bX.C1Sum = PrevX.C1Sum + Div4(Hundredfold(power), b.Ed);
  CandleAverage<&TDataIdx::C1Sum>(C, s.C1Ave, p.Cc1Md, p.Cc1, I, 80, bX.C1Sum, PrevX.C1Sum, PrevX.C1, bX.C1);
  bX.C1Rate = DiffRate(1000, PrevX.C1, bX.C1);
  const Currency aveDk = C.Stats.DspAveDk;
  if (C.HasDk && p.Cc2 >= 1 && aveDk > Currency()) {
    // Div4(b.Dk, aveDk): the average volume is the run's, so the quotient
    // of the scaled volume takes its kept reciprocal, rounded alike.
    int64_t scaled = 0;
    const Currency q = __builtin_mul_overflow(b.Dk.Raw(), Currency::Scale, &scaled)
                           ? b.Dk / aveDk
                           : DivWhole(Currency::FromRaw(scaled), s.AveDkDiv.Of(aveDk.Raw()));
    bX.C2Sum = PrevX.C2Sum + Div4(Hundredfold(q) * power, b.Ed);
    CandleAverage<&TDataIdx::C2Sum>(C, s.C2Ave, p.Cc2Md, p.Cc2, I, 81, bX.C2Sum, PrevX.C2Sum, PrevX.C2, bX.C2);
    bX.C2Rate = DiffRate(1000, PrevX.C2, bX.C2);
  }
  if (C.InDspRange(I)) {
    s.C1Max = MaxCurr(s.C1Max, bX.C1);
    s.C1Min = MinCurr(s.C1Min, bX.C1);
    s.C2Max = MaxCurr(s.C2Max, bX.C2);
    s.C2Min = MinCurr(s.C2Min, bX.C2);
  }
}

void UltimateBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk) {
  const TDataIdx& PrevX = Prev.X();
  if (!PrevOk) return;
  const TChartParam& p = C.P();
  TRangeOscState& s = C.Pass.State<TRangeOscState>();
  TData& b = C.Bar(I);
  TDataIdx& bX = b.X();
  const Currency low = MinCurr(Prev.Ed, b.Lo);
  const Currency bp = b.Ed - low;
  const Currency tr = MaxCurr(Prev.Ed, b.Hi) - low;
  const int n = p.UUo1;
  Currency tr1, bp1, tr2, bp2, tr4, bp4;
  bool full = false;
  if (n >= 1 && 4 * n <= MaxRingLen && (s.Uo.N == 0 || s.Uo.N == n)) {
    std::array<Currency, 6> sums;
    full = UltimateSums(s.Uo, n, tr, bp, sums);
    tr1 = sums[0];
    bp1 = sums[1];
    tr2 = sums[2];
    bp2 = sums[3];
    tr4 = sums[4];
    bp4 = sums[5];
  } else {
    full = s.UoTr1.Sum(n, tr, tr1);
    full &= s.UoBp1.Sum(n, bp, bp1);
    full &= s.UoTr2.Sum(2 * n, tr, tr2);
    full &= s.UoBp2.Sum(2 * n, bp, bp2);
    full &= s.UoTr4.Sum(4 * n, tr, tr4);
    full &= s.UoBp4.Sum(4 * n, bp, bp4);
  }
  if (!full) return;
  bX.UoBase = CalcEma(n, b.Ed, Prev.Ed, PrevX.UoBase);
  const Currency a1 = Div4(bp1, tr1);
  const Currency a2 = Div4(bp2, tr2);
  const Currency a4 = Div4(bp4, tr4);
  // Div4 by Currency(7) is the division by the whole 7, rounded alike: by
  // a constant, a multiplication.
  bX.Uo1 = DivWhole(Hundredfold(a1 * int64_t(4) + a2 * int64_t(2) + a4), 7);
  bX.UoSg = CalcEma(p.UUo2, bX.Uo1, PrevX.Uo1, PrevX.UoSg);
  bX.UoU = ProjBase(bX.UoBase, bX.Uo1, 50);
}

void WadBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk) {
  const TDataIdx& PrevX = Prev.X();
  if (!PrevOk) return;
  const TChartParam& p = C.P();
  TRangeOscState& s = C.Pass.State<TRangeOscState>();
  TData& b = C.Bar(I);
  TDataIdx& bX = b.X();
  Currency ad;
  if (Prev.Ed < b.Ed)
    ad = b.Ed - MinCurr(Prev.Ed, b.Lo);
  else if (Prev.Ed > b.Ed)
    ad = b.Ed - MaxCurr(Prev.Ed, b.Hi);
  bX.WADSum = PrevX.WADSum + ad;
  bX.WAD = CalcEma(p.Wad1, bX.WADSum, bX.WADSum, PrevX.WAD);
  bX.WAD2 = CalcEma(p.Wad2, bX.WADSum, bX.WADSum, PrevX.WAD2);
  if (C.SIndex <= I && I <= C.EIndex) {
    s.WadMax = MaxCurr(s.WadMax, MaxCurr(bX.WAD, bX.WAD2));
    s.WadMin = MinCurr(s.WadMin, MinCurr(bX.WAD, bX.WAD2));
  }
}

void ElderBar(TIndicatorContext& C, int I, const TData& Prev, bool) {
  const TChartParam& p = C.P();
  if (p.Eld1 < 1) return;
  TRangeOscState& s = C.Pass.State<TRangeOscState>();
  TData& b = C.Bar(I);
  TDataIdx& bX = b.X();
  bX.EldBase = CalcEma(p.Eld1, b.Ed, Prev.Ed, Prev.X().EldBase);
  bX.Eld = b.Hi - bX.EldBase;
  bX.EldBear = b.Lo - bX.EldBase;
  const Currency stretch = Currency(1.3);
  bX.EldU = bX.Eld > Currency() ? bX.EldBase + stretch * bX.Eld : bX.EldBase;
  bX.EldL = bX.EldBear >= Currency() ? bX.EldBase : bX.EldBase + stretch * bX.EldBear;
  bX.EldRate = Hundredfold(Div4(bX.Eld >= Currency() ? bX.Eld : bX.EldBear, bX.EldBase));
  if (C.InDspRange(I)) s.EldMax = MaxCurr(s.EldMax, MaxCurr(AbsCurr(bX.EldBear), AbsCurr(bX.Eld)));
}
