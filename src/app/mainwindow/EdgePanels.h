#pragma once
// Opening the stock tree and the indicator windows near the window's edges
// (the idle step of the main window), as a pure function: the pointer, the
// pins, the mode and the geometry in; what to show or hide out.
//
// AutoPinOpen 1 only shows the edge bars (cstLeft, cstBottom, cstRight),
// whose click then pins the panel; 2 opens the tree and the indicator
// window directly and closes them again when the pointer leaves them.

#include <QPoint>

struct TEdgeInput {
  // Early-return conditions.
  bool MainActive = true;  // the main window is the active form
  int AutoPinOpen = 0;
  bool TreePin = false;
  bool IndexPin = false;
  bool IndexPinTh = false;
  bool ChartWindowExists = true;
  int Page = 0;
  bool QaVisible = false;

  // The pointer in client coordinates; Inside: within the window.
  QPoint Mouse;
  bool Inside = true;

  // Geometry, client coordinates.
  int ChartClientTop = 0;       // the chart window's client panel top
  int CstClientTop = 0;         // the page area's top
  int CstClientRight = 0;       // the page area's right edge
  bool DataPanelVisible = false;  // the chart's company-data panel
  int DataPanelHeight = 0;
  bool StatusBarVisible = true;
  int StatusBarTop = 0;
  bool FuncBarVisible = false;
  int FuncBarBottom = 0;
  int CstBottomTop = 0;
  int ClientHeight = 0;
  int CstLeftWidth = 14;
  int CstRightLeft = 0;
  int CstRightTop = 0;

  // The tree panel.
  bool TreeVisible = false;
  int ColumnPos = 0;
  int TreeWidth = 0;
  int TreeTop = 0;

  // The indicator windows.
  bool ThumbIndexVisible = false;  // the thumbnails' indicator window
  int ThumbIndexWidth = 0;
  bool OverThumbScrollEnd = false;
  bool ChartIndexVisible = false;  // the chart's indicator panel
  int ChartIndexWidth = 0;
  bool LayoutPanelExpanded = false;
};

// What the step decides; an untouched control keeps its state.
struct TEdgeResult {
  bool Ran = false;  // false: returned early, nothing changes
  bool LeftBar = false;
  bool BottomBar = false;
  // The tree panel: shown or hidden at ColumnPos when ChangeTree.
  bool ChangeTree = false;
  bool TreeVisible = false;
  int ColumnPos = 0;
  // The right side: the bar cstRight (SetRightBar) or the indicator window
  // of the page (SetRightWindow) takes RightVisible.
  bool SetRightBar = false;
  bool SetRightWindow = false;
  bool RightVisible = false;
  bool operator==(const TEdgeResult&) const = default;
};

// The lines below which the bars appear.
int EdgeChartTop(const TEdgeInput& in);
int EdgeLeftLimit(const TEdgeInput& in);
int EdgeBottomLine(const TEdgeInput& in);

TEdgeResult EdgePanels(const TEdgeInput& in);
