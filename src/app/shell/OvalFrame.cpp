/*
 * Draws an ellipse over the parent's area and keeps to that area through an event filter on the
 * parent.
 */
#include "app/shell/OvalFrame.h"

#include <QEvent>
#include <QPainter>

TOvalFrame::TOvalFrame(QWidget* parent, const QColor& color, int penWidth)
    : QWidget(parent), Color(color), PenWidth(penWidth) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setGeometry(parent->rect());
  parent->installEventFilter(this);
  raise();
}

void TOvalFrame::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Color, PenWidth));
  // Half the pen lies outside the line: a width of 5 reaches 2.5 out, and the inset of 3 keeps it
  // unclipped.
  const int half = PenWidth / 2 + 1;
  p.drawEllipse(rect().adjusted(half, half, -half, -half));
}

// It follows its parent's size.
bool TOvalFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parent() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
  return QWidget::eventFilter(watched, event);
}
