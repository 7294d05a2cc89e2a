// The Trade and Risk map painted on an image: the admitted region, the
// rectangle of the cells near the least error, the dots by error band, and
// the line through the first records when the errors have no spread.

#include "screeningui/SessionScoreMap.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace {

constexpr QSize kSize(221, 417);  // 20-pixel columns and rows

QImage Paint(const TScoreMapPicture& APicture) {
  QImage img(kSize, QImage::Format_RGB32);
  img.fill(Qt::black);
  QPainter p(&img);
  PaintScoreMap(p, kSize, APicture);
  return img;
}

QColor At(const QImage& AImage, QPoint APoint) { return AImage.pixelColor(APoint); }

TEST(SessionScoreMapTest, Geometry) {
  const TScoreMapGeometry g(kSize);
  EXPECT_EQ(g.ColW, 20);
  EXPECT_EQ(g.RowH, 20);
  EXPECT_EQ(g.X(0), 16);
  EXPECT_EQ(g.X(1), 216);
  EXPECT_EQ(g.Y(2), 5);
  EXPECT_EQ(g.Y(0), 405);
  EXPECT_EQ(g.Cell(20, 1), QRect(QPoint(16, 5), QPoint(36, 25)));
}

TEST(SessionScoreMapTest, AdmittedRegionIsYellow) {
  TScoreMapPicture pic;
  pic.TradeE = Currency(1.0);
  pic.RiskE = Currency(0.5);
  const QImage img = Paint(pic);
  const TScoreMapGeometry g(kSize);
  EXPECT_EQ(At(img, g.Cell(15, 2).center()), QColor(Qt::yellow));  // Trade 1.5, Risk 0.2
  EXPECT_EQ(At(img, g.Cell(5, 2).center()), QColor(Qt::white));    // below TradeE
  EXPECT_EQ(At(img, g.Cell(15, 8).center()), QColor(Qt::white));   // beyond RiskE
}

TEST(SessionScoreMapTest, NearestCellsAndDots) {
  TScoreMapPicture pic;
  pic.RangeChosen = true;
  pic.Map[10][5] = Currency(1.0);   // the least
  pic.Map[12][7] = Currency(1.2);   // within 1.3 x: in the rectangle
  pic.Map[3][2] = Currency(3.0);    // the largest: a dot of 2
  pic.Map[18][9] = Currency(1.75);  // + 0.375 of the spread: a dot of 3
  const QImage img = Paint(pic);
  const TScoreMapGeometry g(kSize);
  // Red dots at the centres.
  EXPECT_EQ(At(img, g.Cell(10, 5).center()), QColor(Qt::red));
  EXPECT_EQ(At(img, g.Cell(3, 2).center()), QColor(Qt::red));
  // Radius 5 reaches 4 pixels out, radius 2 does not.
  EXPECT_EQ(At(img, g.Cell(10, 5).center() + QPoint(4, 0)), QColor(Qt::red));
  EXPECT_NE(At(img, g.Cell(3, 2).center() + QPoint(4, 0)), QColor(Qt::red));
  // The rectangle spans cells (10, 5) to (12, 7): its outline is green.
  const QRect box = g.Cell(10, 5).united(g.Cell(12, 7));
  EXPECT_EQ(At(img, QPoint(box.left(), box.center().y())), QColor(Qt::green));
  // A cell outside the rectangle and without a dot stays white.
  EXPECT_EQ(At(img, g.Cell(1, 10).center()), QColor(Qt::white));
}

TEST(SessionScoreMapTest, NoErrorsWithoutARange) {
  TScoreMapPicture pic;
  pic.Map[10][5] = Currency(1.0);
  pic.Map[3][2] = Currency(3.0);
  const QImage img = Paint(pic);
  EXPECT_EQ(At(img, TScoreMapGeometry(kSize).Cell(10, 5).center()), QColor(Qt::white));
}

TEST(SessionScoreMapTest, EqualErrorsDrawTheFirstRecords) {
  TScoreMapPicture pic;
  pic.RangeChosen = true;
  pic.Points = {{0.2, 0.4}, {0.2, 1.4}, {0.8, 1.4}};
  const QImage img = Paint(pic);
  const TScoreMapGeometry g(kSize);
  EXPECT_EQ(At(img, QPoint(g.X(0.2), g.Y(0.9))), QColor(Qt::green));
  EXPECT_EQ(At(img, QPoint(g.X(0.5), g.Y(1.4))), QColor(Qt::green));
}

}  // namespace
