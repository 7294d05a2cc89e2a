#pragma once
// The indicator optimiser " 指標の最適パラメータ計算": opened for one signal of
// one chart, it shows a row per parameter the signal may vary (start, end,
// step), the settings of a run, the caller's current results, and writes a
// result row into the caller's chart or takes it back.
//
// The state, the working chart and the application of a row live in
// TCalcIndexState (signals/optimiser/CalcIndexState.h); the form lays the
// rows out and keeps the controls in step with the settings globals. The
// controls carry the names the help guide finds them by.
//
// The caller (the indicator settings panel) creates the form, calls SetChart
// and SetSimItem, sets the indicator item and the MarkItemsText answer,
// fills NamL and ChtSimL, and shows it modally. A form is never shown without
// a chart.

#include <QDialog>
#include <array>
#include <functional>

#include "datastore/services/JobDispatch.h"
#include "screeningui/ProfitCurve.h"
#include "signals/optimiser/CalcIndexState.h"
#include "signals/optimiser/OptimiserRun.h"
#include "signals/optimiser/ParamRowsLayout.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;
class QWidget;
class TKvGrid;
class TKvMaskEdit;
class TProfitCurveView;
class TProgressBarA;

// The result grid's cells as the state reads them.
class TKvGridResultRows : public TResultRows {
 public:
  void SetGrid(TKvGrid* grid) { Grid_ = grid; }
  QVariant Cell(const QString& name, int row) const override;
  void SetCell(const QString& name, int row, const QVariant& value) override;

 private:
  TKvGrid* Grid_ = nullptr;
};

class TCalcIndexF : public QDialog, public TCalcIndexView {
  Q_OBJECT

 public:
  explicit TCalcIndexF(QWidget* parent = nullptr);
  ~TCalcIndexF() override;

  TCalcIndexState& State() { return State_; }
  void SetChart(TChartA* chart) { State_.SetChart(chart); }
  void SetSimItem(TSimItem sim) { State_.SetSimItem(sim); }
  void SetChtItem(TChtItem item) { State_.FChtItem = item; }
  // The indicator settings panel's text of an indicator and its marks.
  void SetMarkItemsText(std::function<QString(TChtItem, TSimItem)> text) { State_.MarkItemsText = std::move(text); }

  // The first activation (runs once, while the form is shown).
  void FormActivate();
  // rdoKikan / rdoPara: the rows again.
  void RdoClick();
  // The settings handlers: from the control with fromUser, to it without.
  void chkTickFunClick(bool fromUser);
  void cmbSetSessChange(bool fromUser);
  // The mode radios: without fromUser CalcIdx is shown; either way the
  // working chart and the rows are prepared again.
  void rdoCalcIdxMouseDown(int tag, bool fromUser);
  void ShowParamRows();
  void SetProgressMax();
  void ShowChartTotals();
  void ColorResultColumns();
  // With done the look of a finished run, else of a working one.
  void SetDoneLook(bool done);
  // Applies result row row (0: back to the first activation).
  Currency SetKikanSim(int row, bool onlyFirst);

  // ---- the run (CalcIndexRun.cpp)
  // "パラメータ計算": searches the parameters on every core; a graph run
  // (graph) sweeps the one parameter FZengoParam in order.
  void btnDoClick(bool graph = false);
  // The graph run of parameter tag (0..4 period, 5 and 6 the range rows).
  void btnZengoClick(int tag);
  void btnCancelClick();
  // A double click on a mode radio starts a run in that mode.
  void rdoCalcIdxDblClick(int tag);
  // Processes pending events; the run's cancel flag.
  bool IsCancelled();
  void SetInputEnabled(bool value);
  // Copies the first count result rows into the user parameter sets of
  // CalcSetSim (at most as many as there are sets).
  void AssignUserSets(int count);
  void btnSetSimClick();
  // "全指標モードの全初期化": the indicator panel's reset of every mode; the
  // caller's results and the minimum trade count it resets are shown again.
  void btnClearClick();
  // A start, end or step edit took a value: the evaluation count, the
  // caller's chart and its totals again.
  void RangeEditValidated(const TKvMaskEdit& edit);
  // A varied row whose start lies above its end: the message is shown, the
  // start edit takes the focus and false is answered.
  bool CheckRangeOrder();
  // "最適な係数": the session scores, modal; the score key and thresholds it
  // stored are shown again afterwards.
  void btnCalcRegClick();
  void ReloadScoreSettings();

  // ---- the scans (CalcIndexScans.cpp)
  // The run is a minute-chart scan: a minute chart in modes 4..6.
  bool IsMinuteScan() const;
  // The run tries the indicator items against a divergence signal (modes 2
  // and 3 of smDv1k..smDv3k, smDv3Ik).
  bool IsDivergenceScan() const;
  // Before a minute scan: the job gate (refused while another job runs) and
  // the day or night question; false when the run does not start.
  bool MinuteScanStart();
  // A worker's lines and its progress steps (main thread).
  void AddWorkerLines(const QStringList& lines);
  void StepProgress();
  // The score file of a minute scan from its lines in grid order.
  void WriteScoreLines(const QStringList& lines);

  // ---- the result grid (CalcIndexGrid.cpp)
  // One row per result line: the parameter values, the signal and variant
  // names of a signal scan, or the indicator a divergence scan found and the
  // optimised signal's indicator.
  void FillResultGrid(const QStringList& lines, TResultRowKind kind);
  // The Select radio of row rowEx was clicked (also the run's best row).
  void kvgRetButtonClick(int rowEx);
  // A click on the title row or the first row sorts by the column.
  void kvgRetCellClick(int col, int rowEx);
  QString kvgRetDispText(int col, int rowEx, const QString& text) const;
  // The "nSim" totals of the filled rows, row 1 first.
  std::vector<Currency> RowTotals() const;
  Currency GetSmoothedProfit(int row) const;
  TProfitCurve CurrentCurve() const;

  // TCalcIndexView
  void ShowChtSimText(const QString& text) override;
  void ShowAppliedValue(bool kikan, int row, const QString& text) override;
  void ShowResultTotals(const TChartTotalsTexts& texts) override;
  void ClearResultTotals() override;
  void SrcChartReloaded() override;

  // ---- the form's components
  QLabel* NamL = nullptr;
  QLabel* ChtSimL = nullptr;
  QWidget* pnbCalcIdx = nullptr;
  std::array<QRadioButton*, 7> rdoCalcIdx{};
  QGroupBox* pnlKikan = nullptr;
  QRadioButton* rdoKikan = nullptr;
  QLabel* KikanSL = nullptr;
  QLabel* KikanEL = nullptr;
  QWidget* pnlTickFun = nullptr;
  QCheckBox* chkTickFun = nullptr;
  std::array<QWidget*, 5> pnlKikanRows{};  // [1..4] pnlKikan1..pnlKikan4; [0] pnlTickFun
  QGroupBox* pnlKUPara = nullptr;
  QRadioButton* rdoPara = nullptr;
  QWidget* pnlKai = nullptr;
  QWidget* pnlUri = nullptr;
  // Rows of each kind: [false] range rows, [true] period rows.
  std::array<std::array<QLabel*, 5>, 2> FNameLabels{};
  std::array<std::array<TKvMaskEdit*, 5>, 2> FStartEdits{};
  std::array<std::array<TKvMaskEdit*, 5>, 2> FEndEdits{};
  std::array<std::array<TKvMaskEdit*, 5>, 2> FStepEdits{};
  std::array<std::array<QToolButton*, 5>, 2> FZengoBtns{};
  std::array<std::array<QLabel*, 5>, 2> FRetLabels{};
  QWidget* cstFun = nullptr;
  QComboBox* cmbCalcKey = nullptr;
  TKvMaskEdit* CalcUKCntE = nullptr;
  TKvMaskEdit* CorrE = nullptr;
  TKvMaskEdit* ProfitE = nullptr;
  TKvMaskEdit* RiskE = nullptr;
  QWidget* cstCombos = nullptr;
  QComboBox* cmbSetSess = nullptr;
  TKvMaskEdit* SessionsE = nullptr;
  QCheckBox* chkCalcSameVal = nullptr;
  QGroupBox* pnbKaIndex = nullptr;
  QGroupBox* pnbJoIndex = nullptr;
  QGroupBox* rdogSetSim = nullptr;
  QLabel* SimAndKL = nullptr;
  QLabel* SimAndUL = nullptr;
  QLabel* SimAndL = nullptr;
  QLabel* SimSimKL = nullptr;
  QLabel* SimSimUL = nullptr;
  QLabel* SimSimL = nullptr;
  QLabel* RetAndKL = nullptr;
  QLabel* RetAndUL = nullptr;
  QLabel* RetAndL = nullptr;
  QLabel* RetSimKL = nullptr;
  QLabel* RetSimUL = nullptr;
  QLabel* RetSimL = nullptr;
  TProgressBarA* ProgressBar = nullptr;
  TKvGrid* kvgRet = nullptr;
  TProfitCurveView* pntGraph = nullptr;
  QLabel* StatusBar = nullptr;
  QPushButton* btnDo = nullptr;
  QPushButton* btnEnding = nullptr;
  QPushButton* btnClose = nullptr;
  QPushButton* btnCancel = nullptr;
  QPushButton* btnSetSim = nullptr;
  QPushButton* btnCalcReg = nullptr;
  QPushButton* btnClear = nullptr;

  // The button group of each radio panel (ids are the Tags).
  QButtonGroup* CalcIdxGroup = nullptr;
  QButtonGroup* KaIndexGroup = nullptr;
  QButtonGroup* JoIndexGroup = nullptr;
  QButtonGroup* SetSimGroup = nullptr;

  bool FFirstActivate = true;
  QColor FStatusColor;

  // The run: its cancel flag, the swept parameter of a graph run (-1 none),
  // the filled rows and their highest and lowest totals, the lines kept
  // (0 until a run sorted them), the worker count and whether a run is on.
  bool FCancel = false;
  int FZengoParam = -1;
  int FRowCount = 0;
  Currency FMaxTotal, FMinTotal;
  int FRowLimit = 0;
  int FWorkers = 1;
  bool FRunning = false;
  // Makes the workers' evaluators of a run (the charts of their own; tests
  // put in their own).
  std::function<TEvaluatorFactory(std::shared_ptr<const TWorkerSeed>)> FEvaluators = ChartEvaluatorFactory;
  // A minute scan's workers running at once: six, or one per hardware
  // thread when there are more.
  int FMinuteJobLimit = 6;
  // The lines the workers handed back, and the score file's lines.
  QStringList FWorkerLines;
  QStringList FCorrLines;
  // Minute-scan workers started (the table grows with the minute lengths).
  int FWorkerCount = 0;
  // Shut from the day or night question to the end of a minute scan, so that
  // no read starts meanwhile.
  std::unique_ptr<TJobGate> FScanGate;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  QWidget* MakeRow(QWidget* parent, bool kikan, int row, const char* panel, const char* label, const char* start,
                   const char* end, const char* step, const char* button, const char* ret);
  void BuildResultGrid();
  void LoadSettings();
  // Every edit of the rows of the current kind, as the count reads them.
  std::array<TParamRange, 5> RowEdits() const;
  void SetupRangeEdit(TKvMaskEdit* edit, TDatType type, const QString& mask, Currency increment, Currency value);
  void SetStatusColor(const QColor& color);
  void SetStatusText(const QString& text);
  void RunBody(bool graph, bool& cancelled, int& lineCount, bool& signalScan);
  // The scans' lines: the signal or divergence scan on the pool, or the
  // minute scan on its workers.
  QStringList RunScan(const TSearchSpec& spec, std::shared_ptr<TWorkerSeed> seed, bool& cancelled);
  QStringList RunMinuteScan(const std::vector<Currency>& minutes, bool& cancelled);
  int AskNiYa();
  void ResizeGraph();

  TCalcIndexState State_;
  TKvGridResultRows Rows_;
  bool Filling_ = false;
};
