#pragma once
// The shown side of a chart as its core sees it. A chart of a window has a
// view (the widget half in src/chartview registers one); a hidden chart of
// a screening or optimiser worker has none, and the core then asks nothing
// and shows nothing. Every method has a plain default so a view overrides
// only what it shows. Calls come on the chart's own thread, which for a
// chart with a view is the main thread.

#include <QPoint>
#include <QString>

#include "datastore/chartsettings/ChartStyle.h"
#include "platform/Currency.h"
#include "platform/chart/ChartTypes.h"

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

  // ---- the display run
  // The chart is shown on screen: only then does a run take the window lock.
  virtual bool ChartVisible() { return false; }
  // Hides (false) or shows the chart again; the simulation search hides it
  // while it recomputes set after set.
  virtual void SetChartVisible(bool on) {}
  // A run took one window-update lock (LockWndUpdate(1)); the view releases
  // it after the next paint with TChartA::ReleaseWndLock.
  virtual void WndLockTaken() {}
  // The hour-glass when the main window is disabled by a long job; nothing
  // sets it back.
  virtual void HourGlassIfMainDisabled() {}
  // The period box takes the choices of the bar kind.
  virtual void FillPeriodBox(TChartStyle style) {}
  // The per-style appearance settings applied to the chart.
  virtual void ApplyStyleAppearance() {}
  // The period check box "keep the period" takes the setting bOldKikan.
  virtual void SetOldKikanCheck(bool on) {}
  // The bottom toolbar, shown exactly when the code's price file exists.
  virtual void SetKikanBaseVisible(bool on) {}
  virtual void SetAxesVisible(bool on) {}
  // The three buttons that show the shift patterns' candles below the
  // price pane: shown while the shift lines are on and drawn as candles.
  virtual void SetShiftButtonsVisible(bool on) {}
  // The bar-edit strip: whether it is shown, closing it.
  virtual bool BarEditVisible() { return false; }
  virtual void CloseBarEdit() {}
  // The price edit of the bar-edit strip takes money with decimals (true)
  // or whole yen.
  virtual void SetPriceEditDecimals(bool decimals) {}
  // Another code: the comparison-code picker closes, a running replay stops.
  virtual void CloseExCdPickerAndReplay() {}
  // A mouse drag is in progress (a download refresh then waits).
  virtual bool Dragging() { return false; }
  // The system beep of a refused request.
  virtual void Beep();

  // ---- strips and layout (the widget half places its strips)
  // What the layout leaves room for: the bottom toolbar and the diary
  // strip; Exists is false until the strips are made.
  struct TStripSizes {
    bool Exists = false;
    int KikanH = 0;
    int TxtH = 0;
  };
  virtual TStripSizes StripSizes() { return {}; }
  // The tool strips at the top, placed at every resize.
  virtual void PlaceToolBars() {}
  // The progress panel over the chart rectangle in the chart's colour.
  virtual void PlaceGauge() {}
  // The legend button's picture for a wide (true) or narrow chart.
  virtual void SetLegendGlyph(bool wide) {}
  // After every paint: the bottom toolbar, its frame and the pane grip.
  virtual void ChartPainted() {}
  // A running replay stops.
  virtual void StopReplay() {}
  // The hour-glass (true) and the default cursor (false) around a longer
  // step of the chart.
  virtual void SetHourGlass(bool on) {}
  // A message box with a single Yes button; the answer is not used.
  virtual void ConfirmMessage(const QString& msg);
  // A warning message box.
  virtual void WarnMessage(const QString& msg);
  // The Yes/No question with No as the default; true on Yes.
  virtual bool AskYesNoDefNo(const QString& msg);

  // ---- geometry and the gauge
  // The mouse pointer in the chart's client coordinates; false when it
  // cannot be read (the widget half maps QCursor::pos).
  virtual bool MouseClientPos(QPoint& p) { return false; }
  // Height of the child chart's strip above the chart while it is shown.
  virtual int ChildStripHeight() { return 0; }
  // A plain message box (a reported programming fault of the painting).
  virtual void ShowMessage(const QString& msg);
  // The progress gauge: shown with range 0..max at 0 (pending events are
  // processed), stepped by one and repainted, filled and repainted, hidden.
  virtual void StartGauge(int max) {}
  virtual bool GaugeVisible() { return false; }
  virtual void StepGauge() {}
  virtual void EndGauge() {}
  virtual void HideGauge() {}

  // ---- options and appearance
  // The scale button's picture for the vertical log setting (1 log).
  virtual void SetScaleGlyph(int logar) {}
  // The cursor button's picture for cursor mode 0, 1, 2 or 4.
  virtual void SetCursorGlyph(int mode) {}
  // The diary rows under the chart laid out again for the row count.
  virtual void LayoutDiaryRows() {}
  // The diary strip's colour; the strip painted now (before the first
  // display there is nothing else to paint it).
  virtual void SetTxtBaseColor(TColor color) {}
  virtual void PaintTxtBase() {}
  // The diary rows: refilled around the cursor bar (AFocus: the cursor
  // bar's row takes the focus); their edited memos stored (true when the
  // last row's memo was stored).
  virtual void FillTxtBase(bool AFocus) {}
  virtual bool SaveAllTxt() { return false; }
  // The keep-period check box's handler run without a sender (the options
  // are applied again).
  virtual void OldKikanClick() {}
  // A point of the chart in screen coordinates.
  virtual QPoint ClientToScreen(const QPoint& p) { return p; }

  // ---- drawn lines
  // The Yes/No question with Yes as the default; true on Yes.
  virtual bool AskYesNo(const QString& msg);
};
