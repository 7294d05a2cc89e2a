#pragma once
// The painting of a shown chart as the chart core sees it. The painting
// layer (src/chartpaint) attaches one to every chart that is shown on the
// screen or painted as a snapshot; a calculation-only chart never has one.
// While one is attached, the chart's paint-event handlers hand the whole
// event to it: it decides when the handlers the events held before are
// called, and what is painted around them.

#include "datastore/chartshared/ChartItems.h"

class TChart;
class TChartAxis;
class TChartSeries;
class QString;

class TChartPaintLink {
 public:
  virtual ~TChartPaintLink() = default;

  // The four paint events of the chart base, in the order one paint raises
  // them (BeforeDrawAxes, every label, BeforeDrawSeries, AfterDraw).
  virtual void BeforeDrawAxes(TChart* Sender) = 0;
  virtual void BeforeDrawSeries(TChart* Sender) = 0;
  virtual void AfterDraw(TChart* Sender) = 0;
  virtual void GetAxisLabel(TChartAxis* Sender, TChartSeries* ASeries, int AValueIndex, QString& ALabelText) = 0;
  // The right and price sub-pane axes follow the price axis (every layout).
  virtual void AdjustAxes() = 0;
  // A display run starts: the chart's values change.
  virtual void DataChanged() = 0;
  // A painting fault outside a phase (a pen, band or colour id out of
  // range): logged once per place and message until the data change.
  virtual void ErrLogOnce(const QString& AMsg, const QString& AWhere) = 0;
  // The place where item AItem is drawn next flashes ten times.
  virtual void BlinkItem(TChtItem AItem) {}
};
