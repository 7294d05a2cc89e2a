// The chart's side of the price-band volume: the bands are set up from the
// weighted-price range of the displayed bars (found by the per-bar pass)
// before the series fill, the fill adds every bar of its pass, and the band
// step turns the totals into horizontal bars beside the price pane (the
// band arithmetic lives in src/indicators).

#include "chart/ChartA.h"
#include "indicators/bands/Pivots.h"
#include "platform/chart/ChartSeries.h"

void TChartA::StartPriceBands() {
  TIndicatorContext& c = IndicatorContext();
  const TPivotsState& range = c.Pass.State<TPivotsState>();
  // Without a priced displayed bar there is no range and no band.
  const bool any = range.WtPriceLo <= range.WtPriceHi;
  PriceBands.Reset(IsKaDkOn() && any ? GetParam().KaDk1 : 0, range.WtPriceLo, range.WtPriceHi);
}

void TChartA::AddPriceBand(int I) {
  if (PriceBands.Count() > 0) PriceBands.Add(IndicatorContext(), I, DkScale);
}

// Step 1450 (shown charts only): one horizontal bar per band and total at
// the band's middle, zero totals included; the up and down totals only when
// the bands are split by direction.
void TChartA::PhaseBandVolume() {
  if (!IsKaDkOn()) return;
  const int kaDkD = GetParam().KaDkD;
  const bool sides = kaDkD == 1 || kaDkD == 2;
  for (int j = 0; j < PriceBands.Count(); ++j) {
    const double y = PriceBands.Middle(j).ToDouble();
    if (sides && FHBarSrKaDkK) FHBarSrKaDkK->AddXY(PriceBands.Up[size_t(j)].ToDouble(), y);
    if (FHBarSrKaDk) FHBarSrKaDk->AddXY(PriceBands.Rest[size_t(j)].ToDouble(), y);
    if (sides && FHBarSrKaDkU) FHBarSrKaDkU->AddXY(PriceBands.Down[size_t(j)].ToDouble(), y);
  }
}
