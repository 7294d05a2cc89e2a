#include "indicators/pricelines/Ichimoku.h"

#include <algorithm>
#include <array>

#include "components/numbers/MoneyMath.h"
#include "indicators/IndicatorContext.h"
#include "indicators/IndicatorHelpers.h"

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
  Currency TData::*Av;
};

constexpr std::array<TAlligatorLine, 3> AlligatorLines{{
    {&TChartParam::AveK1, &TChartParam::AveK1S, &TData::AvK1},
    {&TChartParam::AveK2, &TChartParam::AveK2S, &TData::AvK2},
    {&TChartParam::AveK3, &TChartParam::AveK3S, &TData::AvK3},
}};

constexpr std::array<int TChartParam::*, 5> LagShifts{&TChartParam::IchiC1, &TChartParam::IchiC2, &TChartParam::IchiC3,
                                                      &TChartParam::IchiC4, &TChartParam::IchiC5};

Currency Mid(Currency Hi, Currency Lo) { return Currency::FromRaw(Currency::DivRoundEven(Hi.Raw() + Lo.Raw(), 2)); }

// The midpoint of the last N highs and lows once N priced bars entered.
bool Midpoint(TIndicatorRingHL& Ring, int N, const TData& Bar, Currency& Out) {
  Currency hi, lo;
  if (!Ring.HL(N, Bar.Hi, Bar.Lo, hi, lo)) return false;
  Out = Mid(hi, lo);
  return true;
}

// A leading span of bar I lands on bar I + Lead - 1 when it exists.
void PutLead(TIndicatorContext& C, int I, int Lead, Currency TData::*Field, Currency Value) {
  const int j = I + Lead - 1;
  if (Value > 0 && C.InData(j)) C.Bar(j).*Field = Value;
}

void Alligator(TIndicatorContext& C, int I, const TData& Prev) {
  const TChartParam& p = C.P();
  const Currency x = AveValue(C, I, p.AveKD, 0);
  for (const TAlligatorLine& l : AlligatorLines) {
    int j = 0;
    if (!ShiftPair(C, I, p.*l.Shift, j)) continue;
    const int N = p.*l.Ave;
    const Currency before = C.Bar(j - 1).*l.Av;
    // The seed of a chain is the bar's own source value.
    switch (p.AveKD1) {
      case akSMA:
        C.Bar(j).*l.Av = AveSimple(C, N, I, p.AveKD, 0);
        break;
      case akEMA:
        C.Bar(j).*l.Av = CalcEma(N, x, x, before);
        break;
      case akRMA:
        C.Bar(j).*l.Av = CalcSmma(N, x, x, before);
        break;
      default:
        break;
    }
  }
}

void FirstSet(TIndicatorContext& C, TIchimokuState& St, int I) {
  const TChartParam& p = C.P();
  TData& bar = C.Bar(I);
  Currency ten;  // 0 while its window is not full
  if (Midpoint(St.Ten, p.Ichi1, bar, ten)) bar.IchiTen = ten;
  Currency kij;
  if (Midpoint(St.Kij, p.Ichi2, bar, kij)) {
    bar.IchiKij = kij;
    bar.IchiTK = ten - kij;
    bar.IchiB = DivCurrDef(bar.IchiTK * 100, kij, Currency());
    PutLead(C, I, p.Ichi3, &TData::IchiSkA, Mid(ten, kij));
  }
  Currency spanB;
  if (Midpoint(St.SkB, p.Ichi4, bar, spanB)) PutLead(C, I, p.Ichi3, &TData::IchiSkB, spanB);
  for (size_t n = 0; n < LagShifts.size(); ++n) {
    int j = 0;
    if (!LeadIndex(C, I, p.*LagShifts[n], j)) continue;
    C.Bar(j).IchiCh[n + 1] = bar.Ed;
    if (n == 2) bar.IchiChIdx = j;
  }
}

void SecondSet(TIndicatorContext& C, TIchimokuState& St, int I) {
  const TChartParam& p = C.P();
  TData& bar = C.Bar(I);
  Currency ten;
  if (Midpoint(St.Ten2, p.Ichi21, bar, ten)) bar.Ichi2Ten = ten;
  Currency kij;
  if (Midpoint(St.Kij2, p.Ichi22, bar, kij)) {
    bar.Ichi2Kij = kij;
    PutLead(C, I, p.Ichi23, &TData::Ichi2SkA, Mid(ten, kij));
  }
  Currency spanB;
  if (Midpoint(St.SkB2, p.Ichi24, bar, spanB)) PutLead(C, I, p.Ichi23, &TData::Ichi2SkB, spanB);
  bar.Ichi2Ch = Currency();
  int j = 0;
  if (LeadIndex(C, I, p.Ichi25, j)) C.Bar(j).Ichi2Ch = bar.Ed;
}

void WilderTrend(TIndicatorContext& C, int I) {
  if (I < 2 || !C.Priced(I - 1) || !C.Priced(I - 2)) return;
  TData& bar = C.Bar(I);
  const TData& b1 = C.Bar(I - 1);
  const Currency c2 = C.Bar(I - 2).Ed;
  int s = b1.WdrCnt;
  if (s == 0) s = c2 <= b1.Ed ? 1 : -1;
  bool turned = false;
  if (s < 1) {
    // A down trend turns on a close at or above the limit.
    if (bar.Ed >= std::max(b1.Hi, c2)) {
      bar.WdrCnt = 1;
      AddWilder(C, I, false, bar.Hi, bar.Lo);
      turned = true;
    } else {
      bar.WdrCnt = s - 1;
    }
  } else if (bar.Ed > std::min(b1.Lo, c2)) {
    bar.WdrCnt = s + 1;
  } else {
    bar.WdrCnt = -1;
    AddWilder(C, I, true, bar.Hi, bar.Lo);
    turned = true;
  }
  if (turned) return;
  // The trend in force at the edges of the display.
  if (I == C.SIndex) AddWilder(C, I, bar.WdrCnt < 0, bar.Hi, bar.Lo);
  if (I == C.LastIdx) AddWilder(C, I, bar.WdrCnt > 0, bar.Hi, bar.Lo);
}

// Band lines over the bars before bar I: upper 1, lower 1, upper 2, lower
// 2, each window fed only once the one before is full.
void HighLowBands(TIndicatorContext& C, TIchimokuState& St, int I, const TData& Prev, bool PrevOk) {
  const TChartParam& p = C.P();
  TData& bar = C.Bar(I);
  bar.HLBndH1 = bar.HLBndM1 = bar.HLBndL1 = Currency();
  bar.HLBndH2 = bar.HLBndM2 = bar.HLBndL2 = Currency();
  if (!PrevOk) return;
  Currency refHi = Prev.Hi;
  Currency refLo = Prev.Lo;
  if (p.HLBndD == 1) {
    refHi = refLo = Prev.Ed;
  } else if (p.HLBndD == 2) {
    refHi = std::max(Prev.St, Prev.Ed);
    refLo = std::min(Prev.St, Prev.Ed);
  }
  struct TLine {
    int N;
    bool Upper;
    Currency TData::*Field;
  };
  const std::array<TLine, 4> lines{{{p.HLBnd1, true, &TData::HLBndH1},
                                    {p.HLBnd2, false, &TData::HLBndL1},
                                    {p.HLBnd4, true, &TData::HLBndH2},
                                    {p.HLBnd3, false, &TData::HLBndL2}}};
  for (size_t k = 0; k < lines.size(); ++k) {
    Currency hi, lo;
    if (!St.Bands[k].HL(lines[k].N, refHi, refLo, hi, lo)) return;
    bar.*lines[k].Field = lines[k].Upper ? hi : lo;
  }
  bar.HLBndM1 = Mid(bar.HLBndH1, bar.HLBndL1);
  bar.HLBndM2 = Mid(bar.HLBndH2, bar.HLBndL2);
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
// not reached: each write would wait for its record's line. Asking for the
// lines of the bars a few steps further on hides that wait (the values are
// untouched).
void PrefetchLeads(const TIndicatorContext& C, int I) {
  constexpr int Ahead = 8;
  const TChartParam& p = C.P();
  const int j1 = I + p.Ichi3 - 1 + Ahead, j2 = I + p.Ichi23 - 1 + Ahead;
  if (C.InData(j1)) {
    const TData& b = C.Bar(j1);
    __builtin_prefetch(&b.IchiSkA, 1);
    __builtin_prefetch(&b.IchiSkB, 1);
  }
  if (C.InData(j2)) {
    const TData& b = C.Bar(j2);
    __builtin_prefetch(&b.Ichi2SkA, 1);
    __builtin_prefetch(&b.Ichi2SkB, 1);
  }
}

}  // namespace

void IchimokuBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk) {
  if (C.Bar(I).Ed <= 0) return;
  PrefetchLeads(C, I);
  TIchimokuState& st = C.Pass.State<TIchimokuState>();
  if (PrevOk) Alligator(C, I, Prev);
  FirstSet(C, st, I);
  SecondSet(C, st, I);
  WilderTrend(C, I);
  HighLowBands(C, st, I, Prev, PrevOk);
}
