/*
 * Connects a chart core to a Qt widget. The chart asks for redraws through two callbacks, each
 * paint lets it draw into a buffer image that is then copied to the screen, and drawing between
 * paints goes onto that same buffer.
 */
#include "widgetbase/ChartWidget.h"

#include <QPainter>
#include <QResizeEvent>
#include <QtGlobal>

#include "platform/Exception.h"

TChartWidget::TChartWidget(TChart& chart, QWidget* parent) : QWidget(parent), Chart_(chart) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  Chart_.HostInvalidate = [this] { update(); };
  Chart_.HostRepaint = [this] { repaint(); };
  Chart_.SetSize(width(), height());
}

// The chart outlives the widget and its callbacks capture this, so they are cleared here.
TChartWidget::~TChartWidget() {
  Chart_.HostInvalidate = nullptr;
  Chart_.HostRepaint = nullptr;
}

void TChartWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  try {
    Chart_.SetSize(event->size().width(), event->size().height());
  } catch (const std::exception& e) {
    qCritical("chart resize: %s", qPrintable(ExceptionMessage(e)));
  }
}

void TChartWidget::paintEvent(QPaintEvent*) {
  const qreal dpr = devicePixelRatioF();
  const QSize pixels(qRound(width() * dpr), qRound(height() * dpr));
  // The buffer is sized in device pixels: 400 x 300 at ratio 1.5 gives 600 x 450, still drawn as
  // 400 x 300.
  if (Buffer_.size() != pixels) {
    Buffer_ = QImage(pixels, QImage::Format_RGB32);
    Buffer_.setDevicePixelRatio(dpr);
  }
  // Qt must not see an exception leave an event handler: a failed paint is
  // logged and shows what was painted up to the failure.
  try {
    Chart_.Draw(&Buffer_);
  } catch (const std::exception& e) {
    qCritical("chart paint: %s", qPrintable(ExceptionMessage(e)));
  }
  QPainter p(this);
  p.drawImage(QPoint(0, 0), Buffer_);
}

void TChartWidget::DrawDirect(const std::function<void(TChartCanvas&)>& draw) {
  if (Buffer_.isNull() || Chart_.Painting()) return;
  TChartCanvas& canvas = Chart_.Canvas();
  canvas.Begin(static_cast<QPaintDevice*>(&Buffer_));
  try {
    draw(canvas);
  } catch (...) {
    // The canvas must not stay open on the buffer when the drawing throws.
    canvas.End();
    throw;
  }
  canvas.End();
  update();
}
