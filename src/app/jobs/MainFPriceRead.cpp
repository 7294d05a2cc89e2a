// The main window's side of the price read: the option that shows the read
// dialog. The code lists the reads take come from the stock tree
// (MainFTree.cpp).

#include <QAction>
#include <QMenu>
#include <QToolButton>

#include "app/mainwindow/MainF.h"
#include "datastore/masters/LibDm.h"
#include "datastore/settings/Settings.h"
#include "datastore/settings/SettingsWindows.h"

void TMainF::CheckGetShowForm(bool on) {
  if (actGetShowForm) actGetShowForm->setChecked(on);
}

void TMainF::CreatePriceReadActions() {
  // The read actions and the job button's menu come from the action list
  // (MainFActions.cpp); the show options' checks are the settings.
  connect(actGetShowForm, &QAction::toggled, this, [](bool on) { GetShowForm = on; });
  connect(actScrShowForm, &QAction::toggled, this, [](bool on) { ScrShowForm = on; });
}
