/*
 * Turns key names and virtual-key codes into Qt key events and queues them for this application's
 * focused widget, moves the focus, and answers which keys are down. A name goes through
 * KeybdStroke, often on to VirtualKeyStroke, and the resulting TKeyStroke through PostStroke into
 * the event queue, so nothing is typed until the event loop runs. Key 0 means "no key" throughout.
 * The event filter set up by Tracker is the shared state: it notes the key events passing through
 * the application, posted ones included, and IsKeyDown reads it for ordinary keys.
 */
#include "widgetbase/KeySending.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>
#include <QTextEdit>
#include <QWidget>

#include "components/Dialogs.h"
#include "components/ErrorReport.h"

namespace {
// Keys of this application that are down, as its own key events tell.
class TKeyStateTracker : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(event);
        // A set makes repeats harmless: auto-repeat, or an unaccepted press handed on to parent
        // widgets, inserts the same key again.
        Down_.insert(ke->key());
        break;
      }
      case QEvent::KeyRelease: {
        auto* ke = static_cast<QKeyEvent*>(event);
        // Auto-repeat can deliver pairs of release and press while the key is held; only the real
        // release takes it out.
        if (!ke->isAutoRepeat()) Down_.remove(ke->key());
        break;
      }
      case QEvent::ApplicationDeactivate:
        // Releases made while another program is in front do not arrive here, so a key held during
        // the switch would stay marked as down.
        Down_.clear();
        break;
      default:
        break;
    }
    // False lets the event go on to its receiver; the tracker only watches.
    return false;
  }
  bool IsDown(int key) const { return Down_.contains(key); }

 private:
  QSet<int> Down_;
};

TKeyStateTracker* Tracker() {
  // Created on the first call, so qApp must exist by then. Presses before that are unknown to it,
  // which is why Keybd calls Tracker before it posts anything.
  static TKeyStateTracker* tracker = [] {
    auto* t = new TKeyStateTracker;
    t->setParent(qApp);
    qApp->installEventFilter(t);
    return t;
  }();
  return tracker;
}

QWidget* KeyTarget() {
  // Null when the application has neither a focused widget nor an active window; callers must test
  // for it.
  if (QWidget* w = QApplication::focusWidget()) return w;
  return QApplication::activeWindow();
}

// The target is fixed here, even if the focus moves before delivery. The queue owns both events
// and deletes them, so they must come from new.
void PostStroke(const TKeyStroke& k) {
  QWidget* target = KeyTarget();
  if (!target || k.Key == 0) return;
  QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, k.Key, k.Modifiers, k.Text));
  QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, k.Key, k.Modifiers, k.Text));
}

TKeyStroke Stroke(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, QString text = {}) {
  return TKeyStroke{key, mods, std::move(text)};
}
}  // namespace

TKeyStroke VirtualKeyStroke(int vk) {
  // Digits and capital letters have their character codes as virtual-key codes: '7' (0x37) gives
  // Key_0 + 7 and the text "7".
  if (vk >= '0' && vk <= '9') return Stroke(Qt::Key_0 + (vk - '0'), Qt::NoModifier, QString(QChar(vk)));
  // A letter key without Shift types the small letter.
  if (vk >= 'A' && vk <= 'Z') return Stroke(Qt::Key_A + (vk - 'A'), Qt::NoModifier, QString(QChar(vk + 32)));
  // The keypad shares Qt's digit keys and differs by the modifier: 0x65 gives Key_5 with
  // KeypadModifier and the text "5". IsKeyDown compares the key alone, so it does not tell the two
  // apart.
  if (vk >= 0x60 && vk <= 0x69)
    return Stroke(Qt::Key_0 + (vk - 0x60), Qt::KeypadModifier, QString(QChar('0' + vk - 0x60)));
  // Code 0x74 lies 4 above VK_F1, so it gives Key_F1 + 4, which is F5. Function keys carry no
  // text.
  if (vk >= VK_F1 && vk <= VK_F12) return Stroke(Qt::Key_F1 + (vk - VK_F1));
  switch (vk) {
    case VK_BACK:
      return Stroke(Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    case VK_TAB:
      return Stroke(Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    case VK_RETURN:
      return Stroke(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    case VK_SHIFT:
      return Stroke(Qt::Key_Shift);
    case VK_CONTROL:
      return Stroke(Qt::Key_Control);
    case VK_MENU:
      return Stroke(Qt::Key_Alt);
    case 0x13:
      return Stroke(Qt::Key_Pause);
    case 0x14:
      return Stroke(Qt::Key_CapsLock);
    case VK_ESCAPE:
      return Stroke(Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    case VK_SPACE:
      return Stroke(Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    case VK_PRIOR:
      return Stroke(Qt::Key_PageUp);
    case VK_NEXT:
      return Stroke(Qt::Key_PageDown);
    case VK_END:
      return Stroke(Qt::Key_End);
    case VK_HOME:
      return Stroke(Qt::Key_Home);
    case VK_LEFT:
      return Stroke(Qt::Key_Left);
    case VK_UP:
      return Stroke(Qt::Key_Up);
    case VK_RIGHT:
      return Stroke(Qt::Key_Right);
    case VK_DOWN:
      return Stroke(Qt::Key_Down);
    case 0x2C:
      return Stroke(Qt::Key_Print);
    case VK_INSERT:
      return Stroke(Qt::Key_Insert);
    case VK_DELETE:
      return Stroke(Qt::Key_Delete);
    case 0x6A:
      return Stroke(Qt::Key_Asterisk, Qt::KeypadModifier, QStringLiteral("*"));
    case 0x6B:
      return Stroke(Qt::Key_Plus, Qt::KeypadModifier, QStringLiteral("+"));
    case 0x6C:
      return Stroke(Qt::Key_Comma, Qt::KeypadModifier, QStringLiteral(","));
    case 0x6D:
      return Stroke(Qt::Key_Minus, Qt::KeypadModifier, QStringLiteral("-"));
    case 0x6E:
      return Stroke(Qt::Key_Period, Qt::KeypadModifier, QStringLiteral("."));
    case 0x6F:
      return Stroke(Qt::Key_Slash, Qt::KeypadModifier, QStringLiteral("/"));
    default:
      break;
  }
  return {};
}

TKeyStroke KeybdStroke(const QString& key) {
  static const struct {
    const char* Name;
    int Vk;
  } named[] = {{"VK_TAB", VK_TAB},     {"VK_UP", VK_UP},         {"VK_DOWN", VK_DOWN},     {"VK_LEFT", VK_LEFT},
               {"VK_RIGHT", VK_RIGHT}, {"PgUp", VK_PRIOR},       {"PgDn", VK_NEXT},        {"VK_HOME", VK_HOME},
               {"VK_END", VK_END},     {"VK_ESCAPE", VK_ESCAPE}, {"VK_RETURN", VK_RETURN}, {"VK_MENU", VK_MENU}};
  for (const auto& n : named)
    if (key == QLatin1String(n.Name)) return VirtualKeyStroke(n.Vk);
  // Qt reports Shift+Tab as a key of its own, Key_Backtab, so VK_TAB with a modifier would not
  // match it.
  if (key == QLatin1String("VK_SHIFT*VK_TAB")) return Stroke(Qt::Key_Backtab, Qt::ShiftModifier);
  if (key == QLatin1String("CTRL-TAB")) return Stroke(Qt::Key_Tab, Qt::ControlModifier);
  // The text is the control character, counted from the letter's place in the alphabet: CTRL-C
  // gives 'C' - 'A' + 1 = 3.
  for (char c : {'A', 'X', 'C', 'V', 'W'})
    if (key == QStringLiteral("CTRL-") + QChar(c))
      return Stroke(Qt::Key_A + (c - 'A'), Qt::ControlModifier, QString(QChar(c - 'A' + 1)));
  // The character's code is read as a virtual-key code, not as text to type: "A" (0x41) types a
  // small a, while "a" (0x61) gives keypad 1.
  if (key.size() == 1) return VirtualKeyStroke(key.at(0).unicode());
  return {};
}

void SetFocus_(QWidget* control, bool selectAll) {
  if (!control) return;
  try {
    if (!control->isEnabled()) return;
    // Shows only the control itself, and not when it is a window. Under a hidden parent it stays
    // invisible, and the next test ends the call.
    if (control->isHidden() && !control->isWindow()) control->show();
    if (!control->isVisible()) {
      if (DebugMode)
        ShowMessage(QStringLiteral("*** for Debug Command ***\r\n\r\nSetFocus_(%1)\r\n\r\n"
                                   "再現可能な使用手順がわかれば、ご一報を！")
                        .arg(control->objectName()));
      return;
    }
    control->setFocus(Qt::OtherFocusReason);
    // A focus proxy, a focus handler or an inactive window can leave the focus elsewhere; the
    // selection is then left alone.
    if (QApplication::focusWidget() != control) return;
    const bool autoSelect = control->property("AutoSelect").isValid() ? control->property("AutoSelect").toBool() : true;
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
      const QVariant maskProp = control->property("EditMask");
      // The property counts as a mask even when its text is empty, an inputMask only when set. So
      // the select-all branch for masked edits is reached through the property alone.
      const bool masked = maskProp.isValid() || !edit->inputMask().isEmpty();
      const QString mask = maskProp.isValid() ? maskProp.toString() : edit->inputMask();
      if (masked) {
        if (autoSelect && mask.isEmpty()) {
          edit->selectAll();
        } else {
          edit->setCursorPosition(0);
          edit->setSelection(0, 1);
        }
      } else if (autoSelect && selectAll) {
        edit->selectAll();
      } else {
        edit->deselect();
        edit->setCursorPosition(0);
      }
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
      if (autoSelect && selectAll)
        memo->selectAll();
      else
        memo->moveCursor(QTextCursor::Start);
    } else if (auto* text = qobject_cast<QTextEdit*>(control)) {
      if (autoSelect && selectAll)
        text->selectAll();
      else
        text->moveCursor(QTextCursor::Start);
    }
  } catch (...) {
  }
}

bool ForceForeground(QWidget* wnd) {
  if (!wnd) return false;
  QWidget* top = wnd->window();
  if (top->isMinimized()) top->showNormal();
  if (top->isActiveWindow()) return true;
  top->raise();
  top->activateWindow();
  // Activation is a request to the window system; the answer tells only what holds at this moment.
  return top->isActiveWindow();
}

void Keybd(const QString& key) {
  // Focus look-up and the event filter need a widget application; under a plain QCoreApplication
  // the call does nothing.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  Tracker();
  const TKeyStroke k = KeybdStroke(key);
  if (k.Key == 0) {
    DebugMsg(nullptr, QStringLiteral("Keybd()pKey=") + key);
    return;
  }
  PostStroke(k);
}

void Keybd(const QString& key, Qt::KeyboardModifiers modifiers) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  Tracker();
  TKeyStroke k = KeybdStroke(key);
  if (k.Key == 0) {
    DebugMsg(nullptr, QStringLiteral("Keybd()pKey=") + key);
    return;
  }
  // Tested before any modifier is posted. Posting runs no handlers, so PostStroke below finds the
  // same target.
  QWidget* target = KeyTarget();
  if (!target) return;
  static const struct {
    Qt::KeyboardModifier Mod;
    int Key;
  } mods[] = {
      {Qt::ShiftModifier, Qt::Key_Shift}, {Qt::ControlModifier, Qt::Key_Control}, {Qt::AltModifier, Qt::Key_Alt}};
  // Modifiers held so far, as each event must report them. For Shift and Control: Shift down
  // (Shift), Control down (both), the key (both), Shift up (Control), Control up (none). Flags
  // outside the table are ignored.
  Qt::KeyboardModifiers held;
  for (const auto& m : mods)
    if (modifiers & m.Mod) {
      held |= m.Mod;
      QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, m.Key, held));
    }
  // Added, not assigned, so that a name's own modifier, such as Control in "CTRL-TAB", is kept.
  k.Modifiers |= held;
  PostStroke(k);
  for (const auto& m : mods)
    if (modifiers & m.Mod) {
      held &= ~Qt::KeyboardModifiers(m.Mod);
      QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, m.Key, held));
    }
}

void KeybdStr(const QString& s, bool addReturn) {
  for (QChar c : s) Keybd(QString(c));
  if (addReturn) Keybd(QStringLiteral("VK_RETURN"));
}

bool IsKeyDown(int vk) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
  switch (vk) {
    // Modifiers are asked from the system and not from the tracker, so a Shift posted by Keybd
    // does not count as down here.
    case VK_SHIFT:
      return QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
    case VK_CONTROL:
      return QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier;
    case VK_MENU:
      return QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier;
    case VK_LBUTTON:
      return QGuiApplication::mouseButtons() & Qt::LeftButton;
    case VK_RBUTTON:
      return QGuiApplication::mouseButtons() & Qt::RightButton;
    case VK_MBUTTON:
      return QGuiApplication::mouseButtons() & Qt::MiddleButton;
    default:
      break;
  }
  const TKeyStroke k = VirtualKeyStroke(vk);
  // Without the test for 0, an unknown code could match an event that carries key 0.
  return k.Key != 0 && Tracker()->IsDown(k.Key);
}
