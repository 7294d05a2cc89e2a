#pragma once
// Starting other programs. A program is always started from its path and an
// argument list: nothing is handed to a shell, so no text of a file name or
// of a setting can change the command.
//
// The show state of the calling conventions is kept for the callers; on this
// platform a started program shows its windows as it likes.

#include <QString>
#include <QStringList>

// Show states.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOW = 5;

// Starts Program with Args in the current working folder. Wait: pumps the
// event loop while it runs and answers its exit code; a program ended by a
// signal answers -(128 + signal). Not Wait: answers a handle of the running
// process (for ProcessRunning / CloseProcessHandle). -1 when it did not
// start. A ShowWindow outside 0..65535 raises std::out_of_range.
int RunAndWait(const QString& program, const QStringList& args, int showWindow, bool wait);

// True while the process of a handle from RunAndWait runs.
bool ProcessRunning(int handle);
// Lets go of a handle; the process keeps running.
void CloseProcessHandle(int handle);

// Starts Program and looks for a window of the new process. Other programs'
// windows cannot be reached here: the program is started and the answer is
// null ("not found").
void* RunAndFindWindow(const QString& program, const QStringList& args, int showWindow);

// Starts Program without waiting; true when it started.
bool ExecProgram(const QString& program, const QStringList& args, int cmdShow);
