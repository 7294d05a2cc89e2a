#include "platform/chart/ChartCanvas.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <vector>

namespace {
struct TCanvasTest : ::testing::Test {
  QImage Img{60, 40, QImage::Format_RGB32};
  TChartCanvas Canvas;
  void SetUp() override {
    Img.fill(Qt::white);
    Canvas.Begin(static_cast<QPaintDevice*>(&Img));
  }
  TColor At(int x, int y) {
    Canvas.End();  // flush before reading
    const TColor c = QColorToColor(Img.pixelColor(x, y));
    return c;
  }
  int Count(TColor c) {
    Canvas.End();
    int n = 0;
    for (int y = 0; y < Img.height(); ++y)
      for (int x = 0; x < Img.width(); ++x) n += QColorToColor(Img.pixelColor(x, y)) == c;
    return n;
  }
};
}  // namespace

TEST(ChartColor, StoredColoursAreBlueGreenRed) {
  EXPECT_EQ(ColorToQColor(clRed), QColor(255, 0, 0));
  EXPECT_EQ(ColorToQColor(0xFF9090), QColor(0x90, 0x90, 0xFF));
  EXPECT_EQ(QColorToColor(QColor(1, 2, 3)), 0x030201u);
  TChartFont f;
  EXPECT_EQ(f.Height(), -12);  // 9 points at 96 dpi
  f.SetHeight(-16);
  EXPECT_EQ(f.Size, 12);
}

TEST_F(TCanvasTest, RectanglesLeaveOutTheirRightAndBottomEdge) {
  Canvas.Brush = TChartBrush{clBlue, bsSolid};
  Canvas.FillRect(2, 2, 6, 5);  // 4 x 3 pixels
  EXPECT_EQ(Count(clBlue), 12);
  Img.fill(Qt::white);
  Canvas.Begin(static_cast<QPaintDevice*>(&Img));
  Canvas.Pen = TChartPen{.Color = clRed};
  Canvas.Brush = TChartBrush{clLime, bsSolid};
  Canvas.Rectangle(10, 10, 15, 14);  // outline over 5 x 4, fill inside
  EXPECT_EQ(Count(clRed), 14);
  EXPECT_EQ(Count(clLime), 6);
  EXPECT_EQ(At(15, 12), clWhite);
}

TEST_F(TCanvasTest, LinesLeaveOutTheirEndPointAndFollowTheClip) {
  Canvas.Pen = TChartPen{.Color = clNavy};
  Canvas.MoveTo(0, 5);
  Canvas.LineTo(9, 5);
  Canvas.DoVertLine(20, 0, 9);
  Canvas.SetPixel(30, 30, clRed);
  Canvas.ClipRectangle(40, 0, 45, 40);
  Canvas.DoHorizLine(35, 55, 20);
  Canvas.UnClipRectangle();
  Canvas.DoHorizLine(35, 55, 25);
  EXPECT_EQ(At(0, 5), clNavy);
  EXPECT_EQ(At(8, 5), clNavy);
  EXPECT_EQ(At(9, 5), clWhite);  // a line leaves out its end point
  EXPECT_EQ(At(20, 8), clNavy);
  EXPECT_EQ(At(20, 9), clWhite);
  EXPECT_EQ(At(30, 30), clRed);
  EXPECT_EQ(At(39, 20), clWhite);  // cut by the clip rectangle
  EXPECT_EQ(At(42, 20), clNavy);
  EXPECT_EQ(At(39, 25), clNavy);  // after the clip is removed
  EXPECT_EQ(Canvas.PenPos(), QPoint(55, 25));
}

TEST_F(TCanvasTest, XorPenDrawnTwiceLeavesNoTrace) {
  Canvas.Pen = TChartPen{.Color = clWhite, .Mode = pmXor};
  Canvas.DoHorizLine(0, 59, 10);
  EXPECT_EQ(At(30, 10), clBlack);
  Canvas.Begin(static_cast<QPaintDevice*>(&Img));
  Canvas.Pen = TChartPen{.Color = clWhite, .Mode = pmXor};
  Canvas.DoHorizLine(0, 59, 10);
  EXPECT_EQ(Count(clWhite), 60 * 40);
}

TEST_F(TCanvasTest, TextFillsItsBackgroundUnlessTheBrushIsClear) {
  Canvas.Font.Color = clBlack;
  Canvas.Brush = TChartBrush{clYellow, bsSolid};
  const int w = Canvas.TextWidth(QStringLiteral("日経")), h = Canvas.TextHeight(QStringLiteral("日経"));
  EXPECT_GT(w, 10);
  EXPECT_GT(h, 8);
  Canvas.TextOut(2, 2, QStringLiteral("日経"));
  EXPECT_EQ(At(2, 2), clYellow);
  EXPECT_EQ(At(2 + w, 2), clWhite);
  Img.fill(Qt::white);
  Canvas.Begin(static_cast<QPaintDevice*>(&Img));
  Canvas.Brush.Style = bsClear;
  Canvas.TextOut(2, 2, QStringLiteral("日経"));
  EXPECT_EQ(Count(clYellow), 0);
  EXPECT_LT(Count(clWhite), 60 * 40);  // ink
  // Measuring works with no device at all.
  TChartCanvas idle;
  EXPECT_EQ(idle.TextWidth(QStringLiteral("日経")), w);
  idle.Line(0, 0, 5, 5);  // drawing without a device does nothing
  EXPECT_FALSE(idle.Active());
}

TEST_F(TCanvasTest, ShapesAndTranslucentPolygons) {
  Canvas.Pen.Visible = false;
  Canvas.Brush = TChartBrush{clBlue, bsSolid};
  Canvas.Ellipse(0, 0, 20, 20);
  Canvas.Pie(30, 0, 50, 20, 50, 10, 40, 0);  // the quarter from 3 to 12 o'clock
  const QPoint tri[] = {QPoint(0, 39), QPoint(10, 25), QPoint(20, 39)};
  Canvas.Polygon(tri);
  const QPoint box[] = {QPoint(30, 25), QPoint(59, 25), QPoint(59, 39), QPoint(30, 39)};
  Canvas.AlphaPolygon(box, clBlack, 128);
  EXPECT_EQ(At(10, 10), clBlue);
  EXPECT_EQ(At(1, 1), clWhite);
  EXPECT_EQ(At(45, 5), clBlue);
  EXPECT_EQ(At(35, 15), clWhite);
  EXPECT_EQ(At(10, 35), clBlue);
  const QColor half = Img.pixelColor(45, 32);
  EXPECT_NEAR(half.red(), 127, 2);
  EXPECT_EQ(half.red(), half.blue());
}

// Outlined rectangles of every small size paint what the painter's own
// outline and fill paint, thin ones included (they are one fill), wider ones
// in a solid brush (two fills) or a clear one (the outline's rows and
// columns), also where a clip cuts them.
TEST(ChartCanvasRectangles, ThinOnesPaintTheSamePixelsAsOutlineAndFill) {
  for (const TBrushStyle brush : {bsSolid, bsClear})
    for (const bool clip : {false, true})
      for (int w = 1; w <= 8; ++w)
        for (int h = 1; h <= 8; ++h) {
          QImage canvasImg(16, 16, QImage::Format_RGB32), ref(16, 16, QImage::Format_RGB32);
          canvasImg.fill(Qt::white);
          ref.fill(Qt::white);
          TChartCanvas c;
          c.Begin(static_cast<QPaintDevice*>(&canvasImg));
          if (clip) c.ClipRectangle(5, 6, 9, 10);
          c.Pen = TChartPen{.Color = clNavy};
          c.Brush = TChartBrush{clYellow, brush};
          c.Rectangle(3, 4, 3 + w, 4 + h);
          c.End();
          QPainter p(&ref);
          if (clip) p.setClipRect(QRect(5, 6, 4, 4));
          p.setPen(TChartCanvas::MakePen(TChartPen{.Color = clNavy}));
          p.setBrush(TChartCanvas::MakeBrush(TChartBrush{clYellow, brush}));
          p.drawRect(QRect(3, 4, w - 1, h - 1));
          p.end();
          EXPECT_TRUE(canvasImg == ref) << w << " x " << h << (clip ? " clipped" : "")
                                        << (brush == bsClear ? " clear" : "");
        }
}

// Lines along one row or one column, drawn either way and of every length
// up to the image's size, none included, paint what the painter's own line
// paints (the canvas fills them), also where a clip cuts them; as do lines
// in a dotted or a two-pixel pen, which stay the painter's.
TEST(ChartCanvasLines, AlongARowOrColumnPaintWhatThePainterPaints) {
  const TChartPen pens[] = {TChartPen{.Color = clNavy}, TChartPen{.Color = clNavy, .Style = psDot},
                            TChartPen{.Color = clNavy, .Width = 2}, TChartPen{.Color = clNavy, .SmallDots = true}};
  for (const TChartPen& pen : pens)
    for (const bool clip : {false, true})
      for (int a = 0; a < 12; ++a)
        for (int b = 0; b < 12; ++b)
          for (const bool column : {false, true}) {
            const int x1 = column ? 5 : a, y1 = column ? a : 5, x2 = column ? 5 : b, y2 = column ? b : 5;
            QImage canvasImg(14, 14, QImage::Format_RGB32), ref(14, 14, QImage::Format_RGB32);
            canvasImg.fill(Qt::white);
            ref.fill(Qt::white);
            TChartCanvas c;
            c.Begin(static_cast<QPaintDevice*>(&canvasImg));
            if (clip) c.ClipRectangle(3, 4, 8, 10);
            c.Pen = pen;
            c.Line(x1, y1, x2, y2);
            c.End();
            QPainter p(&ref);
            if (clip) p.setClipRect(QRect(3, 4, 5, 6));
            p.setPen(TChartCanvas::MakePen(pen));
            p.drawLine(x1, y1, x2, y2);
            p.end();
            EXPECT_TRUE(canvasImg == ref) << x1 << "," << y1 << " to " << x2 << "," << y2 << (clip ? " clipped" : "")
                                          << " pen " << pen.Style << "/" << pen.Width;
          }
}

// Polylines (wedges of marks, steep and shallow arms, a corner repeated, a
// closed one, one reaching off the image) in a plain pen, with and without
// a clip, and in pens the painter keeps: what the painter's own polyline paints.
TEST(ChartCanvasPolylines, PaintWhatThePainterPaints) {
  const std::vector<std::vector<QPoint>> shapes = {
      {{2, 12}, {8, 3}, {17, 12}},         {{3, 4}, {9, 15}, {12, 4}},  {{1, 9}, {18, 7}},
      {{2, 2}, {2, 2}, {15, 16}, {4, 16}}, {{5, 5}, {14, 9}, {5, 5}},   {{4, 17}, {10, 6}, {10, 6}, {25, 2}},
      {{-3, 10}, {9, 1}, {16, 10}},        {{9, 2}, {9, 17}, {3, 11}, {16, 11}},
  };
  const TChartPen pens[] = {TChartPen{.Color = clNavy}, TChartPen{.Color = clNavy, .Width = 2},
                            TChartPen{.Color = clNavy, .SmallDots = true}};
  for (const TChartPen& pen : pens)
    for (const bool clip : {false, true})
      for (size_t k = 0; k < shapes.size(); ++k) {
        const std::vector<QPoint>& pts = shapes[k];
        QImage canvasImg(20, 20, QImage::Format_RGB32), ref(20, 20, QImage::Format_RGB32);
        canvasImg.fill(Qt::white);
        ref.fill(Qt::white);
        TChartCanvas c;
        c.Begin(static_cast<QPaintDevice*>(&canvasImg));
        if (clip) c.ClipRectangle(3, 4, 14, 13);
        c.Pen = pen;
        c.Polyline(pts);
        EXPECT_EQ(c.PenPos(), pts.back());
        c.End();
        QPainter p(&ref);
        if (clip) p.setClipRect(QRect(3, 4, 11, 9));
        p.setPen(TChartCanvas::MakePen(pen));
        p.drawPolyline(pts.data(), int(pts.size()));
        p.end();
        EXPECT_TRUE(canvasImg == ref) << "shape " << k << (clip ? " clipped" : "") << " pen width " << pen.Width
                                      << (pen.SmallDots ? " dotted" : "");
      }
}

// Fills without an outline paint what the painter's own polygon paints, the
// ones without area (corners on one column or one row, which the canvas leaves
// out) among them.
TEST(ChartCanvasPolygons, FillsWithoutOutlinePaintWhatThePainterPaints) {
  struct TCase {
    const char* Name;
    std::vector<QPoint> Corners;
    TBrushStyle Brush;
  };
  const TCase cases[] = {
      {"band between bars on one column", {{5, 2}, {5, 9}, {5, 7}, {5, 1}}, bsSolid},
      {"band on one row", {{1, 6}, {9, 6}, {4, 6}}, bsSolid},
      {"a single corner", {{4, 4}}, bsSolid},
      {"hatched band on one column", {{7, 0}, {7, 11}, {7, 3}}, bsBDiagonal},
      {"band on the image's edge column", {{0, 0}, {0, 11}, {0, 5}, {0, 2}}, bsSolid},
      {"band one column wide", {{5, 2}, {6, 9}, {6, 7}, {5, 1}}, bsSolid},
      {"triangle", {{1, 1}, {10, 4}, {3, 10}}, bsSolid},
  };
  for (const TCase& c : cases) {
    QImage canvasImg(12, 12, QImage::Format_RGB32), ref(12, 12, QImage::Format_RGB32);
    canvasImg.fill(Qt::white);
    ref.fill(Qt::white);
    TChartCanvas cv;
    cv.Begin(static_cast<QPaintDevice*>(&canvasImg));
    cv.Pen.Style = psClear;
    cv.Brush = TChartBrush{clRed, c.Brush};
    cv.Polygon(c.Corners);
    cv.End();
    QPainter p(&ref);
    p.setPen(Qt::NoPen);
    p.setBrush(TChartCanvas::MakeBrush(TChartBrush{clRed, c.Brush}));
    p.drawPolygon(c.Corners.data(), int(c.Corners.size()));
    p.end();
    EXPECT_TRUE(canvasImg == ref) << c.Name;
  }
}

// Clips taken off and set again with drawing between: fills the canvas
// writes itself, lines and outlines it hands to the painter, drawing through
// the painter it hands out, the painter moved or clipped by its holder, all
// against the same steps done on the painter at once.
TEST(ChartCanvasClips, TakenOffAndSetAgainPaintWhatThePainterPaints) {
  enum TStep { Clip, Clip2, Unclip, FillDirect, DottedLine, WideBox, OwnFill, Move, OwnerClip };
  struct TCase {
    const char* Name;
    std::vector<TStep> Steps;
  };
  const TCase cases[] = {
      {"off and on with nothing between", {Clip, FillDirect, Unclip, Clip, DottedLine, Unclip, FillDirect}},
      {"off, drawn through the painter, on", {Clip, Unclip, DottedLine, Clip, FillDirect, Unclip, WideBox}},
      {"off, the holder's own fill, on", {Clip, Unclip, OwnFill, Clip, WideBox, Unclip}},
      {"another clip while off", {Clip, Unclip, FillDirect, Clip2, DottedLine, Unclip, Clip, WideBox}},
      {"the same clip twice", {Clip, FillDirect, Clip, DottedLine, Unclip, DottedLine}},
      {"moved while clipped, then the same clip", {Clip, Move, Clip, DottedLine, FillDirect, Unclip, Clip, WideBox}},
      {"the holder's clip while off", {Clip, Unclip, OwnerClip, FillDirect, Clip, DottedLine, Unclip, FillDirect}},
      {"left off at the end", {Clip, WideBox, Unclip}},
  };
  const QRect clip(4, 3, 14, 12), clip2(9, 6, 12, 16), owner(2, 10, 20, 5);
  const TChartPen dotted{.Color = clNavy, .Style = psDot}, wide{.Color = clMaroon, .Width = 2};
  for (const TCase& c : cases) {
    QImage canvasImg(26, 24, QImage::Format_RGB32), ref(26, 24, QImage::Format_RGB32);
    canvasImg.fill(Qt::white);
    ref.fill(Qt::white);
    QPainter cp(&canvasImg), rp(&ref);
    TChartCanvas cv;
    cv.Begin(&cp);
    int shift = 0;
    for (const TStep s : c.Steps) {
      const QRect fill = QRect(0, 0, 26, 24).adjusted(shift, 2 * shift, -2, 0);
      switch (s) {
        case Clip:
        case Clip2: {
          const QRect r = s == Clip ? clip : clip2;
          cv.ClipRectangle(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
          rp.setClipRect(r);
          break;
        }
        case Unclip:
          cv.UnClipRectangle();
          rp.setClipping(false);
          break;
        case FillDirect:
          cv.Brush = TChartBrush{clTeal, bsSolid};
          cv.FillRect(fill.left(), fill.top(), fill.right() + 1, fill.bottom() + 1);
          rp.fillRect(fill, ColorToQColor(clTeal));
          break;
        case DottedLine:
          cv.Pen = dotted;
          cv.Line(0, 8 + shift, 25, 19);
          rp.setPen(TChartCanvas::MakePen(dotted));
          rp.drawLine(0, 8 + shift, 25, 19);
          break;
        case WideBox:
          cv.Pen = wide;
          cv.Brush = TChartBrush{clYellow, bsSolid};
          cv.Rectangle(2, 5, 21, 20);
          rp.setPen(TChartCanvas::MakePen(wide));
          rp.setBrush(ColorToQColor(clYellow));
          rp.drawRect(QRect(2, 5, 18, 14));
          break;
        case OwnFill:
          cv.Painter()->fillRect(fill, QColor(Qt::darkYellow));
          rp.fillRect(fill, QColor(Qt::darkYellow));
          break;
        case Move:
          cv.Painter()->translate(1, 2);
          cv.PainterChanged();
          rp.translate(1, 2);
          ++shift;
          break;
        case OwnerClip:
          cv.Painter()->setClipRect(owner);
          cv.PainterChanged();
          rp.setClipRect(owner);
          break;
      }
    }
    cv.End();
    cp.end();
    rp.end();
    EXPECT_TRUE(canvasImg == ref) << c.Name;
  }
}
