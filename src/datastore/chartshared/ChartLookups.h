#pragma once
// Small name look-ups of the chart routines: the price-file suffix of a bar
// kind, the season names and the chart-layout place names.

#include <QString>

#include "datastore/chartsettings/ChartStyle.h"

// "f", "d", "w", "m" for minute, daily, weekly and monthly bars; empty for
// every other bar kind.
QString GetStyleExt(TChartStyle style);

// "春", "夏", "秋", "冬" for 0..3; "…" otherwise.
QString GetSeasonNam(int season);

// The index 0..6 of a chart-layout place name ("□１画面" .. "田４画面"),
// ignoring the case of ASCII letters; -1 when no name matches.
int GetLayoutPlaceIndex(const QString& name);
