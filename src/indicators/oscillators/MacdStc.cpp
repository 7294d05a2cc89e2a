#include "indicators/oscillators/MacdStc.h"

#include <utility>

#include "indicators/WholeDivision.h"
#include "indicators/oscillators/OscillatorMath.h"

namespace {

// The exponential pairs of both MACDs over every priced bar of the array, in
// one walk of the bars. Bars without a close keep their fields and do not
// move the averages. Answers the number of priced bars.
int MacdPrePass(TIndicatorContext& C, int Fast, int Slow, int FastB, int SlowB) {
  Currency fast, slow, fastB, slowB;
  const TEmaOf fastEma(Fast), slowEma(Slow), fastEmaB(FastB), slowEmaB(SlowB);
  int count = 0;
  // The bars and their count read once: the walk's writes to the bars would
  // otherwise have both read again at every bar.
  const int high = C.High();
  TData* const bars = high >= 0 ? C.Datas->data() : nullptr;
  for (int i = 0; i <= high; ++i) {
    TData& b = bars[i];
    if (b.Ed <= Currency()) continue;
    fast = fastEma(b.Ed, b.Ed, fast);
    slow = slowEma(b.Ed, b.Ed, slow);
    b.MacdLine = fast - slow;
    b.MacdMid = Halved(fast + slow);
    fastB = fastEmaB(b.Ed, b.Ed, fastB);
    slowB = slowEmaB(b.Ed, b.Ed, slowB);
    b.MacBLine = fastB - slowB;
    b.MacBMid = Halved(fastB + slowB);
    ++count;
  }
  return count;
}

struct TMacdFields {
  Currency TDataWhole::*Line;
  Currency TDataIdx::*Sg;
  Currency TDataWhole::*Mid;
  Currency TDataIdx::*Hist;
  Currency TDataIdx::*U;
  Currency TDataIdx::*LinePct;
  Currency TDataIdx::*SgPct;
  Currency TDataIdx::*Pct;
  Currency TDataIdx::*PctChg;
  int Kind;  // the AveValue code of the line
};

constexpr TMacdFields MacdFields{
    &TData::MacdLine,       &TDataIdx::MacdSg,    &TData::MacdMid,    &TDataIdx::MACD,       &TDataIdx::MacdU,
    &TDataIdx::MacdLinePct, &TDataIdx::MacdSgPct, &TDataIdx::MacdPct, &TDataIdx::MacdPctChg, 20};
constexpr TMacdFields MacBFields{
    &TData::MacBLine,       &TDataIdx::MacBSg,    &TData::MacBMid,    &TDataIdx::MACB,       &TDataIdx::MacBU,
    &TDataIdx::MacBLinePct, &TDataIdx::MacBSgPct, &TDataIdx::MacBPct, &TDataIdx::MacBPctChg, 21};

// One per MACD, so that its fields are fixed offsets rather than member
// pointers read at every use.
// Kept takes the signal's window in the simple mode.
template <const TMacdFields& F>
void MacdSignal(TIndicatorContext& C, int I, const TData& Prev, bool Enough, int N, int Mode, Currency& Max,
                TKeptWindowSum& Kept) {
  TData& b = C.Bar(I);
  TDataIdx& bX = b.X();
  if (!Enough) {
    b.*F.Line = b.*F.Mid = Currency();
    for (Currency TDataIdx::*f : {F.Sg, F.Hist, F.U, F.LinePct, F.SgPct, F.Pct, F.PctChg}) bX.*f = Currency();
    return;
  }
  if (Mode == 0)
    bX.*F.Sg = Kept.Average(C, N, I, F.Kind, [&C](int J) { return std::as_const(C).Bar(J).*F.Line; });
  else
    AveByMode(C, Mode, N, I, F.Kind, b.*F.Line, Prev.*F.Line, Prev.X().*F.Sg, bX.*F.Sg);
  bX.*F.Hist = b.*F.Line - bX.*F.Sg;
  if (C.InDspRange(I)) Max = MaxCurr(Max, MaxCurr(AbsCurr(bX.*F.Sg), AbsCurr(b.*F.Line)));
}

// One line of the trend cycle: the MACD of the price, its position in its
// own window, smoothed halfway, its position in the window of that, smoothed
// halfway again.
// X and X1 are the line's price (StcPrice) of bar I and of the bar before.
// One per line, its fields fixed offsets (as MacdSignal).
template <Currency TDataIdx::*ShortF, Currency TDataIdx::*LongF, Currency TDataIdx::*Result>
void StcLine(const TRunBars& Bars, int I, const TData& Prev, TStcLine& S, Currency x, Currency x1, int Short, int Long,
             int Cycle) {
  const TDataIdx& PrevX = Prev.X();
  TData& b = Bars[I];
  TDataIdx& bX = b.X();
  bX.*ShortF = CalcEma(Short, x, x1, PrevX.*ShortF);
  bX.*LongF = CalcEma(Long, x, x1, PrevX.*LongF);
  const Currency m = bX.*ShortF - bX.*LongF;
  Currency hi, lo;
  if (!S.M.Push(Cycle, m, hi, lo)) return;
  // The window routine's lowest never lies above NoLevelValue, its highest
  // never below 0 (it is made for prices); a MACD below 0 over the whole
  // window takes its true highest.
  lo = MinCurr(lo, NoLevelValue);
  if (hi - lo > Currency()) S.LastK1 = Hundredfold(Div4(m - lo, hi - lo));
  const Currency d1 = S.LastD1 + Halved(S.LastK1 - S.LastD1);
  S.LastD1 = d1;
  if (!S.D.Push(Cycle, d1, hi, lo)) return;
  hi = MaxCurr(hi, Currency());
  lo = MinCurr(lo, NoLevelValue);
  if (hi - lo > Currency()) S.LastK2 = Hundredfold(Div4(d1 - lo, hi - lo));
  bX.*Result = PrevX.*Result + Halved(S.LastK2 - PrevX.*Result);
}

}  // namespace

void MacdPhase(TIndicatorContext& C) {
  TMacdState& s = C.Pass.State<TMacdState>();
  const TChartParam& p = C.P();
  s.Fast = p.Macd1;
  s.Slow = p.Macd2;
  if (s.Slow < s.Fast) std::swap(s.Fast, s.Slow);
  s.Count = s.CountB = MacdPrePass(C, s.Fast, s.Slow, p.MacB1, p.MacB2);
}

void MacdBar(TIndicatorContext& C, int I, const TData& Prev, bool) {
  TMacdState& s = C.Pass.State<TMacdState>();
  const TChartParam& p = C.P();
  MacdSignal<MacdFields>(C, I, Prev, s.Count >= s.Slow, p.Macd3, p.MacdD1, s.LineMax, s.Signal);
  MacdSignal<MacBFields>(C, I, Prev, s.CountB >= p.MacB2, p.MacB3, p.MacBD1, s.LineMaxB, s.SignalB);
}

void StcBar(TIndicatorContext& C, int I, const TData& Prev, bool) {
  const TRunBars bars(C);
  if (!bars.In(I - 1)) return;
  TStcState& s = C.Pass.State<TStcState>();
  const TChartParam& p = C.P();
  // The prices of the bar and the one before, once for both lines when
  // they read the same price (the lines write nothing a price reads).
  const Currency x1 = StcPrice(bars, I, p.StcD1), before1 = StcPrice(bars, I - 1, p.StcD1);
  const bool same = p.StcD2 == p.StcD1;
  const Currency x2 = same ? x1 : StcPrice(bars, I, p.StcD2);
  const Currency before2 = same ? before1 : StcPrice(bars, I - 1, p.StcD2);
  StcLine<&TDataIdx::StcShort1, &TDataIdx::StcLong1, &TDataIdx::Stc1>(bars, I, Prev, s.Line1, x1, before1, p.StcSh1,
                                                                      p.StcLn1, p.StcTc1);
  StcLine<&TDataIdx::StcShort2, &TDataIdx::StcLong2, &TDataIdx::StcLine2>(bars, I, Prev, s.Line2, x2, before2, p.StcSh2,
                                                                          p.StcLn2, p.StcTc2);
}
