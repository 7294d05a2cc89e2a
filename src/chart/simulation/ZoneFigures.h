#pragma once
// Bars per year of a chart style and values scaled to a year: the figures
// the zone strength of the signal computation stands on, kept with the
// chart so its own members answer them too.

#include "datastore/chartsettings/ChartStyle.h"
#include "platform/Currency.h"

// Minutes per bar that mark half-day bars (two a day).
constexpr int HalfDayMinutes = -99;

// Bars per year: minute bars 88,632 (246.2 days x 360) / minutes per bar,
// half-day bars 492.4, 0 for no minutes; day 246.2, week 52.179, month 12,
// any other style 0.
Currency BarsPerYear(TChartStyle AStyle, int AFunMinutes);

// AValue x (ABarsPerYear / ABars); 0 when ABars is 0.
Currency AnnualizeValue(Currency ABarsPerYear, int ABars, Currency AValue);
