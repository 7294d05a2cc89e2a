/*
 * Renders tab bars and page controls into images and compares single pixels with the expected
 * edge, fill and background colours. TTabs holds a bar of three tabs with cone colour 2, while the
 * page tests build their own control with Cone switched on. The current tab has to be chosen
 * before a picture is taken, because active and inactive tabs get different edges.
 */
#include "controls/bars/ConeTabs.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "components/ShadedDrawing.h"

namespace {
struct TTabs {
  TTabControlA Bar;
  TTabs() {
    for (const char* t : {"日足", "週足", "月足"}) Bar.addTab(QString::fromUtf8(t));
    // The 20 spare pixels keep the area right of the last tab inside the picture, where its black
    // edge falls when it is active.
    Bar.resize(Bar.sizeHint().width() + 20, Bar.sizeHint().height());
    Bar.SetConeColor(2);
  }
  QImage Shot() {
    QImage img(Bar.size(), QImage::Format_ARGB32);
    // A pixel that nobody paints stays magenta and so cannot pass for a white, grey or black edge.
    img.fill(Qt::magenta);
    Bar.render(&img);
    return img;
  }
  // The tab's rectangle as the painter reads it.
  QRect Tab(int i) const { return Bar.tabRect(i).adjusted(0, 0, 0, -2); }
};
}  // namespace

TEST(ConeTabs, TabsAreConeShadedWithEdgeLines) {
  TTabs t;
  t.Bar.setCurrentIndex(0);
  const QImage img = t.Shot();
  const QRect r = t.Tab(1);
  QImage ref(t.Bar.size(), QImage::Format_ARGB32);
  {
    QPainter p(&ref);
    // The expected shades come from DrawCone itself, given the same rectangle and the colour index
    // 2 set by the fixture, not from fixed numbers.
    DrawCone(&p, r, 2, Currency(1.5), false);
  }
  const int x = r.x() + 3;
  for (int y : {r.y() + 1, r.y() + r.height() / 2}) EXPECT_EQ(img.pixelColor(x, y), ref.pixelColor(x, y)) << y;
  EXPECT_EQ(img.pixelColor(r.x(), r.y() + 4), QColor(Qt::white));                         // left edge
  EXPECT_EQ(img.pixelColor(r.x() + r.width() - 1, r.y() + 4), QColor(Qt::gray));          // right edge
  EXPECT_EQ(img.pixelColor(r.x() + 5, r.y() + r.height()), QColor(Qt::gray));             // bottom line
  EXPECT_EQ(img.pixelColor(t.Tab(0).x() + 5, t.Tab(0).bottom() + 1), QColor(Qt::white));  // under the active tab
}

TEST(ConeTabs, TheActiveLastTabsBlackEdgeLiesTwoPixelsFurtherRight) {
  TTabs t;
  const QRect r = t.Tab(2);
  // One past the tab's last column: right - 1 is the usual edge and right + 1 the shifted one.
  const int right = r.x() + r.width();
  t.Bar.setCurrentIndex(0);
  QImage img = t.Shot();
  EXPECT_EQ(img.pixelColor(right - 1, r.y() + 4), QColor(Qt::gray));
  t.Bar.setCurrentIndex(2);
  img = t.Shot();
  EXPECT_EQ(img.pixelColor(right + 1, r.y() + 4), QColor(Qt::black));
  EXPECT_NE(img.pixelColor(right - 1, r.y() + 4), QColor(Qt::black));
}

TEST(ConeTabs, LeftLineNoneDrawsNothingAndSilverALine) {
  TTabs t;
  t.Bar.setCurrentIndex(1);
  const int y = t.Tab(0).y() + 4;
  EXPECT_EQ(t.Shot().pixelColor(0, y), QColor(Qt::white));  // tab 0's own left edge
  t.Bar.SetLeftLine(QColor(192, 192, 192));
  EXPECT_EQ(t.Shot().pixelColor(0, y), QColor(192, 192, 192));
}

TEST(ConeTabs, PageControlReportsEachTabAndTakesTheThemeColours) {
  TPageControlXP pages;
  pages.Cone = true;
  pages.addTab(new QWidget, QStringLiteral("基本"));
  pages.addTab(new QWidget, QStringLiteral("詳細"));
  pages.resize(300, 200);
  std::vector<std::pair<int, bool>> drawn;
  pages.OnDrawConeTab = [&](QWidget& c, int i, const QRect&, bool active) {
    EXPECT_EQ(&c, &pages);
    drawn.emplace_back(i, active);
  };
  static_cast<TThemeColorable&>(pages).SetConeBackground(QColor(1, 2, 3));
  QImage img(pages.size(), QImage::Format_ARGB32);
  pages.render(&img);
  // Exactly one call per tab, in index order; tab 0 is current because Qt selects the first tab
  // added.
  EXPECT_EQ(drawn, (std::vector<std::pair<int, bool>>{{0, true}, {1, false}}));
  EXPECT_EQ(img.pixelColor(290, 3), QColor(1, 2, 3));  // the strip beside the tabs
}

TEST(ConeTabs, PageTabsBelowThePagesGetBlueFrames) {
  TPageControlXP pages;
  pages.Cone = true;
  pages.setTabPosition(QTabWidget::South);
  pages.addTab(new QWidget, QStringLiteral("基本"));
  pages.addTab(new QWidget, QStringLiteral("詳細"));
  pages.resize(300, 200);
  // Showing the control lays out its tab bar, so the size and tab rectangles read below are
  // settled.
  pages.show();
  QTabBar* bar = pages.findChild<QTabBar*>();
  ASSERT_NE(bar, nullptr);
  QImage img(bar->size(), QImage::Format_ARGB32);
  bar->render(&img);
  const QRect r = bar->tabRect(1);  // inactive: narrowed by 1 on both sides
  EXPECT_EQ(img.pixelColor(r.x() + 1, r.y() + r.height() / 2), QColor(80, 80, 255));
  EXPECT_EQ(img.pixelColor(r.x() + r.width() - 2, r.y() + r.height() / 2), QColor(80, 80, 255));
}
