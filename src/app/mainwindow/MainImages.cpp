/*
 * Paints the main window's 16 x 16 icons in code and hands them out by index. MainImage looks in a
 * static hash first; on a miss Make picks the drawing function for the index, runs it on a
 * transparent pixmap, and the result is stored for later calls. The drawing functions work in
 * pixel coordinates from the top left corner and set their own pens and brushes, as each gets a
 * fresh painter.
 */
#include "app/mainwindow/MainImages.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cstdlib>

namespace {

void DrawThumbs(QPainter& p) {
  // Four small chart frames.
  p.setPen(QColor(0x30, 0x30, 0x30));
  // With a one-pixel pen, drawRect(x, y, 6, 6) covers seven pixels each way, so the frames fill
  // 1..7 and 9..15 and leave column and row 8 free between them.
  for (int x : {1, 9})
    for (int y : {1, 9}) {
      p.setBrush(QColor(0xE8, 0xF0, 0xFF));
      p.drawRect(x, y, 6, 6);
      p.setPen(QColor(0xC0, 0, 0));
      p.drawLine(x + 1, y + 5, x + 5, y + 2);
      // The frame of the next round is drawn with the pen left here; without this reset the second
      // to fourth frames would be red.
      p.setPen(QColor(0x30, 0x30, 0x30));
    }
}

void DrawCandles(QPainter& p) {
  // Values are pixel rows, which grow downwards, so Hi is less than Lo and a rising bar has Close
  // below Open in number: the first, with Open 11 and Close 6, rises and gets a white body over
  // rows 6 to 11.
  const struct { int X, Hi, Lo, Open, Close; } bars[] = {{2, 4, 14, 11, 6}, {7, 2, 12, 5, 10}, {12, 1, 9, 7, 3}};
  for (const auto& b : bars) {
    const bool up = b.Close < b.Open;
    p.setPen(Qt::black);
    // The wick goes first so that the filled body covers its middle part.
    p.drawLine(b.X + 1, b.Hi, b.X + 1, b.Lo);
    p.setBrush(up ? QColor(Qt::white) : QColor(Qt::black));
    p.drawRect(b.X, std::min(b.Open, b.Close), 2, std::abs(b.Open - b.Close));
  }
}

void DrawGlobe(QPainter& p) {
  p.setPen(QColor(0, 0x40, 0x90));
  p.setBrush(QColor(0xB0, 0xD8, 0xFF));
  p.drawEllipse(1, 1, 13, 13);
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(5, 1, 5, 13);
  p.drawLine(1, 7, 14, 7);
}

void DrawNotebook(QPainter& p) {
  p.setPen(QColor(0x40, 0x40, 0x40));
  p.setBrush(QColor(0xFF, 0xFF, 0xF0));
  p.drawRect(2, 1, 11, 13);
  for (int y = 4; y <= 11; y += 3) p.drawLine(4, y, 11, y);
}

void DrawYen(QPainter& p) {
  p.setPen(QPen(QColor(0, 0x70, 0), 2));
  p.drawLine(3, 2, 8, 8);
  p.drawLine(13, 2, 8, 8);
  p.drawLine(8, 8, 8, 14);
  p.setPen(QPen(QColor(0, 0x70, 0), 1));
  p.drawLine(4, 9, 12, 9);
  p.drawLine(4, 12, 12, 12);
}

void DrawAutoUpdate(QPainter& p) {
  // A circular arrow: the page refreshes by itself.
  p.setPen(QPen(QColor(0, 0x80, 0), 2));
  // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock. This one
  // runs from 60 to 340 degrees, and the arrow head below sits at its 60 degree end.
  p.drawArc(QRect(3, 3, 10, 10), 60 * 16, 280 * 16);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0x80, 0));
  p.drawPolygon(QPolygon({QPoint(10, 1), QPoint(14, 5), QPoint(9, 6)}));
}

void DrawDropDown(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  p.drawPolygon(QPolygon({QPoint(3, 6), QPoint(11, 6), QPoint(7, 10)}));
}

// The triangle points down for an open section and right for a closed one.
void DrawSection(QPainter& p, bool open) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0x80));
  if (open)
    p.drawPolygon(QPolygon({QPoint(3, 5), QPoint(12, 5), QPoint(7, 11)}));
  else
    p.drawPolygon(QPolygon({QPoint(5, 3), QPoint(11, 8), QPoint(5, 13)}));
}

void DrawQA(QPainter& p) {
  p.setPen(QColor(0, 0x40, 0x90));
  p.setBrush(QColor(0xFF, 0xF0, 0x80));
  p.drawEllipse(1, 1, 13, 13);
  QFont f = p.font();
  // A pixel size, not a point size, keeps the glyph within the 16 pixels at every screen
  // resolution.
  f.setPixelSize(11);
  f.setBold(true);
  p.setFont(f);
  p.drawText(QRect(1, 1, 14, 14), Qt::AlignCenter, QStringLiteral("?"));
}

void DrawFeed(QPainter& p, bool running) {
  p.setPen(Qt::black);
  p.setBrush(running ? QColor(0, 0xB0, 0) : QColor(0xD0, 0, 0));
  if (running) {
    p.drawPolygon(QPolygon({QPoint(4, 2), QPoint(13, 8), QPoint(4, 14)}));
  } else {
    p.drawRect(3, 3, 10, 10);
  }
}

void DrawRefresh(QPainter& p) {
  // Two half-circle arrows.
  p.setPen(QPen(QColor(0, 0x50, 0xA0), 2));
  // The arcs run from 30 to 180 and from 210 to 360 degrees, which leaves two gaps of 30 degrees;
  // the heads sit at the 180 and 360 degree ends.
  p.drawArc(QRect(2, 2, 12, 12), 30 * 16, 150 * 16);
  p.drawArc(QRect(2, 2, 12, 12), 210 * 16, 150 * 16);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0x50, 0xA0));
  p.drawPolygon(QPolygon({QPoint(0, 6), QPoint(5, 6), QPoint(2, 10)}));
  p.drawPolygon(QPolygon({QPoint(16, 10), QPoint(11, 10), QPoint(14, 6)}));
}

void DrawLocked(QPainter& p) {
  // A padlock.
  p.setPen(QPen(QColor(0x60, 0x60, 0x60), 2));
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRect(4, 1, 8, 10), 0, 180 * 16);
  p.drawLine(4, 6, 4, 8);
  p.drawLine(12, 6, 12, 8);
  p.setPen(QColor(0x80, 0x60, 0));
  p.setBrush(QColor(0xF0, 0xC0, 0x20));
  // Drawn last, so the body covers the lower ends of the shackle's legs at row 8.
  p.drawRect(2, 8, 12, 7);
}

QPixmap Make(int index) {
  void (*draw)(QPainter&) = nullptr;
  switch (index) {
    case MainImageNo::AutoUpdate:
      draw = DrawAutoUpdate;
      break;
    case MainImageNo::DropDown:
      draw = DrawDropDown;
      break;
    case MainImageNo::SectionOpen:
      // A lambda without captures converts to the plain function pointer, which lets DrawSection
      // and DrawFeed take their extra flag.
      draw = [](QPainter& p) { DrawSection(p, true); };
      break;
    case MainImageNo::SectionClosed:
      draw = [](QPainter& p) { DrawSection(p, false); };
      break;
    case MainImageNo::TabThumb:
      draw = DrawThumbs;
      break;
    case MainImageNo::TabThumb + 1:
      draw = DrawCandles;
      break;
    case MainImageNo::TabThumb + 2:
      draw = DrawGlobe;
      break;
    case MainImageNo::TabThumb + 3:
      draw = DrawNotebook;
      break;
    case MainImageNo::TabThumb + 4:
      draw = DrawYen;
      break;
    case MainImageNo::QA:
      draw = DrawQA;
      break;
    case MainImageNo::FeedRunning:
      draw = [](QPainter& p) { DrawFeed(p, true); };
      break;
    case MainImageNo::FeedStopped:
      draw = [](QPainter& p) { DrawFeed(p, false); };
      break;
    case MainImageNo::Refresh:
      draw = DrawRefresh;
      break;
    case MainImageNo::Locked:
      draw = DrawLocked;
      break;
    default:
      // Leaves before a pixmap or painter is made, so an unknown index yields a null pixmap.
      return {};
  }
  QPixmap pixmap(MainImageSize, MainImageSize);
  // A new QPixmap has undefined contents, so it must be cleared before drawing.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing, false);
  draw(p);
  return pixmap;
}

}  // namespace

const QPixmap& MainImage(int index) {
  static QHash<int, QPixmap> cache;
  auto it = cache.find(index);
  // Null results are stored as well, so an index without a picture goes through Make once.
  if (it == cache.end()) it = cache.insert(index, Make(index));
  return *it;
}
