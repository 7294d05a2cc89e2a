#pragma once
// The few settings globals a chart reads, as one value. A chart that works
// on a worker thread has them in its settings copy (chart/ChartSettingsCopy.h),
// taken on the main thread when its job starts; a chart of the main thread
// reads them here at the moment it needs them, so it follows a change at
// once (the drawing mode chosen on another pane of the chart page).
//
// The Main... functions read and write the settings globals: main thread
// only, they throw elsewhere (where they would race with its writes).

#include <QPoint>

#include "datastore/settings/LanMode.h"

struct TChartSettingValues {
  TLanMode LanMode = TLanMode::Standalone;  // a LAN client writes no chart file of its own
  int HkFunJisa = 0;       // minutes the Hong Kong minute bars are shifted by
  int TabletDrag = 0;      // 1: drawn lines are moved by dragging them
  int FunMaxRead = 0;      // the most records a minute chart reads; 0 or less: the default
  bool HKNewIndex = true;  // Hong Kong indices under their new codes
};

// The values as the settings globals hold them now.
TChartSettingValues MainChartSettingValues();
// FunMaxRead made Value (a chart stores its default there).
void SetMainFunMaxRead(int Value);
// The place of the analysis panel, one for the program (AnalyzePos).
QPoint MainAnalyzePos();
void SetMainAnalyzePos(const QPoint& P);
