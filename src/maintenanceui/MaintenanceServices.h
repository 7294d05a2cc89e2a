#pragma once
// The data-maintenance windows as the data module and the main window reach
// them (TMaintenanceLink): the recovery wizard and the backup component of
// the close's automatic backup. The main window registers one object at
// start-up (SetMaintenanceLink).

#include <QObject>

#include "datastore/services/ServiceLinks.h"

class TMaintenanceServices : public QObject, public TMaintenanceLink {
  Q_OBJECT

 public:
  explicit TMaintenanceServices(QObject* parent = nullptr);

  // The wizard; the Ignore button shows with a mode other than 0 or an error
  // text (the menu opens it without one). After a system end request it
  // answers mrCancel without showing.
  int ShowErrWizard(const QString& msg, int mode) override;
  void CloseForSystemEnd() override;
  // The code-master update, by the user or by the start-up conversion.
  int ShowCdUpdate() override;
  int ShowCdUpdateAuto(int mode) override;
  // Every item into the generation folder, as one copy: the close saved
  // everything already (only the settings with the new generation number are
  // written), and the copies carry the time of the backup.
  bool CopyBackupItems(const QString& source, const QString& target) override;

 private:
  bool SystemEnd_ = false;
};
