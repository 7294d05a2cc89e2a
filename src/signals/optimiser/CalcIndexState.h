#pragma once
// The optimiser window's state without its widgets: the caller's chart and
// the copies taken of it at the first activation, the hidden working chart
// a run evaluates on, applying a result row to the caller's chart and taking
// it back, and preparing the working chart for a run.
//
// The window (screeningui/CalcIndexF) owns one state, copies the optimiser
// settings into Settings on the main thread, and shows what the state
// reports through TCalcIndexView. Result cells are read and written through
// TResultRows, so a row applies without a grid.
//
// Main thread only: the first activation takes a copy of the chart settings
// store for the working chart.

#include <QString>
#include <QVariant>
#include <array>
#include <functional>
#include <memory>

#include "chart/ChartA.h"
#include "datastore/chartsettings/ChartParam.h"
#include "datastore/chartsettings/ItemSets.h"
#include "datastore/chartsettings/SimThreshold.h"
#include "datastore/chartshared/ChartItems.h"
#include "platform/Currency.h"
#include "signals/optimiser/OptimiserSettings.h"
#include "signals/optimiser/ParamDescriptors.h"

// What the rows of a run hold: parameter values (modes 0..1 and the graph
// runs), a signal with its rule mode (the signal scans), or the indicator
// item a divergence signal was tried against (the divergence scan).
enum class TResultRowKind { Params, Signals, Divergence };

// The result lines of a run as the state reads and writes them: a named
// cell of result row ARow (1 = the first line). An empty cell is an invalid
// QVariant. Kind says what the rows hold; whoever fills them sets it, and
// applying a row reads it.
class TResultRows {
 public:
  virtual ~TResultRows() = default;
  virtual QVariant Cell(const QString& AName, int ARow) const = 0;
  virtual void SetCell(const QString& AName, int ARow, const QVariant& AValue) = 0;
  TResultRowKind Kind = TResultRowKind::Params;
};

// The items a divergence row adds to the chart beside the indicator it names:
// the divergence lines of the signal and the signals' pane.
TChtItems DivergenceRowItems(TSimItem ASim);

// The signal results of a chart as the window's header shows them: mark
// counts "[%3d ] 件" and profits "[%7f ] ％" of the buy side, the sell side
// and both.
struct TChartTotalsTexts {
  QString AndK, AndU, And;
  QString SimK, SimU, Sim;
};

// What the window shows of the state's work. Every call does nothing by
// default.
class TCalcIndexView {
 public:
  virtual ~TCalcIndexView() = default;
  // The indicator-and-mark text (ChtSimL).
  virtual void ShowChtSimText(const QString& /*text*/) {}
  // The applied-value label of parameter row ARow (0..4) of kind AKikan.
  virtual void ShowAppliedValue(bool /*kikan*/, int /*row*/, const QString& /*text*/) {}
  // The caller's results after a row was applied (RetAndKL .. RetSimL).
  virtual void ShowResultTotals(const TChartTotalsTexts& /*texts*/) {}
  // The result totals back to "[ -- ] 件" and "[ --.-- ] ％".
  virtual void ClearResultTotals() {}
  // The caller's chart was recomputed with a reload: the main window repaints.
  virtual void SrcChartReloaded() {}
};

// The totals texts of AChart's last computation.
TChartTotalsTexts ChartTotalsTexts(TChartA& AChart);
// The cleared result totals: "[ -- ] 件" and "[ --.-- ] ％".
TChartTotalsTexts ClearedTotalsTexts();

// The routine text of a failure inside SetKikanSim, as the error log names it.
QString SetKikanSimRoutine(int ARow);

class TCalcIndexState {
 public:
  TCalcIndexState();
  ~TCalcIndexState();
  TCalcIndexState(const TCalcIndexState&) = delete;
  TCalcIndexState& operator=(const TCalcIndexState&) = delete;

  // The optimiser settings the state reads (the window keeps them in step
  // with the settings globals).
  TOptimiserSettings Settings;
  // The indicator settings panel's text of an indicator and its marks
  // (MarkItemsText); without it the text stays empty.
  std::function<QString(TChtItem, TSimItem)> MarkItemsText;

  // The hidden working chart: calculation-only, no widget, its own copy of
  // the chart settings tables (from the first activation on), so a run never
  // changes the sets the caller reads.
  TChartA& CalcChart() { return *FCalcChart; }
  std::unique_ptr<TChartA> FCalcChart;
  // The caller's chart (null before SetChart).
  TChartA* FSrcChart = nullptr;
  // The chart descriptor writes go to: the caller's or the working chart.
  TChartA* FParamChart = nullptr;

  // The caller's indicator mode, item sets, thresholds and parameters at the
  // first activation.
  int FIniMode = 0;
  TItemSetRec FItemSets;
  TSimThRec FSimThs;
  TChartParam FParam;
  int FOrgComboIndex = 0, FOrgComboVal = 0;
  // Working copies of the caller's sets; they follow the caller while rows
  // of the indicator modes are applied.
  TChtItems FChtIndexs;
  TSimItems FSimulations;
  TSimItems FSimMarks;
  // The optimised signal's indicator item and the signal (its buy side once
  // a descriptor was read).
  TChtItem FChtItem = chiNone;
  TSimItem FSimItem = smNone;
  // Both at the first activation (a ranking row replaces them).
  TChtItem FOrgChtItem = chiNone;
  TSimItem FOrgSimItem = smNone;
  // Period parameters (rdoKikan) or range parameters (rdoPara) are varied.
  bool FKikanMode = true;
  // Values of the period and range descriptors 0..4 at the first activation.
  std::array<Currency, 5> FOrgKikan{};
  std::array<Currency, 5> FOrgRange{};
  // The result row applied last (0: none).
  int FLastRow = 0;
  // The key correlation: 2..4 CorrD2..CorrD4, 12..14 CorrR2..CorrR4.
  int FCorrKind = 13;
  // "分" on a minute chart, else empty.
  QString FMinuteUnit;

  // The caller's chart; its shown items, signals and marks are copied.
  void SetChart(TChartA* AChart);
  void SetSimItem(TSimItem ASim) { FSimItem = ASim; }

  // The copies of the caller's state, the working chart set up with the
  // caller's set under its indicator mode, the descriptor values of the
  // first activation, and the mode the signal opens in (smDv1k..smDv3k
  // mode 4; smKt1k..smKt3k mode 1 unless 5 was chosen). Needs the caller.
  void FirstActivate();

  // The caller shows minute bars; with ATickOnly the bar length is varied too
  // (the tick mode).
  bool IsMinute(bool ATickOnly) const;
  // The first parameter row of a run: 0 in tick mode, else 1.
  int FirstParamIndex() const;
  bool IsCandleShapeSim() const;
  // The signal is an exit (smKt1k..smKt4k and their sells).
  bool IsExitSim() const;

  // The descriptor of parameter AIndex of kind AKikan (TChartParam of the
  // caller, thresholds of FParamChart), and a value written into
  // FParamChart.
  TParamRec GetParamRec(bool AKikan, int AIndex);
  void SetParamRec(bool AKikan, int AIndex, Currency AValue);

  // Applies result row ARow (1..) to the caller's chart, or with ARow <= 0
  // takes back what the last applied row (FLastRow) brought and restores
  // every parameter of the first activation; the caller is recomputed. The
  // rows' Kind chooses how: a divergence row shows its indicator with the
  // divergence lines and trades the optimised signal, a signal row adds or
  // replaces the chart's signals, a parameter row writes its values.
  // Returns the caller's total profit afterwards. With AOnlyFirst the
  // labels are shown only for row 1. A failure is logged with the row and
  // swallowed (the total so far is returned).
  Currency SetKikanSim(int ARow, bool AOnlyFirst, TResultRows& ARows, TCalcIndexView& AView);

  // The working chart's items and signals for a run in the current mode;
  // its fitted thresholds off.
  void PrepareCalcChart();

  // The caller recomputed (AReload: loaded again, the main window repainted).
  void RefreshSrcChart(bool AReload, bool AFlag, TCalcIndexView& AView);

 private:
  Currency SetKikanSimBody(int ARow, bool AOnlyFirst, TResultRows& ARows, TCalcIndexView& AView, Currency& ATotal);
};
