#pragma once
// One legend row and the few procedures that belong to it. Every line of
// the legend beside the price pane and of the read-outs of the lower panes
// is a legend row: a caption at the left of the legend column, a value
// right-aligned at the chart's right edge, optionally a rounded frame round
// the caption with a line joining it to the value (boxed rows) or an
// underline across the row, and for signal rows a small buy or sell mark.
//
// A row cursor threads through the calls: each row takes a position and
// answers the position of the next row. A position reads, against the
// vertical axis of the row:
//   0    the row's top is the axis' top pixel + 4;
//   -1   one row centred in the axis' pane;
//   -n   the first row of a block of n rows centred in the pane (never
//        above the pane's top);
//   > 0  the row's top is the position - 1.
// A drawn row answers its bottom (top + text height + 3); a row that is not
// drawn answers the position unchanged.
//
// Rows only draw: they never change the chart's bars, items or parameters.
// Main thread only, during a paint of the chart.

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Currency.h"
#include "platform/chart/ChartTypes.h"

class TChartA;
struct TChartParam;
class TChartAxis;
class TChartPainting;
class TChartSeries;

// The LineColor argument of a row: a colour, or one of these codes.
using TLineColor = int64_t;
inline constexpr TLineColor lcSeries = 0;    // frame in the series colour, underline in the font colour
inline constexpr TLineColor lcTitle = -1;    // grey title box across the column, white texts
inline constexpr TLineColor lcNoFrame = -2;  // no frame even when boxed
inline constexpr TLineColor lcBlack = -10;   // frame pen black instead of the series colour
inline constexpr TLineColor lcFont = -99;    // underline in the font colour; a frame is black

// The top pixel of a row at position APos against an axis from ATop to
// ABottom (pixels), rows ATextH high.
int LegendRowTop(int APos, int ATop, int ABottom, int ATextH);

// The longest leading part of ACaption, in whole characters (never half of
// a surrogate pair), whose right end X0 + 2 + width stays at least 2 pixels
// left of AValueX. AWidth measures a text.
QString FitLegendCaption(const QString& ACaption, int AX0, int AValueX,
                         const std::function<int(const QString&)>& AWidth);

// One record of the legend's sort list: the legend key and the value its
// row shows.
struct TLegendValue {
  int Key = 0;
  Currency Value;
};
// Highest value first; records of equal value keep their order (key order).
void SortLegendValues(std::vector<TLegendValue>& AList);

// "< S >", or S itself when it is "-----".
QString BracketName(const QString& S);

// The averages a golden/dead-cross pair code names ("終：25", "5：25"; empty
// for a code past 5), shared by the price legend and the pane read-outs.
QString AvPairName(const TChartParam& p, int ACode);

// The row procedures with the drawing state they share during one legend
// or read-out phase of a paint.
class TLegendRows {
 public:
  explicit TLegendRows(TChartPainting& APainting);
  virtual ~TLegendRows() = default;
  TLegendRows(const TLegendRows&) = delete;
  TLegendRows& operator=(const TLegendRows&) = delete;

  // A row that belongs to a chart series: the series' vertical axis places
  // it and its colour frames it. AFontColor: value colour, 0 black. AMark:
  // 'K' a buy mark, 'U' a sell mark, '-' none; AMarkKind 2 doubles the
  // triangle. AInPane keeps the row inside its series' pane.
  int DrawLegendRow(const TChartSeries* ASeries, int APos, const QString& ACaption, const QString& AValue, bool ABoxed,
                    TLineColor ALineColor, TColor AFontColor, char AMark = '-', int AMarkKind = 0, bool AInPane = true);
  // A row placed by a lower pane's axis (pane titles and read-outs). ADot:
  // caption in black and a small ellipse at the right edge.
  int DrawAxisLegendRow(const TChartAxis* AAxis, int APos, const QString& ACaption, const QString& AValue, bool ABoxed,
                        TLineColor ALineColor, TColor AFontColor, bool ADot);
  // A numeric read-out of a lower pane, formatted by AKind (-1 a price, 1
  // percent, 2 sigma, 3 per mille, 4 percent (per mille on minute
  // bars shown as percent), other plain) in its sign colour;
  // 0 after the last priced bar.
  int DrawPaneValueRow(const TChartAxis* AAxis, int APos, const QString& ACaption, Currency AValue, int AKind);
  // A percentage row in the pane of ASeries; ASlope puts "傾 " in front.
  int DrawPercentRow(const TChartSeries* ASeries, int APos, const QString& ACaption, Currency AValue, bool ABoxed,
                     bool ADot, bool ASlope);
  // A trend-count row: on the price legend with ANewHL or without an axis,
  // else in the pane of AAxis. APenIdx >= 1 takes the frame colour from that
  // line pen, else red above zero, blue below, black at zero.
  int DrawTrendRow(const TChartAxis* AAxis, int APos, const QString& ACaption, bool ABoxed, int AValue, bool ANewHL,
                   int APenIdx);
  // Records one legend key in the sort list (the collect pass): nothing
  // when AValue or ARef is not above 0; else the rows (with the extras that
  // hold) count above the reference when AValue > ARef, else at or below.
  void AddLegendValue(int AKey, int ARows, bool AHasExtra, Currency AValue, Currency ARef, int AExtraRows = 0,
                      bool AHasExtra2 = false, int AExtraRows2 = 0);
  // A buy (AUp) or sell (ADown) triangle left of the last row's caption.
  void DrawLegendArrow(bool AUp, bool ADown);

  // ---- the shared drawing state
  int RowPos = 0;             // the row cursor
  TColor RowColor = clBlack;  // the colour the legend code sets before a row
  std::vector<TLegendValue> SortList;
  int RowsAbove = 0, RowsBelow = 0;

 protected:
  // X0: the left edge of the legend column's captions.
  int CaptionX0() const;
  int TextH() const;
  TChartPainting& P;
  TChartA& C;
};
