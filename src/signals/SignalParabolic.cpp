#include "signals/SignalParabolic.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "chart/run/SignalPassKept.h"
#include "datastore/chartsettings/ChartParam.h"

namespace {

constexpr int ParaShort = 1, ParaLong = 2;

// The run carried from one priced bar to the next.
struct TParaRun {
  int Dir = ParaLong;
  Currency LongLvl, ShortLvl;  // below and above the price
  Currency Af, ExHi, ExLo;
};

void Restart(TParaRun& R, const TData& B, int ADir, Currency AAf) {
  R.Dir = ADir;
  R.Af = AAf;
  R.ExHi = B.Hi;
  R.ExLo = B.Lo;
}

// One later bar of a long run; True when it reverses to short.
bool LongStep(TParaRun& R, const TData& B, const TChartParam& P) {
  const Currency lvl = R.LongLvl + R.Af * (R.ExHi - R.LongLvl);
  if (B.Hi > R.ExHi) R.Af = std::min(R.Af + P.Para1k, P.Para2k);
  R.LongLvl = lvl;
  R.ShortLvl = Currency();
  if (!(lvl > B.Lo)) return false;
  R.ShortLvl = R.ExHi;
  // A bar that falls through the level but closes above the run's high may
  // turn straight back: it stays long when the set allows it.
  if (P.ParaD && B.Ed > R.ExHi) return false;
  Restart(R, B, ParaShort, P.Para1u);
  return true;
}

// One later bar of a short run; True when it reverses to long.
bool ShortStep(TParaRun& R, const TData& B, const TChartParam& P) {
  const Currency lvl = R.ShortLvl + R.Af * (R.ExLo - R.ShortLvl);
  if (B.Lo < R.ExLo) R.Af = std::min(R.Af + P.Para1u, P.Para2u);
  R.ShortLvl = lvl;
  R.LongLvl = Currency();
  if (!(B.Hi > lvl)) return false;
  R.LongLvl = R.ExLo;
  if (P.ParaD && R.ExLo > B.Ed) return false;
  Restart(R, B, ParaLong, P.Para1k);
  return true;
}

void Store(TData& B, const TParaRun& R) {
  TDataIdx& BX = B.X();
  BX.ParaB = R.Dir;
  BX.ParaLo = R.LongLvl;
  BX.ParaHi = R.ShortLvl;
  // The distance to the stop of the bar's own side, kept only while the
  // price is on the right side of it.
  BX.ParaSar1 = BX.ParaSar2 = Currency();
  if (R.Dir == ParaShort) {
    const Currency d = B.Hi - R.ShortLvl;
    if (d <= Currency()) BX.ParaSar1 = d;
  } else {
    const Currency d = B.Lo - R.LongLvl;
    if (d >= Currency()) BX.ParaSar2 = d;
  }
}

void ClearPara(TData& B) {
  TDataIdx& BX = B.X();
  BX.ParaB = 0;
  BX.ParaHi = BX.ParaLo = BX.ParaSar1 = BX.ParaSar2 = Currency();
}

// The pass; AReversals (when given) takes the flagged bars in order.
void Pass(TDatas& ABars, const TChartParam& P, int AFrom, int ALastIdx, int AEIndex,
          std::vector<std::pair<int, bool>>* AReversals) {
  const int n = int(ABars.size());
  TParaRun run;
  bool started = false;
  TParaRun atLast;
  bool haveLast = false;
  // One walk: a bar without a close is cleared, a priced one gets every
  // field of the clearing written (Store), and no step reads another bar's
  // fields.
  for (int i = std::max(AFrom, 0); i < n; ++i) {
    TData& b = ABars[size_t(i)];
    if (!(b.Ed > Currency())) {
      ClearPara(b);
      continue;
    }
    if (!started) {
      started = true;
      Restart(run, b, ParaLong, P.Para1k);
      run.LongLvl = b.Lo;
      run.ShortLvl = b.Hi;
    } else if (run.Dir == ParaLong) {
      if (LongStep(run, b, P)) {
        b.S().SimFlags[smPa1u] = true;
        if (AReversals) AReversals->emplace_back(i, false);
      }
    } else {
      if (ShortStep(run, b, P)) {
        b.S().SimFlags[smPa1k] = true;
        if (AReversals) AReversals->emplace_back(i, true);
      }
    }
    run.ExHi = std::max(run.ExHi, b.Hi);
    run.ExLo = std::min(run.ExLo, b.Lo);
    Store(b, run);
    if (i == ALastIdx) atLast = run, haveLast = true;
  }
  // The displayed bar after the last price shows where the stop goes next.
  const int next = ALastIdx + 1;
  if (!haveLast || next > AEIndex || next >= n) return;
  TData& f = ABars[size_t(next)];
  TDataIdx& fX = f.X();
  if (f.Ed > Currency()) return;
  fX.ParaB = atLast.Dir;
  if (atLast.Dir == ParaLong)
    fX.ParaLo = atLast.LongLvl + atLast.Af * (atLast.ExHi - atLast.LongLvl);
  else
    fX.ParaHi = atLast.ShortLvl + atLast.Af * (atLast.ExLo - atLast.ShortLvl);
}

}  // namespace

void ParabolicPass(TDatas& ABars, const TChartParam& P, int AFrom, int ALastIdx, int AEIndex) {
  Pass(ABars, P, AFrom, ALastIdx, AEIndex, nullptr);
}

// The pass reads the prices of the bars from AFrom on, the settings below
// and its bar arguments, and writes nothing any other step writes but the
// reversal flags (set, never cleared): with the same reads its fields would
// come out as they are.
void ParabolicPass(TDatas& ABars, const TChartParam& P, int AFrom, int ALastIdx, int AEIndex, TParabolicKept& AKept) {
  if (AKept.Valid && AKept.Bars == ABars.data() && AKept.Count == ABars.size() && AKept.From == AFrom &&
      AKept.LastIdx == ALastIdx && AKept.EIndex == AEIndex && AKept.ParaD == P.ParaD && AKept.Para1k == P.Para1k &&
      AKept.Para2k == P.Para2k && AKept.Para1u == P.Para1u && AKept.Para2u == P.Para2u) {
    for (const auto& [bar, buy] : AKept.Reversals) ABars[size_t(bar)].S().SimFlags[buy ? smPa1k : smPa1u] = true;
    return;
  }
  AKept.Valid = false;
  AKept.Reversals.clear();
  Pass(ABars, P, AFrom, ALastIdx, AEIndex, &AKept.Reversals);
  AKept.Valid = true;
  AKept.Bars = ABars.data();
  AKept.Count = ABars.size();
  AKept.From = AFrom;
  AKept.LastIdx = ALastIdx;
  AKept.EIndex = AEIndex;
  AKept.ParaD = P.ParaD;
  AKept.Para1k = P.Para1k;
  AKept.Para2k = P.Para2k;
  AKept.Para1u = P.Para1u;
  AKept.Para2u = P.Para2u;
}
