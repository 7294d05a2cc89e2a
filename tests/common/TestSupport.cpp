/*
 * Swaps the global program folder for a temporary one during a scope, reads and writes whole
 * files, and turns the event loop until a condition holds. A file that cannot be opened reads as
 * empty bytes.
 */
#include "common/TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include "platform/ProgramFolder.h"

TScopedProgramFolder::TScopedProgramFolder() : Previous_(ProgramFolder()) { SetProgramFolder(Dir_.path()); }

TScopedProgramFolder::~TScopedProgramFolder() { SetProgramFolder(Previous_); }

QString TScopedProgramFolder::Path() const { return ProgramFolder(); }

QByteArray ReadFileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteFileBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

bool WaitFor(const std::function<bool()>& done, int ms) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  // Asks once more after the loop, so the condition must stand being called again after it was
  // true.
  return done();
}
