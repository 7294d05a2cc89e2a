#pragma once
// Windows of this application: the main form, look-ups among its top-level
// windows, repaints, and the text message sent to a window; beside the
// widget-free routines of components/Windows.h.
//
// A "window" is a QWidget. Other programs' windows and other running copies
// of the program cannot be reached from here: those look-ups answer null
// (not found). All of these belong to the main thread.

#include <QRect>
#include <QString>
#include <QStringList>

#include "components/Windows.h"

class QMenu;
class QWidget;

// The application's main form (null until the main window registers itself).
void SetMainForm(QWidget* form);
QWidget* MainForm();

// The window that asks for a message box or a modal form, and so owns it:
// Owner's window when given; else the shown modal window on top (the only
// one that takes input), else the active window, else the main form. A
// splash screen never owns one: it goes by itself while the box may wait.
QWidget* AskingWindow(QWidget* owner = nullptr);

// True when a shown top-level window of ours other than Except stays on top.
bool StayOnTopShown(const QWidget* except = nullptr);

// The first visible top-level window of this application without owner
// whose caption contains Text1 and, when not empty, Text2 (case-sensitive);
// null when none.
QWidget* FindWindowByTitle(const QString& text1, const QString& text2 = {});

// The first top-level window of this application with the class name
// (when not empty) and the exact caption (when not empty); null when none.
QWidget* FindWindowOf(const QString& className, const QString& title);

// Other running copies of the program are not looked up here: List is
// cleared and the answer is false.
bool FindOtherInstances(QWidget* main, const QString& text, QStringList& list);

// Sends Text (cut to 1023 Shift_JIS bytes at a character boundary) with Tag
// to Wnd, or to the window found by ClassName when Wnd is null, and waits
// 5 ms; nothing when there is no such window.
void SendCopyData(const QString& className, const QString& text, int tag, QWidget* wnd);

// A running web browser's window: other programs are not reached, null.
QWidget* BrowserWindow();

// The caption, at most 255 characters; empty for null.
QString GetWndText(const QWidget* wnd);

// Repaints Wnd and all its children now.
void RedrawWnd(QWidget* wnd);

// The screen rectangle from the first to the last visible item of an open
// menu, widened by the last item of every open submenu; all zero when the
// menu has no visible item.
void MenuItemsRect(const QMenu* menu, QRect& r);

// Repaints Control now, then runs the waiting events.
void UpdateAndPump(QWidget* control);
