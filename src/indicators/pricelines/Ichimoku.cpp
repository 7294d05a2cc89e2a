#include "indicators/pricelines/Ichimoku.h"

#include <algorithm>
#include <array>

#include "components/numbers/MoneyMath.h"
#include "indicators/IndicatorContext.h"
#include "indicators/IndicatorHelpers.h"
#include "indicators/oscillators/OscillatorMath.h"
#include "indicators/pricelines/StreamExtremes.h"

namespace {

// A line's window over a stream: its length's number there (-1: a length
// the window routines refuse, the window never fills) and the length.
struct TStreamLine {
  int Length = -1;
  int N = 0;
};

// The high-low windows of one run and the turning points it found. The six
// Ichimoku lines take their windows over one stream (the priced bars' highs
// and lows), the four band lines over another (the reference prices of the
// bar before); the lengths are the run's, taken on its first bar.
struct TIchimokuState {
  bool Ready = false;
  TStreamLine Ten, Kij, SkB;     // first set
  TStreamLine Ten2, Kij2, SkB2;  // second set
  std::array<TStreamLine, 4> Bands;
  std::array<int64_t, 4> BandPairs{};  // pairs each band line took
  TStreamExtremes<6> Prices;
  TStreamExtremes<4> Refs;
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

template <size_t Lengths>
TStreamLine AddLine(TStreamExtremes<Lengths>& S, int N) {
  return {S.AddLength(N), N};
}

// The window routines' extremes of a line that took Pairs pairs: nothing
// before its window is full, the highest never below 0 and the lowest never
// above NoLevelValue.
template <size_t Lengths>
[[gnu::always_inline]] inline bool LineHL(const TStreamExtremes<Lengths>& S, TStreamLine L, int64_t Pairs, Currency& Hi,
                                          Currency& Lo) {
  if (L.Length < 0 || Pairs < L.N) return false;
  Hi = std::max(S.High(L.Length), Currency());
  Lo = std::min(S.Low(L.Length), NoLevelValue);
  return true;
}

// The midpoint of the last N highs and lows once N priced bars entered.
// Inlined: six windows a bar take it.
[[gnu::always_inline]] inline bool Midpoint(const TIchimokuState& St, TStreamLine L, Currency& Out) {
  Currency hi, lo;
  if (!LineHL(St.Prices, L, St.Prices.Count(), hi, lo)) return false;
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
  if (Midpoint(St, St.Ten, ten)) barX.IchiTen = ten;
  Currency kij;
  if (Midpoint(St, St.Kij, kij)) {
    barX.IchiKij = kij;
    barX.IchiTK = ten - kij;
    barX.IchiB = DivCurrDef(barX.IchiTK * 100, kij, Currency());
    PutLead<&TDataIdx::IchiSkA>(B, I, p.Ichi3, Mid(ten, kij));
  }
  Currency spanB;
  if (Midpoint(St, St.SkB, spanB)) PutLead<&TDataIdx::IchiSkB>(B, I, p.Ichi3, spanB);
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
  if (Midpoint(St, St.Ten2, ten)) barX.Ichi2Ten = ten;
  Currency kij;
  if (Midpoint(St, St.Kij2, kij)) {
    barX.Ichi2Kij = kij;
    PutLead<&TDataIdx::Ichi2SkA>(B, I, p.Ichi23, Mid(ten, kij));
  }
  Currency spanB;
  if (Midpoint(St, St.SkB2, spanB)) PutLead<&TDataIdx::Ichi2SkB>(B, I, p.Ichi23, spanB);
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

// Band line K takes the pair just pushed.
[[gnu::always_inline]] inline bool BandHL(TIchimokuState& St, size_t K, Currency& Hi, Currency& Lo) {
  return LineHL(St.Refs, St.Bands[K], ++St.BandPairs[K], Hi, Lo);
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
  St.Refs.Push(refHi, refLo);
  // Written out line by line: each line and field is then a fixed place.
  Currency hi, lo;
  if (!BandHL(St, 0, hi, lo)) return;
  barX.HLBndH1 = hi;
  if (!BandHL(St, 1, hi, lo)) return;
  barX.HLBndL1 = lo;
  if (!BandHL(St, 2, hi, lo)) return;
  barX.HLBndH2 = hi;
  if (!BandHL(St, 3, hi, lo)) return;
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

// How many bars before a write away from the bar its place is asked for.
constexpr int PlaceAhead = 8;

// The leading spans land a few dozen bars ahead, on records the pass has
// not reached: each write would wait for its record and then its block.
// The waits are hidden in two steps: the record line holding the block's
// address is asked for 2 x PlaceAhead bars on, and the block's lines
// PlaceAhead bars on, when that address is already at hand (the values are
// untouched). The alligator's shifted lines land a few bars ahead likewise.
void PrefetchLead(const TRunBars& B, int J, Currency TDataIdx::*SkA, Currency TDataIdx::*SkB) {
  if (B.In(J + 2 * PlaceAhead)) __builtin_prefetch(B[J + 2 * PlaceAhead].BlockLinks());
  if (!B.In(J + PlaceAhead)) return;
  if (const TDataIdx* x = B[J + PlaceAhead].IdxBlock()) {
    __builtin_prefetch(&(x->*SkA), 1);
    __builtin_prefetch(&(x->*SkB), 1);
  }
}

// The lagging spans land up to a few hundred bars back, on records the pass
// left long ago: the line with the block's address of the record a span of
// the bar PlaceAhead on lands on is asked for now. (Their block lines asked
// for too gained nothing measurable.)
void PrefetchLag(const TRunBars& B, int I, int Shift) {
  int j = 0;
  if (LeadIndex(B.High, I + PlaceAhead, Shift, j)) __builtin_prefetch(B[j].BlockLinks());
}

// The run's window lengths, on its first priced bar.
void TakeLengths(const TChartParam& P, TIchimokuState& St) {
  St.Ten = AddLine(St.Prices, P.Ichi1);
  St.Kij = AddLine(St.Prices, P.Ichi2);
  St.SkB = AddLine(St.Prices, P.Ichi4);
  St.Ten2 = AddLine(St.Prices, P.Ichi21);
  St.Kij2 = AddLine(St.Prices, P.Ichi22);
  St.SkB2 = AddLine(St.Prices, P.Ichi24);
  St.Bands = {AddLine(St.Refs, P.HLBnd1), AddLine(St.Refs, P.HLBnd2), AddLine(St.Refs, P.HLBnd4),
              AddLine(St.Refs, P.HLBnd3)};
  St.Ready = true;
}

void PrefetchPlaces(const TIndicatorContext& C, const TRunBars& B, int I) {
  const TChartParam& p = C.P();
  PrefetchLead(B, I + p.Ichi3 - 1, &TDataIdx::IchiSkA, &TDataIdx::IchiSkB);
  PrefetchLead(B, I + p.Ichi23 - 1, &TDataIdx::Ichi2SkA, &TDataIdx::Ichi2SkB);
  PrefetchLead(B, I + p.AveK1S, &TDataIdx::AvK1, &TDataIdx::AvK1);
  PrefetchLead(B, I + p.AveK2S, &TDataIdx::AvK2, &TDataIdx::AvK2);
  PrefetchLead(B, I + p.AveK3S, &TDataIdx::AvK3, &TDataIdx::AvK3);
  for (int TChartParam::*const shift : LagShifts) PrefetchLag(B, I, p.*shift);
  PrefetchLag(B, I, p.Ichi25);
}

}  // namespace

void IchimokuBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk) {
  const TRunBars bars(C);
  if (bars[I].Ed <= 0) return;
  PrefetchPlaces(C, bars, I);
  TIchimokuState& st = C.Pass.State<TIchimokuState>();
  if (!st.Ready) [[unlikely]]
    TakeLengths(C.P(), st);
  if (PrevOk) Alligator(C, bars, I);
  st.Prices.Push(bars[I].Hi, bars[I].Lo);
  FirstSet(C, bars, st, I);
  SecondSet(C, bars, st, I);
  WilderTrend(C, bars, I);
  HighLowBands(C, bars, st, I, Prev, PrevOk);
}
