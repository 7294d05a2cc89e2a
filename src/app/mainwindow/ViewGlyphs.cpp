/*
 * Paints the menu pictures onto a transparent image and hands each back as a pixmap. Drawing
 * follows one path: Blank gives the image, a painter draws on it, and the painter ends before the
 * image is converted. The layout picture takes its pane areas from PlaceRects and their colours
 * from StyleTint, while the candle picture draws fixed sample shapes. Nothing is cached, so each
 * call paints anew.
 */
#include "app/mainwindow/ViewGlyphs.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <array>
#include <vector>

#include "datastore/chartsettings/ChartSettingsStore.h"

namespace {

QImage Blank() {
  QImage img(ViewGlyphSize, ViewGlyphSize, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels until it is filled.
  img.fill(Qt::transparent);
  return img;
}

// The pane rectangles of placement Place inside the 14 x 14 glyph area:
// one pane; side by side two or three; stacked two or three; a left column
// of two stacked panes beside one; four in a square.
std::vector<QRect> PlaceRects(int place) {
  // The last pane of a row or column takes the remainder. 14 / 3 is 4, so three panes are 4, 4 and
  // 6 wide, starting at 1, 5 and 9.
  const int a = 1, s = 14, h = s / 2, t = s / 3;
  switch (place) {
    case 1:
      return {{a, a, h, s}, {a + h, a, s - h, s}};
    case 2:
      return {{a, a, t, s}, {a + t, a, t, s}, {a + 2 * t, a, s - 2 * t, s}};
    case 3:
      return {{a, a, s, h}, {a, a + h, s, s - h}};
    case 4:
      return {{a, a, s, t}, {a, a + t, s, t}, {a, a + 2 * t, s, s - 2 * t}};
    case 5:
      return {{a, a, h, h}, {a, a + h, h, s - h}, {a + h, a, s - h, s}};
    case 6:
      return {{a, a, h, h}, {a + h, a, s - h, h}, {a, a + h, h, s - h}, {a + h, a + h, s - h, s - h}};
    // An unknown placement is drawn as a single pane.
    default:
      return {{a, a, s, s}};
  }
}

// A pane's tint by its bar kind: minute, day, week, month.
QColor StyleTint(int style) {
  switch (style) {
    case 1:
      return {0xF0, 0xC0, 0x60};
    case 2:
      return {0x90, 0xC8, 0xF0};
    case 3:
      return {0x90, 0xE0, 0x90};
    case 4:
      return {0xE0, 0xA0, 0xE0};
    default:
      return {0xE8, 0xE8, 0xE8};
  }
}

}  // namespace

QPixmap LayoutGlyph(const TLayoutRec& layout) {
  QImage img = Blank();
  QPainter p(&img);
  const std::array<int, 4> styles = {layout.Style1, layout.Style2, layout.Style3, layout.Style4};
  const std::vector<QRect> rects = PlaceRects(layout.Place);
  for (size_t i = 0; i < rects.size(); ++i) {
    p.setPen(QColor(0x40, 0x40, 0x40));
    // A pane without a style of its own would get the neutral grey instead of a read past the
    // array.
    p.setBrush(StyleTint(i < styles.size() ? styles[i] : 0));
    // A one-pixel outline reaches one pixel beyond the rectangle's width and height, so both are
    // cut by one to stay inside the pane.
    p.drawRect(rects[i].adjusted(0, 0, -1, -1));
  }
  p.end();
  return QPixmap::fromImage(img);
}

QPixmap CandleGlyph(int kind) {
  if (kind < 0 || kind > 9) return {};
  QImage img = Blank();
  QPainter p(&img);
  const QColor up(0xD0, 0, 0), down(0, 0, 0xD0), ink(0x30, 0x30, 0x30);
  // Three bars: up, down, up (open, close, high, low on a 16-pixel scale).
  struct TBar {
    int Open, Close, High, Low;
  };
  const TBar bars[3] = {{11, 6, 4, 13}, {6, 10, 3, 12}, {9, 3, 2, 11}};
  switch (kind) {
    case 2:  // line
      p.setPen(QPen(ink, 1.5));
      p.setRenderHint(QPainter::Antialiasing);
      p.drawPolyline(QPolygon({QPoint(1, 11), QPoint(6, 6), QPoint(10, 9), QPoint(15, 3)}));
      break;
    case 6:  // bricks
    case 7:  // kagi
    case 8:  // point and figure
    case 5:  // new-price bars
      if (kind == 8) {
        p.setPen(QPen(up, 1));
        for (int y : {11, 7, 3}) {
          p.drawLine(2, y, 5, y + 3);
          p.drawLine(5, y, 2, y + 3);
        }
        p.setPen(QPen(down, 1));
        for (int y : {4, 8}) p.drawEllipse(QRect(9, y, 4, 4));
      } else if (kind == 7) {
        p.setPen(QPen(ink, 1));
        p.drawPolyline(
            QPolygon({QPoint(2, 13), QPoint(2, 5), QPoint(7, 5), QPoint(7, 10), QPoint(12, 10), QPoint(12, 2)}));
      } else {
        for (int i = 0; i < 3; ++i) {
          p.setPen(ink);
          p.setBrush(i == 1 ? QColor(Qt::white) : up);
          // The boxes climb to the right from y 9 over 6 to 3. At 3 high (kind 6) each starts
          // where the one before it ends; at 5 high (kind 5) they overlap in height.
          const int y = i == 1 ? 6 : (i == 0 ? 9 : 3);
          p.drawRect(1 + i * 5, y, 4, kind == 6 ? 3 : 5);
        }
      }
      break;
    case 9:  // reverse watch: a loop of points
      p.setPen(QPen(ink, 1));
      p.setRenderHint(QPainter::Antialiasing);
      p.drawEllipse(QRect(3, 3, 10, 10));
      p.setBrush(up);
      p.drawEllipse(QRect(11, 2, 4, 4));
      break;
    default:
      for (int i = 0; i < 3; ++i) {
        const TBar& b = bars[i];
        const int x = 1 + i * 5;
        // The first bar goes from 11 to 6 and rises; the second goes from 6 to 10 and falls.
        const bool rise = b.Close < b.Open;  // smaller y is higher
        p.setPen(rise || kind == 1 ? up : down);
        p.drawLine(x + 2, b.High, x + 2, b.Low);
        if (kind == 1) {  // bars: open left, close right
          p.drawLine(x, b.Open, x + 2, b.Open);
          p.drawLine(x + 2, b.Close, x + 4, b.Close);
          continue;
        }
        p.setBrush(kind == 4 ? (rise ? up.lighter(150) : down.lighter(150)) : (rise ? up : down));
        const int top = std::min(b.Open, b.Close), bottom = std::max(b.Open, b.Close);
        const int w = kind == 3 ? 4 : 3;  // arms bars are wider
        // Half of 3 is 1 and half of 4 is 2, so the body starts at x + 1 or at x, around the wick
        // at x + 2. The height is at least 1, which keeps a body visible when open and close are
        // equal.
        p.drawRect(x + 2 - w / 2, top, w, std::max(1, bottom - top));
      }
      break;
  }
  p.end();
  return QPixmap::fromImage(img);
}

QPixmap FunctionKeyGlyph() {
  QImage img = Blank();
  QPainter p(&img);
  p.setPen(QColor(0x50, 0x50, 0x50));
  p.setBrush(QColor(0xF4, 0xF4, 0xF4));
  p.drawRoundedRect(QRect(1, 2, 13, 12), 2, 2);
  QFont f = p.font();
  // A size in pixels does not depend on the screen's DPI, so the letter keeps its fit in the key.
  f.setPixelSize(9);
  f.setBold(true);
  p.setFont(f);
  p.drawText(QRect(1, 2, 14, 12), Qt::AlignCenter, QStringLiteral("F"));
  p.end();
  return QPixmap::fromImage(img);
}
