#include "indicators/oscillators/RangeOscillators.h"

#include "datastore/chartshared/BarMath.h"
#include "indicators/oscillators/OscillatorMath.h"

namespace {

// -100 x (HH - C) / (HH - LL) over the N bars ending at I; Prev when the
// window is flat.
bool PercentR(TIndicatorRingHL& R, int N, const TData& B, Currency PrevValue, Currency& Out) {
  Currency hh, ll;
  if (!R.HL(N, B.Hi, B.Lo, hh, ll)) return false;
  Out = Div4(MinusHundredfold(hh - B.Ed), hh - ll, PrevValue);
  return true;
}

// The candle-power average by its own modes: 0 simple, 1 smoothed,
// 2 exponential (the reverse of the other lines' modes 1 and 2).
void CandleAverage(const TIndicatorContext& C, int Mode, int N, int I, int Kind, Currency Sum, Currency PrevSum,
                   Currency PrevAve, Currency& Out) {
  const int mode = Mode == 1 ? 2 : Mode == 2 ? 1 : Mode;
  AveByMode(C, mode, N, I, Kind, Sum, PrevSum, PrevAve, Out);
}

}  // namespace

void WilliamsRBar(TIndicatorContext& C, int I, const TData& Prev, bool) {
  const TChartParam& p = C.P();
  TRangeOscState& s = C.Pass.State<TRangeOscState>();
  TData& b = C.Bar(I);
  if (p.Rr1 >= 1) {
    b.X().RBase = CalcEma(p.Rr1, b.Ed, Prev.Ed, Prev.X().RBase);
    if (PercentR(s.R1, p.Rr1, b, Prev.X().R1, b.X().R1)) b.X().RU = ProjBase(b.X().RBase, b.X().R1, -50);
  }
  if (p.Rr2 >= 1) PercentR(s.R2, p.Rr2, b, Prev.X().RLine2, b.X().RLine2);
}

void CandlePowerBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk) {
  const TChartParam& p = C.P();
  if (!PrevOk || p.Cc1 < 1) return;
  TRangeOscState& s = C.Pass.State<TRangeOscState>();
  TData& b = C.Bar(I);
  // The opening gap, the shadows (upper against, lower for) and the body.
  const Currency gap = b.St - Prev.Ed;
  const Currency upper = b.Hi - MaxCurr(b.Ed, b.St);
  const Currency lower = MinCurr(b.Ed, b.St) - b.Lo;
  const Currency power = gap - upper + lower + (b.Ed - b.St);
  b.X().C1Sum = Prev.X().C1Sum + Div4(Hundredfold(power), b.Ed);
  CandleAverage(C, p.Cc1Md, p.Cc1, I, 80, b.X().C1Sum, Prev.X().C1Sum, Prev.X().C1, b.X().C1);
  b.X().C1Rate = GetDiffRate(1000, false, Prev.X().C1, b.X().C1);
  const Currency aveDk = C.Stats.DspAveDk;
  if (C.HasDk && p.Cc2 >= 1 && aveDk > Currency()) {
    const Currency q = Div4(b.Dk, aveDk);
    b.X().C2Sum = Prev.X().C2Sum + Div4(Hundredfold(q) * power, b.Ed);
    CandleAverage(C, p.Cc2Md, p.Cc2, I, 81, b.X().C2Sum, Prev.X().C2Sum, Prev.X().C2, b.X().C2);
    b.X().C2Rate = GetDiffRate(1000, false, Prev.X().C2, b.X().C2);
  }
  if (C.InDspRange(I)) {
    s.C1Max = MaxCurr(s.C1Max, b.X().C1);
    s.C1Min = MinCurr(s.C1Min, b.X().C1);
    s.C2Max = MaxCurr(s.C2Max, b.X().C2);
    s.C2Min = MinCurr(s.C2Min, b.X().C2);
  }
}

void UltimateBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk) {
  if (!PrevOk) return;
  const TChartParam& p = C.P();
  TRangeOscState& s = C.Pass.State<TRangeOscState>();
  TData& b = C.Bar(I);
  const Currency low = MinCurr(Prev.Ed, b.Lo);
  const Currency bp = b.Ed - low;
  const Currency tr = MaxCurr(Prev.Ed, b.Hi) - low;
  const int n = p.UUo1;
  Currency tr1, bp1, tr2, bp2, tr4, bp4;
  bool full = s.UoTr1.Sum(n, tr, tr1);
  full &= s.UoBp1.Sum(n, bp, bp1);
  full &= s.UoTr2.Sum(2 * n, tr, tr2);
  full &= s.UoBp2.Sum(2 * n, bp, bp2);
  full &= s.UoTr4.Sum(4 * n, tr, tr4);
  full &= s.UoBp4.Sum(4 * n, bp, bp4);
  if (!full) return;
  b.X().UoBase = CalcEma(n, b.Ed, Prev.Ed, Prev.X().UoBase);
  const Currency a1 = Div4(bp1, tr1);
  const Currency a2 = Div4(bp2, tr2);
  const Currency a4 = Div4(bp4, tr4);
  b.X().Uo1 = Div4(Hundredfold(a1 * int64_t(4) + a2 * int64_t(2) + a4), Currency(7));
  b.X().UoSg = CalcEma(p.UUo2, b.X().Uo1, Prev.X().Uo1, Prev.X().UoSg);
  b.X().UoU = ProjBase(b.X().UoBase, b.X().Uo1, 50);
}

void WadBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk) {
  if (!PrevOk) return;
  const TChartParam& p = C.P();
  TRangeOscState& s = C.Pass.State<TRangeOscState>();
  TData& b = C.Bar(I);
  Currency ad;
  if (Prev.Ed < b.Ed)
    ad = b.Ed - MinCurr(Prev.Ed, b.Lo);
  else if (Prev.Ed > b.Ed)
    ad = b.Ed - MaxCurr(Prev.Ed, b.Hi);
  b.X().WADSum = Prev.X().WADSum + ad;
  b.X().WAD = CalcEma(p.Wad1, b.X().WADSum, b.X().WADSum, Prev.X().WAD);
  b.X().WAD2 = CalcEma(p.Wad2, b.X().WADSum, b.X().WADSum, Prev.X().WAD2);
  if (C.SIndex <= I && I <= C.EIndex) {
    s.WadMax = MaxCurr(s.WadMax, MaxCurr(b.X().WAD, b.X().WAD2));
    s.WadMin = MinCurr(s.WadMin, MinCurr(b.X().WAD, b.X().WAD2));
  }
}

void ElderBar(TIndicatorContext& C, int I, const TData& Prev, bool) {
  const TChartParam& p = C.P();
  if (p.Eld1 < 1) return;
  TRangeOscState& s = C.Pass.State<TRangeOscState>();
  TData& b = C.Bar(I);
  b.X().EldBase = CalcEma(p.Eld1, b.Ed, Prev.Ed, Prev.X().EldBase);
  b.X().Eld = b.Hi - b.X().EldBase;
  b.X().EldBear = b.Lo - b.X().EldBase;
  const Currency stretch = Currency(1.3);
  b.X().EldU = b.X().Eld > Currency() ? b.X().EldBase + stretch * b.X().Eld : b.X().EldBase;
  b.X().EldL = b.X().EldBear >= Currency() ? b.X().EldBase : b.X().EldBase + stretch * b.X().EldBear;
  b.X().EldRate = Hundredfold(Div4(b.X().Eld >= Currency() ? b.X().Eld : b.X().EldBear, b.X().EldBase));
  if (C.InDspRange(I)) s.EldMax = MaxCurr(s.EldMax, MaxCurr(AbsCurr(b.X().EldBear), AbsCurr(b.X().Eld)));
}
