#pragma once
// The presets and tools of the parameter pages, without widgets: the
// squeeze and full-time settings of a mode, the four Bollinger periods,
// Wilder's DMI, and a shown Fibonacci or Gann figure kept as a drawing.

#include "datastore/chartsettings/ChartParam.h"
#include "datastore/chartsettings/ChartStyle.h"
#include "datastore/chartsettings/ItemSets.h"
#include "datastore/chartsettings/SimThreshold.h"

class TChartA;

// The current set a preset writes into (the chart's current mode).
struct TPresetSet {
  TItemSetRec& Items;
  TChartParam& Param;
  TSimThRec& Ths;
  TChartStyle Style;
};

// After the mode's reset: the items, signals, parameters and thresholds of
// the squeeze, and the mode's name for it.
void ApplySqueezePreset(TPresetSet set);
void ApplyFullTimePreset(TPresetSet set);
extern const char* const SqueezeModeName;
extern const char* const FullTimeModeName;

// The minute length the full-time setting uses (index into the minute
// lengths).
inline constexpr int FullTimeFunId = 15;

// The four Bollinger periods of a button (Tag 0 standard, 1 short, 2 long);
// false for another tag.
bool SetBo4Periods(TChartParam& param, int tag);

// The drawing made of a shown figure by its "描画へ" button (Tag 55, 56, 57,
// 60): the item it takes from the shown set and the kind of drawing.
struct TFigureDrawing {
  int Tag;
  TChtItem Item;
  int Style;                // drawing kind
  int SubKind;              // its sub-kind
  int TChartParam::*Depth;  // the figure's segment choice
};
const TFigureDrawing* FigureDrawingOf(int tag);

// Stores the chart's shown figure of the button as a drawing and takes the
// figure out of the shown set; false (nothing changed) when it is not shown
// or no segment gives it.
bool StoreFigureAsDrawing(TChartA& chart, int tag);
