#include "chartview/ChartToolButton.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>

TChartToolButton::TChartToolButton(QWidget* parent) : QToolButton(parent) {
  setAutoRaise(true);
  setFocusPolicy(Qt::NoFocus);
  setToolButtonStyle(Qt::ToolButtonIconOnly);
  setFixedWidth(20);
  connect(this, &QToolButton::clicked, this, [this] { Click(); });
}

void TChartToolButton::Click() {
  if (OnClick) {
    OnClick(this);
    return;
  }
  DropMenu();
}

void TChartToolButton::DropMenu() {
  if (!DropdownMenu) return;
  if (OnPopup) OnPopup(this);
  DropdownMenu->popup(mapToGlobal(QPoint(0, height())));
}

void TChartToolButton::mousePressEvent(QMouseEvent* event) {
  if (OnMouseDown) OnMouseDown(this, *event);
  // The button ignores other buttons than the left, which would hand the
  // press on to the chart under it: a right press its own handler took
  // would act twice.
  if (OnMouseDown && event->button() != Qt::LeftButton) {
    event->accept();
    return;
  }
  if (event->button() == Qt::RightButton && DropdownMenu) {
    event->accept();
    DropMenu();
    return;
  }
  QToolButton::mousePressEvent(event);
}

void TChartToolButton::contextMenuEvent(QContextMenuEvent* event) {
  // The press above answered the right button: the chart under the
  // button shows no pop-up menu of its own for it.
  if (OnMouseDown || DropdownMenu) {
    event->accept();
    return;
  }
  QToolButton::contextMenuEvent(event);
}

TChartGauge::TChartGauge(QWidget* parent) : QWidget(parent) {}

void TChartGauge::SetProgress(int value) {
  Progress_ = std::clamp(value, MinValue, std::max(MinValue, MaxValue));
  update();
}

void TChartGauge::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
  p.setPen(Qt::NoPen);
  p.setBrush(BackColor);
  p.drawEllipse(r);
  const int span = MaxValue - MinValue;
  if (span <= 0 || Progress_ <= MinValue) return;
  p.setBrush(ForeColor);
  p.drawPie(r, 90 * 16, -int(360.0 * 16 * (Progress_ - MinValue) / span));
}
