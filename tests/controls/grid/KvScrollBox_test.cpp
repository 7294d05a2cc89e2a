/*
 * Checks that the strip at the grid's side takes no width while switched off, and that switching
 * it on puts it next to the cells with its shadow line, frame and button-coloured inside.
 */
#include "controls/grid/KvScrollBox.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QStyle>

#include "controls/grid/KvGrid.h"

TEST(KvScrollBox, AFramedStripBesideTheCellsWhenShown) {
  TKvGrid grid;
  grid.setFrameShape(QFrame::NoFrame);
  grid.resize(300, 200);
  grid.show();
  TKvScrollBox* box = grid.ScrollBox();
  ASSERT_TRUE(box);
  EXPECT_FALSE(box->isVisible());
  EXPECT_EQ(box->width(), 0);

  grid.SetShowScrollBox(true);
  // One pixel wider than the style's scroll bar.
  const int w = grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 1;
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(box->width(), w);
  // QRect::right() is the last pixel inside, so + 1 means touching without a gap.
  EXPECT_EQ(box->geometry().left(), grid.viewport()->geometry().right() + 1);

  QImage img(box->size(), QImage::Format_ARGB32);
  box->render(&img);
  EXPECT_EQ(img.pixelColor(0, 50).rgb(), box->palette().color(QPalette::Dark).rgb());  // the shadow line
  EXPECT_EQ(img.pixelColor(1, 50).rgb(), QColor(Qt::black).rgb());                     // the frame
  EXPECT_EQ(img.pixelColor(w / 2, 50).rgb(), box->palette().color(QPalette::Button).rgb());

  grid.SetShowScrollBox(false);
  EXPECT_FALSE(box->isVisible());
  EXPECT_EQ(box->width(), 0);
}
