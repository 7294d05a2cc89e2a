#pragma once
// The answers' scripts run on the main window over the sample data: the
// guide's strip open, its engine on a clock that only moves when waited on
// (so pauses take no time), the message boxes recorded, and every modal
// dialog or menu a step leaves open closed once its continuation has run.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTimer>
#include <vector>

#include "app/qa/QaDevices.h"
#include "app/qa/QaEngine.h"
#include "app/qa/QaF.h"
#include "app/qa/QaScriptKit.h"
#include "components/WidgetLink.h"
#include "datastore/settings/Settings.h"
#include "mainwindow/ShownMainWindow.h"

class TQaFastDevices : public TQaDevices {
 public:
  qint64 Ticks() override { return Now; }
  void Wait(int ms) override {
    Now += ms;
    ++Depth;
    QCoreApplication::processEvents();
    --Depth;
  }
  void ProcessMessages() override {
    ++Depth;
    TQaDevices::ProcessMessages();
    --Depth;
  }
  void Key(int code, bool alt) override {
    Keys.push_back({code, alt});
    TQaDevices::Key(code, alt);
  }
  void KeyName(const QString& name) override {
    KeyNames << name;
    TQaDevices::KeyName(name);
  }
  void Button(QPoint global, Qt::MouseButton button, bool down) override {
    if (down) Clicks.push_back({global, button});
    TQaDevices::Button(global, button, down);
  }
  void Beep(int hz, int) override { Beeps.push_back(hz); }

  qint64 Now = 0;
  int Depth = 0;  // inside a wait of the engine
  std::vector<std::pair<int, bool>> Keys;
  QStringList KeyNames;
  std::vector<std::pair<QPoint, Qt::MouseButton>> Clicks;
  std::vector<int> Beeps;
};

// The message boxes: recorded, answered with the default button.
class TQaMessages : public TWidgetLink {
 public:
  TQaMessages() : Previous(&WidgetLink()) { SetWidgetLink(this); }
  ~TQaMessages() override { SetWidgetLink(Previous); }
  int ShowMsgDlg(const QString& msg, TMsgDlgType, TMsgDlgButtons, TMsgDlgBtn def, QWidget*) override {
    Texts << msg;
    return def == mbNo ? mrNo : def == mbCancel ? mrCancel : mrYes;
  }
  // The guide's own failure boxes: a script's fault or a step that failed.
  QStringList Errors() const {
    QStringList e;
    for (const QString& t : Texts)
      if (t.contains(QStringLiteral("ごめん")) || t.contains(QStringLiteral("Error:"))) e << t;
    return e;
  }
  QStringList Texts;

 private:
  TWidgetLink* Previous;
};

class TQaScriptRun {
 public:
  TQaScriptRun() {
    QAWait = 100;  // the shortest pauses
    QABeep = 1;
    Shown.Form.SetQaDevices(&Devices);
  }
  ~TQaScriptRun() { Closer.stop(); }

  // Shows the main window and opens the guide.
  [[nodiscard]] bool Open() {
    if (!Shown.Show()) return false;
    Shown.Form.SetQaVisible(true);
    QCoreApplication::processEvents();
    if (!Qa() || !Engine()) return false;
    // A dialog or menu a step left open is closed once no continuation is
    // armed or running.
    Closer.setInterval(20);
    QObject::connect(&Closer, &QTimer::timeout, [this] { CloseLeftOpen(); });
    Closer.start();
    return true;
  }

  TMainF& Main() { return Shown.Form; }
  TQaF* Qa() { return Shown.Form.QaForm(); }
  TQaEngine* Engine() { return Shown.Form.QaEngine(); }

  // Shows answer QANo and performs its step Step, then lets its
  // continuations run out.
  void RunStep(int qaNo, int step) {
    if (Qa()->QANo() != qaNo) Qa()->JumpToQA(qaNo);
    Qa()->btnAnsClick(step);
    // The keys and clicks the step posted are handled before a tick, as
    // they are in the timers' 300 ms.
    for (int i = 0; i < 100 && (Qa()->CommandTimer(1)->isActive() || Qa()->CommandTimer(2)->isActive()); ++i) {
      QCoreApplication::processEvents();
      for (int t = 1; t <= 2; ++t)
        if (Qa()->CommandTimer(t)->isActive()) Engine()->timCommandTimer(t);
    }
    QCoreApplication::processEvents();
  }

  // The windows closed behind a step, by object name.
  QStringList Closed;
  TQaMessages Messages;
  TQaFastDevices Devices;

 private:
  void CloseLeftOpen() {
    if (Devices.Depth > 0 || !Qa()) return;
    if (Qa()->CommandTimer(1)->isActive() || Qa()->CommandTimer(2)->isActive()) {
      Seen = 0;
      return;
    }
    QWidget* open = QApplication::activePopupWidget();
    if (!open) open = QApplication::activeModalWidget();
    if (!open) {
      Seen = 0;
      return;
    }
    if (++Seen < 3) return;
    Seen = 0;
    Closed << open->objectName();
    if (auto* dialog = qobject_cast<QDialog*>(open))
      dialog->reject();
    else
      open->close();
  }

  TShownMainWindow Shown;
  QTimer Closer;
  int Seen = 0;
};
