#include "indicators/bands/Bands.h"

#include "indicators/IndicatorHelpers.h"
#include "indicators/WindowSums.h"
#include "indicators/bands/BandSquareSums.h"
#include "indicators/oscillators/MacdStc.h"
#include "indicators/oscillators/OscillatorMath.h"

namespace {

// BandDeviation over the pass's close (K 0) or typical-price (K 1) column:
// from the whole-number window sums where they decide the rounding, else by
// the floating loop over the column.
Currency PassDeviation(TIndicatorContext& C, const TWindowSums& Cols, int K, int N, int I, Currency Mid) {
  Currency var;
  if (const TSquarePrefix* s = C.Pass.State<TBandSquareSums>().Of(Cols, K, I - N + 1, I);
      s && ExactBandVariance(*s, N, I, Mid, var))
    return MoneyRoot(var);
  const Currency* col = K == 1 ? Cols.Typicals.data() : Cols.Closes.data();
  return BandDeviation(N, I, Mid, [col](int j) { return col[size_t(j)]; });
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
                           &TDataIdx::BoASg,        &TDataIdx::BoAUp1,       &TDataIdx::BoALo1,         &TDataIdx::BoAB,
                           &TDataIdx::BoAUp3,       &TDataIdx::BoALo3,       &TBandsState::BoASgMax, &TBandsState::BoASgMin};
constexpr TBollinger BandB{
    &TChartParam::BoriB1,   &TChartParam::BoriBD,  &TChartParam::BoriBM, &TDataIdx::BoBMid, &TDataIdx::BoBSg,
    &TDataIdx::BoBUp1,         &TDataIdx::BoBLo1,        &TDataIdx::BoBB,         nullptr,        nullptr,
    &TBandsState::BoBSgMax, &TBandsState::BoBSgMin};

void Bollinger(TIndicatorContext& C, TBandsState& S, int I, const TData& Prev, const TBollinger& F) {
  const TChartParam& p = C.P();
  const int n = p.*F.Period;
  const int kind = p.*F.Price;
  TData& b = C.Bar(I);
  const Currency x = StcPrice(C, I, kind);
  Currency mid;
  if (!AveByMode(C, p.*F.Mode, n, I, GetPriceDsp(kind), x, x, Prev.X().*F.Mid, mid)) return;
  b.X().*F.Mid = mid;
  if (n < I) {
    const TWindowSums& cols = C.Pass.State<TWindowSums>();
    if (cols.On)
      b.X().*F.Sg = PassDeviation(C, cols, kind == 1 ? 1 : 0, n, I, mid);
    else
      b.X().*F.Sg = BandDeviation(n, I, mid, [&C, kind](int j) { return StcPrice(C, j, kind); });
  }
  const Currency sg = b.X().*F.Sg;
  b.X().*F.Up1 = mid + sg;
  b.X().*F.Lo1 = mid - sg;
  if (F.Up3) {
    b.X().*F.Up3 = mid + sg * 3;
    b.X().*F.Lo3 = mid - sg * 3;
  }
  b.X().*F.B = Div4(b.Ed - mid, sg, Prev.X().*F.B);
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
    {&TChartParam::Bo4AvA, &TChartParam::Bo4KiA, &TChartParam::Bo4SiA, &TDataIdx::Bo4AUp, &TDataIdx::Bo4AMid, &TDataIdx::Bo4ALo},
    {&TChartParam::Bo4AvB, &TChartParam::Bo4KiB, &TChartParam::Bo4SiB, &TDataIdx::Bo4BUp, &TDataIdx::Bo4BMid, &TDataIdx::Bo4BLo},
    {&TChartParam::Bo4AvC, &TChartParam::Bo4KiC, &TChartParam::Bo4SiC, &TDataIdx::Bo4CUp, &TDataIdx::Bo4CMid, &TDataIdx::Bo4CLo},
    {&TChartParam::Bo4AvD, &TChartParam::Bo4KiD, &TChartParam::Bo4SiD, &TDataIdx::Bo4DUp, &TDataIdx::Bo4DMid, &TDataIdx::Bo4DLo},
};

void Band4(TIndicatorContext& C, int I, const TData& Prev, const TBand4& F) {
  const TChartParam& p = C.P();
  const int n = p.*F.Period;
  TData& b = C.Bar(I);
  Currency mid;
  AveByMode(C, p.*F.Mode, n, I, 0, b.Ed, Prev.Ed, Prev.X().*F.Mid, mid);  // any other mode: 0
  if (n >= I || n < 1) return;
  const TWindowSums& cols = C.Pass.State<TWindowSums>();
  const Currency sg = cols.On ? PassDeviation(C, cols, 0, n, I, mid)
                              : BandDeviation(n, I, mid, [&C](int j) { return C.Bar(j).Ed; });
  const Currency w = p.*F.Width * sg;
  b.X().*F.Mid = mid;
  b.X().*F.Up = mid + w;
  b.X().*F.Lo = mid - w;
}

}  // namespace

void BollingerBar(TIndicatorContext& C, int I, const TData& Prev, bool) {
  if (C.Bar(I).Ed <= Currency()) return;
  TBandsState& s = C.Pass.State<TBandsState>();
  Bollinger(C, s, I, Prev, BandA);
  Bollinger(C, s, I, Prev, BandB);
  for (const TBand4& g : Bands4) Band4(C, I, Prev, g);
}

void KeltnerBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk) {
  TData& b = C.Bar(I);
  if (b.Ed <= Currency()) return;
  const TChartParam& p = C.P();
  TBandsState& s = C.Pass.State<TBandsState>();
  const bool shown = C.InDspRange(I);
  if (PrevOk) {
    const Currency tr = TrueRange(b, Prev.Ed);
    const Currency typ = AveValue(C, I, 5, 0);
    if (p.BoriAM != 1) {
      Currency atr;
      s.KeltTr.Ave(p.Kelt, tr, atr);
      b.X().KeltAtr = atr;
      b.X().KeltMid = AveSimple(C, p.Kelt, I, 5, 0);
    } else {
      b.X().KeltAtr = CalcEma(p.Kelt, tr, tr, Prev.X().KeltAtr);
      b.X().KeltMid = CalcEma(p.Kelt, typ, AveValue(C, I - 1, 5, 0), Prev.X().KeltMid);
    }
    if (b.X().KeltAtr > Currency() && b.X().KeltMid > Currency()) {
      const Currency w = p.KltAtr * b.X().KeltAtr;
      b.X().KeltUp = b.X().KeltMid + w;
      b.X().KeltLo = b.X().KeltMid - w;
    }
    b.X().KeltWd = b.X().KeltAtr * p.KltAtr;
    b.X().KeltBoWd = b.X().BoASg * p.KltBo;
    b.X().KeltSqz = b.X().KeltBoWd - b.X().KeltWd;
    if (shown) s.KeltWdMax = MaxCurr(s.KeltWdMax, MaxCurr(b.X().KeltBoWd, b.X().KeltWd));
  }
  if (shown) s.VwapDevMax = MaxCurr(s.VwapDevMax, AbsCurr(b.X().VwapPrice - b.X().Vwap));
  if (I >= 2) {
    b.X().EldSzAv = CalcEma(p.EldSz1, b.Ed, Prev.Ed, Prev.X().EldSzAv);
    if (PrevOk) {
      if (Prev.X().EldSzAv < b.X().EldSzAv)
        b.X().EldSzUp = 1;
      else if (Prev.X().EldSzAv > b.X().EldSzAv)
        b.X().EldSzUp = 0;
      else
        b.X().EldSzUp = Prev.X().EldSzUp;
    }
  }
}

void ScalpingBar(TIndicatorContext& C, int I, const TData&, bool) {
  TData& b = C.Bar(I);
  if (b.Ed <= Currency()) return;
  const TChartParam& p = C.P();
  const int first = I - p.Scalp + 1;
  if (p.Scalp < 1 || !C.InData(first)) return;
  const TData& f = C.Bar(first);
  const bool buyOk = !p.ScalD0 || f.X().FrcMk == QLatin1Char('D');
  const bool sellOk = !p.ScalD0 || f.X().FrcMk == QLatin1Char('U');
  int up = 0, down = 0;
  Currency prevEd, hiLow, loHigh;
  for (int j = first; j <= I; ++j) {
    const TData& x = C.Bar(j);
    if (j > first) {
      if (x.Ed > prevEd || (x.Ed == prevEd && x.Lo > hiLow)) ++up;
      if (x.Ed < prevEd || (x.Ed == prevEd && x.Hi < loHigh)) ++down;
    }
    prevEd = x.Ed;
    hiLow = hiLow == Currency() ? x.Lo : MaxCurr(hiLow, x.Lo);
    loHigh = loHigh == Currency() ? x.Hi : MinCurr(loHigh, x.Hi);
  }
  if (up == p.Scalp - 1 && buyOk) {
    b.X().ScalMk = 'K';
    b.X().ScalPr = b.Ed;
    b.X().ScalStop = f.Lo;
  } else if (down == p.Scalp - 1 && sellOk) {
    b.X().ScalMk = 'U';
    b.X().ScalPr = b.Ed;
    b.X().ScalStop = f.Hi;
  }
}
