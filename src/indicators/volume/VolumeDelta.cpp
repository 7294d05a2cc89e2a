#include "indicators/volume/VolumeDelta.h"

#include "datastore/chartshared/BarMath.h"
#include "indicators/ScaledMoney.h"
#include "indicators/oscillators/OscillatorMath.h"

namespace {

// The relative change (Y - X) x M / ((|X| + |Y|) / 2), 0 when both are 0.
Currency Rel(int M, Currency X, Currency Y) { return GetDiffRate(M, false, X, Y); }

void ClearDelta(TData& B) {
  TDataIdx& BX = B.X(); BX.CvdAdd = BX.CvdCum = BX.Cvd = BX.CvdRate = BX.CpvdCum = BX.Cpvd = BX.CpvS = Currency(); }

}  // namespace

void VolumeDeltaPhase(TIndicatorContext& C) {
  if (!C.HasDk) return;
  const TChartParam& p = C.P();
  TVolumeDeltaState& s = C.Pass.State<TVolumeDeltaState>();
  const bool fun = C.IsFun();
  const double scale = C.Stats.DkScale;
  const Currency k1000(1000);
  bool rising = false;
  for (int i = 1; i <= C.High(); ++i) {
    TData& b = C.Bar(i);
    const TData& pb = C.Bar(i - 1);
    if (b.Ed <= Currency() || b.Dk <= Currency()) {
      ClearDelta(b);
      continue;
    }
    // 1. The direction an unchanged close keeps.
    if (i == 1) rising = b.Ed > pb.Ed || (b.Ed == pb.Ed && b.Ed >= b.St);
    if (b.Ed > pb.Ed)
      rising = true;
    else if (b.Ed < pb.Ed)
      rising = false;
    // 2. The volume in the code's unit.
    const Currency v = ScaleMoney(b.Dk, scale);
    const bool sessionTop = fun && b.SessionTop == 1;
    // 3. The volume delta.
    if (p.Cvd1S0 && sessionTop) {
      Currency add;
      if (b.Ed > b.St)
        add = v;
      else if (b.Ed < b.St)
        add = -v;
      else if (p.Cvd1Sm)
        add = rising ? v : -v;
      b.X().CvdAdd = add;
      b.X().CvdCum = add;
      b.X().Cvd = CalcEma(p.Cvd1, b.X().CvdCum, Currency(), Currency());
      b.X().CvdRate = Rel(1000, Currency(), b.X().Cvd);
    } else {
      if (p.Cvd1Sm)
        b.X().CvdAdd = rising ? pb.X().CvdCum + v : pb.X().CvdCum - v;
      else
        b.X().CvdAdd = b.Ed > pb.Ed ? pb.X().CvdCum + v : (b.Ed < pb.Ed ? pb.X().CvdCum - v : pb.X().CvdCum);
      b.X().CvdCum = b.X().CvdAdd;
      b.X().Cvd = CalcEma(p.Cvd1, b.X().CvdCum, pb.X().CvdCum, pb.X().Cvd);
      b.X().CvdRate = Rel(1000, pb.X().Cvd, b.X().Cvd);
    }
    // 4. The price-volume delta.
    if (p.CpvdS0 && sessionTop) {
      b.X().CpvdCum = Rel(1000, b.St, b.Ed) * v / k1000;
      b.X().Cpvd = CalcEma(p.Cpvd1, b.X().CpvdCum, Currency(), Currency());
      b.X().CpvS = Rel(100, Currency(), b.X().Cpvd);
    } else {
      b.X().CpvdCum = pb.X().CpvdCum + Rel(1000, pb.Ed, b.Ed) * v / k1000;
      b.X().Cpvd = CalcEma(p.Cpvd1, b.X().CpvdCum, pb.X().CpvdCum, pb.X().Cpvd);
      b.X().CpvS = Rel(fun ? 100 : 1000, pb.X().Cpvd, b.X().Cpvd);
    }
    // 5. The extremes of the displayed bars.
    if (C.SIndex <= i && i <= C.EIndex) {
      s.CvdMax = MaxCurr(s.CvdMax, b.X().CvdCum);
      s.CvdMin = MinCurr(s.CvdMin, b.X().CvdCum);
      s.CpvdMax = MaxCurr(s.CpvdMax, b.X().Cpvd);
      s.CpvdMin = MinCurr(s.CpvdMin, b.X().Cpvd);
    }
  }
}
