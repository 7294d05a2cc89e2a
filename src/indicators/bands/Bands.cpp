#include "indicators/bands/Bands.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "indicators/IndicatorHelpers.h"
#include "indicators/WindowSums.h"
#include "indicators/bands/BandSquareSums.h"
#include "indicators/oscillators/MacdStc.h"
#include "indicators/oscillators/OscillatorMath.h"

namespace {

// The pass's columns and their square sums (taken only while the columns
// are on), looked up once a bar for the six bands that read them.
struct TBandColumns {
  const TWindowSums& Cols;
  TBandSquareSums* Squares;
};

// BandDeviation over the pass's close (K 0) or typical-price (K 1) column:
// from the whole-number window sums where they decide the rounding, else by
// the floating loop over the column. Inlined at its two calls (six a bar):
// the call's register saves cost about as much as the sums' quotient.
// Band is the band's place among the pass's six (its mean's divisor).
[[gnu::always_inline]] inline Currency PassDeviation(const TBandColumns& B, size_t Band, int K, int N, int I,
                                                     Currency Mid) {
  Currency var;
  if (const TSquarePrefix* s = B.Squares->Of(B.Cols, K, I - N + 1, I);
      s && N >= 1 &&
      ExactBandVariance(*s, N, I, Mid, B.Squares->MeanDivisors[Band].Of(int64_t{N} * Currency::Scale), var))
    return MoneyRoot(var);
  const Currency* col = K == 1 ? B.Cols.Typicals.data() : B.Cols.Closes.data();
  return BandDeviation(N, I, Mid, [col](int j) { return col[size_t(j)]; });
}

// The middle lines and deviations of the bands that the whole-number window
// sums decide, taken for all six bands ahead of their steps: the square
// roots, the longest wait of a band's step, then follow one another instead
// of each waiting between the other steps of its band. Nothing here throws
// or writes a bar, so the bands' steps keep their order of writes. Plan is
// the pass's plan of its bands, null outside a pass's sums.
struct TBandsAhead {
  static constexpr size_t Count = TBandSquareSums::BandCount;
  std::array<Currency, Count> Mid, Sg;
  std::array<bool, Count> Held{};
  const TBandPlan* Plan = nullptr;
};

// The simple averages of the planned bands' windows of column K ending at
// bar I (a band's middle line by mode 0) and the mean squares around them
// into Var, for the bands whose window is open on bar I (N < I): the
// averages from the windows' sums that the prefix sums hold for the
// deviations anyway, the sums the average routine adds up (money adds
// exactly, and no sum within the sums' bound leaves 64 bits), divided as it
// divides. The sums are grown once for the widest window, which holds every
// narrower one ending at the same bar; and where that window's values and
// any average of them (no larger than the largest value) keep the squares
// below 2^63, every band takes the 64-bit form without its own test. Held
// stays false where the sums do not hold the windows or the floating loop
// must decide a variance; the band's step then takes it.
[[gnu::always_inline]] inline void AheadColumn(const TBandColumns& B, const TBandPlan& Plan, int K, int I,
                                               TBandsAhead& A, std::array<Currency, TBandsAhead::Count>& Var) {
  int widest = Plan.Widest[size_t(K)];
  if (widest == 0) return;
  const size_t from = Plan.From[size_t(K)];
  size_t to = Plan.To[size_t(K)];
  if (I <= widest) {
    // The pass's first bars: the windows open so far, the narrowest ones.
    while (to > from && Plan.Entries[to - 1].N >= I) --to;
    if (to == from) return;
    widest = Plan.Entries[to - 1].N;
  }
  const TSquarePrefix* s = B.Squares->Of(B.Cols, K, I - widest + 1, I);
  if (!s || !s->Fits || !s->Holds(I - widest + 1, I)) return;
  const size_t last = size_t(I - s->Base) + 1;
  const __int128* p1 = s->P1.data();
  const __int128* p2 = s->P2.data();
  const auto take = [&A](size_t Band, Currency Mid, bool Held) {
    if (!Held) return;
    A.Mid[Band] = Mid;
    A.Held[Band] = true;
  };
  if (BandSquaresFit64(s->MaxAbs, static_cast<int64_t>(s->MaxAbs), widest)) [[likely]] {
    // Modulo 2^64: the low halves of the sums suffice.
    const auto x1 = uint64_t(p1[last]), x2 = uint64_t(p2[last]);
    for (size_t e = from; e < to; ++e) {
      const TBandPlan::TEntry& x = Plan.Entries[e];
      const size_t first = last - size_t(x.N);
      const uint64_t sx = x1 - uint64_t(p1[first]);
      const uint64_t sxx = x2 - uint64_t(p2[first]);
      // The sum lies within 2^62: its low half is the sum itself.
      const Currency mid = DivWhole(Currency::FromRaw(static_cast<int64_t>(sx)), x.Window);
      const auto um = uint64_t(mid.Raw());
      take(x.Band, mid, RoundBandMean64(sxx - 2 * um * sx + uint64_t(x.N) * (um * um), x.N, x.Den, Var[x.Band]));
    }
    return;
  }
  for (size_t e = from; e < to; ++e) {
    const TBandPlan::TEntry& x = Plan.Entries[e];
    const size_t first = last - size_t(x.N);
    const Currency mid = DivWhole(Currency::FromRaw(static_cast<int64_t>(p1[last] - p1[first])), x.Window);
    take(x.Band, mid, HeldBandVariance(*s, x.N, I, mid.Raw(), x.Den, Var[x.Band]));
  }
}

// The fields and keys of one of the two Bollinger bands.
struct TBollinger {
  int TChartParam::*Period;
  int TChartParam::*Price;  // 1 the typical price, else the close
  int TChartParam::*Mode;
  Currency TDataIdx::*Mid;
  Currency TDataIdx::*Sg;
  Currency TDataIdx::*Up1;
  Currency TDataIdx::*Lo1;
  Currency TDataIdx::*B;
  Currency TDataIdx::*Up3;  // null for band B
  Currency TDataIdx::*Lo3;
  Currency TBandsState::*SgMax;
  Currency TBandsState::*SgMin;
};

constexpr TBollinger BandA{&TChartParam::BoriA1, &TChartParam::BoriAD, &TChartParam::BoriAM,   &TDataIdx::BoAMid,
                           &TDataIdx::BoASg,     &TDataIdx::BoAUp1,    &TDataIdx::BoALo1,      &TDataIdx::BoAB,
                           &TDataIdx::BoAUp3,    &TDataIdx::BoALo3,    &TBandsState::BoASgMax, &TBandsState::BoASgMin};
constexpr TBollinger BandB{
    &TChartParam::BoriB1,   &TChartParam::BoriBD,  &TChartParam::BoriBM, &TDataIdx::BoBMid, &TDataIdx::BoBSg,
    &TDataIdx::BoBUp1,      &TDataIdx::BoBLo1,     &TDataIdx::BoBB,      nullptr,           nullptr,
    &TBandsState::BoBSgMax, &TBandsState::BoBSgMin};

// One per band, so that its fields are fixed offsets rather than member
// pointers read at every use.
template <const TBollinger& F, size_t Band>
void Bollinger(TIndicatorContext& C, const TRunBars& Bars, const TBandColumns& B, const TBandsAhead& A, TBandsState& S,
               int I, const TData& Prev) {
  const TChartParam& p = C.P();
  const int n = p.*F.Period;
  const int kind = p.*F.Price;
  const int mode = p.*F.Mode;
  TData& b = Bars[I];
  TDataIdx& bX = b.X();
  Currency mid, sg;
  if (A.Held[Band]) {
    mid = A.Mid[Band];
    sg = A.Sg[Band];
    bX.*F.Mid = mid;
    bX.*F.Sg = sg;
  } else {
    const Currency x = StcPrice(Bars, I, kind);
    if (!AveByMode(C, mode, n, I, GetPriceDsp(kind), x, x, Prev.X().*F.Mid, mid)) return;
    bX.*F.Mid = mid;
    if (n < I) {
      if (B.Cols.On)
        bX.*F.Sg = PassDeviation(B, Band, kind == 1 ? 1 : 0, n, I, mid);
      else
        bX.*F.Sg = BandDeviation(n, I, mid, [&C, kind](int j) { return StcPrice(C, j, kind); });
    }
    sg = bX.*F.Sg;
  }
  bX.*F.Up1 = mid + sg;
  bX.*F.Lo1 = mid - sg;
  if constexpr (F.Up3 != nullptr) {
    bX.*F.Up3 = mid + sg * 3;
    bX.*F.Lo3 = mid - sg * 3;
  }
  bX.*F.B = Div4(b.Ed - mid, sg, Prev.X().*F.B);
  if (C.InDspRange(I) && sg > Currency()) {
    S.*F.SgMax = MaxCurr(S.*F.SgMax, sg);
    S.*F.SgMin = MinCurr(S.*F.SgMin, sg);
  }
}

// One group of the four-band set.
struct TBand4 {
  int TChartParam::*Mode;
  int TChartParam::*Period;
  Currency TChartParam::*Width;
  Currency TDataIdx::*Up;
  Currency TDataIdx::*Mid;
  Currency TDataIdx::*Lo;
};

constexpr TBand4 Bands4[] = {
    {&TChartParam::Bo4AvA, &TChartParam::Bo4KiA, &TChartParam::Bo4SiA, &TDataIdx::Bo4AUp, &TDataIdx::Bo4AMid,
     &TDataIdx::Bo4ALo},
    {&TChartParam::Bo4AvB, &TChartParam::Bo4KiB, &TChartParam::Bo4SiB, &TDataIdx::Bo4BUp, &TDataIdx::Bo4BMid,
     &TDataIdx::Bo4BLo},
    {&TChartParam::Bo4AvC, &TChartParam::Bo4KiC, &TChartParam::Bo4SiC, &TDataIdx::Bo4CUp, &TDataIdx::Bo4CMid,
     &TDataIdx::Bo4CLo},
    {&TChartParam::Bo4AvD, &TChartParam::Bo4KiD, &TChartParam::Bo4SiD, &TDataIdx::Bo4DUp, &TDataIdx::Bo4DMid,
     &TDataIdx::Bo4DLo},
};

// One per group, as Bollinger.
template <size_t k>
void Band4(TIndicatorContext& C, const TRunBars& Bars, const TBandColumns& B, const TBandsAhead& A, int I,
           const TData& Prev) {
  constexpr const TBand4& F = Bands4[k];
  const TChartParam& p = C.P();
  const int n = p.*F.Period;
  const int mode = p.*F.Mode;
  TData& b = Bars[I];
  TDataIdx& bX = b.X();
  Currency mid, sg;
  if (A.Held[2 + k]) {
    mid = A.Mid[2 + k];
    sg = A.Sg[2 + k];
  } else {
    AveByMode(C, mode, n, I, 0, b.Ed, Prev.Ed, Prev.X().*F.Mid, mid);  // any other mode: 0
    if (n >= I || n < 1) return;
    sg = B.Cols.On ? PassDeviation(B, 2 + k, 0, n, I, mid)
                   : BandDeviation(n, I, mid, [&C](int j) { return C.Bar(j).Ed; });
  }
  const int64_t whole = A.Plan ? A.Plan->WholeWidth[2 + k] : 0;
  const Currency w = whole != 0 ? sg * whole : p.*F.Width * sg;
  bX.*F.Mid = mid;
  bX.*F.Up = mid + w;
  bX.*F.Lo = mid - w;
}

// The plan of the pass's bands: those whose middle line is the simple
// average (mode 0) of a window the sums can hold.
const TBandPlan& PlanOf(TBandSquareSums& S, const TChartParam& P, uint64_t Opening) {
  TBandPlan& plan = S.Plan;
  if (plan.Opening == Opening) [[likely]]
    return plan;
  plan.Clear(Opening);
  const auto add = [&plan](size_t Band, int Mode, int N, int K) {
    if (Mode == 0 && N >= 1 && N <= BandSumMaxWindow) plan.Add(Band, K, N);
  };
  add(0, P.BoriAM, P.BoriA1, P.BoriAD == 1 ? 1 : 0);
  add(1, P.BoriBM, P.BoriB1, P.BoriBD == 1 ? 1 : 0);
  for (size_t k = 0; k < std::size(Bands4); ++k) {
    add(2 + k, P.*Bands4[k].Mode, P.*Bands4[k].Period, 0);
    const int64_t width = (P.*Bands4[k].Width).Raw();
    if (width % Currency::Scale == 0) plan.WholeWidth[2 + k] = width / Currency::Scale;
  }
  plan.Close();
  return plan;
}

}  // namespace

void BollingerBar(TIndicatorContext& C, int I, const TData& Prev, bool) {
  const TRunBars bars(C);
  if (bars[I].Ed <= Currency()) return;
  TBandsState& s = C.Pass.State<TBandsState>();
  const TWindowSums& w = C.Pass.State<TWindowSums>();
  const TBandColumns cols{w, w.On ? &C.Pass.State<TBandSquareSums>() : nullptr};
  static_assert(std::size(Bands4) == 4 && TBandSquareSums::BandCount == 6, "one call per group, a divisor per band");
  TBandsAhead ahead;
  if (w.On) {
    const TBandPlan& plan = PlanOf(*cols.Squares, C.P(), w.Opening);
    ahead.Plan = &plan;
    std::array<Currency, TBandsAhead::Count> var;
    AheadColumn(cols, plan, 0, I, ahead, var);
    AheadColumn(cols, plan, 1, I, ahead, var);
    for (size_t k = 0; k < TBandsAhead::Count; ++k)
      if (ahead.Held[k]) ahead.Sg[k] = MoneyRoot(var[k]);
  }
  Bollinger<BandA, 0>(C, bars, cols, ahead, s, I, Prev);
  Bollinger<BandB, 1>(C, bars, cols, ahead, s, I, Prev);
  Band4<0>(C, bars, cols, ahead, I, Prev);
  Band4<1>(C, bars, cols, ahead, I, Prev);
  Band4<2>(C, bars, cols, ahead, I, Prev);
  Band4<3>(C, bars, cols, ahead, I, Prev);
}

void KeltnerBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk) {
  const TDataIdx& PrevX = Prev.X();
  TData& b = C.Bar(I);
  TDataIdx& bX = b.X();
  if (b.Ed <= Currency()) return;
  const TChartParam& p = C.P();
  TBandsState& s = C.Pass.State<TBandsState>();
  const bool shown = C.InDspRange(I);
  if (PrevOk) {
    const Currency tr = TrueRange(b, Prev.Ed);
    if (p.BoriAM != 1) {
      Currency atr;
      s.KeltTr.Ave(p.Kelt, tr, atr);
      bX.KeltAtr = atr;
      bX.KeltMid = AveSimple(C, p.Kelt, I, 5, 0);
    } else {
      bX.KeltAtr = CalcEma(p.Kelt, tr, tr, PrevX.KeltAtr);
      bX.KeltMid = CalcEma(p.Kelt, AveValue(C, I, 5, 0), AveValue(C, I - 1, 5, 0), PrevX.KeltMid);
    }
    // The channel's half width: money's product is the same either way round.
    const Currency w = bX.KeltAtr * p.KltAtr;
    if (bX.KeltAtr > Currency() && bX.KeltMid > Currency()) {
      bX.KeltUp = bX.KeltMid + w;
      bX.KeltLo = bX.KeltMid - w;
    }
    bX.KeltWd = w;
    bX.KeltBoWd = bX.BoASg * p.KltBo;
    bX.KeltSqz = bX.KeltBoWd - bX.KeltWd;
    if (shown) s.KeltWdMax = MaxCurr(s.KeltWdMax, MaxCurr(bX.KeltBoWd, bX.KeltWd));
  }
  if (shown) s.VwapDevMax = MaxCurr(s.VwapDevMax, AbsCurr(bX.VwapPrice - bX.Vwap));
  if (I >= 2) {
    bX.EldSzAv = CalcEma(p.EldSz1, b.Ed, Prev.Ed, PrevX.EldSzAv);
    if (PrevOk) {
      if (PrevX.EldSzAv < bX.EldSzAv)
        bX.EldSzUp = 1;
      else if (PrevX.EldSzAv > bX.EldSzAv)
        bX.EldSzUp = 0;
      else
        bX.EldSzUp = PrevX.EldSzUp;
    }
  }
}

void ScalpingBar(TIndicatorContext& C, int I, const TData&, bool) {
  TData& b = C.Bar(I);
  TDataIdx& bX = b.X();
  if (b.Ed <= Currency()) return;
  const TChartParam& p = C.P();
  const int first = I - p.Scalp + 1;
  if (p.Scalp < 1 || !C.InData(first)) return;
  const TData& f = C.Bar(first);
  const bool buyOk = !p.ScalD0 || f.X().FrcMk == QLatin1Char('D');
  const bool sellOk = !p.ScalD0 || f.X().FrcMk == QLatin1Char('U');
  // The rises and falls are counted without a branch: they follow the
  // prices, which no predictor foresees.
  int up = 0, down = 0;
  Currency prevEd = f.Ed, hiLow = f.Lo, loHigh = f.Hi;
  for (const TData* x = &f + 1; x <= &b; ++x) {
    up += int(x->Ed > prevEd) | (int(x->Ed == prevEd) & int(x->Lo > hiLow));
    down += int(x->Ed < prevEd) | (int(x->Ed == prevEd) & int(x->Hi < loHigh));
    prevEd = x->Ed;
    hiLow = hiLow == Currency() ? x->Lo : MaxCurr(hiLow, x->Lo);
    loHigh = loHigh == Currency() ? x->Hi : MinCurr(loHigh, x->Hi);
  }
  if (up == p.Scalp - 1 && buyOk) {
    bX.ScalMk = 'K';
    bX.ScalPr = b.Ed;
    bX.ScalStop = f.Lo;
  } else if (down == p.Scalp - 1 && sellOk) {
    bX.ScalMk = 'U';
    bX.ScalPr = b.Ed;
    bX.ScalStop = f.Hi;
  }
}
