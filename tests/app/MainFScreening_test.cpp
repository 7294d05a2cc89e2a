// The main road of a screening: the main window's "スクリーニング" menu screens
// the market list on the sample data, hidden, and the results land in the
// stock master through the window's write-back.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <functional>

#include "app/MainF.h"
#include "common/TestSupport.h"
#include "datastore/chartsettings/KvChartDm.h"
#include "datastore/masters/LibDm.h"
#include "datastore/services/JobDispatch.h"
#include "datastore/settings/Settings.h"
#include "screeningui/ScrF.h"

namespace {

TEST(MainWindowScreening, TheMenuScreensTheMarketListIntoTheMaster) {
  TScopedProgramFolder home;
  TKvChartDmF kvChartDm;
  TLibDmF libDm;
  libDm.DataModuleCreate();
  TScrFormLink screeningForms;  // as the program entry registers it
  SetScreeningLink(&screeningForms);
  TMainF form;
  form.show();
  ASSERT_TRUE(WaitFor([&] { return libDm.cdsCd->Active(); }, 10000));
  ASSERT_TRUE(WaitFor([&] { return !JobGateBusy(QString(), false); }, 20000));
  const TCdNams list = form.CdNams(2);
  ASSERT_FALSE(list.empty());

  ScrShowForm = false;  // no form to press: the run starts at once
  CPUkubun = 1;
  QAction* actScr = form.findChild<QAction*>(QStringLiteral("actScr"));
  ASSERT_TRUE(actScr);
  actScr->trigger();

  // Every sample stock with daily prices in the list has its daily results.
  int screened = 0;
  for (const TCdNam& c : list) {
    if (!QFileInfo::exists(home.Path() + "Dat/" + c.Code + ".d")) continue;
    ASSERT_TRUE(LocateCd(c.Code));
    EXPECT_FALSE(libDm.cdsCd->FieldByName("KPosD")->IsNull()) << c.Code.toStdString();
    ++screened;
  }
  EXPECT_GT(screened, 0);
  EXPECT_FALSE(libDm.CdDirty);  // stored
  EXPECT_EQ(form.RunningWorkers(), 0);
  form.close();
  SetScreeningLink(nullptr);
}

}  // namespace
