#pragma once
// The rules of a thumbnail's overlays as plain functions: the change texts
// of the latest-price row, the trend index of the time cycles, which of the
// latest-price texts fit, the period separators and date labels, the
// read-out box, the support channel, the Fibonacci levels and the drawings
// the thumbnail takes from the stock's drawings file.

#include <QPoint>
#include <QRect>
#include <QString>
#include <span>
#include <vector>

#include "datastore/chartsettings/ChartParam.h"
#include "datastore/chartsettings/ChartStyle.h"
#include "datastore/chartshared/TrendLineStyles.h"
#include "platform/ClientDataSet.h"
#include "platform/chart/ChartTypes.h"
#include "platform/Currency.h"
#include "platform/DateTime.h"

// The change of B against A in percent ("+1.23 %" red, "-1.23 %" green,
// "0.00 %" black); empty when A is 0.
QString ThumbRateText(Currency A, Currency B, TColor& Font);
// The change B - A in the price format PriceFmt ("±0" black, "+..." red,
// "-..." green).
QString ThumbDiffText(Currency A, Currency B, const QString& PriceFmt, TColor& Font);

// The trend record of the time cycles: N itself with no records or N = 0;
// a negative N counts from the end (-1 the last); out of range clamps to
// the first or last record and sets Beep.
int ThumbClampTrendIndex(int N, int Count, bool& Beep);

// The left edges of the latest-price texts placed right to left from Right
// (Widths from the rightmost); the row stops at the first text that would
// start left of pixel 1.
std::vector<int> ThumbLatestRow(std::span<const int> Widths, int Right);

// The period separators of the shown bars, one bar at a time.
class TThumbSeparators {
 public:
  // Style the bar kind; SessWeek a minute chart in week sessions;
  // CandleCnt the shown bar count; Sessions the session starts among the
  // shown minute bars; Span the last shown row - the first; FirstDt the
  // first shown bar's date.
  TThumbSeparators(TChartStyle Style, bool SessWeek, int CandleCnt, int Sessions, int Span, TDateTime FirstDt);
  struct TStep {
    bool Draw = false;
    bool Solid = false;  // a darker solid line (a tenth of the sessions)
  };
  // The bar with date Dt; NewSession whether it opens a trading session
  // (minute bars), First the first shown bar.
  TStep Next(TDateTime Dt, bool NewSession, bool First);

 private:
  long KeyOf(TDateTime Dt, int Kind) const;
  TChartStyle Style_;
  bool SessWeek_;
  int CandleCnt_, Sessions_, Span_;
  long Cur_ = 0;
  int Cnt_ = 0, SessCnt_ = 0;
  bool Mark_ = false;
};

// The date labels under the bars: a label that would start left of the
// previous one's end is left out, and "15:00" shows only at the last bar.
class TThumbDateLabels {
 public:
  explicit TThumbDateLabels(TChartStyle Style) : Style_(Style) {}
  // The label of a bar at X: its text and left edge; false when it is left
  // out. TextWidth measures a text in the label font.
  template <class Measure>
  bool Place(TDateTime Dt, int X, bool Last, Measure TextWidth, QString& Text, int& Left) {
    Text = LabelText(Dt);
    Left = X - TextWidth(Text) / 2;
    const bool show = Left > LastRight_ && (Text != QStringLiteral("15:00") || Last);
    if (show) LastRight_ = Left + TextWidth(Text + QLatin1Char(' '));
    LastKey_ = KeyOf(Dt);
    return show;
  }

 private:
  QString LabelText(TDateTime Dt) const;
  long KeyOf(TDateTime Dt) const;
  TChartStyle Style_;
  int LastRight_ = 0;
  long LastKey_ = 0;
};

// The read-out box at the mouse: right of and below the cursor, moved back
// inside the chart at the right and the bottom.
QRect ThumbReadoutBox(QPoint Mouse, QSize Cursor, int Width, int Height, int ChartWidth, int ChartHeight);

// The support channel: the parallel of the line PrevA -> LastA through
// LastB, at LastA's X. False when the line has no width (one top).
bool ThumbChannelPoint(QPoint PrevA, QPoint LastA, QPoint LastB, QPoint& At);

// One Fibonacci level: its line pen, caption and price.
struct TThumbFiboLevel {
  int Pen = 0;
  QString Caption;
  Currency Price;
};
// The levels with a caption between the lowest low Lo (0 %) and the highest
// high Hi (100 %).
std::vector<TThumbFiboLevel> ThumbFiboLevels(const TChartParam& Prm, Currency Lo, Currency Hi);

// The drawings of the price pane from an open drawings dataset, in index
// order: rows of Axis 0 and Style 0..3, prices rounded to two decimals.
std::vector<TTrLine> ThumbReadDrawings(TClientDataSet& Ds);

// One of the 16 standard line colours of the drawings; false outside 0..15.
bool ThumbLineColor(int Index, TColor& Color);
