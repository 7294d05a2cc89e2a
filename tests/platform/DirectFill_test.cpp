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
#include <QString>
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "platform/chart/ChartCanvas.h"
#include "platform/chart/ThinLine.h"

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

// Slanted lines in a plain one-pixel pen drawn through the canvas (their
// runs written into the image) against the painter's own lines with the
// same pen: every line of up to 13 pixels each way from three starts, long
// lines at every slope, lines ending on the image's last row and column,
// unclipped, clipped, and on a painter moved by whole pixels. Lines
// reaching off the image go to the painter and are checked alike.
TEST(DirectFillTest, SlantedLinesAreThePaintersOwn) {
  struct TLine {
    int X1, Y1, X2, Y2;
  };
  std::vector<TLine> lines;
  for (const QPoint start : {QPoint(20, 20), QPoint(21, 19), QPoint(13, 26)})
    for (int dx = -13; dx <= 13; ++dx)
      for (int dy = -13; dy <= 13; ++dy) lines.push_back({start.x(), start.y(), start.x() + dx, start.y() + dy});
  for (int k = 0; k <= 39; ++k) {
    lines.push_back({0, 0, 39, k});
    lines.push_back({0, 0, k, 39});
    lines.push_back({39, 0, 0, k});
    lines.push_back({k, 39, 39, 0});
    lines.push_back({3, 37, 3 + k, 37 - (k * 7) / 5});
  }
  lines.push_back({-5, 3, 30, 20});
  lines.push_back({10, 10, 45, 30});
  struct TSetup {
    const char* Name;
    std::optional<QRect> Clip;
    QPoint Move;
  };
  const TSetup setups[] = {
      {"plain", std::nullopt, {}},
      {"clipped", QRect(8, 11, 19, 14), {}},
      {"moved", std::nullopt, {3, -2}},
      {"moved and clipped", QRect(5, 2, 30, 17), {-4, 5}},
  };
  const TColor ink = 0x1070d0;
  for (const TSetup& s : setups) {
    {
      int mismatches = 0;
      for (const TLine& l : lines) {
        QImage expected(40, 40, QImage::Format_RGB32), drawn(40, 40, QImage::Format_RGB32);
        expected.fill(Ground);
        drawn.fill(Ground);
        const TChartPen pen{.Color = ink, .Width = 1};
        {
          QPainter p(&expected);
          p.translate(s.Move);
          if (s.Clip) p.setClipRect(*s.Clip);
          p.setPen(TChartCanvas::MakePen(pen));
          p.drawLine(l.X1, l.Y1, l.X2, l.Y2);
        }
        {
          QPainter p(&drawn);
          p.translate(s.Move);
          TChartCanvas canvas;
          canvas.Begin(&p);
          if (s.Clip) canvas.ClipRectangle(s.Clip->left(), s.Clip->top(), s.Clip->right() + 1, s.Clip->bottom() + 1);
          canvas.Pen = pen;
          canvas.Line(l.X1, l.Y1, l.X2, l.Y2);
          canvas.End();
        }
        if (drawn != expected && ++mismatches <= 5)
          ADD_FAILURE() << s.Name << ": (" << l.X1 << "," << l.Y1 << ")-(" << l.X2 << ","
                        << l.Y2 << ")";
      }
      EXPECT_EQ(mismatches, 0) << s.Name;
    }
  }
}

// Polylines in a plain one-pixel pen stepped as the painter joins their
// segments (ThinLine.h) against the painter's own polylines: every
// three-point polyline with steps of up to three pixels each way, runs of
// steps one column apart as a long chart's lines are, and random polylines
// that turn back, repeat points and jump. Closed polylines are left to the
// painter and not stepped.
TEST(DirectFillTest, PolylinesAreThePaintersOwn) {
  std::vector<std::vector<QPoint>> polylines;
  for (int a = -3; a <= 3; ++a)
    for (int b = -3; b <= 3; ++b)
      for (int c = -3; c <= 3; ++c)
        for (int d = -3; d <= 3; ++d) polylines.push_back({{20, 20}, {20 + a, 20 + b}, {20 + a + c, 20 + b + d}});
  quint32 seed = 12345;
  const auto next = [&seed](int AMax) {
    seed = seed * 1103515245u + 12345u;
    return int((seed >> 8) % quint32(AMax));
  };
  for (int k = 0; k < 400; ++k) {
    std::vector<QPoint> line{{next(40), next(40)}};
    const bool chart = k % 2 == 0;
    for (int n = 1 + next(24); n > 0; --n) {
      const QPoint at = line.back();
      const QPoint step = chart ? QPoint(next(3) == 0 ? 0 : 1, next(13) - 6) : QPoint(next(21) - 10, next(21) - 10);
      line.push_back(QPoint(std::clamp(at.x() + step.x(), 0, 39), std::clamp(at.y() + step.y(), 0, 39)));
    }
    polylines.push_back(line);
  }
  // Tall steps one column or none apart, and long shallow ones: runs of
  // many pixels, as on a chart of thousands of bars.
  for (int k = 0; k < 200; ++k) {
    std::vector<QPoint> line{{next(40), next(40)}};
    const bool tall = k % 2 == 0;
    for (int n = 1 + next(12); n > 0; --n) {
      const QPoint at = line.back();
      const QPoint step = tall ? QPoint(next(3) - 1, next(79) - 39) : QPoint(next(79) - 39, next(5) - 2);
      line.push_back(QPoint(std::clamp(at.x() + step.x(), 1, 38), std::clamp(at.y() + step.y(), 1, 38)));
    }
    polylines.push_back(line);
  }
  int mismatches = 0;
  for (const std::vector<QPoint>& line : polylines) {
    if (line.front() == line.back()) continue;
    QImage expected(40, 40, QImage::Format_RGB32), stepped(40, 40, QImage::Format_RGB32);
    expected.fill(Ground);
    stepped.fill(Ground);
    {
      QPainter p(&expected);
      p.setPen(TChartCanvas::MakePen(TChartPen{.Color = 0x1070d0}));
      p.drawPolyline(line.data(), int(line.size()));
    }
    TThinPolyline thin;
    for (size_t i = 1; i < line.size(); ++i)
      thin.Segment(line[i - 1].x(), line[i - 1].y(), line[i].x(), line[i].y(), [&](int x, int y, int w, int h) {
        for (int r = y; r < y + h; ++r)
          for (int c = x; c < x + w; ++c) stepped.setPixel(c, r, 0xffd07010u);
      });
    if (stepped != expected && ++mismatches <= 5) {
      QString text;
      for (const QPoint& pt : line) text += QStringLiteral("(%1,%2)").arg(pt.x()).arg(pt.y());
      ADD_FAILURE() << text.toStdString();
    }
  }
  EXPECT_EQ(mismatches, 0);
}
