#pragma once
// The read-out blocks of the lower panes: beside every indicator pane a
// small block of rows with the indicator's name and parameters, its value
// at the cursor bar, the change since the bar before, the value of each
// further line and the gap between the first two lines, and for some panes
// a signal-state or detail rows. The blocks follow the price-pane legend in
// the background pass, one pane after the other in a fixed order; a pane
// that is not shown has no series and its rows draw nothing.
//
// Each block is centred in its pane by its anchor (minus the rows it
// normally shows; -4/-2 where the second line is optional). The standard
// rows: the title and line rows are boxed legend rows on the line's series
// (frame in the series colour, value black); change and gap rows are
// numeric read-outs on the pane axis in the sign colour (0 after the last
// priced bar); state rows show a signal's turn counter underlined.
//
//   PaneReadOuts.cpp             the block order and the standard rows
//   PaneReadOutsShapes.cpp       the bar-shape sub-panes under the candles
//   PaneReadOutsAverages.cpp     moon age, Ichimoku, ratio and average panes
//   PaneReadOutsTrend.cpp        the price-relative and trend panes
//   PaneReadOutsOscillators.cpp  the MACD, directional and oscillator panes
//   PaneReadOutsVolume.cpp       the volume and cycle panes
// Panes of the order without rows yet draw nothing.

#include <QString>
#include <span>

#include "chartpaint/legends/LegendRows.h"
#include "datastore/chartsettings/ChartStyle.h"
#include "datastore/chartshared/BarData.h"

// Texts the read-out families share: the percent format, the change row's
// caption and the two-line deviation caption.
inline const QString ReadOutPctFormat = QStringLiteral("0.00 %");
inline const QString ReadOutChangeCaption = QStringLiteral(" 〃 前比");
inline const QString ReadOutGapCaption = QStringLiteral("２線乖離");

struct TChartParam;

// "%d", "%2d" and "%3d" of a caption template filled with AValue (right-
// aligned to the width); the rest of the template as it stands.
QString FormatCaption(const QString& ATemplate, int AValue);

// The Ichimoku state count of a 5-character state: Ts less Fs among the
// first three, as "%d 役"; empty for any other length.
QString IchiStateCount(const QString& AState);

// A profit sum over ABars bars of AStyle as a yearly figure: 246.2 daily,
// 52.179 weekly or 12 monthly bars a year; 0 for other bar kinds or no bars.
Currency AnnualisedProfit(Currency ASum, TChartStyle AStyle, int ABars);

class TPaneReadOuts : public TLegendRows {
 public:
  explicit TPaneReadOuts(TChartPainting& APainting);

  // Every shown pane's block in the pane order (nothing when the cursor bar
  // is outside the displayed range).
  void Paint();

  const TData& Cur;
  const TData& Prev;
  // Where the price-pane legend's rows ended (the moon age keeps below).
  int LegendEnd = 0;

  // ---- the standard rows; each moves the row cursor
  // A boxed row on ASeries.
  void TitleRow(const TChartSeries* ASeries, const QString& ACaption, const QString& AValue);
  // A change or gap row on the pane axis of ASeries.
  void ValueRow(const TChartSeries* ASeries, const QString& ACaption, Currency AValue, int AKind);
  // The state row: FormatTrend(counter, 2) of ASim's turn counter,
  // underlined on ASeries.
  void StateRow(const TChartSeries* ASeries, const QString& ACaption, TSimItem ASim, TColor AColor = 0);
  // An underlined detail row on ASeries.
  void DetailRow(const TChartSeries* ASeries, const QString& ACaption, const QString& AValue, TColor AColor = 0);

  // ---- the pane families, in the pane order
  void ShapePanes();       // PaneReadOutsShapes.cpp
  void HeadPanes();        // PaneReadOutsAverages.cpp
  void DistancePane();     // the price-minus-average pane
  void TrendPanes();       // PaneReadOutsTrend.cpp
  void OscillatorPanes();  // PaneReadOutsOscillators.cpp
  void VolumePanes();      // PaneReadOutsVolume.cpp
  void VolumePane();       // the volume pane with the margin balances
  void TradePanes();       // the own-trade and own-simulation profit panes
  void SimPane();          // the simulation result pane

 protected:
  const TChartParam& Prm() const;
  QString Fmt(const char* AFormat, Currency AValue) const;
};
