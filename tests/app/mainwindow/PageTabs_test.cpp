// The page tabs: the drop-down arrow's click area and the tab's look on a
// QImage.

#include "app/mainwindow/PageTabs.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QMenuBar>
#include <QPainter>

#include "ShownMainWindow.h"

namespace {

// The arrow takes the last 24 pixels of the tab: 220 - 24 = 196 is the first x that hits, and 219
// is the last pixel inside. The menu point lies 8 pixels left of the tab, 100 - 8 = 92.
TEST(PageTabs, ArrowArea) {
  const QRect tab(100, 0, 120, 20);  // right edge 220
  struct {
    const char* Name;
    int X;
    bool Arrow;
  } cases[] = {
      {"LeftEdge", 100, false}, {"JustOutside", 195, false}, {"ArrowStart", 196, true}, {"RightEdge", 219, true}};
  for (const auto& c : cases) EXPECT_EQ(TabArrowHit(tab, c.X), c.Arrow) << c.Name;
  EXPECT_EQ(TabMenuPoint(tab), QPoint(92, 0));
}

TEST(PageTabs, Definitions) {
  for (int page = 0; page < 5; ++page) EXPECT_EQ(PageTabDefs()[page].Tag, 100 + page);
  // The trailing spaces belong to the caption, so code that measures or compares the visible text
  // has to trim them.
  EXPECT_EQ(PageTabDefs()[3].Caption, QStringLiteral("取引記録(&T)      "));
}

// On the main window's menu bar every tab leaves its caption room beside
// its icon and arrow: nothing of "サムネイル(S)" is cut.
TEST(PageTabs, TheMenuBarShowsEveryCaptionWhole) {
  TShownMainWindow main;
  ASSERT_TRUE(main.Show());
  QMenuBar* bar = main.Form.menuBar();
  for (const TPageTabDef& def : PageTabDefs()) {
    // Names the tab in a failure message, since the same checks run for each definition.
    SCOPED_TRACE(def.Name);
    auto* tab = main.Form.findChild<QAction*>(QLatin1String(def.Name));
    ASSERT_NE(tab, nullptr);
    const QRect r = bar->actionGeometry(tab);
    // Only the drawn text is measured: the padding goes, and so does the ampersand, which marks
    // the shortcut key and takes no room.
    QString caption = def.Caption.trimmed();
    caption.remove(QLatin1Char('&'));
    // 24 pixels go to the arrow and 16 to the icon; a tab 140 wide leaves 100 for its caption.
    EXPECT_GE(r.width() - 24 - 16, bar->fontMetrics().horizontalAdvance(caption)) << r.width();
  }
}

// Counts the pixels of Image within Rect that have colour C.
int Count(const QImage& image, const QRect& rect, const QColor& c) {
  int n = 0;
  // QRect's right and bottom are the last pixels inside, hence <=: a left of 22 and a width of 100
  // run from 22 to 121.
  for (int x = rect.left(); x <= rect.right(); ++x)
    for (int y = rect.top(); y <= rect.bottom(); ++y) n += image.pixelColor(x, y) == c;
  return n;
}

QImage Paint(const TPageTabLook& look) {
  QImage image(140, 22, QImage::Format_RGB32);
  // A new QImage has undefined pixels, so it is filled first; whatever the tab leaves unpainted
  // stays white.
  image.fill(Qt::white);
  QPainter p(&image);
  PaintPageTab(p, QRect(0, 0, 140, 22), look);
  return image;
}

// Each look is copied from an earlier one with a single flag changed, so a difference between two
// pictures comes from that flag alone.
TEST(PageTabs, Look) {
  const QColor navy(0, 0, 0x80);
  const QRect underline(22, 20, 100, 1);  // two pixels above the bottom
  TPageTabLook other{QStringLiteral("チャート(&C)"), false, false, false, false};
  TPageTabLook current = other;
  current.Current = true;
  TPageTabLook browser = current;
  browser.BrowserPage = true;
  TPageTabLook hot = other;
  hot.HotTrack = true;

  const QImage o = Paint(other);
  EXPECT_EQ(Count(o, underline, navy), 0) << "no underline on another tab";
  EXPECT_EQ(o.pixelColor(0, 10), QColor(Qt::white)) << "white left edge";

  const QImage c = Paint(current);
  // The strip is 100 pixels long; 90 leaves room for a few that are not pure navy.
  EXPECT_GE(Count(c, underline, navy), 90) << "the current tab's navy underline";
  EXPECT_NE(c.pixelColor(60, 2), o.pixelColor(60, 2)) << "a different cone shading for the current tab";

  const QImage b = Paint(browser);
  EXPECT_GE(Count(b, underline, QColor(Qt::red)), 90) << "red on the browser page";

  const QImage h = Paint(hot);
  // Row 21 is the last of the 22 rows, just below the underline's row 20.
  EXPECT_GE(Count(h, QRect(0, 21, 140, 1), QColor(Qt::yellow)), 120) << "the hot-track line";
  EXPECT_GE(Count(h, QRect(125, 0, 15, 22), QColor(0xFF, 0, 0xFF)), 20) << "the arrow area's frame";
}

// The tab's own icon at (left + 4, top + 3); the automatic-update mark over
// it on the current tab only.
TEST(PageTabs, Icons) {
  auto differs = [](const QImage& a, const QImage& b, const QRect& r) {
    for (int x = r.left(); x <= r.right(); ++x)
      for (int y = r.top(); y <= r.bottom(); ++y)
        if (a.pixelColor(x, y) != b.pixelColor(x, y)) return true;
    return false;
  };
  // The empty caption keeps text out of the compared areas.
  TPageTabLook plain{QString(), true, false, false, false};
  TPageTabLook icon = plain;
  icon.Image = 27;
  TPageTabLook autoOn = icon;
  autoOn.AutoUpdate = true;
  TPageTabLook autoOther = autoOn;
  autoOther.Current = false;
  TPageTabLook iconOther = icon;
  iconOther.Current = false;
  const QRect iconArea(4, 3, 16, 16);
  EXPECT_TRUE(differs(Paint(plain), Paint(icon), iconArea)) << "the page icon";
  // Both pictures have the page icon, so a difference here can only come from AutoUpdate.
  EXPECT_TRUE(differs(Paint(icon), Paint(autoOn), QRect(8, 3, 16, 16))) << "the automatic-update mark";
  // Compares the whole tab, so a mark painted anywhere on it would fail.
  EXPECT_FALSE(differs(Paint(iconOther), Paint(autoOther), QRect(0, 0, 140, 22))) << "only on the current tab";
}

TEST(PageTabs, OrdinaryMenuItem) {
  const QColor window(0xEE, 0xEE, 0xEE);
  const QRect r(0, 0, 80, 20);
  auto paint = [&](const TMenuItemLook& look) {
    QImage image(80, 20, QImage::Format_RGB32);
    // Blue is not among the item's expected colours, so a pixel that PaintMenuItem misses shows up
    // in the count below.
    image.fill(Qt::blue);
    QPainter p(&image);
    PaintMenuItem(p, r, look, window);
    return image;
  };
  const QImage flat = paint({QStringLiteral("ファイル(&F)"), false, false});
  EXPECT_EQ(flat.pixelColor(0, 0), window) << "filled with the window colour";
  EXPECT_EQ(flat.pixelColor(79, 19), window);
  EXPECT_EQ(Count(flat, QRect(0, 0, 80, 20), QColor(Qt::blue)), 0);
  EXPECT_GT(Count(flat, QRect(0, 0, 80, 20), QColor(Qt::black)), 0) << "the caption";

  const QImage raised = paint({QStringLiteral("ファイル(&F)"), false, true});
  // The edge samples lie 5 pixels from a corner, away from where light and dark edges meet.
  EXPECT_EQ(raised.pixelColor(5, 0), QColor(Qt::white)) << "light top edge";
  EXPECT_EQ(raised.pixelColor(0, 5), QColor(Qt::white)) << "light left edge";
  EXPECT_EQ(raised.pixelColor(5, 19), QColor(0x80, 0x80, 0x80)) << "dark bottom edge";
  EXPECT_EQ(raised.pixelColor(79, 5), QColor(0x80, 0x80, 0x80)) << "dark right edge";

  const QImage qa = paint({QStringLiteral("__"), true, false});
  // Together the two checks want an icon with background around it: some of the 256 pixels keep
  // the window colour, but not all.
  EXPECT_GT(Count(qa, QRect(4, 3, 16, 16), window), 0);
  EXPECT_LT(Count(qa, QRect(4, 3, 16, 16), window), 16 * 16) << "the Q&A icon";
  // From x 24 to the right edge, all 56 * 20 = 1120 pixels must be plain background, so the "__"
  // caption is not drawn.
  EXPECT_EQ(Count(qa, QRect(24, 0, 56, 20), window), 56 * 20) << "no caption beside it";
}

}  // namespace
