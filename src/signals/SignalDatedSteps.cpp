/*
 * Turns the chart's dated buy and sell entries into bar flags, scanning by date for each flagged
 * entry and stopping at the first match; flags are set here, not cleared.
 */
#include "signals/SignalDatedSteps.h"

#include <algorithm>

#include "chart/ChartA.h"

void DatedSignals(TChartA& C, int AFrom) {
  const int last = std::min(C.LastIdx, int(C.Datas.size()) - 1);
  for (const TShiftSim& s : C.ShiftSims) {
    if (!s.Buy && !s.Sell) continue;
    for (int i = std::max(AFrom, 0); i <= last; ++i) {
      TData& b = C.Datas[size_t(i)];
      if (b.Dt != s.Dt) continue;
      if (s.Buy) b.S().SimFlags[smShtk] = true;
      if (s.Sell) b.S().SimFlags[smShtu] = true;
      break;
    }
  }
}
