/*
 * Checks how TKvChartDmF loads and saves the settings files DefIni.cht and UserScr.cht when they
 * are absent or cannot be opened. A folder placed under a file's name forces the failure; the
 * retry waits are recorded in Waits and the error logs are read back from the program folder. A
 * failed load also has to block the later save.
 */
#include "datastore/chartsettings/KvChartDm.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "components/ErrorReport.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "platform/TextCodec.h"

namespace {

class KvChartDmTest : public ::testing::Test {
 protected:
  TSettingsGuard SavedSettings;
  void SetUp() override {
    DebugMode = false;
    QDir().mkpath(Dat());
    Dm = std::make_unique<TKvChartDmF>();
    // Records each wait instead of sleeping, so the retries take no real time and can be counted.
    Dm->SetRetryWait([this](int ms) { Waits.push_back(ms); });
  }
  QString Dat() const { return Home.Path() + "Dat/"; }
  // Every error-log text of the program folder.
  QStringList Logs() const {
    QStringList r;
    for (int n = 0; n <= 9; ++n)
      if (QFile::exists(ErrorLogName(n))) r << FromSjis(ReadFileBytes(ErrorLogName(n)));
    return r;
  }

  TScopedProgramFolder Home;
  std::unique_ptr<TKvChartDmF> Dm;
  std::vector<int> Waits;
};

TEST_F(KvChartDmTest, LoadAndSaveWithoutFiles) {
  // A load with no files counts as successful, and ScrStyle becomes 1 where InitDefaults alone
  // gives 2.
  Dm->LoadDefChartIni();
  EXPECT_TRUE(Dm->Loaded());
  EXPECT_EQ(ScrStyle, 1);  // the file default
  Dm->SaveDefChartIni();
  EXPECT_EQ(ReadFileBytes(Dat() + "DefIni.cht"), QByteArray());
  EXPECT_FALSE(QFile::exists(Dat() + "UserScr.cht"));
  EXPECT_TRUE(Waits.empty());
  EXPECT_TRUE(Logs().isEmpty());
}

TEST_F(KvChartDmTest, TenFailedOpensGiveOneLogEntryAndNoSave) {
  const QByteArray user = ToSjis("[chtDayChartJ]\r\nAve1=7\r\n");
  ASSERT_TRUE(WriteFileBytes(Dat() + "UserScr.cht", user));
  QDir().mkpath(Dat() + "DefIni.cht");  // cannot be read as a file
  Dm->LoadDefChartIni();
  EXPECT_FALSE(Dm->Loaded());
  EXPECT_TRUE(Dm->LoadFailed());
  // Ten tries have nine pauses between them; none follows the last.
  EXPECT_EQ(Waits, std::vector<int>(9, 300));
  QStringList logs = Logs();
  ASSERT_EQ(logs.size(), 1);
  EXPECT_NE(logs[0].indexOf("KvChartDmF.LoadDefChartIni"), -1) << logs[0].toStdString();
  EXPECT_NE(logs[0].indexOf("Cnt= 10, "), -1) << logs[0].toStdString();
  EXPECT_EQ(logs[0].indexOf("Cnt= 9,"), -1);

  // The close leaves the files that could not be read as they are.
  ChartParams[chtDay][3].Ave1 = 99;
  // Memory now holds 99 and the file 7. Writing after a failed load would replace the user's
  // values with ones that never came from the file.
  Dm->SaveDefChartIni();
  EXPECT_EQ(ReadFileBytes(Dat() + "UserScr.cht"), user);
  EXPECT_TRUE(QFileInfo(Dat() + "DefIni.cht").isDir());
}

TEST_F(KvChartDmTest, SaveRetriesAndEmptiesTheComparisonCache) {
  DataExCds.assign(3, {});
  Dm->SaveDefChartIni();
  EXPECT_TRUE(DataExCds.empty());

  QDir().mkpath(Dat() + "UserScr.cht");
  // A changed value makes the save write UserScr.cht, which the folder of that name prevents.
  ChartParams[chtDay][3].Ave1 = 99;
  Dm->SaveDefChartIni();
  // Nine in total, so the successful save above waited not once.
  EXPECT_EQ(Waits.size(), 9u);
  const QStringList logs = Logs();
  ASSERT_EQ(logs.size(), 1);
  EXPECT_NE(logs[0].indexOf("KvChartDmF.SaveDefChartIni"), -1);
  EXPECT_NE(logs[0].indexOf("Cnt= 10, "), -1);
}

}  // namespace
