#include "datastore/chartshared/CandleDrawing.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>

#include "common/SettingsGuard.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartCanvas.h"

namespace {

constexpr TColor Bg = clWhite;
constexpr TColor UpPen = 0x0000C0, UpBrush = 0xC0FFC0, DnPen = 0xC00000, DnBrush = 0xFFC0C0;

// Rows by price: row = 300 - price.
class TRowAxis : public TChartAxisGeometry {
 public:
  int IStartPos() const override { return 0; }
  int IEndPos() const override { return 300; }
  int CalcPosValue(double v) const override { return int(300 - v); }
};

class TRowSeries : public TChartSeriesGeometry {
 public:
  QString SeriesName() const override { return QStringLiteral("Price"); }
  const TChartAxisGeometry* HorizAxisGeometry() const override { return nullptr; }
  const TChartAxisGeometry* VertAxisGeometry() const override { return &Axis; }
  QRect ChartPlotRect() const override { return QRect(0, 0, 300, 300); }
  int CalcYPosValue(double v) const override { return Axis.CalcPosValue(v); }
  TRowAxis Axis;
};

class TFakeCandleChart : public TCandleChart {
 public:
  TCandleChartKind CandleChartKind() const override { return Kind; }
  TChart& CandleChart() override { return Chart; }
  bool IsInverted() const override { return Inverted; }
  const TChartSeriesGeometry* MainPriceSeries() const override { return Series; }

  TCandleChartKind Kind = cckMain;
  bool Inverted = false;
  TChart Chart;
  const TChartSeriesGeometry* Series = nullptr;
};

TColor Px(const QImage& img, int x, int y) { return QColorToColor(img.pixelColor(x, y)); }

class CandleDrawing : public ::testing::Test {
 protected:
  TSettingsGuard SavedSettings{TSettingsGuard::TStart::AsFound};
  void SetUp() override {
    Img = QImage(300, 320, QImage::Format_RGB32);
    Img.fill(ColorToQColor(Bg));
    MarkUpPen = UpPen, MarkUpBrush = UpBrush, MarkDnPen = DnPen, MarkDnBrush = DnBrush;
  }

  // Draws one candle into Img through the chart's canvas.
  void Candle(int X, int X2, int HalfW, double O, double H, double L, double C, bool BoxOnly = false, int Shift = 0,
              bool WithAxis = true, double Offset = 0) {
    QPainter p(&Img);
    Chart.Chart.Canvas().Begin(&p);
    DrawCandle(Chart, X, X2, HalfW, Currency(O), Currency(H), Currency(L), Currency(C), BoxOnly, Currency(Offset),
               Shift, WithAxis ? &Axis : nullptr);
    Chart.Chart.Canvas().End();
  }

  template <class F>
  void OnCanvas(F f) {
    QPainter p(&Img);
    TChartCanvas canvas;
    canvas.Begin(&p);
    f(canvas);
    canvas.End();
  }

  QImage Img;
  TFakeCandleChart Chart;
  TRowAxis Axis;
};

}  // namespace

TEST_F(CandleDrawing, RisingCandleBodyWickAndColours) {
  // Open 100 (row 200), close 150 (row 150), high 180 (row 120), low 80 (row 220).
  Candle(100, 0, 10, 100, 180, 80, 150);
  EXPECT_EQ(Px(Img, 95, 175), UpBrush);  // body
  EXPECT_EQ(Px(Img, 90, 175), UpPen);    // outline, left column
  EXPECT_EQ(Px(Img, 109, 175), UpPen);   // outline, right column (right edge excluded)
  EXPECT_EQ(Px(Img, 110, 175), Bg);
  EXPECT_EQ(Px(Img, 89, 175), Bg);
  EXPECT_EQ(Px(Img, 95, 150), UpPen);  // top edge at the close row
  EXPECT_EQ(Px(Img, 95, 149), Bg);
  // w = 20: a 2-pixel wick moved to x = 101.
  EXPECT_EQ(Px(Img, 101, 130), UpPen);
  EXPECT_EQ(Px(Img, 101, 210), UpPen);
  EXPECT_EQ(Px(Img, 98, 130), Bg);
  EXPECT_EQ(Px(Img, 104, 130), Bg);
  EXPECT_EQ(Px(Img, 101, 110), Bg);  // nothing above the high
}

TEST_F(CandleDrawing, FallingCandleAndInvertedAxis) {
  Candle(100, 0, 10, 150, 180, 80, 100);
  EXPECT_EQ(Px(Img, 95, 175), DnBrush);
  EXPECT_EQ(Px(Img, 90, 175), DnPen);

  // On an inverted price axis a rising close is drawn as a fall.
  SetUp();
  Chart.Inverted = true;
  Candle(100, 0, 10, 100, 180, 80, 150);
  EXPECT_EQ(Px(Img, 95, 175), DnBrush);

  // A thumbnail chart has no inverted axis: without an axis Close > Open is up.
  SetUp();
  TRowSeries series;
  Chart.Kind = cckThumb;
  Chart.Series = &series;
  Candle(100, 0, 10, 100, 180, 80, 150, false, 0, false);
  EXPECT_EQ(Px(Img, 95, 175), UpBrush);
}

TEST_F(CandleDrawing, NarrowCandleIsThreePixelsWide) {
  Candle(100, 0, 1, 100, 180, 80, 150);
  EXPECT_EQ(Px(Img, 99, 175), UpPen);
  EXPECT_EQ(Px(Img, 100, 175), UpBrush);
  EXPECT_EQ(Px(Img, 101, 175), UpPen);
  EXPECT_EQ(Px(Img, 102, 175), Bg);
  EXPECT_EQ(Px(Img, 100, 130), UpPen);  // a 1-pixel wick in the column of X
  EXPECT_EQ(Px(Img, 99, 130), Bg);
  EXPECT_EQ(Px(Img, 101, 130), Bg);
}

TEST_F(CandleDrawing, DojiWithoutRangeIsOneLine) {
  Candle(100, 0, 5, 100, 100, 100, 100);
  for (int x = 95; x < 105; ++x) EXPECT_EQ(Px(Img, x, 200), DnPen) << x;
  EXPECT_EQ(Px(Img, 100, 199), Bg);
  EXPECT_EQ(Px(Img, 100, 201), Bg);
  EXPECT_EQ(Px(Img, 94, 200), Bg);
}

TEST_F(CandleDrawing, PixelShiftAndNothingToDraw) {
  Candle(100, 0, 10, 100, 180, 80, 150);
  const QImage plain = Img;

  SetUp();
  Candle(100, 0, 10, 100, 180, 80, 150, false, -9999);
  EXPECT_EQ(Img, plain);

  SetUp();
  Candle(100, 0, 10, 100, 180, 80, 150, false, 5);
  EXPECT_EQ(Img.copy(0, 5, 300, 300), plain.copy(0, 0, 300, 300));

  SetUp();
  const QImage blank = Img;
  Candle(100, 0, 10, 0, 0, 0, 0);
  EXPECT_EQ(Img, blank);

  // Neither a main nor a thumbnail chart, and no axis: nothing is drawn.
  Chart.Kind = cckOther;
  TRowSeries series;
  Chart.Series = &series;
  Candle(100, 0, 10, 100, 180, 80, 150, false, 0, false);
  EXPECT_EQ(Img, blank);
}

TEST_F(CandleDrawing, BoxOnlyAndOffsetThroughThePriceSeries) {
  TRowSeries series;
  Chart.Series = &series;
  // Prices + 20 through the series; the body spans high..low, no wick.
  Candle(100, 0, 10, 100, 180, 80, 150, true, 0, false, 20);
  EXPECT_EQ(Px(Img, 95, 110), UpBrush);  // inside 100..200 (high 200, low 100 after the offset)
  EXPECT_EQ(Px(Img, 95, 100), UpPen);
  EXPECT_EQ(Px(Img, 95, 99), Bg);
  EXPECT_EQ(Px(Img, 95, 199), UpPen);
  EXPECT_EQ(Px(Img, 95, 200), Bg);

  // With an axis BoxOnly only drops the wick.
  SetUp();
  Candle(100, 0, 10, 100, 180, 80, 150, true);
  EXPECT_EQ(Px(Img, 95, 175), UpBrush);
  EXPECT_EQ(Px(Img, 101, 130), Bg);
}

TEST_F(CandleDrawing, WideCandleOverSeveralBars) {
  // X 100 .. X2 160, HalfW 5: 95 .. 165 (w 70, pen 3), wick in the middle (130).
  Candle(100, 160, 5, 100, 180, 80, 150);
  EXPECT_EQ(Px(Img, 95, 175), UpPen);
  EXPECT_EQ(Px(Img, 164, 175), UpPen);
  EXPECT_EQ(Px(Img, 165, 175), Bg);
  EXPECT_EQ(Px(Img, 130, 175), UpBrush);
  EXPECT_EQ(Px(Img, 130, 130), UpPen);
  EXPECT_EQ(Px(Img, 100, 130), Bg);
}

TEST_F(CandleDrawing, ThreeDimensionalChartShadesTheBody) {
  Chart.Chart.View3D = true;
  Candle(100, 0, 10, 100, 180, 80, 150);
  // Shaded columns in place of the brush; the outline stays in the pen colour.
  EXPECT_NE(Px(Img, 95, 175), UpBrush);
  EXPECT_NE(Px(Img, 95, 175), Bg);
  EXPECT_EQ(Px(Img, 90, 175), UpPen);
}

TEST_F(CandleDrawing, ThroughTheChartBase) {
  // The chart base's series maps the prices.
  TChart& chart = Chart.Chart;
  chart.SetSize(300, 320);
  auto* s = chart.AddSeries<TFastLineSeries>();
  s->AddXY(0, 0);
  s->AddXY(10, 300);
  chart.LeftAxis()->SetMinMax(0, 300);
  chart.UpdateLayout();
  Chart.Series = s;
  const int open = s->CalcYPosValue(100), close = s->CalcYPosValue(200);
  ASSERT_GT(open - close, 10);
  Candle(100, 0, 10, 100, 250, 50, 200, false, 0, false);
  EXPECT_EQ(Px(Img, 95, (open + close) / 2), UpBrush);
  EXPECT_EQ(Px(Img, 95, close), UpPen);
  EXPECT_EQ(Px(Img, 95, close - 1), Bg);
}

TEST_F(CandleDrawing, CandleBoxHollowAndFilled) {
  OnCanvas([](TChartCanvas& c) { DrawCandleBox(c, 50, 4, 200, 150, 250, 210, false, clBlack, clWhite); });
  EXPECT_EQ(Px(Img, 50, 205), clWhite);  // hollow-looking body
  EXPECT_EQ(Px(Img, 46, 205), clBlack);
  EXPECT_EQ(Px(Img, 50, 170), clBlack);  // wick
  EXPECT_EQ(Px(Img, 50, 240), clBlack);

  OnCanvas([](TChartCanvas& c) { DrawCandleBox(c, 150, 4, 200, 150, 250, 210, false, clRed, clRed); });
  EXPECT_EQ(Px(Img, 150, 205), clRed);

  // Shaded: columns instead of the body colour.
  OnCanvas([](TChartCanvas& c) { DrawCandleBox(c, 250, 10, 150, 100, 250, 200, true, clBlack, clYellow); });
  EXPECT_NE(Px(Img, 250, 175), clYellow);
  EXPECT_EQ(Px(Img, 240, 175), clBlack);

  const QImage before = Img;
  OnCanvas([](TChartCanvas& c) { DrawCandleBox(c, 50, 4, 0, 0, 0, 0, false, clBlack, clWhite); });
  EXPECT_EQ(Img, before);
}

TEST_F(CandleDrawing, PriceBar) {
  LinePens[LinPenBarUp].Color = clRed;
  LinePens[LinPenBarEven].Color = clGreen;
  LinePens[LinPenBarDown].Color = clBlue;
  // HalfW 4: pen 2 wide, the open tick from x = 45.
  OnCanvas([](TChartCanvas& c) { DrawPriceBar(c, 50, 4, 200, 100, 250, 150); });
  EXPECT_EQ(Px(Img, 45, 200), clRed);
  EXPECT_EQ(Px(Img, 44, 200), Bg);
  EXPECT_EQ(Px(Img, 53, 150), clRed);
  EXPECT_EQ(Px(Img, 50, 120), clRed);
  EXPECT_EQ(Px(Img, 50, 240), clRed);
  EXPECT_EQ(Px(Img, 56, 150), Bg);

  // HalfW 1: pen 1 wide, the close tick one pixel longer.
  OnCanvas([](TChartCanvas& c) { DrawPriceBar(c, 100, 1, 150, 100, 250, 200); });
  EXPECT_EQ(Px(Img, 99, 150), clBlue);
  EXPECT_EQ(Px(Img, 101, 200), clBlue);
  EXPECT_EQ(Px(Img, 100, 120), clBlue);
  EXPECT_EQ(Px(Img, 99, 120), Bg);

  OnCanvas([](TChartCanvas& c) { DrawPriceBar(c, 150, 1, 150, 100, 250, 150); });
  EXPECT_EQ(Px(Img, 150, 120), clGreen);
}

TEST_F(CandleDrawing, GradientColumns) {
  // 20 wide, 20 high: columns 11..28, rows 11..28.
  OnCanvas([](TChartCanvas& c) { FillGradient(c, 10, 10, 30, 30, 0x808080, true); });
  EXPECT_EQ(Px(Img, 10, 20), Bg);
  EXPECT_EQ(Px(Img, 11, 20), 0xFFFFFFu);  // 128 + 143, capped
  EXPECT_EQ(Px(Img, 28, 20), 0xA4A4A4u);  // 128 + 36
  EXPECT_EQ(Px(Img, 29, 20), Bg);
  EXPECT_EQ(Px(Img, 28, 10), Bg);
  EXPECT_EQ(Px(Img, 28, 11), 0xA4A4A4u);
  EXPECT_EQ(Px(Img, 28, 28), 0xA4A4A4u);
  EXPECT_EQ(Px(Img, 28, 29), Bg);

  // Darkened: grey against 255, black against 64 (3-D) or 96 (flat).
  OnCanvas([](TChartCanvas& c) { FillGradient(c, 40, 10, 60, 30, 0x808080, false); });
  EXPECT_EQ(Px(Img, 41, 20), 0x101010u);  // 128 + 143 - 255
  EXPECT_EQ(Px(Img, 58, 20), 0x000000u);
  OnCanvas([](TChartCanvas& c) { FillGradient3D(c, 70, 10, 90, 30, clBlack, false); });
  EXPECT_EQ(Px(Img, 71, 20), 0x4F4F4Fu);  // 143 - 64
  OnCanvas([](TChartCanvas& c) { FillGradient(c, 100, 10, 120, 30, clBlack, false); });
  EXPECT_EQ(Px(Img, 101, 20), 0x2F2F2Fu);  // 143 - 96
  // Red darkens against 255 in its own channel only.
  OnCanvas([](TChartCanvas& c) { FillGradient(c, 130, 10, 150, 30, clRed, false); });
  EXPECT_EQ(Px(Img, 131, 20), 0x00008Fu);
  // Black lightens like any colour when rising; white always darkens.
  OnCanvas([](TChartCanvas& c) { FillGradient(c, 190, 10, 210, 30, clBlack, true); });
  EXPECT_EQ(Px(Img, 191, 20), 0x8F8F8Fu);
  OnCanvas([](TChartCanvas& c) { FillGradient(c, 160, 10, 180, 30, clWhite, true); });
  EXPECT_EQ(Px(Img, 161, 20), 0x8F8F8Fu);

  // Too low or too narrow: nothing.
  const QImage before = Img;
  OnCanvas([](TChartCanvas& c) {
    FillGradient(c, 10, 100, 30, 103, clBlack, true);
    FillGradient3D(c, 10, 110, 13, 140, clBlack, true);
  });
  EXPECT_EQ(Img, before);
}

// Shaded candles of every small width and body height paint what the shade
// under the painter's own wick and outline paints, also where a clip cuts
// them (the canvas fills the outline's box before the shade).
TEST_F(CandleDrawing, ShadedBodiesPaintTheShadeUnderThePaintersOutline) {
  constexpr TColor Line = 0x2040C0;
  for (const bool clip : {false, true})
    for (int half = 1; half <= 7; ++half)
      for (int rows = 0; rows <= 9; ++rows)
        for (const bool rising : {false, true}) {
          const int x = 20, high = 5, low = 30;
          const int open = rising ? 12 + rows : 12, close = rising ? 12 : 12 + rows;
          QImage ref(40, 40, QImage::Format_RGB32);
          ref.fill(ColorToQColor(Bg));
          Img = ref;
          {
            QPainter p(&Img);
            if (clip) p.setClipRect(QRect(17, 10, 6, 12));
            TChartCanvas c;
            c.Begin(&p);
            DrawCandleBox(c, x, half, open, high, low, close, true, Line, clYellow);
            c.End();
          }
          {
            QPainter p(&ref);
            if (clip) p.setClipRect(QRect(17, 10, 6, 12));
            const int left = x - half, right = std::max(x + half, left + 3);
            p.setPen(TChartCanvas::MakePen(TChartPen{.Color = Line}));
            p.drawLine(x, high, x, low);
            if (open == close) p.drawLine(left, open, right, close);
            TChartCanvas c;
            c.Begin(&p);
            FillGradient(c, left, open, right, close, Line, close < open);
            c.End();
            p.setPen(TChartCanvas::MakePen(TChartPen{.Color = Line}));
            p.setBrush(Qt::NoBrush);
            if (open != close) p.drawRect(QRect(left, std::min(open, close), right - left - 1, rows - 1));
          }
          EXPECT_TRUE(Img == ref) << "half " << half << ", " << rows << " rows" << (rising ? " rising" : "")
                                  << (clip ? " clipped" : "");
        }
}

TEST(CandleColours, SetMarkColors) {
  TSettingsGuard settings{TSettingsGuard::TStart::AsFound};
  LinePens[403].Color = clRed, LinePens[404].Color = clRed;
  LinePens[405].Color = clGreen, LinePens[406].Color = clGreen;
  LinePens[407].Color = clBlue, LinePens[408].Color = clBlue;
  LinePens[0].Color = 0x010101;
  const TColor bands[] = {0xFFFFFF, 0x8888FF, 0xFFFFFF, 0x88FF88, 0xFFFFFF, 0xFF8888};
  for (int i = 0; i < 6; ++i) ChartBands[size_t(92 + i)].Color = bands[i];
  ChartBands[0].Color = 0xE0FFFF;

  SetMarkColors(1);
  EXPECT_EQ(MarkUpPen, clRed);
  EXPECT_EQ(MarkUpBrush, clWhite);
  EXPECT_EQ(MarkDnPen, clRed);
  EXPECT_EQ(MarkDnBrush, 0x8888FFu);
  SetMarkColors(0);
  EXPECT_EQ(MarkUpPen, clGreen);
  EXPECT_EQ(MarkDnBrush, 0x88FF88u);
  SetMarkColors(-1);
  EXPECT_EQ(MarkDnPen, clBlue);
  EXPECT_EQ(MarkDnBrush, 0xFF8888u);
  SetMarkColors(2);
  EXPECT_EQ(MarkUpPen, clBlue);
  // Another position kind leaves the colours of the last one.
  SetMarkColors(3);
  EXPECT_EQ(MarkUpPen, clBlue);
  EXPECT_EQ(MarkDnBrush, 0xFF8888u);
}

TEST(CandleColours, ApplyLinPenId) {
  TSettingsGuard settings{TSettingsGuard::TStart::AsFound};
  LinePens[441] = TLinePen{psDot, 2, 0x123456};
  TChartPen pen;
  EXPECT_EQ(&ApplyLinPenId(441, pen), &pen);
  EXPECT_EQ(pen.Style, psDot);
  EXPECT_EQ(pen.Width, 2);
  EXPECT_EQ(pen.Color, 0x123456u);

  const TChartPen before = pen;
  ApplyLinPenId(442, pen);
  EXPECT_EQ(pen, before);
  ApplyLinPenId(-1, pen);
  EXPECT_EQ(pen, before);

  LinePens[10] = TLinePen{99, 1, clRed};  // an unknown style from a damaged file
  ApplyLinPenId(10, pen);
  EXPECT_EQ(pen.Style, psSolid);
}
