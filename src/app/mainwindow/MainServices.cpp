/*
 * Forwards the main window's service calls to the program's real routines, so that a subclass can
 * replace each one. The two notice readers are handed the same Notice member that the header's
 * AnnouncedVersion and NoticeRequestsUpdate answer from, so one of them has to run before those
 * answers mean anything.
 */
#include "app/mainwindow/MainServices.h"

#include <QCoreApplication>
#include <QDesktopServices>

#include "app/shell/KakugensF.h"
#include "datastore/services/DataModuleServices.h"
#include "datastore/settings/Settings.h"
#include "maintenanceui/CdWizardF.h"
#include "widgetbase/KelvoLib.h"
#include "widgetbase/Windows.h"
#include "datastore/services/JobDispatch.h"

// The leading :: is needed here and in the other forwarders of the same name: without it the call
// would find the member itself and recurse without end.
bool TMainServices::StartGetWeb(int kind, bool modal, bool wait) { return ::StartGetWeb(kind, modal, wait); }

bool TMainServices::StartFunRead(int kind, const QString& code, bool afterScr, bool sessionOnly) {
  return ::StartFunRead(kind, code, afterScr, sessionOnly);
}

bool TMainServices::StartScreening(int kind, const QString& code, bool autoRun) {
  return ::StartScreening(kind, code, autoRun);
}

void TMainServices::ShowProverb() {
  TKakugensF* form = nullptr;
  ShowModalForm(form, MainForm());
}

bool TMainServices::DownloadNewVersionIni() { return ::DownloadNewVersionIni(UpdateServiceUrl(), Ver, Notice); }

bool TMainServices::ReadNewVersionIni() { return ::ReadNewVersionIni(NewVersionIniName(), Ver, Notice); }

void TMainServices::UpdateNewVersionExe() { ::UpdateNewVersionExe(false); }

// Asks the event loop to return with this code; the call itself comes back, so the caller's
// remaining statements still run.
void TMainServices::ExitProgram(int code) { QCoreApplication::exit(code); }

bool TMainServices::OpenUrl(const QUrl& url) { return QDesktopServices::openUrl(url); }

void TMainServices::ShowCdWizard(const QString& code, const QPoint& at) { ::ShowCdWizard(code, &at); }
