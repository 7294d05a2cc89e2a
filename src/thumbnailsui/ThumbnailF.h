#pragma once
// TThumbnailF, the thumbnail page (page 0 of the main window): the grid
// TThumbChart over the main window's current stock list, kept in step with
// the main window's thumbnail settings, with the automatic quote refresh on
// a timer. Chart clicks and group-bar events become main-window actions
// through TThumbPageHost, which the main window hands in.

#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

#include "controls/panels/ChildF.h"
#include "datastore/masters/CodeLists.h"

class QMouseEvent;
class TChartB;
class TChartIndexBF;
class TIndicatorPanelLink;
class TThumbChart;

// What the page asks of the main window.
class TThumbPageHost {
 public:
  virtual ~TThumbPageHost() = default;
  // The main window's current stock list.
  virtual TCdNams CurrentList() = 0;
  // The main window holds its redrawing (while it rearranges itself).
  virtual bool RedrawSuspended() const { return false; }
  // Chart page (1), then the code selected there.
  virtual void SelectOnChartPage(const QString& code) = 0;
  // The stock list's pin action.
  virtual void ToggleTreePin() {}
  // Browser page (2) with the code's web page.
  virtual void OpenWebPage(const QString& code) = 0;
  virtual QString GetCdGrp(const QString& code) = 0;
  virtual void SetCdGrp(const QString& code, const QString& group) = 0;
  virtual QString GrpHint(int no) = 0;
  // The stock tree scrolled to Code at its top (the tree-follow guard held).
  virtual void TreeTopToCd(const QString& code) = 0;
  // The main window's controls showing the page's settings: the style radio
  // and menu (style 1..4), the candle combo and menu, the count combo and
  // menu, the refresh actions.
  virtual void ShowStyle(int /*style*/) {}
  virtual void ShowCandleKind(int /*kind*/) {}
  virtual void ShowThumbCnt(int /*choice*/) {}
  virtual void ShowRealInterval(int /*kind*/) {}
  virtual void ShowMessage(const QString& /*text*/) {}
};

class TThumbnailF : public TChildF {
 public:
  TThumbnailF(TThumbPageHost& host, QWidget* parent = nullptr);
  ~TThumbnailF() override;

  TThumbChart* ThumbChart = nullptr;
  // The indicator panel of the page, hidden until the main window shows it
  // and made the first time it is asked for (most sessions never show it).
  TChartIndexBF* IndexPanel();
  // The panel when it is made, else null.
  TChartIndexBF* MadeIndexPanel() const { return FIndexPanel; }
  // The panel's link for the settings store and the main window: the panel's
  // own once it is made; before, it keeps what the panel would have kept.
  TIndicatorPanelLink& IndexPanelLink() { return *FPanelLink; }
  QTimer Timer;
  // Starts the quote refresh of the stock list (StartFunRead, job kind 3);
  // tests put in a recorder.
  std::function<void(bool afterScreening)> QuoteStarter;

  // ---- the main window's calls
  void FormActivate() override;
  void ReDspNow() override;
  void ShowThumbs(int code);
  void ReShowAll();
  void SetRealInterval(int kind);
  int RealKind() const { return FRealKind; }
  int GetStyle() const;
  void SetStyle(int style);
  static int GetIniMode();
  void SetIniMode(int mode);
  int GetChartKind() const;
  void SetCandleKind(int kind);
  void ShowCandleKind();
  int GetThumbCnt() const;
  void SetThumbCnt(int n);
  int GetCountNx() const;
  void SetCountNx(int n);
  int GetCountNy() const;
  void SetCountNy(int n);
  void SetRelayout(bool value);
  // The refresh of a timer tick.
  void TimerTick();

 private:
  void ChartMouseDown(TChartB& chart, QMouseEvent& event);
  TThumbPageHost& Host;
  TChartIndexBF* FIndexPanel = nullptr;
  std::unique_ptr<TIndicatorPanelLink> FPanelLink;
  // Where the panel goes in the window's focus chain: after the grid as the
  // page made it.
  QPointer<QWidget> FPanelFocusAfter;
  int FRealKind = 0;
  TCdNams FCdNams;
  int FLanMode = 0;
  int FFunMinutes = 0;
};
