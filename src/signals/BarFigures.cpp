/*
 * Reads figures from the bars of a computed chart without changing it. The moving-average
 * functions compare a given bar with the one before, while the candle functions start from LastIdx
 * and share one slot choice. Input that cannot be served gives 0, so callers cannot tell a missing
 * value from a true zero.
 */
#include "signals/BarFigures.h"

#include "chart/ChartA.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartshared/BarMath.h"

namespace {

// Starts at 1 because callers also read AIndex - 1; with three bars, indexes 1 and 2 pass.
bool PairInArray(const TChartA& C, int AIndex) { return AIndex >= 1 && AIndex < int(C.Datas.size()); }

// The averaged-candle slot, or 0 when even the set's CanAvS is outside 1..9.
int CanAvSlot(const TChartA& C, int ASlot) {
  const int slot = ASlot >= 1 && ASlot <= 9 ? ASlot : C.GetParam().CanAvS;
  return slot >= 1 && slot <= 9 ? slot : 0;
}

}  // namespace

Currency GetMaSlope(const TChartA& C, int AKind, int AIndex) {
  if (!PairInArray(C, AIndex)) return {};
  // Choosing the member once ensures both bars are read from the same average.
  Currency TDataIdx::*field = nullptr;
  switch (AKind) {
    case 1:
      field = &TDataIdx::Av1;
      break;
    case 2:
      field = &TDataIdx::Av2;
      break;
    case 3:
      field = &TDataIdx::Av3;
      break;
    case 4:
      field = &TDataIdx::Av4B;
      break;
    case 5:
      field = &TDataIdx::Av5;
      break;
    default:
      return {};
  }
  const Currency now = C.Datas[size_t(AIndex)].X().*field;
  const Currency before = C.Datas[size_t(AIndex - 1)].X().*field;
  if (!(now > Currency()) || !(before > Currency())) return {};
  return GetDiffRate(1000, false, before, now);
}

Currency GetMaDevChange(const TChartA& C, int AKind, int AIndex) {
  // Stricter than GetMaSlope, which accepts bars after LastIdx as long as they are in the array.
  if (!PairInArray(C, AIndex) || AIndex > C.LastIdx) return {};
  const TData& cur = C.Datas[size_t(AIndex)];
  const TDataIdx& curX = cur.X();
  const TData& prev = C.Datas[size_t(AIndex - 1)];
  const TDataIdx& prevX = prev.X();
  switch (AKind) {
    case 1:
      return curX.Av1B - prevX.Av1B;
    case 2:
      return curX.Av2B - prevX.Av2B;
    case 3:
      return curX.Av3B - prevX.Av3B;
    case 4:
    case 5: {
      // Only kinds 4 and 5 divide by the close. A rise of Av5 from 100 to 103 on a close of 200
      // gives 1.5.
      if (cur.Ed == Currency()) return {};
      const Currency change = AKind == 4 ? curX.Av4B - prevX.Av4B : curX.Av5 - prevX.Av5;
      return change / cur.Ed * 100;
    }
    default:
      return {};
  }
}

int GetCanAvRun(const TChartA& C, int ASlot) {
  const int slot = CanAvSlot(C, ASlot);
  if (slot == 0 || !C.InDspRange(C.LastIdx) || C.LastIdx >= int(C.Datas.size())) return 0;
  return C.Datas[size_t(C.LastIdx)].X().CaAv[size_t(slot)].Run;
}

Currency GetCanAvValue(const TChartA& C, int ASlot, bool APrev) {
  const int slot = CanAvSlot(C, ASlot);
  // With LastIdx 0 the bar before is -1, which the check below turns into 0.
  const int i = APrev ? C.LastIdx - 1 : C.LastIdx;
  if (slot == 0 || i < 0 || !C.InDspRange(i) || i >= int(C.Datas.size())) return {};
  return C.Datas[size_t(i)].X().CaAv[size_t(slot)].Diff;
}

TColor GetStopLineColor(bool ABuy) { return StopLineColors[ABuy ? 0 : 1]; }
