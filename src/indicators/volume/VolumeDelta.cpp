#include "indicators/volume/VolumeDelta.h"

#include "datastore/chartshared/BarMath.h"
#include "indicators/ScaledMoney.h"
#include "indicators/WholeDivision.h"
#include "indicators/oscillators/OscillatorMath.h"

namespace {

// The relative change (Y - X) x M / ((|X| + |Y|) / 2), 0 when both are 0.
Currency Rel(int M, Currency X, Currency Y) { return DiffRate(M, X, Y); }

void ClearDelta(TData& B) { B.CvdAdd = B.CvdCum = B.Cvd = B.CvdRate = B.CpvdCum = B.Cpvd = B.CpvS = Currency(); }

}  // namespace

void VolumeDeltaPhase(TIndicatorContext& C) {
  if (!C.HasDk) return;
  const TChartParam& p = C.P();
  TVolumeDeltaState& s = C.Pass.State<TVolumeDeltaState>();
  const bool fun = C.IsFun();
  // The volume's scale is the run's, so whether it is whole is asked once.
  const TMoneyScaler scale(C.Stats.DkScale);
  // The settings, the bars and the range, read once: the walk writes bar
  // fields, and the compiler could not tell that those never move them.
  const TEmaOf cvdEma(p.Cvd1), cpvdEma(p.Cpvd1);
  const bool cvdSm = p.Cvd1Sm, cvdFresh = fun && p.Cvd1S0, cpvdFresh = fun && p.CpvdS0;
  const int high = C.High(), first = C.SIndex, last = C.EIndex;
  TData* const bars = C.Datas->data();
  bool rising = false;
  for (int i = 1; i <= high; ++i) {
    TData& b = bars[i];
    const TData& pb = bars[i - 1];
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
    const Currency v = scale(b.Dk);
    const bool sessionTop = b.SessionTop == 1;
    // 3. The volume delta.
    if (cvdFresh && sessionTop) {
      Currency add;
      if (b.Ed > b.St)
        add = v;
      else if (b.Ed < b.St)
        add = -v;
      else if (cvdSm)
        add = rising ? v : -v;
      b.CvdAdd = add;
      b.CvdCum = add;
      b.Cvd = cvdEma(b.CvdCum, Currency(), Currency());
      b.CvdRate = Rel(1000, Currency(), b.Cvd);
    } else {
      if (cvdSm)
        b.CvdAdd = rising ? pb.CvdCum + v : pb.CvdCum - v;
      else
        b.CvdAdd = b.Ed > pb.Ed ? pb.CvdCum + v : (b.Ed < pb.Ed ? pb.CvdCum - v : pb.CvdCum);
      b.CvdCum = b.CvdAdd;
      b.Cvd = cvdEma(b.CvdCum, pb.CvdCum, pb.Cvd);
      b.CvdRate = Rel(1000, pb.Cvd, b.Cvd);
    }
    // 4. The price-volume delta.
    if (cpvdFresh && sessionTop) {
      b.CpvdCum = DivWhole(Rel(1000, b.St, b.Ed) * v, 1000);
      b.Cpvd = cpvdEma(b.CpvdCum, Currency(), Currency());
      b.CpvS = Rel(100, Currency(), b.Cpvd);
    } else {
      b.CpvdCum = pb.CpvdCum + DivWhole(Rel(1000, pb.Ed, b.Ed) * v, 1000);
      b.Cpvd = cpvdEma(b.CpvdCum, pb.CpvdCum, pb.Cpvd);
      // Each multiplier written out, so that each rate folds its constant.
      b.CpvS = fun ? Rel(100, pb.Cpvd, b.Cpvd) : Rel(1000, pb.Cpvd, b.Cpvd);
    }
    // 5. The extremes of the displayed bars.
    if (first <= i && i <= last) {
      s.CvdMax = MaxCurr(s.CvdMax, b.CvdCum);
      s.CvdMin = MinCurr(s.CvdMin, b.CvdCum);
      s.CpvdMax = MaxCurr(s.CpvdMax, b.Cpvd);
      s.CpvdMin = MinCurr(s.CpvdMin, b.Cpvd);
    }
  }
}
