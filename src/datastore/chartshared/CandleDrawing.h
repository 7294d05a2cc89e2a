#pragma once
// Candles, price bars and their shaded bodies, drawn the same way by the main
// chart, the thumbnail charts and the preview of the line-and-colour style
// window; and the colours of the signal-mark candles.
//
// Everything draws through a chart canvas (TChartCanvas over a QPainter on
// any paint device). Rows and columns are pixels; a rectangle is given as
// left, top, right, bottom with its right and bottom edge excluded. These
// routines run for every visible candle on every paint: they allocate
// nothing.

#include <QString>

#include "datastore/chartshared/ChartPens.h"
#include "platform/ChartGeometry.h"
#include "platform/Currency.h"
#include "platform/chart/ChartTypes.h"

class TChart;
class TChartCanvas;

// The colours DrawCandle uses, chosen by SetMarkColors. Main thread only.
extern TColor MarkUpPen, MarkUpBrush, MarkDnPen, MarkDnBrush;

// What DrawCandle needs of the chart it draws on: the main chart and the
// thumbnail chart implement it.
enum TCandleChartKind { cckOther, cckMain, cckThumb };

class TCandleChart {
 public:
  virtual ~TCandleChart() = default;
  virtual TCandleChartKind CandleChartKind() const = 0;
  // The chart base that holds the canvas (and the 3-D switch).
  virtual TChart& CandleChart() = 0;
  // The price axis is shown upside down (main chart only).
  virtual bool IsInverted() const = 0;
  // The series that shows the price bars; prices map to rows through it.
  virtual const TChartSeriesGeometry* MainPriceSeries() const = 0;
};

// One candle on the chart's canvas, in the mark colours. With Axis the
// prices map through it; without, Price + Offset maps through the chart's
// price series (BoxOnly then spans the body from High to Low). BoxOnly draws
// no wick. X2 > 0 widens the candle from X to X2. PixelShift (not -9999)
// moves the candle down. All four prices 0: nothing.
void DrawCandle(TCandleChart& Chart, int X, int X2, int HalfW, Currency Open, Currency High, Currency Low,
                Currency Close, bool BoxOnly, Currency Offset, int PixelShift,
                const TChartAxisGeometry* Axis = nullptr);

// DrawCandle on the main or thumbnail chart without axis, offset or pixel
// shift, with the rows the chart's price series gives the four prices
// already mapped (YOpen and YClose are not used with BoxOnly): a caller that
// draws many candles maps each bar's prices once.
void DrawCandleRows(TCandleChart& Chart, int X, int HalfW, Currency Open, Currency High, Currency Low, Currency Close,
                    bool BoxOnly, int YOpen, int YHigh, int YLow, int YClose);

// The same with rows already computed, in the given colours.
void DrawCandleBox(TChartCanvas& Canvas, int X, int HalfW, int YOpen, int YHigh, int YLow, int YClose, bool Gradient,
                   TColor LineColor, TColor BodyColor);

// One bar of a bar chart: the open tick left, the close tick right, in the
// rising, unchanged or falling pen of LinePens.
void DrawPriceBar(TChartCanvas& Canvas, int X, int HalfW, int YOpen, int YHigh, int YLow, int YClose);

// The shaded body fill of 3-D charts and of the flat preview: one column per
// pixel, lightened (Up, not white) or darkened. Nothing for a rectangle under
// 4 pixels in either direction. The canvas' pen is kept.
void FillGradient3D(TChartCanvas& Canvas, int Left, int Top, int Right, int Bottom, TColor Color, bool Up);
void FillGradient(TChartCanvas& Canvas, int Left, int Top, int Right, int Bottom, TColor Color, bool Up);

// The mark colours of Kind 1 (red), 0 (green), 2 and -1 (blue) from their
// line pens and bands (with the default tables); any other kind leaves the
// colours as they are.
void SetMarkColors(int Kind);

// Copies style, width and colour of LinePens[Id] into Pen; an Id outside
// 0..441 leaves Pen unchanged.
TChartPen& ApplyLinPenId(int Id, TChartPen& Pen);
