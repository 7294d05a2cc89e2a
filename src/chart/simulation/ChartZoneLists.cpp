// The chart's members around the zones, seasons and divergences that the
// signal computation lists (src/signals/SignalDivergences.h).

#include "chart/ChartA.h"
#include "chart/simulation/ZoneFigures.h"

void TChartA::ResetDvrCodes() { DvrCode1 = DvrCode2 = DvrSeason = DvrSeasonLast = NoDvrCodes(); }

Currency TChartA::GetBarsPerYear() const { return BarsPerYear(Style, GetFunMinutes()); }

Currency TChartA::AnnualizeValue(int ABars, Currency AValue) const {
  return ::AnnualizeValue(GetBarsPerYear(), ABars, AValue);
}
