#pragma once
// Focus and key sending.
//
// SetFocus_ focuses a control after a failed input and selects its text the
// way the typed edits expect. Keybd and KeybdStr post key events to this
// application's focused widget: the question-and-answer guide drives the
// windows with them. Other programs' windows cannot be reached: bringing a
// window to the front works for this application's own windows only.

#include <QString>
#include <Qt>

class QWidget;

// Virtual-key codes of the keys the application names.
constexpr int VK_LBUTTON = 0x01;
constexpr int VK_RBUTTON = 0x02;
constexpr int VK_MBUTTON = 0x04;
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
constexpr int VK_F1 = 0x70;
constexpr int VK_F12 = 0x7B;

// A key as Qt delivers it: key, modifiers and typed text. Key is 0 for a
// virtual-key code without a key here.
struct TKeyStroke {
  int Key = 0;
  Qt::KeyboardModifiers Modifiers;
  QString Text;
};

// The key of a virtual-key code ("q".."{" are F2..F12, "0".."9" and "A".."Z"
// their keys, "`".."o" the keypad).
TKeyStroke VirtualKeyStroke(int vk);

// The key a name of Keybd sends; Key 0 for an unknown name.
TKeyStroke KeybdStroke(const QString& key);

// Focuses Control when it is enabled (showing it first). A focused masked
// edit with AutoSelect and no edit mask selects all, any other masked edit
// selects its first character; another edit selects all with AutoSelect and
// SelectAll, else puts the caret at the start. A masked edit is a QLineEdit
// with an input mask or a property "EditMask"; a property "AutoSelect"
// (default true) stands for the edit's auto-select. Never raises.
void SetFocus_(QWidget* control, bool selectAll = false);

// Restores a minimised window of this application and brings it to the
// front; true when it is the active window afterwards. Other programs'
// windows cannot be reached: null answers false.
bool ForceForeground(QWidget* wnd);

// Posts the press and release of a named key ("VK_TAB", "VK_SHIFT*VK_TAB",
// "VK_UP", "PgUp", "CTRL-C", "CTRL-TAB", a single character ...) to the
// focused widget. An unknown name sends nothing (debug message).
void Keybd(const QString& key);
// The same key held with Shift, Alt or Control: the modifier keys are pressed
// before it and released after it, and the key carries them.
void Keybd(const QString& key, Qt::KeyboardModifiers modifiers);

// Every character of S as a one-character key name, then "VK_RETURN" when
// AddReturn.
void KeybdStr(const QString& s, bool addReturn);

// True while the key of a virtual-key code is down in this application.
bool IsKeyDown(int vk);
