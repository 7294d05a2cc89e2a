/*
 * Button presses, action calls and timer ticks all end in one step, Navigate, which acts through
 * the host and then decides whether the page turn goes on. Each step stops the timer first and
 * starts it again only if the turn can continue, so the wait is counted from the end of a step.
 * FNavAction holds the last action and is also the direction that the timer repeats. The free
 * functions keep no state and only map codes, check ranges or pass on a scroll.
 */
#include "app/navigation/Navigation.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <algorithm>

int ThumbNavCode(int action) {
  switch (action) {
    case NavAction::First:
      return 1;
    case NavAction::BackPg:
      return 2;
    case NavAction::Back:
      return 3;
    case NavAction::Next:
      return 4;
    case NavAction::NextPg:
      return 5;
    case NavAction::Last:
      return 6;
    // Ref lands here too, so the codes after it are one less than their actions: Next is action 5
    // but code 4.
    default:
      return 0;
  }
}

int AutoNaviIntervalMs(int page, int navInts) {
  const int lead = page == 0 ? 400 : 900;
  // With 3 seconds set, page 0 waits 2600 ms and the others 2100 ms; a setting of 0 would go
  // negative, so the floor gives 100.
  return std::max(100, navInts * 1000 - lead);
}

bool ValidNavInt(const QString& text, int& value) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  // On failure value is left untouched; " 12 " passes after trimming, while empty text, "1.5" and
  // "1000" fail.
  if (!ok || v < 1 || v > 999) return false;
  value = v;
  return true;
}

int NavButtonImage(int action, bool autoNavi, int navAction, bool chartLocked) {
  if (action == NavAction::Ref) return chartLocked ? 94 : 46;
  const bool direction = action == NavAction::BackPg || action == NavAction::Back || action == NavAction::Next ||
                         action == NavAction::NextPg;
  // First and Last are not directions, so they keep their own arrow even during a page turn.
  return direction && autoNavi && action == navAction ? 2 : -1;
}

QString NavRefreshHint(bool chartLocked) {
  return chartLocked ? QStringLiteral("Lock中、不要ならクリックで解除") : QStringLiteral("最新状態に更新");
}

bool IsInputMethodKey(int key) {
  switch (key) {
    case Qt::Key_Zenkaku_Hankaku:
    case Qt::Key_Zenkaku:
    case Qt::Key_Hankaku:
    case Qt::Key_Kanji:
    case Qt::Key_Henkan:
    case Qt::Key_Muhenkan:
    case Qt::Key_Hiragana:
    case Qt::Key_Katakana:
    case Qt::Key_Hiragana_Katakana:
    case Qt::Key_Romaji:
    case Qt::Key_Eisu_toggle:
      return true;
    default:
      return false;
  }
}

bool ScrollByNavTag(QAbstractScrollArea* area, int tag) {
  static const QAbstractSlider::SliderAction actions[] = {
      QAbstractSlider::SliderToMinimum, QAbstractSlider::SliderPageStepSub, QAbstractSlider::SliderPageStepAdd,
      QAbstractSlider::SliderToMaximum};
  if (!area || tag < 0 || tag > 3) return false;
  area->verticalScrollBar()->triggerAction(actions[tag]);
  return true;
}

TNavigator::TNavigator(TNavHost& host) : Host(host), Timer(MakeControlTimer()) {
  // The callback captures this, so the navigator must stay at one address while the timer can
  // fire.
  Timer->OnTimeout = [this] { tmAutoNaviTimer(); };
}

void TNavigator::Navigate(int action) {
  Timer->Stop();
  Host.HideToolInputs();
  FNavAction = action;
  if (action == NavAction::Ref) Host.ResetUpdateLock();
  const int page = Host.PageNo();
  if (page == 0) {
    if (action == NavAction::Ref)
      Host.RebuildTree();
    else if (const int code = ThumbNavCode(action))
      Host.ThumbNavigate(code);
  } else if (page == 1 || page == 2) {
    int i = Host.CurIndex();
    bool move = true;
    switch (action) {
      case NavAction::First:
        i = 0;
        break;
      case NavAction::Back:
        --i;
        break;
      case NavAction::Next:
        // Not in the list: the next stock is the list's first.
        ++i;
        break;
      case NavAction::Last:
        i = Host.ListCount() - 1;
        break;
      case NavAction::Ref:
        Host.RefreshChart();
        if (page == 2) Host.ReopenWebPage();
        move = false;
        break;
      default:  // page back and forward have no meaning here
        move = false;
        break;
    }
    // Steps past either end are dropped, not wrapped: Back from index 0 gives -1, and Last on an
    // empty list gives -1 as well.
    if (move && i >= 0 && i < Host.ListCount()) Host.SelectIndex(i);
  }
  // Asked after the move, so the host's enabled states can reflect the new position. With no turn
  // running, SetAutoNavi(false) returns at once.
  if (AutoNaviCanContinue())
    StartTimer();
  else
    SetAutoNavi(false);
  Host.UpdateLockButton();
}

bool TNavigator::AutoNaviCanContinue() const {
  if (!FAutoNavi) return false;
  if (Host.FirstEnabled() && (FNavAction == NavAction::BackPg || FNavAction == NavAction::Back)) return true;
  return Host.LastEnabled() && (FNavAction == NavAction::Next || FNavAction == NavAction::NextPg);
}

void TNavigator::StartTimer() {
  const int page = Host.PageNo();
  if (page < 0 || page > 2) return;
  Interval = AutoNaviIntervalMs(page, Host.NavInts(page));
  Timer->Start(Interval);
}

void TNavigator::SetAutoNavi(bool on) {
  if (on == FAutoNavi) return;
  FAutoNavi = on;
  Host.RepaintNavi();
  // The timer runs exactly while the page turn is on.
  if (on)
    StartTimer();
  else
    Timer->Stop();
}

void TNavigator::tmAutoNaviTimer() {
  Timer->Stop();
  if (FDestroying || !FAutoNavi) return;
  Navigate(FNavAction);
}

void TNavigator::ActionExecute(int action) {
  // The press that stops a running turn does not also move.
  if (FAutoNavi)
    SetAutoNavi(false);
  else
    Navigate(action);
  Host.HideToolInputs();
}

void TNavigator::ButtonMouseDown(int action, TNavClick click) {
  Host.HideToolInputs();
  if (click == TNavClick::Right) {
    SetNavIntExecute();
    return;
  }
  const bool direction = action == NavAction::BackPg || action == NavAction::Back || action == NavAction::Next ||
                         action == NavAction::NextPg;
  if (click == TNavClick::Double && direction) {
    // The double click's first click has already moved once and set the
    // direction.
    FNavAction = action;
    SetAutoNavi(true);
    return;
  }
  // A double click on First, Ref or Last also comes here and counts as a plain press.
  if (FAutoNavi)
    SetAutoNavi(false);
  else
    Navigate(action);
}

void TNavigator::SetNavIntExecute() {
  if (Host.NavIntPanelVisible()) {
    Host.HideToolInputs();
    return;
  }
  const int page = Host.PageNo();
  if (page < 0 || page > 2) return;
  SetAutoNavi(false);
  Host.ShowNavIntPanel(Host.NavInts(page));
}

bool TNavigator::NavIntValidate(const QString& text) {
  int value = 0;
  if (!ValidNavInt(text, value)) return false;
  const int page = Host.PageNo();
  // An unchanged value still returns true, but nothing is stored and the panel is not hidden here.
  if (page >= 0 && page <= 2 && value != Host.NavInts(page)) {
    Host.SetNavInts(page, value);
    Host.HideToolInputs();
  }
  return true;
}
