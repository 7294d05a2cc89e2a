/*
 * Paints two decorative widgets: a straight line with optional arrowheads, and a rounded frame
 * with optional diagonals. Free functions work out line ends and arrowhead triangles from the
 * widget size alone, and the paint handlers draw the results. The setters store a value and
 * request a repaint, so all geometry is computed afresh at each paint.
 */
#include "controls/panels/KvLines.h"

#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "components/ErrorReport.h"
#include "widgetbase/KelvoLib.h"

namespace {

// Nearest whole number, an exact half to the even neighbour.
int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

// A triangle filled in the pen's colour and outlined with the pen, every
// corner pixel included.
void Arrowhead(QPainter& p, const QPen& pen, const QPolygon& poly) {
  // The filling is done without a pen, as the outline follows separately.
  p.setPen(Qt::NoPen);
  p.setBrush(pen.color());
  p.drawPolygon(poly);
  p.setBrush(Qt::NoBrush);
  // Single lines: a stroked path would leave out the pixels of its lower ends.
  p.setPen(pen);
  for (int i = 0; i < poly.size(); ++i) p.drawLine(poly[i], poly[(i + 1) % poly.size()]);
}

}  // namespace

TKvLineEnds KvLineEnds(TLineType type, int w, int h, int penWidth) {
  // With a pen wider than 1, an end lying exactly on the top or bottom edge moves inward by the
  // pen width. A vertical line of height 65 and pen 4 runs from 4 to 61; other positions stay as
  // they are.
  const auto e = [&](int v) {
    if (penWidth <= 1) return v;
    if (v == 0) return penWidth;
    if (v == h) return h - penWidth;
    return v;
  };
  switch (type) {
    case ltUpLine:
      return {{0, e(h - 3)}, {w, e(3)}};
    case ltDownLine:
      return {{0, e(3)}, {w, e(h - 3)}};
    case ltHLine:
      return {{0, h / 2}, {w, h / 2}};
    case ltVLine:
      return {{w / 2, e(0)}, {w / 2, e(h)}};
  }
  return {};
}

QPoint KvArrowSize(int w, int h, int arrowLen) {
  const double half = h / 2.0;
  const double l = std::sqrt(half * half + static_cast<double>(w) * w);
  // A widget without size would divide by zero here.
  if (l == 0) return {0, 3};
  // The arrow length is split along the slope from a side's middle to a corner. For 40 by 60 and
  // length 10, half is 30 and l is 50, giving 8 across and 6 + 3 = 9 up and down. The extra 3
  // keeps the head open on a very flat widget.
  return {RoundEven(w * arrowLen / l), RoundEven(half * arrowLen / l) + 3};
}

QPolygon KvArrowLeft(const QPoint& tip, const QPoint& s) {
  // With the tip at (0, 30) and size (8, 9), the other corners are (8, 21) and (8, 39).
  return QPolygon({tip, {tip.x() + s.x(), tip.y() - s.y()}, {tip.x() + s.x(), tip.y() + s.y()}});
}

QPolygon KvArrowRight(const QPoint& tip, const QPoint& s) {
  return QPolygon({tip, {tip.x() - s.x(), tip.y() - s.y()}, {tip.x() - s.x(), tip.y() + s.y()}});
}

QPolygon KvArrowTop(const QPoint& tip, int len) {
  // The base is twice as wide as the head is high, so both sides slope at 45 degrees.
  return QPolygon({tip, {tip.x() - len, tip.y() + len}, {tip.x() + len, tip.y() + len}});
}

QPolygon KvArrowBottom(const QPoint& tip, int len) {
  return QPolygon({tip, {tip.x() - len, tip.y() - len}, {tip.x() + len, tip.y() - len}});
}

TKvLine::TKvLine(QWidget* parent) : QWidget(parent), FPen(Qt::black, 1) {
  resize(65, 65);
  setAttribute(Qt::WA_NoSystemBackground);
}

void TKvLine::SetPen(const QPen& pen) {
  FPen = pen;
  update();
}

void TKvLine::SetLineType(TLineType v) {
  FLineType = v;
  update();
}

void TKvLine::SetArrow(int i, bool v) {
  // The index is 0 for left, 1 for top, 2 for right and 3 for bottom.
  FArrow[i] = v;
  update();
}

void TKvLine::SetArrowLen(int v) {
  FArrowLen = v;
  update();
}

void TKvLine::ReportMismatch(int i) {
  // Each arrow is reported once; otherwise every repaint would queue the message again.
  if (FReported[i]) return;
  FReported[i] = true;
  static const char* const names[] = {"FArrowL", "FArrowT", "FArrowR", "FArrowB"};
  const QString msg = QStringLiteral("Error MithMatch: %1").arg(QLatin1String(names[i]));
  // Never a dialog from inside a paint: the message waits for the event loop.
  QPointer<TKvLine> self(this);
  QTimer::singleShot(0, this, [self, msg] { DebugMsg(self, msg); });
}

void TKvLine::paintEvent(QPaintEvent*) {
  const int w = width(), h = height();
  if (w < 1 || h < 1) return;
  const TKvLineEnds ends = KvLineEnds(FLineType, w, h, FPen.width());
  QPainter p(this);
  p.setPen(FPen);
  CanvasLine(&p, ends.From.x(), ends.From.y(), ends.To.x(), ends.To.y());

  // Left and right arrows fit horizontal and sloping lines, top and bottom arrows only vertical
  // ones; a mismatched arrow is reported, not drawn.
  const bool vertical = FLineType == ltVLine;
  const QPoint size = KvArrowSize(w, h, FArrowLen);
  if (FArrow[0]) {
    if (vertical)
      ReportMismatch(0);
    else
      Arrowhead(p, FPen, KvArrowLeft(ends.From, size));
  }
  if (FArrow[2]) {
    if (vertical)
      ReportMismatch(2);
    else
      Arrowhead(p, FPen, KvArrowRight(ends.To, size));
  }
  if (FArrow[1]) {
    if (!vertical)
      ReportMismatch(1);
    else
      Arrowhead(p, FPen, KvArrowTop(ends.From, FArrowLen));
  }
  if (FArrow[3]) {
    if (!vertical)
      ReportMismatch(3);
    else
      Arrowhead(p, FPen, KvArrowBottom(QPoint(ends.To.x(), ends.To.y() - 1), FArrowLen));
  }
}

TKvRoundRect::TKvRoundRect(QWidget* parent) : QWidget(parent) {
  FPen.fill(QPen(Qt::black, 1));
  resize(100, 100);
  setAttribute(Qt::WA_NoSystemBackground);
}

void TKvRoundRect::SetPenAt(int i, const QPen& p) {
  FPen[i] = p;
  update();
}

void TKvRoundRect::SetShift(int i, int v) {
  FShift[i] = v;
  update();
}

void TKvRoundRect::SetRound(int v) {
  FRound = v;
  update();
}

void TKvRoundRect::SetInit(int v) {
  FInit = v;
  const QColor blue(0, 0, 255), aqua(0, 255, 255);
  switch (v) {
    case 1:
    case 2:
      FPen[0] = QPen(blue, 5);
      FPen[1] = QPen(aqua, 3);
      break;
    case 3:
      FPen[0] = QPen(blue, 3);
      FPen[1] = QPen(aqua, 1);
      break;
    // Other values leave the pens as they were.
    default:
      break;
  }
  if (v == 1) {
    // The frame pens must be set by now, as the diagonals copy them. The narrow pen drawn over the
    // wide one gives a band: aqua 3 on blue 5 leaves one blue pixel on each side.
    FPen[2] = FPen[1];  // down, after
    FPen[4] = FPen[1];  // up, after
    FPen[3] = FPen[0];  // down, before
    FPen[5] = FPen[0];  // up, before
  } else if (v == 2 || v == 3) {
    for (int i = 2; i < 6; ++i) FPen[i].setStyle(Qt::NoPen);
  }
  update();
}

void TKvRoundRect::paintEvent(QPaintEvent*) {
  if (width() <= 0 || height() <= 0) return;
  // The inset follows the wider frame pen, and a positive shift pushes its side outward. At 100 by
  // 100 with pens 5 and 3 and no shifts, the sides lie at 5 and 95 and the diagonals run between
  // 10 and 90.
  const int a = std::max(FPen[0].width(), FPen[1].width());
  const int left = a - FShift[0];
  const int top = a - FShift[1];
  const int right = width() + FShift[2] - a;
  const int bottom = height() + FShift[3] - a;
  QPainter p(this);
  p.setBrush(Qt::NoBrush);
  const auto figures = [&](const QPen& down, const QPen& up, const QPen& frame) {
    p.setPen(down);
    CanvasLine(&p, left + a, top + a, right - a, bottom - a);
    p.setPen(up);
    CanvasLine(&p, left + a, bottom - a, right - a, top + a);
    p.setPen(frame);
    // FRound is a corner diameter, while Qt takes radii: 20 gives a radius of 10.
    p.drawRoundedRect(QRectF(left, top, right - left - 1, bottom - top - 1), FRound / 2.0, FRound / 2.0);
  };
  // The "before" pens go first, so the second set lies on top of them.
  figures(FPen[3], FPen[5], FPen[0]);
  figures(FPen[2], FPen[4], FPen[1]);
}
