#pragma once
// The drawing strip of the charts: one borderless stay-on-top tool window
// for the run that serves one chart at a time. It chooses the kind and
// style the chart draws next with the mouse, lists the chart's drawings
// with a visibility check each, shows and edits the selected one, places
// drawings without the mouse and deletes them by kind, and holds the
// drawing settings. Its rules and texts live in DrawingTexts, EditAids and
// PlacementAids; this class holds the controls and forwards to them.

#include <QPointer>
#include <QWidget>

#include "datastore/chartsettings/ChartStyle.h"

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QDoubleSpinBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabBar;
class TChartA;
class TDrawColorPanel;
enum class TPentCopy;

class TTrendLineF : public QWidget {
 public:
  explicit TTrendLineF(QWidget* parent = nullptr);
  ~TTrendLineF() override;

  // Visible and serving exactly AChart with its current bar kind and code.
  bool IsServing(const TChartA& AChart) const;
  // The chart served, null when none (or when its widget is gone).
  TChartA* Served() const;
  void SetChart(TChartA* AChart);
  // When visible: binds to AChart (when given); with AFull rebuilds the
  // list, otherwise only selects the chart's selected drawing; then renews.
  void FillLineList(bool AFull, TChartA* AChart);
  // When visible and ready: the controls from the work line (AFull: also
  // the tab, the sub-kind and the high/low position).
  void Renew(bool AFull, TChartA* AChart);
  // Shown for AChart, or hidden when it already serves it.
  void Toggle(TChartA& AChart);
  // The tab shown (the kind drawn next).
  int Page() const;
  // The pointer is over the strip and ALine is AChart's selected drawing.
  bool IsLineHot(const TChartA& AChart, int ALine) const;

  // ---- the handlers (public for the chart's Delete key and the tests)
  void NewDrawingSetup(int AKind, int ASub, bool ARefresh);
  void ApplyControls();
  void TabChanged(bool AUser);
  void ListClick(int ARow, bool ACheckChanged);
  void CheckAll(bool AVisible);
  void DeleteClick();
  void AddClick();
  void HighLowPosChanged();
  void PentagonFitClick(bool AHigh);
  void PentagonCopyClick(TPentCopy ADir);
  void WidthClick(int ATag);
  void ColorClick(int ATag);
  void DefaultClick();
  void CalcChanged();
  void SharedDisplayClick();

  // ---- controls
  QWidget* cstTop = nullptr;
  QPushButton* btnClose = nullptr;
  QTabBar* pgcStyle = nullptr;
  QLabel* lblHelp = nullptr;
  QLabel *StDtL = nullptr, *StValL = nullptr, *TildeL = nullptr, *EdDtL = nullptr, *EdValL = nullptr;
  QDateTimeEdit *StDtE = nullptr, *EdDtE = nullptr;
  QSpinBox* EdWidthE = nullptr;  // the pentagon's width in bars in place of the end date
  QWidget *StDtUpDown = nullptr, *EdDtUpDown = nullptr;
  QDoubleSpinBox *StValE = nullptr, *EdValE = nullptr;
  QWidget *cstStart = nullptr, *cstEnd = nullptr;
  QComboBox *cmbStyle_ = nullptr, *cmbDiv = nullptr;
  QCheckBox *chkLSide = nullptr, *chkRSide = nullptr, *chkTrCnt = nullptr, *chkTrVal = nullptr, *chkTrDk = nullptr;
  QRadioButton *rdoStand = nullptr, *rdoUnStand = nullptr;
  QWidget* pnlCalc = nullptr;
  QDoubleSpinBox *MotoE = nullptr, *RituE = nullptr;
  QWidget* pnlDsp = nullptr;
  QSpinBox* DspE = nullptr;
  QPushButton *btnAdd56 = nullptr, *btnCopy1 = nullptr, *btnAdd4 = nullptr;
  QWidget* pnlPent = nullptr;
  QPushButton *btnCopyUp = nullptr, *btnCopyDn = nullptr, *btnCopyRU = nullptr, *btnCopyRD = nullptr,
              *btnCopyLU = nullptr, *btnCopyLD = nullptr, *btnPentLo = nullptr, *btnPentHi = nullptr;
  QWidget* cstUpDn = nullptr;
  QCheckBox* chkDspTrUpDn = nullptr;
  QComboBox* cmdFunUDBeep = nullptr;
  QPlainTextEdit* TxtM = nullptr;
  TDrawColorPanel* pnlColor = nullptr;
  QPushButton* btnDef = nullptr;
  QListWidget* lstTrLine = nullptr;
  QPushButton *btnDspTrAll = nullptr, *btnDspTrNon = nullptr, *btnNewSet = nullptr, *btnDel = nullptr;
  QComboBox* cmbDelTrStyle = nullptr;
  QCheckBox *chkDelTrDlg = nullptr, *chkDspTrAll = nullptr, *chkFiboDL = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class TGuard;
  friend class TGuard;
  void CreateControls();
  void Connect();
  bool Ready() const;
  bool Selected() const;
  int SubOfTab() const;
  void FillControls();
  void FillSettings();
  void ShowLabels();
  void RepaintChart();
  void AfterAid(bool AChanged);

  TChartA* Chart = nullptr;
  QPointer<QWidget> ChartWidget;  // the chart's widget, when it has one
  bool ChartHasWidget = false;
  TChartStyle ChartStyle = chtDay;
  QString ChartCode;
  int LastWatchSub = 0;
  double FilledSt = 0, FilledEd = 0;  // the prices as the edits were filled
  int GuardDepth = 0;
  bool FirstShow = true;
  QPoint DragAt;
};
