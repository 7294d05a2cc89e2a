#pragma once
// The turning points of the displayed price path: the zigzag of the
// displayed range (TrendDatas), whose reversal step grows until the list is
// short enough, and the break-out list (TrExDatas), whose points are closes
// that break the lowest low or highest high of a look-back channel. With
// Fitting on, the candle shapes and two- and three-bar patterns found at the
// zigzag's turns are ranked and written into the pattern-signal thresholds
// of the context's threshold record.

#include <array>
#include <vector>

#include "indicators/IndicatorContext.h"

struct TTrendData {
  int Idx = 0;          // bar of the turning point
  Currency Price;       // high of a peak, low of a trough (the close at the ends)
  int Idx2 = 0;         // zigzag: bar of the refined extreme; break-out: channel start
  Currency Price2;      // zigzag: refined extreme; break-out: the broken level
  bool IsPeak = false;  // a falling stretch follows
  int Dir = 0;          // break-out only: -1 down, +1 up, 0 first and last point
  int SegStart = 0;     // zigzag only (after the range point): segment's first bar
  int SegEnd = 0;       // zigzag only: segment's last bar
};
using TTrendDatas = std::vector<TTrendData>;

// What the threshold fitting of the same run counted for the pattern
// fitting: priced displayed bars per candle-shape code and the frequency
// limit (priced displayed bars div 10).
struct TShapeFrequency {
  std::array<int, 27> Counts{};
  int Limit = 0;
};

// Where the step leaves its results (the chart's fields).
struct TTrendOut {
  TTrendDatas& TrendDatas;
  TTrendDatas& TrExDatas;
  Currency& TrendLastEd;     // close of the last extreme at the last priced bar
  Currency& TrendTurnLevel;  // close at which the next zigzag leg would begin
  int& TrendLastPeak;        // refined bar of the newest peak before the last point, -1 none
  int& TrendLastTrough;      // likewise for the newest trough
};

// The whole step: the zigzag with its refinement, range point and segment
// counts, the pattern fitting (Fitting on), and the break-out list. The
// lists are emptied first.
void TrendPointsPhase(TIndicatorContext& C, const TTrendOut& Out);

// The parts, for tests and for callers that want one list only.
void BuildZigzag(TIndicatorContext& C, const TTrendOut& Out);
void BuildBreakOuts(const TIndicatorContext& C, TTrendDatas& AList);
void FitTurnPatterns(TIndicatorContext& C, const TTrendDatas& AList);
