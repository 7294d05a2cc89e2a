#pragma once
// The page switch of the main window: five pages (0 thumbnails, 1 chart,
// 2 browser, 3 trading record, 4 profit/loss), each with its tool bar, its
// notebook pages and its back/next hints. The order of leaving the old page
// and activating the new one lives here, apart from the widgets, so the
// steps can be checked with a recording host.

#include <QString>

// What each page shows.
struct TPageLayout {
  bool ThumbBar = false;  // tlbThumb
  bool ChartBar = false;  // tlbKBChart
  bool BackNext = false;  // the page-back and page-forward buttons
  int MainPage = 0;       // ntbMain
  int SubPage = -1;       // ntbSub (-1: untouched)
  QString BackHint;       // actBack / actNext ("" on pages 3 and 4)
  QString NextHint;
  // The real-time and screening actions of the page, checked, whose hints
  // the tool bar's real-time and screening buttons take ("" on pages 3, 4).
  QString RealAction{};
  QString ScrAction{};
  bool operator==(const TPageLayout&) const = default;
};
TPageLayout PageLayout(int page);

// The page's indicator window: none, the thumbnails' settings window or the
// chart's indicator panel.
enum class TPageIndexPanel { None, Thumb, Chart };

class TPageSwitchHost {
 public:
  virtual ~TPageSwitchHost() = default;
  // The tool bar's pop-up inputs and the automatic page turn.
  virtual void HideToolInputs() = 0;
  virtual void StopAutoNavi() = 0;
  virtual void CheckTab(int page) = 0;
  virtual void RedrawMenuBar() = 0;
  // Leaving a page.
  virtual void ChartPageHidden() = 0;
  virtual int BrowseTab() const = 0;
  virtual void CloseBrowser() = 0;
  virtual void TradingDeactivate() = 0;
  virtual void PLDeactivate() = 0;
  // The tool bars, notebooks and hints; the code combo shows the page's stock.
  virtual void ApplyLayout(int page, const TPageLayout& layout) = 0;
  // Activating a page.
  virtual void ThumbActivate() = 0;
  virtual void ChartActivate() = 0;
  virtual void ChartPageShown() = 0;
  virtual void OpenBrowser() = 0;
  virtual void TradingActivate() = 0;
  virtual void PLActivate() = 0;
  virtual void ShowIndexPanel(TPageIndexPanel panel) = 0;
  // The chart-lock button, the code combo's focus, status panel 0.
  virtual void AfterPageChange(int page) = 0;
};

class TPageSwitch {
 public:
  explicit TPageSwitch(TPageSwitchHost& host) : Host(host) {}
  // -1 until the first change (the restored page), so the first one acts.
  int PageNo() const { return FPageNo; }
  int PrevPageNo() const { return FPrevPageNo; }
  void ChangePage(int page);

 private:
  TPageSwitchHost& Host;
  int FPageNo = -1;
  int FPrevPageNo = -1;
};
