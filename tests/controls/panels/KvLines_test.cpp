#include "controls/panels/KvLines.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

namespace {

const QColor kNavy(0, 0, 128);

QImage Paint(QWidget& w) {
  QImage img(w.size(), QImage::Format_RGB32);
  img.fill(Qt::white);
  w.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
  return img;
}

// The public definition, worked out independently: the arrow's run and rise
// against a line from a corner to the far side's middle.
QPoint ReferenceArrowSize(int w, int h, int len) {
  const double hyp = std::hypot(h / 2.0, static_cast<double>(w));
  const auto halfEven = [](double v) {
    const double f = std::floor(v);
    const double frac = v - f;
    if (frac > 0.5) return static_cast<int>(f) + 1;
    if (frac < 0.5) return static_cast<int>(f);
    return static_cast<int>(f) % 2 == 0 ? static_cast<int>(f) : static_cast<int>(f) + 1;
  };
  return {halfEven(w * len / hyp), halfEven((h / 2.0) * len / hyp) + 3};
}

}  // namespace

TEST(KvLines, EndsFollowTheLineTypeAndKeepWidePensInside) {
  struct Case {
    const char* name;
    TLineType type;
    int penWidth;
    QPoint from, to;
  };
  const Case cases[] = {
      {"rising", ltUpLine, 1, {0, 37}, {60, 3}},
      {"falling", ltDownLine, 1, {0, 3}, {60, 37}},
      {"horizontal", ltHLine, 1, {0, 20}, {60, 20}},
      {"vertical", ltVLine, 1, {30, 0}, {30, 40}},
      {"vertical with a 3-pixel pen stays inside", ltVLine, 3, {30, 3}, {30, 37}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TKvLineEnds e = KvLineEnds(c.type, 60, 40, c.penWidth);
    EXPECT_EQ(e.From, c.from);
    EXPECT_EQ(e.To, c.to);
  }
}

TEST(KvLines, SlantedArrowSizesMatchTheDefinition) {
  for (const QSize s : {QSize(65, 65), QSize(40, 20), QSize(7, 90), QSize(120, 3), QSize(1, 1)}) {
    for (int len : {5, 6, 9}) {
      EXPECT_EQ(KvArrowSize(s.width(), s.height(), len), ReferenceArrowSize(s.width(), s.height(), len))
          << s.width() << "x" << s.height() << " len " << len;
    }
  }
}

TEST(KvLines, VerticalLineDrawsTwoTenPixelArrowheads) {
  TKvLine line;
  line.resize(21, 40);
  line.SetLineType(ltVLine);
  line.SetPen(QPen(kNavy, 1));
  line.SetArrowT(true);
  line.SetArrowB(true);
  line.SetArrowLen(5);
  line.SetArrowL(true);  // does not fit a vertical line: skipped, no dialog
  const QImage img = Paint(line);
  // Top: tip (10, 0), base from x 5 to 15 on row 5; bottom: tip (10, 39), base on row 34.
  for (int row : {5, 34}) {
    EXPECT_EQ(img.pixelColor(5, row), kNavy) << row;
    EXPECT_EQ(img.pixelColor(15, row), kNavy) << row;
    EXPECT_EQ(img.pixelColor(10, row), kNavy) << row;
    EXPECT_EQ(img.pixelColor(4, row), QColor(Qt::white)) << row;
    EXPECT_EQ(img.pixelColor(16, row), QColor(Qt::white)) << row;
  }
  EXPECT_EQ(img.pixelColor(10, 0), kNavy);
  EXPECT_EQ(img.pixelColor(10, 39), kNavy);
  EXPECT_EQ(img.pixelColor(10, 20), kNavy) << "the line itself";
  EXPECT_EQ(img.pixelColor(13, 2), QColor(Qt::white)) << "outside the top triangle";
}

TEST(KvLines, SlantedArrowCornersSitAtTheRoundedSize) {
  TKvLine line;
  line.resize(40, 20);
  line.SetLineType(ltHLine);
  line.SetPen(QPen(kNavy, 1));
  line.SetArrowL(true);
  line.SetArrowLen(6);
  const QPoint s = KvArrowSize(40, 20, 6);  // 5.82 -> 6 and 1.46 -> 1, + 3
  ASSERT_EQ(s, QPoint(6, 4));
  const QImage img = Paint(line);
  EXPECT_EQ(img.pixelColor(6, 10 - 4), kNavy);
  EXPECT_EQ(img.pixelColor(6, 10 + 4), kNavy);
  EXPECT_EQ(img.pixelColor(3, 10), kNavy) << "filled";
  EXPECT_EQ(img.pixelColor(7, 6), QColor(Qt::white));
  EXPECT_EQ(img.pixelColor(6, 5), QColor(Qt::white));
}

TEST(KvLines, RoundRectPresetsSetThePens) {
  struct Case {
    const char* name;
    int init;
    int beforeWidth, afterWidth;
    bool cross;
  };
  const QColor blue(0, 0, 255), aqua(0, 255, 255);
  const Case cases[] = {
      {"1: wide blue and aqua with a cross", 1, 5, 3, true},
      {"2: the same without a cross", 2, 5, 3, false},
      {"3: thinner, without a cross", 3, 3, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TKvRoundRect r;
    r.SetInit(c.init);
    EXPECT_EQ(r.Init(), c.init);
    EXPECT_EQ(r.PenBefore(), QPen(blue, c.beforeWidth));
    EXPECT_EQ(r.PenAfter(), QPen(aqua, c.afterWidth));
    for (const QPen& diagonal : {r.PenLineDnAf(), r.PenLineDnBe(), r.PenLineUpAf(), r.PenLineUpBe()})
      EXPECT_EQ(diagonal.style() != Qt::NoPen, c.cross);
    if (c.cross) {
      EXPECT_EQ(r.PenLineDnAf(), r.PenAfter());
      EXPECT_EQ(r.PenLineUpBe(), r.PenBefore());
      const QImage img = Paint(r);
      EXPECT_EQ(img.pixelColor(50, 50), aqua) << "the cross meets in the middle";
    }
  }
  TKvRoundRect other;
  other.SetInit(7);
  EXPECT_EQ(other.Init(), 7);
  EXPECT_EQ(other.PenBefore(), QPen(Qt::black, 1));
}
