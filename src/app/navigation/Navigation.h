#pragma once
// Moving the current stock through the stock tree's list: first, page back,
// back, refresh, next, page forward, last (actions 1..7) on the thumbnail,
// chart and browser pages, and the automatic page turn that repeats a
// direction at the page's interval until the list's end or any click.
//
// The steps live here over a host, apart from the widgets, so a test drives
// them with a recording host and a stepped timer.

#include <QString>
#include <memory>

#include "controls/ControlTimer.h"

class QAbstractScrollArea;

// The navigation actions.
namespace NavAction {
inline constexpr int First = 1;
inline constexpr int BackPg = 2;
inline constexpr int Back = 3;
inline constexpr int Ref = 4;
inline constexpr int Next = 5;
inline constexpr int NextPg = 6;
inline constexpr int Last = 7;
}  // namespace NavAction

// The thumbnail grid's move of an action (1 first page, 2 page back, 3 back,
// 4 next, 5 page forward, 6 last page); 0 for refresh or an unknown action.
int ThumbNavCode(int action);

// The page turn's interval on a page: its NavInts seconds less 400 ms on
// the thumbnail page and 900 ms on the chart and browser pages (the pages'
// own redisplay takes that long); at least 100 ms.
int AutoNaviIntervalMs(int page, int navInts);

// The interval edit accepts whole seconds 1..999; Value is set when valid.
bool ValidNavInt(const QString& text, int& value);

// The image a navigation button shows (the main window's image numbers):
// while the page turn runs, its direction's button shows the automatic mark
// (2); the refresh button shows the lock (94) while the chart's data is
// locked, else the refresh arrow (46); -1 keeps the button's own arrow.
int NavButtonImage(int action, bool autoNavi, int navAction, bool chartLocked);
// The refresh button's hint to go with its image.
QString NavRefreshHint(bool chartLocked);

// The keys of the input method itself (on/off, conversion, kana modes).
bool IsInputMethodKey(int key);

// The scroll buttons of the stock tree and of the column settings grid:
// tag 0 top, 1 page up, 2 page down, 3 bottom; false for another tag.
bool ScrollByNavTag(QAbstractScrollArea* area, int tag);

class TNavHost {
 public:
  virtual ~TNavHost() = default;
  virtual int PageNo() const = 0;
  // The page-turn interval panel and the thumbnail-count panel.
  virtual void HideToolInputs() = 0;
  // Refresh: the window-update lock is reset.
  virtual void ResetUpdateLock() = 0;
  // Page 0: the thumbnail grid's move (ThumbNavCode), and the tree rebuild
  // of a refresh.
  virtual void ThumbNavigate(int code) = 0;
  virtual void RebuildTree() = 0;
  // Pages 1 and 2: the current stock's index in the tree's list (-1 when
  // not in it), the list's size and the pick of the stock at an index.
  virtual int CurIndex() const = 0;
  virtual int ListCount() const = 0;
  virtual void SelectIndex(int index) = 0;
  // Pages 1 and 2, refresh: the chart's redraw-pending flag cleared, the
  // lock marker of the active pane's file removed, the chart redisplayed;
  // on the browser page the last address forgotten and the page reopened.
  virtual void RefreshChart() = 0;
  virtual void ReopenWebPage() = 0;
  // Whether actFirst and actLast are enabled now.
  virtual bool FirstEnabled() const = 0;
  virtual bool LastEnabled() const = 0;
  virtual void UpdateLockButton() = 0;
  // The navigation section shows the page turn's direction.
  virtual void RepaintNavi() = 0;
  // The page's interval setting (NavInts0..2) and the interval panel.
  virtual int NavInts(int page) const = 0;
  virtual void SetNavInts(int page, int seconds) = 0;
  virtual void ShowNavIntPanel(int seconds) = 0;
  virtual bool NavIntPanelVisible() const = 0;
};

// How a navigation button was pressed.
enum class TNavClick { Left, Double, Right };

class TNavigator {
 public:
  explicit TNavigator(TNavHost& host);

  void Navigate(int action);
  // The seven actions: while the page turn runs any of them stops it.
  void ActionExecute(int action);
  // A navigation button (its action number): a right click opens the
  // interval panel, a double click on a direction button starts the page
  // turn, any other click stops a running one or else navigates.
  void ButtonMouseDown(int action, TNavClick click);
  // The interval panel: toggled; on opening the page turn stops.
  void SetNavIntExecute();
  // The interval edit's check: a valid changed value is stored for the
  // page and the panel hides. False when the text is not 1..999.
  bool NavIntValidate(const QString& text);

  void SetAutoNavi(bool on);
  bool AutoNavi() const { return FAutoNavi; }
  bool AutoNaviCanContinue() const;
  int LastAction() const { return FNavAction; }
  bool TimerActive() const { return Timer->IsActive(); }
  int TimerInterval() const { return Interval; }
  // The window is being destroyed: the timer does nothing more.
  void Destroying() { FDestroying = true; }

 private:
  void tmAutoNaviTimer();
  void StartTimer();

  TNavHost& Host;
  std::unique_ptr<TControlTimer> Timer;
  int FNavAction = 0;
  bool FAutoNavi = false;
  bool FDestroying = false;
  int Interval = 0;
};
