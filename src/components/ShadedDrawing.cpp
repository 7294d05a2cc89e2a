#include "components/ShadedDrawing.h"

#include <QImage>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

double SinDeg(double deg) { return std::sin(deg * std::numbers::pi / 180.0); }

// Round to the nearest, an exact half to the even neighbour.
int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

QColor BaseColor(int colorSet) {
  switch (colorSet) {
    case 1:
      return {127, 127, 159};
    case 2:
      return {127, 159, 159};
    case 3:
      return {127, 159, 127};
    case 4:
      return {159, 159, 127};
    case 5:
      return {159, 127, 127};
    case 6:
      return {159, 127, 159};
    default:
      return {127, 127, 127};
  }
}

}  // namespace

int ClampByte(int a, int b, int c) {
  const long long sum = static_cast<long long>(a) + b + c;
  return static_cast<int>(std::clamp<long long>(sum, 0, 255));
}

QColor DarkenColor(const QColor& color, int n) {
  return QColor(ClampByte(color.red(), -n, 0), ClampByte(color.green(), -n, 0), ClampByte(color.blue(), -n, 0));
}

void DrawSinGradBox(QPainter* canvas, const QRect& r) {
  if (!canvas) return;
  const int left = r.x(), top = r.y(), right = r.x() + r.width(), bottom = r.y() + r.height();
  canvas->save();
  canvas->fillRect(QRect(left, top, r.width() + 1, r.height() + 1), Qt::white);
  for (int k = 0; right - k >= left; ++k) {
    const int x = left + k;
    const int g = std::clamp(RoundEven(255 * SinDeg(140 - 4 * x)), 0, 255);
    canvas->setPen(QColor(g, g, g));
    CanvasLine(canvas, left, top + k, right - k, bottom);
  }
  canvas->setPen(Qt::black);
  CanvasLine(canvas, left, top, right, bottom);
  CanvasLine(canvas, right, bottom, left, bottom);
  CanvasLine(canvas, left, bottom, left, top);
  canvas->restore();
}

QColor DrawCone(QPainter* canvas, const QRect& r, int colorSet, Currency step, bool steep) {
  const QColor base = BaseColor(colorSet);
  const double startAngle = steep ? 85 : 75;
  const int top = r.y(), bottom = r.y() + r.height(), left = r.x(), right = r.x() + r.width();
  const int h = bottom - top;
  if (h < 0 || !canvas) return base;
  canvas->save();
  QColor rowColor = base;
  for (int y = top; y <= bottom; ++y) {
    // The row's twentieth of the height, taken as a money quotient.
    const Currency q = h == 0 ? Currency() : Currency(20 * (y - top)) / Currency(h);
    const int s = RoundEven(q.ToDouble());
    const int b = std::clamp(RoundEven(255 * SinDeg(startAngle - (s * step).ToDouble())), 0, 255);
    rowColor =
        QColor(ClampByte(base.red(), b, -127), ClampByte(base.green(), b, -127), ClampByte(base.blue(), b, -127));
    canvas->setPen(rowColor);
    CanvasLine(canvas, left, y, right, y);
  }
  canvas->setPen(rowColor);
  CanvasLine(canvas, left, top, right, top);
  canvas->restore();
  return rowColor;
}

void FillPolygonAlpha(QPainter* dc, const QPolygon& points, const QRect& r, int alpha, const QColor& color) {
  if (!dc || r.width() <= 0 || r.height() <= 0) return;
  // Drawn opaque off-screen first, so the outline and the fill blend once.
  QImage layer(r.size(), QImage::Format_ARGB32_Premultiplied);
  layer.fill(Qt::transparent);
  {
    QPainter p(&layer);
    QColor solid = color;
    solid.setAlpha(255);
    p.setPen(QPen(solid, 1));
    p.setBrush(solid);
    p.drawPolygon(points);
  }
  dc->save();
  dc->setOpacity(std::clamp(alpha, 0, 255) / 255.0);
  dc->drawImage(r.topLeft(), layer);
  dc->restore();
}

void CanvasLine(QPainter* canvas, int x1, int y1, int x2, int y2) {
  if (!canvas) return;
  const int steps = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
  if (steps == 0) return;  // a line to its own start point draws nothing
  if (steps == 1) {
    canvas->drawPoint(x1, y1);
    return;
  }
  // Stop one pixel step short of the end along the major axis.
  const double f = static_cast<double>(steps - 1) / steps;
  canvas->drawLine(QPointF(x1, y1), QPointF(x1 + (x2 - x1) * f, y1 + (y2 - y1) * f));
}
