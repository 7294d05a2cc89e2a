#include "indicators/pricelines/Ichimoku.h"

#include <algorithm>
#include <array>

#include "components/numbers/MoneyMath.h"
#include "indicators/IndicatorContext.h"
#include "indicators/IndicatorHelpers.h"
#include "indicators/oscillators/OscillatorMath.h"

namespace {

// The high-low windows of one run and the turning points it found.
struct TIchimokuState {
  TIndicatorRingHL Ten, Kij, SkB;     // first set
  TIndicatorRingHL Ten2, Kij2, SkB2;  // second set
  std::array<TIndicatorRingHL, 4> Bands;
  TWilders Wilders;
};

struct TAlligatorLine {
  int TChartParam::*Ave;
  int TChartParam::*Shift;
  Currency TDataIdx::*Av;
};

constexpr std::array<TAlligatorLine, 3> AlligatorLines{{
    {&TChartParam::AveK1, &TChartParam::AveK1S, &TDataIdx::AvK1},
    {&TChartParam::AveK2, &TChartParam::AveK2S, &TDataIdx::AvK2},
    {&TChartParam::AveK3, &TChartParam::AveK3S, &TDataIdx::AvK3},
}};

constexpr std::array<int TChartParam::*, 5> LagShifts{&TChartParam::IchiC1, &TChartParam::IchiC2, &TChartParam::IchiC3,
                                                      &TChartParam::IchiC4, &TChartParam::IchiC5};

// Half the sum, rounded to four decimals with ties to even (in shifts).
Currency Mid(Currency Hi, Currency Lo) { return Halved(Currency::FromRaw(Hi.Raw() + Lo.Raw())); }

// The midpoint of the last N highs and lows once N priced bars entered.
// Inlined: six windows a bar take it.
[[gnu::always_inline]] inline bool Midpoint(TIndicatorRingHL& Ring, int N, const TData& Bar, Currency& Out) {
  Currency hi, lo;
  if (!Ring.HL(N, Bar.Hi, Bar.Lo, hi, lo)) return false;
  Out = Mid(hi, lo);
  return true;
}

// A leading span of bar I lands on bar I + Lead - 1 when it exists.
// One per field and inlined, so that the field is a fixed offset (four
// spans a bar).
template <Currency TDataIdx::*Field>
[[gnu::always_inline]] inline void PutLead(const TRunBars& B, int I, int Lead, Currency Value) {
  const int j = I + Lead - 1;
  if (Value > 0 && B.In(j)) B[j].X().*Field = Value;
}

// One per line, so that its fields are fixed offsets rather than member
// pointers read from the table at every use.
template <int n>
void AlligatorLine(TIndicatorContext& C, const TRunBars& B, int I, Currency X) {
  const TChartParam& p = C.P();
  constexpr const TAlligatorLine& l = AlligatorLines[size_t(n)];
  int j = 0;
  if (!ShiftPair(B.High, I, p.*l.Shift, j)) return;
  const int N = p.*l.Ave;
  const Currency before = B[j - 1].X().*l.Av;
  // The seed of a chain is the bar's own source value.
  switch (p.AveKD1) {
    case akSMA:
      B[j].X().*l.Av = AveSimple(C, N, I, p.AveKD, 0);
      break;
    case akEMA:
      B[j].X().*l.Av = CalcEma(N, X, X, before);
      break;
    case akRMA:
      B[j].X().*l.Av = CalcSmma(N, X, X, before);
      break;
    default:
      break;
  }
}

void Alligator(TIndicatorContext& C, const TRunBars& B, int I) {
  static_assert(AlligatorLines.size() == 3, "one call per line");
  const Currency x = AveValue(C, I, C.P().AveKD, 0);
  AlligatorLine<0>(C, B, I, x);
  AlligatorLine<1>(C, B, I, x);
  AlligatorLine<2>(C, B, I, x);
}

void FirstSet(TIndicatorContext& C, const TRunBars& B, TIchimokuState& St, int I) {
  const TChartParam& p = C.P();
  TData& bar = B[I];
  TDataIdx& barX = bar.X();
  Currency ten;  // 0 while its window is not full
  if (Midpoint(St.Ten, p.Ichi1, bar, ten)) barX.IchiTen = ten;
  Currency kij;
  if (Midpoint(St.Kij, p.Ichi2, bar, kij)) {
    barX.IchiKij = kij;
    barX.IchiTK = ten - kij;
    barX.IchiB = DivCurrDef(barX.IchiTK * 100, kij, Currency());
    PutLead<&TDataIdx::IchiSkA>(B, I, p.Ichi3, Mid(ten, kij));
  }
  Currency spanB;
  if (Midpoint(St.SkB, p.Ichi4, bar, spanB)) PutLead<&TDataIdx::IchiSkB>(B, I, p.Ichi3, spanB);
  for (size_t n = 0; n < LagShifts.size(); ++n) {
    int j = 0;
    if (!LeadIndex(B.High, I, p.*LagShifts[n], j)) continue;
    B[j].X().IchiCh[n + 1] = bar.Ed;
    if (n == 2) barX.IchiChIdx = j;
  }
}

void SecondSet(TIndicatorContext& C, const TRunBars& B, TIchimokuState& St, int I) {
  const TChartParam& p = C.P();
  TData& bar = B[I];
  TDataIdx& barX = bar.X();
  Currency ten;
  if (Midpoint(St.Ten2, p.Ichi21, bar, ten)) barX.Ichi2Ten = ten;
  Currency kij;
  if (Midpoint(St.Kij2, p.Ichi22, bar, kij)) {
    barX.Ichi2Kij = kij;
    PutLead<&TDataIdx::Ichi2SkA>(B, I, p.Ichi23, Mid(ten, kij));
  }
  Currency spanB;
  if (Midpoint(St.SkB2, p.Ichi24, bar, spanB)) PutLead<&TDataIdx::Ichi2SkB>(B, I, p.Ichi23, spanB);
  barX.Ichi2Ch = Currency();
  int j = 0;
  if (LeadIndex(B.High, I, p.Ichi25, j)) B[j].X().Ichi2Ch = bar.Ed;
}

void WilderTrend(TIndicatorContext& C, const TRunBars& B, int I) {
  if (I < 2 || !B.Priced(I - 1) || !B.Priced(I - 2)) return;
  TData& bar = B[I];
  TDataIdx& barX = bar.X();
  const TData& b1 = B[I - 1];
  const Currency c2 = B[I - 2].Ed;
  int s = b1.X().WdrCnt;
  if (s == 0) s = c2 <= b1.Ed ? 1 : -1;
  bool turned = false;
  if (s < 1) {
    // A down trend turns on a close at or above the limit.
    if (bar.Ed >= std::max(b1.Hi, c2)) {
      barX.WdrCnt = 1;
      AddWilder(C, I, false, bar.Hi, bar.Lo);
      turned = true;
    } else {
      barX.WdrCnt = s - 1;
    }
  } else if (bar.Ed > std::min(b1.Lo, c2)) {
    barX.WdrCnt = s + 1;
  } else {
    barX.WdrCnt = -1;
    AddWilder(C, I, true, bar.Hi, bar.Lo);
    turned = true;
  }
  if (turned) return;
  // The trend in force at the edges of the display.
  if (I == C.SIndex) AddWilder(C, I, barX.WdrCnt < 0, bar.Hi, bar.Lo);
  if (I == C.LastIdx) AddWilder(C, I, barX.WdrCnt > 0, bar.Hi, bar.Lo);
}

// Band lines over the bars before bar I: upper 1, lower 1, upper 2, lower
// 2, each window fed only once the one before is full.
void HighLowBands(TIndicatorContext& C, const TRunBars& B, TIchimokuState& St, int I, const TData& Prev, bool PrevOk) {
  const TChartParam& p = C.P();
  TData& bar = B[I];
  TDataIdx& barX = bar.X();
  barX.HLBndH1 = barX.HLBndM1 = barX.HLBndL1 = Currency();
  barX.HLBndH2 = barX.HLBndM2 = barX.HLBndL2 = Currency();
  if (!PrevOk) return;
  Currency refHi = Prev.Hi;
  Currency refLo = Prev.Lo;
  if (p.HLBndD == 1) {
    refHi = refLo = Prev.Ed;
  } else if (p.HLBndD == 2) {
    refHi = std::max(Prev.St, Prev.Ed);
    refLo = std::min(Prev.St, Prev.Ed);
  }
  // Written out line by line: each ring and field is then a fixed place.
  Currency hi, lo;
  if (!St.Bands[0].HL(p.HLBnd1, refHi, refLo, hi, lo)) return;
  barX.HLBndH1 = hi;
  if (!St.Bands[1].HL(p.HLBnd2, refHi, refLo, hi, lo)) return;
  barX.HLBndL1 = lo;
  if (!St.Bands[2].HL(p.HLBnd4, refHi, refLo, hi, lo)) return;
  barX.HLBndH2 = hi;
  if (!St.Bands[3].HL(p.HLBnd3, refHi, refLo, hi, lo)) return;
  barX.HLBndL2 = lo;
  barX.HLBndM1 = Mid(barX.HLBndH1, barX.HLBndL1);
  barX.HLBndM2 = Mid(barX.HLBndH2, barX.HLBndL2);
}

}  // namespace

TWilders& Wilders(TIndicatorContext& C) { return C.Pass.State<TIchimokuState>().Wilders; }

int AddWilder(TIndicatorContext& C, int I, bool AKind, Currency AHi, Currency ALo) {
  if (!C.IsItem(chiWdr) || !C.InDspRange(I)) return -1;
  TWilders& w = Wilders(C);
  w.push_back({I, AKind, AHi, ALo});
  return int(w.size()) - 1;
}

namespace {

// The leading spans land a few dozen bars ahead, on records the pass has
// not reached: each write would wait for its record and then its block.
// The waits are hidden in two steps: the record line holding the block's
// address is asked for 2 x Ahead bars on, and the block's lines Ahead bars
// on, when that address is already at hand (the values are untouched).
void PrefetchLead(const TRunBars& B, int J, Currency TDataIdx::*SkA, Currency TDataIdx::*SkB) {
  constexpr int Ahead = 8;
  if (B.In(J + 2 * Ahead)) __builtin_prefetch(B[J + 2 * Ahead].BlockLinks());
  if (!B.In(J + Ahead)) return;
  if (const TDataIdx* x = B[J + Ahead].IdxBlock()) {
    __builtin_prefetch(&(x->*SkA), 1);
    __builtin_prefetch(&(x->*SkB), 1);
  }
}

void PrefetchLeads(const TIndicatorContext& C, const TRunBars& B, int I) {
  const TChartParam& p = C.P();
  PrefetchLead(B, I + p.Ichi3 - 1, &TDataIdx::IchiSkA, &TDataIdx::IchiSkB);
  PrefetchLead(B, I + p.Ichi23 - 1, &TDataIdx::Ichi2SkA, &TDataIdx::Ichi2SkB);
}

}  // namespace

void IchimokuBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk) {
  const TRunBars bars(C);
  if (bars[I].Ed <= 0) return;
  PrefetchLeads(C, bars, I);
  TIchimokuState& st = C.Pass.State<TIchimokuState>();
  if (PrevOk) Alligator(C, bars, I);
  FirstSet(C, bars, st, I);
  SecondSet(C, bars, st, I);
  WilderTrend(C, bars, I);
  HighLowBands(C, bars, st, I, Prev, PrevOk);
}
