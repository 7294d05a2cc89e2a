#include "maintenanceui/MaintenanceServices.h"

#include "components/Dialogs.h"
#include "components/ErrorReport.h"
#include "datastore/masters/LoadSave.h"
#include "maintenance/KBBackRestore.h"
#include "maintenanceui/ErrWizard.h"
#include "platform/Exception.h"

TMaintenanceServices::TMaintenanceServices(QObject* parent) : QObject(parent) {}

int TMaintenanceServices::ShowErrWizard(const QString& msg, int mode) {
  // A master that cannot be opened while the masters load (ErrState still 0)
  // keeps the stop box of the load: it names the file on the standard error
  // output and ends on a system end request, where a wizard waiting at the
  // start would hold the shutdown. The menu and the run's database errors
  // show the wizard.
  if (!msg.isEmpty() && ErrState == 0) return mrNone;
  return ::ShowErrWizard(msg, mode != 0 || !msg.isEmpty());
}

bool TMaintenanceServices::CopyBackupItems(const QString& source, const QString& target) {
  TKBBackRestore backup;
  backup.Hooks.SaveAll = [] {
    // A settings file that cannot be written leaves the backup to hold the
    // last one written.
    try {
      CallWriteIni();
    } catch (const std::exception& e) {
      ReportError(nullptr, ExceptionMessage(e), QStringLiteral("TKBBackRestore.CopyItems"));
    }
    return true;
  };
  backup.StampNow = true;
  return backup.CopyItems(source, target, false, true);
}
