// The LAN setup saves this PC's data under the old mode before it switches:
// in every change of mode the server's chart settings stay as they were.
#include "maintenance/LanSetup.h"

#include <gtest/gtest.h>

#include "datastore/chartsettings/ChartIniFiles.h"
#include "datastore/files/DataFolders.h"
#include "maintenance/BackupFixture.h"

namespace {

class LanSetupTest : public BackupTest {};

TEST_F(LanSetupTest, TheServersChartSettingsAreNeverOverwritten) {
  const QString server = Home.Path() + "server/";
  const TLanMode modes[] = {TLanMode::Standalone, TLanMode::Server, TLanMode::Client, TLanMode::PriceClient};
  for (TLanMode from : modes)
    for (TLanMode to : modes) {
      SCOPED_TRACE(testing::Message() << LanModeToInt(from) << " -> " << LanModeToInt(to));
      Write(server + "DefIni.cht", "server's");
      Write(server + "Cd.db", "server's");
      LanMode = from;
      SvDatDir = server;
      QStringList calls;
      TLanSetupHooks hooks;
      // The save writes the chart settings where the mode of the moment
      // puts them, as the program's own save does.
      hooks.SaveAll = [&] {
        calls << "Save";
        Write(GetDefIniFileName(), "this PC's");
        return true;
      };
      hooks.LoadAll = [&] { calls << "Load"; };
      hooks.WriteIni = [&] { calls << QStringLiteral("Ini%1").arg(LanModeToInt(LanMode)); };
      ApplyLanMode(to, server, hooks);
      EXPECT_EQ(ReadFileBytes(server + "DefIni.cht"), "server's");
      EXPECT_EQ(LanMode, to);
      const bool wasClient = IsLanClient(from);
      const bool reload = IsLanClient(to) || wasClient;
      QStringList expected;
      if (!wasClient) expected << "Save";
      expected << QStringLiteral("Ini%1").arg(LanModeToInt(to));
      if (reload) expected << "Load";
      EXPECT_EQ(calls, expected);
    }
}

TEST_F(LanSetupTest, StandaloneToServerDoesNotReload) {
  LanMode = TLanMode::Standalone;
  int loads = 0;
  TLanSetupHooks hooks;
  hooks.LoadAll = [&] { ++loads; };
  ApplyLanMode(TLanMode::Server, QString(), hooks);
  EXPECT_EQ(loads, 0);
}

}  // namespace
