// The answers that drive the thumbnail page and its indicator panel, the
// trading record and the profit/loss pages, the code masters and the backup
// windows.
//
// Controls are found by name inside the window they belong to: several
// windows carry a code combo "cmbCd" or a "btnDef", so a bare look-up could
// land on another window's control.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <vector>

#include "app/mainwindow/MainF.h"
#include "app/qa/QaEngine.h"
#include "app/qa/QaScriptGroups.h"
#include "app/qa/QaScriptKit.h"
#include "app/qa/QaScripts.h"
#include "app/qa/QaTargets.h"
#include "app/stocktree/MainTree.h"
#include "components/Dialogs.h"
#include "controls/buttons/GrpButton.h"
#include "controls/buttons/RadioKv.h"
#include "controls/combos/DBLookupComboB.h"
#include "controls/combos/KvComboBoxCd.h"
#include "controls/datagrids/KvDBGrid.h"
#include "controls/edits/KvMaskEdit.h"
#include "controls/grid/KvInplaceEdit.h"
#include "datastore/settings/Settings.h"
#include "thumbnails/ChartB.h"
#include "thumbnailsui/ChartBWidget.h"
#include "thumbnailsui/ChartIndexB.h"
#include "thumbnailsui/ThumbChart.h"
#include "thumbnailsui/ThumbIndexTree.h"
#include "tradingui/TradeEntryGrid.h"
#include "tradingui/TradingF.h"

namespace {

using TScript = TQaStepScript;

// ------------------------------------------------------------------ finding

QWidget* MainWidget(TQaEngine& qa) { return QaMain(qa); }

template <class T = QWidget>
T* In(QObject* root, const char* name) {
  return root ? qobject_cast<T*>(QaFindIn(root, QLatin1String(name))) : nullptr;
}

// A control of a window the script has just waited for; a window without it
// is pointed at itself (the masters close by their frame only).
QWidget* ControlOr(QWidget* form, const char* name) {
  if (!form) return nullptr;
  auto* w = form->findChild<QWidget*>(QLatin1String(name));
  return w ? w : form;
}

// The main window's code combo (the thumbnail indicator panel has one too).
QComboBox* MainCdCombo(TQaEngine& qa) {
  TMainF* main = QaMain(qa);
  if (!main) return nullptr;
  TChartIndexBF* panel = main->MadeThumbIndexPanel();
  for (auto* c : main->findChildren<QComboBox*>(QStringLiteral("cmbCd")))
    if (!panel || !panel->isAncestorOf(c)) return c;
  QaMissingNames() << QStringLiteral("cmbCd");
  return nullptr;
}

QWidget* ThumbPage(TQaEngine& qa) { return In(MainWidget(qa), "ThumbnailF"); }
// The thumbnail grid (a plain widget class: found by name, then cast).
TThumbChart* ThumbGrid(TQaEngine& qa) {
  QWidget* main = MainWidget(qa);
  return main ? dynamic_cast<TThumbChart*>(main->findChild<QWidget*>(QStringLiteral("ThumbChart"))) : nullptr;
}

TChartIndexBF* ThumbPanel(TQaEngine& qa) {
  TMainF* main = QaMain(qa);
  TChartIndexBF* panel = main ? main->ThumbIndexPanel() : nullptr;
  if (!panel) QaMissingNames() << QStringLiteral("ChartIndexBF");
  return panel;
}

TTradingF* TradingPage(TQaEngine& qa) { return In<TTradingF>(MainWidget(qa), "TradingF"); }
QWidget* PLPage(TQaEngine& qa) { return In(MainWidget(qa), "PLF"); }

// The first thumbnail with a stock on it; null when the page shows none.
TChartBWidget* FirstThumb(TQaEngine& qa) {
  TThumbChart* grid = ThumbGrid(qa);
  if (!grid || grid->ChartCount() == 0 || grid->ShownCdNams().empty()) return nullptr;
  TChartBWidget* w = grid->GetChartWidget(0);
  return w && !w->isHidden() && w->FGrpButton && !w->ChartB().FCd.isEmpty() ? w : nullptr;
}

// ------------------------------------------------------------------ words

// A command that has no button of its own but a menu item: the pointer goes
// to the item when a bar shows it, the click sounds and the command runs.
void PressAction(TQaEngine& qa, const char* name) {
  QAction* a = QaAction(QLatin1String(name));
  if (!a) return;
  QaPointAt(qa, a);
  qa.ClickBeep();
  a->trigger();
}

// Waits until a button of the trading page can be pressed (the page's own
// enabling, not the main window's actions).
bool WaitTradingButton(TQaEngine& qa, QWidget* button) {
  QPointer<QWidget> b(button);
  for (int i = 0; i < 101; ++i) {
    if (qa.Stopped()) return false;
    if (qa.Host().UpdateTradingActions) qa.Host().UpdateTradingActions();
    if (b && b->isVisible() && b->isEnabled()) return true;
    qa.Wait100();
  }
  return false;
}

// A click on a lookup combo drops its list down; the keys typed then go to
// the list (a list opened by a synthetic click may not hold the focus yet).
void FocusOpenList() {
  if (QApplication::focusWidget()) return;
  QWidget* popup = QApplication::activePopupWidget();
  if (!popup) return;
  if (auto* view = popup->findChild<QAbstractItemView*>()) view->setFocus();
}

// A lookup combo: clicked, Key typed into its list, Enter.
void LookupPick(TQaEngine& qa, QWidget* combo, const QString& key, bool pause) {
  if (!combo) return;
  QaClick(qa, combo);
  FocusOpenList();
  if (pause) qa.Pause();
  qa.Keybd(key);
  qa.Pause();
  FocusOpenList();
  qa.Keybd(QStringLiteral("VK_RETURN"));
  qa.ClickBeep();
}

// "click X" on a button whose handler opens a modal window: the pointer
// goes there, then the continuation is armed (on timer Timer for the window
// Form, none: its next tick), then the button is pressed. Arming after the
// move keeps a slow move from running the continuation before the window.
void Press(TQaEngine& qa, QAbstractButton* button, int timer, const QString& form = QString()) {
  if (!button) return;
  QPointer<QAbstractButton> b(button);
  QaPointAt(qa, button);
  qa.ClickBeep();
  if (!b || qa.Stopped()) return;
  qa.AwaitForm(nullptr, form, timer);
  b->click();
}

// A code combo: clicked, Text in its edit, Enter.
void EnterComboText(TQaEngine& qa, QComboBox* combo, const QString& text) {
  if (!combo) return;
  QaClick(qa, combo);
  combo->hidePopup();
  combo->setFocus();
  combo->setEditText(text);
  qa.KeyBeep();
  qa.Keybd(QStringLiteral("VK_RETURN"));
}

// "await W": timer 2 on W, then the menu item Menu/Letter. The item's own
// accelerator is pressed only while the menu is still open: once the click
// has opened the window, the key would go to the main window instead.
void MenuToForm(TQaEngine& qa, const QString& form, const QString& menu, const QString& letter, bool key) {
  qa.AwaitForm(nullptr, form, 2);
  qa.ClickMenuItem(menu, letter);
  if (key)
    if (QWidget* popup = QApplication::activePopupWidget(); popup && qobject_cast<QMenu*>(popup)) qa.Keybd(letter);
}

// The continuation of a window opened from a menu: wait for its button,
// point at it.
void PointAtFormButton(TQaEngine& qa, const char* form, const char* button, bool waitVisible = false) {
  QPointer<QWidget> f = TQaEngine::FindForm(QLatin1String(form));
  if (!f) return;
  if (waitVisible) qa.AwaitForm(f, QString(), 0);
  QWidget* b = f ? ControlOr(f, button) : nullptr;
  if (!b) return;
  qa.WaitButton(b);
  if (f) QaPointAt(qa, ControlOr(f, button));
}

void AddMenuForm(TQaScripts& s, int qaNo, int step, int menuIndex, const char* menuLetter, const char* form,
                 const char* itemLetter, const char* button, bool key = false, bool waitVisible = false) {
  const QString m = QLatin1String(menuLetter), f = QLatin1String(form), l = QLatin1String(itemLetter);
  s.AddStep(qaNo, step, [=](TQaEngine& qa, TQaStepSwitches&) { OpenMainMenu(qa, menuIndex, m); });
  s.AddContinuation(1, qaNo, step, [=](TQaEngine& qa, TQaStepSwitches&) { MenuToForm(qa, f, m, l, key); });
  s.AddContinuation(2, qaNo, step,
                    [=](TQaEngine& qa, TQaStepSwitches&) { PointAtFormButton(qa, form, button, waitVisible); });
}

// ------------------------------------------------------------------ thumbnail page

void P0Bare(TQaEngine& qa) { GoPage(qa, 0, true); }

// The thumbnail page's indicator-panel pin (the View menu's pin item, which
// on this page pins the thumbnail panel).
void IndexPinThWhen(TQaEngine& qa, bool wantPinned) {
  QAction* pin = QaAction(QStringLiteral("actIndexPin"));
  if (!pin) return;
  if (IndexPinTh != wantPinned)
    PressAction(qa, "actIndexPin");
  else
    QaPointAt(qa, pin);
}

// The right edge of the page brings the panel out; pinning keeps it.
void ShowPanelAtEdge(TQaEngine& qa, QWidget* page) {
  qa.PointTo(page, false, -1, 0, false, 14);
  qa.ClickBeep();
  PinIndexPanel(qa);
}

// The option window's automatic-opening setting (continuation on timer 2).
void OptionAutoPin(TQaScripts& s, int qaNo, int step) {
  s.AddStep(qaNo, step, [](TQaEngine& qa, TQaStepSwitches&) { OpenMainMenu(qa, 9, QStringLiteral("O")); });
  s.AddContinuation(1, qaNo, step, [](TQaEngine& qa, TQaStepSwitches&) {
    MenuToForm(qa, QStringLiteral("OptionF"), QStringLiteral("O"), QStringLiteral("O"), false);
  });
  s.AddContinuation(2, qaNo, step, [](TQaEngine& qa, TQaStepSwitches&) {
    QWidget* form = TQaEngine::FindForm(QStringLiteral("OptionF"));
    if (!form) return;
    QaClick(qa, In(form, "pgcOption"), 1);
    QaBlink(qa, In(form, "cmbAutoPinOpen"));
    qa.Pause();
    QaPointAt(qa, In(form, "btnCancel"));
  });
}

// The thumbnail's group bar opened, Act on it, closed again; without a
// thumbnail only the error sound.
void OnFirstThumbBar(TQaEngine& qa, const std::function<void(TGrpButton& bar)>& act) {
  if (!FirstThumb(qa)) {
    BeepKind(false);
    return;
  }
  P0Bare(qa);
  QPointer<TChartBWidget> thumb = FirstThumb(qa);
  if (!thumb) return;
  QPointer<TGrpButton> bar = thumb->FGrpButton;
  QaPointAt(qa, bar);
  if (!bar) return;
  bar->SetExpand(TExpandMode::expExp);
  qa.Pause();
  if (bar && act) act(*bar);
  qa.Pause();
  if (bar) bar->SetExpand(TExpandMode::expColl);
}

void GroupWhen(TQaEngine& qa, TGrpButton& bar, int button, bool wantOn) {
  QaClickWhen(qa, &bar, bar.Btn(button).Checked != wantOn, button);
}

void MarkAllWhenAny(TQaEngine& qa) {
  TMainF* main = QaMain(qa);
  if (!main) return;
  TGrpButton* tree = main->StockTree().grbTree;
  QaClickWhen(qa, main->StockTree().btnMarkAll, tree && !tree->GetChecked().trimmed().isEmpty());
}

// The indicator tree's node shown at visible row Row (invalid past the end).
QModelIndex VisibleNode(TThumbIndexTree& tree, int row) {
  QModelIndex n = tree.indexAt(QPoint(1, 1));
  for (int i = 0; i < row && n.isValid(); ++i) n = tree.indexBelow(n);
  return n;
}

int VisibleRowOf(TThumbIndexTree& tree, const QModelIndex& node) {
  int row = 0;
  for (QModelIndex n = tree.indexAt(QPoint(1, 1)); n.isValid(); n = tree.indexBelow(n), ++row)
    if (n == node) return row;
  return -1;
}

// The Ichimoku row of the indicator tree.
QModelIndex IchimokuNode(TChartIndexBF& panel) {
  return panel.IdxTree->NodeOfRow(ThumbIndex::TTreeRows::RowOfItem(QStringLiteral("chiIchi")));
}

// A tree row: on its label when the indicator is shown, else on its check
// box (which shows it).
void ClickTreeRow(TQaEngine& qa, TThumbIndexTree& tree, int row) {
  const QModelIndex n = VisibleNode(tree, row);
  const bool shown = n.isValid() && tree.NodeHasCheck(n) && tree.NodeChecked(n);
  qa.PointTo(&tree, true, row, 1, false, shown ? 4 : 2);
}

// The panel pinned, its tree folded to its groups and scrolled to the top.
TChartIndexBF* PanelAtTop(TQaEngine& qa) {
  PinIndexPanel(qa);
  TChartIndexBF* panel = ThumbPanel(qa);
  if (!panel) return nullptr;
  panel->ExpandTree(0);
  ScrollTreeTo(qa, panel->IdxTree, 0);
  return panel;
}

void ThumbIndexStart(TQaEngine& qa) {
  GoPage(qa, 0);
  ThumbDaily(qa);
  UnpinStockList(qa);
}

// The RSI row brought to the top of the tree (its group opened).
void ScrollToRsi(TQaEngine& qa, TChartIndexBF& panel) {
  TThumbIndexTree& tree = *panel.IdxTree;
  const QModelIndex rsi = tree.NodeAt(panel.RsiNodeIndex);
  if (!rsi.isValid()) return;
  for (QModelIndex p = rsi.parent(); p.isValid(); p = p.parent()) tree.expand(p);
  const int row = VisibleRowOf(tree, rsi);
  if (row >= 0) ScrollTreeTo(qa, &tree, row);
}

void FillThumbnailScripts(TQaScripts& s) {
  // The indicator panel shown at the page's right edge and its pin.
  s.AddStep(21050, 3, [](TQaEngine& qa, TQaStepSwitches&) {
    P0Bare(qa);
    QWidget* page = ThumbPage(qa);
    if (!page) return;
    qa.AwaitForm(page, QString(), 0);
    qa.PointTo(page, false, -1, 0, false, 16);
    ShowPanelAtEdge(qa, page);
    qa.Pause();
    PressAction(qa, "actIndexPin");
  });

  // A group of the first thumbnail's stock on and off.
  s.AddStep(21600, 1, [](TQaEngine& qa, TQaStepSwitches&) { QaClick(qa, QaMain(qa) ? QaMain(qa)->menuBar() : nullptr, 3); });
  for (int step : {2, 3})
    s.AddStep(21600, step, [step](TQaEngine& qa, TQaStepSwitches&) {
      OnFirstThumbBar(qa, [&qa, step](TGrpButton& bar) { GroupWhen(qa, bar, 2, step == 2); });
    });
  // Group 79, the minute-bar stocks.
  s.AddStep(21650, 1, [](TQaEngine& qa, TQaStepSwitches&) { QaClick(qa, QaMain(qa) ? QaMain(qa)->menuBar() : nullptr, 3); });
  for (int step : {2, 7})
    s.AddStep(21650, step, [step](TQaEngine& qa, TQaStepSwitches&) {
      OnFirstThumbBar(qa, [&qa, step](TGrpButton& bar) { GroupWhen(qa, bar, GrpBtnMax, step == 2); });
    });
  // The stock list's group bar and mark button need the list out.
  for (int step : {4, 6})
    s.AddStep(21650, step, [step](TQaEngine& qa, TQaStepSwitches&) {
      if (!FirstThumb(qa)) {
        BeepKind(false);
        return;
      }
      GoPage(qa, 0, false);
      UnpinIndexPanel(qa);
      PinStockList(qa);
      TMainF* main = QaMain(qa);
      if (!main) return;
      qa.Pause();
      if (step == 4) {
        if (TGrpButton* tree = main->StockTree().grbTree) GroupWhen(qa, *tree, GrpBtnMax, true);
      } else {
        MarkAllWhenAny(qa);
      }
      qa.Pause();
    });

  s.AddStep(31200, 1, [](TQaEngine& qa, TQaStepSwitches&) {
    P0Bare(qa);
    QComboBox* cd = MainCdCombo(qa);
    QaClick(qa, cd);
    if (auto* kv = qobject_cast<TKvComboBoxCd*>(cd)) kv->FindCd(QStringLiteral("1332"));
  });
  s.AddStep(31200, 3, [](TQaEngine& qa, TQaStepSwitches&) {
    P0Bare(qa);
    QPointer<QComboBox> cd = MainCdCombo(qa);
    EnterComboText(qa, cd, QStringLiteral("日本"));
    if (cd && qa.WaitDropped(cd)) {
      qa.Keybd(QStringLiteral("VK_DOWN"));
      qa.Pause();
      qa.Keybd(QStringLiteral("VK_RETURN"));
    }
  });

  // The bar styles: items 0..3 are minutes, days, weeks, months.
  for (int step = 1; step <= 4; ++step)
    s.AddStep(31300, step, [step](TQaEngine& qa, TQaStepSwitches&) {
      P0Bare(qa);
      auto* style = QaFindAs<TRadioKv>(QStringLiteral("rdoThumbStyle"));
      if (style) QaClickWhen(qa, style, style->ItemIndex() != step - 1, step - 1);
    });
  // The minute lengths from the minute item's drop-down.
  for (int step = 1; step <= 5; ++step) {
    s.AddStep(31350, step, [](TQaEngine& qa, TQaStepSwitches&) {
      P0Bare(qa);
      auto* style = QaFindAs<TRadioKv>(QStringLiteral("rdoThumbStyle"));
      if (!style) return;
      QaClickWhen(qa, style, style->ItemIndex() != 0, 0);
      qa.PointTo(style, false, 0, 0, true, 1);
      qa.ClickBeep();
      qa.AwaitForm(nullptr, QString(), 1);
      if (QMenu* menu = style->PopUpBtn[0]) menu->popup(style->mapToGlobal(QPoint(0, style->height() - 3)));
    });
    static constexpr int kItems[] = {0, 4, 9, 12, 18};
    const int item = kItems[step - 1];
    s.AddContinuation(1, 31350, step, [item](TQaEngine& qa, TQaStepSwitches&) {
      auto* style = QaFindAs<TRadioKv>(QStringLiteral("rdoThumbStyle"));
      QMenu* menu = style ? style->PopUpBtn[0].data() : nullptr;
      if (menu && menu->isVisible()) QaClick(qa, menu, item);
    });
  }
  for (int step = 1; step <= 7; ++step)
    s.AddStep(31400, step, [step](TQaEngine& qa, TQaStepSwitches&) {
      P0Bare(qa);
      ThumbDaily(qa);
      QComboBox* candle = QaFindAs<QComboBox>(QStringLiteral("cmbCandle"));
      QaPointAt(qa, candle);
      qa.Pause();
      QaClick(qa, candle, step == 1 ? 0 : step <= 5 ? step : step == 6 ? 8 : 9);
    });
  for (int step = 1; step <= 4; ++step)
    s.AddStep(31500, step, [step](TQaEngine& qa, TQaStepSwitches&) {
      P0Bare(qa);
      QComboBox* count = QaFindAs<QComboBox>(QStringLiteral("cmbThumbCnt"));
      QaPointAt(qa, count);
      qa.Pause();
      QaClick(qa, count, (step - 1) * 2);
    });
  for (int step = 1; step <= 6; ++step)
    s.AddStep(31600, step, [step](TQaEngine& qa, TQaStepSwitches&) {
      P0Bare(qa);
      QComboBox* mode = QaFindAs<QComboBox>(QStringLiteral("cmbIniModeTh"));
      QaPointAt(qa, mode);
      qa.Pause();
      QaClick(qa, mode, step <= 5 ? step - 1 : 24);
    });

  // The indicator panel's pin and its opening at the right edge.
  for (int step : {1, 2})
    s.AddStep(32000, step, [step](TQaEngine& qa, TQaStepSwitches&) {
      GoPage(qa, 0);
      UnpinStockList(qa);
      IndexPinThWhen(qa, step == 1);
    });
  s.AddStep(32000, 4, [](TQaEngine& qa, TQaStepSwitches&) {
    GoPage(qa, 0);
    UnpinStockList(qa);
    UnpinIndexPanel(qa);
    QWidget* page = ThumbPage(qa);
    if (!page) return;
    qa.PointTo(page, false, -1, 0, false, 16);
    for (int i = 0; i < 2 && !qa.Stopped(); ++i) {
      ShowPanelAtEdge(qa, page);
      qa.Pause();
      qa.PointTo(page, false, -1, 0, false, 16);
      qa.ClickBeep();
      UnpinIndexPanel(qa);
    }
  });
  OptionAutoPin(s, 32000, 5);

  for (int step = 1; step <= 6; ++step)
    s.AddStep(32100, step, [step](TQaEngine& qa, TQaStepSwitches&) {
      ThumbIndexStart(qa);
      PinIndexPanel(qa);
      TChartIndexBF* panel = ThumbPanel(qa);
      if (!panel) return;
      QaPointAt(qa, panel->cmbKikan);
      qa.Pause();
      QaClick(qa, panel->cmbKikan, step - 1);
    });

  // Indicator mode 6, the pin, a tree row, the line dialog, the reset.
  for (int qaNo : {32200, 32300, 32600}) {
    s.AddStep(qaNo, 1, [](TQaEngine& qa, TQaStepSwitches&) {
      ThumbIndexStart(qa);
      QComboBox* mode = QaFindAs<QComboBox>(QStringLiteral("cmbIniModeTh"));
      QaPointAt(qa, mode);
      if (mode && mode->currentIndex() != 5) {
        qa.Pause();
        QaClick(qa, mode, 5);
      }
    });
    s.AddStep(qaNo, 2, [](TQaEngine& qa, TQaStepSwitches&) {
      ThumbIndexStart(qa);
      IndexPinThWhen(qa, true);
    });
    s.AddStep(qaNo, 7, [](TQaEngine& qa, TQaStepSwitches&) {
      ThumbIndexStart(qa);
      if (TChartIndexBF* panel = ThumbPanel(qa)) QaClick(qa, panel->btnDef);
    });
  }
  for (int qaNo : {32200, 32600})
    s.AddStep(qaNo, 3, [](TQaEngine& qa, TQaStepSwitches&) {
      ThumbIndexStart(qa);
      TChartIndexBF* panel = PanelAtTop(qa);
      if (!panel) return;
      const int row = VisibleRowOf(*panel->IdxTree, IchimokuNode(*panel));
      if (row >= 0) ClickTreeRow(qa, *panel->IdxTree, row);
    });
  s.AddStep(32300, 3, [](TQaEngine& qa, TQaStepSwitches&) {
    ThumbIndexStart(qa);
    TChartIndexBF* panel = PanelAtTop(qa);
    if (!panel) return;
    qa.PointTo(panel->IdxTree, false, 0, 0, false, 9);
    qa.Pause();
    ScrollToRsi(qa, *panel);
    qa.ClickBeep();
    qa.Pause();
    const QModelIndex rsi = panel->IdxTree->NodeAt(panel->RsiNodeIndex);
    ClickTreeRow(qa, *panel->IdxTree, std::max(0, VisibleRowOf(*panel->IdxTree, rsi)));
  });
  for (int step : {4, 5})
    s.AddStep(32300, step, [step](TQaEngine& qa, TQaStepSwitches&) {
      ThumbIndexStart(qa);
      TChartIndexBF* panel = PanelAtTop(qa);
      if (!panel) return;
      QPointer<QWidget> edit = panel->Control(step == 4 ? QStringLiteral("Rsi1E") : QStringLiteral("Rsi2E"));
      if (!edit) {
        QaMissingNames() << (step == 4 ? QStringLiteral("Rsi1E") : QStringLiteral("Rsi2E"));
        return;
      }
      // The RSI page is the one the panel shows for the RSI row.
      if (!edit->isVisible()) panel->IdxTree->setCurrentIndex(panel->IdxTree->NodeAt(panel->RsiNodeIndex));
      QaClick(qa, edit);
      if (edit) edit->setFocus();
      for (int i = 0; i < 3 && !qa.Stopped(); ++i) {
        qa.Pause();
        qa.Keybd(QStringLiteral("VK_UP"));
        qa.ClickBeep();
      }
    });
  // The line dialog of Ichimoku's first pen, and of its cloud.
  for (int step : {4, 6}) {
    s.AddStep(32600, step, [step](TQaEngine& qa, TQaStepSwitches&) {
      ThumbIndexStart(qa);
      TChartIndexBF* panel = PanelAtTop(qa);
      if (!panel) return;
      QWidget* button = panel->Control(step == 4 ? QStringLiteral("btnLinePen0") : QStringLiteral("btnKumoCol"));
      if (!button) {
        QaMissingNames() << (step == 4 ? QStringLiteral("btnLinePen0") : QStringLiteral("btnKumoCol"));
        return;
      }
      // Ichimoku's page holds the buttons.
      if (!button->isVisible()) panel->IdxTree->setCurrentIndex(IchimokuNode(*panel));
      for (int page = 0; !button->isVisible() && page < panel->pgcIndex->count(); ++page)
        if (panel->pgcIndex->widget(page)->isAncestorOf(button)) panel->pgcIndex->setCurrentIndex(page);
      Press(qa, qobject_cast<QAbstractButton*>(button), 1, QStringLiteral("ChartLineF"));
    });
    const char* pick = step == 4 ? "btnLine4" : "Shape9";
    s.AddContinuation(1, 32600, step, [pick](TQaEngine& qa, TQaStepSwitches&) {
      QPointer<QWidget> form = TQaEngine::FindForm(QStringLiteral("ChartLineF"));
      if (!form) return;
      QaClick(qa, In(form, pick));
      qa.Pause();
      if (form) QaClick(qa, In(form, "btnDef"));
      qa.Pause();
      if (form) QaClick(qa, In(form, "btnClose"));
    });
  }

  s.AddStep(32400, 1, [](TQaEngine& qa, TQaStepSwitches&) {
    ThumbIndexStart(qa);
    PinIndexPanel(qa);
    if (TChartIndexBF* panel = ThumbPanel(qa)) QaClick(qa, panel->btnDef);
  });
  s.AddStep(32400, 4, [](TQaEngine& qa, TQaStepSwitches&) {
    ThumbIndexStart(qa);
    PinIndexPanel(qa);
    TChartIndexBF* panel = ThumbPanel(qa);
    if (!panel) return;
    // The pointer first: the menu opens with the click, which comes once
    // the continuation is armed.
    QaPointAt(qa, panel->btnDef, -1, 1);
    qa.AwaitForm(nullptr, QString(), 1);
    QaClick(qa, panel->btnDef, -1, 1);
  });
  s.AddContinuation(1, 32400, 4, [](TQaEngine& qa, TQaStepSwitches&) {
    TChartIndexBF* panel = ThumbPanel(qa);
    if (panel && panel->popDef->isVisible()) QaClick(qa, panel->popDef, 1);
  });
}

// ------------------------------------------------------------------ trading record

// A value typed into the entry grid: its digits and Enter; an empty one is
// a bare Enter.
struct TTradeLine {
  bool Cash;
  const char* Kind;
  std::vector<const char*> Values;
  const char* Memo;
};

struct TTradeAnswer {
  int QANo;
  TTradeLine Lines[2];
};

const TTradeAnswer kTradeAnswers[] = {
    {61000,
     {{false, "1", {"250", "980", ""}, "現物買いのテスト・データ"},
      {false, "2", {"280", "980", ""}, "現物売却のテスト・データ"}}},
    {61100,
     {{false, "A", {"250"}, "信用買いのテスト・データ"},
      {false, "B", {"280", "1980", "28020"}, "信用売り返済のテスト・データ"}}},
    {61200, {{false, "3", {"250", "0"}, "入庫のテスト・データ"}, {false, "4", {"980"}, "出庫のテスト・データ"}}},
    {61300, {{true, "5", {}, "経費のテスト・データ"}, {true, "6", {}, "利金のテスト・データ"}}},
    {61400, {{true, "7", {}, "出金のテスト・データ"}, {true, "8", {}, "入金のテスト・データ"}}},
};

// The form holds input not stored yet.
bool Unsaved(const TTradingF& t) { return t.DenUse && t.DenEdit; }

// The cursor on a line's cell, the grid focused.
// The keys go out as posted events, each to the widget focused when it was
// posted; they are handled before the cursor moves on, whatever the pause
// length.
void DeliverKeys() { QCoreApplication::processEvents(); }

void FocusCell(TTradeEntryGrid& grid, TEntryCell cell, int rowEx) {
  DeliverKeys();
  int col = 0, row = 0;
  if (!grid.CellPos(cell, rowEx, col, row)) return;
  // A closed drop-down list may leave no window active: the keys typed
  // next must reach the grid.
  if (QWidget* w = grid.window(); w && !w->isActiveWindow()) {
    w->activateWindow();
    QCoreApplication::processEvents();
  }
  grid.setFocus();
  grid.MoveToCell(col, row);
  grid.UpdateEditor();
}

void TypeValue(TQaEngine& qa, const char* value) {
  const QString v = QString::fromUtf8(value);
  if (v.isEmpty())
    qa.Keybd(QStringLiteral("VK_RETURN"));
  else
    qa.KeybdStr(v, true);
  DeliverKeys();
  qa.KeyBeep();
  qa.Pause();
}

// The memo goes into the line's note cell through the grid.
void PutMemo(TQaEngine& qa, TTradeEntryGrid& grid, int rowEx, const char* memo) {
  grid.SetCellByName(QStringLiteral("Txt"), rowEx, QString::fromUtf8(memo));
  FocusCell(grid, TEntryCell::Txt, rowEx);
  if (TKvInplaceEdit* e = grid.InplaceEditor(); e && e->isVisible()) e->setText(QString::fromUtf8(memo));
  grid.viewport()->update();
  qa.KeyBeep();
  qa.Pause();
}

void EnterLine(TQaEngine& qa, TTradeEntryGrid& grid, int rowEx, const TTradeLine& line) {
  FocusCell(grid, TEntryCell::Tr, rowEx);
  const QString kind = QString::fromUtf8(line.Kind);
  if (line.Cash)
    EnterCashLine(qa, kind);
  else
    EnterTradeLine(qa, kind);
  DeliverKeys();
  for (const char* v : line.Values) {
    if (qa.Stopped()) return;
    TypeValue(qa, v);
  }
  PutMemo(qa, grid, rowEx, line.Memo);
}

// Account 9, the sample account, chosen in the form.
void ChooseSampleAccount(TQaEngine& qa, TTradingF& t, bool pause) {
  LookupPick(qa, t.dblKz, QStringLiteral("9"), pause);
}

// "click btnClear" of the page: waits until the page allows it.
void ClearForm(TQaEngine& qa, TTradingF& t) {
  if (WaitTradingButton(qa, t.btnClear)) QaClick(qa, t.btnClear);
}

TTradingF* TradingStart(TQaEngine& qa) {
  GoPage(qa, 3);
  return TradingPage(qa);
}

void FillTradeEntryScripts(TQaScripts& s) {
  for (const TTradeAnswer& answer : kTradeAnswers) {
    const int qaNo = answer.QANo;
    const auto start = [](TQaEngine& qa) -> TTradingF* {
      TTradingF* t = TradingStart(qa);
      if (t && Unsaved(*t)) ClearForm(qa, *t);
      return t;
    };
    s.AddStep(qaNo, 1, [start](TQaEngine& qa, TQaStepSwitches&) {
      if (TTradingF* t = start(qa)) ChooseSampleAccount(qa, *t, true);
    });
    s.AddStep(qaNo, 2, [start](TQaEngine& qa, TQaStepSwitches&) {
      if (TTradingF* t = start(qa)) {
        QaPointAt(qa, t->DtE);
        qa.ClickBeep();
      }
    });
    s.AddStep(qaNo, 3, [start, &answer](TQaEngine& qa, TQaStepSwitches& sw) {
      TTradingF* t = start(qa);
      if (!t) return;
      QPointer<TTradeEntryGrid> grid = t->sgDen;
      QaPointAt(qa, grid);
      for (int i = 0; i < 2 && grid && !qa.Stopped(); ++i) EnterLine(qa, *grid, i + 1, answer.Lines[i]);
      if (qa.Stopped()) return;
      WaitTradingButton(qa, t->btnAdd);
      t->repaint();
      QaBlink(qa, t->btnAdd);
      sw.Redraw = false;
    });
    // With nothing to clear the demonstration stops here.
    s.AddStep(qaNo, 7, [](TQaEngine& qa, TQaStepSwitches&) {
      TTradingF* t = TradingStart(qa);
      if (!t || !Unsaved(*t)) {
        qa.Stop();
        return;
      }
      ClearForm(qa, *t);
    });
  }
}

// The confirmation of a button answered with Key.
using TTradingButton = QAbstractButton* (*)(TTradingF&);

void PressAndAnswer(TQaScripts& s, int qaNo, int step, TTradingButton button, const char* key, bool waitFirst) {
  s.AddStep(qaNo, step, [button, waitFirst](TQaEngine& qa, TQaStepSwitches&) {
    TTradingF* t = TradingStart(qa);
    if (!t) return;
    QAbstractButton* b = button(*t);
    if (waitFirst && !WaitTradingButton(qa, b)) return;
    Press(qa, b, 1);
  });
  s.AddContinuation(1, qaNo, step,
                    [key](TQaEngine& qa, TQaStepSwitches&) { qa.AnswerDialog(QString::fromUtf8(key)); });
}

void FillTradingScripts(TQaScripts& s) {
  FillTradeEntryScripts(s);

  // A purchase stored, corrected and deleted.
  s.AddStep(62000, 1, [](TQaEngine& qa, TQaStepSwitches&) {
    TTradingF* t = TradingStart(qa);
    if (!t) return;
    QPointer<TTradeEntryGrid> grid = t->sgDen;
    if (grid && !grid->GetCellByName(QStringLiteral("Tr"), 1).toString().isEmpty()) ClearForm(qa, *t);
    ChooseSampleAccount(qa, *t, false);
    QaPointAt(qa, t->DtE);
    if (!grid) return;
    grid->ClearEntry();
    EnterLine(qa, *grid, 1, {false, "1", {"123", "980"}, "現物買いのテスト・データ"});
    qa.Keybd(QStringLiteral("VK_RETURN"));
    if (WaitTradingButton(qa, t->btnAdd)) QaClick(qa, t->btnAdd);
  });
  for (int step : {2, 5})
    s.AddStep(62000, step, [](TQaEngine& qa, TQaStepSwitches&) {
      if (TTradingF* t = TradingStart(qa)) QaClick(qa, t->dbgTrading);
    });
  s.AddStep(62000, 3, [](TQaEngine& qa, TQaStepSwitches&) {
    TTradingF* t = TradingStart(qa);
    if (!t) return;
    QaPointAt(qa, t->sgDen);
    FocusCell(*t->sgDen, TEntryCell::Tr, 1);
    for (int i = 0; i < 3 && !qa.Stopped(); ++i) {
      qa.Pause();
      qa.Keybd(QStringLiteral("VK_RETURN"));
      qa.KeyBeep();
    }
    qa.KeybdStr(QStringLiteral("288"), true);
    if (WaitTradingButton(qa, t->btnEdit)) QaClick(qa, t->btnEdit);
  });
  PressAndAnswer(s, 62000, 6, [](TTradingF& t) -> QAbstractButton* { return t.btnDel; }, "Y", true);

  s.AddStep(63000, 1, [](TQaEngine& qa, TQaStepSwitches&) {
    TTradingF* t = TradingStart(qa);
    if (!t) return;
    Press(qa, t->btnChangeSuTa, 1, QStringLiteral("ChangeSuTaF"));
  });
  s.AddContinuation(1, 63000, 1, [](TQaEngine& qa, TQaStepSwitches& sw) {
    PointAtFormButton(qa, "ChangeSuTaF", "btnClose");
    sw.PointAtNext = false;
  });

  // The list's range and the search.
  const auto listed = [](TQaEngine& qa) -> TTradingF* {
    TTradingF* t = TradingStart(qa);
    if (t) QaBlink(qa, t->dbgTrading);
    return t;
  };
  for (int step : {1, 2, 3})
    s.AddStep(64000, step, [listed, step](TQaEngine& qa, TQaStepSwitches&) {
      if (TTradingF* t = listed(qa)) LookupPick(qa, t->dblRngTr, QString::number(step == 3 ? 0 : step), false);
    });
  for (int step : {5, 6})
    s.AddStep(64000, step, [listed, step](TQaEngine& qa, TQaStepSwitches&) {
      if (TTradingF* t = listed(qa))
        EnterComboText(qa, t->cmbRngCd, step == 5 ? QStringLiteral("1332") : QStringLiteral("0000"));
    });
  for (int step : {1, 2})
    s.AddStep(65000, step, [listed, step](TQaEngine& qa, TQaStepSwitches&) {
      if (TTradingF* t = listed(qa)) LookupPick(qa, t->dblSrcTr, QString::number(step), false);
    });
  s.AddStep(65000, 3, [listed](TQaEngine& qa, TQaStepSwitches&) {
    TTradingF* t = listed(qa);
    if (!t) return;
    QaClick(qa, t->cmbSrcCd);
    t->cmbSrcCd->hidePopup();
    t->cmbSrcCd->setFocus();
    if (QLineEdit* e = t->cmbSrcCd->lineEdit()) e->selectAll();
    qa.TypeText(QStringLiteral("1332"), true);
  });
  // The code search's "search again" button.
  for (int step : {4, 5})
    s.AddStep(65000, step, [listed](TQaEngine& qa, TQaStepSwitches&) {
      if (TTradingF* t = listed(qa)) QaClick(qa, t->btnSrcNext[3]);
    });

  // The bulk deletions, each declined.
  s.AddStep(66000, 1, [](TQaEngine& qa, TQaStepSwitches&) {
    if (TTradingF* t = TradingStart(qa)) LookupPick(qa, t->dblRngKz, QStringLiteral("9"), false);
  });
  s.AddStep(66000, 3, [](TQaEngine& qa, TQaStepSwitches&) {
    if (TTradingF* t = TradingStart(qa)) LookupPick(qa, t->dblRngKz, QStringLiteral("0"), false);
  });
  PressAndAnswer(s, 66000, 2, [](TTradingF& t) -> QAbstractButton* { return t.btnTradDel; }, "N", false);
  PressAndAnswer(s, 66000, 6, [](TTradingF& t) -> QAbstractButton* { return t.btnSampleDel; }, "N", false);

  // Profit and loss.
  const auto pl = [](TQaEngine& qa) -> QWidget* {
    GoPage(qa, 4);
    return PLPage(qa);
  };
  s.AddStep(71000, 1, [pl](TQaEngine& qa, TQaStepSwitches&) { PickComboItem(qa, In<QComboBox>(pl(qa), "cmbKz"), 0); });
  s.AddStep(71000, 2,
            [pl](TQaEngine& qa, TQaStepSwitches&) { PickComboItem(qa, In<QComboBox>(pl(qa), "cmbSelDate"), 2); });
  s.AddStep(71000, 3, [pl](TQaEngine& qa, TQaStepSwitches&) { QaClick(qa, In(pl(qa), "btnCalc")); });
  for (int step : {5, 6})
    s.AddStep(71000, step, [pl, step](TQaEngine& qa, TQaStepSwitches&) {
      QaClick(qa, In(pl(qa), "pgcGrid"), step == 5 ? 1 : 0);
    });
}

// ------------------------------------------------------------------ masters and backups

void FillMasterScripts(TQaScripts& s) {
  // The code wizard: a stock's code, then a rate's symbol.
  for (int step : {1, 3}) {
    s.AddStep(11200, step, [](TQaEngine& qa, TQaStepSwitches&) {
      QAction* wizard = QaAction(QStringLiteral("actCdWizard"));
      if (!wizard) return;
      QaPointAt(qa, wizard);
      qa.ClickBeep();
      qa.AwaitForm(nullptr, QStringLiteral("CdWizardF"), 1);
      wizard->trigger();
    });
    const QString text = step == 1 ? QStringLiteral("1332") : QStringLiteral("audjpy=x");
    s.AddContinuation(1, 11200, step, [text](TQaEngine& qa, TQaStepSwitches& sw) {
      sw.PointAtNext = false;
      QPointer<QWidget> form = TQaEngine::FindForm(QStringLiteral("CdWizardF"));
      if (!form) return;
      EnterComboText(qa, In<QComboBox>(form, "cmbCd"), text);
      qa.Pause();
      if (form) QaPointAt(qa, In(form, "btnClose"));
    });
  }

  // The code master with a stock shown.
  s.AddStep(11300, 1, [](TQaEngine& qa, TQaStepSwitches&) { OpenMainMenu(qa, 8, QStringLiteral("M")); });
  s.AddContinuation(1, 11300, 1, [](TQaEngine& qa, TQaStepSwitches&) {
    MenuToForm(qa, QStringLiteral("CdMasterF"), QStringLiteral("M"), QStringLiteral("M"), false);
  });
  s.AddContinuation(2, 11300, 1, [](TQaEngine& qa, TQaStepSwitches&) {
    QPointer<QWidget> form = TQaEngine::FindForm(QStringLiteral("CdMasterF"));
    if (!form) return;
    EnterComboText(qa, In<QComboBox>(form, "cmbCd"), QStringLiteral("1332"));
    qa.Pause();
    if (form) QaPointAt(qa, ControlOr(form, "btnClose"));
  });

  // The taking-in of another PC's data is the File menu's "D" item.
  const auto bare = [](TQaScripts& t, int qaNo, int step) {
    const TQaStepScript* open = t.Step(qaNo, step);
    if (!open) return;
    TQaStepScript inner = *open;
    t.AddStep(qaNo, step, [inner](TQaEngine& qa, TQaStepSwitches& sw) {
      UnpinStockList(qa);
      UnpinIndexPanel(qa);
      inner(qa, sw);
    });
  };
  AddMenuForm(s, 91120, 3, 0, "F", "SvSynchroF", "D", "btnCancel");
  bare(s, 91120, 3);
  AddMenuForm(s, 91120, 5, 0, "F", "SetLanCSF", "L", "btnCancel");
  bare(s, 91120, 5);
  AddMenuForm(s, 91150, 1, 0, "F", "BackRestoreF", "B", "btnClose", true);
  for (int qaNo : {91160, 99000}) {
    AddMenuForm(s, qaNo, 1, 0, "F", "AutoRestoreF", "A", "btnClose");
    AddMenuForm(s, qaNo, 3, 0, "F", "BackRestoreF", "R", "btnClose", true, true);
  }
  AddMenuForm(s, 91170, 1, 0, "F", "ErrWizardF", "W", "btnClose");
  AddMenuForm(s, 94100, 1, 8, "M", "CdMasterF", "M", "btnClose");
  AddMenuForm(s, 94100, 7, 8, "M", "MasterF", "Z", "btnClose");
}

}  // namespace

void FillWindowScripts(TQaScripts& scripts) {
  FillThumbnailScripts(scripts);
  FillTradingScripts(scripts);
  FillMasterScripts(scripts);
}
