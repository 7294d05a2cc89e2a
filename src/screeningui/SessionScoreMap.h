#pragma once
// The Trade and Risk map of the session scores: Risk 0.0..1.0 across, Trade
// 0.0..2.0 upwards, the region the current thresholds admit in yellow, and
// over it where the chosen score erred least (a green hatched rectangle of
// the cells within 1.3 times the least error, red dots sized by the error).

#include <QWidget>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "signals/optimiser/SessionScoreEval.h"

class QPainter;

struct TScoreMapPicture {
  TScoreErrorMap Map = EmptyScoreErrorMap();
  Currency TradeE, RiskE;
  // "日中", "夜間" or "日夜" chosen: only then the errors are drawn.
  bool RangeChosen = false;
  // (Risk, Trade) of the first records in view order, drawn when the map
  // holds no spread of errors.
  std::vector<std::pair<double, double>> Points;
};

// The plot's geometry in a widget of ASize: 16 pixels left, 5 top, 10 Risk
// columns of (width - 21) div 10 and 20 Trade rows of (height - 17) div 20.
struct TScoreMapGeometry {
  explicit TScoreMapGeometry(const QSize& ASize)
      : ColW((ASize.width() - 21) / 10), RowH((ASize.height() - 17) / 20) {}
  int ColW, RowH;
  static constexpr int Left = 16, Top = 5;
  // Half a pixel up, then the whole part (towards zero, as the map was drawn).
  int X(double ARisk) const { return Left + int(std::trunc(ARisk * 10 * ColW + 0.5)); }
  int Y(double ATrade) const { return Top + int(std::trunc((20 - ATrade * 10) * RowH + 0.5)); }
  // The cell of Trade step t (1..20) and Risk step r (1..10).
  QRect Cell(int t, int r) const { return QRect(QPoint(X((r - 1) / 10.0), Y(t / 10.0)), QPoint(X(r / 10.0), Y((t - 1) / 10.0))); }
};

void PaintScoreMap(QPainter& APainter, const QSize& ASize, const TScoreMapPicture& APicture);

// The widget that shows the map: Picture supplies what to draw.
class TScoreMapView : public QWidget {
 public:
  using QWidget::QWidget;
  std::function<TScoreMapPicture()> Picture;

 protected:
  void paintEvent(QPaintEvent* event) override;
};
