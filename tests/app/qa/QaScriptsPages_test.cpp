// The answers about the pages, their job buttons, the browser, the options
// dialog's pages, the stock list's export and groups, the help menu and the
// guide's own jumps, performed on the shown main window.

#include <gtest/gtest.h>

#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "QaScriptRun.h"
#include "app/qa/QaScripts.h"
#include "screeningui/ScrF.h"

// The file's own names, apart from the other units of the test program.
namespace pagescripts_test {
namespace {

// Every step the page answers perform.
const std::vector<std::pair<int, std::vector<int>>>& PageSteps() {
  static const std::vector<std::pair<int, std::vector<int>>> steps = {
      {21050, {1, 5}},         {31000, {1, 2, 3, 4, 5, 6, 7}}, {31100, {1, 2, 3, 4, 5, 6}}, {41000, {1, 2, 3, 4, 5, 6}},
      {41100, {1, 2, 3, 4}},   {41200, {1, 3}},                {41300, {1}},                {41400, {1, 2, 3, 4, 5, 6, 7}},
      {41450, {1, 2, 3, 4, 5, 6}}, {41900, {1, 2, 3, 4, 5, 6, 7}}, {45000, {1, 2, 3, 4, 5, 6}}, {45100, {1, 2, 3, 4, 5}},
      {51000, {1, 2, 3, 4, 5, 6, 7}}, {51100, {1, 2, 3, 4, 5}}, {51200, {1, 2, 3, 4, 5}}, {51500, {1}},
      {81000, {1, 3}},         {81100, {1, 2, 4}},             {86000, {1, 3}},             {92100, {1}},
      {92150, {1, 4}},         {92200, {1, 4}},                {93100, {1}},                {95200, {1}},
      {95300, {1}},            {97200, {2, 3, 4}},             {98100, {1}},                {98150, {1}},
      {98200, {1, 3, 5}},      {99900, {1, 3, 5, 7}},
  };
  return steps;
}

// Steps of these answers that other windows' scripts perform.
bool OthersStep(int qaNo, int step) { return (qaNo == 21050 && step == 3) || (qaNo == 95200 && step == 3); }

// The services of a test: nothing is read or opened; a screening shows the
// screening form, whose start button only counts.
class TPageServices : public TQuietServices {
 public:
  bool OpenUrl(const QUrl& url) override {
    Urls << url;
    return true;
  }
  bool StartScreening(int, const QString&, bool) override {
    if (!ShowForm) return false;
    Form = new TScrF(nullptr);
    QObject::disconnect(Form->btnScr, nullptr, Form, nullptr);
    for (int i = 0; i < 3; ++i)
      QObject::connect(Form->btnSample[i], &QPushButton::clicked, [this, i] {
        Presses << QStringLiteral("btnSample%1").arg(i + 1);
      });
    QObject::connect(Form->btnScr, &QPushButton::clicked, [this] { Presses << QStringLiteral("btnScr"); });
    Form->show();
    return true;
  }
  void CloseForm() {
    delete Form;
    Form = nullptr;
  }
  ~TPageServices() override { CloseForm(); }

  QList<QUrl> Urls;
  bool ShowForm = false;
  TScrF* Form = nullptr;
  QStringList Presses;
};

class TPageRun : public TQaScriptRun {
 public:
  TPageRun() { Main().SetServices(&Services); }
  ~TPageRun() { Main().SetServices(nullptr); }

  // The main window active again before a step, as the desktop leaves it
  // after a dialog closed: a menu's Alt key goes to the active window.
  void Activate() {
    Main().activateWindow();
    QCoreApplication::processEvents();
  }

  // Runs the continuation timer Timer armed for the dialog Form while
  // Action opens it (the way a menu item opens it), for the step last
  // performed.
  void OpenArmed(const QString& action, const QString& form, int timer) {
    Engine()->AwaitForm(nullptr, form, timer);
    if (QAction* a = QaAction(action)) a->trigger();
    QCoreApplication::processEvents();
  }

  TPageServices Services;
};

// The dialog a step opens from the Edit menu and drives (closed behind it
// by the run). The offscreen screen is narrower than the main window's menu
// bar, so the Options and Help menus open pushed left of their bar items
// and the pointer's way to their items crosses other bar items; their
// dialogs' continuations are tested on their own below.
QString DialogOfStep(int qaNo, int) { return qaNo == 92150 ? QStringLiteral("ScrGrpF") : QString(); }

void RunAll(TPageRun& run, int fromQa, int toQa) {
  for (const auto& [qaNo, steps] : PageSteps()) {
    if (qaNo < fromQa || qaNo > toQa) continue;
    for (const int step : steps) {
      SCOPED_TRACE(testing::Message() << "QA " << qaNo << " step " << step);
      run.Activate();
      run.Messages.Texts.clear();
      run.Closed.clear();
      run.RunStep(qaNo, step);
      EXPECT_TRUE(run.Messages.Errors().isEmpty()) << run.Messages.Errors().join(u'\n').toStdString();
      EXPECT_TRUE(QaMissingNames().isEmpty()) << QaMissingNames().join(u' ').toStdString();
      if (const QString dialog = DialogOfStep(qaNo, step); !dialog.isEmpty())
        EXPECT_EQ(run.Closed, QStringList{dialog});
    }
  }
}

}  // namespace

// Each answer handles its own steps and no other: a step without a script
// does nothing.
TEST(QaScriptsPagesTest, TheTableHoldsExactlyTheAnswersSteps) {
  const TQaScripts& table = QaScriptTable();
  for (const auto& [qaNo, steps] : PageSteps()) {
    const std::set<int> handled(steps.begin(), steps.end());
    for (int step = 1; step <= 7; ++step) {
      if (OthersStep(qaNo, step)) continue;
      EXPECT_EQ(table.Step(qaNo, step) != nullptr, handled.count(step) == 1) << "QA " << qaNo << " step " << step;
    }
  }
}

// Every step runs on the sample data and ends without a failure box, and
// every part it names exists.
TEST(QaScriptsPagesTest, PageAndChartStepsRunCleanly) {
  TPageRun run;
  ASSERT_TRUE(run.Open());
  QaMissingNames().clear();
  RunAll(run, 21000, 51999);
}

TEST(QaScriptsPagesTest, DialogAndGuideStepsRunCleanly) {
  TPageRun run;
  ASSERT_TRUE(run.Open());
  run.Main().PickTreeOutFile = [](const QString&) { return QString(); };
  QaMissingNames().clear();
  RunAll(run, 80000, 99999);
}

// The jumps select the answer they name; the pointer stays and the step
// button stays raised.
TEST(QaScriptsPagesTest, JumpsSelectTheTargetAnswer) {
  TPageRun run;
  ASSERT_TRUE(run.Open());
  const struct {
    int QaNo, Step, Target;
  } jumps[] = {{81100, 1, 21650}, {81100, 2, 21750}, {81100, 4, 95300},
               {99900, 1, 41900}, {99900, 3, 42200}, {99900, 5, 22600}};
  for (const auto& j : jumps) {
    SCOPED_TRACE(testing::Message() << "QA " << j.QaNo << " step " << j.Step);
    run.Qa()->JumpToQA(j.QaNo);
    const TQaStepScript* script = QaScriptTable().Step(j.QaNo, j.Step);
    ASSERT_NE(script, nullptr);
    TQaStepSwitches sw;
    (*script)(*run.Engine(), sw);
    EXPECT_EQ(run.Qa()->QANo(), j.Target);
    EXPECT_FALSE(sw.PointAtNext);
    EXPECT_FALSE(sw.MarkDone);
    EXPECT_TRUE(run.Qa()->CanGoBack());
  }
}

// The guide's own answers open its categories.
TEST(QaScriptsPagesTest, GuideAnswersSelectTheirCategory) {
  TPageRun run;
  ASSERT_TRUE(run.Open());
  for (const auto& [qaNo, code] : {std::pair{92100, 320}, std::pair{93100, 330}}) {
    SCOPED_TRACE(qaNo);
    run.Qa()->JumpToQA(qaNo);
    TQaStepSwitches sw;
    (*QaScriptTable().Step(qaNo, 1))(*run.Engine(), sw);
    EXPECT_EQ(run.Qa()->SelectedCode(), code);
    EXPECT_FALSE(sw.PointAtNext);
    EXPECT_FALSE(sw.MarkDone);
  }
}

// The screening answer opens the screening form from the screening button's
// menu, chooses the step's sample setting and starts it.
TEST(QaScriptsPagesTest, ScreeningAnswerPressesSampleThenStart) {
  TPageRun run;
  ASSERT_TRUE(run.Open());
  run.Services.ShowForm = true;
  for (const auto& [step, sample] : {std::pair{1, "btnSample1"}, std::pair{3, "btnSample3"}}) {
    SCOPED_TRACE(step);
    run.Services.Presses.clear();
    run.RunStep(86000, step);
    EXPECT_EQ(run.Services.Presses, QStringList({QLatin1String(sample), QStringLiteral("btnScr")}));
    EXPECT_TRUE(run.Messages.Errors().isEmpty()) << run.Messages.Errors().join(u'\n').toStdString();
    run.Services.CloseForm();
  }
}

// The thumbnail page's screening step presses the tool bar's screening
// button and then the start button of the form it opened. (On the chart
// page the same button calculates the chart's panes without a form: the
// step's continuation finds no form and gives up silently.)
TEST(QaScriptsPagesTest, ThumbnailScreeningStepStartsTheOpenedForm) {
  TPageRun run;
  ASSERT_TRUE(run.Open());
  run.Services.ShowForm = true;
  run.RunStep(31000, 7);
  EXPECT_EQ(run.Services.Presses, QStringList{QStringLiteral("btnScr")});
  run.Services.Presses.clear();
  run.Services.CloseForm();
  run.RunStep(41000, 6);
  EXPECT_TRUE(run.Services.Presses.isEmpty());
  EXPECT_TRUE(run.Messages.Errors().isEmpty()) << run.Messages.Errors().join(u'\n').toStdString();
}

// The export answer tabs three times through the export's file dialog,
// opened from the Edit menu (step 1) and from the list's export button
// (step 4).
TEST(QaScriptsPagesTest, ExportAnswerTabsThroughTheFileDialog) {
  TPageRun run;
  ASSERT_TRUE(run.Open());
  int tabs = 0, opened = 0;
  class TTabCounter : public QObject {
   public:
    explicit TTabCounter(int& n) : N(n) {}
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Tab) ++N;
      return false;
    }
    int& N;
  };
  run.Main().PickTreeOutFile = [&](const QString&) {
    ++opened;
    QDialog dialog(&run.Main());
    dialog.setObjectName(QStringLiteral("TestExportDialog"));
    auto* box = new QVBoxLayout(&dialog);
    TTabCounter counter(tabs);
    for (int i = 0; i < 4; ++i) {
      auto* edit = new QLineEdit(&dialog);
      edit->installEventFilter(&counter);
      box->addWidget(edit);
    }
    dialog.exec();
    return QString();
  };
  for (const int step : {4, 1}) {
    SCOPED_TRACE(step);
    run.Activate();
    tabs = opened = 0;
    run.RunStep(92200, step);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(tabs, 3);
  }
}

// The continuation in the version and help window rests the pointer on its
// close button.
TEST(QaScriptsPagesTest, HelpAnswerPointsAtTheHelpWindowsCloseButton) {
  TPageRun run;
  ASSERT_TRUE(run.Open());
  bool seen = false, pointed = false;
  QTimer watch;
  watch.setInterval(5);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    QWidget* help = TQaEngine::FindForm(QStringLiteral("HelpF"));
    auto* close = help ? help->findChild<QWidget*>(QStringLiteral("btnClose")) : nullptr;
    if (!close) return;
    seen = true;
    pointed = QRect(close->mapToGlobal(QPoint(0, 0)), close->size()).contains(run.Engine()->Pointer());
  });
  run.RunStep(97200, 2);
  run.Closed.clear();
  watch.start();
  run.OpenArmed(QStringLiteral("actHelpVer"), QStringLiteral("HelpF"), 2);
  watch.stop();
  EXPECT_TRUE(seen);
  EXPECT_TRUE(pointed);
  EXPECT_EQ(run.Closed, QStringList{QStringLiteral("HelpF")});
}

// The options answers show their page of the options dialog and rest the
// pointer on its cancel button.
TEST(QaScriptsPagesTest, OptionsAnswersShowTheirPage) {
  TPageRun run;
  ASSERT_TRUE(run.Open());
  // The pages that hold the controls each answer outlines.
  for (const auto& [qaNo, step, tab] : {std::tuple{21050, 5, 1}, std::tuple{51500, 1, 4}, std::tuple{95300, 1, 2},
                                        std::tuple{98200, 5, 0}}) {
    SCOPED_TRACE(testing::Message() << "QA " << qaNo << " step " << step);
    int shown = -1;
    bool pointed = false;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
      QWidget* options = TQaEngine::FindForm(QStringLiteral("OptionF"));
      auto* pages = options ? options->findChild<QTabWidget*>(QStringLiteral("pgcOption")) : nullptr;
      auto* cancel = options ? options->findChild<QWidget*>(QStringLiteral("btnCancel")) : nullptr;
      if (!pages || !cancel) return;
      shown = pages->currentIndex();
      pointed = QRect(cancel->mapToGlobal(QPoint(0, 0)), cancel->size()).contains(run.Engine()->Pointer());
    });
    run.RunStep(qaNo, step);
    run.Closed.clear();
    watch.start();
    run.OpenArmed(QStringLiteral("actOption"), QStringLiteral("OptionF"), 2);
    watch.stop();
    EXPECT_EQ(shown, tab);
    EXPECT_TRUE(pointed);
    EXPECT_EQ(run.Closed, QStringList{QStringLiteral("OptionF")});
    EXPECT_TRUE(run.Messages.Errors().isEmpty()) << run.Messages.Errors().join(u'\n').toStdString();
  }
}

}  // namespace pagescripts_test
