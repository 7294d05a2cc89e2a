#include "app/MainF.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QTimer>
#include <QToolBar>
#include <cstdio>

#include "app/JobStatusWidgets.h"
#include "components/Dialogs.h"
#include "components/ErrorReport.h"
#include "components/Windows.h"
#include "datastore/masters/LibDm.h"
#include "datastore/masters/LoadSave.h"
#include "datastore/settings/IniFile.h"
#include "datastore/settings/Settings.h"
#include "platform/ClientDataSet.h"
#include "platform/Exception.h"
#include "platform/ProgramFolder.h"
#include "platform/ProgramFolderLock.h"

TMainF::TMainF(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("MainF"));
  setWindowTitle(QStringLiteral("Ruvelo"));
  SetMainForm(this);
  lblState = new QLabel(this);
  lblState->setAlignment(Qt::AlignCenter);
  setCentralWidget(lblState);
  resize(1024, 700);
  JobWidgets = std::make_unique<TJobStatusWidgets>(this, [this] { JobStatus_->btnThCancelClick(); });
  JobStatus_ = std::make_unique<TJobStatus>(*JobWidgets);
  QToolBar* tools = addToolBar(QString());
  tools->setMovable(false);
  tools->addWidget(JobWidgets->ToolPanel());
  SetMainWindowLink(this);
  try {
    ReadIni();
  } catch (const std::exception& e) {
    ReportError(this, ExceptionMessage(e), QStringLiteral("TMainF.FormCreate"));
  }
  JobStatus_->JobEnd();  // the idle display, with the read times just read
  ShowLoadState();
}

TMainF::~TMainF() {
  // Before the members go: nothing may reach the job status from here on.
  SetMainWindowLink(nullptr);
}

void TMainF::ShowJobBusyMsg(const QString& text) { JobWidgets->ShowBusyMessage(text); }

void TMainF::SetStatusText(const QString& text) {
  JobWidgets->SetStatusText(text);
  JobWidgets->RepaintStatusBar();
}

void TMainF::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (FirstShown || AppTerminating) return;
  FirstShown = true;
  // The real start-up runs once the window is on the screen.
  QTimer::singleShot(0, this, &TMainF::FirstShow);
}

void TMainF::FirstShow() {
  if (AppTerminating) return;
  QString failure;
  try {
    LoadAll();
    Loaded = true;
  } catch (const std::exception& e) {
    failure = ExceptionMessage(e);
  }
  LoadDone = true;
  ShowLoadState();
  if (CloseWhenLoaded) {
    CloseBySystem();
    return;
  }
  if (!failure.isEmpty()) ErrorMsg(QStringLiteral("データの読み込みに失敗しました。\n%1").arg(failure));
  if (AppTerminating) return;
  const QString iniNotice = TakeIniNotice();
  if (!iniNotice.isEmpty()) ShowMsg(iniNotice, mtWarning, {mbOK});
  if (IsSecondCopy()) {
    const QString text = QStringLiteral(
        "このプログラムフォルダは、先に起動した Ruvelo が使用しています。\r\n\r\n"
        "こちらで行った設定やデータの変更は保存されません（終了時にも保存しません）。");
    // Also for a start from a terminal, and for whoever waits for this copy.
    std::fputs(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral(" ")).append('\n').toUtf8().constData(),
               stderr);
    std::fflush(stderr);
    ShowMsg(text, mtInformation, {mbOK});
  }
}

void TMainF::ShowLoadState() {
  QString text = QStringLiteral("Ruvelo\nプログラムフォルダ: %1").arg(ProgramFolder());
  if (Loaded && LibDmF && LibDmF->cdsCd && LibDmF->cdsCd->Active())
    text += QStringLiteral("\n銘柄マスター: %1 件").arg(LibDmF->cdsCd->RecordCount());
  lblState->setText(text);
}

bool TMainF::MaySave() const {
  // A LAN client never writes the server's data, a second copy never the
  // first copy's.
  return Loaded && LanMode != 2 && !AppTerminating && !IsSecondCopy();
}

void TMainF::closeEvent(QCloseEvent* event) {
  // The user hears of a failed save; a close by the system (logout) must
  // not wait for anybody: the log holds it then.
  if (MaySave() && !SaveAll() && !ClosingBySystem)
    ShowMsg(QStringLiteral("終了時のデータ保存に失敗しました。\r\n"
                           "保存できなかったファイルは前回の内容のまま残っています。\r\n\r\n"
                           "ディスクの空き容量などを確認して下さい（詳細はエラーログ %1Error?.log）。")
                .arg(ProgramFolder()),
            mtWarning, {mbOK});
  QMainWindow::closeEvent(event);
}

void TMainF::CloseBySystem() {
  if (AppTerminating) {  // a failed start: nothing to save
    QCoreApplication::exit(1);
    return;
  }
  if (!LoadDone) {
    CloseWhenLoaded = true;
    return;
  }
  ClosingBySystem = true;
  close();
  QCoreApplication::exit(0);  // also ends the loop of a dialog still open
}

void TMainF::SaveForSession() {
  if (MaySave()) SaveAll();
}
