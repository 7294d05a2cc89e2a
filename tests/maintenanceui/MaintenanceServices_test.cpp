// The close's backup through the maintenance link: every item in the
// generation, dated by the backup, so a second close on the same day finds
// the generation written today.
#include "maintenanceui/MaintenanceServices.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QTimer>
#include <QFile>

#include "components/Dialogs.h"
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

// A system end request during a failed start closes the wizard as its
// "終　了" would, and no wizard shows after it: the shutdown is not held.
TEST_F(MaintenanceServicesTest, ASystemEndClosesTheWizardAndKeepsItClosed) {
  TMaintenanceServices services;
  bool shown = false;
  QTimer::singleShot(0, [&] {
    shown = QApplication::activeModalWidget() != nullptr;
    services.CloseForSystemEnd();
  });
  EXPECT_EQ(services.ShowErrWizard("Cd.db Openに失敗しました", 0), mrCancel);
  EXPECT_TRUE(shown);
  shown = false;
  QTimer::singleShot(0, [&] {
    shown = QApplication::activeModalWidget() != nullptr;
    if (QWidget* w = QApplication::activeModalWidget()) w->close();
  });
  EXPECT_EQ(services.ShowErrWizard("Cd.db Openに失敗しました", 0), mrCancel);
  QApplication::processEvents();
  EXPECT_FALSE(shown);
}

}  // namespace
