// Fills written straight into the image against the painter's own fills of
// the same rectangles: inside, across every edge, off the image, of no and
// negative extent; without a clip, with one the owner sets, with one the
// painter held before, cutting and off the image; moved by whole pixels; on
// each 32-bit format. Where the painter is one the fills cannot follow
// (a scale, a fractional move, antialiasing, translucency, another format)
// they are not ready, and the canvas's fills go to the painter.

#include "platform/chart/DirectFill.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <functional>
#include <optional>
#include <vector>

#include "platform/chart/ChartCanvas.h"

namespace {

const QRgb Ground = 0xff204060u;
const QColor Ink(0xd0, 0x70, 0x10);

// Rectangles as the painter takes them: x, y, width, height.
const std::vector<QRect> Rects = {
    {3, 4, 5, 6},     {0, 0, 1, 1},      {-4, 5, 9, 3},    {18, -3, 8, 7},      {5, 17, 2, 9},
    {-9, -9, 40, 40}, {30, 2, 4, 4},     {2, 30, 4, 4},    {-8, 2, 4, 4},       {6, 6, 0, 5},
    {6, 6, 5, 0},     {9, 9, -3, 4},     {9, 9, 4, -3},    {12, 12, -6, -6},    {0, 19, 20, 1},
    {19, 0, 1, 20},   {7, 3, 1, 12},     {-1, -1, 1, 1},   {20, 20, -1, -1},    {1 << 30, 4, 3, 3},
};

struct TSetup {
  const char* Name;
  QImage::Format Format;
  std::function<void(QPainter&)> Prepare;  // before the fills take the painter
  std::optional<QRect> Clip;               // set by the owner, as the canvas does
  bool Ready;
};

QImage Blank(QImage::Format AFormat) {
  QImage image(20, 20, AFormat);
  image.fill(Ground);
  return image;
}

TEST(DirectFillTest, FillsAreThePaintersOwn) {
  const auto none = [](QPainter&) {};
  const TSetup setups[] = {
      {"plain", QImage::Format_RGB32, none, std::nullopt, true},
      {"premultiplied", QImage::Format_ARGB32_Premultiplied, none, std::nullopt, true},
      {"straight alpha", QImage::Format_ARGB32, none, std::nullopt, true},
      {"clipped", QImage::Format_RGB32, none, QRect(4, 5, 9, 7), true},
      {"clip across the edge", QImage::Format_RGB32, none, QRect(-3, 12, 30, 20), true},
      {"clip off the image", QImage::Format_RGB32, none, QRect(25, 25, 4, 4), true},
      {"clip held before", QImage::Format_RGB32, [](QPainter& p) { p.setClipRect(QRect(2, 3, 11, 8)); },
       std::nullopt, true},
      {"moved", QImage::Format_RGB32, [](QPainter& p) { p.translate(3, -2); }, std::nullopt, true},
      {"moved and clipped", QImage::Format_RGB32, [](QPainter& p) { p.translate(-4, 5); }, QRect(6, 0, 7, 9),
       true},
      {"clip held before, then moved", QImage::Format_RGB32,
       [](QPainter& p) {
         p.setClipRect(QRect(2, 3, 11, 8));
         p.translate(2, 1);
       },
       std::nullopt, true},
      {"clip of two rectangles", QImage::Format_RGB32,
       [](QPainter& p) { p.setClipRegion(QRegion(2, 2, 4, 4) + QRegion(10, 10, 5, 5)); }, std::nullopt, false},
      {"clip of two rectangles replaced", QImage::Format_RGB32,
       [](QPainter& p) { p.setClipRegion(QRegion(2, 2, 4, 4) + QRegion(10, 10, 5, 5)); }, QRect(1, 1, 12, 12),
       true},
      {"empty clip", QImage::Format_RGB32, none, QRect(6, 6, 0, 4), false},
      {"fractional move", QImage::Format_RGB32, [](QPainter& p) { p.translate(0.5, 0); }, std::nullopt, false},
      {"scaled", QImage::Format_RGB32, [](QPainter& p) { p.scale(2, 2); }, std::nullopt, false},
      {"antialiased", QImage::Format_RGB32, [](QPainter& p) { p.setRenderHint(QPainter::Antialiasing); },
       std::nullopt, false},
      {"translucent", QImage::Format_RGB32, [](QPainter& p) { p.setOpacity(0.5); }, std::nullopt, false},
      {"24-bit", QImage::Format_RGB888, none, std::nullopt, false},
  };
  for (const TSetup& s : setups) {
    QImage expected = Blank(s.Format), drawn = Blank(s.Format);
    {
      QPainter p(&expected);
      s.Prepare(p);
      if (s.Clip) p.setClipRect(*s.Clip);
      for (const QRect& r : Rects) p.fillRect(r, Ink);
    }
    {
      QPainter p(&drawn);
      s.Prepare(p);
      TDirectFill fill;
      fill.Sync(&p);
      if (s.Clip) {
        p.setClipRect(*s.Clip);
        fill.Clip(*s.Clip);
      }
      ASSERT_EQ(fill.Ready(), s.Ready) << s.Name;
      for (const QRect& r : Rects)
        if (fill.Ready())
          fill.Fill(r, Ink.rgb());
        else
          p.fillRect(r, Ink);
    }
    EXPECT_EQ(drawn, expected) << s.Name;
  }
}

TEST(DirectFillTest, OwnersClipChangesAreFollowedAndAWidgetsPainterIsLeftAlone) {
  QImage image = Blank(QImage::Format_RGB32);
  QPainter p(&image);
  TDirectFill fill;
  EXPECT_FALSE(fill.Ready());  // nothing read yet
  fill.Sync(&p);
  EXPECT_TRUE(fill.Ready());
  EXPECT_FALSE(fill.ClipOn());
  p.setClipRect(QRect(1, 1, 3, 3));
  fill.Clip(QRect(1, 1, 3, 3));
  EXPECT_TRUE(fill.ClipOn());
  fill.Fill(QRect(0, 0, 20, 20), Ink.rgb());
  p.setClipping(false);
  fill.Unclip();
  fill.Fill(QRect(10, 10, 2, 2), Ink.rgb());
  p.end();
  int inked = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) inked += image.pixel(x, y) == Ink.rgb();
  EXPECT_EQ(inked, 9 + 4);
  fill.Sync(&p);  // a painter that has ended
  EXPECT_FALSE(fill.Ready());
  fill.Sync(nullptr);
  EXPECT_FALSE(fill.Ready());
}

// The canvas's fills where the painter's clip changed behind its back: a
// clip set on an unclipped painter, or one removed, is what the pixels
// follow, and after PainterChanged the canvas follows any change again.
TEST(DirectFillTest, TheCanvasFollowsTheClipOfThePainter) {
  struct TCase {
    const char* Name;
    bool CanvasClip;
    std::function<void(QPainter&)> Behind;
    bool Told;
  };
  const auto clip = [](QPainter& p) { p.setClipRect(QRect(3, 3, 6, 6)); };
  const auto unclip = [](QPainter& p) { p.setClipping(false); };
  const TCase cases[] = {
      {"clipped behind", false, clip, false},       {"clipped and told", false, clip, true},
      {"clip replaced and told", true, clip, true}, {"unclipped behind", true, unclip, false},
      {"unclipped and told", true, unclip, true},
  };
  for (const TCase& c : cases) {
    QImage expected = Blank(QImage::Format_RGB32), drawn = Blank(QImage::Format_RGB32);
    const auto draw = [&](QImage& AImage, bool ACanvas) {
      QPainter p(&AImage);
      TChartCanvas canvas;
      canvas.Begin(&p);
      canvas.Brush = TChartBrush{clTeal, bsSolid};
      canvas.Pen = TChartPen{.Color = clMaroon};
      if (c.CanvasClip) canvas.ClipRectangle(1, 1, 15, 12);
      if (ACanvas) {
        c.Behind(p);
        if (c.Told) canvas.PainterChanged();
        canvas.FillRect(0, 0, 20, 10);
        canvas.Line(2, 14, 2, 19);
        canvas.Rectangle(8, 8, 18, 18);
      } else {
        c.Behind(p);
        p.fillRect(QRect(0, 0, 20, 10), ColorToQColor(clTeal));
        p.fillRect(QRect(2, 14, 1, 5), ColorToQColor(clMaroon));
        p.setPen(TChartCanvas::MakePen(canvas.Pen));
        p.setBrush(TChartCanvas::MakeBrush(canvas.Brush));
        p.drawRect(QRect(8, 8, 9, 9));
      }
    };
    draw(expected, false);
    draw(drawn, true);
    EXPECT_EQ(drawn, expected) << c.Name;
  }
}

}  // namespace
