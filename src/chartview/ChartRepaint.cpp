// A pointer move repaints only what it changed. The chart is painted at once
// into a second picture (the whole chart, as any paint: the read-outs lie
// under the series, so no part of the picture can be painted alone); the
// pixels that differ from the shown picture are the region the widget asks
// the screen to repaint, and that paint copies them from the new picture.
// A paint asked for by anything else (a region beyond the pending one)
// paints the chart afresh, as before.

#include <QPaintEvent>
#include <QPainter>
#include <utility>

#include "chartview/ChangedPixels.h"
#include "chartview/ChartAWidget.h"
#include "platform/Exception.h"

void TChartAWidget::PrepareChartPaint() {
  SetScrollBar();
  SetCandleGlyph();
  // What this paint takes from the pointer decides whether the next pointer
  // move repaints.
  Painting().PointerUse = {};
}

void TChartAWidget::UpdateChanged() {
  QImage& shown = ShownBuffer();
  const qreal dpr = devicePixelRatioF();
  const QSize pixels(qRound(width() * dpr), qRound(height() * dpr));
  // Without a shown picture of this size (or while the window holds its
  // paints back) there is nothing to compare with.
  if (!isVisible() || !updatesEnabled() || shown.size() != pixels || Chart().Painting() || ChartA().WndLocked) {
    update();
    return;
  }
  if (NextBuffer_.size() != pixels || NextBuffer_.format() != shown.format())
    NextBuffer_ = QImage(pixels, shown.format());
  NextBuffer_.setDevicePixelRatio(dpr);
  PrepareChartPaint();
  try {
    ChartA().Draw(&NextBuffer_);
  } catch (const std::exception& e) {
    qCritical("chart paint: %s", qPrintable(ExceptionMessage(e)));
  }
  const QRegion changed = DeviceToLogical(ChangedRegion(shown, NextBuffer_), dpr);
  std::swap(shown, NextBuffer_);
  if (changed.isEmpty()) return;
  Pending_ += changed;
  update(changed);
}

void TChartAWidget::paintEvent(QPaintEvent* event) {
  const QRegion pending = std::exchange(Pending_, QRegion());
  if (!pending.isEmpty() && (event->region() - pending).isEmpty()) {
    QPainter p(this);
    p.drawImage(QPoint(0, 0), ShownBuffer());
    return;
  }
  PrepareChartPaint();
  TChartWidget::paintEvent(event);
}
