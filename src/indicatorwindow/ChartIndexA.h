#pragma once
// The indicator settings panel (" 指標設定...最適指標と多数決指標の候補選び").
//
// One panel lives for the whole run at the right edge of the chart page and
// serves the pane the chart window makes active: its tree chooses which
// items that chart shows and which signals take part in its simulation and
// are marked, for the chart's current indicator mode, and every change is
// written back into the chart's set and redrawn at once. A second instance,
// the screening's tool window (ShowScrSetIndex), is bound to no chart and
// edits the chart settings store's tables of modes 0 and 1 directly.
//
// The panel owns no file: what it edits lives in the chart's current set or
// in the settings store, which saves it.

#include <QPointer>
#include <QWidget>

#include "datastore/chartsettings/ChartParam.h"
#include "datastore/chartsettings/ChartStyle.h"
#include "datastore/chartsettings/ItemSets.h"
#include "datastore/chartsettings/SimThreshold.h"
#include "indicatorwindow/IndexTreeRows.h"
#include "indicatorwindow/ParamControls.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QSplitter;
class QStackedWidget;
class QTabBar;
class QToolButton;
class TChartA;
class TDiaryStrip;
class TIdxTree;
class TIniCopyF;
class TKvMaskEdit;
class TKvMemo;
class TResultListView;
enum class TResultHit;
class TRadioGroupA;

class TChartIndexAF : public QWidget {
  Q_OBJECT
 public:
  // ScrMode: the screening's tool window (fixed for the panel's life); it
  // starts on the remembered style and mode.
  explicit TChartIndexAF(bool scrMode = false, QWidget* parent = nullptr);
  ~TChartIndexAF() override;
  QSize sizeHint() const override;

  // ---- binding and switching
  // Binds a chart pane; nothing when it is null or already bound.
  void SetChart(TChartA* chart);
  // The chart panel: binds and shows. The tool window builds its tree and
  // prepares its controls (its dialog is shown by ShowScrSetIndex).
  void ShowForChart(TChartA* chart);
  void SetStyleNo(TChartStyle style);
  void SetIniModeNo(int mode);
  // Everything refilled from the current set.
  void Renew();
  void SetTab(int index);
  // The common end of every change: the controls into the set, then Redraw.
  // Sender: the control whose change started it (a combo, a validated edit,
  // an up-down's edit); none for check boxes, radios and the tree.
  void ApplyChange(QObject* sender = nullptr);
  void Redraw();
  void ApplyFitLook();
  // The chart was freed or left the page: the panel forgets it.
  void Unbind(TChartA* chart);

  // ---- the tree
  void BuildIdxTree();
  void SaveTreeState();
  void ExpandTree(int kind);
  bool SetRowFlag(const QString& kind, const QString& name, int count1, int count2, bool flag2, bool flag1);
  // The chart's simulated buy signals, the one of Signal in "<>".
  QString MarkItemsText(TChtItem item, TSimItem signal) const;

  // ---- the parameter pages
  // Every control from the current set, and back (Sender as ApplyChange).
  void ShowParams();
  void StoreParams(QObject* sender = nullptr);
  // The box-size and exit edits' types and ranges for the current set.
  void SetBoxRanges();
  // The exit widths beside the exit edits, after a paint of the chart.
  void ShowResultLabels();
  // The read-outs of the bound chart's last simulation: the tree's mark
  // counts, the totals, the probability of ruin, the box sizes and the
  // conversion lamps. Nothing without a bound chart.
  void ShowSimResults();
  // The rule captions, unit words and mode-dependent captions and states of
  // the current parameters.
  void SetRuleTexts();
  // The result list of the shown result tab, computed on the worker pool as
  // a job (the list computed before for the same chart, range and set shown
  // again unless AForce), and its flags from the chart's current sets.
  // Nothing while a panel job runs; a cancel leaves the list as it was.
  void BuildResultList(bool AForce = false);
  void RefreshResultFlags();
  // The period unit of the bar kind and the periods of averages 1..3, for
  // the rule captions.
  QString PeriodUnitText() const { return ::PeriodUnitText(FStyle); }
  QString AvPeriodText(int kind) { return ::AvPeriodText(CurParam(), FStyle, kind); }
  // Buy colours on the first caption's frame and sell colours on the
  // second's, or the other way round.
  void SetRuleColours(bool firstIsBuy, QWidget* first, QWidget* second);
  TParamControls& ParamControls() { return FControls; }
  // A control of the pages by its name; its page is built first when it is
  // not yet (a page is built the first time it shows or is reached).
  template <class T>
  T* ParamControl(const QString& name) const {
    return const_cast<TParamControls&>(FControls).As<T>(name);
  }
  // Builds parameter page Page when it is not yet and fills it from the
  // current set as the pages already built are.
  void EnsurePage(int page);

  // ---- the mode as a whole (ChartIndexAMenus.cpp)
  // The initialise commands: a menu item of popDef, btnDef or btnDef2 (the
  // whole mode); the optimiser sends mnuZenInit. Nothing while one runs.
  void PopMnuClick(QObject* sender);
  // Runs the initialise command of a menu item's name.
  void RunResetCommand(const QString& name);
  // The automatic search's kind (the item's Tag 0..4), then the search on
  // the bound chart.
  void AutoModeClick(QAction* item);
  void popAutoModePopup();
  // The chart's indicator calculation through the main window's action.
  void btnSimClick();
  // Opens the mode-copy window, or closes it while it shows; chart panel
  // with a chart only.
  void ToggleIniCopy();
  TIniCopyF* IniCopyWindow() const;
  // The main window's mode combos with the current names.
  void UpdateModeCombos();

  // ---- page tools and presets (ChartIndexAPageTools.cpp)
  // Squeeze / full-time presets; ClearOnly stops after the mode's reset.
  void btnSqueezeClick(bool clearOnly);
  void btnFullTimeClick(bool clearOnly);
  void btnBo4Click(int tag);
  void btnWilderDMIClick();
  void btnDspTrClick(bool on);
  void BtnTrClick();
  void btnAddLineClick(int tag);
  void btnShowChartMySimClick();

  // ---- the memo strip of tab 0 (its unit: diary/DiaryStrip)
  // Shown with memos for a chart with bars.
  bool TxtBaseActive() const;
  TKvMemo* GetTxtEdit(int slot) const;
  // The screen rectangle of the current memo (the cursor bar's), where the
  // diary window opens; empty while the strip shows none.
  QRect GetTxtEditRect() const;
  void FTxtBaseResize();
  void SetTxtPos(int pos);
  void PaintTxtBase();
  void LoadTxtEdits(bool focus);
  void SaveTxtEdits();
  // The chart's cursor moved (after its paint); a memo of the chart was
  // stored by its own rows or the diary window.
  void DiaryCursorFollow(TChartA& chart);
  void DiaryTextSaved(TChartA& chart);

  // ---- the small tools (ChartIndexATools.cpp)
  // The indicator search: the next (Forward) or previous row whose caption
  // holds the text of SearchE; true on a hit.
  bool btnNextClick(bool forward);
  // The tree scrolled to the top (0), a page up (1), a page down (2), the
  // bottom (3), else a line up.
  void NavClick(int tag);
  // With a sender the search row opens or closes (the bar kind's option);
  // without one the row shows the option.
  void btnDspSrcClick(QObject* sender);
  // A comparison code 2..5 chosen: taken by the bound chart, which redraws,
  // unless it holds that code already. True when it changed.
  bool cmbExCdFind(int number, const QString& code);
  // A row of list button 2..5 chosen (the main window answers its code).
  void cmbExSelect_(int number);

  // ---- the current set
  TItemSetRec& CurItemSets();
  TSimThRec& CurSimThs();
  TChartParam& CurParam();
  bool IsChartBound() const { return !FScrMode && FChart; }
  bool IsTableMode() const { return FIniMode <= 28; }
  TChartA* Chart() const { return FChart; }
  TChartStyle Style() const { return FStyle; }
  int IniMode() const { return FIniMode; }
  bool ScrMode() const { return FScrMode; }
  const TIndexTreeRows& Rows() const { return FRows; }
  TChtItem BlinkItemChoice() const { return FBlinkItem; }

  // ---- controls
  QWidget* pnlTop = nullptr;
  QToolButton* btnTreeExpB = nullptr;
  QButtonGroup* rdoStyle = nullptr;
  QComboBox* cmbKikan = nullptr;
  QComboBox* cmbIniMode = nullptr;
  QWidget* pnlTool = nullptr;
  QToolButton* btnTreeExpA = nullptr;
  QCheckBox* chkFit = nullptr;
  QCheckBox* chkRev = nullptr;
  QCheckBox* chkSim = nullptr;
  QTabBar* TabControl = nullptr;
  QSplitter* pnlSplit = nullptr;
  TIdxTree* IdxTree = nullptr;
  QWidget* pnlPage = nullptr;
  QStackedWidget* pgcIndex = nullptr;
  QWidget* pnlList = nullptr;
  TDiaryStrip* FTxtBase = nullptr;
  QStackedWidget* stkTool = nullptr;  // row 1 of pnlTool: the tools, or the strip's cstTxt
  QToolButton* btnDspSrc = nullptr;
  QWidget* pnlSearch = nullptr;  // row 2 of pnlTool
  QToolButton* NavT = nullptr;
  QToolButton* NavP = nullptr;
  QToolButton* NavN = nullptr;
  QToolButton* NavL = nullptr;
  QLineEdit* SearchE = nullptr;
  QToolButton* btnNext = nullptr;
  QToolButton* btnPrior = nullptr;
  QWidget* pnlBottom = nullptr;
  QLabel* KaiL = nullptr;
  QLabel* UriL = nullptr;
  QAction* mnuAllInit = nullptr;
  QMenu* popDef = nullptr;
  QMenu* popAutoMode = nullptr;
  QToolButton* btnDef = nullptr;
  QToolButton* btnDef2 = nullptr;
  QToolButton* btnSim = nullptr;
  QToolButton* btnIniCopy = nullptr;

  // The tool window's style and mode between openings.
  static TChartStyle RememberedStyle;
  static int RememberedMode;

 private:
  void CreateComponents();
  void CreateModeMenus();
  static void FitToolButton(QToolButton* b);
  void CreatePageTools();
  void BuildPageTools(int page);
  void SetUpComparisonCombos();
  void CreatePanelTools();
  bool eventFilter(QObject* watched, QEvent* event) override;
  void RefreshSimButton();
  void EditValidate(TKvMaskEdit& edit, bool& canNext);
  void UpDownClick(TKvMaskEdit& edit);
  void CmbChange(QWidget* combo);
  void ControlClick(QWidget* control, const TParamBinding& row);
  void LineButtonClick(QWidget* button, int page, bool isLine);
  void RdgBtnClickR(TRadioGroupA& group);
  void ShowChartControls();
  void ShowAvCrossItems();
  void ResultRowClick(int row, TResultHit hit);
  void RenewRuleTextsAfter(const TKvMaskEdit& edit);
  void StoreChartControls();
  void ShowDependentStates();
  void TabControlChange();
  void UpdateExpandGlyph();
  void IdxTreeChecked(int row, bool checked);
  void IdxTreeCellPressed(int row, int col);
  void IdxTreeOptReleased(int row);
  void IdxTreeChange(int row);
  void SyncTreeChecks();

  TChartA* FChart = nullptr;
  bool FUpdating = false;
  bool FSimBusy = false;
  bool FScrMode = false;
  TChartStyle FStyle = chtNone;
  int FIniMode = -1;
  TChtItems FLoadedItems;
  TChtItem FBlinkItem = chiNone;
  TIndexTreeRows FRows;
  TParamControls FControls;
  TResultListView* lvResult = nullptr;
  int FResultKind = -1;  // the kind of the last list built
  int FShownTab = 1;
  int FPanelWidth = 284;  // 380 on the result tabs
};
