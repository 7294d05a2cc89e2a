// Pens and colours by id and the plain polygons of the chart, drawn into an
// image and probed at chosen pixels.

#include <QImage>

#include "LaidOutChart.h"
#include "datastore/chartshared/ChartPens.h"

namespace {

// Draws through a chart's canvas into a small white image, then checks single pixels and the state
// of the pen. SetUp opens the canvas on the image and TearDown closes it, so a test can draw at
// once. Refused ids and colours are read back from the messages that the view collects.
class CanvasPens : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    // A new QImage has undefined pixels, so it needs a known ground before any probe.
    Image.fill(Qt::white);
    Chart.SetView(&View);
    Chart.Canvas().Begin(&Image);
  }
  void TearDown() override {
    Chart.Canvas().End();
    ChartTest::TearDown();
  }
  TColor At(int x, int y) const { return QColorToColor(Image.pixelColor(x, y)); }

  // Declared before Chart and so destroyed after it: the image outlives the canvas that draws on
  // it.
  QImage Image{60, 60, QImage::Format_RGB32};
  TChartA Chart;
  TPointerView View;
};

TEST_F(CanvasPens, LinePenTakesTheTableEntryAndRefusesOtherIds) {
  LinePens[120] = {psSolid, 3, clBlue};
  TChartCanvas& c = Chart.Canvas();
  Chart.SetLinePen(120);
  EXPECT_EQ(c.Pen.Color, clBlue);
  EXPECT_EQ(c.Pen.Width, 3);
  c.Line(5, 20, 50, 20);
  // A line three pixels wide at y 20 covers rows 19 to 21, so row 21 is coloured only if the width
  // is applied.
  EXPECT_EQ(At(20, 21), clBlue) << "three pixels wide";

  // A refused id leaves the pen as it was, here still the blue of entry 120.
  for (int id : {-1, 442}) {
    Chart.SetLinePen(id);
    EXPECT_EQ(c.Pen.Color, clBlue) << id;
  }
  EXPECT_EQ(View.Messages, QStringList({"SetLinePen=-1", "SetLinePen=442"}));

  // A hidden chart logs the fault instead of showing a box.
  TChartA hidden;
  // This chart has no view to show a message, so the text goes to the log.
  hidden.SetLinePen(500);
  EXPECT_EQ(LogLinesWith(QStringLiteral("SetLinePen=500")).size(), 1);
}

TEST_F(CanvasPens, StandardColoursWithWidthOrStyle) {
  TChartCanvas& c = Chart.Canvas();
  // A positive Width is the width of a solid pen. A negative one selects a line style at width 1:
  // -1 dash, -2 dot, -4 dash-dot-dot.
  const struct {
    const char* Name;
    int Color, Width;
    bool Ok;
    TColor Want;
    int WantWidth;
    TPenStyle WantStyle;
  } rows[] = {
      {"red dotted", 9, -2, true, clRed, 1, psDot},
      {"navy solid 2", 4, 2, true, clNavy, 2, psSolid},
      {"white dash-dot-dot", 15, -4, true, clWhite, 1, psDashDotDot},
      {"black dash", 0, -1, true, clBlack, 1, psDash},
  };
  for (const auto& r : rows) {
    // Starts each row from values that no row expects, so a field that SetLColors fails to set
    // shows up.
    c.Pen = TChartPen{.Color = clLime, .Style = psClear, .Width = 7};
    c.Font.Color = clLime;
    EXPECT_EQ(Chart.SetLColors(r.Color, r.Width), r.Ok) << r.Name;
    EXPECT_EQ(c.Pen.Color, r.Want) << r.Name;
    EXPECT_EQ(c.Font.Color, r.Want) << r.Name;
    EXPECT_EQ(c.Pen.Width, r.WantWidth) << r.Name;
    EXPECT_EQ(c.Pen.Style, r.WantStyle) << r.Name;
  }

  // Width 0 and a colour outside the table change nothing.
  const TChartPen before = c.Pen;
  // Width 0 is refused silently; only the two bad colours leave a message.
  EXPECT_FALSE(Chart.SetLColors(9, 0));
  EXPECT_FALSE(Chart.SetLColors(16, 1));
  EXPECT_FALSE(Chart.SetLColors(-1, 1));
  EXPECT_EQ(c.Pen, before);
  EXPECT_EQ(View.Messages, QStringList({"SetLColors(AColor: 16, ) Error", "SetLColors(AColor: -1, ) Error"}));

  // (9, -2) draws a red dotted line.
  ASSERT_TRUE(Chart.SetLColors(9, -2));
  c.Line(0, 10, 60, 10);
  int red = 0, white = 0;
  for (int x = 5; x < 45; ++x) {
    if (At(x, 10) == clRed) ++red;
    if (At(x, 10) == clWhite) ++white;
  }
  EXPECT_GT(red, 5);
  EXPECT_GT(white, 5) << "dotted, not solid";
}

TEST_F(CanvasPens, QuadsAndTrianglesFillByTheirOwnRules) {
  TChartCanvas& c = Chart.Canvas();
  c.Pen.Width = 1;
  c.Pen.Style = psSolid;
  // Fill 0 separates the two shapes: the quad stays open, while the triangle takes it as the
  // colour black.
  const struct {
    const char* Name;
    bool Quad;
    int Fill;
    TColor Inside;
  } rows[] = {
      {"quad with fill 0 stays open", true, 0, clWhite},
      {"quad with a negative fill stays open", true, -1, clWhite},
      {"quad filled red", true, int(clRed), clRed},
      {"triangle with fill 0 is black", false, 0, clBlack},
      {"triangle with a negative fill stays open", false, -1, clWhite},
      {"triangle filled blue", false, int(clBlue), clBlue},
  };
  for (const auto& r : rows) {
    // Without a fresh ground the fill of the row before would still be seen at the probe.
    Image.fill(Qt::white);
    if (r.Quad)
      TChartA::FillQuad(c, clGreen, 10, 10, 50, 50, r.Fill);
    else
      TChartA::FillTriangle(c, clGreen, {10, 50}, {50, 50}, {30, 10}, r.Fill);
    // Inside both shapes: at y 40 the triangle spans x 15 to 45.
    EXPECT_EQ(At(30, 40), r.Inside) << r.Name;
    EXPECT_EQ(At(30, 50), clGreen) << r.Name << ": the outline";
  }
}

TEST_F(CanvasPens, PolyLineJoinsConsecutivePoints) {
  Chart.Canvas().Pen = TChartPen{.Color = clMaroon};
  const QPoint pts[] = {{10, 10}, {40, 10}, {40, 40}};
  Chart.DrawPolyLine(pts);
  EXPECT_EQ(At(25, 10), clMaroon);
  EXPECT_EQ(At(40, 25), clMaroon);
  // A closing segment from (40, 40) back to (10, 10) would pass through this pixel.
  EXPECT_EQ(At(25, 25), clWhite) << "no closing segment";
  Image.fill(Qt::white);
  Chart.DrawPolyLine(std::span<const QPoint>(pts, 1));
  EXPECT_EQ(At(10, 10), clWhite) << "one point draws nothing";
}

TEST_F(CanvasPens, ColoursByTheBackColour) {
  Chart.BackColor = clWhite;
  EXPECT_FALSE(Chart.IsDarkBack());
  EXPECT_EQ(Chart.ColorByBack(clBlue, clYellow), clBlue);
  EXPECT_EQ(Chart.DarkenByBack(0x808080, 32), TColor(0x808080));
  Chart.BackColor = clBlack;
  EXPECT_TRUE(Chart.IsDarkBack());
  EXPECT_EQ(Chart.ColorByBack(clBlue, clYellow), clYellow);
  // By channel: 0x10 less 32 stops at 0, 0xA0 becomes 0x80 and 0xFF becomes 0xDF.
  EXPECT_EQ(Chart.DarkenByBack(0x10A0FF, 32), TColor(0x0080DF)) << "each channel less 32, not below 0";
  StyleInis[chtDay].IndexCapC = clTeal;
  EXPECT_EQ(Chart.GetIndexCapC(), clTeal);
}

}  // namespace
