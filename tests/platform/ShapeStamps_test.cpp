// A kept shape's runs against the painter's own drawing of the polygon, for
// every small triangle (every corner order, so both orientations and both
// turning senses) and every band quad a few columns wide, filled alone and
// outlined in a one-pixel pen, drawn elsewhere than where the stamp was
// taken, with and without a clip that cuts the shape; shapes far down a
// tall device; and the canvas's own polygons against the painter's.

#include "platform/chart/ShapeStamps.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <optional>
#include <vector>

#include "platform/chart/ChartCanvas.h"

namespace {

const QColor Fill(0x30, 0x90, 0x50), Outline(0xc0, 0x20, 0x40);

QImage Blank(QSize ASize) {
  QImage image(ASize, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

QPen OnePixel() {
  QPen pen(Outline, 1);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  return pen;
}

// The polygon as the painter draws it.
QImage Painted(QSize ASize, const std::vector<QPoint>& APoints, bool AOutline, std::optional<QRect> AClip) {
  QImage image = Blank(ASize);
  QPainter p(&image);
  if (AClip) p.setClipRect(*AClip);
  p.setPen(AOutline ? OnePixel() : QPen(Qt::NoPen));
  p.setBrush(Fill);
  p.drawPolygon(APoints.data(), int(APoints.size()));
  return image;
}

// The polygon as its stamp's runs paint it; a stamp without runs leaves the
// shape to the painter.
QImage Stamped(TShapeStamps& AStamps, QSize ASize, const std::vector<QPoint>& APoints, bool AOutline,
               std::optional<QRect> AClip) {
  QImage image = Blank(ASize);
  QPainter p(&image);
  if (AClip) p.setClipRect(*AClip);
  const QPoint o = APoints.front();
  const std::vector<TShapeStamps::TRun>& runs = AStamps.Get(APoints, AOutline, 1);
  if (runs.empty()) {
    p.end();
    return Painted(ASize, APoints, AOutline, AClip);
  }
  for (const TShapeStamps::TRun& r : runs)
    p.fillRect(r.Vertical ? QRect(o.x() + r.X, o.y() + r.Y, 1, r.Len) : QRect(o.x() + r.X, o.y() + r.Y, r.Len, 1),
               r.Pen ? Outline : Fill);
  return image;
}

// The shape at two places in a 24 x 40 image, and cut by a clip.
void ExpectSameEverywhere(TShapeStamps& AStamps, std::vector<QPoint> APoints, bool AOutline) {
  const QSize size(24, 40);
  for (const QPoint at : {QPoint(9, 14), QPoint(14, 23)})
    for (const std::optional<QRect> clip : {std::optional<QRect>(), std::optional<QRect>(QRect(at.x() - 1, at.y() - 2, 3, 5))}) {
      std::vector<QPoint> moved;
      for (const QPoint& p : APoints) moved.push_back(p + at);
      ASSERT_EQ(Painted(size, moved, AOutline, clip), Stamped(AStamps, size, moved, AOutline, clip))
          << "corners " << APoints[0].x() << ',' << APoints[0].y() << ' ' << APoints[1].x() << ',' << APoints[1].y()
          << ' ' << APoints[2].x() << ',' << APoints[2].y() << (APoints.size() > 3 ? " +1" : "") << " outline "
          << AOutline << " at " << at.x() << ',' << at.y() << " clip " << bool(clip);
    }
}

TEST(ShapeStampsTest, EverySmallTriangleIsThePaintersOwn) {
  // The first corner at the origin, the other two anywhere within three
  // columns either side and six rows up or down: narrow wedges pointing
  // left and right, flat and single-column ones, and both turning senses.
  TShapeStamps stamps;
  for (const bool outline : {false, true})
    for (int x1 = -3; x1 <= 3; ++x1)
      for (int y1 = -6; y1 <= 6; ++y1)
        for (int x2 = -3; x2 <= 3; ++x2)
          for (int y2 = -6; y2 <= 6; ++y2) ExpectSameEverywhere(stamps, {{0, 0}, {x1, y1}, {x2, y2}}, outline);
}

TEST(ShapeStampsTest, EveryNarrowBandQuadIsThePaintersOwn) {
  // A band's step from one column to a column one to three pixels on,
  // between its upper and lower line, in either order and crossing, and the
  // same step drawn from the right.
  TShapeStamps stamps;
  for (const bool outline : {false, true})
    for (int w = 1; w <= 3; ++w)
      for (int a1 = -4; a1 <= 4; ++a1)
        for (int b0 = -4; b0 <= 4; ++b0)
          for (int b1 = -4; b1 <= 4; ++b1) {
            ExpectSameEverywhere(stamps, {{0, 0}, {w, a1}, {w, b1}, {0, b0}}, outline);
            ExpectSameEverywhere(stamps, {{0, 0}, {-w, a1}, {-w, b1}, {0, b0}}, outline);
          }
}

TEST(ShapeStampsTest, TallNarrowWedgesAreThePaintersOwn) {
  // A wedge from a column's high and low to a point zero to three columns
  // on (a narrow-range mark over a long chart), up to a stamp's full height,
  // its point above, within and below the column's range, either corner
  // first, at two places down the device.
  TShapeStamps stamps;
  for (const bool outline : {false, true})
    for (int w = -3; w <= 3; ++w)
      for (const int h : {40, 101, 316, 611, 1023})
        for (const int c : {-5, 0, 1, h / 3, h / 2, h - 1, h, h + 5})
          for (const bool downward : {true, false})
            for (const QPoint at : {QPoint(6, 3), QPoint(9, 40)}) {
              const int top = at.y() + 6, bottom = top + h;
              const std::vector<QPoint> wedge = {{at.x(), downward ? top : bottom}, {at.x() + w, top + c},
                                                 {at.x(), downward ? bottom : top}};
              if (!TShapeStamps::Fits(wedge)) continue;
              const QSize size(16, 1090);
              ASSERT_EQ(Painted(size, wedge, outline, std::nullopt),
                        Stamped(stamps, size, wedge, outline, std::nullopt))
                  << "w " << w << " h " << h << " c " << c << " down " << downward << " outline " << outline;
            }
}

TEST(ShapeStampsTest, ShapesFarDownATallDeviceAndWideOnes) {
  // The fixed-point stepping from corners thousands of rows down, and
  // shapes as wide and as tall as a stamp reaches.
  TShapeStamps stamps;
  const std::vector<std::vector<QPoint>> shapes = {
      {{3, 4100}, {5, 4093}, {3, 4089}},         {{30, 2050}, {32, 2051}, {32, 2090}, {30, 2070}},
      {{20, 30}, {20 + 1023, 31}, {20, 32}},     {{40, 3000}, {41, 3000 - 1023}, {42, 3000 + 1000}},
      {{500, 100}, {251, 103}, {499, 110}},      {{10, 600}, {13, 600}, {13, 1620}, {10, 700}},
      {{5, 4000}, {5 + 64, 4000 - 64}, {5, 4000 - 20}},
  };
  for (const bool outline : {false, true})
    for (const auto& shape : shapes) {
      ASSERT_TRUE(TShapeStamps::Fits(shape));
      int right = 0, bottom = 0;
      for (const QPoint& p : shape) right = std::max(right, p.x()), bottom = std::max(bottom, p.y());
      const QSize size(right + 8, bottom + 8);
      EXPECT_EQ(Painted(size, shape, outline, std::nullopt), Stamped(stamps, size, shape, outline, std::nullopt))
          << shape[0].x() << ',' << shape[0].y() << " outline " << outline;
    }
  EXPECT_FALSE(TShapeStamps::Fits(std::vector<QPoint>{{0, 0}, {1024, 0}, {0, 1}}));
  EXPECT_FALSE(TShapeStamps::Fits(std::vector<QPoint>{{0, 0}, {3, -1024}, {0, 1}}));
  EXPECT_FALSE(TShapeStamps::Fits(std::vector<QPoint>{{0, 0}, {65, 65}, {0, 65}}));
  EXPECT_FALSE(TShapeStamps::Fits(std::vector<QPoint>{{0, 0}, {1, 0}}));
  EXPECT_FALSE(TShapeStamps::Fits(std::vector<QPoint>{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 2}}));
}

TEST(ShapeStampsTest, TheCanvasPolygonsAreThePaintersOwn) {
  // Polygons and dots through the canvas, whose kept shapes serve the second
  // drawing of each: filled alone and outlined, clipped by the canvas (whole
  // shapes inside the clip, cut ones and ones outside it), and in a dotted
  // pen and a hatched brush, which the painter keeps drawing itself.
  const std::vector<std::vector<QPoint>> shapes = {
      {{10, 10}, {12, 14}, {10, 17}}, {{30, 20}, {31, 22}, {31, 25}, {30, 23}}, {{5, 30}, {5, 33}, {5, 36}}};
  const QRect dots[] = {{20, 8, 4, 4}, {14, 24, 5, 5}, {36, 36, 7, 5}, {0, 0, 3, 3}};
  struct TCase {
    TChartPen Pen;
    TChartBrush Brush;
    std::optional<QRect> Clip;
  };
  const TChartPen plain{.Color = clRed}, dotted{.Color = clRed, .Style = psDot};
  const TChartPen none{.Style = psClear};
  const TChartBrush solid{clGreen, bsSolid}, hatched{clGreen, bsFDiagonal};
  const TCase cases[] = {{plain, solid, std::nullopt},          {none, solid, std::nullopt},
                         {plain, solid, QRect(11, 12, 20, 10)}, {none, solid, QRect(4, 8, 30, 20)},
                         {plain, solid, QRect(4, 8, 30, 20)},   {dotted, solid, std::nullopt},
                         {plain, hatched, std::nullopt}};
  for (const TCase& c : cases) {
    QImage expected = Blank({48, 48}), drawn = Blank({48, 48});
    {
      QPainter p(&expected);
      if (c.Clip) p.setClipRect(*c.Clip);
      p.setPen(TChartCanvas::MakePen(c.Pen));
      p.setBrush(TChartCanvas::MakeBrush(c.Brush));
      for (const auto& s : shapes) p.drawPolygon(s.data(), int(s.size()));
      for (const QRect& d : dots) p.drawEllipse(d.adjusted(0, 0, -1, -1));
    }
    TChartCanvas canvas;
    for (int round = 0; round < 2; ++round) {
      drawn = Blank({48, 48});
      canvas.Begin(static_cast<QPaintDevice*>(&drawn));
      canvas.Pen = c.Pen;
      canvas.Brush = c.Brush;
      if (c.Clip) canvas.ClipRectangle(c.Clip->left(), c.Clip->top(), c.Clip->right() + 1, c.Clip->bottom() + 1);
      for (const auto& s : shapes) canvas.Polygon(s);
      for (const QRect& d : dots) canvas.Ellipse(d.left(), d.top(), d.right() + 1, d.bottom() + 1);
      canvas.End();
      EXPECT_EQ(drawn, expected) << "round " << round << " pen " << c.Pen.Style << " brush " << c.Brush.Style;
    }
  }
}

TEST(ShapeStampsTest, EverySmallEllipseIsThePaintersOwn) {
  // Ellipses in boxes of every size up to 12 either way and a few up to a
  // stamp's reach, filled alone and outlined, at two places, with and
  // without a clip that cuts them; and the canvas's own against the
  // painter's, clipped by the canvas, in a plain and a dotted pen.
  TShapeStamps stamps;
  std::vector<QSize> sizes;
  for (int w = 1; w <= 12; ++w)
    for (int h = 1; h <= 12; ++h) sizes.emplace_back(w, h);
  for (const QSize s : {QSize(21, 21), QSize(40, 9), QSize(64, 64), QSize(3, 57)}) sizes.push_back(s);
  const QSize image(80, 80);
  for (const bool outline : {false, true})
    for (const QSize size : sizes)
      for (const QPoint at : {QPoint(5, 6), QPoint(11, 13)})
        for (const std::optional<QRect> clip :
             {std::optional<QRect>(), std::optional<QRect>(QRect(at.x() + 1, at.y() + size.height() / 2, 5, 40))}) {
          QImage expected = Blank(image), drawn = Blank(image);
          {
            QPainter p(&expected);
            if (clip) p.setClipRect(*clip);
            p.setPen(outline ? OnePixel() : QPen(Qt::NoPen));
            p.setBrush(Fill);
            p.drawEllipse(QRect(at, size - QSize(1, 1)));
          }
          // A stamp without runs (a box with nothing inside it to fill)
          // leaves the shape to the painter.
          const std::vector<TShapeStamps::TRun>& runs = stamps.GetEllipse(size, outline, 1);
          if (runs.empty()) continue;
          {
            QPainter p(&drawn);
            if (clip) p.setClipRect(*clip);
            for (const TShapeStamps::TRun& r : runs)
              p.fillRect(r.Vertical ? QRect(at.x() + r.X, at.y() + r.Y, 1, r.Len)
                                    : QRect(at.x() + r.X, at.y() + r.Y, r.Len, 1),
                         r.Pen ? Outline : Fill);
          }
          ASSERT_EQ(drawn, expected) << size.width() << " x " << size.height() << " outline " << outline << " at "
                                     << at.x() << ',' << at.y() << " clip " << bool(clip);
        }
  EXPECT_FALSE(TShapeStamps::FitsEllipse(QSize(65, 3)));
  EXPECT_FALSE(TShapeStamps::FitsEllipse(QSize(0, 3)));

  const TChartPen plain{.Color = clRed}, dotted{.Color = clRed, .Style = psDot}, none{.Style = psClear};
  for (const TChartPen& pen : {plain, dotted, none})
    for (const bool clip : {false, true}) {
      QImage expected = Blank({48, 48}), drawn = Blank({48, 48});
      {
        QPainter p(&expected);
        if (clip) p.setClipRect(QRect(8, 9, 20, 10));
        p.setPen(TChartCanvas::MakePen(pen));
        p.setBrush(TChartCanvas::MakeBrush(TChartBrush{clGreen, bsSolid}));
        for (const QRect& r : {QRect(5, 5, 4, 4), QRect(10, 12, 7, 5), QRect(20, 6, 1, 9)}) p.drawEllipse(r);
      }
      TChartCanvas canvas;
      canvas.Begin(static_cast<QPaintDevice*>(&drawn));
      canvas.Pen = pen;
      canvas.Brush = TChartBrush{clGreen, bsSolid};
      if (clip) canvas.ClipRectangle(8, 9, 28, 19);
      canvas.Ellipse(5, 5, 10, 10);
      canvas.Ellipse(10, 12, 18, 18);
      canvas.Ellipse(20, 6, 22, 16);
      canvas.End();
      EXPECT_EQ(drawn, expected) << "pen " << pen.Style << " clip " << clip;
    }
}

}  // namespace
