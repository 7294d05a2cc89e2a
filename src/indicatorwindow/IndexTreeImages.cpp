/*
 * Paints the 16 by 16 pictures of the indicator tree on first use and keeps them for later calls.
 * IndexTreeImage looks in its cache and on a miss calls Draw, which chooses a shape helper and its
 * colours by the index. Resting, active and hovered states share a shape and differ only in
 * colour.
 */
#include "indicatorwindow/IndexTreeImages.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace {

constexpr int Size = 16;
const QColor BuyRed(220, 30, 30);
const QColor SellBlue(30, 60, 220);
const QColor Forecast(230, 140, 0);
const QColor Off(170, 170, 170);
const QColor Hot(255, 200, 60);

// Painter y grows downwards, so the upward tip lies at y 3 and its base at y 13.
QPolygonF Triangle(bool up) {
  if (up) return QPolygonF({QPointF(8, 3), QPointF(14, 13), QPointF(2, 13)});
  return QPolygonF({QPointF(2, 3), QPointF(14, 3), QPointF(8, 13)});
}

// An invalid fill, QColor(), leaves the inside transparent, which is how the off state is drawn.
void Arrow(QPainter& p, bool up, const QColor& fill, const QColor& line) {
  p.setPen(QPen(line, 1));
  p.setBrush(fill.isValid() ? QBrush(fill) : Qt::NoBrush);
  p.drawPolygon(Triangle(up));
}

void Diamond(QPainter& p, const QColor& fill, const QColor& line) {
  p.setPen(QPen(line, 1));
  p.setBrush(fill.isValid() ? QBrush(fill) : Qt::NoBrush);
  p.drawPolygon(QPolygonF({QPointF(8, 2), QPointF(14, 8), QPointF(8, 14), QPointF(2, 8)}));
}

void OptBox(QPainter& p, const QColor& fill, const QColor& line) {
  p.setPen(QPen(line, 1));
  p.setBrush(fill);
  p.drawRoundedRect(QRectF(1.5, 3.5, 13, 9), 2, 2);
  p.setPen(QPen(line, 1.4));
  p.drawLine(QPointF(4, 9), QPointF(7, 6));
  p.drawLine(QPointF(7, 6), QPointF(9, 8));
  p.drawLine(QPointF(9, 8), QPointF(12, 5));
}

// Horizontal bars: Rows rows of which the first Open are drawn wide.
void Bars(QPainter& p, int rows, int open) {
  p.setPen(Qt::NoPen);
  for (int i = 0; i < rows; ++i) {
    p.setBrush(i < open ? QColor(40, 40, 120) : QColor(120, 120, 120));
    // Wide bars run from x 2 to 14 and narrow ones from x 6 to 14, so both end at the same right
    // edge and the narrow ones look indented. Each row starts 4 below the last.
    p.drawRect(QRectF(i < open ? 2 : 6, 2 + i * 4, i < open ? 12 : 8, 2.5));
  }
}

QPixmap Draw(int index) {
  QPixmap pm(Size, Size);
  // A new pixmap has undefined content, so it must be cleared before painting; an unknown index
  // returns just this.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  switch (index) {
    case 1:
      Bars(p, 4, 0);
      break;  // groups only -> the next press opens them
    case 2:
      Bars(p, 4, 1);
      break;  // groups open -> everything opens next
    case 23:
      Bars(p, 4, 4);
      break;  // everything open -> it closes next
    case 3:
      Arrow(p, true, BuyRed, BuyRed.darker());
      break;
    case 4:
      Arrow(p, false, SellBlue, SellBlue.darker());
      break;
    case 21:
      // Both forecast arrows have the same fill; direction and outline colour tell buy from sell.
      Arrow(p, true, Forecast, BuyRed);
      break;
    case 22:
      Arrow(p, false, Forecast, SellBlue);
      break;
    case 17:
      Arrow(p, true, QColor(), Off);
      break;
    case 18:
      Arrow(p, false, QColor(), Off);
      break;
    case 30:
      Arrow(p, true, Hot, BuyRed);
      break;
    case 31:
      Arrow(p, false, Hot, SellBlue);
      break;
    case 5:
      Diamond(p, QColor(0, 150, 70), QColor(0, 90, 40));
      break;
    case 28:
      Diamond(p, QColor(), Off);
      break;
    case 29:
      Diamond(p, Hot, QColor(0, 90, 40));
      break;
    case 25:
      OptBox(p, QColor(255, 150, 60), QColor(120, 60, 0));
      break;
    case 26:
      OptBox(p, QColor(235, 235, 235), Off);
      break;
    case 27:
      OptBox(p, Hot, QColor(120, 60, 0));
      break;
    default:
      break;
  }
  return pm;
}

}  // namespace

QPixmap IndexTreeImage(int index) {
  // Unknown indexes are cached too, as transparent pictures. The cache has no lock, so calls
  // belong on the GUI thread, as pixmaps do.
  static QHash<int, QPixmap> cache;
  auto it = cache.find(index);
  if (it == cache.end()) it = cache.insert(index, Draw(index));
  return *it;
}
