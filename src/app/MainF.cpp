#include "app/MainF.h"

#include <QCloseEvent>
#include <QLabel>
#include <QTimer>
#include <QToolBar>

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
  try {
    LoadAll();
    Loaded = true;
  } catch (const std::exception& e) {
    ErrorMsg(QStringLiteral("データの読み込みに失敗しました。\n%1").arg(ExceptionMessage(e)));
  }
  ShowLoadState();
}

void TMainF::ShowLoadState() {
  QString text = QStringLiteral("Ruvelo\nプログラムフォルダ: %1").arg(ProgramFolder());
  if (Loaded && LibDmF && LibDmF->cdsCd && LibDmF->cdsCd->Active())
    text += QStringLiteral("\n銘柄マスター: %1 件").arg(LibDmF->cdsCd->RecordCount());
  lblState->setText(text);
}

void TMainF::closeEvent(QCloseEvent* event) {
  // A LAN client never writes the server's data.
  if (Loaded && LanMode != 2 && !AppTerminating) SaveAll();
  QMainWindow::closeEvent(event);
}
