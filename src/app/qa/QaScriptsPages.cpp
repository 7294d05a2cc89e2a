// The answers about the pages and their commands: the job buttons and their
// menus, stepping through stocks, the code field, the chart's layouts,
// indicator modes and period strip, the browser page, the stock list's
// export and groups, the options dialog's pages, the help menu and the
// guide's own jumps.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolButton>
#include <functional>
#include <initializer_list>
#include <utility>

#include "app/mainwindow/MainF.h"
#include "app/qa/QaEngine.h"
#include "app/qa/QaF.h"
#include "app/qa/QaScriptGroups.h"
#include "app/qa/QaScriptKit.h"
#include "app/qa/QaScripts.h"
#include "chart/ChartA.h"
#include "chartview/ChartAWidget.h"
#include "chartwindow/ChartLayouts.h"
#include "chartwindow/KBChart.h"
#include "controls/bars/ScrollBarA.h"
#include "controls/buttons/RadioKv.h"
#include "controls/combos/ComboBoxA.h"
#include "controls/edits/KvKikanEdit.h"
#include "controls/edits/UpDown.h"
#include "datastore/settings/Settings.h"

// The file's own names, kept apart from its library's other units (they
// compile in batches).
namespace pagescripts {
namespace {

using TStepFn = std::function<void(TQaEngine& qa, TQaStepSwitches& sw, int step)>;
using TBeforeFn = std::function<void(TQaEngine& qa, int step)>;

// ------------------------------------------------------------ registration

// The script Fn for each of Steps, the answer's preparation Before first.
void AddSteps(TQaScripts& s, int qaNo, std::initializer_list<int> steps, const TBeforeFn& before, const TStepFn& fn) {
  for (const int step : steps)
    s.AddStep(qaNo, step, [before, fn, step](TQaEngine& qa, TQaStepSwitches& sw) {
      if (before) before(qa, step);
      if (!qa.Stopped()) fn(qa, sw, step);
    });
}

void AddConts(TQaScripts& s, int timer, int qaNo, std::initializer_list<int> steps, const TStepFn& fn) {
  for (const int step : steps)
    s.AddContinuation(timer, qaNo, step, [fn, step](TQaEngine& qa, TQaStepSwitches& sw) { fn(qa, sw, step); });
}

// The value of Table for Step (the steps count from 1); -1 past its end.
int ByStep(std::initializer_list<int> table, int step) {
  return step >= 1 && step <= int(table.size()) ? *(table.begin() + (step - 1)) : -1;
}

// ------------------------------------------------------------ the program's parts

QMenuBar* MainMenuBar(TQaEngine& qa) {
  TMainF* main = QaMain(qa);
  return main ? main->menuBar() : nullptr;
}

void UpdateActions(TQaEngine& qa) {
  if (TMainF* main = QaMain(qa)) main->UpdateActions(true);
}

void MainToFront(TQaEngine& qa) {
  if (TMainF* main = QaMain(qa)) main->BringMainToFront();
}

// A part of the main tool panel, found in the section that holds it: the
// pages and panels inside the main window have parts of the same names (a
// code field, step buttons, an indicator-mode combo).
QObject* ToolPart(const char* section, const QString& name) {
  QObject* box = QaFind(QLatin1String(section));
  return box ? QaFindIn(box, name) : nullptr;
}
QObject* JobButton(const QString& name) { return ToolPart("CstCmd", name); }
QObject* NavButton(const QString& name) { return ToolPart("cstNavi", name); }
QObject* ChartToolPart(const QString& name) { return ToolPart("tlbKBChart", name); }
QComboBox* MainCodeField() { return qobject_cast<QComboBox*>(ToolPart("CstCdNam", QStringLiteral("cmbCd"))); }

// The active pane of the chart page with its strips.
TChartAWidget* ActivePane(TQaEngine& qa) {
  TMainF* main = QaMain(qa);
  TKBChartF* page = main ? main->ChartWindow() : nullptr;
  TChartA* chart = page ? page->ActiveChart() : nullptr;
  if (!chart) return nullptr;
  for (int i = 0; i < ChartPaneCount; ++i)
    if (TChartAWidget* pane = page->MadePane(i); pane && &pane->ChartA() == chart) return pane;
  return nullptr;
}

// The layout bar's item whose side button drops the minute lengths; 2
// when no layout has one.
int MinuteLayoutItem(const TRadioKv& bar) {
  for (int i = 0; i < kRadioSideBtnItems && i < bar.Items().size(); ++i)
    if (bar.PopUpBtn[size_t(i)]) return i;
  return 2;
}

// A dialog a continuation drives: the shown window of that name.
QWidget* Dialog(const QString& name) { return TQaEngine::FindForm(name); }

// ------------------------------------------------------------ step words

// Points at Comp first, then arms the continuation timer and presses it: the
// press may open a menu or a modal dialog whose loop runs the continuation,
// and the timer must not run out while the pointer is still on its way.
void PressArmed(TQaEngine& qa, QObject* comp, int timer, const QString& form = {}, int aim = 0) {
  if (!comp) return;
  QaPointAt(qa, comp, -1, aim);
  qa.AwaitForm(nullptr, form, timer);
  QaClick(qa, comp, -1, aim);
}

// "X when enabled": the button clicked only while its action may run.
void ClickWhenEnabled(TQaEngine& qa, const QString& button, const QString& action) {
  QObject* b = NavButton(button);
  QAction* a = QaAction(action);
  if (b && a) QaClickWhen(qa, b, a->isEnabled());
}

// The menu item of Action in the shown menu that holds it (a continuation).
void ClickItemOf(TQaEngine& qa, const QString& action) {
  QAction* a = QaAction(action);
  if (!a) return;
  for (QObject* o : a->associatedObjects())
    if (auto* menu = qobject_cast<QMenu*>(o); menu && menu->isVisible()) {
      QaClick(qa, menu, int(menu->actions().indexOf(a)));
      return;
    }
}

// Drops down the menu that holds Action: the job button's drop-down part
// (Aim 1) when its menu holds it, else the page tab whose menu holds the
// page's own read commands (the tab's arrow, opened by its Alt key). The
// continuation runs on the next tick of timer 1.
void DropMenuHolding(TQaEngine& qa, const QString& button, const QString& action) {
  auto* b = qobject_cast<QToolButton*>(JobButton(button));
  QAction* a = QaAction(action);
  if (!b || !a) return;
  if (b->menu() && b->menu()->actions().contains(a)) {
    PressArmed(qa, b, 1, {}, 1);
    return;
  }
  static const std::pair<const char*, int> tabs[] = {{"popThumb", 3}, {"popChart", 4}, {"popBrowser", 5}};
  int item = -1;
  for (QObject* o : a->associatedObjects())
    for (const auto& [name, index] : tabs)
      if (qobject_cast<QMenu*>(o) && o->objectName() == QLatin1String(name)) item = index;
  QMenuBar* bar = MainMenuBar(qa);
  if (!bar || item < 0) return;
  qa.PointTo(bar, false, item, 0, true, 1);
  qa.AwaitForm(nullptr, {}, 1);
  qa.PointTo(bar, true, item, 1, true, 1);
}

// "menu bar item Index with MenuKey and Aim 1": the page tab's menu, for the
// continuation on timer 1.
void DropPageMenu(TQaEngine& qa, int index) {
  QMenuBar* bar = MainMenuBar(qa);
  if (!bar) return;
  qa.PointTo(bar, false, index, 0, true, 1);
  qa.AwaitForm(nullptr, {}, 1);
  qa.PointTo(bar, true, index, 1, true, 1);
}

// A main-menu item opening a dialog: OpenMainMenu (Index, Letter) on the
// step; timer 1 arms timer 2 for Form (none: the next tick) and clicks
// Menu/Item; timer 2 runs Cont inside the dialog.
void AddMenuDialog(TQaScripts& s, int qaNo, std::initializer_list<int> steps, const TBeforeFn& before, int index,
                   const QString& letter, const QString& form, const QString& item, const TStepFn& cont) {
  AddSteps(s, qaNo, steps, before, [index, letter](TQaEngine& qa, TQaStepSwitches&, int) {
    OpenMainMenu(qa, index, letter);
  });
  AddConts(s, 1, qaNo, steps, [letter, form, item](TQaEngine& qa, TQaStepSwitches&, int) {
    qa.AwaitForm(nullptr, form, 2);
    qa.ClickMenuItem(letter, item);
  });
  if (cont) AddConts(s, 2, qaNo, steps, cont);
}

// The options dialog's page Tab (-1: as it opens), repainted, each of
// Blinks outlined in turn with a pause after it; the pointer rests on its
// cancel button. The page shown is the one that holds the first control
// blinked (the dialog orders its pages its own way), Tab when none does.
void InOptions(TQaEngine& qa, int tab, const QStringList& blinks) {
  QWidget* form = Dialog(QStringLiteral("OptionF"));
  if (!form) return;
  if (tab >= 0) {
    auto* pages = qobject_cast<QTabWidget*>(QaFindIn(form, QStringLiteral("pgcOption")));
    auto* first = blinks.isEmpty() ? nullptr : qobject_cast<QWidget*>(QaFindIn(form, blinks.first()));
    for (int i = 0; pages && first && i < pages->count(); ++i)
      if (pages->widget(i)->isAncestorOf(first)) tab = i;
    QaClick(qa, pages, tab);
    qa.Redraw();
    form->repaint();
  }
  for (const QString& name : blinks) {
    QaBlink(qa, QaFindIn(form, name));
    qa.Pause();
  }
  QaPointAt(qa, QaFindIn(form, QStringLiteral("btnCancel")));
}

// The options dialog opened from the Options menu, Cont driving it.
void AddOptions(TQaScripts& s, int qaNo, std::initializer_list<int> steps, const TStepFn& cont) {
  AddMenuDialog(s, qaNo, steps, {}, 9, QStringLiteral("O"), QStringLiteral("OptionF"), QStringLiteral("O"), cont);
}

// "wait for its Button, point at it" in the dialog Form.
void PointWhenReady(TQaEngine& qa, const QString& form, const QString& button) {
  QWidget* f = Dialog(form);
  auto* b = f ? qobject_cast<QWidget*>(QaFindIn(f, button)) : nullptr;
  if (!b) return;
  qa.AwaitForm(b, {}, 0);
  QaPointAt(qa, b);
}

// The screening form's start button (the form the press opened).
void PressScreeningForm(TQaEngine& qa, const QString& sample) {
  QWidget* form = Dialog(QStringLiteral("ScrF"));
  if (!form) return;
  if (!sample.isEmpty()) QaClick(qa, QaFindIn(form, sample));
  QaClick(qa, QaFindIn(form, QStringLiteral("btnScr")));
}

void Jump(TQaEngine& qa, TQaStepSwitches& sw, std::initializer_list<int> targets, int step) {
  if (const int target = ByStep(targets, step); target > 0) QaJump(qa, sw, target);
}

// The guide's own category: the history keeps the answer shown.
void SelectGuideCategory(TQaEngine& qa, TQaStepSwitches& sw, int code) {
  QaPointAt(qa, QaFindIn(&qa.Qa(), QStringLiteral("QTree")));
  sw.PointAtNext = false;
  sw.MarkDone = false;
  qa.Qa().PushHistory();
  qa.Qa().SelectCategory(code);
  qa.ClickBeep();
}

// ------------------------------------------------------------ preparations

TBeforeFn Page(int page, bool bare = false) {
  return [page, bare](TQaEngine& qa, int) { GoPage(qa, page, bare); };
}

// The stepping answers start on the market list's first market with the
// actions up to date.
TBeforeFn SteppingOn(int page, bool unpinIndex, bool toFront) {
  return [=](TQaEngine& qa, int) {
    GoPage(qa, page);
    if (unpinIndex) UnpinIndexPanel(qa);
    UpdateActions(qa);
    MarketComboFirst(qa);
    if (toFront) MainToFront(qa);
  };
}

// ------------------------------------------------------------ answers

// The pages' read buttons and their menus (31000, 41000, 81000, 98100,
// 98200) and the screening button (86000).
void AddJobButtons(TQaScripts& s) {
  // The thumbnail page: its tab, the read button, the page's read commands,
  // the screening.
  const TBeforeFn thumbBare = [](TQaEngine& qa, int step) {
    if (step != 1) GoPage(qa, 0, true);
  };
  AddSteps(s, 31000, {1}, thumbBare, [](TQaEngine& qa, TQaStepSwitches&, int) {
    QaClick(qa, MainMenuBar(qa), 3);
  });
  AddSteps(s, 31000, {2}, thumbBare, [](TQaEngine& qa, TQaStepSwitches&, int) {
    QaClick(qa, JobButton(QStringLiteral("btnGetWeb")));
  });
  static const char* const thumbReads[] = {"actGetWebTh", "actReGetTh", "actReSinTh", "actGetFunTh"};
  AddSteps(s, 31000, {3, 4, 5, 6}, thumbBare, [](TQaEngine& qa, TQaStepSwitches&, int step) {
    DropMenuHolding(qa, QStringLiteral("btnGetWeb"), QLatin1String(thumbReads[step - 3]));
  });
  AddConts(s, 1, 31000, {3, 4, 5, 6}, [](TQaEngine& qa, TQaStepSwitches&, int step) {
    ClickItemOf(qa, QLatin1String(thumbReads[step - 3]));
  });
  AddSteps(s, 31000, {7}, thumbBare, [](TQaEngine& qa, TQaStepSwitches&, int) {
    PressArmed(qa, JobButton(QStringLiteral("btnScr")), 1, QStringLiteral("ScrF"));
  });
  AddConts(s, 1, 31000, {7}, [](TQaEngine& qa, TQaStepSwitches&, int) { PressScreeningForm(qa, {}); });

  // The chart page: the same with the chart's read commands.
  const TBeforeFn chartBare = [](TQaEngine& qa, int step) {
    if (step != 1) GoPage(qa, 1, true);
  };
  AddSteps(s, 41000, {1}, chartBare, [](TQaEngine& qa, TQaStepSwitches&, int) {
    QaClick(qa, MainMenuBar(qa), 4);
  });
  AddSteps(s, 41000, {2}, chartBare, [](TQaEngine& qa, TQaStepSwitches&, int) {
    QaClick(qa, JobButton(QStringLiteral("btnGetWeb")));
  });
  static const char* const chartReads[] = {"actGetWebCh_", "actReGetCh", "actGetFunOne"};
  AddSteps(s, 41000, {3, 4, 5}, chartBare, [](TQaEngine& qa, TQaStepSwitches&, int step) {
    DropMenuHolding(qa, QStringLiteral("btnGetWeb"), QLatin1String(chartReads[step - 3]));
  });
  AddConts(s, 1, 41000, {3, 4, 5}, [](TQaEngine& qa, TQaStepSwitches&, int step) {
    ClickItemOf(qa, QLatin1String(chartReads[step - 3]));
  });
  AddSteps(s, 41000, {6}, chartBare, [](TQaEngine& qa, TQaStepSwitches&, int) {
    PressArmed(qa, JobButton(QStringLiteral("btnScr")), 1, QStringLiteral("ScrF"));
  });
  AddConts(s, 1, 41000, {6}, [](TQaEngine& qa, TQaStepSwitches&, int) { PressScreeningForm(qa, {}); });

  // The market reads.
  AddSteps(s, 81000, {1, 3}, Page(0), [](TQaEngine& qa, TQaStepSwitches&, int step) {
    DropMenuHolding(qa, QStringLiteral("btnGetWeb"), step == 1 ? QStringLiteral("actGetWeb") : QStringLiteral("actReGet"));
  });
  AddConts(s, 1, 81000, {1, 3}, [](TQaEngine& qa, TQaStepSwitches&, int step) {
    ClickItemOf(qa, step == 1 ? QStringLiteral("actGetWeb") : QStringLiteral("actReGet"));
  });
  AddSteps(s, 98100, {1}, Page(1, true), [](TQaEngine& qa, TQaStepSwitches&, int) {
    DropMenuHolding(qa, QStringLiteral("btnGetWeb"), QStringLiteral("actReGetCh"));
  });
  AddConts(s, 1, 98100, {1}, [](TQaEngine& qa, TQaStepSwitches&, int) { ClickItemOf(qa, QStringLiteral("actReGetCh")); });

  // The real-time update.
  AddSteps(s, 98200, {1}, Page(0, true), [](TQaEngine& qa, TQaStepSwitches&, int) {
    DropMenuHolding(qa, QStringLiteral("btnGetReal"), QStringLiteral("actGetReal"));
  });
  AddConts(s, 1, 98200, {1}, [](TQaEngine& qa, TQaStepSwitches&, int) { ClickItemOf(qa, QStringLiteral("actGetReal")); });
  AddSteps(s, 98200, {3}, Page(0, true), [](TQaEngine& qa, TQaStepSwitches&, int) {
    QaClick(qa, JobButton(QStringLiteral("btnGetReal")));
  });
  AddMenuDialog(s, 98200, {5}, Page(0, true), 9, QStringLiteral("O"), QStringLiteral("OptionF"), QStringLiteral("O"),
                [](TQaEngine& qa, TQaStepSwitches&, int) { InOptions(qa, 0, {QStringLiteral("chkRealAfterWM")}); });

  // The screening of the market: its menu item opens the screening form,
  // where a sample setting is chosen and the run started.
  AddSteps(s, 86000, {1, 3}, Page(0), [](TQaEngine& qa, TQaStepSwitches&, int) {
    DropMenuHolding(qa, QStringLiteral("btnScr"), QStringLiteral("actScr"));
  });
  AddConts(s, 1, 86000, {1, 3}, [](TQaEngine& qa, TQaStepSwitches&, int) {
    qa.AwaitForm(nullptr, QStringLiteral("ScrF"), 2);
    ClickItemOf(qa, QStringLiteral("actScr"));
  });
  AddConts(s, 2, 86000, {1, 3}, [](TQaEngine& qa, TQaStepSwitches&, int step) {
    PressScreeningForm(qa, step == 1 ? QStringLiteral("btnSample1") : QStringLiteral("btnSample3"));
  });
}

// Stepping through the stocks on the thumbnail, chart and browser pages.
void AddStepping(TQaScripts& s) {
  static const char* const thumbButtons[][2] = {{"btnNext", "actNext"}, {"btnNextPg", "actNextPg"},
                                                {"btnLast", "actLast"}, {"btnBack", "actBack"},
                                                {"btnBackPg", "actBackPg"}, {"btnFirst", "actFirst"}};
  AddSteps(s, 31100, {1, 2, 3, 4, 5, 6}, SteppingOn(0, false, false), [](TQaEngine& qa, TQaStepSwitches&, int step) {
    ClickWhenEnabled(qa, QLatin1String(thumbButtons[step - 1][0]), QLatin1String(thumbButtons[step - 1][1]));
  });
  static const char* const chartButtons[][2] = {
      {"btnNext", "actNext"}, {"btnLast", "actLast"}, {"btnBack", "actBack"}, {"btnFirst", "actFirst"}};
  AddSteps(s, 41100, {1, 2, 3, 4}, SteppingOn(1, true, false), [](TQaEngine& qa, TQaStepSwitches&, int step) {
    ClickWhenEnabled(qa, QLatin1String(chartButtons[step - 1][0]), QLatin1String(chartButtons[step - 1][1]));
  });
  AddSteps(s, 51100, {1, 2, 3, 4, 5}, SteppingOn(2, true, true), [](TQaEngine& qa, TQaStepSwitches&, int step) {
    if (step <= 4)
      ClickWhenEnabled(qa, QLatin1String(chartButtons[step - 1][0]), QLatin1String(chartButtons[step - 1][1]));
    else
      OpenMainMenu(qa, 4, QStringLiteral("C"));
    MainToFront(qa);
  });
}

// The chart page's code field, layouts, indicator modes and period strip.
void AddChartPage(TQaScripts& s) {
  AddSteps(s, 41200, {1}, Page(1, true), [](TQaEngine& qa, TQaStepSwitches&, int) {
    QComboBox* cd = MainCodeField();
    if (!cd) return;
    QaClick(qa, cd);
    cd->setFocus();
    if (QLineEdit* edit = cd->lineEdit()) edit->selectAll();
    qa.TypeText(QStringLiteral("1332"), true);
  });
  AddSteps(s, 41200, {3}, Page(1, true), [](TQaEngine& qa, TQaStepSwitches&, int) {
    QComboBox* cd = MainCodeField();
    if (!cd) return;
    QaClick(qa, cd);
    cd->setFocus();
    cd->setEditText(QStringLiteral("日本"));
    qa.Keybd(QStringLiteral("VK_RETURN"));
    qa.KeyBeep();
    if (!qa.WaitDropped(cd)) return;
    qa.Keybd(QStringLiteral("VK_DOWN"));
    qa.Pause();
    qa.Keybd(QStringLiteral("VK_RETURN"));
    qa.KeyBeep();
  });
  AddSteps(s, 41300, {1}, {}, [](TQaEngine& qa, TQaStepSwitches&, int) { OpenMainMenu(qa, 5, QStringLiteral("B")); });

  AddSteps(s, 41400, {1, 2, 3, 4, 5, 6, 7}, Page(1, true), [](TQaEngine& qa, TQaStepSwitches&, int step) {
    QaClick(qa, ChartToolPart(QStringLiteral("rdoChartLayout")), ByStep({2, 3, 4, 5, 6, 8, 9}, step));
  });
  // The minute layout's side button and its menu of minute lengths. The
  // minute layout is the item whose side button drops that menu.
  AddSteps(s, 41450, {1, 2, 3, 4, 5, 6}, Page(1, true), [](TQaEngine& qa, TQaStepSwitches&, int) {
    auto* bar = qobject_cast<TRadioKv*>(ChartToolPart(QStringLiteral("rdoChartLayout")));
    if (!bar) return;
    const int item = MinuteLayoutItem(*bar);
    QaClickWhen(qa, bar, bar->ItemIndex() != item, item);
    qa.PointTo(bar, false, item, 0, true, 1);
    qa.AwaitForm(nullptr, {}, 1);
    qa.PointTo(bar, true, item, 1, true, 1);
  });
  AddConts(s, 1, 41450, {1, 2, 3, 4, 5, 6}, [](TQaEngine& qa, TQaStepSwitches&, int step) {
    auto* bar = qobject_cast<TRadioKv*>(ChartToolPart(QStringLiteral("rdoChartLayout")));
    if (!bar) return;
    const int item = MinuteLayoutItem(*bar);
    QMenu* menu = bar->PopUpBtn[size_t(item)].data();
    if (!menu) return;  // no layout has a minute pane
    // Dropped as the bar drops it when the click did not reach the side
    // button.
    if (!menu->isVisible()) menu->popup(bar->mapToGlobal(QPoint(bar->ItemRect(item).x(), bar->height() - 3)));
    QaClick(qa, menu, ByStep({0, 2, 4, 9, 12, 14}, step));
  });

  AddSteps(s, 41900, {1, 2, 3, 4, 5, 6, 7}, [](TQaEngine& qa, int) { GoChartPage(qa, true); },
           [](TQaEngine& qa, TQaStepSwitches&, int step) {
             QObject* mode = ChartToolPart(QStringLiteral("cmbIniMode"));
             if (!mode) return;
             QaPointAt(qa, mode);
             qa.Pause();
             QaClick(qa, mode, step <= 3 ? ByStep({0, 2, 4}, step) : step <= 6 ? step + 2 : 28);
           });

  // The period combo: a length from its list, or a bar count typed.
  AddSteps(s, 45000, {1, 2, 3, 4, 5, 6}, [](TQaEngine& qa, int) { GoChartPage(qa, true); },
           [](TQaEngine& qa, TQaStepSwitches&, int step) {
             TChartAWidget* pane = ActivePane(qa);
             TComboBoxA* period = pane ? pane->FCmbKikan : nullptr;
             if (!period) return;
             if (step <= 5) {
               QaClick(qa, period, -1, 1);
               qa.Pause();
               QaClick(qa, period, ByStep({0, 2, 5, 9, 12}, step));
             } else {
               period->setFocus();
               qa.KeybdStr(QStringLiteral("10"), true);
               qa.KeyBeep();
             }
           });
  // The range edit's up-downs and the scroll bar's arrows, five clicks each.
  AddSteps(s, 45100, {1, 2, 3, 4, 5}, [](TQaEngine& qa, int) { GoChartPage(qa, true); },
           [](TQaEngine& qa, TQaStepSwitches&, int step) {
             if (step == 5) {
               QaClick(qa, NavButton(QStringLiteral("btnRef")));
               return;
             }
             TChartAWidget* pane = ActivePane(qa);
             if (!pane) return;
             QWidget* target = nullptr;
             int aim = 0;
             if (step == 1 || step == 2) {
               if (pane->FKikanEdit) target = step == 1 ? pane->FKikanEdit->UpDownS() : pane->FKikanEdit->UpDownE();
             } else {
               pane->setFocus();
               target = pane->FScrollBar;
               aim = step == 3 ? 10 : 11;
             }
             if (!target) return;
             for (int i = 0; i < 5 && !qa.Stopped(); ++i) {
               QaClick(qa, target, -1, aim);
               qa.Wait100();
             }
           });
}

// The browser page and its menu.
void AddBrowser(TQaScripts& s) {
  AddSteps(s, 51000, {1, 2, 3, 4, 5, 6}, {}, [](TQaEngine& qa, TQaStepSwitches&, int step) {
    TMainF* main = QaMain(qa);
    if (!main) return;
    if (main->PageNo() != 2) OpenMainMenu(qa, 5, QStringLiteral("B"));
    if (TKBChartF* chart = main->ChartWindow(); chart && chart->Cd().isEmpty()) chart->LoadCd(QStringLiteral("1332"));
    if (step == 1) return;
    MainToFront(qa);
    DropPageMenu(qa, 5);
  });
  AddConts(s, 1, 51000, {2, 3, 4, 5, 6}, [](TQaEngine& qa, TQaStepSwitches&, int step) {
    QaClick(qa, QaFind(QStringLiteral("popBrowser")), ByStep({0, 1, 5, 14, 15}, step - 1));
  });
  AddSteps(s, 51000, {7}, {}, [](TQaEngine& qa, TQaStepSwitches&, int) { OpenMainMenu(qa, 4, QStringLiteral("C")); });

  const TBeforeFn browserFront = [](TQaEngine& qa, int) {
    GoPage(qa, 2);
    MainToFront(qa);
  };
  AddSteps(s, 51200, {1, 2, 3, 4}, browserFront, [](TQaEngine& qa, TQaStepSwitches&, int) { DropPageMenu(qa, 5); });
  AddConts(s, 1, 51200, {1, 2, 3, 4}, [](TQaEngine& qa, TQaStepSwitches&, int step) {
    QaClick(qa, QaFind(QStringLiteral("popBrowser")), ByStep({21, 22, 24, 25}, step));
  });
  AddSteps(s, 51200, {5}, browserFront, [](TQaEngine& qa, TQaStepSwitches&, int) {
    OpenMainMenu(qa, 4, QStringLiteral("C"));
  });
}

// The options dialog's pages the answers show.
void AddOptionPages(TQaScripts& s) {
  AddOptions(s, 21050, {5}, [](TQaEngine& qa, TQaStepSwitches&, int) {
    InOptions(qa, 1, {QStringLiteral("cmbAutoPinOpen")});
  });
  AddOptions(s, 51500, {1}, [](TQaEngine& qa, TQaStepSwitches&, int) { InOptions(qa, 6, {QStringLiteral("sgURL")}); });
  AddOptions(s, 95200, {1}, [](TQaEngine& qa, TQaStepSwitches&, int) {
    PointWhenReady(qa, QStringLiteral("OptionF"), QStringLiteral("btnCancel"));
  });
  AddOptions(s, 95300, {1}, [](TQaEngine& qa, TQaStepSwitches&, int) {
    InOptions(qa, 2, {QStringLiteral("chkRakutenKyoka"), QStringLiteral("sgMsRssFun")});
  });
  AddOptions(s, 98150, {1}, [](TQaEngine& qa, TQaStepSwitches&, int) { InOptions(qa, -1, {QStringLiteral("ThreadCntE")}); });
}

// The thumbnail page's edges open the stock list: at the left, then below.
void AddEdgeOpening(TQaScripts& s) {
  AddSteps(s, 21050, {1}, {}, [](TQaEngine& qa, TQaStepSwitches&, int) {
    GoPage(qa, 0, true);
    auto* page = qobject_cast<QWidget*>(QaFind(QStringLiteral("ThumbnailF")));
    if (!page || !qa.AwaitForm(page, {}, 0)) return;
    qa.PointTo(page, false, -1, 0, false, 16);
    for (const int edge : {12, 13}) {
      if (qa.Stopped()) return;
      qa.PointTo(page, false, -1, 0, false, edge);
      qa.ClickBeep();
      SetColumns(qa, ColumnCount, edge == 12 ? 0 : 1);
      PinStockList(qa);
      qa.Pause();
      QaClickAction(qa, QaAction(QStringLiteral("actTreePin")));
      if (edge == 12) qa.Pause();
    }
  });
}

// The stock list's groups and its export.
void AddTreeDialogs(TQaScripts& s) {
  const TStepFn pointAtCancel = [](TQaEngine& qa, TQaStepSwitches&, int) {
    PointWhenReady(qa, QStringLiteral("ScrGrpF"), QStringLiteral("btnCancel"));
  };
  AddMenuDialog(s, 92150, {1}, {}, 1, QStringLiteral("E"), QStringLiteral("ScrGrpF"), QStringLiteral("I"), pointAtCancel);
  AddSteps(s, 92150, {4}, Page(0, true), [](TQaEngine& qa, TQaStepSwitches&, int) {
    TreePinWhen(qa, true);
    QAction* groups = QaAction(QStringLiteral("actScrGrpOut"));
    if (!groups || !qa.WaitAction(groups)) return;
    if (QWidget* b = QaButtonOf(groups)) {
      PressArmed(qa, b, 2, QStringLiteral("ScrGrpF"));
    } else {
      qa.AwaitForm(nullptr, QStringLiteral("ScrGrpF"), 2);
      QaClickAction(qa, groups);
    }
  });
  AddConts(s, 2, 92150, {4}, pointAtCancel);

  // The export's file dialog has no name of its own: timer 2 runs on its
  // next tick, inside the dialog's loop. A tick before the dialog has
  // opened waits for the next one.
  const TStepFn tabs = [](TQaEngine& qa, TQaStepSwitches&, int) {
    static int early = 0;
    if (!QApplication::activeModalWidget()) {
      if (++early < 17)
        qa.AwaitForm(nullptr, {}, 2);
      else
        early = 0;  // the dialog never came: given up like a named one
      return;
    }
    early = 0;
    qa.Pause();
    for (int i = 0; i < 3; ++i) qa.Keybd(QStringLiteral("VK_TAB"));
  };
  AddMenuDialog(s, 92200, {1}, {}, 1, QStringLiteral("E"), {}, QStringLiteral("E"), tabs);
  AddSteps(s, 92200, {4}, Page(0, true), [](TQaEngine& qa, TQaStepSwitches&, int) {
    TreePinWhen(qa, true);
    QAction* out = QaAction(QStringLiteral("actTreeOut"));
    if (!out || !qa.WaitAction(out)) return;
    PressArmed(qa, QaFind(QStringLiteral("btnTreeOut")), 2);
  });
  AddConts(s, 2, 92200, {4}, tabs);
}

// The help menu and the guide's own answers.
void AddHelpAndGuide(TQaScripts& s) {
  const TBeforeFn bare = [](TQaEngine& qa, int) {
    UnpinStockList(qa);
    UnpinIndexPanel(qa);
  };
  AddSteps(s, 97200, {2, 3, 4}, bare, [](TQaEngine& qa, TQaStepSwitches&, int) {
    OpenMainMenu(qa, 11, QStringLiteral("H"));
  });
  AddConts(s, 1, 97200, {2, 3, 4}, [](TQaEngine& qa, TQaStepSwitches&, int step) {
    // The home page and the support board are only chosen.
    if (step == 2) qa.AwaitForm(nullptr, QStringLiteral("HelpF"), 2);
    qa.ClickMenuItem(QStringLiteral("H"), step == 2 ? QStringLiteral("A") : step == 3 ? QStringLiteral("H") : QStringLiteral("S"));
  });
  AddConts(s, 2, 97200, {2}, [](TQaEngine& qa, TQaStepSwitches&, int) {
    PointWhenReady(qa, QStringLiteral("HelpF"), QStringLiteral("btnClose"));
  });

  AddSteps(s, 81100, {1, 2, 4}, {}, [](TQaEngine& qa, TQaStepSwitches& sw, int step) {
    Jump(qa, sw, {21650, 21750, 0, 95300}, step);
  });
  AddSteps(s, 99900, {1, 3, 5}, {}, [](TQaEngine& qa, TQaStepSwitches& sw, int step) {
    Jump(qa, sw, {41900, 0, 42200, 0, 22600}, step);
  });
  AddSteps(s, 99900, {7}, {}, [](TQaEngine&, TQaStepSwitches&, int) {
    if (QAction* proverb = QaAction(QStringLiteral("actKakugen"))) proverb->trigger();
  });
  AddSteps(s, 92100, {1}, {}, [](TQaEngine& qa, TQaStepSwitches& sw, int) { SelectGuideCategory(qa, sw, 320); });
  AddSteps(s, 93100, {1}, {}, [](TQaEngine& qa, TQaStepSwitches& sw, int) { SelectGuideCategory(qa, sw, 330); });
}

}  // namespace
}  // namespace pagescripts

void FillPageScripts(TQaScripts& scripts) {
  using namespace pagescripts;
  AddEdgeOpening(scripts);
  AddJobButtons(scripts);
  AddStepping(scripts);
  AddChartPage(scripts);
  AddBrowser(scripts);
  AddOptionPages(scripts);
  AddTreeDialogs(scripts);
  AddHelpAndGuide(scripts);
}
