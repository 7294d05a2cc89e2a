// The automatic-restore window: the generations listed with the newest
// selected, and the current generation changed only by a restore that was
// carried out.
#include "maintenanceui/AutoRestore.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QDateTime>
#include <QFile>
#include <QRadioButton>
#include <QTest>

#include "controls/grid/KvGrid.h"
#include "datastore/files/DataFolders.h"
#include "maintenance/BackupFixture.h"
#include "maintenanceui/BackupItemGrid.h"

namespace {

// The data folder holds files tagged "cur", and generations 1 and 4 hold files tagged "gen1" and
// "gen4"; the other generations are empty. The tests select a generation, tick items in the grid
// and run the restore, then look at the files, the dialog result and AutoBackNo, which lives
// outside the window.
class AutoRestoreTest : public BackupTest {
 protected:
  void SetUp() override {
    BackupTest::SetUp();
    WriteItems(Dat, "cur", Home.Path());
    for (int no : {1, 4}) {
      WriteItems(GenerationFolder(no), "gen" + QByteArray::number(no), GenerationFolder(no));
      for (const char* name : {"Ruvelo.ini", "Cd.db", "DefIni.cht", "UserScr.cht"}) {
        QFile f(GenerationFolder(no) + name);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // The generation's number becomes the day of May, so 4 is newer than 1 and the expected
        // dates are fixed. The file must be open for its time to be set.
        f.setFileTime(QDateTime(QDate(2026, 5, no), QTime(12, 0)), QFileDevice::FileModificationTime);
      }
    }
    Form = std::make_unique<TAutoRestoreF>();
    // Closing and reloading the masters is emptied, so a restore here comes down to its work on
    // the files.
    Form->KBBackRestore.Hooks.CloseMasters = [] {};
    Form->KBBackRestore.Hooks.LoadAll = [] {};
    // Comes last, because the list is built from the files and times written above.
    Form->FillGenerations();
  }
  std::unique_ptr<TAutoRestoreF> Form;
};

TEST_F(AutoRestoreTest, ListsTenGenerationsWithTheNewestSelected) {
  EXPECT_EQ(Form->BackNoGroup->buttons().size(), 10);
  EXPECT_EQ(Form->Selected(), 4);
  EXPECT_TRUE(Form->BackNoGroup->button(4)->text().startsWith("バックアップ－4　　2026/05/04 12:00:00"));
  // A generation without files still gets its button, with dashes in place of the dates.
  EXPECT_TRUE(Form->BackNoGroup->button(0)->text().contains("-------------------　　-------------------　　----"));
  // Nothing is ticked at the start, so a restore test has to tick its items itself.
  for (bool ticked : BackupGridItems(*Form->kvgTarget)) EXPECT_FALSE(ticked);
}

TEST_F(AutoRestoreTest, OnlyACarriedOutRestoreMakesTheGenerationCurrent) {
  // 7 is neither of the filled generations, so any change to the current one shows.
  AutoBackNo = 7;
  Form->BackNoGroup->button(1)->setChecked(true);
  SetBackupGridItem(*Form->kvgTarget, biCd, true);
  // With the question declined, both the number and the file must stay. The same window is then
  // used again with yes, so the answer is the one thing that differs.
  Boxes.Answer = mrNo;
  Form->btnDoExecute();
  EXPECT_EQ(AutoBackNo, 7);
  EXPECT_EQ(TagOf(Dat + "Cd.db"), "cur:Cd.db");
  Boxes.Answer = mrYes;
  Form->btnDoExecute();
  EXPECT_EQ(AutoBackNo, 1);
  EXPECT_EQ(TagOf(Dat + "Cd.db"), "gen1:Cd.db");
  EXPECT_EQ(Form->result(), QDialog::Accepted);
}

TEST_F(AutoRestoreTest, AFailedRestoreLeavesTheGenerationOrder) {
  AutoBackNo = 7;
  Form->BackNoGroup->button(4)->setChecked(true);
  SetBackupGridItem(*Form->kvgTarget, biKz, true);
  // Replaces the copying of single files with one that fails and touches nothing.
  Form->KBBackRestore.CopyOne = [](const QString&, const QString&, QString*) { return false; };
  Form->btnDoExecute();
  EXPECT_EQ(AutoBackNo, 7);
  EXPECT_NE(Form->result(), QDialog::Accepted);
}

// A generation whose stock master was cut to half: the restore clicked in
// the window is refused by name, the user's master stays, and the
// generation order is not changed.
TEST_F(AutoRestoreTest, ADamagedGenerationIsRefusedByName) {
  AutoBackNo = 7;
  const QString cd = GenerationFolder(1) + "Cd.db";
  const QByteArray bytes = ReadFileBytes(cd);
  ASSERT_TRUE(WriteFileBytes(cd, bytes.left(bytes.size() / 2)));
  // Covers the whole data folder, not just the stock master, so a partly done restore would be
  // noticed.
  const TFolderPicture before = PictureOf(Dat);
  Form->show();
  QTest::mouseClick(Form->BackNoGroup->button(1), Qt::LeftButton);
  SetBackupGridItem(*Form->kvgTarget, biCd, true);
  Boxes.Answer = mrYes;
  QTest::mouseClick(Form->btnDo, Qt::LeftButton);
  EXPECT_EQ(PictureOf(Dat), before);
  EXPECT_EQ(AutoBackNo, 7);
  EXPECT_NE(Form->result(), QDialog::Accepted);
  ASSERT_FALSE(Boxes.Shown.isEmpty());
  EXPECT_TRUE(Boxes.Shown.last().contains("「" + cd + "」は読み込めないため")) << Boxes.Shown.last().toStdString();
}

}  // namespace
