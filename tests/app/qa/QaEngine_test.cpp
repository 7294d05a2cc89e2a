/*
 * Drives the guide's engine through pointing, waiting, timed continuations, sequences and
 * failures, with a clock that the test controls. The fixture connects a TQaEngine to the guide
 * form Qa, a host made of small lambdas, a script table that each case fills itself, and
 * TTestDevices, which records what the engine does. A typical case adds scripts for a question
 * number, shows that question's row with ShowAnswer, then presses one step with btnAnsClick or the
 * whole run with btnSequenceClick. Timer ticks are called by hand instead of being awaited, so the
 * cases can count them exactly. Results are read from the recorded devices, the message texts and
 * the overlay's image.
 */
#include "app/qa/QaEngine.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include "app/qa/QaDevices.h"
#include "app/qa/QaOverlay.h"
#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "components/ErrorReport.h"
#include "components/WidgetLink.h"
#include "controls/ControlEnvironment.h"
#include "controls/buttons/RadioGroupA.h"
#include "controls/buttons/SpeedButtons.h"
#include "platform/Exception.h"
#include "platform/TextCodec.h"

namespace {

// The program's devices with a clock that only moves when waited on, and a
// record of the pointer, the keys and the beeps. Clicks are delivered as the
// program delivers them.
class TTestDevices : public TQaDevices {
 public:
  qint64 Ticks() override { return Now; }
  // The wait is recorded before OnWait runs, so a hook that sees Waits.size() == 3 is inside the
  // third wait. Pending events are processed first, as they would be during a real pause.
  void Wait(int ms) override {
    Now += ms;
    Waits.push_back(ms);
    QCoreApplication::processEvents();
    if (OnWait) OnWait();
  }
  // Recorded and then passed on to the real device code, as Button does too, so that widgets
  // receive the events. Key, KeyName and Beep only record: no keystroke reaches a window.
  void Move(QPoint global) override {
    Moves.push_back(global);
    TQaDevices::Move(global);
  }
  void Button(QPoint global, Qt::MouseButton button, bool down) override {
    Buttons.push_back({global, button, down});
    TQaDevices::Button(global, button, down);
  }
  void Key(int code, bool alt) override { Keys.push_back({code, alt}); }
  void KeyName(const QString& name) override { KeyNames << name; }
  void Beep(int hz, int) override { Beeps.push_back(hz); }

  struct TButton {
    QPoint At;
    Qt::MouseButton Button;
    bool Down;
  };
  qint64 Now = 0;
  std::vector<int> Waits;
  std::vector<QPoint> Moves;
  std::vector<TButton> Buttons;
  std::vector<std::pair<int, bool>> Keys;
  QStringList KeyNames;
  std::vector<int> Beeps;
  std::function<void()> OnWait;
};

// The message boxes as the guide shows them.
class TMessages : public TWidgetLink {
 public:
  // The link is global to the program, so the one in place is remembered first and put back by the
  // destructor.
  TMessages() : Previous(&WidgetLink()) { SetWidgetLink(this); }
  ~TMessages() override { SetWidgetLink(Previous); }
  // Answers at once, so that an error message of the engine cannot block the test in a modal box.
  int ShowMsgDlg(const QString& msg, TMsgDlgType, TMsgDlgButtons, TMsgDlgBtn, QWidget*) override {
    Texts << msg;
    return mrYes;
  }
  QStringList Texts;

 private:
  TWidgetLink* Previous;
};

// Counts the presses a widget gets.
class TPressCounter : public QObject {
 public:
  // Returning false lets the event go on to its widget; the filter only watches.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::MouseButtonPress) ++Presses;
    return false;
  }
  int Presses = 0;
};

// A row for ShowAnswer, not a question number; the scripts are registered under the number, here
// 11500.
constexpr int kSeqRow = 6;    // QA 11500: "12345671"
constexpr int kAfterRow = 12;  // QA 21100: "1234", After "56"

class QaEngineTest : public ::testing::Test {
 protected:
  QaEngineTest() {
    QAWait = 100;  // no pauses unless a case asks for them
    QABeep = 1;
    Window.setObjectName(QStringLiteral("TestMain"));
    Window.setGeometry(200, 150, 600, 400);
    Button = new QPushButton(QStringLiteral("押す"), &Window);
    Button->setObjectName(QStringLiteral("btnPress"));
    Button->setGeometry(300, 200, 100, 30);  // centre (550, 365) on the screen
    Bar = new QMenuBar(&Window);
    Bar->setObjectName(QStringLiteral("mnuMain"));
    Bar->setGeometry(0, 0, 600, 20);
    Window.show();
    Host.MainWindow = [this] { return &Window; };
    // Made-up places for the menu bar's items, 40 pixels apart: tag 3 lies at x = 210 + 3 * 40 =
    // 330.
    Host.MenuItemRect = [](int tag) { return QRect(210 + tag * 40, 150, 40, 20); };
    Host.ChangePage = [this](int page) { Pages.push_back(page); };
    // The count goes up before the hook runs, so a hook comparing Updates with 3 acts during the
    // third update.
    Host.UpdateActions = [this] {
      ++Updates;
      if (OnUpdate) OnUpdate();
    };
    Engine = std::make_unique<TQaEngine>(Qa, Host, Scripts, &Devices);
  }
  // The engine goes first, while the host's lambdas can still reach Pages, Updates and OnUpdate;
  // these are declared after it and would otherwise be destroyed before it.
  ~QaEngineTest() override { Engine.reset(); }

  QPoint ButtonCentre() const { return Button->mapToGlobal(QPoint(50, 15)); }
  TSpeedButton* Ans(int tag) { return Qa.AnsButton(tag); }
  // Records the steps performed, as scripts of every step of QA.
  void RecordSteps(int qaNo) {
    // The step number is captured by value, so each script records its own number and Performed
    // shows the order in which they ran.
    for (int step = 1; step <= 7; ++step)
      Scripts.AddStep(qaNo, step, [this, step](TQaEngine&, TQaStepSwitches&) { Performed.push_back(step); });
  }
  static QString LogText() {
    QString text;
    // Joins the ten numbered logs, so a case need not know which of them took the entry.
    for (int n = 0; n <= 9; ++n) text += FromSjis(ReadFileBytes(ErrorLogName(n)));
    return text;
  }
  static bool HasColour(const QImage& img, QRgb colour) {
    for (int y = 0; y < img.height(); ++y) {
      // Reads each line as 32-bit pixels and compares the alpha byte too, so a half-transparent
      // red does not count as qRgb(255, 0, 0).
      const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
      for (int x = 0; x < img.width(); ++x)
        if (line[x] == colour) return true;
    }
    return false;
  }
  // The marks are an image with its own origin, so a screen point has to be shifted by that origin
  // before its pixel is read.
  QRgb MarkAt(QPoint global) { return Engine->Overlay().Marks().pixel(global - Engine->Overlay().Origin()); }

  // The guards and the program folder are declared before the form and the engine, so they are in
  // place when those are built and outlast them.
  TSettingsGuard Settings;
  TScopedProgramFolder Folder;
  TMessages Messages;
  TTestDevices Devices;
  TQaScripts Scripts;
  TQaHost Host;
  QWidget Window;
  QPushButton* Button = nullptr;
  QMenuBar* Bar = nullptr;
  TQaF Qa;
  std::unique_ptr<TQaEngine> Engine;
  std::vector<int> Pages;
  std::vector<int> Performed;
  int Updates = 0;
  std::function<void()> OnUpdate;
};

// ------------------------------------------------------------------ PointTo

TEST_F(QaEngineTest, PointToMovesInStepsOf32PixelsAndClicks) {
  int clicks = 0;
  QObject::connect(Button, &QPushButton::clicked, [&clicks] { ++clicks; });
  const QPoint start(200, 300);
  Engine->SetPointer(start);
  // SetPointer moves the pointer as well; clearing the record leaves only the moves of PointTo.
  Devices.Moves.clear();
  Engine->PointTo(Button, true);
  // dist = 350 -> 350 div 32 + 1 = 11 steps, then the pointer onto the target.
  std::vector<QPoint> want = QaMovePath(start, ButtonCentre());
  ASSERT_EQ(want.size(), 11u);
  want.push_back(ButtonCentre());
  EXPECT_EQ(Devices.Moves, want);
  EXPECT_EQ(Devices.Now, 11 * 32);  // each step takes 32 ms
  EXPECT_EQ(clicks, 1);
  ASSERT_EQ(Devices.Buttons.size(), 2u);
  EXPECT_TRUE(Devices.Buttons[0].Down);
  EXPECT_FALSE(Devices.Buttons[1].Down);
  EXPECT_EQ(Devices.Buttons[1].At, ButtonCentre());
  EXPECT_EQ(Devices.Beeps, std::vector<int>{2200});
  EXPECT_EQ(Engine->Pointer(), ButtonCentre());
  // The marks: the red trail and the red outline; a redraw wipes them.
  EXPECT_EQ(MarkAt(start + QPoint(70, 13)), qRgb(255, 0, 0));  // on the trail
  // The button is 100 pixels wide, so 50 to the right of its centre lies on the right side of the
  // outline.
  EXPECT_EQ(MarkAt(ButtonCentre() + QPoint(50, 0)), qRgb(255, 0, 0));
  EXPECT_TRUE(Engine->Overlay().PointerShown());
  Engine->Redraw();
  EXPECT_FALSE(HasColour(Engine->Overlay().Marks(), qRgb(255, 0, 0)));
}

// With no distance to cover there are no path steps, and so no 32 ms waits. The final placing onto
// the target and the click still happen.
TEST_F(QaEngineTest, ATargetUnderThePointerIsClickedWithoutMovement) {
  int clicks = 0;
  QObject::connect(Button, &QPushButton::clicked, [&clicks] { ++clicks; });
  Engine->SetPointer(ButtonCentre());
  Devices.Moves.clear();
  Engine->PointTo(Button, true);
  EXPECT_EQ(Devices.Moves, std::vector<QPoint>{ButtonCentre()});  // set onto it, no path
  EXPECT_EQ(Devices.Now, 0);
  EXPECT_EQ(clicks, 1);
}

TEST_F(QaEngineTest, BlinkDrawsElevenFramesWithoutMovingOrClicking) {
  Engine->SetPointer({10, 10});
  Devices.Moves.clear();
  // The fourth argument chooses the action: 4 blinks the outline here, while 2 and 3 give the
  // right and middle clicks in a later case. The item -1 means the widget as a whole.
  Engine->PointTo(Button, false, -1, 4);
  EXPECT_TRUE(Devices.Moves.empty());
  EXPECT_TRUE(Devices.Buttons.empty());
  EXPECT_TRUE(Devices.Beeps.empty());
  // One wait of 100 ms for each frame, so the blinking lasts 1100 ms on the test's clock.
  EXPECT_EQ(Devices.Waits, std::vector<int>(11, 100));
  // The last frame is blue.
  const QPoint corner = ButtonCentre() - QPoint(50, 15);
  EXPECT_EQ(MarkAt(corner), qRgb(0, 0, 255));
}

TEST_F(QaEngineTest, BlinkStopsOnTheStopFlag) {
  Devices.OnWait = [this] {
    // The flag is raised inside the third wait. The count staying at 3 shows that it is looked at
    // before another frame begins.
    if (Devices.Waits.size() == 3) Engine->Stop();
  };
  Engine->PointTo(Button, false, -1, 4);
  EXPECT_EQ(Devices.Waits.size(), 3u);
}

TEST_F(QaEngineTest, RadioGroupItemIsSetWithoutAClick) {
  auto* radios = new TRadioGroupA(&Window);
  radios->setGeometry(20, 250, 200, 80);
  radios->SetItems({QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")});
  radios->show();
  TPressCounter presses;
  // The group and all its child widgets are watched, so a press on a single radio button would be
  // counted as well. The item must be set directly, with only the click's beep to go with it.
  for (QWidget* w : radios->findChildren<QWidget*>()) w->installEventFilter(&presses);
  radios->installEventFilter(&presses);
  Engine->PointTo(radios, true, 2);
  EXPECT_EQ(radios->ItemIndex(), 2);
  EXPECT_TRUE(Devices.Buttons.empty());
  EXPECT_EQ(presses.Presses, 0);
  EXPECT_EQ(Devices.Beeps, std::vector<int>{2200});
}

TEST_F(QaEngineTest, PopupItemRunsAfterThePopupCloses) {
  QMenu menu;
  menu.addAction(QStringLiteral("最初"));
  menu.addSeparator();
  QAction* item = menu.addAction(QStringLiteral("実行"));
  // Starts as true, so the check below also fails if the action never runs.
  bool openWhenRun = true;
  QObject::connect(item, &QAction::triggered, [&] { openWhenRun = menu.isVisible(); });
  menu.popup(QPoint(400, 300));
  ASSERT_TRUE(WaitFor([&] { return menu.isVisible(); }, 2000));
  // Item numbers count the separator: 0 is the first action, 1 the separator and 2 the action to
  // run.
  Engine->PointTo(&menu, true, 2);
  EXPECT_FALSE(openWhenRun);
  EXPECT_FALSE(menu.isVisible());
  EXPECT_TRUE(Devices.Buttons.empty());
  EXPECT_EQ(Devices.Beeps, std::vector<int>{2200});  // one click beep only
}

// The menu has an item but was never popped up, so it has no place on the screen to aim at. The
// engine must leave the pointer, the beeper and the action alone.
TEST_F(QaEngineTest, APopupNotShownIsNotAimedAt) {
  QMenu menu;
  bool ran = false;
  QObject::connect(menu.addAction(QStringLiteral("実行")), &QAction::triggered, [&ran] { ran = true; });
  Engine->SetPointer({5, 5});
  Devices.Moves.clear();
  Engine->PointTo(&menu, true, 0);
  EXPECT_FALSE(ran);
  EXPECT_TRUE(Devices.Moves.empty());
  EXPECT_TRUE(Devices.Beeps.empty());
}

TEST_F(QaEngineTest, MenuBarKeysGoWithAltExceptF1AndTabsSelectPages) {
  Engine->PointTo(Bar, true, 3, 0, true);    // Alt+S
  Engine->PointTo(Bar, true, 12, 0, false);  // F1, plain
  Engine->PointTo(Bar, true, 5, 0, false);   // the browser page
  const std::vector<std::pair<int, bool>> keys = {{'S', true}, {QaKeyF1, false}};
  EXPECT_EQ(Devices.Keys, keys);
  EXPECT_EQ(Pages, std::vector<int>{2});
  // The two keys sound the key tone of 740 and the page change the click tone of 2200, in the
  // order of the calls. The page is selected through the host, without a mouse button.
  EXPECT_EQ(Devices.Beeps, (std::vector<int>{740, 740, 2200}));
  EXPECT_TRUE(Devices.Buttons.empty());
}

// The filter sits on the button itself, so this checks the delivery and not just the record in
// Devices. The second argument is false in both calls: the action number alone asks for these
// clicks.
TEST_F(QaEngineTest, RightAndMiddleClicksGoToTheWidgetUnderThePoint) {
  std::vector<Qt::MouseButton> got;
  struct TRecorder : QObject {
    std::vector<Qt::MouseButton>* Got;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::MouseButtonPress) Got->push_back(static_cast<QMouseEvent*>(e)->button());
      return false;
    }
  } recorder;
  recorder.Got = &got;
  Button->installEventFilter(&recorder);
  Engine->PointTo(Button, false, -1, 2);
  Engine->PointTo(Button, false, -1, 3);
  EXPECT_EQ(got, (std::vector<Qt::MouseButton>{Qt::RightButton, Qt::MiddleButton}));
}

// While a step runs, the program's PointerPos answers with the guide's pointer, so code that asks
// for the mouse sees the guide's position. Once btnAnsClick returns, the two are separate again.
TEST_F(QaEngineTest, ThePointerIsTheGuidesOnlyDuringAStep) {
  QPoint seen;
  Scripts.AddStep(11500, 1, [&seen](TQaEngine& e, TQaStepSwitches&) {
    e.SetPointer({321, 123});
    seen = PointerPos();
  });
  Qa.ShowAnswer(kSeqRow);
  Qa.btnAnsClick(1);
  EXPECT_EQ(seen, QPoint(321, 123));
  EXPECT_NE(PointerPos(), Engine->Pointer());  // the real pointer again
}

// ------------------------------------------------------------------ menus and drags

TEST_F(QaEngineTest, ClickMenuItemReachesANearItemInOneMoveAndClicksEvenAfterAStop) {
  auto* file = Bar->addMenu(QStringLiteral("ファイル(&F)"));
  file->setObjectName(QStringLiteral("mnuFile"));
  file->addAction(QStringLiteral("上書き保存(&O)"))->setObjectName(QStringLiteral("actSave"));
  file->addSeparator();
  QAction* backup = file->addAction(QStringLiteral("バックアップ(&B)"));
  backup->setObjectName(QStringLiteral("actBackup"));
  int runs = 0;
  QObject::connect(backup, &QAction::triggered, [&runs] { ++runs; });
  file->popup(QPoint(300, 300));
  ASSERT_TRUE(WaitFor([&] { return file->isVisible(); }, 2000));
  QRect r = file->actionGeometry(backup);
  // Widening by one pixel makes center() equal to left + width / 2. A width of 100 would otherwise
  // give 49, one pixel short of that point.
  r = QRect(file->mapToGlobal(r.topLeft()), r.size()).adjusted(0, 0, 1, 1);
  // Stopped before it set out: the click comes all the same, where the
  // pointer is (below the menu, so it closes it).
  Engine->SetPointer(r.center() + QPoint(0, 200));
  Devices.Moves.clear();
  Engine->Stop();
  Engine->ClickMenuItem(QStringLiteral("F"), QStringLiteral("B"));
  EXPECT_TRUE(Devices.Moves.empty());
  // A press and a release are still sent after the stop, although the pointer did not travel.
  EXPECT_EQ(Devices.Buttons.size(), 2u);
  EXPECT_EQ(runs, 0);

  file->popup(QPoint(300, 300));
  ASSERT_TRUE(WaitFor([&] { return file->isVisible(); }, 2000));
  // Within 32 pixels of the item the path has a single step: 15 div 32 + 1 = 1. With the final
  // placing onto the target this gives the same point twice in Moves.
  Engine->SetPointer(r.center() + QPoint(-15, 3));
  Devices.Moves.clear();
  Devices.Buttons.clear();
  // A new step clears the stop.
  Scripts.AddStep(11500, 1, [](TQaEngine& e, TQaStepSwitches& s) {
    e.ClickMenuItem(QStringLiteral("F"), QStringLiteral("B"));
    // Keeps the engine from travelling on to the next step button, which would add moves to the
    // record.
    s.PointAtNext = false;
  });
  Qa.ShowAnswer(kSeqRow);
  Qa.btnAnsClick(1);
  EXPECT_EQ(Devices.Moves, (std::vector<QPoint>{r.center(), r.center()}));
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(file->isVisible());
}

// The menu and its item exist under their names, but the menu is not open. Unlike after a stop,
// not even a click at the pointer's place may come.
TEST_F(QaEngineTest, ClickMenuItemOfAClosedMenuDoesNothing) {
  auto* file = Bar->addMenu(QStringLiteral("ファイル(&F)"));
  file->setObjectName(QStringLiteral("mnuFile"));
  file->addAction(QStringLiteral("バックアップ(&B)"))->setObjectName(QStringLiteral("actBackup"));
  Engine->ClickMenuItem(QStringLiteral("F"), QStringLiteral("B"));
  EXPECT_TRUE(Devices.Buttons.empty());
  EXPECT_TRUE(Devices.Beeps.empty());
}

TEST_F(QaEngineTest, DragToMovesToTheBasePointInElevenPositions) {
  const QRect frame = Window.frameGeometry();
  const QPoint base(frame.left() + frame.width() / 2 - 200, frame.top() + frame.height() / 3 + 20);
  Engine->SetPointer(base + QPoint(100, -50));
  Devices.Moves.clear();
  Engine->DragTo(QStringLiteral("lb"), true);
  // Entries 0 to 10 are the eleven positions from the start to the base point; entry 11 sets the
  // pointer onto the base once more.
  ASSERT_EQ(Devices.Moves.size(), 12u);
  EXPECT_EQ(Devices.Moves.front(), base + QPoint(100, -50));
  EXPECT_EQ(Devices.Moves[10], base);
  EXPECT_EQ(Devices.Moves[11], base);
  EXPECT_EQ(MarkAt(base + QPoint(-10, 0)), qRgb(255, 0, 0));  // the 20-px square
  // Without a chart the splitter points are nowhere: nothing moves.
  Devices.Moves.clear();
  Engine->DragTo(QStringLiteral("VSplit1s"), true);
  EXPECT_TRUE(Devices.Moves.empty());
}

// ------------------------------------------------------------------ waits

TEST_F(QaEngineTest, PauseFollowsTheSpeedSetting) {
  const struct {
    // The rows fit the setting divided by 500 and rounded to whole seconds, a half going to the
    // even number: 250 gives 0.5 and so 0, 750 gives 1.5 and so 2 seconds. The value 500 used in
    // other cases therefore means one second.
    int Wait, Ms;
  } cases[] = {{250, 0}, {251, 1000}, {749, 1000}, {750, 2000}};
  for (const auto& c : cases) {
    QAWait = c.Wait;
    Devices.Now = 0;
    Engine->Pause();
    EXPECT_EQ(Devices.Now, c.Ms) << c.Wait;
  }
}

// Each poll updates the actions once and waits 100 ms. An action that never becomes enabled thus
// costs 101 updates and 10100 ms before the wait returns false.
TEST_F(QaEngineTest, WaitsGiveUpAfter101Polls) {
  QAction action(QStringLiteral("無効"));
  action.setEnabled(false);
  EXPECT_FALSE(Engine->WaitAction(&action));
  EXPECT_EQ(Updates, 101);
  EXPECT_EQ(Devices.Now, 101 * 100);
}

// The action becomes enabled in the third update, so three polls take 300 ms and the extra wait
// after success brings the clock to 400.
TEST_F(QaEngineTest, WaitsWait100MsMoreAfterSuccess) {
  QAction action(QStringLiteral("有効"));
  action.setEnabled(false);
  OnUpdate = [&] {
    if (Updates == 3) action.setEnabled(true);
  };
  EXPECT_TRUE(Engine->WaitAction(&action));
  EXPECT_EQ(Updates, 3);
  EXPECT_EQ(Devices.Now, 3 * 100 + 100);
}

// The stop is raised during the fifth update and no sixth follows. The result is false, as it is
// when the wait runs out.
TEST_F(QaEngineTest, WaitsStopEarlyOnTheStopFlag) {
  QAction action(QStringLiteral("無効"));
  action.setEnabled(false);
  OnUpdate = [&] {
    if (Updates == 5) Engine->Stop();
  };
  EXPECT_FALSE(Engine->WaitAction(&action));
  EXPECT_EQ(Updates, 5);
}

// With a timer number of 0 the engine waits on the spot and leaves no window name for a timer. The
// control appears in the fourth wait: 4 * 100 ms and the extra 100 make 500.
TEST_F(QaEngineTest, AwaitFormWaitsForAControlWhenNotAContinuation) {
  QWidget control;
  control.hide();
  Devices.OnWait = [&] {
    if (Devices.Waits.size() == 4) control.show();
  };
  EXPECT_TRUE(Engine->AwaitForm(&control, QStringLiteral("ScrF"), 0));
  EXPECT_TRUE(Engine->CmdForm().isEmpty());
  EXPECT_EQ(Devices.Now, 500);
}

TEST_F(QaEngineTest, WaitPopupAndWaitDropped) {
  QMenu menu;
  menu.addAction(QStringLiteral("一"));
  Devices.OnWait = [&] {
    if (Devices.Waits.size() == 2) menu.popup(QPoint(50, 60));
  };
  EXPECT_TRUE(Engine->WaitPopup(&menu));
  menu.close();
  // The hook has to go before Waits is cleared, since it would open the menu again when the count
  // next reached 2.
  Devices.OnWait = nullptr;
  Devices.Waits.clear();
  QComboBox combo(&Window);
  combo.addItems({QStringLiteral("一"), QStringLiteral("二")});
  // Nothing opens the list, so this wait runs through all its polls.
  EXPECT_FALSE(Engine->WaitDropped(&combo));
  EXPECT_EQ(Devices.Waits.size(), 101u);
}

// ------------------------------------------------------------------ continuations

TEST_F(QaEngineTest, AContinuationForAWindowThatNeverOpensGivesUpOnThe17thTick) {
  bool ran = false;
  // A continuation is filed under its timer, the question and the step, here timer 1 and step 2 of
  // 11500; the step below arms that timer with AwaitForm.
  Scripts.AddContinuation(1, 11500, 2, [&ran](TQaEngine&, TQaStepSwitches&) { ran = true; });
  Scripts.AddStep(11500, 2, [](TQaEngine& e, TQaStepSwitches&) { e.AwaitForm(nullptr, QStringLiteral("CdWizardF"), 1); });
  Qa.ShowAnswer(kSeqRow);
  Qa.btnAnsClick(2);
  QTimer* timer = Qa.CommandTimer(1);
  ASSERT_TRUE(timer->isActive());
  for (int tick = 1; tick <= 16; ++tick) Engine->timCommandTimer(1);
  EXPECT_TRUE(timer->isActive());
  EXPECT_EQ(Engine->CmdTicks(), 16);
  Engine->timCommandTimer(1);
  EXPECT_FALSE(timer->isActive());
  EXPECT_FALSE(ran);
  // A known window that fails to appear ends the wait silently; only an unknown name is reported,
  // as a later case shows.
  EXPECT_TRUE(Messages.Texts.isEmpty());
}

// The first tick finds no window and leaves the continuation waiting. Once a visible window
// carries the object name OptionF, the next tick runs it, with StepTag still giving the step that
// armed the timer.
TEST_F(QaEngineTest, AContinuationRunsOnceItsWindowShows) {
  std::vector<int> order;
  Scripts.AddStep(11500, 3, [](TQaEngine& e, TQaStepSwitches&) { e.AwaitForm(nullptr, QStringLiteral("OptionF"), 2); });
  Scripts.AddContinuation(2, 11500, 3, [&order](TQaEngine& e, TQaStepSwitches&) { order.push_back(e.StepTag()); });
  QAWait = 500;  // the continuation starts with a pause of a second
  Qa.ShowAnswer(kSeqRow);
  Qa.btnAnsClick(3);
  ASSERT_TRUE(Qa.CommandTimer(2)->isActive());
  Engine->timCommandTimer(2);
  EXPECT_TRUE(order.empty());
  QWidget dialog;
  dialog.setObjectName(QStringLiteral("OptionF"));
  dialog.show();
  // Reset so that only the continuation's own opening pause is measured.
  Devices.Now = 0;
  Engine->timCommandTimer(2);
  EXPECT_EQ(order, std::vector<int>{3});
  EXPECT_EQ(Devices.Now, 1000);
  EXPECT_FALSE(Qa.CommandTimer(2)->isActive());
}

TEST_F(QaEngineTest, AnArmedTimerWithoutAWindowRunsItsContinuationAtTheNextTick) {
  int runs = 0;
  Scripts.AddContinuation(1, 11500, 4, [&runs](TQaEngine&, TQaStepSwitches&) { ++runs; });
  // An empty name means that there is no window to wait for; the timer only delays the
  // continuation by a tick.
  Scripts.AddStep(11500, 4, [](TQaEngine& e, TQaStepSwitches&) { e.AwaitForm(nullptr, QString(), 1); });
  Qa.ShowAnswer(kSeqRow);
  Qa.btnAnsClick(4);
  Engine->timCommandTimer(1);
  EXPECT_EQ(runs, 1);
  // Timer 1's continuation ends with the pointer on the next step button.
  EXPECT_EQ(Engine->Pointer(), Ans(5)->mapToGlobal(QPoint(Ans(5)->width() / 2, Ans(5)->height() / 2)));
}

TEST_F(QaEngineTest, AnUnknownWindowNameIsReported) {
  Engine->AwaitForm(nullptr, QStringLiteral("NoSuchF"), 2);
  Engine->timCommandTimer(2);
  ASSERT_EQ(Messages.Texts.size(), 1);
  EXPECT_EQ(Messages.Texts[0], QStringLiteral("timCommand2Timer() Error:NoSuchF"));
  // The report does not end the wait: the timer goes on to its 17th tick, and the later ticks do
  // not repeat the message.
  EXPECT_TRUE(Qa.CommandTimer(2)->isActive());
  for (int tick = 2; tick <= 17; ++tick) Engine->timCommandTimer(2);
  EXPECT_FALSE(Qa.CommandTimer(2)->isActive());
  EXPECT_EQ(Messages.Texts.size(), 1);  // said once
}

// With no window name the continuation would be due at the first tick. The stop comes before that
// tick, which therefore only switches the timer off.
TEST_F(QaEngineTest, AStopEndsAContinuationAtItsNextTick) {
  int runs = 0;
  Scripts.AddContinuation(1, -1, 0, [&runs](TQaEngine&, TQaStepSwitches&) { ++runs; });
  Engine->AwaitForm(nullptr, QString(), 1);
  Engine->Stop();
  Engine->timCommandTimer(1);
  EXPECT_FALSE(Qa.CommandTimer(1)->isActive());
  EXPECT_EQ(runs, 0);
}

// ------------------------------------------------------------------ steps and sequences

TEST_F(QaEngineTest, AStepMarksItsButtonAndPointsAtTheNext) {
  RecordSteps(11500);
  Qa.ShowAnswer(kSeqRow);
  Qa.btnAnsClick(2);
  EXPECT_EQ(Performed, std::vector<int>{2});
  EXPECT_TRUE(Ans(2)->Flat());
  // After step 2 the pointer rests on the centre of button 3, ready for the user's next press.
  EXPECT_EQ(Engine->Pointer(), Ans(3)->mapToGlobal(QPoint(Ans(3)->width() / 2, Ans(3)->height() / 2)));
  EXPECT_TRUE(Qa.AnswerPanel()->isEnabled());
}

TEST_F(QaEngineTest, AScriptMayKeepItsButtonAndThePointer) {
  Scripts.AddStep(11500, 1, [](TQaEngine& e, TQaStepSwitches& s) {
    e.SetPointer({77, 88});
    // Both switches take effect after the script returns, so the script can keep its button
    // unmarked and leave the pointer where it put it.
    s.MarkDone = false;
    s.PointAtNext = false;
  });
  Qa.ShowAnswer(kSeqRow);
  Qa.btnAnsClick(1);
  EXPECT_FALSE(Ans(1)->Flat());
  EXPECT_EQ(Engine->Pointer(), QPoint(77, 88));
}

// The sequence is a string of step digits and may repeat one: step 1 runs first and again at the
// end. Eight steps have seven gaps, and each takes one second at the setting 500.
TEST_F(QaEngineTest, ASequencePerformsEveryDigitAndLeavesThePerformedButtonsFlat) {
  RecordSteps(11500);
  Qa.ShowAnswer(kSeqRow);
  ASSERT_EQ(Qa.Seq(), QStringLiteral("12345671"));
  QAWait = 500;
  Qa.btnSequenceClick();
  EXPECT_EQ(Performed, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 1}));
  for (int tag = 1; tag <= 7; ++tag) EXPECT_TRUE(Ans(tag)->Flat()) << tag;
  EXPECT_EQ(Devices.Now, 7 * 1000);  // a pause between two steps, none after the last
  EXPECT_TRUE(Qa.SequenceButton()->isEnabled());
  EXPECT_FALSE(Qa.CancelButton()->isEnabled());
  EXPECT_FALSE(Qa.AfterTimer()->isActive());
}

TEST_F(QaEngineTest, EscStopsTheSequenceAfterTheRunningWait) {
  RecordSteps(21100);
  Qa.ShowAnswer(kAfterRow);
  ASSERT_EQ(Qa.Seq(), QStringLiteral("1234"));
  ASSERT_EQ(Qa.After(), QStringLiteral("56"));
  QAWait = 500;
  int pauses = 0;
  Devices.OnWait = [&] {
    // Only the pauses between steps last 1000 ms, so this test picks them out from the shorter
    // waits of the pointer's movement. The second such pause comes after step 2.
    if (Devices.Waits.back() == 1000 && ++pauses == 2) {
      EXPECT_TRUE(Qa.CancelButton()->isEnabled());
      Qa.btnCancelClick();  // Esc while the pause after step 2 runs
    }
  };
  Qa.btnSequenceClick();
  EXPECT_EQ(Performed, (std::vector<int>{1, 2}));
  EXPECT_FALSE(Qa.AfterTimer()->isActive());
  EXPECT_FALSE(Ans(5)->Flat());
  EXPECT_FALSE(Ans(6)->Flat());
  EXPECT_TRUE(Qa.SequenceButton()->isEnabled());
  EXPECT_FALSE(Qa.CancelButton()->isEnabled());
}

// AfterPos is the place, counted from 1, of the first follow-up step still blinking in "56": at 1
// both 5 and 6 blink, at 2 only 6. At 3 it is past the end, and the next tick switches the timer
// off and disables the cancel button.
TEST_F(QaEngineTest, FollowUpStepsBlinkUntilDoneShrinkingFromTheFront) {
  RecordSteps(21100);
  Qa.ShowAnswer(kAfterRow);
  Qa.btnSequenceClick();
  EXPECT_EQ(Performed, (std::vector<int>{1, 2, 3, 4}));
  ASSERT_TRUE(Qa.AfterTimer()->isActive());
  EXPECT_EQ(Qa.AfterPos(), 1);
  EXPECT_TRUE(Qa.CancelButton()->isEnabled());
  EXPECT_EQ(Engine->Pointer(), Ans(5)->mapToGlobal(QPoint(Ans(5)->width() / 2, Ans(5)->height() / 2)));

  Engine->timAfterTimer();
  EXPECT_TRUE(Ans(5)->Flat());
  EXPECT_TRUE(Ans(6)->Flat());
  Engine->timAfterTimer();
  EXPECT_FALSE(Ans(5)->Flat());
  EXPECT_FALSE(Ans(6)->Flat());

  Qa.btnAnsClick(5);  // one step done: only 6 blinks now
  EXPECT_EQ(Qa.AfterPos(), 2);
  ASSERT_TRUE(Qa.AfterTimer()->isActive());
  // Button 5 keeps whatever look it had when it left the blinking group, so the check compares it
  // with that and not with a fixed state.
  const bool five = Ans(5)->Flat();
  Engine->timAfterTimer();
  EXPECT_EQ(Ans(5)->Flat(), five);
  EXPECT_TRUE(Ans(6)->Flat());

  Qa.btnAnsClick(2);  // any step counts
  EXPECT_EQ(Qa.AfterPos(), 3);
  Engine->timAfterTimer();
  EXPECT_FALSE(Qa.AfterTimer()->isActive());
  EXPECT_FALSE(Qa.CancelButton()->isEnabled());
}

// The blinking belongs to the answer on show, so its timer must not run on over the buttons of
// another question.
TEST_F(QaEngineTest, ShowingAnotherAnswerEndsTheBlinking) {
  Qa.ShowAnswer(kAfterRow);
  Qa.btnSequenceClick();
  ASSERT_TRUE(Qa.AfterTimer()->isActive());
  Qa.ShowAnswer(kSeqRow);
  EXPECT_FALSE(Qa.AfterTimer()->isActive());
}

// ------------------------------------------------------------------ failure

TEST_F(QaEngineTest, AfterErrorStopsReportsWarnsAndShowsTheAnswerAgain) {
  Scripts.AddStep(11500, 2, [](TQaEngine& e, TQaStepSwitches&) {
    // Arms a timer before failing, so the case can check that the error also cancels a
    // continuation that was already waiting.
    e.AwaitForm(nullptr, QStringLiteral("ScrF"), 1);
    throw Exception(QStringLiteral("画面が見つかりません"));
  });
  Qa.ShowAnswer(kSeqRow);
  // Step 1 is done first to leave a flat button; only showing the answer afresh clears that mark.
  Qa.btnAnsClick(1);
  ASSERT_TRUE(Ans(1)->Flat());
  Qa.btnAnsClick(2);
  EXPECT_TRUE(Engine->Stopped());
  EXPECT_FALSE(Qa.CommandTimer(1)->isActive());
  EXPECT_FALSE(Ans(1)->Flat());  // the answer shown afresh
  EXPECT_FALSE(Ans(2)->Flat());
  EXPECT_TRUE(Qa.AnswerPanel()->isEnabled());
  const QString info = QStringLiteral("TimerLevel: 0, QANo: 11500, BtnTag: 2");
  const QString log = LogText();
  EXPECT_TRUE(log.contains(QStringLiteral("TQaF.AfterError"))) << log.toStdString();
  EXPECT_TRUE(log.contains(info)) << log.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("画面が見つかりません")));
  ASSERT_EQ(Messages.Texts.size(), 1);
  const QStringList lines = Messages.Texts[0].split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 9);
  EXPECT_EQ(lines[0], QStringLiteral("　　　ごめん、ごめん m(__)m"));
  EXPECT_EQ(lines[1], QStringLiteral("タイミングが合わないでエラーになりました。もう一度、実行して下さい"));
  EXPECT_EQ(lines[2], QStringLiteral("※もし開いた画面があれば閉じてネ！"));
  EXPECT_EQ(lines[3], QString(80, QLatin1Char('-')));
  EXPECT_EQ(lines[4], QStringLiteral("しばしばエラーが発生するなら、下記エラー内容を作者へ通知して下さい"));
  EXPECT_EQ(lines[5], QString(80, QLatin1Char('-')));
  EXPECT_TRUE(lines[6].startsWith(info));
  EXPECT_EQ(lines[7], QStringLiteral("画面が見つかりません"));
  EXPECT_EQ(lines[8], QString(80, QLatin1Char('-')));
}

// The report names the timer whose continuation failed, here 2, together with the question and
// step that armed it. An error thrown directly in a step gives level 0, as in the case above.
TEST_F(QaEngineTest, AnErrorInAContinuationReportsItsTimer) {
  Scripts.AddContinuation(2, 11500, 5, [](TQaEngine&, TQaStepSwitches&) { throw Exception(QStringLiteral("x")); });
  Scripts.AddStep(11500, 5, [](TQaEngine& e, TQaStepSwitches&) { e.AwaitForm(nullptr, QString(), 2); });
  Qa.ShowAnswer(kSeqRow);
  Qa.btnAnsClick(5);
  Engine->timCommandTimer(2);
  ASSERT_EQ(Messages.Texts.size(), 1);
  EXPECT_TRUE(Messages.Texts[0].contains(QStringLiteral("TimerLevel: 2, QANo: 11500, BtnTag: 5")));
}

// The setting is read at each beep and not kept from the engine's construction, so switching it on
// takes effect on the same engine.
TEST_F(QaEngineTest, BeepsFollowTheSetting) {
  QABeep = 0;
  Engine->ClickBeep();
  Engine->KeyBeep();
  EXPECT_TRUE(Devices.Beeps.empty());
  QABeep = 1;
  Engine->ClickBeep();
  Engine->KeyBeep();
  EXPECT_EQ(Devices.Beeps, (std::vector<int>{2200, 740}));
}

// The second argument adds the Return key after the text. The key tone sounds once for the whole
// text, not once for each of the three keys.
TEST_F(QaEngineTest, TypeTextSendsEachCharacterThenEnter) {
  Engine->TypeText(QStringLiteral("72"), true);
  const std::vector<std::pair<int, bool>> keys = {{'7', false}, {'2', false}, {QaKeyReturn, false}};
  EXPECT_EQ(Devices.Keys, keys);
  EXPECT_EQ(Devices.Beeps, std::vector<int>{740});
}

}  // namespace
