#pragma once
// TChartIndexBF, the indicator panel of the thumbnail page: which indicators
// every thumbnail shows (a tree of the thumbnail catalogue's rows with check
// boxes) and their parameters (a page of editors per item), the reset menu,
// the value-line mode and the period of the thumbnails. It edits the
// thumbnail parameter set that is current (ThumbStyle, slot ThumbIniMode)
// in the chart settings store directly, keeps no copy of its own, and
// redraws the whole grid after each change, since all thumbnails share the
// one set.

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

#include "datastore/services/ServiceLinks.h"
#include "thumbnails/ThumbIndexCatalogue.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QStackedWidget;
class QToolButton;
class TKvComboBoxCd;
class TKvMaskEdit;
class TThumbChart;
class TThumbIndexTree;
struct TChartParam;
struct TItemSetRec;
namespace ThumbIndex {
struct TPageCtl;
}

class TChartIndexBF : public QWidget, public TIndicatorPanelLink {
  Q_OBJECT
 public:
  explicit TChartIndexBF(QWidget* parent = nullptr);
  ~TChartIndexBF() override;
  // The panel's width, fixed.
  static int FixedWidth();

  // The grid the panel serves; nothing is edited while it is unset.
  void SetChart(TThumbChart* chart);
  TThumbChart* Chart() const { return FThumbChart; }

  // ---- TIndicatorPanelLink: the settings store's and main window's calls
  void SaveTreeState() override;
  void BuildIdxTree() override;
  // The store's call after loading: the grid handed in at creation.
  void SetChart() override;
  void ReloadCd() override;
  // The code reload of a panel not made yet (the thumbnail page makes its
  // panel at its first use): the recent codes written as ReloadCd writes
  // them, and what the panel shows once made.
  struct TCdReload {
    bool Done = false;
    QString Shown, Name, CachedCd, CachedNam;
    QStringList Recent;
  };
  static void ReloadCd(TCdReload& unmade);
  void ShowCdReload(const TCdReload& unmade);
  void ExpandTree(int kind) override;

  // The current parameter set into the controls (with the period combo and
  // the captions), and the controls into it.
  void ShowAll();
  void ShowParams();
  void ShowCaptions();
  void StoreParams();
  void ApplyControls();

  // The thumbnail page refreshes its candle-kind display.
  std::function<void()> OnCandleKindChanged;
  // Opens the line dialog for a pen or band button (the program's is the
  // chart window's; tests put a recorder). Item: the page's catalogue item.
  std::function<bool(QWidget* button, const QString& item, bool isLine)> LineDialog;

  // The tree's and the tools' handlers (public for the help agent and tests).
  void IdxTreeChecked(int row, bool checked);
  void IdxTreeChange(int row);
  void btnTreeExpClick();
  void PopMnuClick(QAction* item);
  void btnValHLineClick();
  void ValHLineThClick(QAction* item);
  void cmbKikanSelect(int index);
  void cmbKikanChange(const QString& text);
  void EditValidate(TKvMaskEdit& edit, bool& canNext);
  void cmbCdFind(QObject* sender, const QString& code, const QString& nam);
  // A chosen row of the index list: its code becomes the comparison code.
  void cmbExSelect();
  void LineButtonClick(QWidget* button, bool isLine);

  // A control by its name; its page is built first when it is not yet (a
  // page is built the first time it shows or is reached).
  QWidget* Control(const QString& name) const;
  // Page of pgcIndex, built.
  QWidget* Page(int page);
  void EnsurePage(int page);
  bool PageBuilt(int page) const;
  TThumbIndexTree* IdxTree = nullptr;
  QStackedWidget* pgcIndex = nullptr;
  QToolButton* btnTreeExp = nullptr;
  QToolButton* btnDef = nullptr;
  QToolButton* btnValHLine = nullptr;
  QComboBox* cmbKikan = nullptr;
  QMenu* popDef = nullptr;
  QMenu* popValHLineTh = nullptr;
  TKvComboBoxCd* cmbCd = nullptr;
  // The index list beside it: indices, futures, group indices and rates.
  class TCdExListCombo* cmbEx = nullptr;
  QLabel* NamL = nullptr;
  ThumbIndex::TTreeRows Rows;
  bool Updating = false;
  int RsiNodeIndex = -1;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildTools();
  void BuildPages();
  void BuildPage(int page);
  void RefreshStates();
  QWidget* MakeControl(const ThumbIndex::TPageCtl& ctl, QWidget* parent);
  void ShowControl(const ThumbIndex::TPageCtl& ctl, const TChartParam& param);
  void StoreControl(const ThumbIndex::TPageCtl& ctl, TChartParam& param);
  static bool InRange(const TKvMaskEdit& edit, const ThumbIndex::TPageCtl& ctl);
  void RefreshExpandGlyph();
  void RefreshValHLineGlyph();
  void Redraw();
  static TChartParam* Param();
  static TItemSetRec* Slot();

  TThumbChart* FThumbChart = nullptr;
  TThumbChart* FGrid = nullptr;  // the grid handed in, taken by SetChart()
  QHash<QString, QPointer<QWidget>> FControls;
  QHash<QString, int> FNamePage;
  std::vector<bool> FPageBuilt;
  bool FMenuBusy = false;
};
