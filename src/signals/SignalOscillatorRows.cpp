#include "signals/SignalOscillatorRows.h"

#include <algorithm>

#include "chart/ChartA.h"

namespace {

int DodaState(bool ABuy, bool ASell, int APrev) {
  if (ABuy) return 1;
  if (ASell) return 5;
  if (APrev == 1 || APrev == 9) return 9;
  if (APrev == 5 || APrev == 10) return 10;
  return 0;
}

}  // namespace

void DodaRow(TSignalBar& B) {
  const TChartParam& p = B.Param;
  TData& c = B.Cur;
  const TData& b = B.Prev;
  TBuySell bs;
  if (B.W >= std::max(p.DSto2, p.DSto5) + p.DSto1) {
    bs = {b.DSto <= IntLevel(B.Ths.SimDSt1k) && c.DSto > b.DSto, b.DSto >= IntLevel(B.Ths.SimDSt1u) && c.DSto < b.DSto};
    B.Set(smDs1k, bs);
  }
  c.DStoSt = DodaState(bs.Buy, bs.Sell, b.DStoSt);
}

void ElderRow(TSignalBar& B) {
  // The turn is judged on W - 1 between W - 2 and W.
  if (B.Param.Eld1 >= B.W) return;
  const TData &c = B.Cur, &b1 = B.Prev, &b2 = B.Prev2;
  if (b1.EldBase <= Currency() || b2.EldBase <= Currency()) return;
  B.Set(smEl1k, {b1.EldBear < Currency() && b1.EldBear <= b2.EldBear && b1.EldBear<c.EldBear, b1.Eld> Currency() &&
                 b1.Eld >= b2.Eld && b1.Eld > c.Eld});
}

void ObvCrossRow(TSignalBar& B) {
  if (B.Param.Obv2 <= 0 || B.Param.Obv3 <= 0) return;
  const TData &c = B.Cur, &b = B.Prev;
  B.Set(smOb2k, SignalLineRule(1, c.Obv2, c.ObvAv1, b.Obv2, b.ObvAv1, Currency(), Currency()));
}

void SvrCrossRow(TSignalBar& B) {
  const TData &c = B.Cur, &b = B.Prev;
  if (B.W < B.Chart.GetSvrSpan() || c.Dk <= Currency()) return;
  B.Set(smSv1k, SignalLineRule(1, c.SVR, c.SvrSig, b.SVR, b.SvrSig, Currency(), Currency()));
}
