#include "indicators/pricelines/Ichimoku.h"

#include <algorithm>
#include <array>

#include "components/numbers/MoneyMath.h"
#include "indicators/IndicatorContext.h"
#include "indicators/IndicatorHelpers.h"
#include "indicators/WindowSums.h"
#include "indicators/oscillators/OscillatorMath.h"
#include "indicators/pricelines/StreamExtremes.h"

namespace {

// A line's window over a stream: its length's number there (-1: a length
// the window routines refuse, the window never fills) and the length.
struct TStreamLine {
  int Length = -1;
  int N = 0;
};

// The spans a bar places on other bars, written when the pass is at the
// bar they land on, into the block at hand: a write from the bar itself
// would go to a record a few dozen or hundred bars away, ahead (the
// leading spans) or behind (the lagging ones), and wait for it and its
// block. The pass walks every bar in order from its first one to the last
// of the data, so each span still lands where and with what it did.
//
// The leading spans of the bars the run passed are kept until the bar they
// land on: a span of bar I lands Lead - 1 bars on; slot I % Len holds the
// two spans of bar I (0 for none: a span at or below 0 is never written)
// for every bar from the run's first one on. A lead beyond 1..Len is
// written ahead from its bar as before. A copy takes the slots only where
// the run passed bars (a state reset to a blank one copies a few words).
struct TSpanPlaces {
  static constexpr int Len = 256;
  struct TPair {
    Currency A, B;
  };
  int First = -1;  // the run's first bar, -1 before it
  int Next = -1;   // the bar after the last one passed
  // Where the lagging spans that land on a bar come from: that bar plus
  // these (the five of the first set, the second set's), taken on the
  // run's first bar, and whether the second set's span lands before its
  // bar clears the field (a shift below -1).
  std::array<int64_t, 6> LagFrom{};
  bool LagBeforeClear = false;
  std::array<TPair, size_t(Len)> One, Two;  // the first set's, the second's

  TSpanPlaces() = default;
  TSpanPlaces(const TSpanPlaces& O) { *this = O; }
  TSpanPlaces& operator=(const TSpanPlaces& O) {
    if (this == &O) return *this;
    First = O.First;
    Next = O.Next;
    LagFrom = O.LagFrom;
    LagBeforeClear = O.LagBeforeClear;
    if (First >= 0) {
      One = O.One;
      Two = O.Two;
    }
    return *this;
  }
  ~TSpanPlaces() = default;

  static bool Kept(int Lead) { return Lead >= 1 && Lead <= Len; }
  static size_t Slot(int I) { return size_t(I) & size_t(Len - 1); }
  // Bar I is passed: the slots of a run start at its first bar (a walk
  // that skips bars starts them anew). True on the first bar.
  bool Pass(int I) {
    const bool first = I != Next;
    if (first) First = I;
    Next = I + 1;
    return first;
  }
};
static_assert((TSpanPlaces::Len & (TSpanPlaces::Len - 1)) == 0, "a power of two");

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
  TSpanPlaces Spans;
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

// The spans of bar I: kept for the bar they land on, or with a lead the
// slots do not hold written ahead now.
template <Currency TDataIdx::*FieldA, Currency TDataIdx::*FieldB>
[[gnu::always_inline]] inline void KeepLead(const TRunBars& B, int I, int Lead,
                                            std::array<TSpanPlaces::TPair, size_t(TSpanPlaces::Len)>& Slots,
                                            TSpanPlaces::TPair Spans) {
  if (TSpanPlaces::Kept(Lead)) {
    Slots[TSpanPlaces::Slot(I)] = Spans;
    return;
  }
  PutLead<FieldA>(B, I, Lead, Spans.A);
  PutLead<FieldB>(B, I, Lead, Spans.B);
}

// The spans that land on bar J (every bar of the run, after its own were
// kept): those of bar J - Lead + 1 where the run passed it.
template <Currency TDataIdx::*FieldA, Currency TDataIdx::*FieldB>
[[gnu::always_inline]] inline void LandLead(const TRunBars& B, int J, int Lead, int First,
                                            const std::array<TSpanPlaces::TPair, size_t(TSpanPlaces::Len)>& Slots) {
  const int from = J - Lead + 1;
  if (!TSpanPlaces::Kept(Lead) || from < First) return;
  const TSpanPlaces::TPair& s = Slots[TSpanPlaces::Slot(from)];
  if (s.A > 0) B[J].X().*FieldA = s.A;
  if (s.B > 0) B[J].X().*FieldB = s.B;
}

// The bar whose close a lagging span of shift S places on bar J: the bar I
// that LeadIndex(I, S) takes to J (in 64 bits: a shift is any whole
// number).
inline int64_t LagSource(int J, int S) {
  return S > 0 ? int64_t{J} + S - 1 : (S == 0 ? int64_t{J} : int64_t{J} + S + 1);
}

// The run's lagging places, on its first bar.
void TakeLagPlaces(const TChartParam& P, TSpanPlaces& S) {
  for (size_t n = 0; n < LagShifts.size(); ++n) S.LagFrom[n] = LagSource(0, P.*LagShifts[n]);
  S.LagFrom[5] = LagSource(0, P.Ichi25);
  S.LagBeforeClear = P.Ichi25 < -1;
}

// The closes the lagging spans read: the pass's close column while it is
// on (a plain array, where the bars ahead are records the pass has not
// reached), else the bars' own.
struct TLagCloses {
  const TRunBars& B;
  const Currency* Col;  // null without the column
  int First;            // the run's first bar
  // The close a lagging span of bar I placed: bar I placed spans where the
  // run passed it and it is priced (IchimokuBar stops at a bar without a
  // close).
  [[gnu::always_inline]] bool Of(int64_t I, Currency& V) const {
    if (uint64_t(I - First) > uint64_t(int64_t{B.High} - First)) return false;
    V = Col ? Col[size_t(I)] : B[int(I)].Ed;
    return V > 0;
  }
};

// The lagging spans that land on bar J (every bar of the run). The second
// set's span field is also the bar's own to clear: a priced bar set it to
// 0 before its span went out, so a span that landed on it before that (a
// shift below -1) is cleared, a later one stays.
// A priced bar's block is made by its own lines anyway, so it is taken
// once; a bar without prices gets one only where a span lands.
template <bool Priced>
[[gnu::always_inline]] inline void LandLags(const TRunBars& B, const TLagCloses& L, const TSpanPlaces& S, int J) {
  TData& bar = B[J];
  TDataIdx* x = Priced ? &bar.X() : nullptr;
  const auto at = [&]() -> TDataIdx& { return Priced ? *x : bar.X(); };
  Currency v;
  for (size_t n = 0; n < LagShifts.size(); ++n)
    if (L.Of(int64_t{J} + S.LagFrom[n], v)) at().IchiCh[n + 1] = v;
  const bool landed = L.Of(int64_t{J} + S.LagFrom[5], v);
  if (Priced && (S.LagBeforeClear || !landed))
    at().Ichi2Ch = Currency();
  else if (landed)
    at().Ichi2Ch = v;
}

// The lagging spans that land before the run's first bar F, from the bars
// of the run a shift above 1 reaches back from (on the first bar).
void LandLagsBefore(const TIndicatorContext& C, const TRunBars& B, const TLagCloses& L, int F) {
  const TChartParam& p = C.P();
  Currency v;
  const auto before = [&](int S, auto&& Put) {
    if (S <= 1) return;
    for (int j = int(std::max<int64_t>(0, int64_t{F} - S + 1)); j < F; ++j)
      if (L.Of(LagSource(j, S), v)) Put(B[j].X());
  };
  for (size_t n = 0; n < LagShifts.size(); ++n) before(p.*LagShifts[n], [&](TDataIdx& x) { x.IchiCh[n + 1] = v; });
  before(p.Ichi25, [&](TDataIdx& x) { x.Ichi2Ch = v; });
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
  TSpanPlaces::TPair lead;
  if (Midpoint(St, St.Kij, kij)) {
    barX.IchiKij = kij;
    barX.IchiTK = ten - kij;
    barX.IchiB = DivCurrDef(barX.IchiTK * 100, kij, Currency());
    lead.A = Mid(ten, kij);
  }
  Midpoint(St, St.SkB, lead.B);
  KeepLead<&TDataIdx::IchiSkA, &TDataIdx::IchiSkB>(B, I, p.Ichi3, St.Spans.One, lead);
  // The lagging spans land from their bars (LandLags); the third one's
  // place is the bar's own field.
  if (int j = 0; LeadIndex(B.High, I, p.*LagShifts[2], j)) barX.IchiChIdx = j;
}

void SecondSet(TIndicatorContext& C, const TRunBars& B, TIchimokuState& St, int I) {
  const TChartParam& p = C.P();
  TData& bar = B[I];
  TDataIdx& barX = bar.X();
  Currency ten;
  if (Midpoint(St, St.Ten2, ten)) barX.Ichi2Ten = ten;
  Currency kij;
  TSpanPlaces::TPair lead;
  if (Midpoint(St, St.Kij2, kij)) {
    barX.Ichi2Kij = kij;
    lead.A = Mid(ten, kij);
  }
  Midpoint(St, St.SkB2, lead.B);
  KeepLead<&TDataIdx::Ichi2SkA, &TDataIdx::Ichi2SkB>(B, I, p.Ichi23, St.Spans.Two, lead);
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
  if (!TSpanPlaces::Kept(p.Ichi3)) PrefetchLead(B, I + p.Ichi3 - 1, &TDataIdx::IchiSkA, &TDataIdx::IchiSkB);
  if (!TSpanPlaces::Kept(p.Ichi23)) PrefetchLead(B, I + p.Ichi23 - 1, &TDataIdx::Ichi2SkA, &TDataIdx::Ichi2SkB);
  PrefetchLead(B, I + p.AveK1S, &TDataIdx::AvK1, &TDataIdx::AvK1);
  PrefetchLead(B, I + p.AveK2S, &TDataIdx::AvK2, &TDataIdx::AvK2);
  PrefetchLead(B, I + p.AveK3S, &TDataIdx::AvK3, &TDataIdx::AvK3);
}

// The leading spans that land on bar I.
void LandLeads(const TIndicatorContext& C, const TRunBars& B, const TSpanPlaces& L, int I) {
  const TChartParam& p = C.P();
  LandLead<&TDataIdx::IchiSkA, &TDataIdx::IchiSkB>(B, I, p.Ichi3, L.First, L.One);
  LandLead<&TDataIdx::Ichi2SkA, &TDataIdx::Ichi2SkB>(B, I, p.Ichi23, L.First, L.Two);
}

}  // namespace

void IchimokuBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk) {
  const TRunBars bars(C);
  TIchimokuState& st = C.Pass.State<TIchimokuState>();
  TSpanPlaces& spans = st.Spans;
  const bool first = spans.Pass(I);
  const TWindowSums& sums = C.Pass.State<TWindowSums>();
  const TLagCloses closes{bars, sums.On && sums.Closes.size() == size_t(bars.High) + 1 ? sums.Closes.data() : nullptr,
                          spans.First};
  if (first) [[unlikely]] {
    TakeLagPlaces(C.P(), spans);
    LandLagsBefore(C, bars, closes, I);
  }
  if (bars[I].Ed <= 0) {
    // No spans of its own; those of other bars still land here.
    spans.One[TSpanPlaces::Slot(I)] = spans.Two[TSpanPlaces::Slot(I)] = {};
    LandLeads(C, bars, spans, I);
    LandLags<false>(bars, closes, spans, I);
    return;
  }
  PrefetchPlaces(C, bars, I);
  if (!st.Ready) [[unlikely]]
    TakeLengths(C.P(), st);
  if (PrevOk) Alligator(C, bars, I);
  st.Prices.Push(bars[I].Hi, bars[I].Lo);
  FirstSet(C, bars, st, I);
  SecondSet(C, bars, st, I);
  LandLeads(C, bars, spans, I);
  LandLags<true>(bars, closes, spans, I);
  WilderTrend(C, bars, I);
  HighLowBands(C, bars, st, I, Prev, PrevOk);
}
