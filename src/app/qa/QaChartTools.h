#pragma once
// What the answers about the chart page use of the chart itself: the tool
// button an answer demonstrates, the drag that shows the chart earlier, and
// the crosshair the drawing answers need.

#include <QString>

class TChartA;
class TChartAWidget;
class TChartToolButton;
class TQaEngine;

// The chart page's active chart and the widget that shows it; null when the
// page or its active chart is missing.
TChartA* QaActiveChart(TQaEngine& qa);
TChartAWidget* QaActiveChartWidget(TQaEngine& qa);

// The tool button of Chart that answer QANo demonstrates; null for other
// answers (and for no chart).
TChartToolButton* ChartToolButton(TChartAWidget* chart, int qaNo);
// The same on the active chart of the chart page.
TChartToolButton* ChartToolButton(TQaEngine& qa, int qaNo);

// The last bar a chart shows after a drag back: a third of its shown bars
// before the last one.
int ChartBackEnd(int firstShown, int lastShown);
// Shows Chart ending at ChartBackEnd when that bar is one of its bars;
// false (nothing shown) otherwise.
bool ShowChartBack(TChartA& chart);
// Sweeps over the chart page (centre, then near its right edge) and shows
// the active chart a third of its bars earlier.
void DragChartBack(TQaEngine& qa);

// The drawing answers draw with the crosshair: when Chart hides it, the user
// is told and it is shown again (mode 1). True when it was hidden.
bool QaShowCrosshairForDrawing(TChartA& chart);
QString QaCrosshairHiddenMessage();
