// The close's backup through the maintenance link: every item in the
// generation, dated by the backup, so a second close on the same day finds
// the generation written today.
#include "maintenanceui/MaintenanceServices.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>

#include "datastore/files/DataFolders.h"
#include "datastore/masters/LoadSave.h"
#include "maintenance/BackupFixture.h"

namespace {

class MaintenanceServicesTest : public BackupTest {
 protected:
  void TearDown() override {
    SetWriteIniHook({});
    BackupTest::TearDown();
  }
};

TEST_F(MaintenanceServicesTest, TheClosesBackupHoldsEveryItemDatedToday) {
  WriteItems(Dat, "cur", Home.Path());
  {
    // A stock master not saved today.
    QFile f(Dat + "Cd.db");
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.setFileTime(QDateTime(QDate(2020, 1, 2), QTime(3, 4)), QFileDevice::FileModificationTime);
  }
  int iniWrites = 0;
  SetWriteIniHook([&] { ++iniWrites; });
  TMaintenanceServices services;
  const QString generation = Home.Path() + "BackUp3/";
  QDir().mkpath(generation);
  ASSERT_TRUE(services.CopyBackupItems(GetDatDir(), generation));
  EXPECT_EQ(iniWrites, 1);
  QStringList names;
  for (const auto& [name, bytes] : PictureOf(generation)) names << name;
  EXPECT_EQ(names,
            QStringList({"7203.lin", "Cd.db", "DefIni.cht", "Kz.db", "Ruvelo.ini", "Trading.db", "UserScr.cht"}));
  EXPECT_EQ(QFileInfo(generation + "Cd.db").lastModified().date(), QDate::currentDate());
  EXPECT_TRUE(Boxes.Shown.isEmpty());
}

}  // namespace
