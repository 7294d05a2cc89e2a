// The backup of the stock groups and its restore over the data module's
// stock master, in a temporary program folder: the copy and the titles
// file, membership brought back, and a missing or damaged copy that leaves
// the master as it was.
#include "screening/GroupBackup.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "GroupMaster.h"
#include "common/TestSupport.h"
#include "datastore/files/DataFolders.h"
#include "datastore/masters/LibDm.h"
#include "datastore/masters/LoadSave.h"
#include "platform/TextCodec.h"

namespace {

// Gives each test its own program folder with a three-row stock master, stored on disk and opened
// through the data module, and runs the group backup and restore on it. An edit posted by SetGrp
// lives in the open table until something stores it, so the tests look at both sides: the bytes of
// the master file and the rows of the table. Restores are judged by their result code, by the
// message and by what is left in the file, the table and its sort order.
class GrpBackupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Replaces the wait between retries with nothing, so that a retried file operation does not
    // slow the tests.
    SetRetryWait([](int) {});
    QDir().mkpath(GetLocalDatDir());
    // Both folders have to exist before the master is saved into them below.
    QDir().mkpath(GetSampleDir());
    auto master = MakeGrpMaster({{"0000", "", "0"}, {"7203", "12", "0"}, {"6758", "2", "1"}});
    master->SaveToFile(CdMasterFileName());
    master->SaveToFile(GetSampleFileName(QStringLiteral("Cd")));
    ASSERT_TRUE(OpenCds(*Dm.cdsCd, CdMasterFileName(), QStringLiteral("Cd"), false));
    Dm.cdsCd_CloseOpen();
  }
  // The wait hook is not a member of the fixture and would stay in place for later tests, so it is
  // reset here.
  void TearDown() override { SetRetryWait({}); }

  static QStringList Titles() {
    QStringList t;
    for (int i = 1; i <= 79; ++i) t << QStringLiteral("題%1").arg(i);
    return t;
  }
  // Posts the change without storing the file. The code must exist in the master, and the cursor
  // stays on its row.
  void SetGrp(const char* code, const char* grp) {
    ASSERT_TRUE(Dm.cdsCd->Locate(QStringLiteral("Cd"), QString::fromLatin1(code)));
    Dm.cdsCd->Edit();
    Dm.cdsCd->FieldByName(QStringLiteral("Grp"))->SetAsString(QString::fromLatin1(grp));
    Dm.cdsCd->Post();
  }

  // Members are built in this order and destroyed in reverse, so the temporary folder is there
  // before the data module and outlasts it.
  TScopedProgramFolder Folder;
  TLibDmF Dm;
};

TEST_F(GrpBackupTest, BackupHoldsWhatWasPostedAndSeventyNineShiftJisLines) {
  SetGrp("6758", "23");  // posted, not stored yet
  QString err;
  // The backup stores the pending edit first: afterwards the table is no longer dirty, and master
  // file and copy are the same bytes.
  ASSERT_TRUE(BackupGrpMaster(Titles(), err)) << err.toStdString();
  EXPECT_FALSE(Dm.CdDirty);
  EXPECT_EQ(ReadFileBytes(GrpBkMasterFileName()), ReadFileBytes(CdMasterFileName()));
  EXPECT_TRUE(GrpBkMasterFileName().endsWith(QStringLiteral("Dat/Cd.GrpBk")));
  // Loading the copy into a separate table proves that the 23 comes from the file and not from the
  // open master.
  TClientDataSet copy;
  copy.LoadFromFile(GrpBkMasterFileName());
  EXPECT_EQ(GrpOf(copy, QStringLiteral("6758")), QStringLiteral("23"));

  const QByteArray text = ReadFileBytes(GrpBkTitleFileName());
  // As many line ends as titles means the last line is closed too. Reading back must still give 79
  // titles, without an empty one at the end.
  EXPECT_EQ(text.count("\r\n"), 79);
  EXPECT_FALSE(text.contains("\n\n"));
  EXPECT_TRUE(text.startsWith(ToSjis(QStringLiteral("題1\r\n題2\r\n"))));
  EXPECT_EQ(ReadGrpBkTitles(GrpBkTitleFileName()), Titles());
}

TEST_F(GrpBackupTest, RestoreBringsMembershipBackAndKeepsTheOrder) {
  QString err;
  ASSERT_TRUE(BackupGrpMaster(Titles(), err));
  SetGrp("7203", "");
  SetGrp("6758", "9");
  // A sort order set before the restore has to survive the closing and reopening of the table.
  Dm.cdsCd->SetIndexFieldNames(QStringLiteral("Grp;Cd"));
  EXPECT_EQ(RestoreGrpMaster(GrpBkMasterFileName(), err), TGrpRestore::Done) << err.toStdString();
  ASSERT_TRUE(Dm.cdsCd->Active());
  EXPECT_EQ(Dm.cdsCd->IndexFieldNames(), QStringLiteral("Grp;Cd"));
  // Group 12 was emptied after the backup and returns; 6758 likewise goes from 9 back to 2.
  EXPECT_EQ(GrpOf(*Dm.cdsCd, QStringLiteral("7203")), QStringLiteral("12"));
  EXPECT_EQ(GrpOf(*Dm.cdsCd, QStringLiteral("6758")), QStringLiteral("2"));
  EXPECT_TRUE(Dm.cdsCd_->Active()) << "the look-up cursor is rebuilt";
  EXPECT_EQ(ReadFileBytes(CdMasterFileName()), ReadFileBytes(GrpBkMasterFileName()));
}

TEST_F(GrpBackupTest, MissingOrDamagedCopyLeavesTheMasterAsItWas) {
  SetGrp("7203", "5");  // posted in the dialog, not stored
  // Taken after the edit, yet it still holds the old group, because posting does not write the
  // file.
  const QByteArray before = ReadFileBytes(CdMasterFileName());
  QString err;
  EXPECT_EQ(RestoreGrpMaster(GrpBkMasterFileName(), err), TGrpRestore::Missing);

  TClientDataSet other;
  other.FieldDefs() = {{"Code", TFieldType::ftString, 10}};
  // A readable table, but with a Code field where the master has Cd, so it is refused for its
  // fields and not for its bytes.
  other.CreateDataSet();
  const QString otherFile = GetLocalDatDir() + QStringLiteral("other.db");
  other.SaveToFile(otherFile);
  const struct {
    const char* Name;
    QByteArray Bytes;
  } cases[] = {
      {"not a table", QByteArray("these are not the bytes of a table")},
      {"cut short", before.left(before.size() / 2)},
      {"a table without the master's fields", ReadFileBytes(otherFile)},
      {"empty", QByteArray()},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(WriteFileBytes(GrpBkMasterFileName(), c.Bytes));
    // The message is shared by the loop; without clearing it, the text of one case could satisfy
    // the check of the next.
    err.clear();
    EXPECT_EQ(RestoreGrpMaster(GrpBkMasterFileName(), err), TGrpRestore::Damaged) << c.Name;
    EXPECT_TRUE(err.contains(QStringLiteral("壊れています"))) << c.Name;
    EXPECT_EQ(ReadFileBytes(CdMasterFileName()), before) << c.Name;
    EXPECT_EQ(GrpOf(*Dm.cdsCd, QStringLiteral("7203")), QStringLiteral("5")) << c.Name << ": the posted edit stays";
    // Still dirty, so the edit remains waiting to be stored after the refusal.
    EXPECT_TRUE(Dm.CdDirty) << c.Name;
  }
}

// A copy of another layout that the conversion does not take in: the master
// file goes back byte for byte and the master is open again with its rows.
TEST_F(GrpBackupTest, CopyThatCannotBeTakenInPutsTheMasterBack) {
  TClientDataSet old;
  // Unlike the table with only a Code field, this one has Cd, Nam and Grp. It is not reported as
  // Damaged, and the attempt ends as Failed.
  old.FieldDefs() = {{"Cd", TFieldType::ftString, 10},
                     {"Nam", TFieldType::ftString, 50},
                     {"Grp", TFieldType::ftString, 80},
                     {"Dust", TFieldType::ftString, 1}};
  old.CreateDataSet();
  old.Append();
  old.FieldByName(QStringLiteral("Cd"))->SetAsString(QStringLiteral("1111"));
  old.Post();
  old.SaveToFile(GrpBkMasterFileName());
  const QByteArray before = ReadFileBytes(CdMasterFileName());
  Dm.cdsCd->SetIndexFieldNames(QStringLiteral("Grp;Cd"));
  QString err;
  EXPECT_EQ(RestoreGrpMaster(GrpBkMasterFileName(), err), TGrpRestore::Failed);
  EXPECT_FALSE(err.isEmpty());
  EXPECT_EQ(ReadFileBytes(CdMasterFileName()), before);
  ASSERT_TRUE(Dm.cdsCd->Active());
  EXPECT_EQ(Dm.cdsCd->IndexFieldNames(), QStringLiteral("Grp;Cd"));
  EXPECT_EQ(GrpOf(*Dm.cdsCd, QStringLiteral("7203")), QStringLiteral("12"));
  // The three rows from SetUp are back, and row 1111 of the copy has not slipped in.
  EXPECT_EQ(Dm.cdsCd->RecordCount(), 3);
}

TEST_F(GrpBackupTest, ShortTitlesFileGivesTheLinesItHas) {
  // The blank line in the middle must stay as an empty title, or the titles after it would move up
  // by one group. The last line counts although no line end closes it.
  ASSERT_TRUE(WriteFileBytes(GrpBkTitleFileName(), ToSjis(QStringLiteral("持ち株\r\n\r\n注目"))));
  EXPECT_EQ(ReadGrpBkTitles(GrpBkTitleFileName()),
            QStringList({QStringLiteral("持ち株"), QString(), QStringLiteral("注目")}));
  EXPECT_TRUE(ReadGrpBkTitles(GetLocalDatDir() + QStringLiteral("none.txt")).isEmpty());
}

}  // namespace
