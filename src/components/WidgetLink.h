#pragma once
// What the widget-free libraries need of the widgets: the message boxes, the
// beep, whether a widget is painting, the main form's update lock and the
// name of the focused control. These libraries link no widgets, so the
// widget layer registers its implementation at start-up
// (InstallWidgetServices of widgetbase/WidgetServices.h). Until then, and in
// a program without widgets, no dialog shows (mrNone, 0 for the system box),
// no beep sounds and nothing is locked.

#include <QString>
#include <optional>

#include "components/Dialogs.h"

class QWidget;

class TWidgetLink {
 public:
  virtual ~TWidgetLink() = default;
  // The dialogs of components/Dialogs.h, called on the main thread outside
  // painting only.
  virtual int ShowMsgDlg(const QString& msg, TMsgDlgType type, TMsgDlgButtons buttons, TMsgDlgBtn defBtn,
                         QWidget* owner) {
    return mrNone;
  }
  virtual int ShowMsgDlgCaps(const QString& msg, TMsgDlgType type, const QString& captions, TMsgDlgBtn defBtn) {
    return mrNone;
  }
  virtual int SysModalMsgBox(const QString& text, const QString& caption, unsigned flags) { return 0; }
  // True while a widget handles its paint event or holds an open painter.
  virtual bool WidgetPainting() { return false; }
  // The platform's short beep (main thread).
  virtual void Beep() {}
  // The main form's update lock (components/Windows.h).
  virtual bool LockWndUpdate(int n) { return false; }
  virtual void ResetWndUpdateLock() {}
  // The object name of the focused control; nothing when no control has the focus.
  virtual std::optional<QString> FocusedControlName() { return std::nullopt; }
};

// Registers the widget layer's implementation; null puts the do-nothing link
// back. The link must outlive its registration.
void SetWidgetLink(TWidgetLink* link);
TWidgetLink& WidgetLink();
