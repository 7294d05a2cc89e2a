/*
 * Paints the map in layers: white ground, yellow threshold region, grid, axis labels and then the
 * error marks, so later layers cover earlier ones. The positions come from one TScoreMapGeometry,
 * which keeps the layers aligned. The view asks its Picture callback for fresh data at each paint
 * and falls back to a default picture when none is set.
 */
#include "screeningui/SessionScoreMap.h"

#include <QPainter>

#include "components/numbers/NumberFormat.h"

void PaintScoreMap(QPainter& APainter, const QSize& ASize, const TScoreMapPicture& APicture) {
  const TScoreMapGeometry g(ASize);
  // The cell sizes come from integer division, so a width below 31 or a height below 37 leaves
  // nothing to draw. Returning before save() keeps the painter's state stack balanced.
  if (g.ColW <= 0 || g.RowH <= 0) return;
  QPainter& p = APainter;
  p.save();
  p.fillRect(QRect(QPoint(0, 0), ASize), Qt::white);

  // The region the thresholds admit: Risk up to RiskE, Trade from TradeE up.
  const double risk = std::clamp(APicture.RiskE.ToDouble(), 0.0, 1.0);
  const double trade = std::clamp(APicture.TradeE.ToDouble(), 0.0, 2.0);
  // Y falls as Trade grows, so Risk 0 with Trade 2 is the top left corner. RiskE 0.4 and TradeE
  // 1.2 span 4 columns and 8 rows.
  p.fillRect(QRect(QPoint(g.X(0), g.Y(2)), QPoint(g.X(risk), g.Y(trade))).normalized(), Qt::yellow);

  const QColor silver(192, 192, 192), grey(128, 128, 128);
  auto penOf = [&](int i) { return i == 0 ? QColor(Qt::black) : i % 5 == 0 ? grey : silver; };
  QFont font = p.font();
  font.setPixelSize(9);
  p.setFont(font);
  for (int i = 0; i <= 10; ++i) {
    p.setPen(penOf(i));
    p.drawLine(g.X(i / 10.0), g.Y(0), g.X(i / 10.0), g.Y(2));
  }
  for (int j = 0; j <= 20; ++j) {
    p.setPen(penOf(j));
    p.drawLine(g.X(0), g.Y(j / 10.0), g.X(1), g.Y(j / 10.0));
  }
  p.setPen(Qt::black);
  for (double r : {0.0, 0.5, 1.0})
    p.drawText(QRect(g.X(r) - 12, g.Y(0) + 1, 24, 11), Qt::AlignCenter, FormatFloat(QStringLiteral("0.0"), r));
  for (double t : {0.5, 1.0, 1.5, 2.0})
    p.drawText(QRect(0, g.Y(t) - 5, TScoreMapGeometry::Left - 1, 11), Qt::AlignRight | Qt::AlignVCenter,
               FormatFloat(QStringLiteral("0.0"), t));

  if (APicture.RangeChosen) {
    bool any = false;
    Currency lo, hi;
    for (int t = 1; t <= 20; ++t)
      for (int r = 1; r <= 10; ++r) {
        const Currency e = APicture.Map[size_t(t)][size_t(r)];
        // Errors outside 0..10 do not count towards the least and greatest value.
        if (e < Currency(0) || e > Currency(10)) continue;
        if (!any || e < lo) lo = e;
        if (!any || e > hi) hi = e;
        any = true;
      }
    // Without a spread, when no error counted or all that did are equal, the points are joined by
    // a line instead.
    if (any && hi > lo) {
      QRect box;
      // A least error of 2.0 sets the limit at 2.6. The box is the bounding rectangle of the
      // matching cells, so it can also enclose cells above the limit.
      const Currency near = lo * Currency(1.3);
      for (int t = 1; t <= 20; ++t)
        for (int r = 1; r <= 10; ++r)
          if (APicture.Map[size_t(t)][size_t(r)] <= near) box = box.united(g.Cell(t, r));
      p.setPen(Qt::green);
      p.setBrush(QBrush(Qt::green, Qt::DiagCrossPattern));
      p.drawRect(box);
      p.setPen(Qt::NoPen);
      p.setBrush(Qt::red);
      const Currency spread = hi - lo;
      // Ordered from tight to loose, because the first match ends the search. With lo 2 and hi 4,
      // an error of 2.5 misses 2.2 but meets 2.6 and gets radius 4.
      const struct {
        double Part;
        int Radius;
      } bands[] = {{0.1, 5}, {0.3, 4}, {0.5, 3}, {1.0, 2}};
      for (int t = 1; t <= 20; ++t)
        for (int r = 1; r <= 10; ++r) {
          const Currency e = APicture.Map[size_t(t)][size_t(r)];
          for (const auto& b : bands)
            if (e <= lo + spread * Currency(b.Part)) {
              p.drawEllipse(g.Cell(t, r).center(), b.Radius, b.Radius);
              break;
            }
        }
    } else if (APicture.Points.size() >= 2) {
      QPolygon line;
      for (const auto& [r, t] : APicture.Points) line << QPoint(g.X(r), g.Y(t));
      p.setPen(QPen(Qt::green, 2));
      p.setBrush(Qt::NoBrush);
      p.drawPolyline(line);
    }
  }
  p.restore();
}

void TScoreMapView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  PaintScoreMap(p, size(), Picture ? Picture() : TScoreMapPicture{});
}
