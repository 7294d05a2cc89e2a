/*
 * Computes two variants of the directional movement system for one bar from its high, low and
 * close and those of the bar before. The raw moves are worked out once and handed to both lines;
 * each smooths them in its own part of the pass state and writes to the bar's record only after
 * its warm-up. Running values come from that state and from the previous bar's record, so bars
 * must arrive in ascending order.
 */
#include "indicators/oscillators/Dmi.h"

#include <algorithm>
#include <utility>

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
  // A high up by 3 with a low down by 2 leaves 3 and 0; 2 against 2 leaves 0 and 0.
  if (m.Pdm < m.Mdm)
    m.Pdm = Currency();
  else if (m.Mdm < m.Pdm)
    m.Mdm = Currency();
  else
    m.Pdm = m.Mdm = Currency();
  // The previous close brings gaps in: high 12, low 11 and previous close 9 give 3, not 1.
  m.Tr = MaxCurr(MaxCurr(AbsCurr(B.Hi - Prev.Ed), AbsCurr(B.Hi - B.Lo)), AbsCurr(Prev.Ed - B.Lo));
  return m;
}

// The moves smoothed over N by Mode: 0 ring averages (0 until full),
// 1 exponential, 2 smoothed; any other mode gives 0. Inlined at both lines:
// the call's saving of registers and its result in memory cost a sixth
// of the smoothing.
[[gnu::always_inline]] inline TMoves Smooth(TDmiSmoothing& S, int Mode, int N, const TMoves& X) {
  TMoves out;
  if (Mode == 0) {
    if (S.Window.Takes(N)) {
      if (S.Window.Step(N, {X.Pdm, X.Mdm, X.Tr})) out = {S.Window.Average(0), S.Window.Average(1), S.Window.Average(2)};
      return out;
    }
    S.Pdm.Ave(N, X.Pdm, out.Pdm);
    S.Mdm.Ave(N, X.Mdm, out.Mdm);
    S.Tr.Ave(N, X.Tr, out.Tr);
    return out;
  }
  if (!EmaOrSmma(Mode, N, X.Pdm, S.PrevRawPdm, S.PrevPdm, out.Pdm)) return out;
  EmaOrSmma(Mode, N, X.Mdm, S.PrevRawMdm, S.PrevMdm, out.Mdm);
  EmaOrSmma(Mode, N, X.Tr, S.PrevRawTr, S.PrevTr, out.Tr);
  // Stored only after all three calls, which still need the values of the bar before.
  S.PrevPdm = out.Pdm;
  S.PrevMdm = out.Mdm;
  S.PrevTr = out.Tr;
  S.PrevRawPdm = X.Pdm;
  S.PrevRawMdm = X.Mdm;
  S.PrevRawTr = X.Tr;
  return out;
}

void Line1(TIndicatorContext& C, TDmiState& S, int I, const TData& Prev, const TMoves& X) {
  const TDataIdx& PrevX = Prev.X();
  const TChartParam& p = C.P();
  // Smoothing comes before the warm-up test, so that the early bars also enter the windows and
  // running averages.
  const TMoves sm = Smooth(S.Line1, p.DmiD1, p.Dmi10, X);
  if (!(std::max(p.Dmi10, p.Dmi11) < I)) return;
  TData& b = C.Bar(I);
  TDataIdx& bX = b.X();
  bX.DMI1 = Div4(Hundredfold(sm.Pdm), sm.Tr, PrevX.DMI1);
  bX.DmiMinus = Div4(Hundredfold(sm.Mdm), sm.Tr, PrevX.DmiMinus);
  // The sign is kept: 30 against 10 gives 50, 10 against 30 gives -50. Adx averages the size, DxAv
  // the signed value.
  const Currency dx = Div4(Hundredfold(bX.DMI1 - bX.DmiMinus), bX.DMI1 + bX.DmiMinus);
  if (p.DmiD2 == 0 && S.AdxDx.Takes(p.Dmi11)) {
    const bool full = S.AdxDx.Step(p.Dmi11, {AbsCurr(dx), dx});
    bX.Adx = full ? S.AdxDx.Average(0) : Currency();
    bX.DxAv = full ? S.AdxDx.Average(1) : Currency();
  } else if (p.DmiD2 == 0) {
    S.Adx.Ave(p.Dmi11, AbsCurr(dx), bX.Adx);
    S.DxAv.Ave(p.Dmi11, dx, bX.DxAv);
  } else {
    // The running averages continue from the previous bar's record, not from S.
    EmaOrSmma(p.DmiD2, p.Dmi11, AbsCurr(dx), Currency(), PrevX.Adx, bX.Adx);
    EmaOrSmma(p.DmiD2, p.Dmi11, dx, Currency(), PrevX.DxAv, bX.DxAv);
  }
  bX.DmiDiff = bX.DMI1 - bX.DmiMinus;
  bX.DmiDiffCh = bX.DmiDiff - PrevX.DmiDiff;
  if (p.DmiD1 == 0)
    bX.DmiBase = S.Base.Average(C, p.Dmi10, I, 0, [&C](int J) { return std::as_const(C).Bar(J).Ed; });
  else
    AveByMode(C, p.DmiD1, p.Dmi10, I, 0, b.Ed, Prev.Ed, PrevX.DmiBase, bX.DmiBase);
  bX.Dmi1U = ProjBase(bX.DmiBase, bX.DmiDiff, 0);
}

void Line2(TIndicatorContext& C, TDmiState& S, int I, const TData& Prev, const TMoves& X) {
  const TDataIdx& PrevX = Prev.X();
  const TChartParam& p = C.P();
  const TMoves sm = Smooth(S.Line2, p.Dmi2D1, p.Dmi21, X);
  if (!(p.Dmi21 < I)) return;
  TData& b = C.Bar(I);
  TDataIdx& bX = b.X();
  const Currency pdi = Hundredfold(Div4(sm.Pdm, sm.Tr));
  const Currency mdi = Hundredfold(Div4(sm.Mdm, sm.Tr));
  bX.Dx2 = Div4(Hundredfold(AbsCurr(pdi - mdi)), pdi + mdi, PrevX.Dx2);
  AveByMode(C, p.Dmi2D2, p.Dmi21, I, 50, bX.Dx2, PrevX.Dx2, PrevX.Adx2, bX.Adx2);
  // ADX of Dmi22 bars before, as the line kept it.
  Currency old;
  if (S.Adx2s.Step<&TDataIdx::Adx2>(C, I, p.Dmi22, bX.Adx2, old) && I >= p.Dmi22) bX.Adxr2 = Halved(bX.Adx2 + old);
}

}  // namespace

void DmiBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk) {
  if (!PrevOk) return;
  TDmiState& s = C.Pass.State<TDmiState>();
  const TMoves x = Moves(C.Bar(I), Prev);
  Line1(C, s, I, Prev, x);
  Line2(C, s, I, Prev, x);
}
