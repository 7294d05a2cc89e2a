/*
 * Places the 27 pattern cells and paints them in one pass. The geometry depends on the box size
 * and text height alone; PaintPatternLegend takes that height from the painter's own font, so
 * names, paths and bands line up. The widget keeps no layout of its own and passes its current
 * size at each paint.
 */
#include "indicatorwindow/PatternLegend.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>

#include "datastore/chartshared/ChartTexts.h"
#include "platform/chart/ChartTypes.h"

TPatternCell PatternLegendCell(int i, QSize box, int th) {
  TPatternCell c;
  c.Row = i <= 9 ? 0 : i <= 18 ? 1 : 2;
  // Pattern 14 gets row 1, column 4. In a 180 x 120 box with th 12 its cell has CellW 20, X 80,
  // RowH 28 and Y 53.
  c.Column = i - 1 - 9 * c.Row;
  c.CellW = box.width() / 9;
  c.RowH = (box.height() - 3 * th) / 3;
  c.X = c.Column * c.CellW;
  c.Y = c.Row * c.RowH + (c.Row + 1) * th + 1;
  QString name;
  GetLMHNam(i, true, false, name);
  const int xs[3] = {c.X + 3, (2 * c.X + c.CellW - 1) / 2, c.X + c.CellW - 4};
  for (int k = 0; k < 3; ++k) {
    const QChar letter = k < name.size() ? name.at(k) : QLatin1Char('M');
    // M, also used for a missing letter, lies midway between H and L: with Y 53, th 12 and RowH
    // 28, H is 68, L 75 and M 71.
    int y = (2 * c.Y + th + c.RowH - 3) / 2;
    if (letter == QLatin1Char('H')) y = c.Y + th + 3;
    if (letter == QLatin1Char('L')) y = c.Y + c.RowH - 6;
    c.Points[size_t(k)] = QPoint(xs[k], y);
  }
  return c;
}

void PaintPatternLegend(QPainter& p, QSize box) {
  p.save();
  const QFontMetrics fm(p.font());
  const int th = fm.height();
  for (int i = 1; i <= 27; ++i) {
    const TPatternCell c = PatternLegendCell(i, box, th);
    QString name;
    GetLMHNam(i, true, false, name);
    const int tw = fm.horizontalAdvance(name);
    const int tx = c.X + int(std::lround((c.CellW - tw) / 2.0));
    const QRect text(tx, c.Y, tw, th);
    if (i % 2 == 0) p.fillRect(text, ColorToQColor(clSilver));
    p.setPen(QPen(ColorToQColor(clNavy), 1, Qt::SolidLine));
    p.drawText(text, Qt::AlignLeft | Qt::AlignTop, name);
    const QColor colour = ColorToQColor(GetLMHColor(i));
    p.setPen(QPen(colour, 1, Qt::SolidLine));
    p.drawLine(c.Points[0], c.Points[1]);
    p.drawLine(c.Points[1], c.Points[2]);
    for (const QPoint& pt : c.Points) p.fillRect(QRect(pt.x() - 1, pt.y() - 1, 3, 3), colour);
    if (c.Column == 0) {
      p.setPen(QPen(ColorToQColor(clGray), 1, Qt::SolidLine));
      p.setBrush(Qt::NoBrush);
      // The sides fall outside the box, so only the lines above and below the names show.
      p.drawRect(QRect(QPoint(-1, c.Y - 1), QPoint(box.width() + 1, c.Y + th)));
    }
  }
  p.restore();
}

TPatternLegendBox::TPatternLegendBox(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("pntKBPn"));
  setFixedSize(180, 120);
}

void TPatternLegendBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  PaintPatternLegend(p, size());
}
