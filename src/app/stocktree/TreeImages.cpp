/*
 * Paints the tree's small marks with QPainter and keeps each finished pixmap by its index.
 * TreeImage looks in the cache first and otherwise has Draw choose the shape, which the helpers
 * paint into a transparent image. The index list in TreeImage and the cases in Draw must be kept
 * in step: an index missing from the list is not painted even if Draw has a case for it. As
 * QPixmap belongs to the GUI thread, so do the calls.
 */
#include "app/stocktree/TreeImages.h"

#include <QHash>
#include <QPainter>
#include <QPolygon>

namespace {

const QColor Red(0xE0, 0, 0), Blue(0, 0, 0xE0), Purple(0x90, 0, 0xB0), Grey(0x70, 0x70, 0x70);

void Triangle(QPainter& p, bool up, const QColor& c, int size = 10) {
  // Centres the shape in the image: size 10 starts at 3 and ends at 13, size 6 runs from 5 to 11.
  const int x = (TreeImageSize - size) / 2, y = (TreeImageSize - size) / 2;
  const QPolygon tri = up ? QPolygon({QPoint(x + size / 2, y), QPoint(x + size, y + size), QPoint(x, y + size)})
                          : QPolygon({QPoint(x, y), QPoint(x + size, y), QPoint(x + size / 2, y + size)});
  p.setPen(c.darker(130));
  p.setBrush(c);
  p.drawPolygon(tri);
}

// An arrow from the centre towards (Dx, Dy) in eighths of a turn.
void Arrow(QPainter& p, int dx, int dy, const QColor& c) {
  p.setPen(QPen(c, 2));
  // The centre is (8, 8) and y grows downwards, so dy -1 points up. Direction (1, 0) gives a shaft
  // from (3, 8) to (13, 8).
  const QPointF from(8 - dx * 5, 8 - dy * 5), to(8 + dx * 5, 8 + dy * 5);
  p.drawLine(from, to);
  // The head is two strokes from the tip, 4 back along the shaft and 3 to either side of it; for
  // (1, 0) they end at (9, 11) and (9, 5).
  const QPointF back(-dx, -dy);
  const QPointF side(-dy, dx);
  p.drawLine(to, to + back * 4 + side * 3);
  p.drawLine(to, to + back * 4 - side * 3);
}

// A fold-out's state: two chevrons pointing up (open) or down (closed).
void Chevron(QPainter& p, bool up) {
  p.setPen(QPen(Grey, 2));
  for (int y : {4, 9}) {
    // The smaller y is the higher point: an upward chevron at 4 has its tip at 4 and its ends at
    // 8, a downward one the reverse.
    const int tip = up ? y : y + 4, base = up ? y + 4 : y;
    p.drawPolyline(QPolygon({QPoint(3, base), QPoint(8, tip), QPoint(13, base)}));
  }
}

// A trend line with the close broken through it (Up) or held (None).
void LineMark(QPainter& p, const QColor& line, const QColor& mark, int kind) {
  p.setPen(QPen(line, 2));
  p.drawLine(1, 12, 14, 4);
  // Kind 0 leaves the bare line. A positive kind puts the dot at the upper left, above the rising
  // line, and a negative one at the lower right, below it.
  if (kind == 0) return;
  p.setPen(Qt::NoPen);
  p.setBrush(mark);
  p.drawEllipse(kind > 0 ? QRect(2, 1, 6, 6) : QRect(8, 9, 6, 6));
}

void Draw(QPainter& p, int index) {
  switch (index) {
    case 3:
      Triangle(p, true, Red);
      break;
    case 4:
      Triangle(p, false, Blue);
      break;
    case 5:
      p.setPen(Purple.darker(130));
      p.setBrush(Purple);
      p.drawPolygon(QPolygon({QPoint(8, 2), QPoint(14, 8), QPoint(8, 14), QPoint(2, 8)}));
      break;
    case 6:
      LineMark(p, Blue, Blue, -1);
      break;
    case 7:
      LineMark(p, Red, Red, 1);
      break;
    case 8:
      // Two calls give one line with both dots: the second repaints the same line, and the dots
      // lie in opposite corners.
      LineMark(p, Purple, Red, 1);
      LineMark(p, Purple, Blue, -1);
      break;
    case 9:
      Arrow(p, 1, 0, Grey);
      break;
    case 10:
      Arrow(p, 1, -1, QColor(0xF0, 0x60, 0x60));
      break;
    case 11:
      Arrow(p, 0, -1, Red);
      break;
    case 12:
      Arrow(p, 1, 1, QColor(0x60, 0x60, 0xF0));
      break;
    case 13:
      Arrow(p, 0, 1, Blue);
      break;
    case 14:  // a fold-out, open: a click closes it
      Chevron(p, true);
      break;
    case 15:
      Chevron(p, false);
      break;
    case 24:  // the tree at the left
      Arrow(p, -1, 0, Grey);
      break;
    case 25:  // the tree at the bottom
      Arrow(p, 0, 1, Grey);
      break;
    case 18:
      Triangle(p, true, Red, 6);
      break;
    case 19:
      Triangle(p, false, Blue, 6);
      break;
    case 26:
      Arrow(p, 0, -1, Red);
      break;
    case 27:
      Arrow(p, 0, 1, Blue);
      break;
    case 28:
      Arrow(p, 1, -1, QColor(0, 0x80, 0x80));
      break;
    case 29:
      Arrow(p, 1, 1, QColor(0, 0x80, 0x80));
      break;
    case 30:
      LineMark(p, Grey, Grey, 0);
      break;
    case 32:
      LineMark(p, Purple, Purple, 0);
      break;
    case 33:
      LineMark(p, Blue, Blue, 0);
      break;
    case 34:
      LineMark(p, Red, Red, 0);
      break;
    case 35:
      LineMark(p, Grey, Purple, 1);
      break;
    case 36:
      LineMark(p, Blue, Blue, 0);
      break;
    case 37:
      LineMark(p, Red, Red, 1);
      break;
    case 38:
      LineMark(p, Red, Red, 0);
      break;
    case 39:
      LineMark(p, Blue, Blue, -1);
      break;
    case 40:
      LineMark(p, Purple, Red, 1);
      LineMark(p, Purple, Blue, -1);
      break;
    default:
      break;
  }
}

}  // namespace

const QPixmap& TreeImage(int index) {
  static QHash<int, QPixmap> cache;
  auto it = cache.find(index);
  // The reference belongs to the cache; copy the pixmap, which shares its data, to keep it beyond
  // the next call.
  if (it != cache.end()) return *it;
  static const QList<int> drawn{3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 18, 19, 24,
                                25, 26, 27, 28, 29, 30, 32, 33, 34, 35, 36, 37, 38, 39, 40};
  // An index that is not drawn is cached as a null pixmap, so it too is settled on its first
  // request.
  QPixmap pm;
  if (drawn.contains(index)) {
    QImage img(TreeImageSize, TreeImageSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it must be cleared before the shapes are blended onto
    // it.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    Draw(p, index);
    // Painting must be finished before the image is converted.
    p.end();
    pm = QPixmap::fromImage(img);
  }
  return *cache.insert(index, pm);
}
