#pragma once
// The painting of a thumbnail chart. The chart base paints the panel, the
// axes and the indicator series; the painter hooks its three paint events
// and paints the rest:
//   before the axes   the title band, title and date, the alternating pane
//                     bands with their captions and the "Multi" pane
//                     (ThumbPaintFrame.cpp);
//   before the series the mouse cursor and the bars (ThumbPaintBars.cpp);
//   after drawing     the latest values of the lower panes and the trend
//                     count (ThumbPaintLabels.cpp).
// The pure rules of these steps (the title's shortening, the pane band
// table, bar widths, label rows, volume units, the trend count) are free
// functions below, so they are tested without painting.
//
// Main thread only: it reads the thumbnail settings and the shared candle
// colours at every paint.

#include <QPoint>
#include <QString>
#include <functional>
#include <span>
#include <vector>

#include "datastore/chartshared/CandleDrawing.h"
#include "datastore/chartshared/ChartItems.h"
#include "datastore/chartshared/ChartTexts.h"
#include "thumbnails/ChartB.h"
#include "thumbnails/ThumbPanes.h"

// ---- pure rules

// The title of a chart ChartWidth pixels wide: " code：name " (or " name "
// without the code), the name shortened one character at a time until the
// title and a date " (99/99)" fit; at five characters or fewer the code is
// dropped and the rest is taken even when it does not fit.
QString ThumbTitleText(const QString& Code, const QString& Name, bool ShowCd, int ChartWidth,
                       const std::function<int(const QString&)>& TextWidth);

// One row of the pane band table: the item, its pane axis and caption, and
// what else it needs shown.
enum TPaneBandCond { pbAlways, pbAve1, pbAve2, pbAve3, pbVolume, pbExCd };
struct TPaneBandRow {
  TChtItem Item;
  TAxisMember Axis;
  const char* Caption;  // null: the band alone (the counter pane)
  TPaneBandCond Cond;
};
std::span<const TPaneBandRow> ThumbPaneBandRows();

// Bar width over a plot of PlotWidth pixels with Points bars: under 4 gives
// 4, 8 or more gives W - 2; no points gives 4.
int ThumbBarWidth(int PlotWidth, int Points);
// Half a bar: Round((W + 0.5) / 2), ties to even.
int ThumbBarHalf(int W);

// The rows of value labels that fit a pane Height pixels high with Count
// labels of TextH pixels: 2 under 1.5 heights gives 1; 3 under 1.5 gives 1,
// under 2.5 gives 2.
int ThumbLabelRows(int Count, int Height, int TextH);

// A label colour readable on the chart: silver, grey, lime, yellow and aqua
// are darkened by 128, other colours kept.
TColor ThumbLabelColor(TColor Color);

// One record of the trend pass: the segment's first and last bar, and
// whether its point is a swing top (the segment from it falls).
struct TThumbTrend {
  int TrStart = 0, TrEnd = 0;
  bool TrTop = false;
};
// The signed length of the current trend: the previous segment's when the
// last two run the same way, else the last one's; negative after a top.
// False with fewer than three records.
bool ThumbTrendCount(std::span<const TThumbTrend> Trends, int& N);

// ---- the painter of one chart

class TThumbPainter : public TCandleChart {
 public:
  // Hooks the chart's paint events and its colour seam; the chart must
  // outlive the painter, which unhooks them when it goes.
  explicit TThumbPainter(TChartB& chart);
  ~TThumbPainter() override;
  TThumbPainter(const TThumbPainter&) = delete;
  TThumbPainter& operator=(const TThumbPainter&) = delete;

  TChartB& Chart() const { return C; }

  // The mouse in the chart's client coordinates at paint time; none (or
  // false) when the mouse is not over the chart.
  std::function<bool(QPoint& pos)> MousePos;
  // The trend records of the chart's trend pass (the counter pane).
  std::function<std::span<const TThumbTrend>()> Trends;
  // The overlay passes that follow the frame (Back) and the labels.
  std::function<void(TChartB& chart, bool back)> MyDraw;
  // Whether the chart's code carries the stock tree's selection mark (the
  // select button's glyph is set from it at every paint).
  std::function<void(bool marked)> OnSelGlyph;
  // The panel colour SetColors chose (the grid takes it as its own).
  std::function<void(TColor color)> OnPanelColor;

  // ---- colours and frame (ThumbPaintFrame.cpp)
  void SetColors();
  void BeforeDrawAxes();
  static TColor GetGridColor();
  void SetKaiUriColor(bool ABuy);
  void SetPenBrush(TColor APen, TColor ABrush);

  // ---- bars and cursor (ThumbPaintBars.cpp)
  void BeforeDrawSeries();
  void DrawBars();
  int GetBarWidth() const;
  static int GetBarHalf(int W) { return ThumbBarHalf(W); }
  bool MouseInPlot(const QPoint& pos) const;
  // The bar under the mouse X; -1 and false when none.
  bool PointAtX(const TChartSeries* Series, int MouseX, int& Bar) const;
  bool FindSinNeStart(int Bar, int& StartBar) const;

  // ---- value labels (ThumbPaintLabels.cpp)
  void AfterDraw();
  void DrawValueLabels(TChartSeries* S1, TChartSeries* S2, TChartSeries* S3);
  void DrawHgCount(TChartAxis* Axis);
  QString GetSeriesValueText(TChartSeries* Series, int Mult) const;
  QString GetDkUnitText(bool ABrackets) const { return VolumeUnitText(C.FDkScale, false, ABrackets); }

  // ---- overlays (ThumbOverlayBack.cpp, ThumbOverlayFore.cpp,
  // ThumbDrawings.cpp): the standard MyDraw
  void DrawOverlays(bool Back);
  void FillBandSegment(TChartSeries* SA, TChartSeries* SB, int X0, bool Force, int Band, int X1, Currency A0,
                       Currency A1, Currency B0, Currency B1);
  void DrawLineSegment(TChartSeries* S, bool Force, int PenId, int X0, int X1, Currency V1, Currency V0);
  void DrawGapBox(int X, int Half, int Y0, bool Closed, bool Up, int Y1);
  void DrawSepLine(TColor Color, int X, bool Dotted);
  void DrawHgSegment(int Start, int End, bool Up, bool Dotted);
  void DrawHgTicks(int Bar, int Count, int Y, const QString& Caption, bool Both, bool Above);
  void DrawRing(TColor Color, int X, int Y);
  bool SetLColors(int AColor, int AWidth);
  void DrawMemoText(int X0, int X1, const QString& Text, int Size, TColor Color, int Placement, int Y0, int Y1);
  void DrawTrLineText(int Bar0, int Bar1, const QString& Text, int Size, TColor Color, int Placement, Currency V0,
                      Currency V1);
  void DrawLevelLine(const QString& Note, const QString& Caption, TColor Color, bool Indent, Currency Value);
  int PriceY(Currency V) const;

  // ---- TCandleChart
  TCandleChartKind CandleChartKind() const override { return cckThumb; }
  TChart& CandleChart() override { return C; }
  bool IsInverted() const override { return false; }
  const TChartSeriesGeometry* MainPriceSeries() const override { return C.FSrKabu; }

 private:
  void DrawPaneBand(TChartAxis* Axis, const char* Caption, bool& Flip);
  void DrawMultiPane();
  void DrawCursor(const QPoint& mouse);
  TChartSeries* OverlaySeries(int Index) const;
  void DrawBackBars();
  void DrawGapBoxesAt(int Offset, int X, int Half);
  void DrawCounterPane();
  void DrawTimeCycles();
  void DrawWatchThirds();
  void DrawLatestPrices();
  void DrawTrendOverlay();
  void DrawWatchMark();
  void DrawKagiLines();
  void DrawRenkoBricks();
  void DrawReadout();
  void DrawFibonacci();
  void DrawGann();
  void DrawDrawings();
  void DrawTrendDrawing(const TTrLine& L, int B0, int B1, int Half, const QString& PriceFmt);
  std::vector<TThumbTrend> TrendView_;  // the chart's trend points as the trend count reads them
  TChartB& C;
};
