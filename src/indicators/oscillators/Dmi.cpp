#include "indicators/oscillators/Dmi.h"

#include <algorithm>

#include "indicators/oscillators/OscillatorMath.h"

namespace {

struct TMoves {
  Currency Pdm, Mdm, Tr;
};

// +DM, -DM and the true range of bar B against the bar before: only the
// larger move counts, and equal moves count as none.
TMoves Moves(const TData& B, const TData& Prev) {
  TMoves m;
  const Currency up = B.Hi - Prev.Hi;
  const Currency dn = Prev.Lo - B.Lo;
  m.Pdm = up >= Currency() ? up : Currency();
  m.Mdm = dn >= Currency() ? dn : Currency();
  if (m.Pdm < m.Mdm)
    m.Pdm = Currency();
  else if (m.Mdm < m.Pdm)
    m.Mdm = Currency();
  else
    m.Pdm = m.Mdm = Currency();
  m.Tr = MaxCurr(MaxCurr(AbsCurr(B.Hi - Prev.Ed), AbsCurr(B.Hi - B.Lo)), AbsCurr(Prev.Ed - B.Lo));
  return m;
}

// The moves smoothed over N by Mode: 0 ring averages (0 until full),
// 1 exponential, 2 smoothed; any other mode gives 0.
TMoves Smooth(TDmiSmoothing& S, int Mode, int N, const TMoves& X) {
  TMoves out;
  if (Mode == 0) {
    S.Pdm.Ave(N, X.Pdm, out.Pdm);
    S.Mdm.Ave(N, X.Mdm, out.Mdm);
    S.Tr.Ave(N, X.Tr, out.Tr);
    return out;
  }
  if (!EmaOrSmma(Mode, N, X.Pdm, S.PrevRawPdm, S.PrevPdm, out.Pdm)) return out;
  EmaOrSmma(Mode, N, X.Mdm, S.PrevRawMdm, S.PrevMdm, out.Mdm);
  EmaOrSmma(Mode, N, X.Tr, S.PrevRawTr, S.PrevTr, out.Tr);
  S.PrevPdm = out.Pdm;
  S.PrevMdm = out.Mdm;
  S.PrevTr = out.Tr;
  S.PrevRawPdm = X.Pdm;
  S.PrevRawMdm = X.Mdm;
  S.PrevRawTr = X.Tr;
  return out;
}

void Line1(TIndicatorContext& C, TDmiState& S, int I, const TData& Prev, const TMoves& X) {
  const TChartParam& p = C.P();
  const TMoves sm = Smooth(S.Line1, p.DmiD1, p.Dmi10, X);
  if (!(std::max(p.Dmi10, p.Dmi11) < I)) return;
  TData& b = C.Bar(I);
  b.X().DMI1 = Div4(Hundredfold(sm.Pdm), sm.Tr, Prev.X().DMI1);
  b.X().DmiMinus = Div4(Hundredfold(sm.Mdm), sm.Tr, Prev.X().DmiMinus);
  const Currency dx = Div4(Hundredfold(b.X().DMI1 - b.X().DmiMinus), b.X().DMI1 + b.X().DmiMinus);
  if (p.DmiD2 == 0) {
    S.Adx.Ave(p.Dmi11, AbsCurr(dx), b.X().Adx);
    S.DxAv.Ave(p.Dmi11, dx, b.X().DxAv);
  } else {
    EmaOrSmma(p.DmiD2, p.Dmi11, AbsCurr(dx), Currency(), Prev.X().Adx, b.X().Adx);
    EmaOrSmma(p.DmiD2, p.Dmi11, dx, Currency(), Prev.X().DxAv, b.X().DxAv);
  }
  b.X().DmiDiff = b.X().DMI1 - b.X().DmiMinus;
  b.X().DmiDiffCh = b.X().DmiDiff - Prev.X().DmiDiff;
  AveByMode(C, p.DmiD1, p.Dmi10, I, 0, b.Ed, Prev.Ed, Prev.X().DmiBase, b.X().DmiBase);
  b.X().Dmi1U = ProjBase(b.X().DmiBase, b.X().DmiDiff, 0);
}

void Line2(TIndicatorContext& C, TDmiState& S, int I, const TData& Prev, const TMoves& X) {
  const TChartParam& p = C.P();
  const TMoves sm = Smooth(S.Line2, p.Dmi2D1, p.Dmi21, X);
  if (!(p.Dmi21 < I)) return;
  TData& b = C.Bar(I);
  const Currency pdi = Hundredfold(Div4(sm.Pdm, sm.Tr));
  const Currency mdi = Hundredfold(Div4(sm.Mdm, sm.Tr));
  b.X().Dx2 = Div4(Hundredfold(AbsCurr(pdi - mdi)), pdi + mdi, Prev.X().Dx2);
  AveByMode(C, p.Dmi2D2, p.Dmi21, I, 50, b.X().Dx2, Prev.X().Dx2, Prev.X().Adx2, b.X().Adx2);
  if (I >= p.Dmi22 && C.InData(I - p.Dmi22)) b.X().Adxr2 = Div4(b.X().Adx2 + C.Bar(I - p.Dmi22).X().Adx2, Currency(2));
}

}  // namespace

void DmiBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk) {
  if (!PrevOk) return;
  TDmiState& s = C.Pass.State<TDmiState>();
  const TMoves x = Moves(C.Bar(I), Prev);
  Line1(C, s, I, Prev, x);
  Line2(C, s, I, Prev, x);
}
