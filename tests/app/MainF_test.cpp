#include "app/MainF.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <functional>

#include "common/TestSupport.h"
#include "datastore/chartsettings/KvChartDm.h"
#include "datastore/masters/LibDm.h"
#include "datastore/masters/LoadSave.h"
#include "platform/ClientDataSet.h"

namespace {
bool WaitFor(const std::function<bool()>& done, int ms) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}
}  // namespace

// The start-up road: a fresh program folder is filled from the sample data at
// the first show, and the close saves the settings file.
TEST(MainWindow, FirstShowLoadsTheSampleAndCloseSavesEverything) {
  TScopedProgramFolder home;
  TKvChartDmF kvChartDm;
  TLibDmF libDm;
  libDm.DataModuleCreate();
  {
    TMainF form;
    form.show();
    ASSERT_TRUE(WaitFor([&] { return libDm.cdsCd->Active(); }, 10000));
    EXPECT_TRUE(FirstRun);
    EXPECT_GT(libDm.cdsCd->RecordCount(), 4);
    EXPECT_TRUE(QFileInfo::exists(home.Path() + "Dat/1332.d"));
    form.close();
  }
  EXPECT_TRUE(QFileInfo::exists(home.Path() + "Ruvelo.ini"));
  EXPECT_TRUE(kvChartDm.Loaded());
}
