#pragma once
// The last stop of every exception that no routine handled (event handlers,
// slots, timers, the start-up steps): AppEventException decides between
// three outcomes. A problem of the masters (one of them closed, or an error
// of the dataset layer) opens the recovery wizard; the refusal of a busy
// automation callee is only logged; anything else is logged and shown with
// the choice to go on (Retry) or to stop (Cancel). After the first error the
// user continued past, the program counts as damaged (ErrState, shown in the
// caption), and every later exception goes to the status bar only; it is
// still logged, once for each distinct message and place, so the log keeps
// what the user saw.
//
// Main thread only; an exception of another thread is only logged.

#include <QString>
#include <exception>

class QObject;

// The text of the box of an unexpected error: fifteen lines naming the log
// files LogPattern ("<program folder>Error?.log") and the Message.
QString UnexpectedErrorText(const QString& logPattern, const QString& message);

// "cdsCd= ○ , cdsKz= × , " with a line break and the message (○ open, ×
// closed).
QString DatabaseProblemText(bool cdOpen, bool kzOpen, const QString& message);

// The handler. DatabaseError: the exception comes from the dataset layer.
void AppEventException(const QObject* sender, const QString& message, bool databaseError);
// The same for a caught exception (its class decides DatabaseError).
void AppEventException(const QObject* sender, const std::exception& e);

// Forgets which messages the damaged state has logged (a new run, tests).
void ResetAppErrorLog();
