// The listing of the automatic backup generations: the state text of each
// kind of stock master a generation can hold, and the newest one chosen.
#include "maintenance/BackupGenerations.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>

#include "datastore/masters/LibDm.h"
#include "maintenance/BackupFixture.h"
#include "platform/DateTime.h"

namespace {

// Builds small backup folders on disk, reads each with ReadBackupGeneration and checks the text
// BackupGenerationText makes of the result; the choice of the newest runs on a hand-filled list
// without files. File times decide much of what is checked, so a file is written first and stamped
// by SetTime last, because a later write would move its modification time again. SetTime has to
// open the file to stamp it, and that open creates a missing file, so call it only for files that
// exist.
void SetTime(const QString& path, const QDateTime& at) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(f.setFileTime(at, QFileDevice::FileModificationTime));
}

class BackupGenerationsTest : public BackupTest {
 protected:
  // A stock master file with Rows rows.
  void WriteMaster(const QString& path, int rows) {
    TClientDataSet cds;
    cds.FieldDefs() = KzFieldDefs();
    cds.CreateDataSet();
    for (int i = 0; i < rows; ++i) {
      cds.Append();
      cds.Fields(0)->SetAsString(QString::number(i));
      cds.Post();
    }
    cds.SaveToFile(path);
  }
};

TEST_F(BackupGenerationsTest, StateTextByTheStockMasterItHolds) {
  struct TCase {
    const char* Name;
    int Rows;  // -1 no file, -2 a damaged file
    const char* State;
  };
  const TCase cases[] = {
      {"a master with records", 3, "　　正常　"},
      {"a master that cannot be opened", -2, "　　件数不明"},
      {"no master", -1, "　　----"},
      {"an empty master", 0, "　　破損の可能性"},
  };
  const QDateTime at(QDate(2026, 3, 4), QTime(5, 6, 7));
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const QString folder = Home.Path() + "BackUp3/";
    // Emptied for each case, or the damaged Cd.db of the second case would still lie here when the
    // third one tests a folder without a master.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    if (c.Rows >= 0) WriteMaster(folder + "Cd.db", c.Rows);
    if (c.Rows == -2) Write(folder + "Cd.db", "not a table");
    // Left out at -1, since the open in SetTime would create an empty Cd.db and the case would no
    // longer be about a missing one.
    if (c.Rows != -1) SetTime(folder + "Cd.db", at);
    const TBackupGeneration g = ReadBackupGeneration(3, folder);
    const QString text = BackupGenerationText(g);
    EXPECT_TRUE(text.startsWith("バックアップ－3　　")) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8(c.State))) << text.toStdString();
    if (c.Rows == 3) EXPECT_TRUE(text.endsWith("　　正常　2026/03/04 05:06:07　3 Rec")) << text.toStdString();
    if (c.Rows == -1) EXPECT_TRUE(text.contains("-------------------"));
  }
}

TEST_F(BackupGenerationsTest, TheTradingRecordIsShownButDoesNotDateTheGeneration) {
  const QString folder = Home.Path() + "BackUp0/";
  Write(folder + "DefIni.cht", "[A]\r\n");
  Write(folder + "Trading.db", "x");
  SetTime(folder + "DefIni.cht", QDateTime(QDate(2026, 1, 1), QTime(1, 0)));
  SetTime(folder + "Trading.db", QDateTime(QDate(2026, 2, 2), QTime(2, 0)));
  const TBackupGeneration g = ReadBackupGeneration(0, folder);
  // DefIni.cht dates the generation although Trading.db is a month newer.
  EXPECT_EQ(BackupTimeText(g.Time), "2026/01/01 01:00:00");
  EXPECT_TRUE(BackupGenerationText(g).contains("2026/02/02 02:00:00"));
}

TEST_F(BackupGenerationsTest, TheNewestGenerationIsChosenTheFirstOnATie) {
  std::vector<TBackupGeneration> list(4);
  // With no time set in any entry the answer is -1, not index 0.
  EXPECT_EQ(LatestBackupGeneration(list), -1);
  list[1].Time = 10;
  list[2].Time = 30;
  list[3].Time = 30;
  EXPECT_EQ(LatestBackupGeneration(list), 2);
}

TEST_F(BackupGenerationsTest, AMissingFolderIsNoGeneration) {
  const TBackupGeneration g = ReadBackupGeneration(5, Home.Path() + "BackUp5/");
  EXPECT_FALSE(g.Exists);
  EXPECT_EQ(g.Time, 0);
  EXPECT_TRUE(BackupGenerationText(g).contains("　　----"));
}

}  // namespace
