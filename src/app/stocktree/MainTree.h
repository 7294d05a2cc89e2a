#pragma once
// The main window's stock tree and its controls: the tree VTree over the
// stock master, the market presets (cmbSijo, the market check-list
// chkKnSjOp, the group bar grbTree, the AND/OR combo cmbSjAndOr), the
// display modes, the caption and filter options, the four orders, the work
// groups, the expand button, the selection that makes a stock current, the
// code lists of the jobs, the Top-N selections and the detail panel.
//
// The rebuild (CdsCdToVTree) reads the master once and builds the tree and
// its lists with the plain functions of StockTree.h; the tree view shows
// them through TStockTreeModel. What the tree needs of the window around it
// (pages, timers, status bar, the code combo) it asks through
// TMainTreeHost, so the whole panel runs in a test without a main window.

#include <QModelIndexList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <memory>

#include "app/stocktree/StockTree.h"
#include "app/stocktree/StockTreeModel.h"
#include "app/stocktree/WorkGroups.h"
#include "datastore/masters/CodeLists.h"
#include "platform/DateTime.h"

class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QRadioButton;
class QToolButton;
class QTreeView;
class QWidget;
class TGrpButton;
class TKvMemo;
class TComboBoxAA;
class TKvGrid;

class TMainTreeHost {
 public:
  virtual ~TMainTreeHost() = default;
  // The page shown: 0 thumbnails, 1 chart, 2 browser, 3, 4 the records.
  virtual int PageNo() const = 0;
  // From the window's creation until its first show.
  virtual bool Starting() const { return false; }
  virtual void EnableTimers(bool on) = 0;
  virtual bool TimersEnabled() const { return true; }
  virtual void SetStatusText(const QString& text) = 0;
  // The current page's code in the code combo and the name label.
  virtual void ShowCode(const QString& code, const QString& name) = 0;
  virtual bool CodeComboFocused() const { return false; }
  // The status bar's read times, with the read time of the tree's stock.
  virtual void ShowReadTimes(TDateTime /*cdReadTime*/) {}
  virtual void SelectCodeComboText() {}
  // The tool bar's pop-up input panels, closed when a tree menu opens.
  virtual void HideInputPanels() {}
  // The thumbnail page: redisplay, page to a code (without forcing), and
  // the codes of its grid.
  virtual void ThumbReDsp() {}
  virtual void ThumbGotoCd(const QString& /*code*/, bool /*force*/) {}
  virtual QStringList ThumbCodes() const { return {}; }
  // The chart window: its code, and a load of another one.
  virtual QString ChartWindowCd() const = 0;
  virtual void LoadChart(const QString& code, const QString& name) = 0;
  // The code link to the other running copies (a do-nothing hook until the
  // link exists).
  virtual void SendCodeToOthers(const QString& /*code*/) {}
};

class TMainTree : public QObject {
  Q_OBJECT
 public:
  // Builds the controls into Panel (whose layout must be a box layout); the
  // panel owns them, the caller owns this object.
  TMainTree(TMainTreeHost& host, QWidget* panel);
  ~TMainTree() override;

  // ---- the rebuild and its lists
  // Rebuilds the tree and the lists; false when the scan failed (reported
  // under "TMainF.CdsCdToVTree").
  bool CdsCdToVTree();
  const TStockTree& Tree() const { return Model->Tree(); }
  // The code list of a job mode; an unknown mode says so and gives List
  // unchanged (false).
  bool CdNams(int mode, TCdNams& list);
  TCdNams CdNams(int mode);
  TCdNams TreeCdNams() const { return Tree().TreeList; }
  int TreeCdIndex(const QString& code) const;
  const TCdNams& SelList() const { return FSelList; }
  TCdNams& ChkList() { return FChkList; }

  // ---- presets, filters and options
  int SijoIndex() const;
  void cmbSijoSelect_(bool bySender);
  void SetSijoChecks(const QString& codes);
  void chkKnSjOpClickCheck(int row);
  void grbTreeChange(bool bySender, const QString& group);
  void btnMarkAllClick();
  QString GrpHint(int no) const;
  void cmbSjAndOrSelect_(bool bySender);
  void TreeDspClick(int mode, bool bySender);
  void SetOrder(int order);
  // Shows the stored settings in the controls (without rebuilding).
  void ShowOptions();
  void FillSijoPresets();
  // The caption grid kvgSijo: an edited caption of presets 2..9 (logical
  // rows 3..10) is stored, the row button restores the default; both refill.
  void kvgSijoSelectCellEx(int rowEx, const QString& text);
  void kvgSijoButtonClick(int rowEx);
  // Work groups.
  TWorkGroups& WorkGroups() { return FWorkGroups; }
  void actAddWGExecute();
  void ShowWorkGroup(int no);
  void UpdateWorkGroupActions();
  // The expand button: a click, or the stored state after a rebuild.
  void btnTreeFullClick(bool click);
  // The stock's group membership.
  QString GetCdGrp(const QString& code) const;
  void SetCdGrp(const QString& code, const QString& grp);
  // Writes the dust-bin flag into every selected stock.
  void chkDustClick();

  // ---- selection and the current stock
  void SelectCd(const QString& code, bool noLink);
  bool TreeSelectCd(const QString& code);
  void ToggleTreeSelect(const QString& code);
  bool InCdList(const QString& code) const;
  void ReSelectTree();
  QString TreeCd() const { return FTreeCd; }
  TDateTime CdReadTime() const { return FCdReadTime; }
  // The per-page code slots (thumbnails; chart and browser).
  void SetPageCd(int page, const QString& code, bool withName, const QString& name = {});
  void ShowPageCd(int page);
  QString PageCd(int page) const;
  QString GetCurCd() const;
  // The code a tool starts with: the tree list's first on the thumbnail
  // page, the chart slot on the chart and browser pages, else none.
  QString GetFirstCd() const;
  void UpdateCdPosFlags();
  bool AtFirst() const { return FAtFirst; }
  bool AtLast() const { return FAtLast; }
  QString TreeTopCd() const;
  void TreeTopToCd(const QString& code);
  // Top N of the visible stocks (orders 0 and 1), or per folder (orders 2
  // and 3); N <= 0 selects nothing.
  void SelectTop(int n);
  void SelectFolderTop(int n);
  void SelectTopStep(int delta);  // btnTopUp / btnTopDn
  void ClearSelection();          // actTop0
  // Orders 2 and 3: every stock of the folder at (or after) the focused
  // node, or of the previous / next folder (Step -1 / +1).
  void actGyoMultiExecute();
  void GyoMultiStep(int step);
  // The count panel's edit: a value in 1..10000 is stored and run.
  bool TopCntEntered(const QString& text);
  int SelectedCount() const;
  QStringList SelectedCodes() const;
  // Adds to the selection every shown stock that is not selected yet and
  // that Pick accepts (a node of Tree()).
  void SelectStocksWhere(const std::function<bool(int node)>& pick);
  // The stocks an export writes: the selected stock rows in the order they
  // were selected, else every stock row the tree holds (also in closed
  // folders) in tree order; rows a column filter hides never.
  QModelIndexList ExportIndexes() const;
  // The codes of every stock row the tree holds, in tree order.
  QStringList ShownCodes() const;
  // Runs after every rebuild of the tree (the list columns' painter and
  // modes follow the new tree).
  std::function<void()> OnRebuilt;
  bool Building() const { return FBuilding; }

  // ---- widgets (object names as the window's design names them)
  QTreeView* VTree = nullptr;
  TComboBoxAA* cmbSijo = nullptr;
  QListWidget* chkKnSjOp = nullptr;
  TGrpButton* grbTree = nullptr;
  QToolButton* btnMarkAll = nullptr;
  QComboBox* cmbSjAndOr = nullptr;
  std::array<QRadioButton*, 4> rdoTreeDsp{};
  QCheckBox* chkScrTaishaku = nullptr;
  QCheckBox* chkTreeMinM = nullptr;
  QLineEdit* TreeMinME = nullptr;
  QCheckBox* chkTreeCodeDsp = nullptr;
  QCheckBox* chkTreeGsDsp = nullptr;
  QCheckBox* chkCmbSijoAuto = nullptr;
  QCheckBox* chkChartToTree = nullptr;
  QCheckBox* chkTreeSjJun = nullptr;
  QToolButton* btnTreeSjJun = nullptr;
  QToolButton* btnTreeSjJunFile = nullptr;
  // The export button and the panel of what it adds.
  QToolButton* btnTreeOut = nullptr;
  QFrame* pnlTreeOut = nullptr;
  QToolButton* btnPnlTreeOut = nullptr;
  QCheckBox *chkOutEx = nullptr, *chkTxt = nullptr, *chkTxt2 = nullptr, *chkTxt3 = nullptr;
  TKvGrid* kvgSijo = nullptr;
  QLabel* ColumnGyoshL = nullptr;
  QLabel* VTreeCntL = nullptr;
  QLabel* WGL = nullptr;
  QToolButton* btnTreeFull = nullptr;
  QToolButton* btnTreeOrder = nullptr;
  QToolButton* btnTreeOption = nullptr;
  QWidget* pnlTreeOption = nullptr;
  QWidget* pnlTopCnt = nullptr;
  QLineEdit* TopCntE = nullptr;
  // The detail panel.
  QLabel *SjL = nullptr, *GsL = nullptr, *N225L = nullptr, *JPX4L = nullptr, *TpxL = nullptr;
  QCheckBox* chkDust = nullptr;
  TKvMemo* TxtM = nullptr;
  std::array<QAction*, 4> actColumnGyosh{};
  QAction* actAddWG = nullptr;
  std::array<QAction*, 11> actWG{};  // 0 clears, 1..10 show
  QAction* actFullExpand = nullptr;
  QAction* actFullCollapse = nullptr;
  QAction* actTop0 = nullptr;
  QAction* actGyoMulti = nullptr;
  QAction* actGyoMultiU = nullptr;
  QAction* actGyoMultiD = nullptr;
  QMenu* popTree = nullptr;
  QMenu* popWG = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls(QWidget* panel);
  void CreateActions();
  void VTreeChange(int node);
  void VTreeSelectionChanged();
  void VTreeScroll();
  void ClearCdPanel();
  void ShowCdPanel(const TTreeRow& row);
  void RebuildSelList();
  void ExpandAll(bool open);
  int TopNode() const;
  void SelectNodes(const std::vector<int>& nodes, bool clearFirst);
  std::vector<int> VisibleStockNodes() const;
  void SelectFolderStocks(int folder);
  void TxtMChange();

  TMainTreeHost& Host;
  TStockTreeModel* Model = nullptr;
  TWorkGroups FWorkGroups;
  TCdNams FSelList, FKindList5, FChkList;
  QString FTreeCd;
  TDateTime FCdReadTime = 0;
  std::array<QString, 2> PageCds, PageNams;
  bool FUpdating = false;
  bool FBuilding = false;
  bool FOptionsShown = false;
  bool FMouseDown = false;
  bool FToggling = false;
  bool FShowingPanel = false;
  int FThumbNavi = 0;
  int FTopNodeHold = -1;
  QString FThumbTopAtDown, FThumbNextAtDown;
  bool FAtFirst = false, FAtLast = false;
};
