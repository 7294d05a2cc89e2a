// The chart's side of the old-price overlays and the comparison codes of a
// run: the shift display and the old prices into the chart's fields (the
// computations live in src/indicators/pricelines/OldPrices), the comparison codes
// loaded again when the displayed range moved, and the comparison window
// through the tool-window link.

#include <algorithm>

#include "chart/ChartA.h"
#include "chart/ChartServices.h"
#include "indicators/pricelines/Ichimoku.h"
#include "indicators/pricelines/OldPrices.h"

int TChartA::GetShiftLast() const {
  const int last = std::max(LastIdx, 0);
  return std::clamp(last + ChartShift, 0, last);
}

const TWilders& TChartA::GetWilders() { return Wilders(Ind_); }

// Step 1125: the shift display runs in every run (the shift signal reads
// it); the old prices only on a shown chart.
void TChartA::PhaseOldPrices() {
  TIndicatorContext& c = IndicatorContext();
  TShiftDisplay shift;
  shift.Recs = ShiftRecs;
  ShiftDisplayStep(c, GetShiftLast(), shift);
  ShiftRecs = shift.Recs;
  ShiftYosoH = shift.YosoH;
  ShiftYosoP = shift.YosoP;
  TOldPriceRange range;
  OldPricesStep(
      c, [this](int& AIndex, bool ALast, TDateTime ADate) { return DateToIndex(AIndex, ALast, ADate); }, range);
  OldMax = range.Max;
  OldMin = range.Min;
}

// Step 1128: a moved range reads the comparison codes again; the window
// follows the comparison items.
void TChartA::PhaseExCdReload() {
  if (SIndex != EntrySIndex_ || LastIdx != EntryLastIdx_) ClearExCdNames();
  CdsExtToMem();
  if (CalcOnly) return;
  if (IsAnyItem({chiExCd, chiExCdK}))
    ChartToolsLink().ShowExCdWindow(*this);
  else
    ChartToolsLink().ReleaseExCdWindow(*this);
}
