// The answers about the chart page: the chart's tool buttons and their
// menus, the indicator settings panel beside the chart, the chart options
// dialog, the drawing window, the memo strip of the page and the replay.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <functional>
#include <vector>

#include "app/mainwindow/MainF.h"
#include "app/qa/QaChartTools.h"
#include "app/qa/QaEngine.h"
#include "app/qa/QaScriptGroups.h"
#include "app/qa/QaScriptKit.h"
#include "app/qa/QaScripts.h"
#include "chart/ChartA.h"
#include "chart/ChartServices.h"
#include "chartview/ChartAWidget.h"
#include "chartview/ChartGestures.h"
#include "chartwindow/KBChart.h"
#include "chartwindow/MySimF.h"
#include "chartwindow/analysis/AnalyzePanels.h"
#include "chartwindow/chartoptions/ChartOptionF.h"
#include "chartwindow/drawingtools/TrendLineF.h"
#include "chartwindow/panels/MemoStrip.h"
#include "components/Dialogs.h"
#include "controls/buttons/RadioKv.h"
#include "controls/edits/KvMaskEdit.h"
#include "datastore/chartsettings/ParamDefaults.h"
#include "datastore/settings/Settings.h"
#include "indicatorwindow/ChartIndexA.h"
#include "indicatorwindow/IdxTree.h"
#include "indicatorwindow/ResultListView.h"

// ------------------------------------------------------------------ the chart's tools

TChartA* QaActiveChart(TQaEngine& qa) {
  // Each layer may be absent: the main window, its chart page or an active chart. Null then comes
  // back without a recorded miss, so callers must test the result.
  TMainF* main = QaMain(qa);
  TKBChartF* page = main ? main->ChartWindow() : nullptr;
  return page ? page->ActiveChart() : nullptr;
}

TChartAWidget* QaActiveChartWidget(TQaEngine& qa) {
  // The cast gives null when the chart's view is some other kind of object, so callers treat that
  // like having no chart.
  TChartA* chart = QaActiveChart(qa);
  return chart ? dynamic_cast<TChartAWidget*>(chart->View()) : nullptr;
}

TChartToolButton* ChartToolButton(TChartAWidget* c, int qaNo) {
  if (!c) return nullptr;
  // Several answers share one button: 43400 and 43420 use different parts of the same menu, 43910
  // falls in the legend range and 46300 in the drawing range. A number outside the cases and
  // ranges gives null, and the step then shows nothing.
  switch (qaNo) {
    case 43000: return c->FBtnCandle;
    case 43100: return c->FBtnScale;
    case 43200: return c->FBtnInvert;
    case 43300: return c->FBtnOld;
    case 43400:
    case 43420: return c->FBtnTrade;
    case 43450: return c->FBtnDiver;
    case 43480: return c->FBtnAnime;
    case 43600: return c->FBtnCross;
    case 43700:
    case 43800: return c->FBtnColor;
    default: break;
  }
  if (qaNo >= 43900 && qaNo <= 44000) return c->FBtnLegend;
  if (qaNo >= 46000 && qaNo <= 46999) return c->FBtnDraw;
  return nullptr;
}

TChartToolButton* ChartToolButton(TQaEngine& qa, int qaNo) { return ChartToolButton(QaActiveChartWidget(qa), qaNo); }

// Steps back by a third of the shown bars, rounded down. With bars 100 to 219 shown, that is 120
// bars, a step of 40 and a new last bar of 179. Fewer than three bars give a step of 0.
int ChartBackEnd(int firstShown, int lastShown) { return lastShown - (lastShown - firstShown + 1) / 3; }

bool ShowChartBack(TChartA& chart) {
  const int end = ChartBackEnd(chart.SIndex, chart.EIndex);
  // The target is checked before anything is drawn, so false means the view is unchanged.
  if (!chart.InDataRange(end, false)) return false;
  chart.ShowKabuka(-1, end, false);
  return true;
}

void DragChartBack(TQaEngine& qa) {
  TMainF* main = QaMain(qa);
  TKBChartF* page = main ? main->ChartWindow() : nullptr;
  if (!page) return;
  // The pointer plays the drag from aim 16 to aim 15 with a beep at either end, but no mouse
  // button is pressed. The chart is moved afterwards by ShowChartBack.
  qa.PointTo(page, false, -1, 0, false, 16);
  qa.ClickBeep();
  qa.PointTo(page, false, -1, 0, false, 15);
  qa.ClickBeep();
  if (TChartA* chart = page->ActiveChart()) ShowChartBack(*chart);
}

QString QaCrosshairHiddenMessage() {
  return QStringLiteral("現在「十字線」を非表示なので、描画できません\n\n描画する為に「十字線」を表示します");
}

bool QaShowCrosshairForDrawing(TChartA& chart) {
  // The value 4 is the hidden state the message speaks of. In other states nothing is shown or
  // changed, and false tells the caller so.
  if (chart.GetValueHLine() != 4) return false;
  // The message comes before the crosshair is switched to 1, since its text announces that change.
  ShowMsg(QaCrosshairHiddenMessage(), mtWarning, {mbYes});
  chart.SetValueHLine(1);
  return true;
}

// The helpers live in a namespace of their own: the group files are built
// together.
namespace qachart {
namespace {

// ------------------------------------------------------------------ common words

using TSw = TQaStepSwitches;

// The kit's own Miss is local to its source file, so the same rule of one entry per name is
// repeated here on the shared list.
void Miss(const QString& name) {
  if (!QaMissingNames().contains(name)) QaMissingNames() << name;
}

TKBChartF* ChartPage(TQaEngine& qa) {
  TMainF* main = QaMain(qa);
  TKBChartF* page = main ? main->ChartWindow() : nullptr;
  // Unlike QaActiveChart, this records the absent page, so a script that cannot start shows up
  // among the missing names.
  if (!page) Miss(QStringLiteral("KBChartF"));
  return page;
}

// The indicator settings panel of the chart page (made when first shown).
TChartIndexAF* IndexPanel(TQaEngine& qa) {
  TKBChartF* page = ChartPage(qa);
  auto* panel = page ? qobject_cast<TChartIndexAF*>(page->IndexPanelWidget()) : nullptr;
  // Recorded only when the page exists; an absent page is already recorded by ChartPage and should
  // not bring a second name.
  if (page && !panel) Miss(QStringLiteral("ChartIndexAF"));
  return panel;
}

// A null root returns null without recording the name, because the missing window was the cause.
// An object found under the name but of another type also gives null, and is not recorded either.
template <class T>
T* In(QObject* root, const char* name) {
  if (!root) return nullptr;
  auto* o = qobject_cast<T*>(QaFindIn(root, QLatin1String(name)));
  return o;
}

// The indicator-mode combo of the main window's chart tool bar (the panel
// has one of the same name).
QComboBox* MainIniMode(TQaEngine& qa) {
  if (TMainF* main = QaMain(qa))
    for (QComboBox* c : main->findChildren<QComboBox*>(QStringLiteral("cmbIniMode"))) {
      bool inPanel = false;
      // Walks up from the combo through its parents until it meets an indicator panel or runs out.
      // A combo with a panel above it belongs to that panel and is passed over.
      for (QObject* p = c->parent(); p && !inPanel; p = p->parent()) inPanel = qobject_cast<TChartIndexAF*>(p);
      if (!inPanel) return c;
    }
  Miss(QStringLiteral("cmbIniMode"));
  return nullptr;
}

// "item k" of a combo: its shown list's item clicked; the pick taken as the
// user's also where the list could not be clicked.
void PickItem(TQaEngine& qa, QComboBox* combo, int item) {
  // An index outside the list is ignored, so a step whose combo holds fewer items leaves the
  // selection alone.
  if (!combo || item < 0 || item >= combo->count()) return;
  QaClick(qa, combo, item);
  // Reached only when the click did not select the item. The handlers then run through
  // activated(), and a click that worked does not run them a second time.
  if (combo->currentIndex() != item) {
    combo->setCurrentIndex(item);
    emit combo->activated(item);
  }
  combo->hidePopup();
}

// The main window's pin of the indicator panel, clicked when that pins
// (On) or unpins it.
void IndexPinWhen(TQaEngine& qa, bool on) {
  QAction* pin = QaAction(QStringLiteral("actIndexPin"));
  if (!pin) return;
  // Copied before the click, which changes IndexPin itself. The setting is read again below to see
  // whether the click arrived.
  const bool pinned = IndexPin;
  if (pinned != on)
    QaClick(qa, pin);
  else
    QaPointAt(qa, pin);
  // The pin as the user's click leaves it, also where the click missed.
  if (IndexPin != on) {
    IndexPin = on;
    if (TMainF* main = QaMain(qa)) main->actIndexPinExecute(false);
  }
}

// The main window's indicator mode 8 when another is chosen.
void IniModeEight(TQaEngine& qa, bool point) {
  QComboBox* mode = MainIniMode(qa);
  if (!mode) return;
  if (point) QaPointAt(qa, mode);
  // Leaves the mode alone when it is already 8, so repeating the step does not run the combo's
  // handlers again.
  if (mode->currentIndex() == 8) return;
  qa.Pause();
  PickItem(qa, mode, 8);
}

// A tool button's menu dropped below it, without the button's own click.
void DropToolMenu(TChartToolButton* b) {
  if (!b || !b->DropdownMenu) return;
  // The hook runs before the menu is shown, so changes it makes to the menu are in place when it
  // opens. popup() returns at once, unlike exec(), which lets the step end while the menu stays
  // open for its continuation.
  if (b->OnPopup) b->OnPopup(b);
  b->DropdownMenu->popup(b->mapToGlobal(QPoint(0, b->height())));
}

QMenu* ToolMenu(TQaEngine& qa, int qaNo) {
  TChartToolButton* b = ChartToolButton(qa, qaNo);
  return b ? b->DropdownMenu.data() : nullptr;
}

bool MenuItemOn(QMenu* menu, int item) {
  // The index counts actions(), separators included, as the item numbers in the tables below do. A
  // null menu or an index outside it counts as not ticked.
  const QList<QAction*> items = menu ? menu->actions() : QList<QAction*>();
  return item >= 0 && item < items.size() && items[item]->isChecked();
}

// Item Item of the open menu: clicked, or only pointed at (which closes it).
void MenuItem(TQaEngine& qa, QMenu* menu, int item, bool click = true) {
  if (!menu) return;
  if (click)
    QaClick(qa, menu, item);
  else
    QaPointAt(qa, menu, item);
  // Pointing alone leaves a menu open, and so does a click that missed. Left open it would take
  // the input of the next step.
  if (menu->isVisible()) menu->close();
}

// With no window and no name to wait for, the continuation runs on the next tick of timer 1.
// Callers arm it before opening a menu, as code after the opening may not run until the menu
// closes.
void ArmT1(TQaEngine& qa) { qa.AwaitForm(nullptr, QString(), 1); }

void ThreeUps(TQaEngine& qa) {
  // Stopped() is tested in each round so that a break takes effect between key presses. The keys
  // go to the focused edit, so the caller clicks it first.
  for (int i = 0; i < 3 && !qa.Stopped(); ++i) {
    qa.Pause();
    qa.Keybd(QStringLiteral("VK_UP"));
    qa.ClickBeep();
  }
}

// ------------------------------------------------------------------ the indicator tree

// Catalogue rows the answers scroll to.
constexpr int RowIchimoku = 12;
// These numbers index both the panel's Rows() and the tree's nodes, so they must change together
// with the catalogue's order. The two divergence groups take rows 0 to 2 and 3 to 5, the first of
// each being its main row.
constexpr int RowRsi = 158;
constexpr int RowTrendDiver = 0;
constexpr int RowSecondDiver = 3;

TIdxTree* Tree(TChartIndexAF* panel) {
  if (!panel) return nullptr;
  // A null panel was recorded when it was looked up; only a panel without its tree adds a name
  // here.
  if (!panel->IdxTree) Miss(QStringLiteral("IdxTree"));
  return panel->IdxTree;
}

void CollapseTree(TChartIndexAF* panel) {
  if (TIdxTree* t = Tree(panel)) t->ExpandTree(2);
}

// The tree scrolled so that catalogue row Row is its top row (its group
// opened), after pointing at the scroll bar.
void ScrollToRow(TQaEngine& qa, TChartIndexAF* panel, int row) {
  TIdxTree* tree = Tree(panel);
  if (!tree) return;
  QaPointAt(qa, tree, 0, 9);
  qa.Pause();
  const QModelIndex node = tree->FindNodeByRow(row);
  // scrollTo also opens a closed group above the row. Near the end of the list the row stays lower
  // than the top, which is why clicks compute its place again through ShownIndex.
  if (node.isValid()) tree->scrollTo(node, QAbstractItemView::PositionAtTop);
  tree->viewport()->repaint();
  qa.ClickBeep();
  qa.Pause();
}

// The place among the shown rows of catalogue row Row; -1 when not shown.
int ShownIndex(TIdxTree* tree, int row) {
  if (!tree) return -1;
  const QModelIndex node = tree->FindNodeByRow(row);
  if (!node.isValid()) return -1;
  // Must come before visualRect, which gives no usable rectangle for a row inside a closed group.
  tree->scrollTo(node);
  const QRect r = tree->visualRect(node);
  const int h = tree->sizeHintForRow(0);
  if (!r.isValid() || h <= 0) return -1;
  // Takes the row's middle, so a row partly scrolled off still gets its own number. With rows 20
  // high, a top of 60 gives 70 / 20 = 3, and a top of -4 gives 6 / 20 = 0. This relies on rows of
  // equal height.
  return (r.top() + r.height() / 2) / h;
}

// The aim chooses the part of the row: 2 and 3 the check boxes of a main row and a sub-row, 4 the
// label, 5 and 6 the buy and sell cells, 7 and 8 the optimise cell. A missing tree or a row that
// cannot be shown gives index -1, and the call does nothing.
void ClickRow(TQaEngine& qa, TChartIndexAF* panel, int row, int aim, bool click = true) {
  TIdxTree* tree = Tree(panel);
  const int index = ShownIndex(tree, row);
  if (index < 0) return;
  if (click)
    QaClick(qa, tree, index, aim);
  else
    QaPointAt(qa, tree, index, aim);
}

// The row is used as an index without a range check, so it must be a valid catalogue row.
bool RowShown(TChartIndexAF* panel, int row) { return panel && panel->Rows()[row].Shown; }

// The row's check box clicked to turn its item On (or off): the box taken
// as ticked by the user also where the click did not reach it.
void CheckRow(TQaEngine& qa, TChartIndexAF* panel, int row, int aim, bool on) {
  ClickRow(qa, panel, row, aim);
  TIdxTree* tree = Tree(panel);
  // The panel's own state decides whether the click worked, not the tick in the tree. If it
  // already matches, the handler must not run again.
  if (!tree || RowShown(panel, row) == on) return;
  const QModelIndex node = tree->FindNodeByRow(row);
  // The tick may have changed although the panel's state did not, so it is set only where it
  // differs. The handler is called in either case, to bring the panel into line.
  if (node.isValid() && tree->NodeChecked(node) != on) tree->SetNodeChecked(node, on);
  if (tree->OnChecked) tree->OnChecked(row, on);
}

// The row on its label when its item is shown, else on its check box.
void ShowRow(TQaEngine& qa, TChartIndexAF* panel, int row, int boxAim = 2) {
  // An item already shown gets a click on its label, because a click on its box would turn it off
  // when the step is repeated.
  if (RowShown(panel, row))
    ClickRow(qa, panel, row, 4);
  else
    CheckRow(qa, panel, row, boxAim, true);
}

// The row's buy cell (Aim 5) or sell cell (Aim 6) when it is off (On false)
// or on.
void CellWhen(TQaEngine& qa, TChartIndexAF* panel, int row, int aim, bool wantOn) {
  if (!panel) return;
  const TTreeRowState& s = panel->Rows()[row];
  // Taken as a copy before the click, since s refers to the live row state that the click changes.
  const bool on = aim == 5 ? s.BuyOn : s.SellOn;
  ClickRow(qa, panel, row, aim, on != wantOn);
  // The cell pressed as the user's press also where the click missed it.
  const TTreeRowState& now = panel->Rows()[row];
  TIdxTree* tree = Tree(panel);
  // A press the click failed to make is passed to the handler with 1 for buy and 2 for sell. For
  // aim 5 with the buy cell off and wanted on, the click is tried first, and OnCellPressed(row, 1)
  // follows only if BuyOn is still false.
  if ((aim == 5 ? now.BuyOn : now.SellOn) != wantOn && tree && tree->OnCellPressed)
    tree->OnCellPressed(row, aim == 5 ? 1 : 2);
}

QWidget* PanelControl(TChartIndexAF* panel, const char* name) { return In<QWidget>(panel, name); }

void ClickDef(TQaEngine& qa, TChartIndexAF* panel) {
  // The panel's own pointer is preferred; the lookup by name is the way round when it is not set,
  // and records the name if that fails too.
  if (panel) QaClick(qa, panel->btnDef ? panel->btnDef : PanelControl(panel, "btnDef"));
}

bool PanelShown(TChartIndexAF* panel) { return panel && panel->isVisible(); }

// Step 1 of the signal answers: mode 8, the panel pinned.
void ModeAndPin(TQaEngine& qa) {
  // Both calls compare with the current state first, so running the step again leaves the mode and
  // the pin as they are.
  IniModeEight(qa, false);
  IndexPinWhen(qa, true);
  qa.Pause();
}

// Step 2 of the RSI answers: the RSI row shown with its buy and sell cells.
void RsiRow(TQaEngine& qa, bool cells) {
  TChartIndexAF* panel = IndexPanel(qa);
  if (!PanelShown(panel)) return;
  CollapseTree(panel);
  ScrollToRow(qa, panel, RowRsi);
  // The item is shown before its cells are pressed. With cells false the routine stops here, which
  // is what the splitter answers use.
  ShowRow(qa, panel, RowRsi);
  if (!cells) return;
  qa.Pause();
  CellWhen(qa, panel, RowRsi, 5, true);
  qa.Pause();
  CellWhen(qa, panel, RowRsi, 6, true);
}

// An edit of the panel clicked, then three times its value up.
void EditUp(TQaEngine& qa, const char* name) {
  TChartIndexAF* panel = IndexPanel(qa);
  // The click puts the focus into the edit, where the three Up keys are to arrive. PanelControl
  // builds the edit's page if it does not exist yet.
  QaClick(qa, PanelControl(panel, name));
  ThreeUps(qa);
}

// ------------------------------------------------------------------ the line style dialog

// Opens the line style dialog by a button of the panel; its continuation
// picks a line style (or a colour), the defaults, and closes it.
void OpenLineDialog(TQaEngine& qa, const char* button) {
  TChartIndexAF* panel = IndexPanel(qa);
  QWidget* b = PanelControl(panel, button);
  if (!b) return;
  // Armed before the click, so the continuation is already waiting when the dialog opens, even if
  // the click does not return until the dialog closes.
  qa.AwaitForm(nullptr, QStringLiteral("ChartLineF"), 1);
  QaClick(qa, b);
}

void LineDialogContinuation(TQaEngine& qa, const char* first) {
  QWidget* dlg = TQaEngine::FindForm(QStringLiteral("ChartLineF"));
  if (!dlg) return;
  // The first name is the style button or colour shape to try. The dialog's own default button
  // then follows, before it is closed, so the choice made for show does not stay. The names are
  // searched inside the dialog because the panel has a btnDef as well.
  QaClick(qa, QaFindIn(dlg, QLatin1String(first)));
  qa.Pause();
  QaClick(qa, QaFindIn(dlg, QStringLiteral("btnDef")));
  qa.Pause();
  QaClick(qa, QaFindIn(dlg, QStringLiteral("btnClose")));
}

// ------------------------------------------------------------------ the chart options dialog

void OpenChartOptions(TQaEngine& qa) { OpenMainMenu(qa, 9, QStringLiteral("O")); }

void ChartOptionsMenu(TQaEngine& qa) {
  // Second stage of three: the step opened the menu and armed timer 1, this stage arms timer 2 for
  // the dialog and clicks the menu item, and the tour runs once the dialog is there. Timer 2 has
  // to be armed before the click that opens the dialog.
  qa.AwaitForm(nullptr, QStringLiteral("KvChartOpF"), 2);
  qa.ClickMenuItem(QStringLiteral("O"), QStringLiteral("C"));
}

void ChartOptionsTour(TQaEngine& qa, int qaNo) {
  auto* dlg = qobject_cast<TKvChartOpF*>(TQaEngine::FindForm(QStringLiteral("KvChartOpF")));
  if (!dlg) return;
  auto* style = qobject_cast<QButtonGroup*>(QaFindIn(dlg, QStringLiteral("rdgStyle")));
  if (style) {
    QaClick(qa, style->button(2));
    if (qaNo == 47700 && style->button(3)) {
      // Checking a button in code does not emit its click, so the dialog's handler is called by
      // hand to make the dialog follow the choice.
      style->button(3)->setChecked(true);
      dlg->rdgStyleClick();
    }
  }
  // The three answers about tab 0 are named here and the rest go to tab 1. The names blinked below
  // must lie on the chosen tab, so a new answer needs an entry in both places.
  const bool firstTab = qaNo == 41800 || qaNo == 47000 || qaNo == 47100;
  QaClick(qa, QaFindIn(dlg, QStringLiteral("pgcOption")), firstTab ? 0 : 1);
  qa.Redraw();
  // Drawn at once, so that the new tab is on the screen before its controls are outlined.
  dlg->repaint();
  qa.Pause();
  QStringList blink;
  switch (qaNo) {
    case 41800:
    case 47000: blink = {QStringLiteral("tbsIndex")}; break;
    case 47100: blink = {QStringLiteral("chkKaDkWE"), QStringLiteral("chkAnWtWE"), QStringLiteral("chkPFWE")}; break;
    case 47200: blink = {QStringLiteral("MarginVE"), QStringLiteral("RMarginE")}; break;
    case 47300: blink = {QStringLiteral("IchiMarginE")}; break;
    // Serves both 47600 and 47700.
    default: blink = {QStringLiteral("chkMinimum0")}; break;
  }
  for (const QString& name : blink) QaBlink(qa, QaFindIn(dlg, name));
  qa.Pause();
  // The button is pointed at and not clicked, so the dialog stays open for the user to look at.
  QaPointAt(qa, QaFindIn(dlg, QStringLiteral("btnCancel")));
}

void FillChartOptions(TQaScripts& s) {
  for (int qaNo : {41800, 47000, 47100, 47200, 47300, 47600, 47700}) {
    // The number is captured by value because the script runs long after this loop has ended.
    s.AddStep(qaNo, 1, [qaNo](TQaEngine& qa, TSw&) {
      // 41800 keeps the indicator panel as it is and sets layout 2; the other answers close both
      // side panels and leave the layout alone.
      if (qaNo == 41800)
        GoChartPage(qa, false);
      else
        GoPage(qa, 1, true);
      OpenChartOptions(qa);
    });
    s.AddContinuation(1, qaNo, 1, [](TQaEngine& qa, TSw&) { ChartOptionsMenu(qa); });
    s.AddContinuation(2, qaNo, 1, [qaNo](TQaEngine& qa, TSw&) { ChartOptionsTour(qa, qaNo); });
  }
  s.AddStep(41800, 3, [](TQaEngine& qa, TSw&) {
    GoChartPage(qa, false);
    IndexPinWhen(qa, true);
  });
  s.AddStep(41800, 4, [](TQaEngine& qa, TSw&) {
    GoChartPage(qa, false);
    IndexPinWhen(qa, false);
  });
  // The chart options dialog shown, the pointer left on its cancel button.
  s.AddStep(95200, 3, [](TQaEngine& qa, TSw&) { OpenChartOptions(qa); });
  s.AddContinuation(1, 95200, 3, [](TQaEngine& qa, TSw&) { ChartOptionsMenu(qa); });
  s.AddContinuation(2, 95200, 3, [](TQaEngine& qa, TSw&) {
    QWidget* dlg = TQaEngine::FindForm(QStringLiteral("KvChartOpF"));
    if (!dlg) return;
    auto* cancel = qobject_cast<QWidget*>(QaFindIn(dlg, QStringLiteral("btnCancel")));
    // With a widget and timer 0 the call is used for its result: the pointer moves only when the
    // engine reports the button ready.
    if (cancel && qa.AwaitForm(cancel, QString(), 0)) QaPointAt(qa, cancel);
  });
}

// ------------------------------------------------------------------ the indicator panel answers

// Steps from 3 on of 42000, 42500 and 42600: the panel pinned, the tree
// collapsed and scrolled to the Ichimoku row (clicked on step 3).
TChartIndexAF* IchimokuRow(TQaEngine& qa, int step) {
  PinIndexPanel(qa);
  TChartIndexAF* panel = IndexPanel(qa);
  // Null tells the caller to skip the rest of its step; ClickDef accepts it as it stands.
  if (!PanelShown(panel)) return nullptr;
  CollapseTree(panel);
  ScrollToRow(qa, panel, RowIchimoku);
  // Other steps only bring the row into view, so they do not click its label or change its tick.
  if (step == 3) ShowRow(qa, panel, RowIchimoku);
  return panel;
}

void FillIchimokuScripts(TQaScripts& s) {
  for (int qaNo : {42000, 42500, 42600}) {
    s.AddStep(qaNo, 1, [](TQaEngine& qa, TSw&) {
      GoChartPage(qa, false);
      IniModeEight(qa, true);
    });
    s.AddStep(qaNo, 2, [](TQaEngine& qa, TSw&) {
      GoChartPage(qa, false);
      IndexPinWhen(qa, true);
    });
    s.AddStep(qaNo, 3, [](TQaEngine& qa, TSw&) {
      GoChartPage(qa, false);
      IchimokuRow(qa, 3);
    });
  }
  for (int step : {4, 5})
    s.AddStep(42000, step, [step](TQaEngine& qa, TSw&) {
      GoChartPage(qa, false);
      // Uses the buy cell two rows below the main row, which is row 14. Step 4 wants it on and
      // step 5 wants it off.
      if (TChartIndexAF* panel = IchimokuRow(qa, step)) CellWhen(qa, panel, RowIchimoku + 2, 5, step == 4);
    });
  s.AddStep(42000, 6, [](TQaEngine& qa, TSw&) {
    GoChartPage(qa, false);
    ClickDef(qa, IchimokuRow(qa, 6));
  });
  s.AddStep(42500, 4, [](TQaEngine& qa, TSw&) {
    GoChartPage(qa, false);
    TChartIndexAF* panel = IchimokuRow(qa, 4);
    auto* edit = qobject_cast<TKvMaskEdit*>(PanelControl(panel, "IchiC3E"));
    // Also covers a null panel, as the lookup then gives no edit; the panel may be used below for
    // that reason.
    if (!edit) return;
    QaPointAt(qa, edit);
    edit->SetValue(-20);
    // The value is set in code and not typed, so the panel is told to take it over as it would a
    // change by the user.
    panel->ApplyChange(edit);
  });
  s.AddStep(42500, 5, [](TQaEngine& qa, TSw&) {
    GoChartPage(qa, false);
    ClickDef(qa, IchimokuRow(qa, 5));
  });
  // The Ichimoku page's first line button and its band (cloud) colour.
  s.AddStep(42600, 4, [](TQaEngine& qa, TSw&) {
    GoChartPage(qa, false);
    if (IchimokuRow(qa, 4)) OpenLineDialog(qa, "btnLinePen8");
  });
  // Steps 4 and 6 both use timer 1. The step number in the key keeps their continuations apart,
  // and so each picks its own control in the same dialog.
  s.AddContinuation(1, 42600, 4, [](TQaEngine& qa, TSw&) { LineDialogContinuation(qa, "btnLine4"); });
  s.AddStep(42600, 6, [](TQaEngine& qa, TSw&) {
    GoChartPage(qa, false);
    if (IchimokuRow(qa, 6)) OpenLineDialog(qa, "btnBandColor8");
  });
  s.AddContinuation(1, 42600, 6, [](TQaEngine& qa, TSw&) { LineDialogContinuation(qa, "Shape9"); });
}

void FillRsiScripts(TQaScripts& s) {
  for (int qaNo : {42100, 42150, 42200, 42210, 42220}) {
    s.AddStep(qaNo, 1, [](TQaEngine& qa, TSw&) {
      GoChartPage(qa, false);
      ModeAndPin(qa);
    });
  }
  for (int qaNo : {42100, 42150, 42200}) {
    s.AddStep(qaNo, 2, [](TQaEngine& qa, TSw&) {
      GoChartPage(qa, false);
      RsiRow(qa, true);
    });
  }
  for (int qaNo : {42100, 42150})
    s.AddStep(qaNo, 6, [](TQaEngine& qa, TSw&) {
      GoChartPage(qa, false);
      ClickDef(qa, IndexPanel(qa));
    });
  s.AddStep(42100, 3, [](TQaEngine& qa, TSw&) {
    GoChartPage(qa, false);
    TChartIndexAF* panel = IndexPanel(qa);
    // The pointer goes to the box either way, but clicks only when it is unticked, so the box ends
    // up ticked.
    if (panel && panel->chkSim) QaClickWhen(qa, panel->chkSim, !panel->chkSim->isChecked());
  });
  for (int step : {4, 5})
    s.AddStep(42100, step, [step](TQaEngine& qa, TSw&) {
      GoChartPage(qa, false);
      TChartIndexAF* panel = IndexPanel(qa);
      if (!panel) return;
      QaBlink(qa, PanelControl(panel, "SimRs1UE"));
      QaBlink(qa, PanelControl(panel, "SimRs1kE"));
      qa.Pause();
      // Step 4 clicks when the box is ticked and so clears it; step 5 clicks when it is clear and
      // so ticks it. Run in order, they show both states.
      if (panel->chkFit) QaClickWhen(qa, panel->chkFit, panel->chkFit->isChecked() == (step == 4));
    });
  s.AddStep(42150, 3, [](TQaEngine& qa, TSw&) {
    GoChartPage(qa, false);
    TChartIndexAF* panel = IndexPanel(qa);
    // Clears the box before steps 4 and 5 raise the two values by hand.
    if (panel && panel->chkFit) QaClickWhen(qa, panel->chkFit, panel->chkFit->isChecked());
  });
  s.AddStep(42150, 4, [](TQaEngine& qa, TSw&) {
    GoChartPage(qa, false);
    EditUp(qa, "SimRs1kE");
  });
  s.AddStep(42150, 5, [](TQaEngine& qa, TSw&) {
    GoChartPage(qa, false);
    EditUp(qa, "SimRs1UE");
  });
  s.AddStep(42200, 3, [](TQaEngine& qa, TSw&) {
    GoChartPage(qa, false);
    EditUp(qa, "Rsi1E");
  });
  s.AddStep(42200, 4, [](TQaEngine& qa, TSw&) {
    GoChartPage(qa, false);
    EditUp(qa, "Rsi2E");
  });
  s.AddStep(42200, 5, [](TQaEngine& qa, TSw&) {
    GoChartPage(qa, false);
    TChartIndexAF* panel = IndexPanel(qa);
    if (!panel) return;
    QaBlink(qa, panel->KaiL);
    QaBlink(qa, panel->UriL);
    qa.Pause();
    // The price the signals trade at: its second choice.
    QObject* price = QaFindIn(panel, QStringLiteral("rdgSimPrice"));
    QWidget* second = nullptr;
    // The name may belong to a button group or to a widget holding the buttons. A group is asked
    // for id 1, a widget for the second button among its descendants. With fewer than two buttons
    // nothing is clicked.
    if (auto* group = qobject_cast<QButtonGroup*>(price))
      second = group->button(1);
    else if (auto* w = qobject_cast<QWidget*>(price)) {
      const QList<QAbstractButton*> buttons = w->findChildren<QAbstractButton*>();
      second = buttons.size() > 1 ? buttons[1] : nullptr;
    }
    if (second) QaClick(qa, second);
  });
  s.AddStep(42200, 7, [](TQaEngine& qa, TSw&) {
    GoChartPage(qa, false);
    ClickDef(qa, IndexPanel(qa));
  });

  // The optimiser opened on the RSI row's signal; its window stays open
  // with the pointer on its close button.
  for (int qaNo : {42210, 42220}) {
    s.AddStep(qaNo, 2, [qaNo](TQaEngine& qa, TSw&) {
      GoChartPage(qa, false);
      TChartIndexAF* panel = IndexPanel(qa);
      if (!PanelShown(panel)) return;
      CollapseTree(panel);
      TIdxTree* tree = Tree(panel);
      QaPointAt(qa, tree, 0, 9);
      qa.Pause();
      const QModelIndex node = tree->FindNodeByRow(RowRsi);
      if (node.isValid()) tree->scrollTo(node, QAbstractItemView::PositionAtTop);
      qa.ClickBeep();
      // Armed before the press and release are handed to the tree's handlers, so the wait is in
      // place when the window opens.
      qa.AwaitForm(nullptr, QStringLiteral("CalcIndexF"), 1);
      // The row's optimise cell: pointed at, then pressed and released as
      // the tree takes a click on it.
      ClickRow(qa, panel, RowRsi, qaNo == 42210 ? 7 : 8, false);
      qa.ClickBeep();
      if (tree->OnCellPressed) tree->OnCellPressed(RowRsi, 4);
      if (tree->OnOptReleased) tree->OnOptReleased(RowRsi);
    });
    s.AddContinuation(1, qaNo, 2, [](TQaEngine& qa, TSw& sw) {
      QWidget* form = TQaEngine::FindForm(QStringLiteral("CalcIndexF"));
      auto* close = form ? qobject_cast<QWidget*>(QaFindIn(form, QStringLiteral("btnClose"))) : nullptr;
      if (close && qa.AwaitForm(close, QString(), 0)) QaPointAt(qa, close);
      // Set even when the window was not found, so the pointer does not move on to the next step
      // button in that case either.
      sw.PointAtNext = false;
    });
  }
  s.AddStep(42210, 3, [](TQaEngine& qa, TSw&) {
    GoChartPage(qa, false);
    ClickDef(qa, IndexPanel(qa));
  });
  s.AddStep(42220, 5, [](TQaEngine& qa, TSw&) {
    GoChartPage(qa, false);
    ClickDef(qa, IndexPanel(qa));
  });
}

// 42250: the divergence rows turned on and off with their sub-rows.
void FillDivergenceScripts(TQaScripts& s) {
  // Each step starts from the same state and may be run by itself: chart page, panel pinned, mode
  // 8. The scripts capture this helper by value, as they outlive the function that defines it.
  const auto before = [](TQaEngine& qa) {
    GoChartPage(qa, false);
    PinIndexPanel(qa);
    IniModeEight(qa, false);
    TChartIndexAF* panel = IndexPanel(qa);
    return PanelShown(panel) ? panel : nullptr;
  };
  s.AddStep(42250, 1, [before](TQaEngine& qa, TSw&) {
    TChartIndexAF* panel = before(qa);
    if (!panel) return;
    CollapseTree(panel);
    ScrollToRow(qa, panel, RowRsi);
    ShowRow(qa, panel, RowRsi);
  });
  // The group's first row on (2, 5), its sub-rows on (3, 6), all off (4).
  const auto rowOn = [](TQaEngine& qa, TChartIndexAF* panel, int row) { ShowRow(qa, panel, row); };
  const auto subRowsOn = [](TQaEngine& qa, TChartIndexAF* panel, int first) {
    // The two rows after the main row: 1 and 2 for the first group, 4 and 5 for the second. Their
    // boxes are hit with aim 3, where a main row uses aim 2.
    for (int row : {first + 1, first + 2}) {
      if (RowShown(panel, row))
        ClickRow(qa, panel, row, 4);
      else
        CheckRow(qa, panel, row, 3, true);
    }
  };
  s.AddStep(42250, 2, [before, rowOn](TQaEngine& qa, TSw&) {
    TChartIndexAF* panel = before(qa);
    if (!panel) return;
    ScrollToRow(qa, panel, RowTrendDiver);
    rowOn(qa, panel, RowTrendDiver);
  });
  s.AddStep(42250, 3, [before, subRowsOn](TQaEngine& qa, TSw&) {
    if (TChartIndexAF* panel = before(qa)) subRowsOn(qa, panel, RowTrendDiver);
  });
  s.AddStep(42250, 4, [before](TQaEngine& qa, TSw&) {
    TChartIndexAF* panel = before(qa);
    if (!panel) return;
    for (int row : {RowTrendDiver, RowTrendDiver + 1, RowTrendDiver + 2}) {
      // The state is read again for each row, so a sub-row that went off together with the main
      // row gets just a click on its label and is not switched back on.
      if (RowShown(panel, row))
        CheckRow(qa, panel, row, row == RowTrendDiver ? 2 : 3, false);
      else
        ClickRow(qa, panel, row, 4);
    }
  });
  s.AddStep(42250, 5, [before, rowOn](TQaEngine& qa, TSw&) {
    TChartIndexAF* panel = before(qa);
    if (!panel) return;
    ScrollToRow(qa, panel, RowSecondDiver);
    rowOn(qa, panel, RowSecondDiver);
  });
  s.AddStep(42250, 6, [before, subRowsOn](TQaEngine& qa, TSw&) {
    if (TChartIndexAF* panel = before(qa)) subRowsOn(qa, panel, RowSecondDiver);
  });
  s.AddStep(42250, 7, [before](TQaEngine& qa, TSw&) { ClickDef(qa, before(qa)); });
}

void FillPanelToolScripts(TQaScripts& s) {
  // 42300: the panel's defaults, by its button and by its menu.
  s.AddStep(42300, 1, [](TQaEngine& qa, TSw&) {
    GoChartPage(qa, false);
    PinIndexPanel(qa);
    ClickDef(qa, IndexPanel(qa));
  });
  s.AddStep(42300, 4, [](TQaEngine& qa, TSw&) {
    GoChartPage(qa, false);
    PinIndexPanel(qa);
    TChartIndexAF* panel = IndexPanel(qa);
    if (!panel || !panel->btnDef) return;
    // Armed ahead of the click, since the menu may open inside it. The check below relies on this
    // timer: once it is no longer active the continuation has run, and a menu opened then would
    // have nothing left to close it.
    ArmT1(qa);
    qa.PointTo(panel->btnDef, true, -1, 1, false, 1);
    // The button's drop-down part shows its menu; where the click did not
    // open it (its continuation has not run), it is dropped here.
    if (panel->popDef && !panel->popDef->isVisible() && qa.Qa().CommandTimer(1)->isActive())
      panel->popDef->popup(panel->btnDef->mapToGlobal(QPoint(0, panel->btnDef->height())));
  });
  s.AddContinuation(1, 42300, 4, [](TQaEngine& qa, TSw&) {
    TChartIndexAF* panel = IndexPanel(qa);
    if (panel && panel->popDef) MenuItem(qa, panel->popDef, 1);
  });

  // 42340, 42360: the panel's tabs and the result list's sorting.
  const auto toTab = [](TQaEngine& qa, TChartIndexAF* panel, int tab) {
    if (!panel || !panel->TabControl) return;
    QaPointAt(qa, panel->TabControl, tab);
    qa.Pause();
    // The tab is changed through the panel, not by a click, so it changes even if the pointer
    // misses the tab.
    panel->SetTab(tab);
  };
  const auto before = [](TQaEngine& qa) {
    GoChartPage(qa, false);
    // Pins the panel only when it is not shown at all; a panel that is open without being pinned
    // keeps its state.
    if (TMainF* main = QaMain(qa); main && !main->ChartIndexShown()) PinIndexPanel(qa);
    return IndexPanel(qa);
  };
  for (int step = 1; step <= 6; ++step)
    s.AddStep(42340, step, [step, toTab, before](TQaEngine& qa, TSw&) { toTab(qa, before(qa), step - 1); });
  const auto resultTab = [toTab, before](TQaEngine& qa) {
    TChartIndexAF* panel = before(qa);
    // Goes to tab 2 only from another tab, which spares the pointer move between the sorting
    // steps.
    if (panel && panel->TabControl && panel->TabControl->currentIndex() != 2) toTab(qa, panel, 2);
    return panel;
  };
  const std::pair<int, const char*> sorts[] = {{1, "Column1L"}, {2, "Column2L"}, {3, "Column5L"}};
  for (const auto& sort : sorts)
    s.AddStep(42360, sort.first, [resultTab, name = sort.second](TQaEngine& qa, TSw&) {
      TChartIndexAF* panel = resultTab(qa);
      QObject* label = panel ? QaFindIn(panel, QLatin1String(name)) : nullptr;
      if (!label) return;
      QaPointAt(qa, label);
      qa.Pause();
      auto* list = dynamic_cast<TResultListView*>(QaFindIn(panel, QStringLiteral("lvResult")));
      // The column is the digit after the six letters of "Column": "Column5L" gives 5. Step 3
      // therefore sorts by column 5, and renaming a label would change the column sorted.
      const int column = QString::fromLatin1(name).mid(6, 1).toInt();
      if (list) list->SortResults(column);
    });
  s.AddStep(42360, 6, [resultTab](TQaEngine& qa, TSw&) { ClickDef(qa, resultTab(qa)); });
  s.AddStep(42360, 7, [toTab, before](TQaEngine& qa, TSw&) { toTab(qa, before(qa), 1); });

  // 42400, 42450: the pane splitters dragged, and the pane heights menu.
  for (int qaNo : {42400, 42450}) {
    s.AddStep(qaNo, 1, [](TQaEngine& qa, TSw&) {
      GoChartPage(qa, false);
      ModeAndPin(qa);
      RsiRow(qa, false);
      qa.Pause();
    });
    const QString from = qaNo == 42400 ? QStringLiteral("VSplit1s") : QStringLiteral("VSplitAs");
    const QString to = qaNo == 42400 ? QStringLiteral("VSplit1e") : QStringLiteral("VSplitAe");
    for (int step : {2, 5})
      s.AddStep(qaNo, step, [from, to](TQaEngine& qa, TSw&) {
        GoChartPage(qa, false);
        // Goes to the start before the button is pressed, then to the end while it is held. The
        // release must follow, or the button would stay down for the next step.
        qa.DragTo(from, false);
        qa.ClickBeep();
        qa.MouseDown();
        qa.Pause();
        qa.DragTo(to, true);
        qa.MouseUp();
        qa.ClickBeep();
        qa.Pause();
      });
    // Pairs of step and menu item: step 3 takes item 3, step 4 item 1, step 6 item 3 and step 7
    // item 0. Steps 2 and 5 are the drags above.
    for (const auto& pick : {std::pair{3, 3}, {4, 1}, {6, 3}, {7, 0}}) {
      const int step = pick.first, item = pick.second;
      s.AddStep(qaNo, step, [](TQaEngine& qa, TSw&) {
        GoChartPage(qa, false);
        qa.DragTo(QStringLiteral("PopVSplit"), true);
        qa.Pause();
        qa.ClickBeep();
        ArmT1(qa);
        qa.MouseDown(Qt::RightButton);
        qa.MouseUp(Qt::RightButton);
      });
      s.AddContinuation(1, qaNo, step, [item](TQaEngine& qa, TSw&) {
        TChartAWidget* chart = QaActiveChartWidget(qa);
        QMenu* heights = chart ? chart->FPopHeight.data() : nullptr;
        if (!heights) return;
        // Opened at the pointer when the right click did not bring it up. The item is then chosen
        // only after WaitPopup confirms that the menu is there.
        if (!heights->isVisible()) heights->popup(qa.Pointer());
        if (qa.WaitPopup(heights)) MenuItem(qa, heights, item);
      });
    }
  }
}

// 43950 .. 43970: the panel's diary strip on its first tab.
void FillDiaryStripScripts(TQaScripts& s) {
  const auto before = [](TQaEngine& qa, bool pointFirst) {
    // Unpins the panel, and the next line pins it again, so the steps do not depend on how the
    // panel was left.
    GoChartPage(qa, true);
    PinIndexPanel(qa);
    TChartIndexAF* panel = IndexPanel(qa);
    // A panel without tabs is still returned, so callers that use the tabs have to test TabControl
    // themselves.
    if (!panel || !panel->TabControl) return panel;
    if (pointFirst) {
      QaPointAt(qa, panel->TabControl, 0);
      qa.Pause();
    }
    if (panel->TabControl->currentIndex() != 0) panel->SetTab(0);
    return panel;
  };
  s.AddStep(43950, 1, [before](TQaEngine& qa, TSw&) { before(qa, true); });
  for (const auto& scroll : {std::pair{2, "btnScrUp"}, {3, "btnScrDn"}})
    s.AddStep(43950, scroll.first, [before, name = scroll.second](TQaEngine& qa, TSw&) {
      TChartIndexAF* panel = before(qa, false);
      QWidget* b = PanelControl(panel, name);
      // Three scroll clicks, ending early when the demonstration is stopped; a missing button
      // gives none.
      for (int i = 0; i < 3 && b && !qa.Stopped(); ++i) {
        qa.Pause();
        QaClick(qa, b);
      }
    });
  s.AddStep(43950, 4, [before](TQaEngine& qa, TSw&) {
    TChartIndexAF* panel = before(qa, false);
    if (!panel || !panel->TabControl) return;
    QaPointAt(qa, panel->TabControl, 1);
    qa.Pause();
    panel->SetTab(1);
  });
  const auto dropCombo = [before](TQaEngine& qa, const char* name) {
    auto* combo = qobject_cast<QComboBox*>(PanelControl(before(qa, false), name));
    if (!combo) return;
    QaPointAt(qa, combo);
    qa.Pause();
    combo->showPopup();
    // Armed only once the list is down, so a list that failed to open gets no continuation and the
    // selection stays.
    if (qa.WaitDropped(combo)) ArmT1(qa);
  };
  // Item numbers by step: step 3 picks item 3, step 4 item 6 and step 5 item 7. PickItem ignores a
  // number beyond the combo's list.
  const int positions[] = {0, 1, 3, 6, 7};
  for (int step = 1; step <= 5; ++step) {
    s.AddStep(43960, step, [dropCombo](TQaEngine& qa, TSw&) { dropCombo(qa, "cmbTxtPos"); });
    s.AddContinuation(1, 43960, step, [item = positions[step - 1]](TQaEngine& qa, TSw&) {
      PickItem(qa, qobject_cast<QComboBox*>(PanelControl(IndexPanel(qa), "cmbTxtPos")), item);
    });
  }
  // Again item numbers by step, so step 4 picks item 10 and needs a list of at least eleven.
  const int counts[] = {0, 1, 5, 10};
  for (int step = 1; step <= 4; ++step) {
    s.AddStep(43970, step, [dropCombo](TQaEngine& qa, TSw&) { dropCombo(qa, "cmbTxtGyoCnt"); });
    s.AddContinuation(1, 43970, step, [item = counts[step - 1]](TQaEngine& qa, TSw&) {
      PickItem(qa, qobject_cast<QComboBox*>(PanelControl(IndexPanel(qa), "cmbTxtGyoCnt")), item);
    });
  }
}

// ------------------------------------------------------------------ the tool buttons' menus

// The trade items of the chart back as its mode's defaults have them.
void RestoreTradeMarks(TQaEngine& qa, TChartA& chart, std::initializer_list<int> tags) {
  TItemSetRec def;
  // Fetches the defaults that belong to this chart's style and indicator mode, so the result
  // differs from chart to chart.
  GetDefChtItems(chart.Style, chart.IniMode, false, def);
  TChtItems set;
  // Starts from the chart's current items, so only those named by the tags change. Each becomes on
  // or off as the defaults have it, and a tag without an item is skipped.
  chart.GetChtIndexs(set);
  for (int tag : tags)
    if (const TChtItem item = TradeMenuItem(tag); item != chiNone) set.Set(item, def.ChtIndexs.Contains(item));
  chart.SetChtIndexs(set);
  if (TKBChartF* page = ChartPage(qa)) page->ReShowCharts();
}

// The item a continuation of a tool-button answer picks: -1 none; Click
// false only points at it.
struct TToolPick {
  int Item = -1;
  bool Click = true;
  // StayPointer keeps the engine from moving to the next step button. DragAfter moves the pointer
  // over the chart once the item is picked.
  bool StayPointer = false;
  bool DragAfter = false;
};

TToolPick ToolPick(TQaEngine& qa, int qaNo, int step, QMenu* menu) {
  TToolPick p;
  switch (qaNo) {
    case 43000:
    case 43200:
    case 43300: p.Item = step - 1; break;
    // Leaves out item 2: steps 1 and 2 give items 0 and 1, steps 3 to 6 give 3 to 6, and step 7
    // gives 6 again.
    case 43100: p.Item = step <= 2 || step == 7 ? step - 1 : step; break;
    case 43400:
    case 43420: {
      // The two answers use items 0 to 2 and 4 to 6 of one menu. For 43420 step 2 gives item 5,
      // which is clicked only when not ticked, so that repeating the step does not turn it off.
      const int first = qaNo == 43400 ? 0 : 4;
      if (step <= 3) {
        p.Item = first + step - 1;
        p.Click = !MenuItemOn(menu, p.Item);
      } else {
        p.Item = first;
        p.Click = false;
        // Step 4 clicks the first ticked item of the group, or only points at the group's first
        // item when none is ticked. The continuation afterwards restores the whole group to its
        // defaults.
        for (int i = first; i < first + 3; ++i)
          if (MenuItemOn(menu, i)) {
            p.Item = i;
            p.Click = true;
            break;
          }
      }
      break;
    }
    case 43450: {
      // Menu positions for steps 1 to 6; step 3 gives item 10. An item already ticked is only
      // pointed at.
      const int items[] = {0, 5, 10, 12, 14, 16};
      if (step <= 6) {
        p.Item = items[step - 1];
        p.Click = !MenuItemOn(menu, p.Item);
      }
      break;
    }
    case 43600: {
      // The order is not rising: step 4 takes item 6 and step 5 item 5. The first four steps are
      // followed by a pointer move over the chart.
      const int items[] = {1, 2, 3, 6, 5};
      if (step <= 5) {
        p.Item = items[step - 1];
        p.DragAfter = step <= 4;
      } else {
        TChartA* chart = QaActiveChart(qa);
        const bool barMode1 = chart && chart->GetValueBar() == 1;
        // Step 6 picks item 11 only while the bar value is 1, step 7 item 10 only while it is not.
        // Otherwise the item stays -1 and the menu is closed without a choice.
        if (step == 6 && barMode1) p.Item = 11;
        if (step == 7 && !barMode1) p.Item = 10;
      }
      break;
    }
    case 43700: {
      // Indexed directly by the step, so its seven entries must match the seven steps registered
      // for 43700.
      const int items[] = {1, 3, 4, 5, 6, 8, 24};
      p.Item = items[step - 1];
      break;
    }
    case 43800:
      p.Item = step == 1 ? 22 : 24;
      p.StayPointer = step == 1;
      break;
    case 43900:
    case 43910:
    case 43920: {
      // Turns the answer into a table number: 43900 gives 1, 43910 gives 2, 43920 gives 3. The
      // menu item is one less, and it is not clicked while that table is already displayed, as the
      // click might take it away.
      const int table = (qaNo - 43900) / 10 + 1;
      TChartA* chart = QaActiveChart(qa);
      p.Item = table - 1;
      p.Click = !chart || chart->GetDspAnalyze() != table;
      break;
    }
    case 43930:
      // The legend's sorting choices (a separator stands before them).
      p.Item = step + 6;
      break;
    default: break;
  }
  return p;
}

void ToolMenuContinuation(TQaEngine& qa, TSw& sw, int qaNo, int step) {
  QMenu* menu = ToolMenu(qa, qaNo);
  if (!menu) return;
  // Worked out while the menu is open and before any click, because the choice depends on which
  // items are ticked now.
  const TToolPick p = ToolPick(qa, qaNo, step, menu);
  if (p.Item < 0) {
    menu->close();
    return;
  }
  MenuItem(qa, menu, p.Item, p.Click);
  if (p.StayPointer) sw.PointAtNext = false;
  if (p.DragAfter) {
    qa.DragTo(QString(), false);
    qa.Pause();
  }
  // After step 4's click the three trade items of the answer go back to the defaults, whichever of
  // them were on. The tags match the menu groups, 0 to 2 and 4 to 6.
  if ((qaNo == 43400 || qaNo == 43420) && step == 4)
    if (TChartA* chart = QaActiveChart(qa))
      RestoreTradeMarks(qa, *chart, qaNo == 43400 ? std::initializer_list<int>{0, 1, 2} : std::initializer_list<int>{4, 5, 6});
}

// The analysis table's panel open over the chart, if any.
TChartAnalyzeF* OpenAnalyzePanel() {
  // A panel that exists but is hidden is passed over, since there would be nothing to click.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* p = dynamic_cast<TChartAnalyzeF*>(w); p && p->isVisible()) return p;
  return nullptr;
}

void FillToolMenuScripts(TQaScripts& s) {
  // The steps of each answer that work through a tool button's menu. They share one script and one
  // continuation; what differs is decided in ToolPick, so a step added here needs its case there
  // too.
  const struct {
    int QANo;
    std::vector<int> Steps;
  } answers[] = {{43000, {1, 2, 3, 4, 5, 6, 7}}, {43100, {1, 2, 3, 4, 5, 6, 7}}, {43200, {1, 2}},
                 {43300, {1, 2}},                {43400, {1, 2, 3, 4}},          {43420, {1, 2, 3, 4}},
                 {43450, {1, 2, 3, 4, 5, 6}},    {43600, {1, 2, 3, 4, 5, 6, 7}}, {43700, {1, 2, 3, 4, 5, 6, 7}},
                 {43800, {1, 3}},                {43900, {1}},                   {43910, {1}},
                 {43920, {1}},                   {43930, {1, 2, 3}}};
  for (const auto& a : answers)
    for (int step : a.Steps) {
      const int qaNo = a.QANo;
      s.AddStep(qaNo, step, [qaNo](TQaEngine& qa, TSw&) {
        GoChartPage(qa, true);
        TChartToolButton* b = ChartToolButton(qa, qaNo);
        if (!b) return;
        QaPointAt(qa, b);
        // The timer is armed before the menu drops. The button was only pointed at, because its
        // own click would do more than open the menu.
        ArmT1(qa);
        DropToolMenu(b);
      });
      s.AddContinuation(1, qaNo, step,
                        [qaNo, step](TQaEngine& qa, TSw& sw) { ToolMenuContinuation(qa, sw, qaNo, step); });
    }
  s.AddStep(43420, 6, [](TQaEngine& qa, TSw& sw) {
    GoChartPage(qa, true);
    QaJump(qa, sw, 43430);
  });
  s.AddStep(43450, 7, [](TQaEngine& qa, TSw&) {
    GoChartPage(qa, true);
    PinIndexPanel(qa);
    ClickDef(qa, IndexPanel(qa));
  });
  // Step 2 of the analysis tables: their panel closed by its own button.
  for (int qaNo : {43900, 43910, 43920}) {
    s.AddStep(qaNo, 2, [](TQaEngine& qa, TSw&) {
      GoChartPage(qa, true);
      // The step itself only waits for the next tick; closing the panel is left to the
      // continuation.
      ArmT1(qa);
    });
    s.AddContinuation(1, qaNo, 2, [qaNo](TQaEngine& qa, TSw&) {
      TChartA* chart = QaActiveChart(qa);
      const int table = (qaNo - 43900) / 10 + 1;
      // The panel is closed only if it shows this answer's table, for example table 2 for 43910.
      // Another table's panel stays open.
      if (!chart || chart->GetDspAnalyze() != table) return;
      if (TChartAnalyzeF* panel = OpenAnalyzePanel()) QaClick(qa, QaFindIn(panel, QStringLiteral("btnClose")));
    });
  }
}

// ------------------------------------------------------------------ own simulation, replay, free close

void FillMySimScripts(TQaScripts& s) {
  // Both own-simulation marks shown before the answer starts.
  const auto before = [](TQaEngine& qa) {
    GoChartPage(qa, true);
    TChartA* chart = QaActiveChart(qa);
    if (!chart) return chart;
    TChtItems set;
    chart->GetChtIndexs(set);
    const TChtItem top = TradeMenuItem(4), on = TradeMenuItem(5);
    // Both marks are added only when neither is present. If one is already shown, the user's
    // choice is left as it is.
    if (!set.Contains(top) && !set.Contains(on)) {
      set.Set(top, true);
      set.Set(on, true);
      chart->SetChtIndexs(set);
      chart->ReShow();
    }
    return chart;
  };
  for (int step = 1; step <= 3; ++step)
    s.AddStep(43430, step, [before, step](TQaEngine& qa, TSw&) {
      if (!before(qa)) return;
      TChartAWidget* w = QaActiveChartWidget(qa);
      // Step 3 clicks twice, first at index 30 and then at index 3; steps 1 and 2 click once at
      // their own number.
      if (step == 3) {
        QaClick(qa, w, 30, 17);
        qa.Pause();
      }
      QaClick(qa, w, step, 17);
    });
  // Menu items for steps 4, 5 and 6, read with step - 4, so step 6 takes item 11.
  const int items[] = {1, 2, 11};
  for (int step = 4; step <= 6; ++step) {
    s.AddStep(43430, step, [before, step](TQaEngine& qa, TSw&) {
      if (!before(qa)) return;
      TChartAWidget* w = QaActiveChartWidget(qa);
      if (!w || !w->FPopMySim) return;
      QaRightClick(qa, w, step, 17);
      ArmT1(qa);
      // Opens the menu at the pointer if the right click did not, but only while the continuation
      // is still to come, which will choose an item and close it.
      if (!w->FPopMySim->isVisible() && qa.Qa().CommandTimer(1)->isActive()) w->FPopMySim->popup(qa.Pointer());
    });
    s.AddContinuation(1, 43430, step, [item = items[step - 4]](TQaEngine& qa, TSw&) {
      TChartAWidget* w = QaActiveChartWidget(qa);
      if (w && w->FPopMySim && qa.WaitPopup(w->FPopMySim)) MenuItem(qa, w->FPopMySim, item);
    });
  }
  s.AddStep(43430, 7, [before](TQaEngine& qa, TSw&) {
    TChartA* chart = before(qa);
    if (!chart) return;
    if (!ChartMySimForm()) chart->ShowMySimF();
    // Asked for again after ShowMySimF, which may have created the window just now.
    TChartMySimF* form = ChartMySimForm();
    if (!form) {
      Miss(QStringLiteral("ChartMySimF"));
      return;
    }
    QaPointAt(qa, form->btnDelAll);
    qa.ClickBeep();
    // The handler is called directly with the button as its sender; the pointer move and the beep
    // stand for the click.
    form->btnDelClick(form->btnDelAll);
    qa.Pause();
    // The window is looked up afresh, because it may have gone during the deletion or the pause;
    // the earlier pointer must not be used here.
    if (QPointer<TChartMySimF> f(ChartMySimForm()); f) QaClick(qa, f->btnClose);
  });
}

void FillReplayScripts(TQaScripts& s) {
  s.AddStep(43480, 1, [](TQaEngine& qa, TSw&) {
    GoChartPage(qa, true);
    // Moves the view back by a third of its bars before the replay begins in step 2.
    DragChartBack(qa);
  });
  const auto anime = [](TQaEngine& qa, bool wantAnimating, const std::function<QWidget*(TChartAWidget&)>& part) {
    GoChartPage(qa, true);
    TChartAWidget* w = QaActiveChartWidget(qa);
    if (!w) return;
    QWidget* target = part(*w);
    if (!target || !target->isVisible()) return;
    // wantAnimating is the state in which the click is due, not the one it leads to. Step 2 clicks
    // only while no replay runs, steps 5 and 6 only while one does. In the other state the pointer
    // just goes there.
    QaClickWhen(qa, target, w->ChartA().Animating == wantAnimating);
  };
  s.AddStep(43480, 2, [anime](TQaEngine& qa, TSw&) {
    anime(qa, false, [](TChartAWidget& w) { return w.FBtnAnime; });
  });
  for (const auto& speed : {std::pair{3, 0}, {4, 2}})
    s.AddStep(43480, speed.first, [item = speed.second](TQaEngine& qa, TSw&) {
      GoChartPage(qa, true);
      TChartAWidget* w = QaActiveChartWidget(qa);
      // The speed control is used only during a replay, when it is shown; step 3 takes its item 0
      // and step 4 its item 2.
      if (!w || !w->ChartA().Animating || !w->FAnimeSpeed->isVisible()) return;
      QaClick(qa, w->FAnimeSpeed, item);
    });
  s.AddStep(43480, 5, [anime](TQaEngine& qa, TSw&) {
    anime(qa, true, [](TChartAWidget& w) { return w.FBtnAnimeTime; });
  });
  s.AddStep(43480, 6, [anime](TQaEngine& qa, TSw&) {
    anime(qa, true, [](TChartAWidget& w) { return w.FBtnAnime; });
  });

  // 43500: the free close typed into the chart and taken back.
  s.AddStep(43500, 1, [](TQaEngine& qa, TSw&) {
    GoChartPage(qa, true);
    // The same button opens and closes the edit bar, so step 1 clicks it while the bar is hidden
    // and step 4 while it is not. isHidden() looks at the bar's own state, not at whether its
    // parents are on the screen.
    if (TChartAWidget* w = QaActiveChartWidget(qa)) QaClickWhen(qa, w->FBtnFreePrice, w->FBarEditBase->isHidden());
  });
  s.AddStep(43500, 2, [](TQaEngine& qa, TSw&) {
    GoChartPage(qa, true);
    TChartAWidget* w = QaActiveChartWidget(qa);
    if (!w) return;
    // Lets the step work when step 1 was skipped: the bar is opened first, and the edit is used
    // only after the engine reports it ready.
    if (w->FBarEditBase->isHidden()) w->BtnFreePriceClick(w->FBtnFreePrice);
    if (!qa.AwaitForm(w->FBarEditBase, QString(), 0)) return;
    QaClick(qa, w->FEditPrice);
    ThreeUps(qa);
  });
  s.AddStep(43500, 3, [](TQaEngine& qa, TSw&) {
    GoChartPage(qa, true);
    QaClick(qa, QaFind(QStringLiteral("btnRef")));
  });
  s.AddStep(43500, 4, [](TQaEngine& qa, TSw&) {
    GoChartPage(qa, true);
    if (TChartAWidget* w = QaActiveChartWidget(qa)) QaClickWhen(qa, w->FBtnFreePrice, !w->FBarEditBase->isHidden());
  });
}

// ------------------------------------------------------------------ the drawing window

TTrendLineF* DrawingWindow() { return dynamic_cast<TTrendLineF*>(TQaEngine::FindForm(QStringLiteral("TrendLineF"))); }

// Steps 2 to 5: the drawing window shown for the active chart and ready.
TTrendLineF* ShowDrawingWindow(TQaEngine& qa, TChartA& chart) {
  // A drawing begun and not finished would take the answer's clicks.
  chart.NewLineDrag = chart.CtrlLineDrag = chart.ShiftLineDrag = false;
  // The call toggles the window, so it may be made only while the window is not visible; otherwise
  // it would close it.
  if (!ChartToolsLink().TrendLineVisible()) chart.ToggleTrendLineF();
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* f = dynamic_cast<TTrendLineF*>(w)) {
      // A window that exists but does not become ready gives null and is not recorded as missing,
      // since the name was found.
      if (!qa.AwaitForm(f, QString(), 0)) return nullptr;
      return f;
    }
  Miss(QStringLiteral("TrendLineF"));
  return nullptr;
}

void DrawOnChart(TQaEngine& qa, TSw& sw, int qaNo, TTrendLineF& f) {
  switch (qaNo) {
    case 46000:
      qa.DragTo(QString(), false);
      // Armed before the press and release, as the click on the chart is what opens the text
      // window. Its continuation, registered for step 3, writes the memo.
      qa.AwaitForm(nullptr, QStringLiteral("TrLineTxtF"), 1);
      qa.MouseDown();
      qa.MouseUp();
      break;
    case 46100:
      // Pressed at one corner mark and released at the other, so the line is drawn in a single
      // drag.
      qa.DragTo(QStringLiteral("LB"), false);
      qa.MouseDown();
      qa.Pause();
      qa.DragTo(QStringLiteral("RT"), false);
      qa.MouseUp();
      qa.Wait100();
      break;
    case 46200:
    case 46300:
      // Waits for the drawing window's list before the single click on the chart. The pointer is
      // then left where the line was placed.
      qa.WaitButton(f.lstTrLine);
      qa.DragTo(QString(), false);
      qa.MouseDown();
      qa.Wait100();
      qa.MouseUp();
      qa.ClickBeep();
      sw.PointAtNext = false;
      break;
    case 46400:
      // Needs no drag on the chart; the button is clicked once it is ready, and likewise for
      // 46600.
      if (qa.WaitButton(f.btnAdd4)) QaClick(qa, f.btnAdd4);
      break;
    case 46500:
      // The division is chosen before the drag, so that the drawing made by the drag uses it.
      PickItem(qa, f.cmbDiv, 4);
      qa.Pause();
      qa.DragTo(QStringLiteral("T"), false);
      qa.MouseDown();
      qa.Pause();
      qa.DragTo(QStringLiteral("B"), false);
      qa.MouseUp();
      qa.Wait100();
      break;
    case 46600:
      if (qa.WaitButton(f.btnAdd56)) QaClick(qa, f.btnAdd56);
      break;
    default: break;
  }
}

void FillDrawingScripts(TQaScripts& s) {
  for (int qaNo = 46000; qaNo <= 46600; qaNo += 100) {
    s.AddStep(qaNo, 1, [qaNo](TQaEngine& qa, TSw&) {
      GoChartPage(qa, true);
      TChartToolButton* b = ChartToolButton(qa, qaNo);
      if (!b) return;
      QaPointAt(qa, b);
      // With the window already open the step ends at the pointer move. No menu is dropped, so no
      // continuation is armed.
      if (DrawingWindow()) return;
      ArmT1(qa);
      DropToolMenu(b);
    });
    s.AddContinuation(1, qaNo, 1, [qaNo](TQaEngine& qa, TSw&) { MenuItem(qa, ToolMenu(qa, qaNo), 0); });
    for (int step = 2; step <= 5; ++step)
      s.AddStep(qaNo, step, [qaNo, step](TQaEngine& qa, TSw& sw) {
        GoChartPage(qa, true);
        TChartA* chart = QaActiveChart(qa);
        TTrendLineF* f = chart ? ShowDrawingWindow(qa, *chart) : nullptr;
        if (!f) return;
        switch (step) {
          // The style tab follows from the answer's number: 46000 gives tab 0, 46300 tab 3 and
          // 46600 tab 6.
          case 2: QaClick(qa, f->pgcStyle, (qaNo - 46000) / 100); break;
          case 3:
            // A hidden crosshair is switched on before the drawing starts, as the message shown
            // with it says drawing needs it.
            QaShowCrosshairForDrawing(*chart);
            DrawOnChart(qa, sw, qaNo, *f);
            break;
          case 4:
            // With no drawings on the chart there is nothing to delete, so the wait for the button
            // is skipped.
            if (!chart->TrLines.empty() && qa.WaitButton(f->btnDel)) QaClick(qa, f->btnDel);
            break;
          // ShowDrawingWindow has opened the window if it was shut, so step 5 has one to close in
          // either case.
          default: QaClick(qa, f->btnClose); break;
        }
      });
  }
  // The memo of a text drawing typed and its window closed.
  s.AddContinuation(1, 46000, 3, [](TQaEngine& qa, TSw&) {
    QWidget* form = TQaEngine::FindForm(QStringLiteral("TrLineTxtF"));
    if (!form) return;
    if (auto* memo = qobject_cast<QPlainTextEdit*>(QaFindIn(form, QStringLiteral("TxtM"))))
      memo->setPlainText(QStringLiteral("テストのメモです\n右の[×]で閉じます"));
    qa.Pause();
    QaClick(qa, QaFindIn(form, QStringLiteral("btnClose")));
  });
}

// ------------------------------------------------------------------ the chart page's memo strip

void FillMemoScripts(TQaScripts& s) {
  const auto strip = [](TQaEngine& qa) -> QObject* {
    GoPage(qa, 1, true);
    TKBChartF* page = ChartPage(qa);
    // Recorded only when the page exists, as ChartPage records an absent page itself.
    if (page && !page->MemoStrip) Miss(QStringLiteral("cstTxt"));
    return page ? page->MemoStrip : nullptr;
  };
  for (int step : {1, 2}) {
    s.AddStep(49100, step, [strip](TQaEngine& qa, TSw&) {
      // Called for its preparation, the bare chart page and the check for the strip; the result is
      // not needed in these steps.
      strip(qa);
      TMainF* main = QaMain(qa);
      if (!main) return;
      ArmT1(qa);
      qa.PointTo(main->menuBar(), true, 4, 1, true, 1);
    });
    s.AddContinuation(1, 49100, step, [step](TQaEngine& qa, TSw&) {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      QAction* data = QaAction(QStringLiteral("actChartData"));
      if (!data) {
        if (menu) menu->close();
        return;
      }
      if (!menu) {
        // The page's menu did not drop down: its item runs as the click would.
        if (data->isChecked() == (step == 2)) {
          qa.ClickBeep();
          data->trigger();
        }
        return;
      }
      const int index = int(menu->actions().indexOf(data));
      // The open menu does not hold the action, so it is closed and nothing is chosen.
      if (index < 0) {
        menu->close();
        return;
      }
      MenuItem(qa, menu, index, data->isChecked() == (step == 2));
    });
  }
  s.AddStep(49100, 3, [strip](TQaEngine& qa, TSw&) {
    QObject* st = strip(qa);
    if (!st) return;
    QaClick(qa, QaFindIn(st, QStringLiteral("tabTxt")), 0);
    qa.Pause();
    QaClick(qa, QaFindIn(st, QStringLiteral("btnTxt1")));
  });
  for (int step : {4, 6})
    s.AddStep(49100, step, [strip](TQaEngine& qa, TSw&) {
      if (QObject* st = strip(qa)) QaClick(qa, QaFindIn(st, QStringLiteral("btnTxtClear")));
    });
  s.AddStep(49100, 5, [strip](TQaEngine& qa, TSw&) {
    QObject* st = strip(qa);
    if (!st) return;
    QaClick(qa, QaFindIn(st, QStringLiteral("tabTxt")), 3);
    qa.Pause();
    auto* memo = qobject_cast<QPlainTextEdit*>(QaFindIn(st, QStringLiteral("TxtM")));
    if (!memo) return;
    QaPointAt(qa, memo);
    // Replaces the whole text of the memo, so a repeated step does not pile up copies.
    memo->setPlainText(
        QStringLiteral("全体メモＡへ書き込みテストです\n全体メモＡ～Ｃの３頁があります\n*** テスト用 ***"));
  });
  s.AddStep(49100, 7, [strip](TQaEngine& qa, TSw&) {
    if (QObject* st = strip(qa)) QaClick(qa, QaFindIn(st, QStringLiteral("tabTxt")), 0);
  });
}

}  // namespace
}  // namespace qachart

// The order of these calls does not matter while the keys differ. A step or continuation
// registered twice under one key keeps the later script without a warning, so a new answer must
// not reuse a number and step taken elsewhere.
void FillChartScripts(TQaScripts& scripts) {
  using namespace qachart;
  FillChartOptions(scripts);
  FillIchimokuScripts(scripts);
  FillRsiScripts(scripts);
  FillDivergenceScripts(scripts);
  FillPanelToolScripts(scripts);
  FillDiaryStripScripts(scripts);
  FillToolMenuScripts(scripts);
  FillMySimScripts(scripts);
  FillReplayScripts(scripts);
  FillDrawingScripts(scripts);
  FillMemoScripts(scripts);
}
