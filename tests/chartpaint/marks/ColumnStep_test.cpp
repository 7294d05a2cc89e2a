// The row ranges of a one-column band step and of a one-column line against
// the painter's own fill of the quad and its own line: every quad with
// corners on the first rows, on an image and clipped, every fall up to the
// bound, quads reaching past the image's edges; every short line within a
// column and one column to the right, and lines the chart's height.

#include "chartpaint/marks/ColumnStep.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <optional>
#include <utility>

namespace {

constexpr int Column = 3;

QImage Blank(int AHeight) {
  QImage image(8, AHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

// A shape as the painter paints it and as its row ranges paint it.
struct TPair {
  QImage Painted, Rows;
};

// The quad's fill as the painter and as the row range paint it; nothing when
// the rule leaves it to the polygon.
std::optional<TPair> Paint(int A0, int A1, int B0, int B1, int AHeight, std::optional<QRect> AClip) {
  int top = 0, bottom = 0;
  if (!ColumnStepRows(A0, A1, B0, B1, top, bottom)) return std::nullopt;
  TPair pair{Blank(AHeight), Blank(AHeight)};
  {
    QPainter p(&pair.Painted);
    if (AClip) p.setClipRect(*AClip);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    const QPoint quad[] = {{Column, A0}, {Column + 1, A1}, {Column + 1, B1}, {Column, B0}};
    p.drawPolygon(quad, 4);
  }
  if (bottom > top) {
    QPainter p(&pair.Rows);
    if (AClip) p.setClipRect(*AClip);
    p.fillRect(QRect(Column, top, 1, bottom - top), Qt::black);
  }
  return pair;
}

// A line from (Column, Y1) to (Column + Dx, Y2) as the painter draws it with
// the chart canvas's pen, and as its row ranges paint it.
TPair PaintLine(int Y1, int Y2, int Dx, int AHeight, std::optional<QRect> AClip) {
  QPen pen(Qt::black, 1);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  int top = 0, bottom = 0, top2 = 0, bottom2 = 0;
  if (Dx == 0)
    ColumnLineRows(Y1, Y2, top, bottom);
  else
    StepLineRows(Y1, Y2, top, bottom, top2, bottom2);
  TPair pair{Blank(AHeight), Blank(AHeight)};
  {
    QPainter p(&pair.Painted);
    if (AClip) p.setClipRect(*AClip);
    p.setPen(pen);
    p.drawLine(Column, Y1, Column + Dx, Y2);
  }
  {
    QPainter p(&pair.Rows);
    if (AClip) p.setClipRect(*AClip);
    p.fillRect(QRect(Column, top, 1, bottom - top), Qt::black);
    if (bottom2 > top2) p.fillRect(QRect(Column + 1, top2, 1, bottom2 - top2), Qt::black);
  }
  return pair;
}

TEST(ColumnStepTest, RowsAreThePolygonsPixelsForEverySmallQuad) {
  // Corners on rows 5..17 of a 24-row image, with and without a clip that
  // cuts some of them: every slope and order of the two edges, crossings,
  // midpoints on row centres and between them.
  int decided = 0;
  for (const std::optional<QRect> clip : {std::optional<QRect>(), std::optional<QRect>(QRect(0, 8, 8, 7))})
    for (int a0 = 5; a0 <= 17; ++a0)
      for (int a1 = 5; a1 <= 17; ++a1)
        for (int b0 = 5; b0 <= 17; ++b0)
          for (int b1 = 5; b1 <= 17; ++b1) {
            const auto pair = Paint(a0, a1, b0, b1, 24, clip);
            if (!pair) {
              EXPECT_EQ(a0 + a1, b0 + b1) << "only a shared odd midpoint is left to the polygon";
              EXPECT_TRUE((a0 + a1) & 1);
              continue;
            }
            ++decided;
            ASSERT_EQ(pair->Painted, pair->Rows) << a0 << ' ' << a1 << ' ' << b0 << ' ' << b1 << " clip " << bool(clip);
          }
  EXPECT_GT(decided, 50000);
}

TEST(ColumnStepTest, EveryFallUpToTheBoundAndQuadsPastTheImage) {
  // One edge of every fall the rule answers for, rising and falling, as the
  // upper and as the lower edge, against a flat edge far off.
  for (int fall = -ColumnStepMaxFall; fall <= ColumnStepMaxFall; ++fall) {
    const int from = fall < 0 ? 300 : 150;
    for (const bool upper : {true, false}) {
      const int flat = upper ? 420 : 20;
      const auto pair = Paint(from, from + fall, flat, flat, 440, std::nullopt);
      ASSERT_TRUE(pair) << fall;
      ASSERT_EQ(pair->Painted, pair->Rows) << "fall " << fall << (upper ? " upper" : " lower");
    }
  }
  const struct {
    int A0, A1, B0, B1;
  } past[] = {{-40, 3, 60, 61}, {-40, -39, 90, 92}, {380, 430, 300, 420}, {-90, -20, 400, 500}};
  for (const auto& c : past) {
    const auto pair = Paint(c.A0, c.A1, c.B0, c.B1, 420, QRect(0, 0, 8, 420));
    ASSERT_TRUE(pair) << c.A0 << ' ' << c.A1 << ' ' << c.B0 << ' ' << c.B1;
    EXPECT_EQ(pair->Painted, pair->Rows) << c.A0 << ' ' << c.A1 << ' ' << c.B0 << ' ' << c.B1;
  }
}

TEST(ColumnStepTest, SteeperEdgesAreLeftToThePolygon) {
  int top = 0, bottom = 0;
  EXPECT_FALSE(ColumnStepRows(0, ColumnStepMaxFall + 1, 400, 400, top, bottom));
  EXPECT_FALSE(ColumnStepRows(10, 10, 400, 399 - ColumnStepMaxFall, top, bottom));
  // Past about 270 rows the painter's own stepping moves a row.
  const auto pair = Paint(0, 272, 0, 0, 300, std::nullopt);
  EXPECT_FALSE(pair);
}

TEST(ColumnStepTest, LineRowsAreTheLinesPixels) {
  // Every line within one column and every line one column to the right
  // with ends on rows -10..60 of a 50-row image, down and up, flat, past the
  // edges, with and without a clip.
  for (const int dx : {0, 1})
    for (const std::optional<QRect> clip : {std::optional<QRect>(), std::optional<QRect>(QRect(0, 12, 8, 20))})
      for (int y1 = -10; y1 <= 60; ++y1)
        for (int y2 = -10; y2 <= 60; ++y2) {
          const TPair pair = PaintLine(y1, y2, dx, 50, clip);
          ASSERT_EQ(pair.Painted, pair.Rows) << y1 << " to " << y2 << " over " << dx << " clip " << bool(clip);
        }
}

TEST(ColumnStepTest, LongLinesKeepTheirRows) {
  // Lines the height of a chart, one column and one step wide.
  for (const int dx : {0, 1})
    for (const auto& [y1, y2] : {std::pair{3, 897}, std::pair{897, 3}, std::pair{450, 899}, std::pair{899, 0}}) {
      const TPair pair = PaintLine(y1, y2, dx, 900, std::nullopt);
      EXPECT_EQ(pair.Painted, pair.Rows) << y1 << " to " << y2 << " over " << dx;
    }
}

}  // namespace
