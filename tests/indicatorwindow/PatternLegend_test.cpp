// The legend of the 27 three-point price patterns.

#include "indicatorwindow/PatternLegend.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "datastore/chartshared/ChartTexts.h"
#include "platform/chart/ChartTypes.h"

// Checks the legend's layout arithmetic on its own first, and then the painting that relies on it.
// PatternLegendCell turns a pattern number, a box size and a text height into a cell with three
// path points. The paint test calls it again with the painter's own text height to learn which
// pixels to look at.
TEST(PatternLegendTest, ABoxOf180PixelsGivesCellsOf20AndPatterns1_10_19StartTheRows) {
  const QSize box(180, 120);
  const int th = 12;
  for (int i = 1; i <= 27; ++i) {
    const TPatternCell c = PatternLegendCell(i, box, th);
    EXPECT_EQ(c.CellW, 20) << i;
    EXPECT_EQ(c.RowH, (120 - 36) / 3) << i;
    EXPECT_EQ(c.Column == 0, i == 1 || i == 10 || i == 19) << i;
    EXPECT_EQ(c.Row, (i - 1) / 9) << i;
    EXPECT_EQ(c.X, c.Column * 20) << i;
    EXPECT_EQ(c.Y, c.Row * c.RowH + (c.Row + 1) * th + 1) << i;
  }
  EXPECT_EQ(PatternLegendCell(9, box, th).X, 160);
  EXPECT_EQ(PatternLegendCell(27, box, th).X, 160);
}

TEST(PatternLegendTest, ThePathGoesThroughTheLettersOfTheName) {
  const QSize box(180, 120);
  const int th = 12;
  // Pattern 1 is "LMH": low, middle, high.
  QString name;
  GetLMHNam(1, true, false, name);
  ASSERT_EQ(name, QStringLiteral("LMH"));
  const TPatternCell c = PatternLegendCell(1, box, th);
  // For this cell Y is 13 and RowH is (120 - 36) / 3 = 28, so low lies at y 35, middle at 63 / 2 =
  // 31 and high at 28. Integer division rounds the middle point down.
  EXPECT_EQ(c.Points[0], QPoint(3, c.Y + c.RowH - 6));
  EXPECT_EQ(c.Points[1], QPoint((2 * c.X + 19) / 2, (2 * c.Y + th + c.RowH - 3) / 2));
  EXPECT_EQ(c.Points[2], QPoint(16, c.Y + th + 3));
  // Pattern 12 is "HHH": a flat path at the high line.
  const TPatternCell h = PatternLegendCell(12, box, th);
  for (const QPoint& p : h.Points) EXPECT_EQ(p.y(), h.Y + th + 3);
}

TEST(PatternLegendTest, ThePaintedLegendShowsEachPathInItsColour) {
  QImage image(180, 120, QImage::Format_RGB32);
  image.fill(Qt::white);
  int th = 0;
  {
    QPainter p(&image);
    // The height must come from the painter's own font, or the cells worked out below would not
    // match the painted ones.
    th = QFontMetrics(p.font()).height();
    PaintPatternLegend(p, image.size());
  }
  for (int i : {1, 8, 14, 20, 27}) {
    const TPatternCell c = PatternLegendCell(i, image.size(), th);
    const QColor want = ColorToQColor(GetLMHColor(i));
    // Points outside the image have no pixel to compare, so they are skipped.
    for (const QPoint& pt : c.Points)
      if (image.rect().contains(pt)) EXPECT_EQ(QColor(image.pixel(pt)), want) << "pattern " << i;
  }
  // The even patterns' names stand on silver.
  const TPatternCell two = PatternLegendCell(2, image.size(), th);
  bool silver = false;
  for (int x = two.X; x < two.X + two.CellW; ++x)
    if (QColor(image.pixel(x, two.Y + 1)) == ColorToQColor(clSilver)) silver = true;
  EXPECT_TRUE(silver);
}
