#pragma once
// The Q&A guide's demonstration: performs an answer's steps on the live
// program. A step button runs the script of (QA number, step); the
// sequence button runs the answer's steps one after the other at the speed
// of QAWait; follow-up steps blink until done. The scripts use the
// primitives below: move the guide's own pointer to a control or an item of
// it and outline it in red, click it or press its key, blink it, type,
// wait for windows, actions and controls, drag between named points.
//
// Steps that open a modal dialog or a menu arm a continuation first: a Qt
// timer, which also fires inside the dialog's or the menu's own loop, finds
// the window by its object name among the top-level widgets and drives it.
// During a step the hover menus (PointerPos) and the chart (TChartPointer)
// read the guide's pointer. Everything runs on the main thread; the waits
// handle the program's events meanwhile. Setting the stop flag (the cancel
// button, Esc, an error, a failed chart step) ends every loop at its next
// check; input already given is not taken back.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <memory>

#include "app/qa/QaF.h"
#include "app/qa/QaScripts.h"
#include "app/qa/QaShapes.h"

class QAction;
class QComboBox;
class QMenu;
class QTimer;
class TQaDevices;
class TQaOverlay;

class TQaEngine : public QObject, public TQaStepRunner {
 public:
  // Devices null: the program's own (real clock, Qt events, sound layer).
  // The engine does not own Qa, Scripts or Devices and must go before Qa
  // (TQaF::AdoptStepRunner sees to it).
  TQaEngine(TQaF& qa, TQaHost host, const TQaScripts& scripts, TQaDevices* devices = nullptr);
  ~TQaEngine() override;

  // TQaStepRunner: the step buttons, the sequence and the cancel button.
  void PerformStep(TQaF& qa, int step) override;
  void RunSequence(TQaF& qa) override;
  void Cancel(TQaF& qa) override;

  // ---- the primitives of the scripts
  // Index -1 the control itself, >= 0 an item of it. Kind 0 move only,
  // 1 left click, 2 right click, 3 middle click, 4 blink without moving;
  // AClick with Kind 0 is Kind 1.
  void PointTo(QObject* comp, bool aClick = false, int index = -1, int kind = 0, bool menuKey = false, int aim = 0);
  // With the top-level menu (letter "F" "E" "V" "M" "O" "H") dropped down,
  // moves to its item of the letter and clicks it.
  void ClickMenuItem(const QString& menu, const QString& letter);
  void DragTo(const QString& name, bool animate);
  void Pause();
  void Wait100();
  bool WaitAction(QAction* action);
  bool WaitTradingAction(QAction* action);
  bool WaitButton(QWidget* button);
  bool WaitDropped(QComboBox* combo);
  bool WaitPopup(QMenu* menu);
  // Kind 1 or 2 arms timer 1 or 2 for the window FormName and answers
  // false at once; another Kind waits for Control to be shown and enabled.
  bool AwaitForm(QWidget* control, const QString& formName, int kind);
  void AnswerDialog(const QString& key);
  void TypeText(const QString& s, bool addReturn);
  // One key by its name ("VK_RETURN", "VK_DOWN", "Y", "1" ...; a single
  // character with Alt held when asked), and each character of S as such a
  // key, then Enter when AddReturn.
  void Keybd(const QString& key, bool alt = false);
  void KeybdStr(const QString& s, bool addReturn);
  // Tag >= 0: onto step button Tag; -1: onto the button after the step
  // just performed.
  void PointAtStep(int tag);
  void ClickBeep();
  void KeyBeep();
  void AfterError(int timerLevel, const QString& msg);
  // A button pressed or released at the guide's pointer (the drags).
  void MouseDown(Qt::MouseButton button = Qt::LeftButton);
  void MouseUp(Qt::MouseButton button = Qt::LeftButton);
  // Repaints the main window and wipes the marks.
  void Redraw();

  // ---- state
  bool Stopped() const { return FStop; }
  void Stop() { FStop = true; }
  // Takes back a stop the step caused itself (the step that closes the
  // guide and opens it again).
  void ClearStop() { FStop = false; }
  int StepTag() const { return FStepTag; }
  QString CmdForm() const { return FCmdForm; }
  int CmdKind() const { return FCmdKind; }
  int CmdTicks() const { return FCmdTicks; }
  QPoint Pointer() const { return FPointer; }
  void SetPointer(QPoint global);
  TQaOverlay& Overlay() { return *FOverlay; }
  TQaF& Qa() { return QaF; }
  const TQaHost& Host() const { return FHost; }
  // A shown, enabled top-level window of that object name; null.
  static QWidget* FindForm(const QString& name);
  // The window names each continuation timer knows.
  static bool KnownForm(int timer, const QString& name);

  // The timers' ticks (public for the tests, which tick them by hand).
  void timCommandTimer(int timer);
  void timAfterTimer();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class TCapture;
  class TEnginePointer;
  bool Poll(const std::function<bool()>& done);
  void DrawOutline(const TQaTarget& t, const QColor& pen, int aim);
  void RunContinuation(int timer);
  void SeqDone();
  QTimer* CmdTimer(int timer) const;
  void ClosePopup(QObject* comp);

  TQaF& QaF;
  TQaHost FHost;
  const TQaScripts& Scripts;
  TQaDevices* Devices;
  std::unique_ptr<TQaDevices> OwnDevices;
  std::unique_ptr<TQaOverlay> FOverlay;
  std::unique_ptr<TEnginePointer> ChartPointerImpl;
  int CaptureDepth = 0;

  bool FStop = false;
  int FStepTag = 0;
  QString FCmdForm;
  int FCmdKind = 0;
  int FCmdTicks = 0;
  bool FCmdNameShown = false;
  QPoint FPointer;
};
