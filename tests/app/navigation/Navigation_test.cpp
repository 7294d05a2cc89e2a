// Moving through the stock list and the automatic page turn over a recording
// host, with stepped time.

#include "app/navigation/Navigation.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QStandardItemModel>
#include <QStringList>
#include <QTreeView>

#include "controls/SteppedTimers.h"

namespace {

// Stands in for the window. Tests set the plain fields directly and read Calls to see, in order,
// what the navigator asked for; the methods that only show, hide or repaint leave no entry there.
struct TRecHost : TNavHost {
  int Page = 1;
  // Index 2 of 5 is in the middle, so by default a step is possible both ways.
  int Cur = 2;
  int Count = 5;
  // Indexed by page number, with entries for pages 0 to 2 only; a test on page 3 must not lead to
  // a request for the interval.
  int Ints[3] = {3, 3, 3};
  bool PanelVisible = false;
  QStringList Calls;

  int PageNo() const override { return Page; }
  void HideToolInputs() override { PanelVisible = false; }
  void ResetUpdateLock() override { Calls << QStringLiteral("resetLock"); }
  // The code is not the action number. Actions 1 to 3 arrive unchanged, but 5 to 7 arrive as 4 to
  // 6, because action 4 is the refresh and goes to RebuildTree instead.
  void ThumbNavigate(int code) override { Calls << QStringLiteral("thumb:%1").arg(code); }
  void RebuildTree() override { Calls << QStringLiteral("rebuild"); }
  int CurIndex() const override { return Cur; }
  int ListCount() const override { return Count; }
  // Cur really moves, so FirstEnabled and LastEnabled answer for the new position. The page turn
  // tests need this to reach the end of the list.
  void SelectIndex(int index) override {
    Calls << QStringLiteral("select:%1").arg(index);
    Cur = index;
  }
  void RefreshChart() override { Calls << QStringLiteral("refresh"); }
  void ReopenWebPage() override { Calls << QStringLiteral("reopen"); }
  bool FirstEnabled() const override { return Cur > 0; }
  // With Cur at -1, a stock outside the list, this is true while FirstEnabled is false, so Next
  // can go to index 0.
  bool LastEnabled() const override { return Cur < Count - 1; }
  void UpdateLockButton() override {}
  void RepaintNavi() override {}
  int NavInts(int page) const override { return Ints[page]; }
  void SetNavInts(int page, int seconds) override { Ints[page] = seconds; }
  void ShowNavIntPanel(int) override { PanelVisible = true; }
  bool NavIntPanelVisible() const override { return PanelVisible; }
};

TEST(Navigation, NavigatePerPage) {
  struct {
    const char* Name;
    int Page, Cur, Action;
    QStringList Calls;
  } cases[] = {
      {"ThumbFirst", 0, 2, 1, {"thumb:1"}},
      {"ThumbPageBack", 0, 2, 2, {"thumb:2"}},
      {"ThumbBack", 0, 2, 3, {"thumb:3"}},
      {"ThumbRefreshRebuildsTheTree", 0, 2, 4, {"resetLock", "rebuild"}},
      {"ThumbNext", 0, 2, 5, {"thumb:4"}},
      {"ThumbPageForward", 0, 2, 6, {"thumb:5"}},
      {"ThumbLast", 0, 2, 7, {"thumb:6"}},
      {"ChartFirst", 1, 2, 1, {"select:0"}},
      {"ChartBack", 1, 2, 3, {"select:1"}},
      {"ChartNext", 1, 2, 5, {"select:3"}},
      {"ChartLast", 1, 2, 7, {"select:4"}},
      {"ChartPageBackDoesNothing", 1, 2, 2, {}},
      {"ChartPageForwardDoesNothing", 1, 2, 6, {}},
      {"BackAtTheFirstSelectsNothing", 1, 0, 3, {}},
      {"NextAtTheLastSelectsNothing", 1, 4, 5, {}},
      {"NextOfAStockOutsideTheList", 1, -1, 5, {"select:0"}},
      {"ChartRefresh", 1, 2, 4, {"resetLock", "refresh"}},
      {"BrowserRefreshReopensThePage", 2, 2, 4, {"resetLock", "refresh", "reopen"}},
      {"BrowserNext", 2, 2, 5, {"select:3"}},
      {"TradingPageIgnoresIt", 3, 2, 5, {}},
  };
  for (const auto& c : cases) {
    // A new host and navigator for each row, so neither a moved Cur nor earlier calls carry over.
    TRecHost host;
    host.Page = c.Page;
    host.Cur = c.Cur;
    TNavigator nav(host);
    nav.Navigate(c.Action);
    EXPECT_EQ(host.Calls, c.Calls) << c.Name;
    // The action is remembered even when it caused no call, as on page 3 or at either end of the
    // list.
    EXPECT_EQ(nav.LastAction(), c.Action) << c.Name;
  }
}

TEST(Navigation, PageTurnIntervals) {
  struct {
    const char* Name;
    int Page, NavInts, Ms;
  } cases[] = {
      {"Thumbnails", 0, 3, 2600}, {"Chart", 1, 3, 2100}, {"Browser", 2, 10, 9100}, {"OneSecondChart", 1, 1, 100}};
  // The timer runs shorter than the seconds set: by 400 ms on the thumbnail page (3000 to 2600)
  // and by 900 ms on the others (3000 to 2100, 10000 to 9100). One second on the chart page
  // therefore leaves 100 ms.
  for (const auto& c : cases) EXPECT_EQ(AutoNaviIntervalMs(c.Page, c.NavInts), c.Ms) << c.Name;
}

// The page turn on the thumbnail page: 2.6 s steps until any click.
TEST(Navigation, PageTurnOnThumbnails) {
  // Declared before the navigator so that it outlives it. Time passes only through Advance, so
  // long spans cost no real waiting.
  TSteppedClock clock;
  TRecHost host;
  host.Page = 0;
  TNavigator nav(host);
  nav.ButtonMouseDown(NavAction::NextPg, TNavClick::Left);  // the double click's first click
  nav.ButtonMouseDown(NavAction::NextPg, TNavClick::Double);
  EXPECT_TRUE(nav.AutoNavi());
  EXPECT_EQ(nav.TimerInterval(), 2600);
  // Drops what the two presses recorded, so that only steps made by the timer are counted from
  // here.
  host.Calls.clear();
  // One millisecond short of the interval; the next Advance completes it, which pins the step to
  // exactly 2600.
  clock.Advance(2599);
  EXPECT_TRUE(host.Calls.isEmpty());
  clock.Advance(1);
  EXPECT_EQ(host.Calls, QStringList{"thumb:5"});
  clock.Advance(2600);
  EXPECT_EQ(host.Calls.size(), 2);
  nav.ButtonMouseDown(NavAction::Ref, TNavClick::Left);
  EXPECT_FALSE(nav.AutoNavi()) << "any click stops it";
  EXPECT_EQ(host.Calls.size(), 2) << "without navigating";
  // Long enough for three more steps of 2600 if the timer were still running.
  clock.Advance(10000);
  EXPECT_EQ(host.Calls.size(), 2);
}

// On the chart page it runs every 2.1 s and stops at the list's end.
TEST(Navigation, PageTurnStopsAtTheEnd) {
  TSteppedClock clock;
  TRecHost host;
  // From index 1 the first press moves to 2, the double click adds no move, and the first timer
  // step reaches 3, the last of 4 stocks. The turn has to end on that step, not on the one after.
  host.Cur = 1;
  host.Count = 4;
  TNavigator nav(host);
  nav.ButtonMouseDown(NavAction::Next, TNavClick::Left);
  nav.ButtonMouseDown(NavAction::Next, TNavClick::Double);
  EXPECT_EQ(host.Cur, 2);
  clock.Advance(2100);
  EXPECT_EQ(host.Cur, 3);
  EXPECT_FALSE(nav.AutoNavi()) << "the last stock ends the page turn";
  EXPECT_FALSE(nav.TimerActive());
  clock.Advance(10000);
  EXPECT_EQ(host.Cur, 3);

  // A double click on the refresh button is no direction.
  nav.ButtonMouseDown(NavAction::Ref, TNavClick::Double);
  EXPECT_FALSE(nav.AutoNavi());
  // An action stops a running page turn instead of moving.
  host.Cur = 0;
  // Checked only after a full interval has passed, so it holds whether the turn never starts or
  // ends at its first step.
  nav.ButtonMouseDown(NavAction::Back, TNavClick::Double);
  clock.Advance(2100);
  EXPECT_FALSE(nav.AutoNavi()) << "nothing before the first";
  EXPECT_EQ(host.Cur, 0);
  // Cur is 0 here, so Next has somewhere to go and the turn can start.
  nav.ButtonMouseDown(NavAction::Next, TNavClick::Double);
  ASSERT_TRUE(nav.AutoNavi());
  host.Calls.clear();
  // If the action also moved, Calls would hold select:3. The empty list shows that stopping the
  // turn used the action up.
  nav.ActionExecute(NavAction::Last);
  EXPECT_FALSE(nav.AutoNavi());
  EXPECT_TRUE(host.Calls.isEmpty());
}

TEST(Navigation, IntervalPanel) {
  TSteppedClock clock;
  TRecHost host;
  TNavigator nav(host);
  // Started without a single click before it, so the stock does not move first.
  nav.ButtonMouseDown(NavAction::Next, TNavClick::Double);
  ASSERT_TRUE(nav.AutoNavi());
  nav.ButtonMouseDown(NavAction::Next, TNavClick::Right);
  EXPECT_TRUE(host.PanelVisible) << "a right click opens the panel";
  EXPECT_FALSE(nav.AutoNavi()) << "and stops the page turn";
  struct {
    const char* Text;
    bool Valid;
    // The value expected in the host after the row. The rows share one navigator and their order
    // matters: the refused texts expect the initial 3, so they must come before 999 is stored.
    int Stored;
  } cases[] = {{"0", false, 3}, {"1000", false, 3}, {"abc", false, 3}, {"", false, 3},
               {"3", true, 3},  {"999", true, 999}, {"1", true, 1}};
  for (const auto& c : cases) {
    // Shown again for each row, because a row that stores a new value hides it. The check after
    // the loop therefore speaks for the last row, which changes 999 to 1.
    host.PanelVisible = true;
    EXPECT_EQ(nav.NavIntValidate(QString::fromLatin1(c.Text)), c.Valid) << c.Text;
    EXPECT_EQ(host.Ints[1], c.Stored) << c.Text;
  }
  EXPECT_FALSE(host.PanelVisible) << "a stored change hides the panel";
  nav.SetNavIntExecute();
  EXPECT_TRUE(host.PanelVisible);
  nav.SetNavIntExecute();
  EXPECT_FALSE(host.PanelVisible) << "toggled";
}

TEST(Navigation, ButtonImages) {
  // Action, page turn on, its direction, chart locked -> image.
  struct {
    int Action;
    bool Auto;
    int Dir;
    bool Locked;
    // -1 means no image. First and Last give it even when they match the running direction, as
    // only the four step and page directions show the turn. The refresh button follows the lock
    // alone: 94 when locked, otherwise 46, turn or not.
    int Image;
  } cases[] = {
      {NavAction::Next, true, NavAction::Next, false, 2},
      {NavAction::NextPg, true, NavAction::NextPg, false, 2},
      {NavAction::Back, true, NavAction::Back, false, 2},
      {NavAction::BackPg, true, NavAction::BackPg, false, 2},
      {NavAction::Back, true, NavAction::Next, false, -1},
      {NavAction::Next, false, NavAction::Next, false, -1},
      {NavAction::First, true, NavAction::First, false, -1},
      {NavAction::Last, true, NavAction::Last, false, -1},
      {NavAction::Ref, false, 0, true, 94},
      {NavAction::Ref, true, NavAction::Next, false, 46},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NavButtonImage(c.Action, c.Auto, c.Dir, c.Locked), c.Image)
        << c.Action << " auto " << c.Auto << " dir " << c.Dir << " locked " << c.Locked;
  EXPECT_EQ(NavRefreshHint(true), QStringLiteral("Lock中、不要ならクリックで解除"));
  EXPECT_EQ(NavRefreshHint(false), QStringLiteral("最新状態に更新"));
}

TEST(Navigation, InputMethodKeys) {
  for (int key :
       {int(Qt::Key_Zenkaku_Hankaku), int(Qt::Key_Kanji), int(Qt::Key_Henkan), int(Qt::Key_Hiragana_Katakana)})
    EXPECT_TRUE(IsInputMethodKey(key)) << key;
  // Space and Return are among these because ordinary keys must not be mistaken for the ones that
  // belong to the input method.
  for (int key : {int(Qt::Key_A), int(Qt::Key_Return), int(Qt::Key_Space), int(Qt::Key_Escape)})
    EXPECT_FALSE(IsInputMethodKey(key)) << key;
}

TEST(Navigation, ScrollButtonsByTag) {
  QStandardItemModel model(200, 1);
  QTreeView view;
  view.setModel(&model);
  view.resize(200, 200);
  // The scroll bar gets its range when the view is laid out, so the view has to be shown before
  // the bar is read.
  view.show();
  QScrollBar* bar = view.verticalScrollBar();
  // Guarantees that one page up from the bottom and one page down from the top both land inside
  // the range, where the exact differences below hold without being cut off.
  ASSERT_GT(bar->maximum(), bar->pageStep()) << "the list is longer than two pages";
  // Starts at the bottom because a page up from the top could not move the bar, and returns to the
  // top before the page down for the same reason.
  EXPECT_TRUE(ScrollByNavTag(&view, 3));
  EXPECT_EQ(bar->value(), bar->maximum()) << "bottom";
  EXPECT_TRUE(ScrollByNavTag(&view, 1));
  EXPECT_EQ(bar->value(), bar->maximum() - bar->pageStep()) << "page up";
  EXPECT_TRUE(ScrollByNavTag(&view, 0));
  EXPECT_EQ(bar->value(), 0) << "top";
  EXPECT_TRUE(ScrollByNavTag(&view, 2));
  EXPECT_EQ(bar->value(), bar->pageStep()) << "page down";
  // Both an unknown tag and a null view are answered with false, and the position from the last
  // page down has to remain.
  EXPECT_FALSE(ScrollByNavTag(&view, 4));
  EXPECT_FALSE(ScrollByNavTag(nullptr, 0));
  EXPECT_EQ(bar->value(), bar->pageStep()) << "an unknown tag moves nothing";
}

}  // namespace
