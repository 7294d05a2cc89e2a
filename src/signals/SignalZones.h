#pragma once
// The pure figures behind the trend zones, seasons and divergences of the
// signal computation: when the zone steps run and the strength of a zone
// (bars per year and annualised values: chart/simulation/ZoneFigures.h).

#include "chart/simulation/ZoneFigures.h"
#include "datastore/chartsettings/ChartStyle.h"
#include "platform/Currency.h"

// Whether the zone steps run: on a shown chart, a set above 1 or an
// automatic selection kind, outside an optimiser run; or whenever one of
// the divergence pairs is chosen.
bool ZoneStepsRun(bool ACalcOnly, int AIniMode, int AScrAutoMode, bool AOptimiserRun, bool ADivergenceChosen);

// A zone's annualised move scaled to the style: / 2000 minute bars, / 50
// day, / 10 week, / 2 month, unchanged otherwise.
Currency ZoneStrength(TChartStyle AStyle, Currency AAnnualized);
