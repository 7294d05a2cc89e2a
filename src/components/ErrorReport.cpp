#include "components/ErrorReport.h"

#include <malloc.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QFileInfo>
#include <QMutex>
#include <QThread>
#include <cstdio>
#include <exception>
#include <limits>

#include "components/Dialogs.h"
#include "components/WidgetLink.h"
#include "components/Windows.h"
#include "components/files/Files.h"
#include "platform/AtomicFile.h"
#include "platform/Exception.h"
#include "platform/ProgramFolder.h"
#include "platform/SystemErrors.h"
#include "platform/TextCodec.h"
#include "platform/Thread.h"

std::atomic<int> ErrNo{0};
std::atomic<bool> DebugMode{false};
std::atomic<bool> AppTerminating{false};

namespace {
// Once the program stops, a worker's pending synchronised call returns
// without running, so no worker waits on a main thread that has left its loop.
[[maybe_unused]] const bool SyncStopRegistered = (SetSyncStopFlag(&AppTerminating), true);
}  // namespace

namespace {
const QString CrLf = QStringLiteral("\r\n");
const QString Rule = QString(69, QChar('-'));

QMutex gStepMutex;
QString gErrRtn;
// Choosing a log file and writing it happen as one step: two threads never
// pick the same file at once.
QMutex gLogMutex;

QMutex gFatalMutex;
QString gFatalText;

std::atomic<bool> gPrgErrorShown{false};

QMutex gTerminateMutex;
std::function<void()> gTerminateRequest;

// A report that cannot reach the log (a read-only or full program folder)
// goes to the standard error output instead of being lost.
void EchoUnloggedReport(const QString& text, const QString& why) {
  const QByteArray out = (why + QLatin1Char('\n') + text + QLatin1Char('\n')).toUtf8();
  std::fwrite(out.constData(), 1, static_cast<size_t>(out.size()), stderr);
  std::fflush(stderr);
}

void RequestTerminate() {
  std::function<void()> request;
  {
    QMutexLocker lock(&gTerminateMutex);
    request = gTerminateRequest;
  }
  if (request) {
    request();
    return;
  }
  if (QCoreApplication* app = QCoreApplication::instance())
    QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
}

// Runs a dialog on the main thread: at once there, queued (not awaited) from
// a worker, which must never block on the user.
void OnMainThreadShow(std::function<void()> show) {
  if (!HasGui()) return;
  if (OnMainThread())
    show();
  else
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(show), Qt::QueuedConnection);
}

// Bytes in use and free in the allocator's arenas.
void MemoryTotals(long long& allocated, long long& free) {
  const struct mallinfo2 mi = mallinfo2();
  allocated = static_cast<long long>(mi.uordblks + mi.hblkhd);
  free = static_cast<long long>(mi.fordblks);
}

// "ErrRtn: <step>, ErrNo: <n>"; a routine label holding "%1" stays as it is.
QString StepLine() { return QStringLiteral("ErrRtn: %1, ErrNo: %2").arg(ErrRtn(), QString::number(ErrNo.load())); }
}  // namespace

void SetErrRtn(const QString& errRtn, int errNo) {
  QMutexLocker lock(&gStepMutex);
  gErrRtn = errRtn;
  ErrNo = errNo;
}

QString ErrRtn() {
  QMutexLocker lock(&gStepMutex);
  return gErrRtn;
}

QString AppTitle() {
  if (HasGui()) return QGuiApplication::applicationDisplayName();
  return QCoreApplication::applicationName();
}

QString BuildErrorReport(const QObject* sender, const QString& eMsg, const QString& routine, const QString& code,
                         const QString& chart) {
  QStringList lines;
  lines << AppTitle();
  if (!code.isEmpty() && !chart.isEmpty())
    lines << QStringLiteral("Code: %1, Chart; %2").arg(code, chart);
  else if (!code.isEmpty())
    lines << QStringLiteral("Code: %1").arg(code);
  if (!routine.isEmpty()) lines << QStringLiteral("Routine: %1").arg(routine);
  lines << StepLine();
  if (sender)
    lines << QStringLiteral("Sender.ClassName: %1").arg(QString::fromLatin1(sender->metaObject()->className()));
  // The focused control is a main-thread value; a worker's report leaves it out.
  if (HasGui() && OnMainThread()) {
    if (const std::optional<QString> focused = WidgetLink().FocusedControlName())
      lines << QStringLiteral("Screen.ActiveControl: %1").arg(*focused);
  }
  lines << QStringLiteral("E.Message: %1").arg(eMsg);
  return lines.join(CrLf);
}

QString ErrorLogName(int n) { return ProgramFolder() + QStringLiteral("Error%1.log").arg(n); }

void WriteErrorLog(const QString& text) {
  try {
    QMutexLocker lock(&gLogMutex);
    // The file written longest ago, a missing one counting as the oldest of
    // all; a file dated now or later is never chosen.
    qint64 best = QDateTime::currentMSecsSinceEpoch();
    QString chosen;
    for (int n = 0; n <= 9; ++n) {
      const QString name = ErrorLogName(n);
      const QFileInfo fi(name);
      const qint64 date = fi.exists() ? fi.lastModified().toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
      if (date < best) {
        best = date;
        chosen = name;
      }
    }
    if (chosen.isEmpty()) return;
    // The companions of the old report (ErrorN.png ...) go with it.
    if (QFileInfo::exists(chosen)) DeleteFiles(chosen.left(chosen.lastIndexOf('.')) + QStringLiteral(".*"));
    QString body = text;
    body.replace(CrLf, QStringLiteral("\n")).replace('\r', '\n');
    QStringList lines = body.split('\n');
    QString error;
    if (!WriteFileAtomic(chosen, ToSjis(lines.join(CrLf) + CrLf), &error)) EchoUnloggedReport(text, error);
  } catch (...) {
  }
}

QString FatalText() {
  QMutexLocker lock(&gFatalMutex);
  return gFatalText;
}

bool FatalErrorStop(const QString& report) {
  if (!report.contains(OutOfMemoryMessage())) return false;
  try {
    long long allocated = 0, free = 0;
    MemoryTotals(allocated, free);
    const QString logPattern = ProgramFolder() + QStringLiteral("Error?.log");
    QStringList lines;
    lines << Rule << QStringLiteral("<<< 申し訳ありません。致命的なエラーが発生しました >>>") << Rule
          << QStringLiteral("***  一度限りでなく、繰返し発生するようなら  　***")
          << QStringLiteral("***  前後の使用状況などを記入し、下記ファイル　***")
          << QStringLiteral("%1, %2").arg(logPattern, logPattern.left(logPattern.size() - 4) + QStringLiteral(".png"))
          << QStringLiteral("***　添付ファイルにして作者迄Ｅメール下さい  　***")
          << QStringLiteral("***  バグの究明に、非常に参考になります m(__)m ***") << Rule << report
          << QStringLiteral("TotalAllocated= %1, TotalFree= %2").arg(allocated).arg(free) << Rule << AppTitle()
          << StepLine() << Rule << QString() << QStringLiteral("致命的なエラーで継続できないので「強制終了」します");
    const QString fatal = lines.join(CrLf);
    {
      QMutexLocker lock(&gFatalMutex);
      gFatalText = fatal;
    }
    // One arg() call: a "%1" or "%2C" inside the report stays as it is.
    WriteErrorLog(QStringLiteral("ErrMsg:%1%2 TotalAllocated= %3, TotalFree= %4")
                      .arg(report, CrLf, QString::number(allocated), QString::number(free)));
    if (OnMainThread()) {
      SysModalMsgBox(fatal, QStringLiteral("致命的なエラー"), MB_ICONERROR | MB_OK);
      AppTerminating = true;
      RequestTerminate();
    } else {
      // A worker cannot hold the user: the main thread shows the box and then ends.
      AppTerminating = true;
      OnMainThreadShow([fatal] {
        SysModalMsgBox(fatal, QStringLiteral("致命的なエラー"), MB_ICONERROR | MB_OK);
        RequestTerminate();
      });
      if (!HasGui()) RequestTerminate();
    }
  } catch (...) {
    AppTerminating = true;
    RequestTerminate();
  }
  return true;
}

void RaiseMsg(const QString& msg) { throw Exception(msg); }

void ReportError(const QObject* sender, const QString& eMsg, const QString& routine, const QString& code,
                 const QString& chart, bool reraise, bool showOnly, bool doBeep) {
  const QString report = BuildErrorReport(sender, eMsg, routine, code, chart);
  if (DebugMode || (showOnly && !reraise)) {
    OnMainThreadShow([eMsg] { ShowMsg(eMsg, mtError, {mbYes}); });
    return;
  }
  if (doBeep) BeepKind(false);
  if (FatalErrorStop(report)) return;
  WriteErrorLog(report);
  if (reraise) RaiseMsg(report);
}

void DebugMsg(const QObject* sender, const QString& msg) {
  if (!DebugMode) return;
  const QString text = sender ? QStringLiteral("Error  Sender.ClassName= %1\r\n%2")
                                    .arg(QString::fromLatin1(sender->metaObject()->className()), msg)
                              : QStringLiteral("DebugMsg\r\n%1").arg(msg);
  OnMainThreadShow([text] { ShowMessage(text); });
}

void ToggleDebugMode(int& key, Qt::KeyboardModifiers shift) {
  if ((shift & Qt::ControlModifier) && (shift & Qt::AltModifier)) {
    DebugMode = !DebugMode;
    key = 0;
  }
}

void ShowExceptionIfDebug() {
  if (!DebugMode) return;
  const std::exception_ptr current = std::current_exception();
  if (!current) return;
  QString msg;
  try {
    std::rethrow_exception(current);
  } catch (const std::exception& e) {
    msg = ExceptionMessage(e);
  } catch (...) {
    msg = QStringLiteral("Unknown exception");
  }
  OnMainThreadShow([msg] { SysModalMsgBox(msg, AppTitle(), MB_ICONERROR | MB_OK); });
}

void PrgErrorMsg(const QString& msg) {
  if (gPrgErrorShown.exchange(true)) return;
  const QString text = QStringLiteral("Proguram Error：%1").arg(msg);
  OnMainThreadShow([text] { ErrorMsg(text); });
}

void AppTerminate() {
  AppTerminating = true;
  QThread::msleep(10);
  RequestTerminate();
}

bool IsFileInUseMsg(const QString& msg) { return msg.contains(QStringLiteral("別のプロセスが使用中です")); }

void SetTerminateRequest(std::function<void()> request) {
  QMutexLocker lock(&gTerminateMutex);
  gTerminateRequest = std::move(request);
}
