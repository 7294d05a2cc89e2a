#pragma once
// The general exception of the application: a message text, raised by
// RaiseMsg and by every routine that cannot go on. Handlers read Message().

#include <QString>
#include <exception>
#include <new>
#include <system_error>

#include "platform/SystemErrors.h"

class Exception : public std::exception {
 public:
  explicit Exception(QString message) : Message_(std::move(message)), Utf8_(Message_.toUtf8()) {}
  const QString& Message() const { return Message_; }
  const char* what() const noexcept override { return Utf8_.constData(); }

 private:
  QString Message_;
  QByteArray Utf8_;
};

// A file whose content cannot be what it claims to be (empty, cut short,
// checksum wrong, unknown format): trying again does not help, unlike a
// file that is only in use.
class EFileDamaged : public Exception {
 public:
  using Exception::Exception;
};

// An error of the dataset layer: a table closed or not in edit, a field or
// index that is not there, a value of the wrong type, a bad filter. The
// application's last-resort handler treats it as a problem of the masters.
class EDatabaseError : public Exception {
 public:
  using Exception::Exception;
};

// The message of any exception, as handlers pass it to the error report.
// Out of memory reads as the system's out-of-memory text and an operating
// system error as its Japanese text, so the report recognises both.
inline QString ExceptionMessage(const std::exception& e) {
  if (auto* ex = dynamic_cast<const Exception*>(&e)) return ex->Message();
  if (dynamic_cast<const std::bad_alloc*>(&e)) return OutOfMemoryMessage();
  if (auto* se = dynamic_cast<const std::system_error*>(&e)) {
    const auto& cat = se->code().category();
    if (cat == std::generic_category() || cat == std::system_category()) return SysErrorMessage(se->code().value());
  }
  return QString::fromUtf8(e.what());
}
