// The indicator panel's work on a mode as a whole: the initialise menu,
// the automatic search and its kind, the indicator calculation and the
// mode-copy window.

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>

#include "chart/ChartA.h"
#include "components/ErrorReport.h"
#include "components/FormColors.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/services/ServiceLinks.h"
#include "indicatorwindow/ChartIndexA.h"
#include "indicatorwindow/FlagGuard.h"
#include "indicatorwindow/IdxTree.h"
#include "indicatorwindow/IniCopy.h"
#include "indicatorwindow/ModeReset.h"
#include "indicatorwindow/PanelJob.h"
#include "signals/CandidatePool.h"
#include "signals/optimiser/OptimiserRun.h"
#include "widgetbase/KelvoLib.h"

namespace {

// Builds the menus and buttons that act on a whole indicator mode, and carries out what they
// choose. The initialise items and the two initialise buttons end in PopMnuClick, which finds the
// command by the sender's object name, runs it on the current style and mode, and refills the
// panel. The search kinds end in AutoModeClick, which keeps the kind in the shared ScrAutoMode and
// searches the bound chart inside a panel job. CreateModeMenus needs the tree, pnlTop, pnlTool and
// the first page of stkTool to exist. RefreshSimButton must run again whenever FIniMode changes,
// since the calculation button depends on it.
struct TMenuItemText {
  // Becomes the action's object name, and PopMnuClick looks the command up by it, so changing a
  // name here cuts the item off from its command.
  const char* Name;
  const char* Caption;
  const char* Hint;
  bool SeparatorAfter;
};

// The order here is the order in the menu. The "%1" in the first caption is a place for the mode's
// name and is blanked when the menu is built.
constexpr TMenuItemText PopDefItems[] = {
    {"mnuAllInit", "＜%1＞全初期化(&A)", "指標モード別に初期化する", false},
    {"mnuZenInit", "全指標モードの全初期化(&Z)", "全指標モードを初期化する", true},
    {"mnuIniParams", "指標・売買マーク指定を初期化(&I)", "初期値へ戻す", false},
    {"mnuSimParams", "シミュレーション用パラメータを初期化(&S)", "初期値へ戻す", false},
    {"mnuChartParams", "日数・期間などを初期化(&N)", "初期値へ戻す", false},
    {"mnuChartInit", "チャート設定オプション初期化(&C)", "ドロップダウン・リストから設定する項目の初期化", true},
    {"mnuChtClear", "指標表示クリア(&C)", "表示指標をクリアする", false},
    {"mnuSimClear", "売買マーク表示クリア(&B)", "表示売買マークをクリアする", true},
    {"mnuReLoad", "銘柄情報　再読込(&R)", "[最適指標][多数決指標]指標クリアしたのを戻す", true},
    {"mnuIniCopy", "指標モード・コピーと指標名変更(&M)", "", false},
};

// The index is the search kind: it is the action's Tag, the value stored in ScrAutoMode and the
// key to the job's title. The loop in CreateModeMenus and the 0..4 test in AutoModeClick both rely
// on there being five entries.
constexpr const char* AutoModeCaptions[] = {"最適な組合せ", "指標成績", "ダイバージェンス", "２番天底ﾀﾞｲﾊﾞｰｼﾞｪﾝｽ",
                                            "四季ゾーン"};

// The one mode-copy window of the run.
QPointer<TIniCopyF> IniCopyF;

// The main window's action of that name, wherever it lives.
QAction* MenusFindMainAction(const char* name) {
  // The first window holding such an action wins and Qt promises no order of windows, so the name
  // has to be unique in the application. The result is null when no window has it.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* a = w->findChild<QAction*>(QLatin1String(name))) return a;
  return nullptr;
}

}  // namespace

void TChartIndexAF::CreateModeMenus() {
  popDef = new QMenu(this);
  popDef->setObjectName(QStringLiteral("popDef"));
  popDef->setToolTipsVisible(true);
  for (const TMenuItemText& t : PopDefItems) {
    QString caption = QString::fromUtf8(t.Caption);
    caption.replace(QLatin1String("%1"), QString());
    QAction* a = popDef->addAction(caption);
    a->setObjectName(QLatin1String(t.Name));
    a->setToolTip(QString::fromUtf8(t.Hint));
    if (QLatin1String(t.Name) == QLatin1String("mnuAllInit")) mnuAllInit = a;
    // The copy item opens or closes a window and is no reset command, so it goes past PopMnuClick.
    if (QLatin1String(t.Name) == QLatin1String("mnuIniCopy")) {
      connect(a, &QAction::triggered, this, [this] { ToggleIniCopy(); });
    } else {
      connect(a, &QAction::triggered, this, [this, a] { PopMnuClick(a); });
    }
    if (t.SeparatorAfter) {
      // The separator is named after the item before it, for example "mnuSimClearSep", so that it
      // can be found and hidden on its own.
      QAction* s = popDef->addSeparator();
      s->setObjectName(QStringLiteral("%1Sep").arg(QLatin1String(t.Name)));
      // The reload and the separator before it mean nothing in the tool
      // window.
      if (FScrMode && QLatin1String(t.Name) == QLatin1String("mnuSimClear")) s->setVisible(false);
    }
    if (FScrMode && QLatin1String(t.Name) == QLatin1String("mnuReLoad")) a->setVisible(false);
  }
  IdxTree->setContextMenuPolicy(Qt::CustomContextMenu);
  // For a scroll area Qt reports the position in viewport coordinates, hence the mapping through
  // the viewport. The same popDef serves this right click, btnDef and btnDef2.
  connect(IdxTree, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { popDef->popup(IdxTree->viewport()->mapToGlobal(p)); });

  popAutoMode = new QMenu(this);
  popAutoMode->setObjectName(QStringLiteral("popAutoMode"));
  // An action group is exclusive by default, so checking one kind unchecks the others.
  auto* group = new QActionGroup(popAutoMode);
  for (int i = 0; i < 5; ++i) {
    QAction* a = popAutoMode->addAction(QString::fromUtf8(AutoModeCaptions[i]));
    a->setObjectName(QStringLiteral("AutoMode%1").arg(i));
    a->setCheckable(true);
    SetTag(a, i);
    group->addAction(a);
    connect(a, &QAction::triggered, this, [this, a] { AutoModeClick(a); });
  }
  popAutoMode->addSeparator();
  QAction* copy = popAutoMode->addAction(QStringLiteral("指標モード・コピーと指標名変更(&M)"));
  copy->setObjectName(QStringLiteral("mnuIniCopy2"));
  connect(copy, &QAction::triggered, this, [this] { ToggleIniCopy(); });
  connect(popAutoMode, &QMenu::aboutToShow, this, [this] { popAutoModePopup(); });

  auto makeButton = [](const char* name, const QString& text, const QString& hint, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    return b;
  };
  btnSim = makeButton("btnSim", QStringLiteral("計"), QStringLiteral("指標計算(スクリーニング)"), pnlTool);
  btnSim->setMenu(popAutoMode);
  btnSim->setPopupMode(QToolButton::MenuButtonPopup);
  connect(btnSim, &QToolButton::clicked, this, [this] { btnSimClick(); });
  btnDef = makeButton("btnDef", QStringLiteral("初"), QStringLiteral("初期値に戻す"), pnlTool);
  btnDef->setMenu(popDef);
  btnDef->setPopupMode(QToolButton::MenuButtonPopup);
  // A click on the button itself passes the button as sender, so its own object name has to be
  // known as a command just like the names of the menu items.
  connect(btnDef, &QToolButton::clicked, this, [this] { PopMnuClick(btnDef); });
  btnIniCopy =
      makeButton("btnIniCopy", QStringLiteral("写"), QStringLiteral("指標モード・コピーと指標名変更"), pnlTool);
  connect(btnIniCopy, &QToolButton::clicked, this, [this] { ToggleIniCopy(); });
  // The tools' row is the first page of the tool strip (pnlTool's own
  // layout stacks that strip over the search row): after the expand button.
  FitToolButton(btnDef);
  FitToolButton(btnIniCopy);
  // The positions count from the expand button at 0, and each insertion goes after the one before,
  // which gives the order calculate, initialise, copy.
  if (auto* row = qobject_cast<QHBoxLayout*>(stkTool->widget(0)->layout())) {
    row->insertWidget(1, btnSim);
    row->insertWidget(2, btnDef);
    row->insertWidget(3, btnIniCopy);
  }
  btnDef2 = makeButton("btnDef2", QStringLiteral("初"), QStringLiteral("初期値に戻す"), pnlTop);
  btnDef2->setMenu(popDef);
  btnDef2->setPopupMode(QToolButton::MenuButtonPopup);
  connect(btnDef2, &QToolButton::clicked, this, [this] { PopMnuClick(btnDef2); });
  if (auto* row = qobject_cast<QHBoxLayout*>(pnlTop->layout())) row->insertWidget(1, btnDef2);
  btnSim->setVisible(!FScrMode);
  RefreshSimButton();
}

void TChartIndexAF::RefreshSimButton() {
  // The button is made in CreateModeMenus; a call before that has nothing to set.
  if (!btnSim) return;
  btnSim->setEnabled(FIniMode == 0 || FIniMode == 1);
  // The search's kinds belong to the best-combination mode.
  btnSim->setMenu(FIniMode == 0 ? popAutoMode : nullptr);
  btnSim->setPopupMode(FIniMode == 0 ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
  // Has to come after the popup mode is set, because the width includes the drop-down mark only in
  // MenuButtonPopup mode.
  FitToolButton(btnSim);
}

// The one-letter buttons of the tool row are as wide as their letter and
// their drop-down mark: the row is the narrow panel's, and the boxes after
// them need their captions whole.
void TChartIndexAF::FitToolButton(QToolButton* b) {
  int w = b->fontMetrics().horizontalAdvance(b->text()) + 2;
  if (b->popupMode() == QToolButton::MenuButtonPopup)
    w += b->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, b);
  b->setFixedWidth(w);
}

// ------------------------------------------------------------ initialise

void TChartIndexAF::PopMnuClick(QObject* sender) {
  TResetCmd cmd;
  // Nothing happens without a sender, for a name that is no reset command, or while another reset
  // runs.
  if (!sender || !ResetCmdOfName(sender->objectName(), cmd) || ModeResetRunning()) return;
  ErrNo.store(7340);
  // Every way out lowers the flag, so later edits of the panel are never
  // ignored after a failed command.
  TFlagGuard updating(FUpdating);
  TResetTarget target;
  target.Style = FStyle;
  target.Mode = FIniMode;
  target.ToolWindow = FScrMode;
  // The target's chart is null for the tool window and for a panel with no chart, which leaves
  // style and mode to say what is reset.
  target.Chart = IsChartBound() ? FChart : nullptr;
  // The callback holds the local guard by reference, so it must not be kept beyond this call. It
  // lowers the flag first, so that the result list and the redraw run with the panel no longer
  // marked as updating.
  RunModeReset(cmd, target, [this, &updating] {
    updating.Release();
    if (IsChartBound()) BuildResultList();
    ChartPageLink().ReDsp(true);
    PagesLink().RepaintStyleBars();
  });
  // Lowered here too, in case the command came back without calling the callback; Renew then
  // starts with the flag down.
  updating.Release();
  IdxTree->viewport()->update();
  Renew();
  ErrNo.store(7349);
}

void TChartIndexAF::RunResetCommand(const QString& name) {
  if (QAction* a = popDef->findChild<QAction*>(name)) PopMnuClick(a);
}

// ------------------------------------------------------------ automatic search

void TChartIndexAF::popAutoModePopup() {
  // The checkable test passes over the separator and the copy item, which carry no kind.
  for (QAction* a : popAutoMode->actions())
    if (a->isCheckable()) a->setChecked(TagOf(a) == ScrAutoMode);
}

void TChartIndexAF::AutoModeClick(QAction* item) {
  const int kind = item ? TagOf(item) : -1;
  if (kind < 0 || kind > 4) return;
  // Stored before the tests below, so the choice is kept even when no search can start now, and
  // the menu shows it checked at its next opening.
  ScrAutoMode = kind;
  if (!IsChartBound() || TPanelJob::Running() || FChart->Search.Searching) return;
  {
    // Set 0 searches the kind's list, set 1 the signals' list; the lists
    // are computed on the worker pool.
    const int listKind = FChart->IniMode == 0 ? kind : 1;
    // Kind 3 gives list 3 in mode 0 but list 1 in mode 1. Modes above 1 use no candidate lists
    // here, so they count 0 runs.
    const int64_t runs = FChart->IniMode <= 1 ? CandidatePoolRuns(*FChart, uint8_t(listKind), true) : 0;
    TPanelJob job(QString::fromUtf8(AutoModeCaptions[size_t(kind)]), runs);
    if (!job.Started()) return;
    // Declared after the job whose hooks it uses, so it is destroyed before the job. It has to
    // stay alive until SearchSimulation returns.
    const TCandidatePoolScope pool(*FChart, OptimiserWorkerCount(), job.Hooks());
    FChart->SearchSimulation();
  }
  // Tested again because Unbind may have cleared FChart while the search ran. The panel then takes
  // over the mode the chart now has.
  if (IsChartBound()) {
    SetIniModeNo(FChart->IniMode);
    Renew();
  }
}

void TChartIndexAF::btnSimClick() {
  if (!IsChartBound() || FSimBusy) return;
  // trigger() runs the connected slots before it returns, so a second click arriving during the
  // calculation finds the flag up and is dropped.
  const TFlagGuard busy(FSimBusy);
  if (QAction* a = MenusFindMainAction("actScrCh")) a->trigger();
}

// ------------------------------------------------------------ mode copy

TIniCopyF* TChartIndexAF::IniCopyWindow() const { return IniCopyF; }

void TChartIndexAF::ToggleIniCopy() {
  // The window is shared by all panels, and closing comes before the tool-window test: any panel
  // can close it, but only a chart panel with a chart can open it.
  if (IniCopyF && IniCopyF->isVisible()) {
    IniCopyF->close();
    return;
  }
  if (FScrMode || !FChart) return;
  // The QPointer turns null by itself when the window is destroyed; a window that is only hidden
  // is still passed on here.
  TIniCopyF* form = IniCopyF;
  CreateFormPlaced(form, true, this);
  IniCopyF = form;
}

void TChartIndexAF::UpdateModeCombos() {
  // The combos are refilled first, so that selecting the mode afterwards works on the current
  // names.
  MainWindowLink().FillIniModeCombos();
  SetIniModeNo(FIniMode);  // the reset item names the mode anew
}
