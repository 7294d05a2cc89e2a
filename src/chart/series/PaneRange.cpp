/*
 * Turns the lowest and highest values of a pane's series into fixed axis bounds, with helpers that
 * gather those extremes as Currency and rescale points in place.
 */
#include "chart/series/PaneRange.h"

#include <algorithm>

#include "platform/chart/ChartAxis.h"
#include "platform/chart/ChartSeries.h"

void SetPaneRange(TChartAxis* AAxis, bool APadded, int AUpperSteps, Currency ALow, Currency AHigh, Currency ALowerSteps,
                  Currency AFloor, Currency ACeil) {
  if (!AAxis || !AAxis->Visible) return;
  AAxis->Automatic = false;
  Currency lo = ALow, hi = AHigh;
  if (APadded) {
    if (AFloor != 0) lo = std::min(lo, AFloor);
    if (ACeil != 0) hi = std::max(hi, ACeil);
    const Currency span = hi >= lo ? hi - lo : lo - hi;
    const Currency m = span * 15 / Currency(100);
    // Tests the margin, not the span: 100..200 gives 15 and so 85..215 with one step each way,
    // while 50..50 gives 0 and becomes 25..100.
    if (m == 0) {
      lo = lo / Currency(2);
      hi = hi * 2;
    } else {
      lo = lo - ALowerSteps * m;
      hi = hi + m * AUpperSteps;
    }
  }
  // Sorting matters below zero: a padded -10..-10 arrives here as lo -5 and hi -20.
  AAxis->SetMinMax(std::min(lo, hi).ToDouble(), std::max(lo, hi).ToDouble());
}

Currency SeriesLow(const TChartSeries* ASeries) { return ASeries ? Currency(ASeries->MinYValue()) : Currency(); }
Currency SeriesHigh(const TChartSeries* ASeries) { return ASeries ? Currency(ASeries->MaxYValue()) : Currency(); }

void TrackSeriesRange(const TChartSeries* ASeries, Currency& AHigh, Currency& ALow) {
  // Without this return, the 0 that SeriesLow gives for null would pull a positive ALow down.
  if (!ASeries) return;
  AHigh = std::max(AHigh, SeriesHigh(ASeries));
  ALow = std::min(ALow, SeriesLow(ASeries));
}

void ScaleSeriesY(TChartSeries* ASeries, Currency AFactor) {
  if (!ASeries) return;
  for (int i = 0; i < ASeries->YValues.Count(); ++i)
    ASeries->YValues.SetValue(i, (Currency(ASeries->YValues[i]) * AFactor).ToDouble());
}
