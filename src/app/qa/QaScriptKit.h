#pragma once
// The words the answers' scripts are written in: the program's parts found
// by their object names, the step words of the answer table ("click X",
// "X when off", "item k", "jump to N") and the preparation routines that
// bring the program into the state an answer starts from (the stock list
// pinned, the indicator panel unpinned, a page current ...).
//
// A script finds every control by name, so that the answers follow the
// windows wherever they are made. A name that no object carries is
// recorded; the tests run every step and show that none was missed.

#include <QObject>
#include <QString>
#include <QStringList>

class QAbstractItemView;
class QAction;
class QComboBox;
class QWidget;
class TMainF;
class TQaEngine;
struct TQaStepSwitches;

// ---- the program's parts

// The main window the engine drives; null when its host has none.
TMainF* QaMain(TQaEngine& qa);
// The object named Name: in the main window first, then in the other
// top-level windows (the shown ones first), the windows themselves
// included; null when none carries it (the name is then recorded).
QObject* QaFind(const QString& name);
// The same inside one window (a dialog a continuation drives).
QObject* QaFindIn(QObject* root, const QString& name);
template <class T>
T* QaFindAs(const QString& name) {
  return qobject_cast<T*>(QaFind(name));
}
// The main window's action of that name; null (recorded) when none.
QAction* QaAction(const QString& name);
// The names looked up and not found since the last clear.
QStringList& QaMissingNames();

// ---- the step words

// "click X" (a left click) and "item k" (Index k of a list, menu, tab set
// or bar); "point at X" moves only; "blink X" outlines it in turn.
void QaClick(TQaEngine& qa, QObject* comp, int index = -1, int aim = 0);
void QaPointAt(TQaEngine& qa, QObject* comp, int index = -1, int aim = 0);
void QaBlink(TQaEngine& qa, QObject* comp, int index = -1);
void QaRightClick(TQaEngine& qa, QObject* comp, int index = -1, int aim = 0);
// "X when off" and "X when on": points at X and clicks it only when Change
// says the click brings the state the step wants, so that a step performed
// twice changes the state once.
void QaClickWhen(TQaEngine& qa, QObject* comp, bool change, int index = -1);
// A checkable button, action or check box: whether it is down or ticked.
bool QaIsOn(QObject* comp);
// The controls the window has as actions only (the stock list's pin, the
// group export ...): "click X" clicks the action's shown button, or else
// gives the click beep and runs the action; "X when off/on" likewise.
QWidget* QaButtonOf(QAction* action);
void QaClickAction(TQaEngine& qa, QAction* action);
void QaClickActionWhen(TQaEngine& qa, QAction* action, bool change);
// "btnTreePin when unpinned" (WantPinned) or "when pinned".
void TreePinWhen(TQaEngine& qa, bool wantPinned);
// "jump to N": the history keeps the answer shown, the guide selects
// question N; the pointer stays and the step button stays raised.
void QaJump(TQaEngine& qa, TQaStepSwitches& switches, int qaNo);

// ---- the preparation routines

// The stock list pinned open or closed (actTreePin when it changes it).
void PinStockList(TQaEngine& qa);
void UnpinStockList(TQaEngine& qa);
bool StockListPinned();
// The stock list pinned and the market settings panel open.
void ShowMarketPanel(TQaEngine& qa);
// Both pin flags of the indicator panels set or cleared, then actIndexPin.
void PinIndexPanel(TQaEngine& qa);
void UnpinIndexPanel(TQaEngine& qa);
// The tree in industry-and-code order when it is in order 0 or 1.
void TreeOrderIndustry(TQaEngine& qa);
// Page 0..4 made current when another is; Bare also closes the stock list
// and the indicator panel.
void GoPage(TQaEngine& qa, int page, bool bare = false);
// The stock list's column count and, when Pos >= 0, its position (0 left,
// 1 below).
void SetColumns(TQaEngine& qa, int count, int pos = -1);
// The tree scrolled so that Row is its top row, and repainted.
void ScrollTreeTo(TQaEngine& qa, QAbstractItemView* tree, int row);
// The chart page with the stock list closed, the indicator panel closed
// when HideIndex, in layout 2.
void GoChartPage(TQaEngine& qa, bool hideIndex);
// One line of the trading page's entry grid: the kind key, code "1332",
// count "1000" (EnterTradeLine); the cash kinds' amount, "0" and Enter
// (EnterCashLine).
void EnterTradeLine(TQaEngine& qa, const QString& kind);
void EnterCashLine(TQaEngine& qa, const QString& kind);
// Points at item Index of the menu bar and opens its menu by its Alt key
// Letter; the continuation runs on the next tick of timer 1.
void OpenMainMenu(TQaEngine& qa, int index, const QString& letter);
// A lookup combo: clicked, Key typed, Enter.
void EnterLookup(TQaEngine& qa, QObject* combo, const QString& key);
// A combo dropped down and its item Item chosen.
void PickComboItem(TQaEngine& qa, QComboBox* combo, int item);
// The stock list pinned and its market combo on item 0.
void MarketComboFirst(TQaEngine& qa);
// The thumbnail page's bar style on days.
void ThumbDaily(TQaEngine& qa);
