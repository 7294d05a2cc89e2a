// The answers about the main window: the guide itself, the page tabs, the
// stock list (pins, position, markets, groups, orders, selections, work
// groups), its columns and the group window.
//
// Several controls the answers name are only actions in this window (the
// list's pin, the group export, "clear the selection", the work-group and
// next-sector commands live in menus and pop-ups): a step on such a control
// points at the action's button when one shows and otherwise runs the
// action with the click's beep, as a click on the button would.

#include <QAction>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <functional>
#include <initializer_list>

#include "app/columns/ColumnPages.h"
#include "app/mainwindow/MainF.h"
#include "app/qa/QaEngine.h"
#include "app/qa/QaF.h"
#include "app/qa/QaScriptGroups.h"
#include "app/qa/QaScriptKit.h"
#include "app/qa/QaScripts.h"
#include "app/stocktree/MainTree.h"
#include "chartwindow/KBChart.h"
#include "chartwindow/panels/GroupBackPanel.h"
#include "controls/buttons/GrpButton.h"
#include "controls/buttons/SpeedButtons.h"
#include "controls/combos/ComboBoxAA.h"
#include "controls/grid/KvGrid.h"
#include "datastore/settings/Settings.h"

namespace {

using TBody = std::function<void(TQaEngine& qa, TQaStepSwitches& sw, int step)>;
using TBefore = std::function<void(TQaEngine& qa, int step)>;

// Registers Body for every step of Steps; Before (the answer's
// preparations) runs first in each.
void AddSteps(TQaScripts& s, int qaNo, std::initializer_list<int> steps, const TBefore& before, const TBody& body) {
  for (int step : steps)
    s.AddStep(qaNo, step, [before, body, step](TQaEngine& qa, TQaStepSwitches& sw) {
      if (before) before(qa, step);
      body(qa, sw, step);
    });
}

void AddContinuation(TQaScripts& s, int timer, int qaNo, std::initializer_list<int> steps, const TBody& body) {
  for (int step : steps)
    s.AddContinuation(timer, qaNo, step, [body, step](TQaEngine& qa, TQaStepSwitches& sw) { body(qa, sw, step); });
}

TMainTree* Tree(TQaEngine& qa) {
  TMainF* main = QaMain(qa);
  return main ? &main->StockTree() : nullptr;
}

QMenuBar* MenuBar(TQaEngine& qa) {
  TMainF* main = QaMain(qa);
  return main ? main->menuBar() : nullptr;
}

// ---- actions in place of buttons

// "wait for A, click B" where B is A's button.
void WaitAndClick(TQaEngine& qa, const QString& action) {
  QAction* a = QaAction(action);
  if (!a) return;
  qa.WaitAction(a);
  QaClickAction(qa, a);
}

// ---- menus dropped by the step, picked by the continuation

// The menu's entry that stands in the answer's item Item: the answers count
// the entries as the program lists them (Names), this window may order
// them otherwise or put separators between.
void ClickMenuEntry(TQaEngine& qa, QMenu* menu, const QString& name) {
  if (!menu || !menu->isVisible()) return;
  const QList<QAction*> items = menu->actions();
  for (int i = 0; i < items.size(); ++i)
    if (items[i]->objectName() == name) {
      QaClick(qa, menu, i);
      return;
    }
}

// Points at At, arms timer 1 and drops Menu under it: the continuation
// picks the item inside the open menu.
void DropMenuAt(TQaEngine& qa, QWidget* at, QMenu* menu) {
  if (!at || !menu) return;
  QaPointAt(qa, at);
  if (qa.Stopped()) return;
  qa.AwaitForm(nullptr, QString(), 1);
  menu->popup(at->mapToGlobal(QPoint(0, at->height())));
}

QLabel* OrderLabel() { return QaFindAs<QLabel>(QStringLiteral("ColumnGyoshL")); }
QMenu* OrderMenu() { return QaFindAs<QMenu>(QStringLiteral("popColumnGyosh")); }
QLabel* CountLabel() { return QaFindAs<QLabel>(QStringLiteral("ColumnCountL")); }
QMenu* CountMenu() { return QaFindAs<QMenu>(QStringLiteral("mnuColumn1_5")); }

// The Top button's menu; while the button's menu lacks the Top entries,
// the stock list's own Top menu (the same entries).
QMenu* TopMenu(TQaEngine& qa) {
  auto* button = QaFindAs<QToolButton>(QStringLiteral("btnTop"));
  if (button && button->menu())
    for (QAction* a : button->menu()->actions())
      if (a->objectName() == QLatin1String("actTop10")) return button->menu();
  TMainTree* tree = Tree(qa);
  return tree ? qobject_cast<QMenu*>(QaFindIn(tree->popTree, QStringLiteral("popTop"))) : nullptr;
}

// The Top menu's items as the answers count them.
QString TopItemName(int item) {
  static const char* const names[] = {"actTop10",  "actTop20",  "actTop30",  "actTop40",  "actTop50",  "actTop100",
                                      "actTop200", "actTop300", "actTop400", "actTop500", "actTopCnt", "actTopSet"};
  return item >= 0 && item < 12 ? QLatin1String(names[item]) : QString();
}

// ---- the stock list's state

void ColumnPosWhen(TQaEngine& qa, bool wantBelow) {
  QaClickWhen(qa, QaFind(QStringLiteral("btnColumnPos")), (ColumnPos == 1) != wantBelow);
}

// Count columns at the left (ColumnCount counts from 0: 2 is three).
void ColumnsAtLeft(TQaEngine& qa, int count) {
  if (ColumnCount != count || ColumnPos != 0) SetColumns(qa, count, 0);
}

void AtLeastThreeColumns(TQaEngine& qa, bool atLeft) {
  if (ColumnCount < 2)
    SetColumns(qa, 2, atLeft ? 0 : -1);
  else if (atLeft && ColumnPos != 0)
    SetColumns(qa, ColumnCount, 0);
}

void ColumnPageA() {
  if (CurrentColumnPage() == 0) return;
  if (QAction* a = QaAction(QStringLiteral("actColumnA"))) a->trigger();
}

QTreeView* VTree(TQaEngine& qa) {
  TMainTree* tree = Tree(qa);
  return tree ? tree->VTree : nullptr;
}

// A click on tree row Row with keys held (Shift widens the selection,
// Ctrl adds to it): the pointer goes there, the press and release come
// with the keys as the tree reads them.
void ClickTreeRow(TQaEngine& qa, int row, Qt::KeyboardModifiers keys) {
  QTreeView* tree = VTree(qa);
  if (!tree || qa.Stopped()) return;
  QaPointAt(qa, tree, row);
  if (qa.Stopped()) return;
  QWidget* port = tree->viewport();
  const QPointF local = port->mapFromGlobal(QPointF(qa.Pointer()));
  const QPointF global(qa.Pointer());
  QMouseEvent press(QEvent::MouseButtonPress, local, local, global, Qt::LeftButton, Qt::LeftButton, keys);
  QCoreApplication::sendEvent(port, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, local, local, global, Qt::LeftButton, Qt::NoButton, keys);
  QCoreApplication::sendEvent(port, &release);
  qa.ClickBeep();
}

// The market preset Preset of the list's combo: clicked open (when asked)
// and its item clicked. With the list closed the combo is not on the screen
// and a click there would land on whatever lies below: the preset is then
// chosen as the combo's own pick would, with the click's beep.
void PickPreset(TQaEngine& qa, TMainTree& tree, int preset, bool clickFirst) {
  if (qa.Stopped()) return;
  if (!tree.cmbSijo->isVisible()) {
    qa.ClickBeep();
    if (preset < tree.cmbSijo->count()) {
      tree.cmbSijo->setCurrentIndex(preset);
      tree.cmbSijoSelect_(true);
    }
    return;
  }
  if (clickFirst) {
    QaClick(qa, tree.cmbSijo);
    qa.Pause();
  }
  QaClick(qa, tree.cmbSijo, preset);
}

void GroupButtonWhen(TQaEngine& qa, TGrpButton* bar, int button, bool wantOn) {
  if (!bar || button < 1 || button > GrpBtnMax) return;
  QaClickWhen(qa, bar, bar->Btn(button).Checked != wantOn, button);
}

// ---- preparations

void P0(TQaEngine& qa, int = 0) { GoPage(qa, 0); }

void P0ListShown(TQaEngine& qa, int = 0) {
  GoPage(qa, 0);
  UnpinIndexPanel(qa);
  PinStockList(qa);
}

// The answers of the list's columns: the list shown, in industry order,
// five columns at the left, column page A.
void ColumnsPrepared(TQaEngine& qa, int = 0) {
  P0ListShown(qa);
  TreeOrderIndustry(qa);
  ColumnsAtLeft(qa, 4);
  ColumnPageA();
}

// ---- the guide, the menus and the pages

void FillGuideScripts(TQaScripts& s) {
  // Closes the guide and opens it again with F1 (the "?" of the menu bar).
  s.AddStep(11000, 1, [](TQaEngine& qa, TQaStepSwitches&) {
    TQaF& guide = qa.Qa();
    if (qa.Stopped()) return;
    QaClick(qa, QaFindIn(&guide, QStringLiteral("btnClose")));
    // The guide going away stops a demonstration; here the step did it
    // itself and goes on.
    if (guide.isHidden()) qa.ClearStop();
    qa.Wait100();
    QaClick(qa, MenuBar(qa), 12);
    // Never forever: about 10 s, and a stop ends the wait at once.
    for (int i = 0; i < 100 && guide.isHidden() && !qa.Stopped(); ++i) qa.Wait100();
    if (TSpeedButton* b = guide.AnsButton(1)) b->SetFlat(true);
  });
  s.AddStep(11000, 4,
            [](TQaEngine& qa, TQaStepSwitches&) { QaClick(qa, QaFindIn(&qa.Qa(), QStringLiteral("btnClose"))); });

  // The options dialog through the Option menu, a start-up option blinked.
  const auto options = [](TQaEngine& qa, TQaStepSwitches&, int) { OpenMainMenu(qa, 9, QStringLiteral("O")); };
  const auto optionsMenu = [](TQaEngine& qa, TQaStepSwitches&, int) {
    qa.AwaitForm(nullptr, QStringLiteral("OptionF"), 2);
    qa.ClickMenuItem(QStringLiteral("O"), QStringLiteral("O"));
  };
  const auto blinkOption = [](const char* name) {
    return [name](TQaEngine& qa, TQaStepSwitches&, int) {
      QWidget* form = TQaEngine::FindForm(QStringLiteral("OptionF"));
      if (!form) return;
      QaBlink(qa, QaFindIn(form, QLatin1String(name)));
      qa.Pause();
      QaPointAt(qa, QaFindIn(form, QStringLiteral("btnCancel")));
    };
  };
  AddSteps(s, 11400, {1, 2, 3}, {}, options);
  AddContinuation(s, 1, 11400, {1, 2, 3}, optionsMenu);
  AddContinuation(s, 2, 11400, {1}, blinkOption("rdoStartWeb1"));
  AddContinuation(s, 2, 11400, {2}, blinkOption("rdoStartWeb2"));
  AddContinuation(s, 2, 11400, {3}, blinkOption("rdoStartWeb0"));
  AddSteps(s, 11450, {1}, {}, options);
  AddContinuation(s, 1, 11450, {1}, optionsMenu);
  AddContinuation(s, 2, 11450, {1}, blinkOption("chkStartScr"));

  // The five pages by their tabs; two tabs' menus opened by their keys.
  const auto unpinIndex = [](TQaEngine& qa, int) { UnpinIndexPanel(qa); };
  AddSteps(s, 11500, {1, 3, 5, 6, 7}, unpinIndex, [](TQaEngine& qa, TQaStepSwitches&, int step) {
    const int item = step == 1 ? 3 : step == 3 ? 4 : step;
    QaClick(qa, MenuBar(qa), item);
  });
  AddSteps(s, 11500, {2, 4}, unpinIndex, [](TQaEngine& qa, TQaStepSwitches&, int step) {
    qa.AwaitForm(nullptr, QString(), 1);
    qa.PointTo(MenuBar(qa), true, step == 2 ? 3 : 4, 1, true, 1);
  });
  AddContinuation(s, 1, 11500, {2, 4}, [](TQaEngine& qa, TQaStepSwitches&, int) {
    if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
    qa.ClickBeep();
  });

  // The maker's home page from the Help menu (only the item is pressed).
  s.AddStep(12100, 1, [](TQaEngine& qa, TQaStepSwitches&) { OpenMainMenu(qa, 11, QStringLiteral("H")); });
  s.AddContinuation(
      1, 12100, 1, [](TQaEngine& qa, TQaStepSwitches&) { qa.ClickMenuItem(QStringLiteral("H"), QStringLiteral("H")); });

  // Links to other answers.
  const std::pair<int, int> jumps[] = {{1, 31600}, {2, 21000}, {3, 22000}, {4, 22100}, {5, 22600}};
  for (const auto& jump : jumps)
    s.AddStep(12500, jump.first,
              [target = jump.second](TQaEngine& qa, TQaStepSwitches& sw) { QaJump(qa, sw, target); });
}

// ---- the stock list: pin, position, markets, groups

void FillListScripts(TQaScripts& s) {
  AddSteps(s, 21000, {1, 2, 3, 4}, P0, [](TQaEngine& qa, TQaStepSwitches&, int step) {
    switch (step) {
      case 1:
        TreePinWhen(qa, true);
        break;
      case 2:
        PinStockList(qa);
        ColumnPosWhen(qa, true);
        break;
      case 3:
        ColumnPosWhen(qa, false);
        break;
      case 4:
        TreePinWhen(qa, false);
        break;
    }
  });

  // The market presets and the market panel.
  for (int qaNo : {21100, 21200, 21300}) {
    const int preset = (qaNo - 21100) / 100;
    const auto before = [](TQaEngine& qa, int) {
      GoPage(qa, 0);
      if (ColumnPos != 0 || ColumnCount != 2)
        if (QAction* a = QaAction(QStringLiteral("actColumn2"))) a->trigger();
    };
    AddSteps(s, qaNo, {1, 2, 3, 4, 5, 6, 7}, before, [preset](TQaEngine& qa, TQaStepSwitches& sw, int step) {
      TMainTree* tree = Tree(qa);
      TMainF* main = QaMain(qa);
      if (!tree || !main) return;
      switch (step) {
        case 1:
          PickPreset(qa, *tree, preset, true);
          break;
        case 2:
          TreePinWhen(qa, true);
          break;
        case 3:
          PinStockList(qa);
          QaClickWhen(qa, tree->btnTreeOption, !main->SijoPanelOpen());
          break;
        case 4:
          ShowMarketPanel(qa);
          QaPointAt(qa, tree->chkKnSjOp);
          QaBlink(qa, tree->chkKnSjOp);
          sw.PointAtNext = false;
          break;
        case 5:
          PinStockList(qa);
          QaClickWhen(qa, tree->btnTreeOption, main->SijoPanelOpen());
          break;
        case 6:
          TreePinWhen(qa, false);
          break;
        case 7:
          PickPreset(qa, *tree, 0, false);
          break;
      }
    });
  }

  AddSteps(s, 21400, {1, 2, 3, 4, 5}, P0, [](TQaEngine& qa, TQaStepSwitches&, int step) {
    TMainTree* tree = Tree(qa);
    if (!tree) return;
    if (step == 1) {
      TreePinWhen(qa, true);
    } else if (step == 5) {
      TreePinWhen(qa, false);
    } else {
      PinStockList(qa);
      PickPreset(qa, *tree, step - 2, true);
    }
  });

  // The group filter strip.
  AddSteps(s, 21500, {1, 2, 3, 5}, P0, [](TQaEngine& qa, TQaStepSwitches&, int step) {
    TMainTree* tree = Tree(qa);
    if (!tree) return;
    if (step == 1) {
      TreePinWhen(qa, true);
    } else if (step == 5) {
      QaClickWhen(qa, tree->btnMarkAll, !tree->grbTree->GetChecked().isEmpty());
    } else {
      GroupButtonWhen(qa, tree->grbTree, step - 1, true);
    }
  });

  // The minute-bar reading paused and resumed.
  AddSteps(s, 21690, {1, 2}, P0, [](TQaEngine& qa, TQaStepSwitches&, int step) {
    QObject* button = QaFind(QStringLiteral("btnFunSuspend"));
    QaClickWhen(qa, button, QaIsOn(button) == (step == 1));
  });

  // The chart page's group buttons in its layout panel: button 2 (21700)
  // and 79, the minute-bar stocks (21750), turned on and off again.
  struct TLayoutGroups {
    int QANo, OnStep, OffStep, Button;
  };
  for (const TLayoutGroups g : {TLayoutGroups{21700, 2, 3, 2}, TLayoutGroups{21750, 2, 4, 79}}) {
    s.AddStep(g.QANo, 1, [](TQaEngine& qa, TQaStepSwitches&) { QaClick(qa, MenuBar(qa), 4); });
    AddSteps(s, g.QANo, {g.OnStep, g.OffStep}, {}, [g](TQaEngine& qa, TQaStepSwitches&, int step) {
      GoPage(qa, 1, true);
      TMainF* main = QaMain(qa);
      TKBChartF* chart = main ? main->ChartWindow() : nullptr;
      if (!chart || !chart->cstLayout) return;
      TGroupBackPanel* panel = chart->cstLayout;
      QaPointAt(qa, panel);
      panel->ShowLayoutPanel(true);
      qa.Pause();
      GroupButtonWhen(qa, panel->GrpButton, g.Button, step == g.OnStep);
      qa.Pause();
      panel->ShowLayoutPanel(false);
    });
  }
}

// ---- the stock list: orders, sectors, columns, selections

void FillOrderScripts(TQaScripts& s) {
  const auto p0NoIndex = [](TQaEngine& qa, int) {
    GoPage(qa, 0);
    UnpinIndexPanel(qa);
  };
  const auto dropOrderMenu = [](TQaEngine& qa) { DropMenuAt(qa, OrderLabel(), OrderMenu()); };
  const auto pickOrder = [](TQaEngine& qa, int item) {
    ClickMenuEntry(qa, OrderMenu(), QStringLiteral("actColumnGyosh%1").arg(item));
  };

  AddSteps(s, 21800, {1, 2, 3, 4, 5}, p0NoIndex, [dropOrderMenu](TQaEngine& qa, TQaStepSwitches&, int step) {
    if (step == 1)
      TreePinWhen(qa, true);
    else
      dropOrderMenu(qa);
  });
  AddContinuation(s, 1, 21800, {2, 3, 4, 5},
                  [pickOrder](TQaEngine& qa, TQaStepSwitches&, int step) { pickOrder(qa, step - 2); });

  // Whole sectors selected one after the other.
  AddSteps(s, 21900, {1, 2, 3, 4, 5, 6}, p0NoIndex, [dropOrderMenu](TQaEngine& qa, TQaStepSwitches&, int step) {
    switch (step) {
      case 1:
        TreePinWhen(qa, true);
        break;
      case 2:
        dropOrderMenu(qa);
        break;
      case 3:
        QaClick(qa, VTree(qa), 0);
        qa.Pause();
        WaitAndClick(qa, QStringLiteral("actGyoMultiD"));
        break;
      case 4:
      case 5:
        WaitAndClick(qa, QStringLiteral("actGyoMultiD"));
        break;
      case 6:
        WaitAndClick(qa, QStringLiteral("actTop0"));
        ScrollTreeTo(qa, VTree(qa), 0);
        break;
    }
  });
  AddContinuation(s, 1, 21900, {2}, [pickOrder](TQaEngine& qa, TQaStepSwitches&, int) { pickOrder(qa, 3); });

  // The column pages.
  AddSteps(
      s, 22000, {1, 2, 3, 4, 5, 6, 7},
      [](TQaEngine& qa, int) {
        GoPage(qa, 0);
        AtLeastThreeColumns(qa, false);
        UnpinIndexPanel(qa);
        PinStockList(qa);
      },
      [](TQaEngine& qa, TQaStepSwitches&, int step) {
        QaClick(qa, QaFind(QStringLiteral("tbcColumnId")), step == 7 ? 10 : step - 1);
      });

  // The column count.
  AddSteps(s, 22100, {1, 2, 3, 4, 5, 6}, P0ListShown, [](TQaEngine& qa, TQaStepSwitches&, int step) {
    if (step == 1)
      ColumnPosWhen(qa, false);
    else
      DropMenuAt(qa, CountLabel(), CountMenu());
  });
  AddContinuation(s, 1, 22100, {2, 3, 4, 5, 6}, [](TQaEngine& qa, TQaStepSwitches&, int step) {
    static const int items[] = {0, 2, 4, 8, 12};
    ClickMenuEntry(qa, CountMenu(), QStringLiteral("actColumn%1").arg(items[step - 2]));
  });

  // The column settings panel.
  AddSteps(s, 22200, {1, 2, 3, 4, 5, 6, 7}, P0, [](TQaEngine& qa, TQaStepSwitches& sw, int step) {
    if (step == 1) {
      ColumnsAtLeft(qa, 4);
      TreePinWhen(qa, true);
      return;
    }
    sw.Redraw = false;
    UnpinIndexPanel(qa);
    PinStockList(qa);
    ColumnsAtLeft(qa, 4);
    TMainF* main = QaMain(qa);
    if (!main) return;
    switch (step) {
      case 2:
        QaClick(qa, QaFind(QStringLiteral("tbcColumnId")), 0);
        break;
      case 3:
        QaClickWhen(qa, QaFind(QStringLiteral("btnExpColumn")), !main->ColumnPanelOpen());
        break;
      case 4:
      case 5: {
        auto* grid = QaFindAs<TKvGrid>(QStringLiteral("kvgColumns"));
        if (!grid) return;
        // The cell emptied first, so that the list's keys count from its top.
        const int col = step - 1;
        grid->SetCellA(col, 4, QString());
        QaClick(qa, grid, col);
        qa.Pause();
        if (!grid->IsDroppedDown()) grid->DropDown();
        qa.Pause();
        for (int i = 0; i < (step == 4 ? 2 : 3); ++i) qa.Keybd(QStringLiteral("VK_DOWN"));
        qa.Pause();
        qa.Keybd(QStringLiteral("VK_RETURN"));
        qa.Pause();
        break;
      }
      case 6:
        QaClick(qa, QaFind(QStringLiteral("btnColumnInit")));
        break;
      case 7:
        QaClickWhen(qa, QaFind(QStringLiteral("btnExpColumn")), main->ColumnPanelOpen());
        break;
    }
  });

  AddSteps(s, 22300, {1, 2, 3, 4, 5}, P0, [](TQaEngine& qa, TQaStepSwitches&, int step) {
    if (step == 1) {
      TreePinWhen(qa, true);
      return;
    }
    UnpinIndexPanel(qa);
    PinStockList(qa);
    TMainF* main = QaMain(qa);
    if (!main) return;
    switch (step) {
      case 2:
        QaClick(qa, QaFind(QStringLiteral("tbcColumnId")), 0);
        break;
      case 3:
        QaClickWhen(qa, QaFind(QStringLiteral("btnExpColumn")), !main->ColumnPanelOpen());
        break;
      case 4:
        QaClick(qa, QaFind(QStringLiteral("btnColumnInit")));
        break;
      case 5:
        QaClickWhen(qa, QaFind(QStringLiteral("btnExpColumn")), main->ColumnPanelOpen());
        break;
    }
  });
}

// ---- sorting by columns, Top-N, ranges, work groups, the group window

void FillSelectionScripts(TQaScripts& s) {
  const auto columnLabel = [](char slot) { return QaFind(QStringLiteral("Column%1L").arg(QLatin1Char(slot))); };
  const auto sortBefore = [](TQaEngine& qa, int step) {
    P0ListShown(qa);
    AtLeastThreeColumns(qa, true);
    if (step > 1) ColumnPageA();
  };
  const auto pickOrderA = [](TQaEngine& qa, TQaStepSwitches&, int) {
    ClickMenuEntry(qa, OrderMenu(), QStringLiteral("actColumnGyosh0"));
  };

  AddSteps(s, 22400, {1, 2, 3, 4, 6}, sortBefore, [columnLabel](TQaEngine& qa, TQaStepSwitches&, int step) {
    if (step == 1)
      DropMenuAt(qa, OrderLabel(), OrderMenu());
    else if (step == 2)
      DropMenuAt(qa, CountLabel(), CountMenu());
    else
      QaClick(qa, columnLabel('B'));
  });
  AddContinuation(s, 1, 22400, {1}, pickOrderA);
  AddContinuation(s, 1, 22400, {2}, [](TQaEngine& qa, TQaStepSwitches&, int) {
    ClickMenuEntry(qa, CountMenu(), QStringLiteral("actColumn4"));
  });

  AddSteps(s, 22500, {1, 2, 3, 5}, sortBefore, [columnLabel](TQaEngine& qa, TQaStepSwitches&, int step) {
    switch (step) {
      case 1:
        DropMenuAt(qa, OrderLabel(), OrderMenu());
        break;
      case 2:
        QaClick(qa, columnLabel('B'));
        break;
      case 3:
        QaClick(qa, columnLabel('C'));
        break;
      case 5:
        QaRightClick(qa, columnLabel('C'));
        break;
    }
  });
  AddContinuation(s, 1, 22500, {1}, pickOrderA);

  // Top-N by the sorted column.
  const auto dropTopMenu = [](TQaEngine& qa) {
    DropMenuAt(qa, QaFindAs<QWidget>(QStringLiteral("btnTop")), TopMenu(qa));
  };
  AddSteps(s, 22520, {1, 2, 3, 4, 5, 6, 7}, ColumnsPrepared,
           [columnLabel, dropTopMenu](TQaEngine& qa, TQaStepSwitches&, int step) {
             switch (step) {
               case 1:
                 QaClick(qa, columnLabel('B'));
                 break;
               case 5:
               case 7:
                 WaitAndClick(qa, QStringLiteral("actTop0"));
                 if (step == 7) QaRightClick(qa, columnLabel('B'));
                 break;
               default:
                 dropTopMenu(qa);
                 break;
             }
           });
  AddContinuation(s, 1, 22520, {2, 3, 4, 6}, [](TQaEngine& qa, TQaStepSwitches&, int step) {
    const int item = step == 2 ? 0 : step == 3 ? 1 : step == 4 ? 10 : 11;
    if (step == 6) qa.AwaitForm(nullptr, QString(), 2);
    ClickMenuEntry(qa, TopMenu(qa), TopItemName(item));
  });
  AddContinuation(s, 2, 22520, {6}, [](TQaEngine& qa, TQaStepSwitches&, int) {
    TMainTree* tree = Tree(qa);
    if (!tree || !qa.AwaitForm(tree->pnlTopCnt, QString(), 0)) return;
    QaPointAt(qa, tree->TopCntE);
    tree->TopCntE->setFocus();
    tree->TopCntE->setText(QStringLiteral("300"));
    qa.KeyBeep();
    qa.Pause();
    qa.Keybd(QStringLiteral("VK_RETURN"));
    qa.KeyBeep();
    qa.Pause();
  });

  // A range of a column's values, kept as a work group.
  AddSteps(s, 22540, {1, 2, 3, 4, 5, 6}, ColumnsPrepared, [columnLabel](TQaEngine& qa, TQaStepSwitches&, int step) {
    TMainF* main = QaMain(qa);
    if (!main) return;
    switch (step) {
      case 1:
        qa.PointTo(columnLabel('B'), false, -1, 3);
        break;
      case 2: {
        auto* panel = QaFindAs<QWidget>(QStringLiteral("pnlIDHani"));
        auto* from = QaFindAs<QDoubleSpinBox>(QStringLiteral("IdHaniS1E"));
        auto* to = QaFindAs<QDoubleSpinBox>(QStringLiteral("IdHaniE1E"));
        if (!panel || !from || !to || !qa.AwaitForm(panel, QString(), 0)) return;
        QaPointAt(qa, from);
        from->setFocus();
        from->setValue(1);
        qa.KeyBeep();
        to->setFocus();
        to->setValue(2.5);
        qa.KeyBeep();
        qa.Pause();
        QaClick(qa, QaFind(QStringLiteral("btnIDHaniNew")));
        break;
      }
      case 3:
        WaitAndClick(qa, QStringLiteral("actAddWG"));
        break;
      case 4:
        WaitAndClick(qa, QStringLiteral("actWG0"));
        break;
      case 5: {
        auto* close = QaFindAs<QWidget>(QStringLiteral("pnlIDHaniClose"));
        if (close && qa.AwaitForm(close, QString(), 0)) QaClick(qa, close);
        break;
      }
      case 6:
        WaitAndClick(qa, QStringLiteral("actTop0"));
        break;
    }
  });

  AddSteps(s, 22600, {1, 2, 3, 4, 5, 6, 7}, ColumnsPrepared,
           [columnLabel, dropTopMenu](TQaEngine& qa, TQaStepSwitches&, int step) {
             switch (step) {
               case 1:
                 QaClick(qa, columnLabel('B'));
                 break;
               case 2:
               case 5:
                 dropTopMenu(qa);
                 break;
               case 3:
               case 6:
                 WaitAndClick(qa, QStringLiteral("actAddWG"));
                 break;
               case 4:
                 QaClick(qa, columnLabel('C'));
                 break;
               case 7:
                 WaitAndClick(qa, QStringLiteral("actWG0"));
                 break;
             }
           });
  AddContinuation(s, 1, 22600, {2, 5}, [](TQaEngine& qa, TQaStepSwitches&, int step) {
    ClickMenuEntry(qa, TopMenu(qa), TopItemName(step == 2 ? 1 : 0));
  });

  // Rows picked by hand with Shift and Ctrl.
  AddSteps(
      s, 22700, {1, 2, 3, 5, 7},
      [](TQaEngine& qa, int) {
        P0ListShown(qa);
        AtLeastThreeColumns(qa, false);
        ColumnPageA();
      },
      [columnLabel](TQaEngine& qa, TQaStepSwitches& sw, int step) {
        switch (step) {
          case 1:
            DropMenuAt(qa, OrderLabel(), OrderMenu());
            break;
          case 2:
            QaClick(qa, columnLabel('B'));
            break;
          case 3:
            ClickTreeRow(qa, 0, Qt::ShiftModifier);
            qa.Pause();
            ClickTreeRow(qa, 4, Qt::ShiftModifier);
            qa.PointAtStep(5);
            sw.PointAtNext = false;
            break;
          case 5:
            ClickTreeRow(qa, 6, Qt::ControlModifier);
            qa.Pause();
            ClickTreeRow(qa, 8, Qt::ControlModifier);
            qa.PointAtStep(7);
            sw.PointAtNext = false;
            break;
          case 7:
            WaitAndClick(qa, QStringLiteral("actTop0"));
            qa.Pause();
            QaRightClick(qa, columnLabel('B'));
            break;
        }
      });
  AddContinuation(s, 1, 22700, {1}, pickOrderA);

  // The selected stocks put into a group through the group window.
  AddSteps(
      s, 22800, {1, 2, 4},
      [](TQaEngine& qa, int) {
        P0ListShown(qa);
        MarketComboFirst(qa);
      },
      [](TQaEngine& qa, TQaStepSwitches&, int step) {
        if (step == 1) {
          ClickTreeRow(qa, 0, Qt::ShiftModifier);
          qa.Pause();
          ClickTreeRow(qa, 2, Qt::ShiftModifier);
          return;
        }
        QAction* out = QaAction(QStringLiteral("actScrGrpOut"));
        if (!out || !qa.WaitAction(out)) return;
        if (QWidget* button = QaButtonOf(out)) QaPointAt(qa, button);
        qa.ClickBeep();
        qa.AwaitForm(nullptr, QStringLiteral("ScrGrpF"), 1);
        out->trigger();
      });
  AddContinuation(s, 1, 22800, {2, 4}, [](TQaEngine& qa, TQaStepSwitches&, int step) {
    QWidget* form = TQaEngine::FindForm(QStringLiteral("ScrGrpF"));
    if (!form) return;
    QaClick(qa, QaFindIn(form, QStringLiteral("pgcGrpMark")), 0);
    // Index 111 is the cell (1, 11), index 11 the cell (0, 11).
    QaClick(qa, QaFindIn(form, QStringLiteral("KvGrid")), step == 2 ? 111 : 11);
    for (int i = 0; i < 100 && QApplication::overrideCursor() && !qa.Stopped(); ++i) qa.Wait100();
    qa.Pause();
    QaClick(qa, QaFindIn(form, QStringLiteral("btnCancel")));
  });
}

}  // namespace

void FillMainWindowScripts(TQaScripts& scripts) {
  FillGuideScripts(scripts);
  FillListScripts(scripts);
  FillOrderScripts(scripts);
  FillSelectionScripts(scripts);
}
