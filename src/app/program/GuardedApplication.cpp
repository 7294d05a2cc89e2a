/*
 * Runs event deliveries inside a try block and passes an escaped exception to one replaceable
 * handler, or to the error log when it was thrown off the main thread.
 */
#include "app/program/GuardedApplication.h"

#include <QThread>

#include "app/program/AppErrors.h"
#include "components/ErrorReport.h"
#include "platform/Exception.h"

namespace {

TAppExceptionHandler Handler;

void Handle(QObject* receiver, const std::exception& e) {
  // This branch returns before Handler is read, so that variable needs no lock against other
  // threads here.
  if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
    ReportError(receiver, ExceptionMessage(e), QStringLiteral("TApplication.Notify"));
    return;
  }
  if (Handler)
    Handler(receiver, e);
  else
    AppEventException(receiver, e);
}

}  // namespace

void SetAppExceptionHandler(TAppExceptionHandler handler) { Handler = std::move(handler); }

bool DeliverGuarded(QObject* receiver, const std::function<bool()>& deliver) {
  try {
    return deliver();
  } catch (const std::exception& e) {
    // A handler that fails in turn must not take the program down with it.
    try {
      Handle(receiver, e);
    } catch (...) {
    }
  } catch (...) {
    try {
      // What was caught has no std::exception to pass on, so one is made for the handler.
      Handle(receiver, Exception(QStringLiteral("不明な例外が発生しました")));
    } catch (...) {
    }
  }
  return false;
}

bool TGuardedApplication::notify(QObject* receiver, QEvent* event) {
  return DeliverGuarded(receiver, [&] { return QApplication::notify(receiver, event); });
}
