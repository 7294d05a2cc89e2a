#pragma once
// The left columns of the diary rows under the chart: per row a small box
// (with the cursor triangle in the cursor bar's row), the date and weekday
// boxes and either the four prices (open, high, low, close) or the trade
// lines (buy or transfer in above, sale or transfer out below). Drawn with
// any painter, so a test paints them into an image.

#include <QPainter>
#include <span>

#include "chart/ChartA.h"

// The columns of rows 0..ATops.size()-1 of chart C, row i from y ATops[i]
// down ARowH pixels; texts on AStripColor.
void PaintDiaryColumns(QPainter& P, const TChartA& C, std::span<const int> ATops, int ARowH, TColor AStripColor);
