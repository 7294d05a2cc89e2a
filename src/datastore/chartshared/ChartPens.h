#pragma once
// The pen of every chart line by line id and the fill of every band and zone
// by band id: process-wide tables of the chart settings, all zero until the
// chart settings put their defaults (and the user's choices) there.

#include <array>

#include "platform/chart/ChartTypes.h"

struct TLinePen {
  int Style = 0;  // a TPenStyle
  int Width = 0;
  TColor Color = 0;
};

struct TChartBand {
  int Style = 0;  // a TBrushStyle
  TColor Color = 0;
};

inline constexpr int LinePenCount = 442;   // line ids 0..441
inline constexpr int ChartBandCount = 98;  // band ids 0..97

extern std::array<TLinePen, LinePenCount> LinePens;
extern std::array<TChartBand, ChartBandCount> ChartBands;

// Line ids of the bars of a bar chart.
inline constexpr int LinPenBarUp = 181;
inline constexpr int LinPenBarEven = 182;
inline constexpr int LinPenBarDown = 183;
