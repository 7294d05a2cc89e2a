/*
 * Fixture that loads the masters, puts the default layouts in place, opens a chart window and
 * attaches the panel service to it. Tests call Load1332 first and then reach the controls through
 * Panel. The environment object answers the window's questions, so no test waits for a user. The
 * constructor sets the main form and the page provider, and the destructor takes them back before
 * the members go.
 */
#pragma once
// The indicator panel docked in a chart window on the sample data, bound to
// the active pane once a code is loaded.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>

#include "chart/ChartA.h"
#include "chartwindow/KBChart.h"
#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartsettings/KvChartDm.h"
#include "datastore/masters/LibDm.h"
#include "datastore/masters/LoadSave.h"
#include "datastore/settings/Settings.h"
#include "indicatorwindow/IndexPanelService.h"
#include "widgetbase/Windows.h"

class TPanelSampleEnv : public TChartWindowEnv {
 public:
  TPriceFileState ProbeFile(const QString&, const QString&) override { return TPriceFileState::Bars; }
  bool AskYesCancel(const QString&) override { return true; }
  void Wait(int) override {}
};

class PanelOnSampleTest : public ::testing::Test {
 protected:
  TSettingsGuard Saved;
  PanelOnSampleTest() {
    libDm.DataModuleCreate();
    LoadAll();
    Layouts = DefLayouts;
    IndexPin = true;
    SetCurrentPageProvider([] { return 1; });
    Window.resize(1200, 800);
    Window.SetEnv(&Env);
    Service = new TIndexPanelService(&Window);
    Window.show();
    SetMainForm(&Window);
  }
  ~PanelOnSampleTest() override {
    SetMainForm(nullptr);
    ResetWndUpdateLock();
    SetCurrentPageProvider({});
  }
  void WaitPainted() {
    QElapsedTimer t;
    t.start();
    // Gives up after 20 seconds without reporting it, so a window that never settles shows only in
    // the checks that follow.
    while ((Window.PaintTimer->isActive() || !Window.updatesEnabled()) && t.elapsed() < 20000)
      QApplication::processEvents(QEventLoop::AllEvents, 5);
    QApplication::processEvents();
  }
  // "1332" in the single-pane layout, the panel bound to it.
  TChartA& Load1332() {
    Window.SetLayout(2);
    EXPECT_TRUE(Window.LoadCd("1332"));
    WaitPainted();
    return *Window.ActiveChart();
  }
  TChartIndexAF& Panel() { return *Service->Panel(); }

  TScopedProgramFolder Home;
  TKvChartDmF KvChartDm;
  TLibDmF libDm;
  // Declared before Window because members are destroyed in reverse order: the window is given
  // this object's address and must go first.
  TPanelSampleEnv Env;
  TKBChartF Window;
  TIndexPanelService* Service = nullptr;
};
