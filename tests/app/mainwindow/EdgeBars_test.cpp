// The edge bars painted on an image, their click, and the pin button's blink
// in stepped time.

#include "app/mainwindow/EdgeBars.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include "controls/SteppedTimers.h"

namespace {

// The box around the pixels of colour Ink, inside the frame.
QRect InkBox(const QImage& img, QColor ink) {
  // Uniting with a null QRect yields the other one, so the first hit starts the box and no hit
  // leaves it empty, which the callers assert against. The outermost pixels are skipped because
  // the frame is painted in the same colour as the text.
  QRect box;
  for (int y = 1; y < img.height() - 1; ++y)
    for (int x = 1; x < img.width() - 1; ++x)
      if (img.pixelColor(x, y) == ink) box |= QRect(x, y, 1, 1);
  return box;
}

QImage Paint(int tag, QSize size, const TEdgeBarColors& c) {
  QImage img(size, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  QFont font = QApplication::font();
  font.setPixelSize(10);
  // InkBox compares colours exactly; the blended edge pixels of smoothed glyphs would not count as
  // ink.
  font.setStyleStrategy(QFont::NoAntialias);
  PaintEdgeBar(p, img.rect(), tag, c, font, nullptr);
  return img;
}

TEST(EdgeBars, SideBarsRunTheirTextAlongTheBar) {
  const TEdgeBarColors c{QColor(200, 230, 200), QColor(150, 200, 150), QColor(0, 0, 255)};
  for (int tag : {0, 2}) {
    const QImage img = Paint(tag, {14, 400}, c);
    EXPECT_EQ(img.pixelColor(0, 200), c.Line) << tag;   // frame
    EXPECT_EQ(img.pixelColor(13, 200), c.Line) << tag;
    EXPECT_EQ(img.pixelColor(2, 395), c.Fill) << tag;   // below the text
    const QRect ink = InkBox(img, c.Line);
    ASSERT_FALSE(ink.isEmpty()) << tag;
    EXPECT_GT(ink.height(), 4 * ink.width()) << tag;  // turned by a quarter
  }
  EXPECT_EQ(EdgeBarText(0), QStringLiteral("「銘柄ツリー」を左へ開く"));
  EXPECT_EQ(EdgeBarText(2), QStringLiteral("「指標設定画面」を開く"));
}

TEST(EdgeBars, BottomBarHasAGradientAndCentredText) {
  const TEdgeBarColors c{QColor(255, 255, 255), QColor(0, 128, 0), QColor(255, 0, 0)};
  const QImage img = Paint(1, {600, 14}, c);
  const QColor top = img.pixelColor(3, 1), bottom = img.pixelColor(3, 12);
  // Column 3 lies left of the centred text, so both samples are background; red falls from 255 in
  // the first colour to 0 in the second.
  EXPECT_GT(top.red(), bottom.red());  // from the first colour to the second
  const QRect ink = InkBox(img, c.Line);
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_GT(ink.width(), ink.height());
  EXPECT_NEAR(ink.center().x(), 300, 3);
  EXPECT_EQ(EdgeBarText(1), QStringLiteral("「銘柄ツリー」を下へ開く"));
}

TEST(EdgeBars, ClickCallsTheHandler) {
  TEdgeBar bar(2, nullptr);
  EXPECT_EQ(bar.objectName(), QStringLiteral("cstRight"));
  EXPECT_TRUE(bar.isHidden());
  bar.resize(14, 100);
  int clicks = 0;
  // A wrong tag adds 100, so the sum of 1 proves both a single call and the right bar.
  bar.OnClick = [&](TEdgeBar& b) { clicks += b.Tag() == 2 ? 1 : 100; };
  QMouseEvent up(QEvent::MouseButtonRelease, QPointF(5, 50), QPointF(5, 50), Qt::LeftButton, Qt::NoButton,
                 Qt::NoModifier);
  QApplication::sendEvent(&bar, &up);
  EXPECT_EQ(clicks, 1);
}

TEST(EdgeBars, PinBlinksNineTimesThenStaysEnabled) {
  TSteppedClock clock;
  bool enabled = true;
  int changes = 0;
  TPinBlinker blink;
  blink.Start([&] { return enabled; }, [&](bool on) {
    // Only real switches count; a call that sets the state it already has leaves the number alone.
    if (on != enabled) ++changes;
    enabled = on;
  });
  clock.Advance(199);
  EXPECT_EQ(changes, 0);
  clock.Advance(1);
  EXPECT_FALSE(enabled);
  // 200 + 1599 = 1799 ms. The inversions fall at 200, 400 and so on up to 1600, and an even number
  // of them ends enabled.
  clock.Advance(1599);  // 1799 ms: eight inversions
  EXPECT_EQ(changes, 8);
  EXPECT_TRUE(enabled);
  clock.Advance(1);  // the ninth leaves it disabled, the end enables it
  EXPECT_TRUE(enabled);
  EXPECT_EQ(changes, 10);
  EXPECT_FALSE(blink.Running());
  // Another second would hold five more inversions if the timer still ran.
  clock.Advance(1000);
  EXPECT_EQ(changes, 10);
}

}  // namespace
