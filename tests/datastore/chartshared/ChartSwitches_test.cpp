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
  AnalyzeCancelled = false;
  JobCancelled = false;
  EXPECT_FALSE(IsAnalyzeStop(nullptr));

  QWidget panel;
  EXPECT_TRUE(IsAnalyzeStop(&panel));  // a panel that is not shown stops its loop
  panel.show();
  EXPECT_FALSE(IsAnalyzeStop(&panel));

  // A cancel that arrives as a window message is seen by the same call.
  QTimer::singleShot(0, [] { AnalyzeCancelled = true; });
  EXPECT_TRUE(IsAnalyzeStop(&panel));
  AnalyzeCancelled = false;
}

// A cancelled job (a price read, a screening) is not the panels' business:
// their fills go on, and their own cancel leaves the job's flag alone.
TEST(ChartSwitches, TheJobCancelStopsNoPanelFill) {
  AnalyzeCancelled = false;
  JobCancelled = true;
  EXPECT_FALSE(IsAnalyzeStop(nullptr));
  AnalyzeCancelled = true;
  EXPECT_TRUE(IsAnalyzeStop(nullptr));
  EXPECT_TRUE(JobCancelled);
  AnalyzeCancelled = false;
  JobCancelled = false;
}
