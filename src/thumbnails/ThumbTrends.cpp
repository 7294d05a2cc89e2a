// The trend indicators of the thumbnail indicator pass.

#include "thumbnails/ThumbTrends.h"

#include <algorithm>

#include "components/numbers/MoneyMath.h"
#include "datastore/chartshared/IndicatorPrimitives.h"
#include "thumbnails/ThumbAverages.h"
#include "thumbnails/ThumbBands.h"
#include "thumbnails/ThumbRunState.h"

namespace {

const Currency TrendTwo(2), TrendHalf(0.5), TrendHundred(100);

// ThumbAveValue sources of the simple averages of computed lines.
constexpr int TrendSrcClose = 0, SrcMacd = 20, SrcDx2 = 50, SrcVec = 60;

Currency TrendAbs(Currency v) { return v < Currency() ? -v : v; }

Currency TrendSrcPrice(const TDatas_& Rows, int Row, int Kind) {
  if (Row < 0 || Row >= int(Rows.size())) return {};
  const TDataRowB& r = Rows[size_t(Row)];
  return Kind == 1 ? (r.Hi + r.Lo + r.Ed) / Currency(3) : r.Ed;
}

Currency TrendAvePrice4(const TDataRowB& r) { return (r.St + r.Hi + r.Lo + r.Ed) / Currency(4); }

// One schaff trend cycle for a row: the difference of two averages of the
// source, its position in its own range (smoothed by half), and the position
// of that in its range, smoothed by half into the slot.
struct TStcSlots {
  int TChartParam::*Src;
  int TChartParam::*Short;
  int TChartParam::*Long;
  int TChartParam::*Cycle;
  Currency TDataRowB::*E1;
  Currency TDataRowB::*E2;
  Currency TDataRowB::*Stc;
};

void StcOf(TThumbBar& b, const TStcSlots& s, TThumbRunState::TStc& c) {
  const TChartParam& p = b.Prm;
  const Currency src = TrendSrcPrice(b.Pass.Rows, b.Row, p.*s.Src),
                 prev = TrendSrcPrice(b.Pass.Rows, b.Row - 1, p.*s.Src);
  b.R.*s.E1 = CalcEma(p.*s.Short, src, prev, b.P.*s.E1);
  b.R.*s.E2 = CalcEma(p.*s.Long, src, prev, b.P.*s.E2);
  const Currency m = b.R.*s.E1 - b.R.*s.E2;
  const int n = p.*s.Cycle;
  Currency hi, lo;
  // A flat range keeps the last position.
  if (!ThumbRingExtremes(c.M, n, m, hi, lo)) return;
  if (hi > lo) c.K1 = (m - lo) * TrendHundred / (hi - lo);
  c.Smooth = c.Smooth + TrendHalf * (c.K1 - c.Smooth);
  if (!ThumbRingExtremes(c.S, n, c.Smooth, hi, lo)) return;
  if (hi > lo) c.K2 = (c.Smooth - lo) * TrendHundred / (hi - lo);
  b.R.*s.Stc = b.P.*s.Stc + TrendHalf * (c.K2 - b.P.*s.Stc);
}

// One smoothing step of a DMI set by kind: rings, or exponential / Wilder
// from the value of the last computed row with Seed in its place at the
// start.
Currency TrendSmooth(int Kind, int N, TThumbRing& Ring, Currency X, Currency Prev, Currency Seed) {
  Currency v;
  switch (Kind) {
    case 0:
      ThumbRingAve(Ring, N, X, v);
      break;
    case 1:
      v = CalcEma(N, X, Seed, Prev);
      break;
    case 2:
      v = CalcSmma(N, X, Seed, Prev);
      break;
    default:
      break;
  }
  return v;
}

// The averaged candle of window J for the row (a P of the previous row,
// into R).
void CanAvWindow(TThumbBar& b, int J, const TDataRowB::TCanAvB& P, TDataRowB::TCanAvB& R) {
  const TDatas_& rows = b.Pass.Rows;
  const int kind = b.Prm.CanAvC;
  const Currency e = P.CaO > Currency() && P.CaC > Currency() ? (P.CaO + P.CaC) / TrendTwo : TrendAvePrice4(b.P);
  auto hasClose = [&](int k) { return k >= 0 && k < int(rows.size()) && rows[size_t(k)].Ed > Currency(); };
  int i = 0;
  Currency hi, lo = ThumbMinStart, s;
  for (int k = b.Row; k > b.Row - J && hasClose(k); --k) {
    const TDataRowB& w = rows[size_t(k)];
    ++i;
    hi = std::max(hi, w.Hi);
    lo = std::min(lo, w.Lo);
    switch (kind) {
      case 0:
        s += TrendAvePrice4(w);
        break;
      case 1:
        // Twice the close and the four prices of four bars; a bar without
        // three bars of history before it starts the sum again.
        if (hasClose(k - 1) && hasClose(k - 2) && hasClose(k - 3)) {
          Currency four = w.Ed * 2;
          for (int q = 0; q < 4; ++q) {
            const TDataRowB& x = rows[size_t(k - q)];
            four += x.St + x.Hi + x.Lo + x.Ed;
          }
          s += four / Currency(18);
        } else {
          s = Currency();
        }
        break;
      case 2:
        s += w.Ed;
        break;
      case 3:
        s += (w.St + w.Ed) / TrendTwo;
        break;
      default:
        break;
    }
  }
  const Currency c = i == J ? s / Currency(i) : Currency();
  if (e <= Currency() || hi <= Currency() || lo <= Currency() || c <= Currency()) return;
  R.CaO = e;
  R.CaH = hi;
  R.CaL = lo;
  R.CaC = c;
  R.CaDif = c - e;
  if (b.Pass.IsShown(b.Row)) {
    Currency& mx = b.Pass.Ext.CaMax[size_t(J - 1)];
    mx = std::max(mx, TrendAbs(c - e));
  }
  if (P.CaC < P.CaO && c >= e)
    R.CaRun = 1;
  else if (c > e)
    R.CaRun = P.CaRun + 1;
  else if (P.CaO < P.CaC && e >= c)
    R.CaRun = -1;
  else if (e > c)
    R.CaRun = P.CaRun - 1;
  else
    R.CaRun = 0;
}

}  // namespace

void ThumbMacdAverages(TThumbPass& Pass) {
  Pass.MacdRows = 0;
  if (!Pass.In.IsAnyItem({chiMACD, chiMacdU})) return;
  const TChartParam& p = Pass.In.Param;
  const Currency a1 = DivCurr(2, p.Macd1 + 1), a2 = DivCurr(2, p.Macd2 + 1);
  Currency e1, e2;
  const int last = std::min(Pass.In.LastIndex, int(Pass.Rows.size()) - 1);
  for (int i = 0; i <= last; ++i) {
    TDataRowB& r = Pass.Rows[size_t(i)];
    const Currency c = r.Ed;
    if (c <= Currency()) continue;
    const Currency q1 = e1 == Currency() ? c : e1, q2 = e2 == Currency() ? c : e2;
    e1 = q1 + a1 * (c - q1);
    e2 = q2 + a2 * (c - q2);
    r.Macd = e1 - e2;
    r.MacdMd = (e1 + e2) / TrendTwo;
    ++Pass.MacdRows;
  }
}

void ThumbMacdBlock(TThumbBar& b) {
  if (!b.Pass.In.IsAnyItem({chiMACD, chiMacdU})) return;
  TDataRowB& r = b.R;
  if (b.Pass.MacdRows < b.Prm.Macd2) {
    // Too few closes for the long average: no MACD anywhere.
    r.Macd = r.MacdSig = r.MacdHist = r.MacdMd = r.MacdU = Currency();
    return;
  }
  r.MacdSig = ThumbAveValueN(b.Pass.Rows, b.Prm.Macd3, b.Row, SrcMacd, 0);
  r.MacdHist = r.Macd - r.MacdSig;
  r.MacdU = r.MacdMd + r.MacdHist;
}

void ThumbStcBlock(TThumbBar& b) {
  if (!b.Pass.In.IsItem(chiStc1) || b.Row < 1) return;
  static const TStcSlots lines[2] = {
      {&TChartParam::StcD1, &TChartParam::StcSh1, &TChartParam::StcLn1, &TChartParam::StcTc1, &TDataRowB::Stc1E1,
       &TDataRowB::Stc1E2, &TDataRowB::Stc1},
      {&TChartParam::StcD2, &TChartParam::StcSh2, &TChartParam::StcLn2, &TChartParam::StcTc2, &TDataRowB::Stc2E1,
       &TDataRowB::Stc2E2, &TDataRowB::Stc2},
  };
  for (size_t i = 0; i < 2; ++i) StcOf(b, lines[i], b.Pass.State->Stc[i]);
}

void ThumbDmiBlock(TThumbBar& b) {
  if (!b.Pass.In.IsAnyItem({chiDMI1, chiDmi1U, chiDMI2})) return;
  const TChartParam& p = b.Prm;
  TThumbRunState& st = *b.Pass.State;
  TDataRowB& r = b.R;
  const TDataRowB& pr = b.P;
  // The larger move stays, even when both are negative (an inside bar).
  Currency up = r.Hi - pr.Hi, dn = pr.Lo - r.Lo;
  if (up > dn)
    dn = Currency();
  else if (up < dn)
    up = Currency();
  else
    up = dn = Currency();
  const Currency tr = ThumbTrueRange(r.Hi, r.Lo, b.PrevC);

  TThumbRunState::TDmiSet& s1 = st.Dmi1;
  s1.SUp = TrendSmooth(p.DmiD1, p.Dmi10, s1.Up, up, s1.SUp, s1.RUp);
  s1.SDn = TrendSmooth(p.DmiD1, p.Dmi10, s1.Dn, dn, s1.SDn, s1.RDn);
  s1.STr = TrendSmooth(p.DmiD1, p.Dmi10, s1.Tr, tr, s1.STr, s1.RTr);
  s1.RUp = up;
  s1.RDn = dn;
  s1.RTr = tr;
  if (std::max(p.Dmi10, p.Dmi11) < b.Row) {
    // A zero smoothed range repeats the previous values.
    r.DmiP = DivCurrDef(s1.SUp * TrendHundred, s1.STr, pr.DmiP);
    r.DmiM = DivCurrDef(s1.SDn * TrendHundred, s1.STr, pr.DmiM);
    const Currency dx = TrendAbs(DivCurrDef((r.DmiP - r.DmiM) * TrendHundred, r.DmiP + r.DmiM, Currency()));
    switch (p.DmiD2) {
      case 0:
        ThumbRingAve(st.Adx, p.Dmi11, dx, r.Adx);
        break;
      case 1:
        r.Adx = CalcEma(p.Dmi11, dx, Currency(), pr.Adx);
        break;
      case 2:
        r.Adx = CalcSmma(p.Dmi11, dx, Currency(), pr.Adx);
        break;
      default:
        break;
    }
    r.DmiMa = ThumbMa(b, tmcInt, p.DmiD1, p.Dmi10, TrendSrcClose, r.Ed, pr.DmiMa, b.PrevC);
    // The average raised or lowered by 1/750 of itself per point of DMI.
    r.DmiU = CalcAdj750(0, r.DmiP - r.DmiM, r.DmiMa);
  }

  TThumbRunState::TDmiSet& s2 = st.Dmi2;
  s2.SUp = TrendSmooth(p.Dmi2D1, p.Dmi21, s2.Up, up, s2.SUp, Currency());
  s2.SDn = TrendSmooth(p.Dmi2D1, p.Dmi21, s2.Dn, dn, s2.SDn, Currency());
  s2.STr = TrendSmooth(p.Dmi2D1, p.Dmi21, s2.Tr, tr, s2.STr, Currency());
  if (p.Dmi21 < b.Row) {
    const Currency p2 = DivCurrDef(s2.SUp, s2.STr, Currency()) * TrendHundred;
    const Currency m2 = DivCurrDef(s2.SDn, s2.STr, Currency()) * TrendHundred;
    r.Dx2 = DivCurrDef(TrendAbs(p2 - m2), p2 + m2, Currency()) * TrendHundred;
    r.Adx2 = ThumbMa(b, tmcInt, p.Dmi2D2, p.Dmi21, SrcDx2, r.Dx2, pr.Adx2, pr.Dx2);
    const int back = b.Row - p.Dmi22;
    if (p.Dmi22 >= 0 && back >= 0) r.Adxr2 = (r.Adx2 + b.Pass.Rows[size_t(back)].Adx2) / TrendTwo;
  }
}

void ThumbVecBlock(TThumbBar& b) {
  const TChartParam& p = b.Prm;
  if (!b.Pass.In.IsItem(chiVec) || p.Vec1 <= 0 || p.Vec2 <= 0) return;
  TDataRowB& r = b.R;
  if (b.Row >= p.Vec1) {
    int n = 0;
    int64_t sk = 0, skk = 0;
    double sc = 0, skc = 0;
    for (int k = 1; k <= p.Vec1; ++k) {
      const Currency c = b.Pass.Rows[size_t(b.Row - p.Vec1 + k)].Ed;
      if (c <= Currency()) continue;
      ++n;
      sk += k;
      skk += int64_t(k) * k;
      sc += c.ToDouble();
      skc += k * c.ToDouble();
    }
    const Currency meanK = DivCurr(int(sk), n), meanC = DivCurrDbl(sc, n);
    const Currency slope =
        DivCurrDef(skc - double(sk) * meanC.ToDouble(), double(skk) - double(sk) * meanK.ToDouble(), 0.0);
    // Per mille of the mean close per row.
    r.Vec = DivCurrDef(slope, meanC, Currency()) * 1000;
  }
  r.VecMa = ThumbAveValueN(b.Pass.Rows, p.Vec2, b.Row, SrcVec, 0);
  Currency& mx = b.Pass.Ext.VecMax;
  mx = std::max({mx, TrendAbs(r.VecMa), TrendAbs(r.Vec)});
}

void ThumbCanAvBlock(TThumbBar& b) {
  if (!b.Pass.In.IsAnyItem({chiCanAv, chiCaAvO, chiCaAvs})) return;
  for (int j = 1; j <= 9; ++j) CanAvWindow(b, j, b.P.CanAv[size_t(j - 1)], b.R.CanAv[size_t(j - 1)]);
}
