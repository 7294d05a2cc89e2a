// The bands, channels and stops of the thumbnail indicator pass.

#include "thumbnails/ThumbBands.h"

#include <algorithm>
#include <cmath>

#include "components/numbers/MoneyMath.h"
#include "thumbnails/ThumbAverages.h"
#include "thumbnails/ThumbRunState.h"

namespace {

const Currency BandTwo(2);

// The source price of the Bollinger and STC kinds: 1 (H + L + C) / 3, else
// the close; 0 for a row that does not exist.
Currency BandSrcPrice(const TDatas_& Rows, int Row, int Kind) {
  if (Row < 0 || Row >= int(Rows.size())) return {};
  const TDataRowB& r = Rows[size_t(Row)];
  return Kind == 1 ? (r.Hi + r.Lo + r.Ed) / Currency(3) : r.Ed;
}

// The middle of the highest high and lowest low of a ring of N rows; 0 until
// the ring is full.
bool MidOfRing(TThumbRing& H, TThumbRing& L, int N, const TDataRowB& R, Currency& Mid) {
  Currency hi, lo;
  Mid = Currency();
  if (!ThumbRingHL(H, L, N, R.Hi, R.Lo, hi, lo)) return false;
  Mid = (hi + lo) / BandTwo;
  return true;
}

// The regression line of the newest rows and its sigma bands, into seven
// slots from +3 sigma down to -3 sigma with the line fourth.
struct TChannelSlots {
  Currency TDataRowB::*S[7];
};

void RegressionChannel(TThumbPass& Pass, int N, const TChannelSlots& Slots) {
  TDatas_& rows = Pass.Rows;
  const int last = std::min(Pass.In.LastIndex, int(rows.size()) - 1);
  if (N <= 0 || last < 0) return;
  // Window of at most N closes from the newest row back, x = 1 for the
  // newest; a window that would need more than the ring's 200 + 1 rows is
  // not drawn at all.
  int j = 0;
  double sumX = 0, sumC = 0;
  for (int k = last; k >= 0 && j < N; --k) {
    if (j == ThumbRingSize - 1) return;
    ++j;
    sumX += j;
    sumC += rows[size_t(k)].Ed.ToDouble();
  }
  const int o = last - j + 1;
  const Currency mx = DivCurrDbl(sumX, j), my = DivCurrDbl(sumC, j);
  long double sxy = 0, sxx = 0;
  for (int x = 1; x <= j; ++x) {
    const long double dx = x - mx.ToLongDouble();
    sxy += dx * (rows[size_t(last - x + 1)].Ed - my).ToLongDouble();
    sxx += dx * dx;
  }
  if (sxx == 0) return;
  // x runs back in time, so the slope forward in time is its negative.
  const Currency b = Currency::FromFloat(-sxy / sxx);
  const Currency a = my - b * mx;
  long double dev = 0;
  for (int k = o; k <= last; ++k) {
    TDataRowB& r = rows[size_t(k)];
    if (r.Ed <= Currency()) continue;
    r.*Slots.S[3] = b * (k - o + 1) + a;
    const long double d = (r.Ed - r.*Slots.S[3]).ToLongDouble();
    dev += d * d;
  }
  const Currency sigma = Currency::FromFloat(Sqrt_(dev / j));
  for (int k = o; k <= last; ++k) {
    TDataRowB& r = rows[size_t(k)];
    const Currency line = r.*Slots.S[3];
    for (int s = 1; s <= 3; ++s) {
      r.*Slots.S[3 - s] = line + sigma * s;
      r.*Slots.S[3 + s] = line - sigma * s;
    }
  }
}

}  // namespace

Currency ThumbTrueRange(Currency H, Currency L, Currency PrevC) { return std::max({PrevC - L, H - PrevC, H - L}); }

void ThumbIchimokuBlock(TThumbBar& b) {
  if (!b.Pass.In.IsItem(chiIchi)) return;
  const TChartParam& p = b.Prm;
  TThumbRunState& st = *b.Pass.State;
  TDatas_& rows = b.Pass.Rows;
  MidOfRing(st.IchiH[0], st.IchiL[0], p.Ichi1, b.R, b.R.IchiTen);
  // The spans are written ahead of the row they are computed on.
  const int ahead = b.Row + p.Ichi3 - 1;
  if (MidOfRing(st.IchiH[1], st.IchiL[1], p.Ichi2, b.R, b.R.IchiKij)) {
    const Currency sa = (b.R.IchiTen + b.R.IchiKij) / BandTwo;
    if (sa > Currency() && b.Pass.IsValid(ahead)) rows[size_t(ahead)].IchiSA = sa;
  }
  Currency sb;
  if (MidOfRing(st.IchiH[2], st.IchiL[2], p.Ichi4, b.R, sb) && sb > Currency() && b.Pass.IsValid(ahead))
    rows[size_t(ahead)].IchiSB = sb;
  // The lagging close: a row's own value goes first (a negative lag has
  // written one ahead), then its close goes back (or ahead).
  b.R.IchiCk = Currency();
  const int lag = p.IchiC3;
  const int a = lag >= 1 ? b.Row - lag + 1 : lag == 0 ? b.Row : b.Row - lag - 1;
  if (b.Pass.IsValid(a)) rows[size_t(a)].IchiCk = b.R.Ed;
}

void ThumbHLBandBlock(TThumbBar& b) {
  if (!b.Pass.In.IsItem(chiHLk)) return;
  const TChartParam& p = b.Prm;
  TThumbRunState& st = *b.Pass.State;
  const TDataRowB& pr = b.P;
  Currency hi = pr.Hi, lo = pr.Lo;
  if (p.HLBndD == 1) {
    hi = lo = pr.Ed;
  } else if (p.HLBndD == 2) {
    hi = std::max(pr.Ed, pr.St);
    lo = std::min(pr.Ed, pr.St);
  }
  Currency hi1, lo1, hi2, lo2;
  if (!ThumbRingHL(st.BndH[0], st.BndL[0], p.HLBnd1, hi, lo, hi1, lo1)) return;
  b.R.HLBndHi = hi1;
  // The bottom's ring fills only from the first row with a top.
  if (!ThumbRingHL(st.BndH[1], st.BndL[1], p.HLBnd3, hi, lo, hi2, lo2)) return;
  b.R.HLBndLo = lo2;
  b.R.HLBndMd = (b.R.HLBndHi + b.R.HLBndLo) / BandTwo;
}

void ThumbVvsBlock(TThumbBar& b) {
  if (!b.Pass.In.IsItem(chiVvs)) return;
  const TChartParam& p = b.Prm;
  TThumbRunState& st = *b.Pass.State;
  TDataRowB& r = b.R;
  const TDataRowB& pr = b.P;
  const Currency c = r.Ed;
  ThumbRingHL(st.VvsH, st.VvsL, p.Vvs1, c, c, r.VvsHiC, r.VvsLoC);
  const Currency tr = ThumbTrueRange(r.Hi, r.Lo, b.PrevC);
  r.VvsAtr = CalcEma(p.Vvs2, tr, tr, pr.VvsAtr);
  if (r.VvsAtr <= Currency()) return;
  r.VvsUp = p.SimVvsu * r.VvsAtr + r.VvsLoC;
  if (p.VvsD1 && pr.VvsUp > Currency()) r.VvsUp = std::min(r.VvsUp, pr.VvsUp);
  r.VvsDn = p.SimVvsk * r.VvsAtr + r.VvsHiC;
  if (p.VvsD1 && pr.VvsDn > Currency()) r.VvsDn = std::max(r.VvsDn, pr.VvsDn);
  if (!st.VvsStarted) {
    // The first side: which half of the close range the close is in.
    st.VvsStarted = true;
    r.VvsSt = c >= (r.VvsHiC + r.VvsLoC) / BandTwo ? 2 : 1;
  } else if (b.Row > 0) {
    switch (pr.VvsSt) {
      case 1:
        if (c >= r.VvsUp) {
          r.VvsSt = 2;
          r.VvsCntL = 1;
        } else {
          r.VvsSt = 1;
          r.VvsCntS = pr.VvsCntS + 1;
        }
        break;
      case 2:
        if (c <= r.VvsDn) {
          r.VvsSt = 1;
          r.VvsCntS = 1;
        } else {
          r.VvsSt = 2;
          r.VvsCntL = pr.VvsCntL + 1;
        }
        break;
      default:
        r.VvsSt = 0;
        break;
    }
  }
  // Short shows the stop above the price, long the one below.
  if (r.VvsSt == 1) r.VvsDn = Currency();
  if (r.VvsSt == 2) r.VvsUp = Currency();
}

void ThumbParabolicBlock(TThumbBar& b) {
  if (!b.Pass.In.IsItem(chiPara)) return;
  const TChartParam& p = b.Prm;
  auto& s = b.Pass.State->Para;
  TDataRowB& r = b.R;
  const TDataRowB& pr = b.P;
  const Currency h = r.Hi, l = r.Lo, c = r.Ed;
  r.ParaS = r.ParaL = Currency();
  if (!s.Started) {
    s.Started = true;
    s.Long = true;
    r.ParaS = h;
    r.ParaL = l;
    s.Af = p.Para1k;
    s.Eph = h;
    s.Epl = l;
  } else if (s.Long) {
    const Currency sar = pr.ParaL + s.Af * (s.Eph - pr.ParaL);
    if (s.Eph < h) s.Af = std::min(s.Af + p.Para1k, p.Para2k);
    if (sar <= l || (p.ParaD && c > s.Eph)) {
      r.ParaL = sar;
    } else {
      s.Long = false;
      r.ParaS = s.Eph;
      s.Af = p.Para1u;
      s.Eph = h;
      s.Epl = l;
    }
  } else {
    const Currency sar = pr.ParaS + s.Af * (s.Epl - pr.ParaS);
    if (s.Epl > l) s.Af = std::min(s.Af + p.Para1u, p.Para2u);
    if (h <= sar || (p.ParaD && s.Epl > c)) {
      r.ParaS = sar;
    } else {
      s.Long = true;
      r.ParaL = s.Epl;
      s.Af = p.Para1k;
      s.Eph = h;
      s.Epl = l;
    }
  }
  s.Eph = std::max(s.Eph, h);
  s.Epl = std::min(s.Epl, l);
}

void ThumbBollingerBlock(TThumbBar& b) {
  const TThumbPassIn& in = b.Pass.In;
  if (!in.IsAnyItem({chiBoA, chiBoAB, chiBoAW})) return;
  const TChartParam& p = b.Prm;
  TDataRowB& r = b.R;
  const int n = p.BoriA1;
  const Currency src = BandSrcPrice(b.Pass.Rows, b.Row, p.BoriAD);
  r.BoMd = ThumbMa(b, tmcInt, p.BoriAM, n, p.BoriAD == 1 ? 5 : 0, src, b.P.BoMd, src);
  if (n >= b.Row || n <= 0) return;
  // A population variance around the current mid, summed in Double.
  const double md = r.BoMd.ToDouble();
  double sum = 0;
  for (int k = b.Row - n + 1; k <= b.Row; ++k) {
    const double d = BandSrcPrice(b.Pass.Rows, k, p.BoriAD).ToDouble() - md;
    sum += d * d;
  }
  r.BoSig = Currency::FromFloat(Sqrt_(DivCurrDbl(sum, n).ToLongDouble()));
  r.Bo3u = r.BoMd + r.BoSig * 3;
  r.Bo2u = r.BoMd + r.BoSig * 2;
  r.Bo1u = r.BoMd + r.BoSig;
  r.Bo1d = r.BoMd - r.BoSig;
  r.Bo2d = r.BoMd - r.BoSig * 2;
  r.Bo3d = r.BoMd - r.BoSig * 3;
  r.BoPos = DivCurrDef(r.Ed - r.BoMd, r.BoSig, Currency());
}

void ThumbAtrBlock(TThumbBar& b) {
  if (!b.Pass.In.IsAnyItem({chiAtrB, chiAtrK, chiAtr})) return;
  const TChartParam& p = b.Prm;
  TDataRowB& r = b.R;
  const TDataRowB& pr = b.P;
  r.AtrMa = ThumbMa(b, tmcInt, p.AtrD1, p.Atr1, 0, r.Ed, pr.AtrMa, b.PrevC);
  const Currency tr = ThumbTrueRange(r.Hi, r.Lo, b.PrevC);
  switch (p.AtrD2) {
    case 0:
      ThumbRingAve(b.Pass.State->AtrTr, p.Atr2, tr, r.Atr);
      break;
    case 1:
      r.Atr = CalcEma(p.Atr2, tr, tr, pr.Atr);
      break;
    case 2:
      r.Atr = CalcSmma(p.Atr2, tr, tr, pr.Atr);
      break;
    default:
      break;
  }
  r.AtrBndU = r.AtrMa + p.ThAtKu * r.Atr;
  r.AtrMdU = (r.AtrMa + r.AtrBndU) / BandTwo;
  r.AtrBndL = r.AtrMa + p.ThAtKk * r.Atr;
  r.AtrMdL = (r.AtrMa + r.AtrBndL) / BandTwo;
  r.AtrPos = DivCurrDef(r.Ed - r.AtrMa, r.Atr, Currency());
  if (b.Pass.IsShown(b.Row)) {
    TThumbExtremes& e = b.Pass.Ext;
    e.AtrMax = std::max(e.AtrMax, r.Atr);
    e.AtrMin = std::min(e.AtrMin, r.Atr);
  }
}

void ThumbNRngBlock(TThumbBar& b) {
  if (!b.Pass.In.IsItem(chiNR)) return;
  TThumbRunState& st = *b.Pass.State;
  TDataRowB& r = b.R;
  const Currency tr = ThumbTrueRange(r.Hi, r.Lo, b.PrevC);
  Currency hi, lo;
  const int rank = ThumbRingRankHL(st.NrX, st.NrH, st.NrL, b.Prm.NRng1, tr, r.Hi, r.Lo, hi, lo);
  if (rank <= 0) return;
  r.NRng = Currency(rank);
  r.NRngHi = hi;
  r.NRngLo = lo;
}

void TThumbPass::RegressionChannels() {
  Step = "CalcSenk";
  if (In.IsItem(chiSenkA))
    RegressionChannel(*this, In.Param.SenkA1,
                      {{&TDataRowB::SenkA3u, &TDataRowB::SenkA2u, &TDataRowB::SenkA1u, &TDataRowB::SenkA,
                        &TDataRowB::SenkA1d, &TDataRowB::SenkA2d, &TDataRowB::SenkA3d}});
  if (In.IsItem(chiSenkB))
    RegressionChannel(*this, In.Param.SenkB1,
                      {{&TDataRowB::SenkB3u, &TDataRowB::SenkB2u, &TDataRowB::SenkB1u, &TDataRowB::SenkB,
                        &TDataRowB::SenkB1d, &TDataRowB::SenkB2d, &TDataRowB::SenkB3d}});
}
