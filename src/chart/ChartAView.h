#pragma once
// The shown side of a chart as its core sees it. A chart of a window has a
// view (the widget half in src/chartview registers one); a hidden chart of
// a screening or optimiser worker has none, and the core then asks nothing
// and shows nothing. Every method has a plain default so a view overrides
// only what it shows. Calls come on the chart's own thread, which for a
// chart with a view is the main thread.

#include <QString>

#include "datastore/chartsettings/ChartStyle.h"
#include "platform/Currency.h"

class TChartAView {
 public:
  virtual ~TChartAView() = default;

  // The hour-glass while a price file loads.
  virtual void SetBusyCursor(bool on);
  // The error dialog of a damaged price file, buttons Yes and Cancel with
  // Cancel the default: true on Yes (delete the file).
  virtual bool AskDeleteDamagedFile(const QString& msg);
  // The error dialog of an empty price file, a single Yes button.
  virtual void ShowEmptyFile(const QString& msg);

  // The price-edit box: whether it is shown, refreshing its controls after
  // a load, and its value.
  virtual bool PriceEditVisible() { return false; }
  virtual void RefreshPriceEdit() {}
  virtual void SetPriceEditValue(Currency) {}

  // The period box: true when it exists and holds entries; then shows the
  // choice (index -1 with the free count ComboVal).
  virtual bool PeriodBoxFilled() { return false; }
  virtual void ShowPeriodChoice(TChartStyle style, int comboIndex, int comboVal) {}
  // The from-to period edit takes the bar kind.
  virtual void SetPeriodEditStyle(TChartStyle) {}
  // The strip of the child chart is shown exactly while a child is set.
  virtual void SetChildStripVisible(bool) {}

  // Repaint soon; move the mouse pointer onto the cursor bar.
  virtual void Invalidate() {}
  virtual void MoveMouseToCursor() {}

  // The indicator-settings panel shows this chart's new mode; the
  // drawing-tool window renews itself for this chart.
  virtual void IniModeChanged(int mode) {}
};
