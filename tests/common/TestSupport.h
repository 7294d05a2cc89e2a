#pragma once
// Small helpers shared by the tests of every subsystem.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <functional>

// A fresh program folder for one test; the previous one comes back when the
// scope ends.
class TScopedProgramFolder {
 public:
  TScopedProgramFolder();
  ~TScopedProgramFolder();
  QString Path() const;  // with trailing "/"

 private:
  QTemporaryDir Dir_;
  QString Previous_;
};

QByteArray ReadFileBytes(const QString& path);
bool WriteFileBytes(const QString& path, const QByteArray& bytes);

// Turns the event loop until Done answers true or Ms milliseconds have
// passed; Done's last answer.
bool WaitFor(const std::function<bool()>& done, int ms);
