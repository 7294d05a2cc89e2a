/*
 * Takes an exception through a fixed series of tests, the first that applies deciding its outcome:
 * program ending, other thread, state already damaged, trouble with the masters, refused
 * automation call, and last the unexpected error. ErrState links one call to the next: 0 is sound,
 * 1 follows a masters problem and 2 an unexpected error. It is set before anything is shown, so an
 * exception arriving while the wizard or the box is open goes to the status bar instead of opening
 * another.
 */
#include "app/program/AppErrors.h"

#include <QCoreApplication>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QThread>

#include "components/Dialogs.h"
#include "components/ErrorReport.h"
#include "datastore/masters/LibDm.h"
#include "datastore/masters/LoadSave.h"
#include "datastore/services/DataModuleServices.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"
#include "platform/ClientDataSet.h"
#include "platform/Exception.h"
#include "platform/ProgramFolder.h"

namespace {

const QString Routine = QStringLiteral("TMainF.AppEventException");
const QString CrLf = QStringLiteral("\r\n");

// Messages the damaged state has logged, by message and place.
QSet<QString> LoggedWhileDamaged;

// A dataset that does not exist counts as closed.
bool IsOpen(const TClientDataSet* cds) { return cds && cds->Active(); }

// Gives the routine and error number, then the sender if there is one, with a tail such as
// "|QPushButton.btnOk".
QString Place(const QObject* sender) {
  QString place = ErrRtn() + u'-' + QString::number(ErrNo.load());
  if (sender) place += u'|' + QString::fromLatin1(sender->metaObject()->className()) + u'.' + sender->objectName();
  return place;
}

}  // namespace

// The last two lines explain the buttons of MB_RETRYCANCEL, so the text and the flags of the box
// must change together.
QString UnexpectedErrorText(const QString& logPattern, const QString& message) {
  const QString rule(67, u'-');
  QStringList lines;
  lines << rule << QStringLiteral("<<< 　申し訳ありません。エラーが発生しました　　>>>") << rule
        << QStringLiteral("***  一度限りでなく、繰返し発生するようなら  　***")
        << QStringLiteral("***  前後の使用状況などを記入し、下記ファイル　***") << logPattern
        << QStringLiteral("***　添付ファイルにして作者迄Ｅメール下さい  　***")
        << QStringLiteral("***  バグの究明に、非常に参考になります m(__)m ***") << rule << message << rule << QString()
        << QStringLiteral("このままプログラムを続行しますか？")
        << QStringLiteral("　　[再 試 行]　以降のエラーを無視して続行する")
        << QStringLiteral("　　[キャンセル]　プログラムを終了する");
  return lines.join(CrLf);
}

QString DatabaseProblemText(bool cdOpen, bool kzOpen, const QString& message) {
  const auto mark = [](bool open) { return open ? QStringLiteral("○") : QStringLiteral("×"); };
  return QStringLiteral("cdsCd= %1 , ").arg(mark(cdOpen)) + QStringLiteral("cdsKz= %1 , ").arg(mark(kzOpen)) + CrLf +
         message;
}

void AppEventException(const QObject* sender, const QString& message, bool databaseError) {
  if (AppTerminating) return;
  // Needs a living QCoreApplication. ErrState stays as it is, so an error in a worker thread does
  // not mark the program as damaged.
  if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
    ReportError(sender, message, Routine);
    return;
  }
  if (ErrState != 0) {
    ShowStatusMsg(false, QStringLiteral("*** %1 ***").arg(message));
    const QString key = message + u'\n' + Place(sender);
    if (!LoggedWhileDamaged.contains(key)) {
      LoggedWhileDamaged.insert(key);
      ReportError(sender, message, Routine);
    }
    return;
  }
  // Before LibDmF exists both masters count as closed, so even an unrelated early error takes the
  // wizard's path.
  const bool cdOpen = LibDmF && IsOpen(LibDmF->cdsCd);
  const bool kzOpen = LibDmF && IsOpen(LibDmF->cdsKz);
  if (!cdOpen || !kzOpen || databaseError) {
    ErrState = 1;
    const QString text = DatabaseProblemText(cdOpen, kzOpen, message);
    ReportError(sender, text, Routine);
    const int result = MaintenanceLink().ShowErrWizard(text, 0);
    if (result == mrIgnore) {  // 5: go on
      StatusLink().SetMainCaption();
      return;
    }
    // Without the wizard (nothing was shown) the user still learns why the
    // program ends.
    if (result == mrNone)
      LibDmUi().StopBox(text + QStringLiteral("\r\n\r\n継続出来ないので、強制終了します"),
                        QStringLiteral("エラーと異常動作の対策"));
    StopProgram();
    return;
  }
  // Recognised by its message text alone. It returns before ErrState is set, so the next exception
  // still gets the full treatment.
  if (message.contains(QStringLiteral("呼び出し先が呼び出しを拒否"))) {
    ReportError(sender, QStringLiteral("EXError無視：%1").arg(message), Routine);
    return;
  }
  ErrState = 2;
  // section drops everything up to the first space: a label "X 1.2 b" adds "1.2 b". When this
  // returns true, neither the report nor the box below follows.
  if (FatalErrorStop(message + CrLf + ProgramVersionLabel().section(u' ', 1))) return;
  ReportError(sender, message, Routine);
  const QString text = UnexpectedErrorText(ProgramFolder() + QStringLiteral("Error?.log"), message);
  // MB_DEFBUTTON2 makes Cancel the default, so pressing Enter stops the program.
  const int answer = SysModalMsgBox(text, QStringLiteral("予期しないエラー"),
                                    MB_RETRYCANCEL | MB_ICONERROR | MB_DEFBUTTON2 | MB_SYSTEMMODAL);
  // Cancel (or Escape) stops; a box that could not be shown leaves the
  // program running in its damaged state, which the caption tells.
  if (answer == IDCANCEL)
    StopProgram();
  else
    StatusLink().SetMainCaption();
}

void AppEventException(const QObject* sender, const std::exception& e) {
  // The pointer form of the cast gives null for other exceptions instead of throwing, and classes
  // derived from EDatabaseError count as well.
  AppEventException(sender, ExceptionMessage(e), dynamic_cast<const EDatabaseError*>(&e) != nullptr);
}

// Clears only the remembered messages; ErrState keeps its value.
void ResetAppErrorLog() { LoggedWhileDamaged.clear(); }
