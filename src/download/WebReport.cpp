/*
 * Routes a reader's error by the calling thread: ReportError on the application's thread,
 * otherwise, or without an application object, a log entry that names no sender.
 */
#include "download/WebReport.h"

#include <QCoreApplication>
#include <QThread>

#include "components/ErrorReport.h"

void ReportWebError(const QObject* Sender, const QString& EMsg, const QString& Routine, const QString& Code) {
  auto* app = QCoreApplication::instance();
  if (app && QThread::currentThread() == app->thread())
    ReportError(Sender, EMsg, Routine, Code);
  else
    WriteErrorLog(BuildErrorReport(nullptr, EMsg, Routine, Code, {}));
}
