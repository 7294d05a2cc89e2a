/*
 * Turns values already stored on a bar into buy and sell signals, one bar per call. The run and
 * count rows compare the bar with the one before and fire only where a value turns or crosses its
 * level; the shadow, gap, colour-run and safe-zone rows look at the current bar alone and fire
 * again while their condition holds. ScalpingRow and VariableBarRow also carry state over from the
 * previous bar, so bars must be visited in rising order.
 */
#include "signals/SignalCandleRows.h"

#include "chart/ChartA.h"

namespace {

// A run value turning: up to 1 after a falling run, down to -1 after a
// rising one.
TBuySell RunTurn(int APrev, int ACur) { return {APrev < 0 && ACur == 1, APrev > 0 && ACur == -1}; }

// Codes of 0 or below match nothing, so a setting left at 0 is never hit.
TBuySell CodeIn(int ACode, int AK1, int AK2, int AK3, int AU1, int AU2, int AU3) {
  if (ACode <= 0) return {};
  return {ACode == AK1 || ACode == AK2 || ACode == AK3, ACode == AU1 || ACode == AU2 || ACode == AU3};
}

}  // namespace

void ScalpingRow(TSignalBar& B) {
  TData& c = B.Cur;
  TDataIdx& cX = c.X();
  const TData& b = B.Prev;
  const TDataIdx& bX = b.X();
  // A buy mark counts unless the state before is already 1 or 12; otherwise it ends in the last
  // branch, which overwrites the bar's levels with the previous bar's.
  if (cX.ScalMk == 'K' && bX.ScalSt != 1 && bX.ScalSt != 12) {
    c.S().SimFlags[smScalk] = true;
    cX.ScalSt = 1;
  } else if (cX.ScalMk == 'U' && bX.ScalSt != 5 && bX.ScalSt != 11) {
    c.S().SimFlags[smScalu] = true;
    cX.ScalSt = 5;
  } else {
    cX.ScalMk = ' ';
    cX.ScalPr = bX.ScalPr;
    cX.ScalStop = bX.ScalStop;
    cX.ScalSt = bX.ScalSt;
  }
}

void HeikinAshiRow(TSignalBar& B) {
  const int before = B.PrevX.CaAv[1].Run;
  // A run of 0 has no direction to turn from.
  if (before == 0) return;
  B.Set(smCa1k, RunTurn(before, B.CurX.CaAv[1].Run));
}

void HeikinAshiLevelRow(TSignalBar& B) {
  const int s = B.Param.CanAvS;
  // The level is an index into CaAv, so it is checked first.
  if (s < 1 || s > 9) return;
  B.Set(smCaS1k, RunTurn(B.PrevX.CaAv[size_t(s)].Run, B.CurX.CaAv[size_t(s)].Run));
}

void NewPriceBarRow(TSignalBar& B) {
  if (B.PrevX.SinNeCnt == 0) return;
  B.Set(smSi1k, RunTurn(B.PrevX.SinNeCnt, B.CurX.SinNeCnt));
}

void RenkoRow(TSignalBar& B) {
  if (B.PrevX.RenkoCnt == 0) return;
  B.Set(smRk1k, RunTurn(B.PrevX.RenkoCnt, B.CurX.RenkoCnt));
}

void VariableBarRow(TSignalBar& B) {
  TData& c = B.Cur;
  TDataIdx& cX = c.X();
  const TData& b = B.Prev;
  const TDataIdx& bX = b.X();
  // Carried over first, so bars inside a group hold the count of the last finished one.
  cX.SgvCnt = bX.SgvCnt;
  // A group starts at W right after one that ended at W - 1.
  const TSgBoxRec& done = bX.SgBox;
  // For a group on bars 10 to 14 this passes at W = 15: the new count is stored on bar 15, the
  // flag goes back to bar 14.
  if (cX.SgBox.First != B.W || done.Last != B.W - 1 || done.First > done.Last || done.Op <= Currency()) return;
  cX.SgvCnt = RunCounter(done.Ed > done.Op, done.Ed < done.Op, bX.SgvCnt, true, true);
  TData& last = B.Bars[size_t(B.W - 1)];
  if (cX.SgvCnt == 1) last.S().SimFlags[smSgVk] = true;
  if (cX.SgvCnt == -1) last.S().SimFlags[smSgVu] = true;
}

int ForecastBar(const TChartA& AChart) { return AChart.GetShiftLast(); }

void ForecastRow(TSignalBar& B) {
  if (B.W != ForecastBar(B.Chart)) return;
  const TChartParam& p = B.Param;
  const Currency rate = B.Chart.ShiftYosoP;
  // No forecast was made (no matching pattern): nothing to act on.
  if (rate == Currency()) return;
  if (p.ShiftR) {
    B.Set(smShtk, {rate >= p.SimShtHk, p.SimShtHu > rate});
    return;
  }
  // The rate is a percentage of the close here: 2000 at 1.5 gives 30, which buys at a SimShtVk of
  // 30, while a sell needs SimShtVu above 30.
  const Currency change = B.Cur.Ed * rate / Currency(100);
  B.Set(smShtk, {change >= p.SimShtVk, p.SimShtVu > change});
}

// With AK = 9, a count going from -8 to -9 buys, and so does a jump from -7 to -10; from -9 to -10
// does not, as the level was reached before.
TBuySell CountReaches(int APrev, int ACur, int AK, int AU) {
  return {-APrev < AK && AK <= -ACur, APrev < AU && AU <= ACur};
}

void SakataRows(TSignalBar& B) {
  const TData &c = B.Cur, &b = B.Prev;
  const TSimThRec& t = B.Ths;
  B.Set(smS81k, CountReaches(b.X().Sin8Cnt, c.X().Sin8Cnt, t.SimS81k, t.SimS81u));
  B.Set(smS82k, CountReaches(b.X().Sin8Rev, c.X().Sin8Rev, t.SimS82k, t.SimS82u));
  B.Set(smS83k, CountReaches(b.X().Sin8Cnt1, c.X().Sin8Cnt1, t.SimS83k, t.SimS83u));
}

void CandlePatternRows(TSignalBar& B) {
  const TData& c = B.Cur;
  const TDataIdx& cX = c.X();
  const TSimThRec& t = B.Ths;
  B.Set(smAsAk, CodeIn(cX.CanShape, t.SimAsA1k, t.SimAsA2k, t.SimAsA3k, t.SimAsA1u, t.SimAsA2u, t.SimAsA3u));
  B.Set(smAsBk, CodeIn(cX.CanPat2, t.SimAsB1k, t.SimAsB2k, t.SimAsB3k, t.SimAsB1u, t.SimAsB2u, t.SimAsB3u));
  B.Set(smAsCk, CodeIn(cX.CanPat3, t.SimAsC1k, t.SimAsC2k, t.SimAsC3k, t.SimAsC1u, t.SimAsC2u, t.SimAsC3u));
}

void ShadowRow(TSignalBar& B) {
  // The longer shadow: negative below the body, positive above it.
  const Currency v = B.CurX.HigeMax;
  // A value of 0 gives neither side, even at a level of 0.
  B.Set(smHi1k, {v < Currency() && -v >= IntLevel(B.Ths.SimHi1k), v > Currency() && v >= IntLevel(B.Ths.SimHi1u)});
}

void GapRunRow(TSignalBar& B) {
  const int n = B.Param.Mado1;
  // A run of no gaps is no signal.
  if (n < 1 || n >= B.W) return;
  B.Set(smMd1k, {B.CurX.MadoCnt <= -n, B.CurX.MadoCnt >= n});
}

void ColourRunRow(TSignalBar& B) {
  const int n = B.Param.Hei1, cnt = B.CurX.HeiCnt;
  if (n >= B.W) return;
  // Positive counts buy here, whereas in GapRunRow negative ones do. The test for at least 1 keeps
  // a count of 0 from buying when n is 0 or less.
  B.Set(smHe1k, {cnt >= 1 && cnt >= n, cnt < 0 && -cnt >= n});
}

void SafeZoneRow(TSignalBar& B) {
  if (B.W - B.Param.EldSz2 - 1 < 0) return;
  const TData& c = B.Cur;
  const TDataIdx& cX = c.X();
  // The short stop is the upper safe-zone line, the long stop the lower;
  // a line not yet drawn (0) stops nothing.
  bool buy = cX.EldSzKMin > Currency() && c.Hi >= cX.EldSzKMin;
  bool sell = cX.EldSzUMax > Currency() && cX.EldSzUMax >= c.Lo;
  // Without this setting a bar spanning both lines gives a buy and a sell; with it EldSzUp admits
  // one side at most.
  if (B.Param.EldSzD) {
    buy = buy && cX.EldSzUp == 0;
    sell = sell && cX.EldSzUp == 1;
  }
  B.Set(smSz1k, {buy, sell});
}
