/*
 * Draws a profit curve with QPainter: the painting function works from the struct it is given, and
 * the widget fetches a fresh struct at each paint and puts its own size into it.
 */
#include "screeningui/ProfitCurve.h"

#include <QPainter>
#include <QPolygon>
#include <cmath>

#include "signals/optimiser/ResultGridTexts.h"

void PaintProfitCurve(QPainter& P, const TProfitCurve& C) {
  if (C.MinTotal == Currency() && C.MaxTotal == Currency()) return;
  const int left = 5, right = C.Width - 5;
  const auto x = [&](Currency t) { return ProfitToX(t, left, right, C.MinTotal, C.MaxTotal); };
  const int z = x(Currency());
  const int top = C.RowHeight, bottom = C.Height;
  P.save();
  // Counting down to 0 draws the black zero line last, over the grey ones.
  for (int k = 10; k >= 0; --k) {
    QPen pen(QColor(0x80, 0x80, 0x80));
    pen.setStyle(k % 5 == 0 ? Qt::SolidLine : Qt::DotLine);
    const int d = int(std::lround(double(right - z) * k / 10.0));
    if (z - d >= 5) {
      P.setPen(pen);
      P.drawLine(z - d, top, z - d, bottom);
    }
    if (k == 0) pen.setColor(Qt::black);
    P.setPen(pen);
    P.drawLine(z + d, top, z + d, bottom);
  }
  QPolygon line;
  // At most 21 rows are drawn; with RowHeight 14 the points lie at y 22, 37, 52 and so on.
  for (size_t j = 0; j < C.Totals.size() && j < 21; ++j)
    line << QPoint(x(C.Totals[j]), (C.RowHeight + 1) * int(j + 1) + 7);
  P.setPen(QPen(Qt::red, 1, Qt::SolidLine));
  if (line.size() > 1) {
    P.drawPolyline(line);
  } else if (!line.isEmpty()) {
    P.drawPoint(line.front());
  }
  P.restore();
}

void TProfitCurveView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  if (!Curve) return;
  TProfitCurve c = Curve();
  c.Width = width();
  c.Height = height();
  PaintProfitCurve(p, c);
}
