#pragma once
// The error report of the web readers. On the main thread it is the central
// report; a worker never shows anything, so there the report only goes to
// the error log.

#include <QString>

class QObject;

void ReportWebError(const QObject* Sender, const QString& EMsg, const QString& Routine, const QString& Code);
