#include "components/files/Processes.h"

#include <signal.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <cerrno>
#include <stdexcept>

namespace {
void CheckShowWindow(int showWindow) {
  if (showWindow < 0 || showWindow > 65535) throw std::out_of_range("RunAndWait: show state out of range");
}

// The program and its arguments as a list (never a shell command line); no
// handles of ours go to the child and its output is not collected.
void PrepareQuiet(QProcess& p, const QString& program, const QStringList& args) {
  p.setProgram(program);
  p.setArguments(args);
  p.setStandardInputFile(QProcess::nullDevice());
  p.setStandardOutputFile(QProcess::nullDevice());
  p.setStandardErrorFile(QProcess::nullDevice());
}

// A detached start: the process outlives a closed handle and the program.
qint64 StartDetached(const QString& program, const QStringList& args) {
  QProcess p;
  PrepareQuiet(p, program, args);
  qint64 pid = 0;
  if (!p.startDetached(&pid)) return -1;
  return pid;
}
}  // namespace

int RunAndWait(const QString& program, const QStringList& args, int showWindow, bool wait) {
  CheckShowWindow(showWindow);
  if (!wait) {
    const qint64 pid = StartDetached(program, args);
    return pid > 0 ? static_cast<int>(pid) : -1;
  }
  QProcess p;
  PrepareQuiet(p, program, args);
  p.start();
  if (!p.waitForStarted(-1)) return -1;
  // The event loop keeps running while the program does; a short wait per
  // turn keeps the processor free.
  while (!p.waitForFinished(10)) {
    if (p.state() == QProcess::NotRunning) break;
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
  }
  if (p.exitStatus() == QProcess::CrashExit) return -(128 + p.exitCode());
  return p.exitCode();
}

bool ProcessRunning(int handle) {
  if (handle <= 0) return false;
  if (::kill(static_cast<pid_t>(handle), 0) != 0 && errno != EPERM) return false;
  // An ended process that nobody has reaped yet still answers: read its state.
  QFile stat(QStringLiteral("/proc/%1/stat").arg(handle));
  if (stat.open(QIODevice::ReadOnly)) {
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    if (close >= 0 && close + 2 < line.size() && (line.at(close + 2) == 'Z' || line.at(close + 2) == 'X')) return false;
  }
  return true;
}

void CloseProcessHandle(int) {}

void* RunAndFindWindow(const QString& program, const QStringList& args, int showWindow) {
  StartDetached(program, args);
  return nullptr;
}

bool ExecProgram(const QString& program, const QStringList& args, int cmdShow) {
  return StartDetached(program, args) > 0;
}
