#pragma once
// The controls' side of the Q&A guide's aiming: what a widget answers of
// its kind and its item, row, cell, tab and menu-item rectangles (global
// coordinates), for the pure TargetOf. The main window's own parts (its
// menu bar's recorded item rectangles, its pages, its action update and the
// chart page's active chart) come through TQaHost, so a test window stands
// in for it.

#include <QPoint>
#include <QRect>
#include <functional>
#include <memory>

#include "app/qa/QaTargets.h"

class QObject;
class QWidget;
class TChartA;

struct TQaHost {
  std::function<QWidget*()> MainWindow;
  // The menu bar's item Tag (0..12), global; null when not drawn.
  std::function<QRect(int tag)> MenuItemRect;
  std::function<void(int page)> ChangePage;
  // The main window's action update and the trading page's.
  std::function<void()> UpdateActions;
  std::function<void()> UpdateTradingActions;
  // The chart page's active chart; null without one.
  std::function<TChartA*()> ActiveChart;
};

// The shape of a control (a widget, a menu, a chart's widget); a control
// of no known kind answers as "any other control".
std::unique_ptr<TQaShape> QaShapeOf(QObject* comp, const TQaHost& host);

// The chart's price rectangle and its lower-pane grip, global; null rects
// without a shown chart.
QRect QaChartPriceRect(TChartA* chart);
QRect QaChartGripRect(TChartA* chart);
