/*
 * Plays an answer's steps on the running program, with a pointer of its own and with clicks and
 * keys given through the devices object. A step's script runs under a capture that lends this
 * pointer to the hover menus and the chart. A script about to open a modal window first arms a
 * command timer, whose ticks look for the window and then run the continuation script, often while
 * the step is still inside that window's loop. FStop is the shared brake: cancel, Esc, hiding the
 * guide or an error set it, and loops and ticks test it; a new step or sequence clears it.
 */
#include "app/qa/QaEngine.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include "app/qa/QaDevices.h"
#include "app/qa/QaOverlay.h"
#include "chartview/ChartPointer.h"
#include "components/Dialogs.h"
#include "components/ErrorReport.h"
#include "controls/ControlEnvironment.h"
#include "controls/buttons/RadioGroupA.h"
#include "controls/buttons/SpeedButtons.h"
#include "controls/combos/ComboBase.h"
#include "datastore/settings/Settings.h"
#include "platform/Exception.h"

namespace {

const QColor kQaRed(0xff, 0x00, 0x00);
const QColor kQaYellow(0xff, 0xff, 0x00);
const QColor kQaBlue(0x00, 0x00, 0xff);

QPoint QaGlobalCentre(const QWidget* w) { return w->mapToGlobal(QPoint(w->width() / 2, w->height() / 2)); }

QString QaLine80() { return QString(80, QLatin1Char('-')); }

}  // namespace

// The hover menus and the chart read (and the chart moves) the guide's
// pointer while a step or a continuation runs.
class TQaEngine::TEnginePointer : public TChartPointer {
 public:
  explicit TEnginePointer(TQaEngine& e) : E(e) {}
  QPoint Pos() override { return E.Pointer(); }
  // A move asked for by the chart takes the same path as the guide's own, so FPointer, the drawn
  // pointer and the hover events stay in step.
  void SetPos(const QPoint& AGlobal) override { E.SetPointer(AGlobal); }

 private:
  TQaEngine& E;
};

// Scope guard that lends the guide's pointer to the hover menus and the chart. Captures nest: a
// continuation fired inside a step's modal dialog raises CaptureDepth from 1 to 2, and its end
// must not take the pointer away from the step that is still running. So only the outermost guard
// installs and removes the sources.
class TQaEngine::TCapture {
 public:
  explicit TCapture(TQaEngine& e) : E(e) {
    if (E.CaptureDepth++ > 0) return;
    // The source is a stored callback, so it holds a QPointer and answers a null point if the
    // engine is gone.
    SetPointerSource([p = QPointer<TQaEngine>(&e)] { return p ? p->Pointer() : QPoint(); });
    SetChartPointer(E.ChartPointerImpl.get());
  }
  ~TCapture() {
    if (--E.CaptureDepth > 0) return;
    SetPointerSource({});
    SetChartPointer(nullptr);
  }
  // A copy would lower CaptureDepth once more than it was raised, so copying is ruled out.
  TCapture(const TCapture&) = delete;
  TCapture& operator=(const TCapture&) = delete;

 private:
  TQaEngine& E;
};

// The engine hooks itself to timers that the guide owns and registers as its step runner, so the
// guide must exist first and outlive it. With no devices given it makes its own and keeps them in
// OwnDevices; Devices is the pointer used everywhere else.
TQaEngine::TQaEngine(TQaF& qa, TQaHost host, const TQaScripts& scripts, TQaDevices* devices)
    : QaF(qa), FHost(std::move(host)), Scripts(scripts), Devices(devices) {
  setObjectName(QStringLiteral("QaEngine"));
  if (!Devices) {
    OwnDevices = std::make_unique<TQaDevices>();
    Devices = OwnDevices.get();
  }
  FOverlay = std::make_unique<TQaOverlay>();
  ChartPointerImpl = std::make_unique<TEnginePointer>(*this);
  // The first movement starts from where the pointer is now, not from the screen's corner.
  FPointer = PointerPos();
  connect(qa.CommandTimer(1), &QTimer::timeout, this, [this] { timCommandTimer(1); });
  connect(qa.CommandTimer(2), &QTimer::timeout, this, [this] { timCommandTimer(2); });
  connect(qa.AfterTimer(), &QTimer::timeout, this, [this] { timAfterTimer(); });
  qa.SetStepRunner(this);
  // Installed on the application, because the filter needs events of two separate windows: the
  // guide's Hide and the keys typed in the main window.
  qApp->installEventFilter(this);
}

TQaEngine::~TQaEngine() {
  // The application object may already be gone when the engine is destroyed at exit.
  if (qApp) qApp->removeEventFilter(this);
  QaF.SetStepRunner(nullptr);
  if (CaptureDepth > 0) {
    SetPointerSource({});
    SetChartPointer(nullptr);
  }
}

bool TQaEngine::eventFilter(QObject* watched, QEvent* event) {
  // The guide closed: its demonstration ends and its pointer goes.
  if (watched == &QaF && event->type() == QEvent::Hide) {
    FStop = true;
    FOverlay->ClearMarks();
    FOverlay->HidePointer();
  }
  // The user's Esc in the main window stops the demonstration while the
  // guide shows; the key goes on to the window as ever.
  if (event->type() == QEvent::KeyPress && event->spontaneous() &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && !QaF.isHidden()) {
    auto* w = qobject_cast<QWidget*>(watched);
    QWidget* main = FHost.MainWindow ? FHost.MainWindow() : nullptr;
    if (w && main && w->window() == main) QaF.btnCancelClick();
  }
  return QObject::eventFilter(watched, event);
}

// ------------------------------------------------------------------ steps

void TQaEngine::PerformStep(TQaF& qa, int tag) {
  TSpeedButton* button = qa.AnsButton(tag);
  if (!button) return;
  QWidget* panel = qa.AnswerPanel();
  panel->setEnabled(false);
  FStop = false;
  FStepTag = tag;
  // Forgets a window awaited by an earlier step, so its name and tick count cannot carry over into
  // this one.
  FCmdForm.clear();
  FCmdKind = 0;
  FCmdTicks = 0;
  QLabel* mark = qa.StepMark();
  mark->move(button->x() - mark->width() - 2, button->y() + 4);
  mark->show();
  mark->repaint();
  QTimer* after = qa.AfterTimer();
  // The blinking rests while the step runs. If it was on, the step counts as one follow-up done:
  // the position moves on by one and the timer starts again. With After "45" at position 1,
  // performing a step leaves only step 5 blinking.
  const bool afterRan = after->isActive();
  after->stop();
  try {
    TCapture capture(*this);
    TQaStepSwitches switches;
    if (const TQaStepScript* script = Scripts.Step(qa.QANo(), tag)) (*script)(*this, switches);
    if (afterRan && !qa.After().isEmpty()) {
      qa.SetAfterPos(qa.AfterPos() + 1);
      after->start();
    }
    button->SetFlat(switches.MarkDone);
    // An active timer 1 means the script armed a continuation; RunContinuation then does the
    // pointing, once that part is over.
    if (switches.PointAtNext && !qa.CommandTimer(1)->isActive()) PointAtStep(-1);
    if (switches.Redraw) Redraw();
  } catch (const std::exception& e) {
    AfterError(0, ExceptionMessage(e));
  }
  panel->setEnabled(true);
  panel->repaint();
}

// With a tag, records the step before it as performed, so both uses share one sum: the target is
// FStepTag + 1. Tag 3 sets FStepTag to 2 and points at button 3; tag -1 after step 3 points at
// button 4. Outside 0 to 5 the target is button 7, which keeps the last step from pointing past
// the end.
void TQaEngine::PointAtStep(int tag) {
  if (tag >= 0) FStepTag = tag - 1;
  const int button = FStepTag >= 0 && FStepTag <= 5 ? FStepTag + 1 : 7;
  if (TSpeedButton* b = QaF.AnsButton(button)) SetPointer(QaGlobalCentre(b));
}

// Seq is a string of step digits, such as "123", performed from left to right through the guide's
// own click handler, so each step also enters the history. Characters that are not digits, and
// steps whose button is hidden, are passed over.
void TQaEngine::RunSequence(TQaF& qa) {
  const QString seq = qa.Seq();
  if (seq.isEmpty()) return;
  qa.SequenceButton()->setEnabled(false);
  FStop = false;
  qa.CancelButton()->setEnabled(true);
  for (int i = 0; i < seq.size() && !FStop; ++i) {
    const int d = seq.at(i).digitValue();
    if (TSpeedButton* b = qa.AnsButton(d); b && !b->isHidden()) {
      // Must come before the click: it sets FStepTag to the step before, and PerformStep then sets
      // it to the step itself.
      PointAtStep(d);
      qa.btnAnsClick(d);
    }
    if (FStop) break;
    // Pauses between steps, not after the last one.
    if (i + 1 < seq.size()) Pause();
  }
  const QString after = qa.After();
  if (!after.isEmpty() && !FStop) {
    // The follow-up position counts from 1; 0 means that the follow-up has not begun.
    qa.SetAfterPos(1);
    for (QChar c : after)
      if (TSpeedButton* b = qa.AnsButton(c.digitValue())) b->setEnabled(true);
    if (TSpeedButton* first = qa.AnsButton(after.at(0).digitValue())) SetPointer(QaGlobalCentre(first));
    qa.AfterTimer()->start();
  }
  // Cancel stays available only while follow-up steps are blinking.
  qa.CancelButton()->setEnabled(qa.AfterTimer()->isActive());
  qa.SequenceButton()->setEnabled(true);
}

void TQaEngine::Cancel(TQaF&) { FStop = true; }

// One tick of the follow-up blinking. Steps from the current position on flip between flat and
// raised; those before it count as done and are left alone. It ends by itself when the position
// passes the last digit, or when the demonstration is stopped.
void TQaEngine::timAfterTimer() {
  const QString after = QaF.After();
  const int pos = QaF.AfterPos();
  const auto blinking = [&](const std::function<void(TSpeedButton&)>& f) {
    // The position is 1-based and may still be 0, so it is raised to 1 before it becomes an index.
    for (int i = std::max(pos, 1) - 1; i < after.size(); ++i)
      if (TSpeedButton* b = QaF.AnsButton(after.at(i).digitValue()); b && !b->isHidden()) f(*b);
  };
  if (after.isEmpty() || pos > after.size() || FStop) {
    QaF.AfterTimer()->stop();
    // Steps still to be done do not stay flat as if performed.
    blinking([](TSpeedButton& b) { b.SetFlat(false); });
    QaF.CancelButton()->setEnabled(false);
    return;
  }
  blinking([](TSpeedButton& b) { b.SetFlat(!b.Flat()); });
  QaF.CancelButton()->setEnabled(true);
}

// ------------------------------------------------------------------ continuations

QTimer* TQaEngine::CmdTimer(int timer) const { return QaF.CommandTimer(timer); }

// The two timers accept different names, so a script must arm the timer whose table holds its
// window. A new awaited window needs an entry here, or the tick reports its name as an error.
bool TQaEngine::KnownForm(int timer, const QString& name) {
  static const char* const timer1[] = {"CdWizardF", "ScrGrpF",     "ScrF",      "ChartLineF",
                                       "TrLineTxtF", "ChangeSuTaF", "CalcIndexF"};
  static const char* const timer2[] = {"CdMasterF",  "OptionF", "KvChartOpF", "ScrF",      "BackRestoreF",
                                       "AutoRestoreF", "ErrWizardF", "MasterF", "HelpF",     "ImportF",
                                       "SvSynchroF", "SetLanCSF", "ScrGrpF",    "ChartLineF"};
  const auto in = [&name](const auto& table) {
    for (const char* n : table)
      if (name == QLatin1String(n)) return true;
    return false;
  };
  return timer == 1 ? in(timer1) : timer == 2 ? in(timer2) : false;
}

QWidget* TQaEngine::FindForm(const QString& name) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == name && w->isVisible() && w->isEnabled()) return w;
  return nullptr;
}

// For kinds 1 and 2 the caller must arm first and open the window afterwards: opening a modal
// window does not return until it closes, and only the timer can act inside it. The false then
// means "not yet", not a failure.
bool TQaEngine::AwaitForm(QWidget* control, const QString& formName, int kind) {
  if (kind == 1 || kind == 2) {
    FCmdForm = formName;
    FCmdKind = kind;
    FCmdTicks = 0;
    FCmdNameShown = false;
    CmdTimer(kind)->start();
    return false;
  }
  FCmdForm.clear();
  QPointer<QWidget> c(control);
  return Poll([c] { return c && c->isVisible() && c->isEnabled(); });
}

// One tick while a window is awaited. A tick with no awaited name, or one belonging to the other
// timer, runs this timer's continuation at once.
void TQaEngine::timCommandTimer(int timer) {
  QTimer* t = CmdTimer(timer);
  if (!t) return;
  if (FStop) {
    t->stop();
    return;
  }
  if (FCmdForm.isEmpty() || FCmdKind != timer) {
    t->stop();
    RunContinuation(timer);
    return;
  }
  ++FCmdTicks;
  QWidget* form = nullptr;
  if (KnownForm(timer, FCmdForm)) {
    form = FindForm(FCmdForm);
  } else if (!FCmdNameShown) {
    // A script's fault: said once (the timer waits meanwhile), then the
    // continuation runs out its ticks as for a window that never opens.
    FCmdNameShown = true;
    t->stop();
    ShowMsg(QStringLiteral("timCommand%1Timer() Error:%2").arg(timer).arg(FCmdForm), mtError, {mbOK});
    if (!FStop && FCmdKind == timer && !FCmdForm.isEmpty()) t->start();
  }
  // 300 is the timers' interval set in TQaF::CreateComponents and must change with it. Tick 16
  // gives 4800 and still counts; tick 17 gives 5100 and ends the wait, even if the window is found
  // on that very tick.
  if (300 * FCmdTicks > 5000) {
    t->stop();  // gives up silently
    return;
  }
  if (form) {
    // Stopped before the script runs: the script handles events, so the timer could fire again in
    // the middle of it, and the script may want to arm the same timer for a further window.
    t->stop();
    RunContinuation(timer);
  }
}

// Runs the second half of a step, chosen by timer, answer and the step last performed. Exceptions
// are caught here because this is called from a timer's slot, and Qt does not support exceptions
// passing through its event loop.
void TQaEngine::RunContinuation(int timer) {
  try {
    TCapture capture(*this);
    Pause();
    TQaStepSwitches switches;
    if (const TQaStepScript* c = Scripts.Continuation(timer, QaF.QANo(), FStepTag)) (*c)(*this, switches);
    // Only timer 1 closes the step by pointing at the next button.
    if (timer == 1 && switches.PointAtNext) {
      PointAtStep(-1);
      Redraw();
    }
  } catch (const std::exception& e) {
    AfterError(timer, ExceptionMessage(e));
  }
}

// ------------------------------------------------------------------ failure

void TQaEngine::AfterError(int timerLevel, const QString& msg) {
  FStop = true;
  for (QTimer* t : {CmdTimer(1), CmdTimer(2), QaF.AfterTimer()}) t->stop();
  FOverlay->ClearMarks();
  QString info =
      QStringLiteral("TimerLevel: %1, QANo: %2, BtnTag: %3").arg(timerLevel).arg(QaF.QANo()).arg(FStepTag);
  // Read before the message box opens, which would take the focus itself.
  if (QWidget* active = QApplication::focusWidget()) info += QStringLiteral(", Active: %1").arg(active->objectName());
  ReportError(nullptr, msg + QStringLiteral("\r\n") + info, QStringLiteral("TQaF.AfterError"));
  const QStringList lines = {QStringLiteral("　　　ごめん、ごめん m(__)m"),
                             QStringLiteral("タイミングが合わないでエラーになりました。もう一度、実行して下さい"),
                             QStringLiteral("※もし開いた画面があれば閉じてネ！"),
                             QaLine80(),
                             QStringLiteral("しばしばエラーが発生するなら、下記エラー内容を作者へ通知して下さい"),
                             QaLine80(),
                             info,
                             msg,
                             QaLine80()};
  ShowMsg(lines.join(QLatin1Char('\n')), mtWarning, {mbYes});
  // Shows the answer afresh, which raises the step buttons again and ends the follow-up.
  QaF.lstQuesClick();
}

// ------------------------------------------------------------------ pointer and marks

void TQaEngine::SetPointer(QPoint global) {
  FPointer = global;
  FOverlay->SetPointer(global);
  Devices->Move(global);
}

void TQaEngine::Redraw() {
  FOverlay->ClearMarks();
  if (QWidget* main = FHost.MainWindow ? FHost.MainWindow() : nullptr) main->update();
}

// W and H are half sizes: centre (100, 50) with W 40 and H 10 gives a frame from (60, 40) to (140,
// 60). The first corner is repeated to close the outline.
void TQaEngine::DrawOutline(const TQaTarget& t, const QColor& pen, int aim) {
  const int x = t.Centre.x(), y = t.Centre.y();
  const QPolygon outline({QPoint(x - t.W, y - t.H), QPoint(x + t.W, y - t.H), QPoint(x + t.W, y + t.H),
                          QPoint(x - t.W, y + t.H), QPoint(x - t.W, y - t.H)});
  FOverlay->DrawPolygon(outline, pen, aim >= 12 && aim <= 14);
}

void TQaEngine::ClosePopup(QObject* comp) {
  if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  if (auto* menu = qobject_cast<QMenu*>(comp); menu && menu->isVisible()) menu->close();
}

// Resolves the target, walks the pointer to it and then acts according to kind. The target is
// worked out anew at each stage, because events handled during the waits may move, scroll or
// remove it; without a target nothing is clicked.
void TQaEngine::PointTo(QObject* comp, bool aClick, int index, int kind, bool menuKey, int aim) {
  if (!comp) return;
  if (aClick && kind == 0) kind = 1;
  const bool clicking = kind >= 1 && kind <= 3;
  const QPoint start = FPointer;
  const auto target = [&]() -> std::optional<TQaTarget> {
    const std::unique_ptr<TQaShape> shape = QaShapeOf(comp, FHost);
    return shape ? TargetOf(*shape, index, aim, menuKey, clicking) : std::nullopt;
  };
  std::optional<TQaTarget> t = target();
  if (!t) return;
  if (t->DropDown) {
    // The list is dropped down first; its items then say where they are.
    if (auto* combo = qobject_cast<QComboBox*>(comp)) {
      combo->showPopup();
      Devices->ProcessMessages();
      if (!(t = target())) return;
    }
  }
  if (QWidget* main = FHost.MainWindow ? FHost.MainWindow() : nullptr) main->update();

  // Eleven rounds of 100 ms, about 1.1 seconds, with the pointer left where it is.
  if (kind == 4) {
    for (int i = 0; i <= 10 && !FStop; ++i) {
      const int c = QaBlinkColour(i);
      DrawOutline(*t, c == 0 ? kQaRed : c == 1 ? kQaYellow : kQaBlue, aim);
      Devices->Wait(100);
    }
    return;
  }

  for (const QPoint p : QaMovePath(start, t->Centre)) {
    if (FStop) break;
    const qint64 begin = Devices->Ticks();
    FOverlay->DrawLine(start, p, kQaRed);
    SetPointer(p);
    const qint64 spent = Devices->Ticks() - begin;
    // Evens out the pace: a move that took 5 ms waits 27 more, 32 in all, while one that took 22
    // or longer goes on without waiting.
    if (spent < 22) Devices->Wait(static_cast<int>(32 - spent));
    // The control may have moved or scrolled meanwhile.
    if (const std::optional<TQaTarget> now = target()) {
      if (aim != 15 && aim != 16) DrawOutline(*now, kQaRed, aim);
    }
  }
  t = target();
  if (!t) return;
  SetPointer(t->Centre);
  if (kind == 1 || kind == 2) Pause();

  bool keySent = false, beeped = false;
  if (kind == 0) {
    // The pointer only showed a menu item, so the menu is closed with nothing chosen.
    if (index >= 0 && qobject_cast<QMenu*>(comp)) ClosePopup(comp);
    return;
  }
  // The first case that fits wins: a radio item is set directly, a page is changed through the
  // host, a popup item triggers its action, a target with a key gets that key, and the rest get a
  // real press and release at the pointer.
  if (kind == 1) {
    auto* radios = qobject_cast<TRadioGroupA*>(comp);
    if (radios && index >= 0) {
      radios->SetItemIndex(index);
    } else if (t->Page >= 0) {
      if (FHost.ChangePage) FHost.ChangePage(t->Page);
    } else if (t->PopupItem >= 0) {
      // Beeps ahead of the trigger, which may not return until a dialog opened by the action is
      // closed.
      ClickBeep();
      beeped = true;
      auto* menu = qobject_cast<QMenu*>(comp);
      QAction* item = menu && t->PopupItem < menu->actions().size() ? menu->actions().at(t->PopupItem) : nullptr;
      // Closing the menu may delete its actions, so the action is guarded and triggered only if it
      // is still there. The menu closes first, so that the action does not run under an open
      // popup.
      QPointer<QAction> guard(item);
      ClosePopup(comp);
      if (guard) guard->trigger();
    } else if (t->Key != 0) {
      Devices->Key(t->Key, QaKeyWithAlt(t->Key));
      keySent = true;
    } else {
      MouseDown(Qt::LeftButton);
      MouseUp(Qt::LeftButton);
    }
  } else {
    const Qt::MouseButton b = kind == 2 ? Qt::RightButton : Qt::MiddleButton;
    MouseDown(b);
    MouseUp(b);
  }
  if (keySent)
    KeyBeep();
  else if (!beeped)
    ClickBeep();
}

void TQaEngine::MouseDown(Qt::MouseButton button) { Devices->Button(FPointer, button, true); }
void TQaEngine::MouseUp(Qt::MouseButton button) { Devices->Button(FPointer, button, false); }

// Does nothing unless the menu is already open. An entry matches by its action's object name or,
// for a submenu, by the name of the submenu itself.
void TQaEngine::ClickMenuItem(const QString& menuLetter, const QString& letter) {
  QWidget* main = FHost.MainWindow ? FHost.MainWindow() : nullptr;
  const QString menuName = QaMenuName(menuLetter);
  const QString itemName = QaMenuItemName(menuLetter, letter);
  QMenu* menu = main && !menuName.isEmpty() ? main->findChild<QMenu*>(menuName) : nullptr;
  if (!menu || !menu->isVisible() || itemName.isEmpty()) return;
  // The item as displayed: its place among the menu's entries, separators
  // included.
  QAction* item = nullptr;
  for (QAction* a : menu->actions())
    if (a->objectName() == itemName || (a->menu() && a->menu()->objectName() == itemName)) item = a;
  if (!item || !item->isVisible()) return;
  QRect r = menu->actionGeometry(item);
  if (r.isEmpty()) return;
  // QRect's right edge is left + width - 1. Widened by one, an item 100 wide starting at 0 has its
  // centre at 50 instead of 49.
  r = QRect(menu->mapToGlobal(r.topLeft()), r.size()).adjusted(0, 0, 1, 1);
  const QPoint start = FPointer;
  for (const QPoint p : QaMenuPath(start, r.center())) {
    if (FStop) break;
    SetPointer(p);
    Devices->ProcessMessages();
    QaF.repaint();
    FOverlay->DrawRect(r, kQaRed);
    FOverlay->DrawLine(start, p, kQaRed);
    Devices->Wait(10);
  }
  // Clicked even after a stop: the menu is open and must not stay so.
  ClickBeep();
  MouseDown(Qt::LeftButton);
  MouseUp(Qt::LeftButton);
}

// Moves only; the script holds the button down around it with MouseDown and MouseUp. An unknown
// name gives no point and leaves the pointer alone. Without animation the pointer jumps straight
// to the goal.
void TQaEngine::DragTo(const QString& name, bool animate) {
  QWidget* main = FHost.MainWindow ? FHost.MainWindow() : nullptr;
  TChartA* chart = FHost.ActiveChart ? FHost.ActiveChart() : nullptr;
  const std::optional<QPoint> to =
      QaDragPoint(name, main ? main->frameGeometry() : QRect(), QaChartPriceRect(chart), QaChartGripRect(chart));
  if (!to) return;
  const QPoint start = FPointer;
  const QRect square(to->x() - 10, to->y() - 10, 20, 20);
  const auto mark = [&](QPoint p) {
    SetPointer(p);
    Devices->ProcessMessages();
    QaF.repaint();
    FOverlay->DrawRect(square, kQaRed);
  };
  if (animate) {
    for (const QPoint p : QaDragPath(start, *to)) {
      if (FStop) break;
      mark(p);
      FOverlay->DrawLine(start, p, kQaRed);
      Devices->Wait(100);
    }
  }
  if (FStop) return;
  mark(*to);
  Pause();
}

// ------------------------------------------------------------------ waits

void TQaEngine::Pause() {
  const int ms = QaPauseMs(QAWait);
  if (ms > 0) Devices->Wait(ms);
}

void TQaEngine::Wait100() { Devices->Wait(100); }

// Base of the waits: up to 101 rounds of 100 ms, about 10 seconds. The condition is first tested
// after one wait, and success adds a further 100 ms for the program to settle. False means stopped
// or timed out.
bool TQaEngine::Poll(const std::function<bool()>& done) {
  for (int i = 0; i < 101; ++i) {
    if (FStop) return false;
    Wait100();
    if (done()) {
      Wait100();
      return true;
    }
  }
  return false;
}

// The host refreshes the actions in each round, as the enabled state read here could otherwise be
// stale. An action deleted meanwhile reads as not ready, and the wait runs out.
bool TQaEngine::WaitAction(QAction* action) {
  QPointer<QAction> a(action);
  return Poll([this, a] {
    if (FHost.UpdateActions) FHost.UpdateActions();
    return a && a->isEnabled();
  });
}

bool TQaEngine::WaitTradingAction(QAction* action) {
  QPointer<QAction> a(action);
  return Poll([this, a] {
    if (FHost.UpdateTradingActions) FHost.UpdateTradingActions();
    return a && a->isEnabled();
  });
}

bool TQaEngine::WaitButton(QWidget* button) {
  QPointer<QWidget> b(button);
  return Poll([this, b] {
    if (FHost.UpdateActions) FHost.UpdateActions();
    return b && b->isEnabled();
  });
}

bool TQaEngine::WaitDropped(QComboBox* combo) {
  QPointer<QComboBox> c(combo);
  return Poll([c] {
    if (!c) return false;
    // The program's own combo boxes report their list themselves; for a plain one the visible view
    // tells.
    if (auto* base = qobject_cast<TComboBoxBase*>(c.data())) return base->DroppedDown();
    return c->view() && c->view()->isVisible();
  });
}

bool TQaEngine::WaitPopup(QMenu* menu) {
  QPointer<QMenu> m(menu);
  return Poll([m] { return m && m->isVisible() && m->pos().x() > 0 && m->pos().y() > 0; });
}

// Recognises the question by the focus resting on a button whose caption contains "いいえ" (No), so
// the key cannot go to another window that happens to have the focus. The key is given once, since
// returning true ends the poll.
void TQaEngine::AnswerDialog(const QString& key) {
  Pause();
  Poll([this, &key] {
    auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
    if (!button || !button->text().contains(QStringLiteral("いいえ"))) return false;
    Devices->KeyName(key);
    ClickBeep();
    return true;
  });
}

// Sends character codes, then beeps once and pauses for the whole text; KeybdStr sends key names
// and does neither.
void TQaEngine::TypeText(const QString& s, bool addReturn) {
  for (QChar c : s) Devices->Key(c.unicode(), false);
  if (addReturn) Devices->Key(QaKeyReturn, false);
  KeyBeep();
  Pause();
}

void TQaEngine::Keybd(const QString& key, bool alt) {
  // Alt applies to single characters only; with a longer key name it is ignored.
  if (alt && key.size() == 1)
    Devices->Key(key.at(0).unicode(), true);
  else
    Devices->KeyName(key);
}

void TQaEngine::KeybdStr(const QString& s, bool addReturn) {
  for (QChar c : s) Devices->KeyName(QString(c));
  if (addReturn) Devices->KeyName(QStringLiteral("VK_RETURN"));
}

void TQaEngine::ClickBeep() {
  if (QABeep == 1) Devices->Beep(2200, 50);
}

void TQaEngine::KeyBeep() {
  if (QABeep == 1) Devices->Beep(740, 50);
}
