#pragma once
// The chart window: the chart page of the main window. Up to four chart
// panes (ChartA..ChartD) show the current stock in the bar kinds and
// indicator modes of the current layout, under the company-data panel.
//
// The main window reaches it through the chart-page link (it registers
// itself), and it reaches the main window only through the main-window link
// and the page interface. Its dialogs and the reads it starts go through
// TChartWindowEnv, which tests replace. The painting of a redisplay is held
// until 50 ms after the last pane loaded, so the page paints once.
//
// The indicator settings panel is docked at the right edge (DockIndexPanel)
// and serves the active pane; the side panel, the memo strip, the memo
// search and the drawing tools come with their own windows.

#include <QPointer>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>

#include "chartwindow/ChartLayouts.h"
#include "chartwindow/ChartLoad.h"
#include "chartwindow/ChartPageTools.h"
#include "controls/panels/ChildF.h"
#include "datastore/services/ServiceLinks.h"
#include "platform/ClientDataSet.h"

class QHBoxLayout;
class QLabel;
class QSplitter;
class TChartA;
class TChartAWidget;
class TGroupBackPanel;
class TIndexArrow;
class TMemoStrip;
class TPaneMenu;
class TSrcTxtF;

class TKBChartF : public TChildF, public TChartPageLink {
  Q_OBJECT
 public:
  explicit TKBChartF(QWidget* parent = nullptr);
  ~TKBChartF() override;

  // Dialogs and reads (not owned; nullptr restores the built-in ones).
  void SetEnv(TChartWindowEnv* env) { Env = env ? env : &BuiltInEnv; }

  QString Code;  // the current stock, empty before the first
  QString Nam;
  QString MemoTxt1, MemoTxt2, MemoTxt3;
  int RealInterval = 0;
  bool FirstActivate = true;
  std::array<bool, ChartPaneCount> PaneReload{};

  // ---- entry points
  bool LoadCd(const QString& code) override;
  QString Cd() const override { return Code; }
  void ReDspNow() override;
  using TChildF::ReDsp;
  void ReDsp(bool) override { TChildF::ReDsp(); }
  void ShowCdInfo();
  void SetCd(const QString& code) override;
  void ReLoadStyleCharts(TChartStyle style) override;
  void ClearCharts() override;
  void ReShowCharts();
  void InvalidateCharts();
  // The simulation search of each visible pane of the window's stock: each
  // searched pane goes to AAfterScr (the main window writes its results into
  // the stock master) and repaints at once; then the stock tree repaints.
  void ScrCharts(const std::function<void(TChartA&)>& AAfterScr);
  void SaveIniCode() override;
  void SetRealInterval(int interval) override;
  int ActiveFunVal() const override;
  TChartA* GetChart(int index) const;
  // The pane, made now if it was not yet.
  TChartAWidget* GetPane(int index) const;
  // The pane if it has been made (null if not: it was never shown or asked
  // for, and shows nothing).
  TChartAWidget* MadePane(int index) const;
  TChartA* MadeChart(int index) const;
  TChartA* ActiveChart() const;
  int ActivePaneNo() const;
  int ActiveIniMode() const;
  TChartStyle ActiveStyle() const;
  // The slot number of pane Index (1..4) in the current layout.
  int PaneNo(int index) const { return index >= 0 && index < ChartPaneCount ? PaneNos[size_t(index)] : 0; }
  void SetPaneIniMode(TChartA* pane, int slot, int mode);
  // Pane Chart becomes the active pane (a click on its title).
  void SetActiveChart(TChartA& chart);
  void SetLayout(int layout) override;
  // The sizes the last layout applied.
  const TPlaceSizes& LastPlaceSizes() const { return PlaceSizes_; }
  void FormActivate() override;
  void PageShown() override;
  void PageHidden() override;

  // ---- pane events
  void ChartGetTrade(TChartA& sender, const QString& code);
  void ChartGetHako(TChartA& sender, const QString& code, Currency& hako);
  void ChartDblClick(TChartA& sender);
  // The comparison name: the code's name cut to 5 characters.
  void ChartGetExName(TChartA& sender, const QString& code, QString& name);
  // The drawing file of the window's stock was written at LinTime.
  void ChartLinTime(TChartA& sender, const QString& code, TDateTime linTime);
  // A watch mark changed: the tree repaints, the other panes reload their
  // drawings.
  void ChartDnUpMark(TChartA& sender);
  void ChartOptionChange(TChartA& sender);
  // The pane showed or hid the indicator panel: IndexPin follows the panel
  // and the main window's pin shows it.
  void ChartCanHide(TChartA& sender);
  // The indicator panel docked at the page's right edge (not owned; the
  // panel's owner creates it as a child of this window).
  void DockIndexPanel(QWidget* panel);
  QWidget* IndexPanelWidget() const { return IndexPanel; }
  // When the indicator panel is hidden, the active pane shows it.
  void ShowIndexPanel();
  // The cursor moved to the bar of Date: the other visible panes of the
  // sender's bar kind follow.
  void ChartBNewIndex(TChartA& sender, TDateTime date);
  // Opens or closes the stock memo search below the data panel.
  void ToggleSrcTxt();
  // The stock memo search while it is open.
  QPointer<TSrcTxtF> SrcTxtForm;
  // Shows or hides the data panel; the layout's sizes follow.
  void SetDataPanelVisible(bool on);

  // ---- timers (each stops itself on its tick)
  QTimer* PaintTimer = nullptr;
  QTimer* tmResize = nullptr;
  QTimer* timDoGetReal = nullptr;
  void PaintTimerTimer();
  void tmResizeTimer();
  void timDoGetRealTimer();

  // ---- components
  QWidget* pnlData = nullptr;
  QLabel *SjL = nullptr, *N225L = nullptr, *GsL = nullptr, *KesnL = nullptr, *JikaL = nullptr, *HakoL = nullptr,
         *TanGL = nullptr, *SbL = nullptr, *HaitL = nullptr, *Hai1L = nullptr, *MinML = nullptr, *PERL = nullptr,
         *PBRL = nullptr, *ROEL = nullptr;
  QWidget* pnlClient = nullptr;
  QLabel* cstCover = nullptr;
  // The memo strip of the data panel; the pane title menu and its
  // free-minute input.
  TMemoStrip* MemoStrip = nullptr;
  // The side panel "グループ・背景設定"; the indicator buttons' arrow.
  TGroupBackPanel* cstLayout = nullptr;
  TIndexArrow* IndexArrow = nullptr;
  TPaneMenu* PaneMenu = nullptr;
  // The placement containers 1..6 ([0] unused) and their parts by slot.
  std::array<QSplitter*, 7> cstPlace{};
  std::array<std::array<QWidget*, 4>, 7> PlaceParts{};
  TClientDataSet cdsTrading;

 protected:
  // One pane's load of the window's code (nothing while it is empty).
  virtual void PaneShowKabuka(int index, bool reload);
  void resizeEvent(QResizeEvent* event) override;

 private:
  void CreateComponents();
  void PlacePane(int slot, int style, int mode, bool active, QWidget* container);
  void ApplySizes(int place);
  void LinkVisiblePanes();
  bool PaneShown(int index) const;
  TChartAWidget* MakePane(int index) const;
  void RunRealRead();

  TChartWindowEnv BuiltInEnv;
  TChartWindowEnv* Env = &BuiltInEnv;
  TChartPageTools Tools;
  QHBoxLayout* IndexDock = nullptr;
  QPointer<QWidget> IndexPanel;
  // Made at first use (MakePane), each with its first bar kind.
  mutable std::array<TChartAWidget*, ChartPaneCount> Panes{};
  static constexpr std::array<TChartStyle, ChartPaneCount> FirstPaneStyles{chtFun, chtDay, chtWeek, chtMon};
  std::array<int, ChartPaneCount> PaneNos{};
  int ActivePane = -1;  // the pane the indicator panel serves, -1 none
  TPlaceSizes PlaceSizes_;
  bool Destroying = false;
  bool RedspAgain = false;  // a redisplay asked while one was in progress
};
