#pragma once
// The main window on a fresh program folder's sample data, through its first
// show: the settings come back, the start-up's web page, proverb and question
// windows stay closed, and the services start nothing.

#include <gtest/gtest.h>

#include "QuietServices.h"
#include "app/mainwindow/MainF.h"
#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "datastore/chartsettings/KvChartDm.h"
#include "datastore/masters/LibDm.h"
#include "datastore/settings/Settings.h"

class TShownMainWindow {
 public:
  TShownMainWindow() {
    Form.SetServices(&Services);
    StartWeb = 0;
    StKakugen = false;
    LastQAShow = false;
    FunStartFlg = false;
  }

  // Shows the window and waits for its first show; false when it never ends.
  [[nodiscard]] bool Show() {
    Form.show();
    return WaitFor([this] { return Form.FirstShowDone(); }, 20000);
  }

  TSettingsGuard Settings{TSettingsGuard::TStart::AsFound};
  TScopedProgramFolder Home;
  TKvChartDmF KvChartDm;
  TLibDmF LibDm;

 private:
  // The data module opens its tables before the window is built.
  bool LibOpen_ = (LibDm.DataModuleCreate(), true);

 public:
  TQuietServices Services;
  TMainF Form;
};
