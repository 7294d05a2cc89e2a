#include "maintenanceui/MaintenanceServices.h"

#include "components/Dialogs.h"
#include "components/ErrorReport.h"
#include "datastore/masters/LoadSave.h"
#include "maintenance/KBBackRestore.h"
#include "maintenanceui/CdUpdateF.h"
#include "maintenanceui/ErrWizard.h"
#include "platform/Exception.h"

TMaintenanceServices::TMaintenanceServices(QObject* parent) : QObject(parent) {}

int TMaintenanceServices::ShowErrWizard(const QString& msg, int mode) {
  // A wizard waiting during a shutdown would hold it: the program ends as
  // after the wizard's "終　了".
  if (SystemEnd_) return mrCancel;
  return ::ShowErrWizard(msg, mode != 0 || !msg.isEmpty());
}

void TMaintenanceServices::CloseForSystemEnd() {
  SystemEnd_ = true;
  CloseErrWizard();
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

int TMaintenanceServices::ShowCdUpdate() { return ::ShowCdUpdate(); }

int TMaintenanceServices::ShowCdUpdateAuto(int mode) {
  if (SystemEnd_) return mrCancel;
  return ::ShowCdUpdateAuto(mode);
}
