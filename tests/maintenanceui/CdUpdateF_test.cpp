// The master update window: the start-up conversion runs it by itself and
// closes with the run's answer; the module's master is read again after.
#include "maintenanceui/CdUpdateF.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>

#include "components/Dialogs.h"
#include "datastore/files/DataFolders.h"
#include "datastore/masters/LoadSave.h"
#include "maintenance/MasterFixture.h"

namespace {

class CdUpdateFTest : public MasterTest {
 protected:
  void SetUp() override {
    MasterTest::SetUp();
    const QString sample = GetSampleFileName(QStringLiteral("Cd"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(sample).path()));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(CdMasterFileName()).path()));
    // Saved before ZZZZ is added, so the sample lacks that stock while the user's master has it.
    // The order creates the very difference that the update must carry over; swapped, the test
    // would prove nothing.
    Lib->cdsCd->SaveToFile(sample);
    AddRow({"B0", "NY", "", "", "ZZZZ", "利用者の銘柄", "000000000"});
    Lib->cdsCd->SaveToFile(CdMasterFileName());
    // Opens the master from the file just written, so each test starts from what is on disk.
    ASSERT_TRUE(OpenCds(*Lib->cdsCd, CdMasterFileName(), QStringLiteral("Cd"), false));
  }
};

TEST_F(CdUpdateFTest, TheAutomaticRunStartsByItselfAndClosesWithOk) {
  EXPECT_EQ(ShowCdUpdateAuto(1), mrOk);
  ASSERT_TRUE(Lib->cdsCd->Active()) << "the master is read again";
  EXPECT_EQ(Lib->cdsCd->IndexFieldNames(), QStringLiteral("Cd"));
  EXPECT_EQ(Value(QStringLiteral("ZZZZ"), TCdField::Nam), QStringLiteral("利用者の銘柄")) << "carried over";
  EXPECT_TRUE(QFileInfo::exists(QFileInfo(CdMasterFileName()).path() + QStringLiteral("/Cd.bak")));
}

TEST_F(CdUpdateFTest, AFailedAutomaticRunClosesWithNo) {
  // Without the sample the run has nothing to update from, so it must fail and leave the user's
  // own stock readable.
  ASSERT_TRUE(QFile::remove(GetSampleFileName(QStringLiteral("Cd"))));
  const int result = ShowCdUpdateAuto(1);
  EXPECT_EQ(result, mrNo);
  EXPECT_EQ(Value(QStringLiteral("ZZZZ"), TCdField::Nam), QStringLiteral("利用者の銘柄")) << "the master as it was";
}

TEST_F(CdUpdateFTest, AUserRunReportsAndEnablesCopy) {
  TCdUpdateF form;
  form.show();
  // Called on a window that is merely shown, not run modally, so its report and buttons can still
  // be examined after the run.
  form.btnDoClick(false);
  EXPECT_TRUE(form.btnCopy->isEnabled());
  EXPECT_TRUE(form.MsgM->toPlainText().contains(QStringLiteral("[ ZZZZ：利用者の銘柄 ] を「旧マスタから引継ぎ」しました")));
  EXPECT_TRUE(form.btnClose->isEnabled());
  // Tells the rest of the program that the master has changed.
  EXPECT_TRUE(Lib->CdDirty);
}

}  // namespace
