/*
 * Exercises the services around the data module: status messages and sounds, the program stop,
 * module creation and the check for a new release. A recorder takes the place of the main window
 * and the user interface, and two hooks count settings writes and stop requests. Each test calls a
 * service and then reads what was recorded. Links, hooks and the service address are global, so
 * they are set before each test and undone after it.
 */
#include "datastore/services/DataModuleServices.h"

#include <gtest/gtest.h>

#include <QFile>
#include <cmath>

#include "common/LoopbackServer.h"
#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "components/ErrorReport.h"
#include "datastore/masters/LibDm.h"
#include "datastore/masters/LoadSave.h"
#include "datastore/settings/Settings.h"

namespace {

struct TRecorder : TMainWindowLink, TLibDmUi {
  // Starts with a text no service sends, so an empty status proves that a call really blanked it.
  QString Status = "untouched";
  QStringList Calls;
  QStringList Sounds;
  QStringList Infos;
  void SetStatusText(const QString& text) override { Status = text; }
  void CloseSplash() override { Calls << "CloseSplash"; }
  bool ReadNewVersionIni() override {
    Calls << "ReadNewVersionIni";
    return true;
  }
  void PlaySound(int kind) override { Sounds << QString::number(kind); }
  void InfoDialog(const QString& msg) override { Infos << msg; }
};

class DataModuleServicesTest : public ::testing::Test {
 protected:
  TSettingsGuard SavedSettings;
  TScopedProgramFolder Folder;
  TRecorder Rec;
  int IniWrites = 0;
  int Stops = 0;

  void SetUp() override {
    SetMainWindowLink(&Rec);
    SetLibDmUi(&Rec);
    SetWriteIniHook([this] { ++IniWrites; });
    SetTerminateRequest([this] { ++Stops; });
  }
  // The links point into this fixture and the hooks capture it, so they must be gone before it is
  // destroyed. AppTerminating is reset because StopProgram leaves it set for whatever runs next.
  void TearDown() override {
    SetMainWindowLink(nullptr);
    SetLibDmUi(nullptr);
    SetWriteIniHook({});
    SetTerminateRequest({});
    SetUpdateServiceUrl(QString());
    AppTerminating = false;
  }
};

TEST_F(DataModuleServicesTest, StatusMessagesAndSounds) {
  // ErrorWuvi picks the sound for a failed status, here 2; a successful one stays silent.
  ErrorWuvi = 2;
  ShowStatusMsg(true, "");
  EXPECT_EQ(Rec.Status, "");
  EXPECT_TRUE(Rec.Sounds.isEmpty());
  ShowStatusMsg(false, "読込失敗");
  EXPECT_EQ(Rec.Status, "読込失敗");
  EXPECT_EQ(Rec.Sounds, QStringList{"2"});

  // Modes 0 and 1 name another PC as the source, 2 and 3 the server.
  const std::pair<int, const char*> modes[] = {{0, "他ＰＣ"}, {1, "他ＰＣ"}, {2, "サーバー"}, {3, "サーバー"}};
  for (const auto& [mode, source] : modes) {
    LanMode = LanModeFromInt(mode);
    ShowLanReadMsg("株価情報");
    EXPECT_EQ(Rec.Status, QStringLiteral("・・・　%1の「株価情報」を読込中　・・・").arg(QString::fromUtf8(source)));
  }
  ShowLanReadMsg("");
  EXPECT_EQ(Rec.Status, "");
  EXPECT_EQ(Rec.Sounds.size(), 1);  // the LAN message is always silent

  Rec.Sounds.clear();
  // With the error sound set to 0, the direct calls show the limits: 0 and 4 play nothing, 3 is
  // passed on.
  ErrorWuvi = 0;
  WuviWav(0);
  WuviWav(4);
  EXPECT_TRUE(Rec.Sounds.isEmpty());
  WuviWav(3);
  EXPECT_EQ(Rec.Sounds, QStringList{"3"});
}

TEST_F(DataModuleServicesTest, StopProgramClosesTheSplashAndStops) {
  StopProgram();
  EXPECT_EQ(Rec.Calls, QStringList{"CloseSplash"});
  EXPECT_TRUE(AppTerminating);
  EXPECT_EQ(Stops, 1);
}

TEST_F(DataModuleServicesTest, CreateClearsTheVersionsUntilTheSettingsAreRead) {
  TLibDmF dm;
  // Stale values are set first, so the checks below show that DataModuleCreate itself resets them.
  dm.Dirty = true;
  SmpVer = IniVersion;
  dm.DataModuleCreate();
  EXPECT_FALSE(dm.Dirty);
  EXPECT_EQ(Ver, Currency(0));
  EXPECT_EQ(SmpVer, Currency(0));
  EXPECT_EQ(dm.KnList.size(), 13);
  EXPECT_EQ(dm.SijoList.size(), 19);
}

TEST_F(DataModuleServicesTest, NewVersionCheckTellsTheUserAndNeverDownloads) {
  EXPECT_FALSE(UpdateNewVersionExe(true));  // no service configured
  EXPECT_EQ(IniWrites, 0);

  // The release file, published at 2024-06-12 01:00 UTC.
  TLoopbackServer server;
  server.OnPrefix("/update/", TLoopbackServer::Fixed(200, "MZ..", "Last-Modified: Wed, 12 Jun 2024 01:00:00 GMT\r\n"));
  SetUpdateServiceUrl(server.Url("/update"));
  // A stored time of 0 makes the served file count as newer. The successful check stores the
  // file's Last-Modified time here, which is why the second call finds nothing new.
  NewVerExeDt = 0;
  EXPECT_TRUE(UpdateNewVersionExe(true));
  // Asserted, since the next line reads the first entry.
  ASSERT_EQ(Rec.Infos.size(), 1);
  EXPECT_TRUE(Rec.Infos[0].contains(server.Url("/update/"))) << Rec.Infos[0].toStdString();
  EXPECT_GT(NewVerExeDt, 45000.0);
  EXPECT_EQ(IniWrites, 1);
  EXPECT_TRUE(Rec.Calls.contains("ReadNewVersionIni"));

  // The same release again at close: nothing to tell, nothing run.
  EXPECT_FALSE(UpdateNewVersionExe(false));
  EXPECT_EQ(Rec.Infos.size(), 1);
  // The settings are written after each check that reached the service, even when it found nothing
  // new; the call without a service wrote none.
  EXPECT_EQ(IniWrites, 2);
  EXPECT_FALSE(QFile::exists(Folder.Path() + "NewVersion.exe"));
}

}  // namespace
