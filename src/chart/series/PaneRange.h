#pragma once
// The vertical range of a lower pane from the values its series hold.

#include "platform/Currency.h"

class TChartAxis;
class TChartSeries;

// Sets AAxis to manual scaling over ALow..AHigh (nothing for a missing or
// hidden axis). Padded: ALow first lowered to AFloor and AHigh raised to
// ACeil where those are not 0; then a margin of 15 % of the span goes
// ALowerSteps times below and AUpperSteps times above; a zero span gives
// ALow / 2 .. AHigh x 2. The smaller bound becomes the minimum.
void SetPaneRange(TChartAxis* AAxis, bool APadded, int AUpperSteps, Currency ALow, Currency AHigh,
                  Currency ALowerSteps = Currency(1), Currency AFloor = Currency(), Currency ACeil = Currency());

// The smallest and largest y of a series' points, as money (0 for none).
Currency SeriesLow(const TChartSeries* ASeries);
Currency SeriesHigh(const TChartSeries* ASeries);
// AHigh := max(AHigh, largest y), ALow := min(ALow, smallest y); nothing
// for no series.
void TrackSeriesRange(const TChartSeries* ASeries, Currency& AHigh, Currency& ALow);
// Every point's y times AFactor (as money).
void ScaleSeriesY(TChartSeries* ASeries, Currency AFactor);
