#include "datastore/chartshared/CandleDrawing.h"

#include <QPainter>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>

#include "components/LibDebug.h"
#include "datastore/chartshared/ColorPresets.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartCanvas.h"

TColor MarkUpPen = 0, MarkUpBrush = 0, MarkDnPen = 0, MarkDnBrush = 0;

namespace {

constexpr int NoPixelShift = -9999;

// Left and right columns of a body at least 3 pixels wide, and the wick
// column: X, or the middle of a candle spanning X..X2.
struct TColumns {
  int Left, Right, Wick, PenWidth;
};

TColumns CandleColumns(int X, int X2, int HalfW) {
  TColumns c{X - HalfW, X + HalfW, X, 1};
  if (X2 > 0) {
    c.Right = X2 + HalfW;
    c.Wick = (c.Left + c.Right) / 2;
  }
  if (c.Right - c.Left <= 3) c.Right = c.Left + 3;
  const int w = std::abs(c.Right - c.Left);
  if (w > 30) {
    c.PenWidth = 3;
  } else if (w >= 16) {
    c.PenWidth = 2;
    c.Wick += 1;  // a 2-pixel wick leans left of its column: centre it
  }
  return c;
}

// The shade of a body from column Left to Right and row Top to Bottom
// (Left < Right, Top <= Bottom) is drawn (Gradient's own test), and then
// fills every column and row inside the body's outline.
bool ShadeFillsInside(int Left, int Top, int Right, int Bottom) { return Bottom - Top >= 4 && Right - Left >= 4; }

// The body and its outline once the rows are known (steps shared by the
// chart's candles and the plain canvas ones).
void DrawBody(TChartCanvas& Canvas, const TColumns& C, int YOpen, int YHigh, int YLow, int YClose, bool Wick,
              bool Shade, bool Shade3D, bool Up) {
  if (Wick && YHigh != YLow) Canvas.Line(C.Wick, YHigh, C.Wick, YLow);
  if (YOpen == YClose) Canvas.Line(C.Left, YOpen, C.Right, YClose);
  const int top = std::min(YOpen, YClose), bottom = std::max(YOpen, YClose);
  const TColor color = Canvas.Pen.Color;
  const auto shade = [&] {
    if (Shade3D)
      FillGradient3D(Canvas, C.Left, YOpen, C.Right, YClose, color, Up);
    else
      FillGradient(Canvas, C.Left, YOpen, C.Right, YClose, color, Up);
    Canvas.Brush.Style = bsClear;
  };
  Canvas.Pen.Width = 1;
  // Where the shade fills the whole inside and the outline is the box's
  // border alone, the two meet nowhere: the box filled in the pen's colour
  // with the shade over its inside paints the same pixels in fewer fills.
  // The shade fills in the painter's mode as it stands, so that mode is
  // the outline's.
  const QPainter* painter = Canvas.Painter();
  if (Shade && ShadeFillsInside(C.Left, top, C.Right, bottom) && Canvas.OutlineIsBorder() &&
      painter->compositionMode() == QPainter::CompositionMode_SourceOver) {
    Canvas.Brush = TChartBrush{.Color = color, .Style = bsSolid};
    Canvas.FillRect(C.Left, top, C.Right, bottom);
    shade();
    return;
  }
  if (Shade) shade();
  Canvas.Rectangle(C.Left, top, C.Right, bottom);
}

void SetCandlePen(TChartCanvas& Canvas, TColor Line, TColor Body, int Width) {
  Canvas.Pen = TChartPen{.Color = Line, .Style = psSolid, .Width = Width, .Mode = pmCopy};
  Canvas.Brush = TChartBrush{.Color = Body, .Style = bsSolid};
}

void Gradient(TChartCanvas& Canvas, int Left, int Top, int Right, int Bottom, TColor Color, bool Up, int BlackBase) {
  QPainter* painter = Canvas.Painter();
  if (!painter) return;
  const int top = std::min(Top, Bottom), bottom = std::max(Top, Bottom);
  const int W = std::abs(Right - Left);
  if (bottom - top < 4 || W < 4) return;
  const int r = int(Color & 0xFF), g = int((Color >> 8) & 0xFF), b = int((Color >> 16) & 0xFF);
  const bool darken = !Up || Color == clWhite;
  int base = 0;
  if (darken) {
    if (Color == clRed)
      base = 255;
    else if (Color == clBlue)
      base = 64;
    else if (Color == clBlack)
      base = BlackBase;
    else
      base = r + g + b < 256 ? 128 : 255;
  }
  for (int x = Left + 1; x <= Right - 2; ++x) {
    const int k = x - Left + 1;
    // Degrees across the width; the brightness peaks 80 degrees in from the
    // left edge and falls to 0 at the right edge.
    const int h = int(std::nearbyint(k * 180.0 / W));
    const int m = int(std::nearbyint(std::sin((180 - h) * M_PI / 200.0) * 255));
    int cr, cg, cb;
    if (darken) {
      cr = CurrToByte(Currency(r + m - base));
      cg = CurrToByte(Currency(g + m - base));
      cb = CurrToByte(Currency(b + m - base));
    } else {
      cr = std::min(255, r + m);
      cg = std::min(255, g + m);
      cb = std::min(255, b + m);
    }
    painter->fillRect(x, top + 1, 1, bottom - top - 2, QColor(cr, cg, cb));
  }
}

// A candle in the mark colours once its rows are known.
void DrawMarkCandle(TChart& AChart, const TColumns& C, int YOpen, int YHigh, int YLow, int YClose, bool BoxOnly,
                    bool Up) {
  TChartCanvas& canvas = AChart.Canvas();
  SetCandlePen(canvas, Up ? MarkUpPen : MarkDnPen, Up ? MarkUpBrush : MarkDnBrush, C.PenWidth);
  DrawBody(canvas, C, YOpen, YHigh, YLow, YClose, !BoxOnly, AChart.View3D, true, Up);
}

void ReportOnce(std::atomic<bool>& Done, const QString& Msg) {
  if (!Done.exchange(true)) LibDebugMsg(Msg);
}

}  // namespace

void DrawCandle(TCandleChart& Chart, int X, int X2, int HalfW, Currency Open, Currency High, Currency Low,
                Currency Close, bool BoxOnly, Currency Offset, int PixelShift, const TChartAxisGeometry* Axis) {
  if (Open == Currency() && High == Currency() && Low == Currency() && Close == Currency()) return;
  const TCandleChartKind kind = Chart.CandleChartKind();
  int yOpen, yHigh, yLow, yClose;
  if (Axis) {
    yOpen = Axis->CalcPosValue(Open.ToDouble());
    yHigh = Axis->CalcPosValue(High.ToDouble());
    yLow = Axis->CalcPosValue(Low.ToDouble());
    yClose = Axis->CalcPosValue(Close.ToDouble());
  } else {
    const TChartSeriesGeometry* series = kind == cckOther ? nullptr : Chart.MainPriceSeries();
    if (!series) {
      // A programming error met on every candle of every paint: noted once.
      static std::atomic<bool> reported{false};
      ReportOnce(reported, QStringLiteral("Error: DrawCandle(AChart, )"));
      return;
    }
    const auto row = [&](Currency price) { return series->CalcYPosValue((price + Offset).ToDouble()); };
    yHigh = row(High);
    yLow = row(Low);
    yOpen = BoxOnly ? yHigh : row(Open);
    yClose = BoxOnly ? yLow : row(Close);
  }
  const bool up = (Axis || kind == cckMain) && Chart.IsInverted() ? Close < Open : Close > Open;
  if (PixelShift != 0 && PixelShift != NoPixelShift) {
    yOpen += PixelShift;
    yHigh += PixelShift;
    yLow += PixelShift;
    yClose += PixelShift;
  }
  DrawMarkCandle(Chart.CandleChart(), CandleColumns(X, X2, HalfW), yOpen, yHigh, yLow, yClose, BoxOnly, up);
}

void DrawCandleRows(TCandleChart& Chart, int X, int HalfW, Currency Open, Currency High, Currency Low, Currency Close,
                    bool BoxOnly, int YOpen, int YHigh, int YLow, int YClose) {
  if (Open == Currency() && High == Currency() && Low == Currency() && Close == Currency()) return;
  const TCandleChartKind kind = Chart.CandleChartKind();
  if (kind == cckOther || !Chart.MainPriceSeries()) {
    // As DrawCandle without an axis: a programming error, noted once.
    DrawCandle(Chart, X, 0, HalfW, Open, High, Low, Close, BoxOnly, Currency(), NoPixelShift);
    return;
  }
  const bool up = kind == cckMain && Chart.IsInverted() ? Close < Open : Close > Open;
  DrawMarkCandle(Chart.CandleChart(), CandleColumns(X, 0, HalfW), BoxOnly ? YHigh : YOpen, YHigh, YLow,
                 BoxOnly ? YLow : YClose, BoxOnly, up);
}

void DrawCandleBox(TChartCanvas& Canvas, int X, int HalfW, int YOpen, int YHigh, int YLow, int YClose, bool Gradient,
                   TColor LineColor, TColor BodyColor) {
  if (YOpen == 0 && YHigh == 0 && YLow == 0 && YClose == 0) return;
  const TColumns c = CandleColumns(X, 0, HalfW);
  SetCandlePen(Canvas, LineColor, BodyColor, c.PenWidth);
  DrawBody(Canvas, c, YOpen, YHigh, YLow, YClose, true, Gradient, false, YClose < YOpen);
}

void DrawPriceBar(TChartCanvas& Canvas, int X, int HalfW, int YOpen, int YHigh, int YLow, int YClose) {
  int left = X - HalfW, right = X + HalfW;
  const int id = YClose < YOpen ? LinPenBarUp : YClose > YOpen ? LinPenBarDown : LinPenBarEven;
  const int width = std::max(1, int(std::nearbyint(std::sqrt(std::max(HalfW, 0)))));
  if (width == 1) right += 1;
  if (width == 2) left -= 1;
  Canvas.Pen = TChartPen{.Color = LinePens[id].Color, .Style = psSolid, .Width = width, .Mode = pmCopy};
  Canvas.Line(left, YOpen, X, YOpen);
  Canvas.Line(X, YClose, right, YClose);
  Canvas.Line(X, YHigh, X, YLow);
}

void FillGradient3D(TChartCanvas& Canvas, int Left, int Top, int Right, int Bottom, TColor Color, bool Up) {
  Gradient(Canvas, Left, Top, Right, Bottom, Color, Up, 64);
}

void FillGradient(TChartCanvas& Canvas, int Left, int Top, int Right, int Bottom, TColor Color, bool Up) {
  Gradient(Canvas, Left, Top, Right, Bottom, Color, Up, 96);
}

void SetMarkColors(int Kind) {
  int a = 0, b = 0, c = 0, d = 0;
  switch (Kind) {
    case 1:
      a = 403, b = 92, c = 404, d = 93;
      break;
    case 0:
      a = 405, b = 94, c = 406, d = 95;
      break;
    case 2:
    case -1:
      a = 407, b = 96, c = 408, d = 97;
      break;
    default:
      // Another position kind keeps the colours already chosen.
      return;
  }
  MarkUpPen = LinePens[size_t(a)].Color;
  MarkUpBrush = ChartBands[size_t(b)].Color;
  MarkDnPen = LinePens[size_t(c)].Color;
  MarkDnBrush = ChartBands[size_t(d)].Color;
}

TChartPen& ApplyLinPenId(int Id, TChartPen& Pen) {
  if (Id < 0 || Id >= LinePenCount) {
    LibDebugMsg(QStringLiteral("LinPenId=%1").arg(Id));
    return Pen;
  }
  const TLinePen& p = LinePens[size_t(Id)];
  // A style number outside the known styles (a hand-edited settings file)
  // draws solid rather than as an undefined style.
  Pen.Style = p.Style >= psSolid && p.Style <= psClear ? TPenStyle(p.Style) : psSolid;
  Pen.Width = p.Width;
  Pen.Color = p.Color;
  return Pen;
}
