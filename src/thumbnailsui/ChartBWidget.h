#pragma once
// The widget half of a thumbnail chart: it shows a TChartB and carries the
// chart's group bar (the stock's groups, opened while the mouse is over its
// icon) and its select button (the stock's mark in the stock tree), and
// handles the mouse over the chart.

#include <QPoint>
#include <QString>
#include <functional>

#include "widgetbase/ChartWidget.h"

class TChartB;
class TGrpButton;
class TSpeedButton;

class TChartBWidget : public TChartWidget {
 public:
  // The widget shows Chart (which must outlive it) and hooks its resize.
  explicit TChartBWidget(TChartB& chart, QWidget* parent = nullptr);
  ~TChartBWidget() override;

  TChartB& ChartB() const { return ChartB_; }
  TGrpButton* FGrpButton = nullptr;
  TSpeedButton* FSelButton = nullptr;
  // The checked groups when the bar last opened.
  QString FGrpChecked;

  // Fired when the group bar opens (the owner checks the stock's groups on
  // it) and when it closes with other groups checked than when it opened
  // (the owner stores them).
  std::function<void(TChartBWidget& sender)> OnExpand;
  std::function<void(TChartBWidget& sender)> OnCollapse;

  // The mouse over the chart: a left click (pressed and released over it),
  // a double click, and every press.
  std::function<void(TChartBWidget& sender)> OnClick;
  std::function<void(TChartBWidget& sender)> OnDblClick;
  std::function<void(TChartBWidget& sender, QMouseEvent& event)> OnMouseDown;

  // The relays of the group bar's opening and closing.
  void GrpExpand();
  void GrpCollapse();
  // The select button's click: toggles the code's mark in the stock tree.
  void SelButtonClick();

  // The cursor band of painting: whether the mouse at a point of the widget
  // lies where the chart follows it with its cursor (then the chart keeps the
  // mouse while it is over it and repaints on moves). None: never.
  std::function<bool(const QPoint& pos)> MouseInPlot;

  // The program is the active application (mouse moves count only then);
  // tests replace it.
  static std::function<bool()> AppActive;

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void PlaceGroupBar();
  TChartB& ChartB_;
  bool LeftDown_ = false;
};
