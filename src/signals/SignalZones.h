#pragma once
// The pure figures behind the trend zones, seasons and divergences of the
// signal computation: when the zone steps run, bars per year of a chart
// style, annualised values and the strength of a zone.

#include "datastore/chartsettings/ChartStyle.h"
#include "platform/Currency.h"

// Minutes per bar that mark half-day bars (two a day).
constexpr int HalfDayMinutes = -99;

// Whether the zone steps run: on a shown chart, a set above 1 or an
// automatic selection kind, outside an optimiser run; or whenever one of
// the divergence pairs is chosen.
bool ZoneStepsRun(bool ACalcOnly, int AIniMode, int AScrAutoMode, bool AOptimiserRun, bool ADivergenceChosen);

// Bars per year: minute bars 88,632 (246.2 days x 360) / minutes per bar,
// half-day bars 492.4, 0 for no minutes; day 246.2, week 52.179, month 12,
// any other style 0.
Currency BarsPerYear(TChartStyle AStyle, int AFunMinutes);

// AValue x (ABarsPerYear / ABars); 0 when ABars is 0.
Currency AnnualizeValue(Currency ABarsPerYear, int ABars, Currency AValue);

// A zone's annualised move scaled to the style: / 2000 minute bars, / 50
// day, / 10 week, / 2 month, unchanged otherwise.
Currency ZoneStrength(TChartStyle AStyle, Currency AAnnualized);
