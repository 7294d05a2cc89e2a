#pragma once
// The optimiser's profit curve beside the result grid: the total of each
// visible result row as a point on a red line, over grey tenths of the
// positive and negative side and a black zero line.

#include <QWidget>
#include <functional>
#include <vector>

#include "platform/Currency.h"

class QPainter;

struct TProfitCurve {
  int Width = 0, Height = 0;
  // The grid's default row height (the lines start below the title row).
  int RowHeight = 14;
  // The totals of the visible rows, top row first.
  std::vector<Currency> Totals;
  Currency MinTotal, MaxTotal;
};

// Paints ACurve; nothing when both MinTotal and MaxTotal are 0.
void PaintProfitCurve(QPainter& APainter, const TProfitCurve& ACurve);

// The widget that shows the curve: OnPaint supplies what to draw.
class TProfitCurveView : public QWidget {
 public:
  using QWidget::QWidget;
  std::function<TProfitCurve()> Curve;

 protected:
  void paintEvent(QPaintEvent* event) override;
};
