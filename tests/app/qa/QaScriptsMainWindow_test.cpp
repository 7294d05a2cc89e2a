// The answers about the main window, its stock list and columns, the group
// window, the guide itself: every step runs on the sample data, and the
// steps that change state, jump, run as a sequence or drive a dialog do
// what their answers show.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QTimer>
#include <functional>
#include <utility>
#include <vector>

#include "QaScriptRun.h"
#include "QuietServices.h"
#include "app/mainwindow/MainActions.h"
#include "app/qa/QaOverlay.h"
#include "app/qa/QaScripts.h"
#include "app/stocktree/MainTree.h"
#include "controls/buttons/GrpButton.h"
#include "controls/buttons/SpeedButtons.h"
#include "controls/grid/KvGrid.h"

namespace {

using TSteps = std::vector<std::pair<int, int>>;

// Every (QA, step) of this group that has a script.
const TSteps& GuideAndListSteps() {
  static const TSteps steps = {
      {11000, 1}, {11000, 4}, {11400, 1}, {11400, 2}, {11400, 3}, {11450, 1}, {11500, 1}, {11500, 2}, {11500, 3},
      {11500, 4}, {11500, 5}, {11500, 6}, {11500, 7}, {12100, 1}, {12500, 1}, {12500, 2}, {12500, 3}, {12500, 4},
      {12500, 5}, {21000, 1}, {21000, 2}, {21000, 3}, {21000, 4}, {21100, 1}, {21100, 2}, {21100, 3}, {21100, 4},
      {21100, 5}, {21100, 6}, {21100, 7}, {21200, 1}, {21200, 2}, {21200, 3}, {21200, 4}, {21200, 5}, {21200, 6},
      {21200, 7}, {21300, 1}, {21300, 2}, {21300, 3}, {21300, 4}, {21300, 5}, {21300, 6}, {21300, 7}, {21400, 1},
      {21400, 2}, {21400, 3}, {21400, 4}, {21400, 5}, {21500, 1}, {21500, 2}, {21500, 3}, {21500, 5}, {21690, 1},
      {21690, 2}, {21700, 1}, {21700, 2}, {21700, 3}, {21750, 1}, {21750, 2}, {21750, 4}};
  return steps;
}

const TSteps& ColumnSteps() {
  static const TSteps steps = {
      {21800, 1}, {21800, 2}, {21800, 3}, {21800, 4}, {21800, 5}, {21900, 1}, {21900, 2}, {21900, 3}, {21900, 4},
      {21900, 5}, {21900, 6}, {22000, 1}, {22000, 2}, {22000, 3}, {22000, 4}, {22000, 5}, {22000, 6}, {22000, 7},
      {22100, 1}, {22100, 2}, {22100, 3}, {22100, 4}, {22100, 5}, {22100, 6}, {22200, 1}, {22200, 2}, {22200, 3},
      {22200, 4}, {22200, 5}, {22200, 6}, {22200, 7}, {22300, 1}, {22300, 2}, {22300, 3}, {22300, 4}, {22300, 5}};
  return steps;
}

const TSteps& SelectionSteps() {
  static const TSteps steps = {{22400, 1}, {22400, 2}, {22400, 3}, {22400, 4}, {22400, 6}, {22500, 1}, {22500, 2},
                               {22500, 3}, {22500, 5}, {22520, 1}, {22520, 2}, {22520, 3}, {22520, 4}, {22520, 5},
                               {22520, 6}, {22520, 7}, {22540, 1}, {22540, 2}, {22540, 3}, {22540, 4}, {22540, 5},
                               {22540, 6}, {22600, 1}, {22600, 2}, {22600, 3}, {22600, 4}, {22600, 5}, {22600, 6},
                               {22600, 7}, {22700, 1}, {22700, 2}, {22700, 3}, {22700, 5}, {22700, 7}, {22800, 1},
                               {22800, 2}, {22800, 4}};
  return steps;
}

// A closed dialog hands the activation back to the main window on a
// desktop; the offscreen platform leaves no window active, and the keys a
// step sends would go nowhere.
void ActivateMain(TQaScriptRun& run) {
  if (QApplication::activeWindow()) return;
  run.Main().activateWindow();
  QCoreApplication::processEvents();
}

// Runs the steps in order, each ending without the guide's failure box and
// with every control it names found.
void RunAll(TQaScriptRun& run, const TSteps& steps) {
  for (const auto& [qaNo, step] : steps) {
    SCOPED_TRACE(testing::Message() << "QA " << qaNo << " step " << step);
    ASSERT_NE(QaScriptTable().Step(qaNo, step), nullptr);
    QaMissingNames().clear();
    ActivateMain(run);
    run.RunStep(qaNo, step);
    EXPECT_TRUE(run.Messages.Errors().isEmpty()) << run.Messages.Errors().join(u'\n').toStdString();
    EXPECT_TRUE(QaMissingNames().isEmpty()) << QaMissingNames().join(u' ').toStdString();
  }
}

// The sequence button of answer QANo, and its continuations run out.
void RunSequence(TQaScriptRun& run, int qaNo) {
  run.Qa()->JumpToQA(qaNo);
  run.Qa()->btnSequenceClick();
  for (int i = 0; i < 100 && (run.Qa()->CommandTimer(1)->isActive() || run.Qa()->CommandTimer(2)->isActive()); ++i) {
    QCoreApplication::processEvents();
    for (int t = 1; t <= 2; ++t)
      if (run.Qa()->CommandTimer(t)->isActive()) run.Engine()->timCommandTimer(t);
  }
  QCoreApplication::processEvents();
}

// Runs Look once the guide has driven an open window named Form and left it
// for the user (no continuation armed or running): the moment to see what
// the demonstration left on it, before the window is closed behind it.
class TLeftOpenSpy {
 public:
  TLeftOpenSpy(TQaScriptRun& run, QString form, std::function<void(QWidget&)> look)
      : Run(run), Form(std::move(form)), Look(std::move(look)) {
    QObject::connect(&Timer, &QTimer::timeout, [this] {
      QWidget* w = TQaEngine::FindForm(Form);
      if (!w) {
        Seen = false;
        return;
      }
      if (Seen || Run.Devices.Depth > 0 || Run.Qa()->CommandTimer(1)->isActive() ||
          Run.Qa()->CommandTimer(2)->isActive())
        return;
      Seen = true;
      ++Looks;
      Look(*w);
    });
    Timer.start(1);
  }
  int Looks = 0;

 private:
  TQaScriptRun& Run;
  QString Form;
  std::function<void(QWidget&)> Look;
  QTimer Timer;
  bool Seen = false;
};

// The last blink frame of W's outline (blue) is on the guide's sheet.
bool BlinkedLast(TQaEngine& qa, const QWidget* w) {
  const QPoint topLeft = w->mapToGlobal(QPoint(0, 0));
  const QPoint centre = topLeft + QPoint(w->width() / 2, w->height() / 2);
  const QPoint corner = centre - QPoint(w->width() / 2, w->height() / 2) - qa.Overlay().Origin();
  const QImage& marks = qa.Overlay().Marks();
  if (!marks.rect().contains(corner)) return false;
  const QRgb c = marks.pixel(corner);
  return qAlpha(c) > 0 && qBlue(c) > 200 && qRed(c) < 80 && qGreen(c) < 80;
}

}  // namespace

TEST(QaScriptsMainWindowTest, GuideMenusPagesAndListStepsRun) {
  TQaScriptRun run;
  ASSERT_TRUE(run.Open());
  RunAll(run, GuideAndListSteps());
}

TEST(QaScriptsMainWindowTest, OrderAndColumnStepsRun) {
  TQaScriptRun run;
  ASSERT_TRUE(run.Open());
  RunAll(run, ColumnSteps());
}

TEST(QaScriptsMainWindowTest, SelectionAndGroupStepsRun) {
  TQaScriptRun run;
  ASSERT_TRUE(run.Open());
  RunAll(run, SelectionSteps());
}

// "when unpinned": the first time pins the list, the second changes nothing.
TEST(QaScriptsMainWindowTest, PinStepChangesTheStateOnce) {
  TQaScriptRun run;
  ASSERT_TRUE(run.Open());
  UnpinStockList(*run.Engine());
  ASSERT_FALSE(StockListPinned());
  QAction* pin = run.Main().Actions().Action(QStringLiteral("actTreePin"));
  ASSERT_NE(pin, nullptr);
  int toggles = 0;
  QObject::connect(pin, &QAction::triggered, [&toggles] { ++toggles; });

  run.RunStep(21000, 1);
  EXPECT_TRUE(StockListPinned());
  EXPECT_EQ(toggles, 1);
  run.RunStep(21000, 1);
  EXPECT_TRUE(StockListPinned());
  EXPECT_EQ(toggles, 1);
  EXPECT_TRUE(run.Messages.Errors().isEmpty());
}

// The sequence pins the list and opens the market panel; the follow-up
// steps blink until both are done, which leaves the list as it started.
TEST(QaScriptsMainWindowTest, MarketSequenceAndItsFollowUpSteps) {
  TQaScriptRun run;
  ASSERT_TRUE(run.Open());
  TQaEngine& qa = *run.Engine();
  if (run.Main().SijoPanelOpen()) {
    PinStockList(qa);
    run.Main().btnExpSijoClick(true);
  }
  UnpinStockList(qa);
  ASSERT_FALSE(run.Main().SijoPanelOpen());

  RunSequence(run, 21100);
  EXPECT_TRUE(StockListPinned());
  EXPECT_TRUE(run.Main().SijoPanelOpen());
  for (int step = 1; step <= 4; ++step) EXPECT_TRUE(run.Qa()->AnsButton(step)->Flat()) << step;
  ASSERT_TRUE(run.Qa()->AfterTimer()->isActive());

  // Steps 5 and 6 blink together.
  const bool flat5 = run.Qa()->AnsButton(5)->Flat();
  qa.timAfterTimer();
  EXPECT_NE(run.Qa()->AnsButton(5)->Flat(), flat5);
  EXPECT_EQ(run.Qa()->AnsButton(6)->Flat(), run.Qa()->AnsButton(5)->Flat());

  run.RunStep(21100, 5);
  EXPECT_FALSE(run.Main().SijoPanelOpen());
  EXPECT_TRUE(run.Qa()->AfterTimer()->isActive());
  run.RunStep(21100, 6);
  qa.timAfterTimer();
  EXPECT_FALSE(run.Qa()->AfterTimer()->isActive());
  EXPECT_FALSE(StockListPinned());
  EXPECT_FALSE(run.Main().SijoPanelOpen());
  EXPECT_TRUE(run.Messages.Errors().isEmpty());
}

// "12345671": through every page by its tab, back on the thumbnails.
TEST(QaScriptsMainWindowTest, PageSequenceEndsOnTheThumbnails) {
  TQaScriptRun run;
  ASSERT_TRUE(run.Open());
  RunSequence(run, 11500);
  EXPECT_EQ(run.Main().PageNo(), 0);
  EXPECT_TRUE(run.Qa()->AnsButton(7)->Flat());
  EXPECT_TRUE(run.Messages.Errors().isEmpty());
}

// The guide closes and comes back through F1; when F1 cannot bring it back
// the step gives up after about ten seconds.
TEST(QaScriptsMainWindowTest, GuideComesBackThroughF1OrTheStepGivesUp) {
  TQuietServices services;
  TQaScriptRun run;
  services.QaToggle = [&run] { run.Main().ToggleQA(); };
  run.Main().SetServices(&services);
  ASSERT_TRUE(run.Open());

  qint64 start = run.Devices.Now;
  run.RunStep(11000, 1);
  EXPECT_TRUE(run.Main().QaShowing());
  EXPECT_LT(run.Devices.Now - start, 10000);
  bool f1 = false;
  for (const auto& [code, alt] : run.Devices.Keys) f1 = f1 || (code == 112 && !alt);
  EXPECT_TRUE(f1);
  EXPECT_TRUE(run.Qa()->AnsButton(1)->Flat());

  services.QaToggle = nullptr;
  start = run.Devices.Now;
  run.RunStep(11000, 1);
  EXPECT_FALSE(run.Main().QaShowing());
  EXPECT_GE(run.Devices.Now - start, 10000);
  EXPECT_LT(run.Devices.Now - start, 15000);
  EXPECT_TRUE(run.Messages.Errors().isEmpty());
}

// A jump shows the other answer and leaves the pointer and the step button.
TEST(QaScriptsMainWindowTest, JumpSelectsTheTargetQuestion) {
  TQaScriptRun run;
  ASSERT_TRUE(run.Open());
  run.Qa()->JumpToQA(12500);
  const QPoint pointer = run.Engine()->Pointer();
  run.RunStep(12500, 1);
  EXPECT_EQ(run.Qa()->QANo(), 31600);
  EXPECT_EQ(run.Engine()->Pointer(), pointer);
  EXPECT_FALSE(run.Qa()->AnsButton(1)->Flat());
  EXPECT_TRUE(run.Qa()->CanGoBack());
  run.Qa()->GoBack();
  EXPECT_EQ(run.Qa()->QANo(), 12500);
}

// Each step of 11400 blinks its start-up option in the options dialog and
// ends on its close button.
TEST(QaScriptsMainWindowTest, StartupOptionsBlinkInTheOptionsDialog) {
  TQaScriptRun run;
  ASSERT_TRUE(run.Open());
  TQaEngine& qa = *run.Engine();
  const char* const radios[] = {"rdoStartWeb0", "rdoStartWeb1", "rdoStartWeb2"};
  std::vector<int> blinked;
  bool onCancel = false;
  TLeftOpenSpy spy(run, QStringLiteral("OptionF"), [&](QWidget& form) {
    for (int i = 0; i < 3; ++i)
      if (auto* r = form.findChild<QWidget*>(QLatin1String(radios[i])); r && BlinkedLast(qa, r)) blinked.push_back(i);
    auto* cancel = form.findChild<QWidget*>(QStringLiteral("btnCancel"));
    onCancel = cancel && cancel->rect().contains(cancel->mapFromGlobal(qa.Pointer()));
  });

  const std::pair<int, int> cases[] = {{1, 1}, {2, 2}, {3, 0}};
  for (const auto& [step, radio] : cases) {
    SCOPED_TRACE(step);
    blinked.clear();
    onCancel = false;
    const int looks = spy.Looks;
    ActivateMain(run);
    run.RunStep(11400, step);
    EXPECT_EQ(spy.Looks, looks + 1);
    EXPECT_EQ(blinked, std::vector<int>{radio});
    EXPECT_TRUE(onCancel);
    EXPECT_TRUE(run.Closed.contains(QStringLiteral("OptionF")));
  }
  EXPECT_TRUE(run.Messages.Errors().isEmpty());
}

// Steps 2 and 4 of 22800 click the group grid's cells (1, 11) and (0, 11)
// and close the group window.
TEST(QaScriptsMainWindowTest, GroupWindowCellsAreClicked) {
  TQaScriptRun run;
  ASSERT_TRUE(run.Open());
  QRect cells[2];
  bool shown = false;
  QTimer cellSpy;
  QObject::connect(&cellSpy, &QTimer::timeout, [&] {
    QWidget* form = TQaEngine::FindForm(QStringLiteral("ScrGrpF"));
    auto* grid = form ? form->findChild<TKvGrid*>(QStringLiteral("KvGrid")) : nullptr;
    if (!grid) return;
    shown = true;
    for (int col = 0; col < 2; ++col) {
      const QRect r = grid->CellRect(col, 11);
      cells[col] = QRect(grid->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
  });
  cellSpy.start(1);
  const auto clickedIn = [&run](const QRect& cell) {
    for (const auto& [at, button] : run.Devices.Clicks)
      if (button == Qt::LeftButton && cell.contains(at)) return true;
    return false;
  };

  run.RunStep(22800, 1);
  const std::pair<int, int> cases[] = {{2, 1}, {4, 0}};
  for (const auto& [step, col] : cases) {
    SCOPED_TRACE(step);
    shown = false;
    cells[0] = cells[1] = QRect();
    run.Devices.Clicks.clear();
    run.RunStep(22800, step);
    ASSERT_TRUE(shown);
    ASSERT_FALSE(cells[col].isEmpty());
    EXPECT_TRUE(clickedIn(cells[col]));
    EXPECT_FALSE(clickedIn(cells[1 - col]));
    EXPECT_EQ(TQaEngine::FindForm(QStringLiteral("ScrGrpF")), nullptr);
  }
  EXPECT_TRUE(run.Messages.Errors().isEmpty());
}

// The menus a step drops under a label or a button: the continuation picks
// the answer's entry, and the program does what that entry does.
TEST(QaScriptsMainWindowTest, DroppedMenusPickTheAnswersEntries) {
  TQaScriptRun run;
  ASSERT_TRUE(run.Open());
  const auto step = [&run](int qaNo, int step) {
    SCOPED_TRACE(testing::Message() << "QA " << qaNo << " step " << step);
    ActivateMain(run);
    run.RunStep(qaNo, step);
    EXPECT_TRUE(run.Messages.Errors().isEmpty());
  };
  step(21800, 1);  // the list pinned: its order menu is live only then
  step(21800, 3);  // the order menu's item 1
  EXPECT_EQ(ColumnGyosh, 1);
  step(21800, 2);
  EXPECT_EQ(ColumnGyosh, 0);
  step(22100, 4);  // the count menu's item 4: five columns
  EXPECT_EQ(ColumnCount, 4);
  EXPECT_EQ(ColumnPos, 0);
  step(22100, 2);
  EXPECT_EQ(ColumnCount, 0);

  // The Top menu's own count: 300 typed into its panel selects 300 stocks.
  step(22520, 6);
  EXPECT_EQ(TreeTopCnt, 300);
  EXPECT_EQ(run.Main().StockTree().SelectedCount(), std::min(300, int(run.Main().StockTree().ShownCodes().size())));
  step(22520, 7);  // "clear the selection"
  EXPECT_EQ(run.Main().StockTree().SelectedCount(), 0);
}

// The group strip's buttons: "when off" turns each on once.
TEST(QaScriptsMainWindowTest, GroupStripButtonsTurnOnOnce) {
  TQaScriptRun run;
  ASSERT_TRUE(run.Open());
  TGrpButton* strip = run.Main().StockTree().grbTree;
  ASSERT_NE(strip, nullptr);
  run.RunStep(21500, 1);
  for (int i = 0; i < 2; ++i) {
    run.RunStep(21500, 2);
    run.RunStep(21500, 3);
    EXPECT_TRUE(strip->Btn(1).Checked);
    EXPECT_TRUE(strip->Btn(2).Checked);
  }
  run.RunStep(21500, 5);  // all marks off again
  EXPECT_TRUE(strip->GetChecked().isEmpty());
  EXPECT_TRUE(run.Messages.Errors().isEmpty());
}
