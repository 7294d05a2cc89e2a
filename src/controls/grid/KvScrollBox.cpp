#include "controls/grid/KvScrollBox.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QStyle>

TKvScrollBox::TKvScrollBox(QAbstractScrollArea* grid) : QWidget(grid) {
  resize(0, grid->height());
  hide();
}

int TKvScrollBox::ShownWidth() const { return style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 1; }

void TKvScrollBox::SetShown(bool on) {
  setVisible(on);
  resize(on ? ShownWidth() : 0, height());
  Place();
}

void TKvScrollBox::Place() {
  // Beside the cells: the grid keeps the strip's width free at its viewport's right.
  auto* grid = qobject_cast<QAbstractScrollArea*>(parentWidget());
  if (!grid) return;
  const QRect cells = grid->viewport()->geometry();
  setGeometry(cells.right() + 1, cells.top(), width(), cells.height());
}

void TKvScrollBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QPalette& pal = palette();
  const QRect r = rect();
  p.fillRect(r, pal.color(QPalette::Button));
  p.setPen(pal.color(QPalette::Dark));
  p.drawLine(0, 0, 0, r.bottom());
  // A black frame one pixel in from the left, a raised edge inside it.
  const QRect frame = r.adjusted(1, 0, 0, 0);
  p.setPen(Qt::black);
  p.drawRect(frame.adjusted(0, 0, -1, -1));
  const QRect inner(QPoint(r.left() + 2, r.top() + 1), QPoint(r.right() - 1, r.bottom() - 1));
  p.setPen(pal.color(QPalette::Light));
  p.drawLine(inner.topLeft(), inner.topRight());
  p.drawLine(inner.topLeft(), inner.bottomLeft());
  p.setPen(pal.color(QPalette::Dark));
  p.drawLine(inner.bottomLeft(), inner.bottomRight());
  p.drawLine(inner.topRight(), inner.bottomRight());
}
