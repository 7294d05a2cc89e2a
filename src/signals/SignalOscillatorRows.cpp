/*
 * Judges four oscillator and volume signals on one bar against the bars before it and flags them
 * through B.Set. DodaRow also carries a state forward, so bars must be taken oldest first.
 */
#include "signals/SignalOscillatorRows.h"

#include <algorithm>

#include "chart/ChartA.h"

namespace {

// A buy on the first bar and a sell on the fourth give 1, 9, 9, 5, then 10; a buy wins over a
// sell.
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
  TDataIdx& cX = c.X();
  const TData& b = B.Prev;
  const TDataIdx& bX = b.X();
  TBuySell bs;
  if (B.W >= std::max(p.DSto2, p.DSto5) + p.DSto1) {
    bs = {bX.DSto <= IntLevel(B.Ths.SimDSt1k) && cX.DSto > bX.DSto, bX.DSto >= IntLevel(B.Ths.SimDSt1u) && cX.DSto < bX.DSto};
    B.Set(smDs1k, bs);
  }
  // Written even on bars too early for a signal, because the next bar reads it.
  cX.DStoSt = DodaState(bs.Buy, bs.Sell, bX.DStoSt);
}

void ElderRow(TSignalBar& B) {
  // The turn is judged on W - 1 between W - 2 and W.
  if (B.Param.Eld1 >= B.W) return;
  const TData &c = B.Cur, &b1 = B.Prev, &b2 = B.Prev2;
  if (b1.X().EldBase <= Currency() || b2.X().EldBase <= Currency()) return;
  // Bear values of -3, -5 and -2 make the middle bar a low below zero: a buy.
  B.Set(smEl1k, {b1.X().EldBear < Currency() && b1.X().EldBear <= b2.X().EldBear && b1.X().EldBear<c.X().EldBear, b1.X().Eld> Currency() &&
                 b1.X().Eld >= b2.X().Eld && b1.X().Eld > c.X().Eld});
}

void ObvCrossRow(TSignalBar& B) {
  if (B.Param.Obv2 <= 0 || B.Param.Obv3 <= 0) return;
  const TData &c = B.Cur, &b = B.Prev;
  B.Set(smOb2k, SignalLineRule(1, c.X().Obv2, c.X().ObvAv1, b.X().Obv2, b.X().ObvAv1, Currency(), Currency()));
}

void SvrCrossRow(TSignalBar& B) {
  const TData &c = B.Cur, &b = B.Prev;
  if (B.W < B.Chart.GetSvrSpan() || c.Dk <= Currency()) return;
  B.Set(smSv1k, SignalLineRule(1, c.X().SVR, c.X().SvrSig, b.X().SVR, b.X().SvrSig, Currency(), Currency()));
}
