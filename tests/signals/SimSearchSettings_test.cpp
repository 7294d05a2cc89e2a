// The search settings a search reads: the settings globals on the main
// thread, a job's copy on a worker, and the range check of ScrAutoCnt.

#include <gtest/gtest.h>

#include "common/TestSupport.h"
#include "common/SettingsGuard.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/services/JobSettings.h"
#include "signals/SimSearch.h"

namespace {

class SimSearchSettingsTest : public ::testing::Test {
 protected:
  TSettingsGuard SavedSettings;
  void SetUp() override {
    InitParamSetDefaults();
  }
  TScopedProgramFolder Home;
};

TEST_F(SimSearchSettingsTest, ScrAutoCntOutsideItsRangeBecomesThree) {
  struct TCase {
    int Value, Expected;
  };
  for (const TCase& c : {TCase{0, 3}, TCase{51, 3}, TCase{-4, 3}, TCase{1, 1}, TCase{50, 50}})
    EXPECT_EQ(CheckedScrAutoCnt(c.Value), c.Expected) << c.Value;
  // The main thread corrects the setting itself.
  ScrAutoCnt = 51;
  EXPECT_EQ(TSimSearchSettings::FromStore().ScrAutoCnt, 3);
  EXPECT_EQ(ScrAutoCnt, 3);
}

TEST_F(SimSearchSettingsTest, AWorkerReadsItsJobsCopyAndCorrectsOnlyItsOwn) {
  ScrAutoCnt = 0;
  ScrAutoMode = 3;
  ScrTasuCnt = 7;
  DefMyFitKey = 6;
  SimSelect.fill(0);
  SimSelect[6] = 1;
  SimSelect[9] = 2;
  const TJobSettingsPtr job = TJobSettings::Take();
  DefMyFitKey = 2;
  SimSelect[9] = 0;
  const TSimSearchSettings s = TSimSearchSettings::FromJob(*job);
  EXPECT_EQ(s.ScrAutoCnt, 3);
  EXPECT_EQ(job->Chart.ScrAutoCnt, 0);
  EXPECT_EQ(ScrAutoCnt, 0);
  EXPECT_EQ(s.ScrAutoMode, 3);
  EXPECT_EQ(s.ScrTasuCnt, 7);
  EXPECT_EQ(s.DefMyFitKey, 6);
  EXPECT_EQ(s.SimSelect[6], 1);
  EXPECT_EQ(s.SimSelect[9], 2);
}

}  // namespace
