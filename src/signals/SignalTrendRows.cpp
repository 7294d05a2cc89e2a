/*
 * Decides the averages, Ichimoku, trend line, volatility, channel, band and DMI signals of one
 * bar. A row returns early where its indicator lacks bars or a usable value, then compares this
 * bar with the one before and hands the result to TSignalBar::Set, or writes the flags itself.
 * Some rows also store results in the bar or widen extremes kept on the chart. The Ichimoku state
 * and trend line rows read what they stored on the previous bar, so bars have to be walked in
 * ascending order.
 */
#include "signals/SignalTrendRows.h"

#include <algorithm>

#include "chart/ChartA.h"
#include "components/numbers/MoneyMath.h"
#include "indicators/bands/Bands.h"
#include "signals/SignalStates.h"

namespace {

// One comparison pair (fast, slow) now and before, crossing up (AUp) or
// down. Cross is the plain cross, Predicted the cross the lines' last
// steps point to.
struct TPairCross {
  bool Cross = false;
  bool Predicted = false;
};

// Predicted repeats each line's last step once more and asks whether the lines would then meet or
// cross. Upward, fast 96 to 98 and slow 100 to 99 project to 100 and 98, so it is set. Cross and
// Predicted exclude each other, since Predicted needs the lines not yet crossed.
TPairCross PairCross(Currency F, Currency S, Currency FP, Currency SP, bool AUp) {
  if (AUp) return {F > S && FP <= SP, SP > FP && S >= F && F + (F - FP) >= S + (S - SP)};
  return {F < S && FP >= SP, FP > SP && F >= S && S + (S - SP) >= F + (F - FP)};
}

bool AllPositive(std::initializer_list<Currency> AValues) {
  return std::all_of(AValues.begin(), AValues.end(), [](Currency v) { return v > Currency(); });
}

int IchiMax(const TSignalBar& B) { return std::max(B.Param.Ichi1, B.Param.Ichi2); }

// The lagging line's reference bar J of bar W when J and J - 1 exist.
bool LaggingRef(const TSignalBar& B, int& J) {
  J = B.CurX.IchiChIdx;
  return J >= 1 && J < int(B.Bars.size());
}

// Compares only the three condition characters; the last two hold the buy and sell marks and must
// not affect the test.
bool Starts(const std::array<char, 5>& AText, char AChar) {
  return AText[0] == AChar && AText[1] == AChar && AText[2] == AChar;
}

void Track(Currency AValue, Currency& AMax, Currency& AMin) {
  AMax = std::max(AMax, AValue);
  AMin = std::min(AMin, AValue);
}

}  // namespace

void AverageCrossRows(TSignalBar& B) {
  const TChartParam& p = B.Param;
  // With periods 5, 25 and 75 the first bar evaluated is 77.
  if (std::max({p.Ave1, p.Ave2, p.Ave3}) + 1 >= B.W) return;
  TData& c = B.Cur;
  TDataSim& cS = c.S();
  TDataIdx& cX = c.X();
  const TData& b = B.Prev;
  const TDataIdx& bX = b.X();
  const Currency ma3 = cX.Av3;
  if (AllPositive({cX.AvGcF, cX.AvGcU, bX.AvGcF, bX.AvGcU})) {
    const Currency f = cX.AvGcF, s = cX.AvGcU, fp = bX.AvGcF, sp = bX.AvGcU;
    const TPairCross x = PairCross(f, s, fp, sp, true);
    // The ys flag takes a real or a predicted cross and ignores the filters below; the sm flag
    // needs a real cross that passes each filter switched on.
    if (x.Cross || x.Predicted) cS.SimFlags[ysAvAk] = true;
    bool keep = x.Cross;
    // A third average of 0 or less skips this filter instead of failing it. Otherwise the third
    // average may not lie above the midpoint of the crossing pair.
    if (keep && p.AvAkUp && ma3 > Currency()) keep = ma3 <= (f + s) / Currency(2);
    if (keep && p.AvAkUU) keep = f > fp && s > sp;
    if (keep) cS.SimFlags[smAvAk] = true;
  }
  if (AllPositive({cX.AvDcF, cX.AvDcU, bX.AvDcF, bX.AvDcU})) {
    const Currency f = cX.AvDcF, s = cX.AvDcU, fp = bX.AvDcF, sp = bX.AvDcU;
    const TPairCross x = PairCross(f, s, fp, sp, false);
    if (x.Cross || x.Predicted) cS.SimFlags[ysAvAu] = true;
    bool keep = x.Cross;
    if (keep && p.AvAkDn && ma3 > Currency()) keep = ma3 >= (f + s) / Currency(2);
    if (keep && p.AvAkDD) keep = f < fp && s < sp;
    if (keep) cS.SimFlags[smAvAu] = true;
  }
}

void IchimokuLaggingRow(TSignalBar& B) {
  int j = 0;
  if (IchiMax(B) + 1 >= B.W || !LaggingRef(B, j)) return;
  const TData& r = B.Bars[size_t(j)];
  const TData& r1 = B.Bars[size_t(j - 1)];
  const Currency lag = r.X().IchiCh[3], lag1 = r1.X().IchiCh[3];
  // Both comparisons are made at the reference bar and the one before it, but the flag lands on
  // bar W. Equality before counts as not yet crossed, so a move from equal to above buys.
  B.Set(smIc4k, {lag > r.Ed && !(lag1 > r1.Ed), lag < r.Ed && !(lag1 < r1.Ed)});
}

void IchimokuStateRow(TSignalBar& B) {
  TData& c = B.Cur;
  TDataIdx& cX = c.X();
  int j = 0;
  if (IchiMax(B) + 1 < B.W && LaggingRef(B, j)) {
    const TData& r = B.Bars[size_t(j)];
    const std::array<char, 3> cond =
        IchimokuConditions({cX.IchiTen, cX.IchiKij, c.Ed, cX.IchiSkA, cX.IchiSkB, r.X().IchiCh[3], r.Ed});
    const std::array<char, 5> now{cond[0], cond[1], cond[2], '-', '-'};
    // Fires only on the bar where the third condition joins: "TT-" followed by "TTT" buys, and a
    // further "TTT" stays silent.
    const bool buy = Starts(now, 'T') && !Starts(B.PrevX.Sanyaku, 'T');
    const bool sell = Starts(now, 'F') && !Starts(B.PrevX.Sanyaku, 'F');
    cX.Sanyaku = {cond[0], cond[1], cond[2], buy ? 'K' : '-', sell ? 'U' : '-'};
    B.Set(smIc5k, {buy, sell});
  }
  // Stands outside the check above, so the last bar hands its text to the chart even when no
  // conditions were worked out. It has to follow the assignment of Sanyaku.
  if (B.W == B.Chart.LastIdx) {
    B.Chart.SanyakuLast = cX.Sanyaku;
    cX.IchiKumo = CloudPosition(c.Ed, cX.IchiSkA, cX.IchiSkB);
  }
}

void LongShortSpreadRow(TSignalBar& B) {
  const TChartParam& p = B.Param;
  if (std::max(p.Ave5Fs, p.Ave5Sl) >= B.W) return;
  const TData &c = B.Cur, &b = B.Prev;
  B.Set(smAv5k, ZeroLineFilter(CrossRule(b.X().Av5, b.X().Av5Trail, c.X().Av5, c.X().Av5Trail), b.X().Av5, p.Ave5Sn == 1));
}

void TrendLineRow(TSignalBar& B) {
  TData& c = B.Cur;
  TDataIdx& cX = c.X();
  // Carried over before the early return, so the last direction survives bars on which no line is
  // evaluated.
  cX.TrLnDir = B.PrevX.TrLnDir;
  const TTrLines& lines = B.Chart.WatchLines;
  if (lines.empty() || B.W <= B.Chart.SIndex) return;
  bool buy = false, sell = false;
  for (int i = 0; i < int(lines.size()); ++i) {
    const TTrLine& l = lines[size_t(i)];
    if (l.Style != 1 || (l.Style_ != 1 && l.Style_ != 2) || l.StDt >= c.Dt) continue;
    const Currency v = B.Chart.GetTrLineValue(i, B.W);
    if (v <= Currency()) continue;
    // A support line buys while the close is above it, a resistance line
    // sells while the close is below it; a later line of the same kind
    // decides over an earlier one.
    if (l.Style_ == 2)
      buy = v < c.Ed;
    else
      sell = v > c.Ed;
  }
  // Both at once: the direction of the last signal gives way.
  if (buy && sell) {
    // With no earlier direction (0) both flags stay set, and the code below then records 1.
    if (cX.TrLnDir == 1)
      buy = false;
    else if (cX.TrLnDir == -1)
      sell = false;
  }
  B.Set(smTrLnk, {buy, sell});
  if (buy)
    cX.TrLnDir = 1;
  else if (sell)
    cX.TrLnDir = -1;
}

void VolatilityStopRow(TSignalBar& B) {
  const TData& c = B.Cur;
  const TDataIdx& cX = c.X();
  if (std::max(B.Param.Vvs1, B.Param.Vvs2) >= B.W) return;
  // The stop in force: below the price while rising, above it while falling.
  const Currency stop = cX.VvsDir == 2 ? cX.VvsLower : cX.VvsUpper;
  if (stop <= Currency()) return;
  // Direction 2 is the buy code and 1 the sell code, so only the bar of the turn signals; a change
  // from 0 to 2 counts as a turn.
  B.Set(smVv1k, RunChange(B.PrevX.VvsDir, cX.VvsDir, 2, 1));
}

void WilderRow(TSignalBar& B) {
  const int now = B.CurX.WdrCnt, before = B.PrevX.WdrCnt;
  // Needs a direct change of sign: -3 to 1 buys, while 0 to 1 does nothing.
  B.Set(smWd1k, {before < 0 && now > 0, before > 0 && now < 0});
}

void NarrowRangeRow(TSignalBar& B) {
  // Only on a narrow-range bar: the narrowest true range of its window.
  const TData& c = B.Cur;
  const TDataIdx& cX = c.X();
  if (cX.NrRank != 1) return;
  B.Set(smNr1k, {cX.NRD >= IntLevel(B.Ths.SimNr1k), cX.NRD <= IntLevel(B.Ths.SimNr1u)});
}

void ChannelARow(TSignalBar& B) {
  TData& c = B.Cur;
  TDataIdx& cX = c.X();
  if (cX.SenkA[1] <= Currency()) return;
  // Widens the chart's width extremes whether or not the bar gives a signal; bars rejected above
  // never reach them.
  Track(cX.SnkAW, B.Chart.SnkAWMax, B.Chart.SnkAWMin);
  B.Set(smSeAk, LevelRule(B.Param.SeAGJ, cX.SnkAB, B.PrevX.SnkAB, B.Ths.SimSeAk, B.Ths.SimSeAu));
}

void ChannelBRow(TSignalBar& B) {
  const TData& c = B.Cur;
  if (c.X().SenkB[1] <= Currency()) return;
  B.Set(smSeBk, LevelRule(B.Param.SeBGJ, c.X().SnkBB, B.PrevX.SnkBB, B.Ths.SimSeBk, B.Ths.SimSeBu));
}

// Mode 1 places sigma within its range: 3 between 1 and 5 gives 50, and a flat range gives 0.
// Other modes take sigma as a percent of the middle line: 3 on 120 gives 2.5.
Currency BandWidth(int AMode, Currency ASigma, Currency AMid, Currency ALo, Currency AHi) {
  if (AMode == 1) return AHi > ALo ? DivCurrDef((ASigma - ALo) * Currency(100), AHi - ALo, Currency()) : Currency();
  return DivCurrDef(ASigma * Currency(100), AMid, Currency());
}

void BollingerARow(TSignalBar& B) {
  const TChartParam& p = B.Param;
  if (p.BoriA1 + 1 >= B.W) return;
  TData& c = B.Cur;
  TDataIdx& cX = c.X();
  // The sigma range has to be complete before this row runs, since mode 1 scales each bar's width
  // by it.
  const TBandsState& r = B.Chart.GetBandRanges();
  cX.BoAW = BandWidth(p.BoriAW, cX.BoASg, cX.BoAMid, r.BoASgMin, r.BoASgMax);
  Track(cX.BoAW, B.Chart.BoAWMax, B.Chart.BoAWMin);
  B.Set(smBo1k, LevelRule(p.BoAGJ, cX.BoAB, B.PrevX.BoAB, B.Ths.SimBo1k, B.Ths.SimBo1u));
}

void BollingerBRow(TSignalBar& B) {
  const TChartParam& p = B.Param;
  if (p.BoriB1 + 1 >= B.W) return;
  TData& c = B.Cur;
  TDataIdx& cX = c.X();
  const TBandsState& r = B.Chart.GetBandRanges();
  cX.BoBW = BandWidth(p.BoriBW, cX.BoBSg, cX.BoBMid, r.BoBSgMin, r.BoBSgMax);
  Track(cX.BoBW, B.Chart.BoBWMax, B.Chart.BoBWMin);
  B.Set(smBoB1k, LevelRule(p.BoBGJ, cX.BoBB, B.PrevX.BoBB, B.Ths.SimBoB1k, B.Ths.SimBoB1u));
}

void SqueezeRow(TSignalBar& B) {
  // The squeeze releases on this bar; S-ROC gives the direction.
  const TData& c = B.Cur;
  const TDataIdx& cX = c.X();
  if (!(B.PrevX.KeltSqz <= Currency() && cX.KeltSqz > Currency())) return;
  // An S-ROC of exactly 0 sets neither flag, so that release passes without a signal.
  B.Set(smSqz1k, {cX.SRoc1 > Currency(), cX.SRoc1 < Currency()});
}

void FractalRow(TSignalBar& B) {
  // The mark is known FrcAf bars late; without that bar the bar before,
  // then the bar itself.
  int i = B.W - B.Param.FrcAf;
  if (i < 0 || i >= int(B.Bars.size())) i = B.W - 1;
  if (i < 0) i = B.W;
  const QChar mk = B.Bars[size_t(i)].X().FrcMk;
  B.Set(smFrc1k, {mk == QLatin1Char('D'), mk == QLatin1Char('U')});
}

void AlligatorRow(TSignalBar& B) {
  const TData& c = B.Cur;
  const TDataIdx& cX = c.X();
  // Lines not yet computed (0) are no order.
  if (!AllPositive({cX.AvK1, cX.AvK2, cX.AvK3})) return;
  // This is a state, not a turn: the flag is set on each bar that keeps the order. Three equal
  // lines satisfy both sides.
  B.Set(smChs1k, {cX.AvK3 <= cX.AvK2 && cX.AvK2 <= cX.AvK1, cX.AvK1 <= cX.AvK2 && cX.AvK2 <= cX.AvK3});
}

namespace {

bool DmiNeed(const TSignalBar& B) {
  const TChartParam& p = B.Param;
  return p.Dmi10 > 0 && p.Dmi11 > 0 && std::max(p.Dmi10, p.Dmi11) < B.W;
}

}  // namespace

void DmiRow(TSignalBar& B) {
  if (!DmiNeed(B)) return;
  const TData &c = B.Cur, &b = B.Prev;
  // The trigger is the weaker line falling below ADX. With ADX at 20 on both bars, DmiMinus going
  // from 22 to 18 buys if DMI1 is above 18.
  B.Set(smDm1k, {c.X().DMI1 > c.X().DmiMinus && c.X().DmiMinus < c.X().Adx && b.X().DmiMinus >= b.X().Adx,
                 c.X().DmiMinus > c.X().DMI1 && c.X().DMI1 < c.X().Adx && b.X().DMI1 >= b.X().Adx});
}

void DmiModifiedRow(TSignalBar& B) {
  if (!DmiNeed(B)) return;
  const TData &c = B.Cur, &b = B.Prev;
  TBuySell bs = DirectionRule(c.X().DmiDiff, b.X().DmiDiff);
  // The second line of the modified DMI is the average of the signed DX.
  const bool adxUp = c.X().DxAv > b.X().DxAv, adxDown = c.X().DxAv < b.X().DxAv;
  // Mode 1 checks the previous difference against zero, mode 2 wants a rising average for either
  // side, and mode 3 wants the average to move with the signal. Other values leave the plain
  // direction.
  switch (B.Param.DmiD0) {
    case 1:
      bs = ZeroLineFilter(bs, b.X().DmiDiff, true);
      break;
    case 2:
      bs = {bs.Buy && adxUp, bs.Sell && adxUp};
      break;
    case 3:
      bs = {bs.Buy && adxUp, bs.Sell && adxDown};
      break;
    default:
      break;
  }
  B.Set(smDmAk, bs);
}
