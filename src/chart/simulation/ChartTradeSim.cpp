/*
 * Ties the shared trading figures to the chart's own parameters, thresholds and totals.
 */
#include "chart/ChartA.h"
#include "datastore/market/MarketClass.h"

Currency TChartA::GetKtWidth(TSimItem ASim, Currency APrice) const {
  const TChartParam& p = GetParam();
  return KtWidth(GetSimThs(), p.KtRitu, GetSijoKbn(Code), ASim, APrice);
}

Currency TChartA::SubSlip(Currency AValue) const { return AValue - Currency(GetParam().SpSlip); }

void TChartA::ClearSimTotals() {
  SimTotals.Reset();
  // Only each session's bar range survives the rebuild.
  for (TSession& s : Sessions) s = TSession{s.BarFrom, s.BarTo};
}
