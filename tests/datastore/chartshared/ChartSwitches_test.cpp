#include "datastore/chartshared/ChartSwitches.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <QWidget>

TEST(ChartSwitches, SetSitesOk) {
  SetSitesOk(true);
  EXPECT_TRUE(SiteOkJP && SiteOkUS && SiteOkHK);
  SetSitesOk(false);
  EXPECT_FALSE(SiteOkJP || SiteOkUS || SiteOkHK);
}

TEST(ChartSwitches, IsAnalyzeStop) {
  JobCancelled = false;
  EXPECT_FALSE(IsAnalyzeStop(nullptr));

  QWidget panel;
  EXPECT_TRUE(IsAnalyzeStop(&panel));  // a panel that is not shown stops its loop
  panel.show();
  EXPECT_FALSE(IsAnalyzeStop(&panel));

  // A cancel that arrives as a window message is seen by the same call.
  QTimer::singleShot(0, [] { JobCancelled = true; });
  EXPECT_TRUE(IsAnalyzeStop(&panel));
  JobCancelled = false;
}
