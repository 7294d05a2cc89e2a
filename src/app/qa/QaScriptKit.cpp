/*
 * Looks up windows, controls and actions by object name, moves and clicks the pointer through the
 * engine, and puts the program into the state a step starts from. A lookup goes from the quick
 * child search to the indicator panels and then to the main window's late pages, and a name still
 * not found goes into one shared list. The step words turn a found object into a PointTo call. The
 * preparation routines mostly change settings or run actions directly, without showing the
 * pointer, so a step calls them before its visible part.
 */
#include "app/qa/QaScriptKit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>

#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainF.h"
#include "app/qa/QaEngine.h"
#include "app/qa/QaF.h"
#include "app/qa/QaTargets.h"
#include "app/stocktree/MainTree.h"
#include "chartwindow/KBChart.h"
#include "indicatorwindow/ChartIndexA.h"
#include "thumbnailsui/ChartIndexB.h"
#include "controls/buttons/RadioKv.h"
#include "controls/combos/ComboBoxAA.h"
#include "controls/combos/KvComboBox.h"
#include "datastore/settings/Settings.h"

namespace {

// Keeps a name once, at its first miss, so a step run again does not lengthen the list.
void Miss(const QString& name) {
  QStringList& missing = QaMissingNames();
  if (!missing.contains(name)) missing << name;
}

// The indicator panels build a parameter page the first time it shows or
// one of its controls is asked for: a control of a page not built yet is
// reached through the panel, which builds the page.
QObject* PanelControl(QObject* root, const QString& name) {
  const auto tryA = [&name](TChartIndexAF* panel) -> QObject* {
    return panel ? panel->ParamControls().Control(name) : nullptr;
  };
  const auto tryB = [&name](TChartIndexBF* panel) -> QObject* { return panel ? panel->Control(name) : nullptr; };
  // The root is tried itself first, since findChildren returns descendants and would pass over a
  // panel given as the root.
  if (QObject* o = tryA(qobject_cast<TChartIndexAF*>(root))) return o;
  if (QObject* o = tryB(qobject_cast<TChartIndexBF*>(root))) return o;
  for (TChartIndexAF* panel : root->findChildren<TChartIndexAF*>())
    if (QObject* o = tryA(panel)) return o;
  for (TChartIndexBF* panel : root->findChildren<TChartIndexBF*>())
    if (QObject* o = tryB(panel)) return o;
  return nullptr;
}

// Does not record a miss; the callers do, because QaFind tries several windows before a name
// counts as missing.
QObject* FindUnder(QObject* root, const QString& name) {
  if (!root) return nullptr;
  // findChild searches below the root, so a window asked for by its own name has to be compared
  // here.
  if (root->objectName() == name) return root;
  if (QObject* o = root->findChild<QObject*>(name)) return o;
  if (QObject* o = PanelControl(root, name)) return o;
  // The main window makes its trading-record and profit/loss pages at their
  // first use: a control of one not made yet is reached by making them.
  if (auto* main = qobject_cast<TMainF*>(root)) {
    // Comes last because it creates pages; the search is then repeated once over the larger tree.
    main->MakeAllPages();
    return main->findChild<QObject*>(name);
  }
  return nullptr;
}

// The host's MainWindow is a callable that may be unset, so it is tested before it is called.
QWidget* MainWindowOf(TQaEngine& qa) { return qa.Host().MainWindow ? qa.Host().MainWindow() : nullptr; }

QAction* MainAction(TQaEngine& qa, const QString& name) {
  TMainF* main = QaMain(qa);
  QAction* a = main ? main->Actions().Action(name) : nullptr;
  if (!a) Miss(name);
  return a;
}

void Run(TQaEngine& qa, const QString& action) {
  if (QAction* a = MainAction(qa, action)) a->trigger();
}

void RepaintMain(TQaEngine& qa) {
  // repaint() draws at once, where update() would wait for the event loop, so the next pointer
  // move already sees the new state.
  if (QWidget* w = MainWindowOf(qa)) w->repaint();
}

}  // namespace

// ------------------------------------------------------------------ parts

TMainF* QaMain(TQaEngine& qa) { return qobject_cast<TMainF*>(MainWindowOf(qa)); }

QStringList& QaMissingNames() {
  static QStringList names;
  return names;
}

QObject* QaFind(const QString& name) {
  QList<QWidget*> tops = QApplication::topLevelWidgets();
  // The main window first, then the shown windows, then the hidden ones.
  std::stable_sort(tops.begin(), tops.end(), [](QWidget* a, QWidget* b) {
    // Rank 0 is the main window, 1 a shown window, 2 a hidden one. The stable sort keeps Qt's
    // order inside a rank.
    const auto rank = [](QWidget* w) { return qobject_cast<TMainF*>(w) ? 0 : w->isVisible() ? 1 : 2; };
    return rank(a) < rank(b);
  });
  // With the main window ranked first, a name that only a dialog carries still makes the main
  // window create its late pages before the dialog is searched.
  for (QWidget* top : tops)
    if (QObject* o = FindUnder(top, name)) return o;
  Miss(name);
  return nullptr;
}

QObject* QaFindIn(QObject* root, const QString& name) {
  QObject* o = FindUnder(root, name);
  if (!o) Miss(name);
  return o;
}

QAction* QaAction(const QString& name) {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* main = qobject_cast<TMainF*>(top))
      if (QAction* a = main->Actions().Action(name)) return a;
  // The fallback serves actions outside the main window's table. QaFind may have recorded the name
  // already, and Miss does not add it twice.
  if (auto* a = qobject_cast<QAction*>(QaFind(name))) return a;
  Miss(name);
  return nullptr;
}

// ------------------------------------------------------------------ step words

void QaClick(TQaEngine& qa, QObject* comp, int index, int aim) { qa.PointTo(comp, true, index, 1, false, aim); }

// In these step words the number after the index selects the act: 0 moves, 1 is a left click, 2 a
// right click and 4 a blink.
void QaPointAt(TQaEngine& qa, QObject* comp, int index, int aim) { qa.PointTo(comp, false, index, 0, false, aim); }

void QaBlink(TQaEngine& qa, QObject* comp, int index) { qa.PointTo(comp, false, index, 4); }

void QaRightClick(TQaEngine& qa, QObject* comp, int index, int aim) { qa.PointTo(comp, false, index, 2, false, aim); }

void QaClickWhen(TQaEngine& qa, QObject* comp, bool change, int index) {
  if (change)
    QaClick(qa, comp, index);
  else
    QaPointAt(qa, comp, index);
}

bool QaIsOn(QObject* comp) {
  // A button that is not checkable never reports checked, so being held down counts as on too.
  if (auto* b = qobject_cast<QAbstractButton*>(comp)) return b->isChecked() || b->isDown();
  if (auto* a = qobject_cast<QAction*>(comp)) return a->isChecked();
  return false;
}

QWidget* QaButtonOf(QAction* action) {
  // A menu that holds the action is among its associated objects and may be open, so menus are
  // skipped; hidden widgets give the pointer nothing to aim at.
  for (QObject* o : action->associatedObjects())
    if (auto* w = qobject_cast<QWidget*>(o); w && w->isVisible() && !qobject_cast<QMenu*>(w)) return w;
  return nullptr;
}

void QaClickAction(TQaEngine& qa, QAction* action) {
  // A stopped demonstration must not run the action, which the fallback below would otherwise do
  // without the engine's pointer.
  if (!action || qa.Stopped()) return;
  if (QWidget* button = QaButtonOf(action)) {
    QaClick(qa, button);
    return;
  }
  qa.ClickBeep();
  if (action->isEnabled()) action->trigger();
}

void QaClickActionWhen(TQaEngine& qa, QAction* action, bool change) {
  if (!action) return;
  // With no change wanted and no shown button, nothing happens, not even a beep.
  if (change)
    QaClickAction(qa, action);
  else if (QWidget* button = QaButtonOf(action))
    QaPointAt(qa, button);
}

void TreePinWhen(TQaEngine& qa, bool wantPinned) {
  // Already pinned and wanted pinned gives true != true, so the pointer only moves there; any
  // difference gives a click.
  QaClickActionWhen(qa, QaAction(QStringLiteral("actTreePin")), StockListPinned() != wantPinned);
}

void QaJump(TQaEngine& qa, TQaStepSwitches& switches, int qaNo) {
  switches.PointAtNext = false;
  switches.MarkDone = false;
  // The history has to take the current answer before JumpToQA replaces it.
  qa.Qa().PushHistory();
  qa.Qa().JumpToQA(qaNo);
}

// ------------------------------------------------------------------ preparation

bool StockListPinned() { return TreePin; }

void PinStockList(TQaEngine& qa) {
  // Pinning and unpinning run the same action, which flips the state. Without this test a second
  // call would undo the first.
  if (TreePin) return;
  Run(qa, QStringLiteral("actTreePin"));
  RepaintMain(qa);
}

void UnpinStockList(TQaEngine& qa) {
  if (!TreePin) return;
  Run(qa, QStringLiteral("actTreePin"));
  RepaintMain(qa);
}

void ShowMarketPanel(TQaEngine& qa) {
  PinStockList(qa);
  TMainF* main = QaMain(qa);
  // The list gets pinned even when the market panel is already open, as this return comes after
  // it.
  if (!main || main->SijoPanelOpen()) return;
  main->btnExpSijoClick(true);
  RepaintMain(qa);
}

void PinIndexPanel(TQaEngine& qa) {
  // Both flags are assigned, not flipped, so repeated calls end in the same state; they must be
  // set before the action is executed.
  IndexPin = true;
  IndexPinTh = true;
  if (TMainF* main = QaMain(qa)) main->actIndexPinExecute(false);
}

void UnpinIndexPanel(TQaEngine& qa) {
  IndexPin = false;
  IndexPinTh = false;
  if (TMainF* main = QaMain(qa)) main->actIndexPinExecute(false);
}

void TreeOrderIndustry(TQaEngine& qa) {
  if (ColumnGyosh == 0 || ColumnGyosh == 1) Run(qa, QStringLiteral("actColumnGyosh0"));
}

void GoPage(TQaEngine& qa, int page, bool bare) {
  TMainF* main = QaMain(qa);
  if (main && main->PageNo() != page) main->ChangePage(page);
  // Applies also when the page was already current.
  if (bare) {
    UnpinStockList(qa);
    UnpinIndexPanel(qa);
  }
}

void SetColumns(TQaEngine& qa, int count, int pos) {
  // SetColumnCount takes no argument, so the count and position must be stored first.
  ColumnCount = count;
  if (pos >= 0) ColumnPos = pos;
  if (TMainF* main = QaMain(qa)) main->SetColumnCount();
}

void ScrollTreeTo(TQaEngine& /*qa*/, QAbstractItemView* tree, int row) {
  if (!tree || !tree->model()) return;
  QScrollBar* bar = tree->verticalScrollBar();
  // The height of row 0 stands for every row: with 18 pixels, row 12 becomes 216 in pixel mode and
  // stays 12 in item mode. The scroll bar limits the value, so a row near the end may not reach
  // the top.
  const int rowHeight = tree->sizeHintForRow(0);
  // Item-wise scrolling counts rows, pixel-wise counts pixels.
  const int want = tree->verticalScrollMode() == QAbstractItemView::ScrollPerItem ? row : row * rowHeight;
  if (bar->value() == want) return;
  bar->setValue(want);
  tree->viewport()->repaint();
}

void GoChartPage(TQaEngine& qa, bool hideIndex) {
  // Not bare, because that would close the indicator panel whatever hideIndex says.
  GoPage(qa, 1, false);
  UnpinStockList(qa);
  if (hideIndex) UnpinIndexPanel(qa);
  if (TMainF* main = QaMain(qa))
    if (TKBChartF* chart = main->ChartWindow()) chart->SetLayout(2);
}

void EnterTradeLine(TQaEngine& qa, const QString& kind) {
  qa.Pause();
  qa.Keybd(kind);
  qa.KeyBeep();
  qa.Pause();
  qa.TypeText(QStringLiteral("1332"), true);
  qa.KeybdStr(QStringLiteral("1000"), true);
  qa.KeyBeep();
}

void EnterCashLine(TQaEngine& qa, const QString& kind) {
  qa.Pause();
  qa.Keybd(kind);
  qa.KeyBeep();
  qa.Pause();
  // Kinds "5" and "6" enter 1000, other kinds 1000000. Kind "5" thus sends 5, 1000, 0 and Enter.
  const bool small = kind == QLatin1String("5") || kind == QLatin1String("6");
  qa.KeybdStr(small ? QStringLiteral("1000") : QStringLiteral("1000000"), true);
  qa.KeyBeep();
  qa.Pause();
  qa.KeybdStr(QStringLiteral("0"), true);
  qa.KeyBeep();
  qa.Pause();
  qa.Keybd(QStringLiteral("VK_RETURN"));
  qa.KeyBeep();
  qa.Pause();
}

void OpenMainMenu(TQaEngine& qa, int index, const QString& letter) {
  // Returns before the timer is armed, so without a main window no continuation follows.
  TMainF* main = QaMain(qa);
  if (!main) return;
  QMenuBar* bar = main->menuBar();
  qa.PointTo(bar, false, index, 0);
  // Timer 1 runs the continuation on its next tick, inside the menu's loop.
  qa.AwaitForm(nullptr, QString(), 1);
  // The menu is opened as its Alt key opens it: a key the guide posts never
  // passes the window system's shortcut matching, and would land in the
  // focused code box instead.
  if (auto* menu = main->findChild<QMenu*>(QaMenuName(letter))) bar->setActiveAction(menu->menuAction());
  qa.ClickBeep();
}

void EnterLookup(TQaEngine& qa, QObject* combo, const QString& key) {
  // Clicked first so that the combo has the focus when the key is sent.
  QaClick(qa, combo);
  qa.Keybd(key);
  qa.Pause();
  qa.Keybd(QStringLiteral("VK_RETURN"));
  qa.ClickBeep();
}

void PickComboItem(TQaEngine& qa, QComboBox* combo, int item) {
  if (!combo) return;
  QaPointAt(qa, combo);
  combo->showPopup();
  qa.Pause();
  // Setting the index in code does not emit activated(), which is why the pick is reported
  // separately after the list has closed.
  combo->setCurrentIndex(item);
  qa.Pause();
  qa.ClickBeep();
  combo->hidePopup();
  // The selection as the user's pick: the combo's handlers run.
  if (auto* kv = qobject_cast<TKvComboBox*>(combo))
    kv->SelectIndex(item);
  else
    emit combo->activated(item);
}

void MarketComboFirst(TQaEngine& qa) {
  PinStockList(qa);
  TMainF* main = QaMain(qa);
  if (!main) return;
  QComboBox* sijo = main->StockTree().cmbSijo;
  // Item 0 is clicked only when another is current, so repeating the step does not reselect the
  // market.
  if (sijo && sijo->currentIndex() != 0) QaClick(qa, sijo, 0);
}

void ThumbDaily(TQaEngine& qa) {
  // The bar's items are minutes, days, weeks, months (style - 1).
  auto* style = qobject_cast<TRadioKv*>(QaFind(QStringLiteral("rdoThumbStyle")));
  if (style && style->ItemIndex() != 1) QaClick(qa, style, 1);
}
