/*
 * Checks the window that maintains the account master. It takes no data as an argument, yet works
 * on the account table of the data module, so that module has to exist and be filled before the
 * form is made. Button actions change the table in memory, refresh the grid and leave their
 * outcome in the status line; closing the form writes the file and lifts the range on the table.
 */
#include "tradingui/MasterF.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTemporaryDir>
#include <memory>

#include "common/SettingsGuard.h"
#include "components/ErrorReport.h"
#include "controls/edits/KvMaskEdit.h"
#include "controls/grid/KvGrid.h"
#include "datastore/masters/LibDm.h"
#include "datastore/settings/Settings.h"
#include "platform/ClientDataSet.h"
#include "trading/AccountMaster.h"

namespace {

class MasterFTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Dm = std::make_unique<TLibDmF>();
    // The file lies in a temporary folder, so closing the form in a test writes there.
    Dm->cdsKz->SetFileName(Dir.filePath(QStringLiteral("Kz.db")));
    Dm->cdsKz->CreateDataSet();
    Dm->cdsKz->SetIndexFieldNames(QStringLiteral("Kz"));
    for (const char* kz : {"0", "1", "3"}) {
      Dm->cdsKz->Append();
      Dm->cdsKz->FieldByName(QStringLiteral("Kz"))->SetAsString(QLatin1String(kz));
      Dm->cdsKz->FieldByName(QStringLiteral("Nam"))->SetAsString(QStringLiteral("口座%1").arg(QLatin1String(kz)));
      Dm->cdsKz->Post();
    }
    Dm->cdsTr->CreateDataSet();
    Form = std::make_unique<TMasterF>();
    // Records the question and answers yes. A form that a test makes anew does not have this hook,
    // so set it again before an action that asks.
    Form->Ask = [this](const QString& q) {
      Asked << q;
      return true;
    };
  }
  void Fill(const QString& kz, const QString& nam) {
    Form->KzE->SetValue(kz);
    Form->KzNamE->SetValue(nam);
  }
  TSettingsGuard Guard;
  QTemporaryDir Dir;
  std::unique_ptr<TLibDmF> Dm;
  std::unique_ptr<TMasterF> Form;
  QStringList Asked;
};

TEST_F(MasterFTest, OnlyTheUsersAccountsOutsideMaintenance) {
  EXPECT_EQ(Form->kvgKz->GetCellByName(QStringLiteral("Kz"), 1).toString(), QStringLiteral("1"));
  EXPECT_EQ(Form->kvgKz->GetCellByName(QStringLiteral("Kz"), 2).toString(), QStringLiteral("3"));
  // Of the three stored rows only 1 and 3 are listed; the row with code 0 is held back.
  EXPECT_TRUE(Form->kvgKz->GetCellByName(QStringLiteral("Kz"), 3).toString().isEmpty());
  EXPECT_FALSE(Form->btnEdit->isEnabled());
}

TEST_F(MasterFTest, AddRenameAndDeleteThroughTheButtons) {
  Fill(QStringLiteral("5"), QStringLiteral("E証券"));
  Form->KzBtnClick(TKzAction::Add);
  EXPECT_EQ(Form->StatusL->text(), QStringLiteral("新規追加しました"));
  EXPECT_EQ(Form->kvgKz->GetCellByName(QStringLiteral("Kz"), 3).toString(), QStringLiteral("5"));
  EXPECT_TRUE(Dm->KzDirty);

  Form->KzRowClick(2);
  EXPECT_EQ(Form->SrcKzE->text(), QStringLiteral("3"));
  EXPECT_TRUE(Form->btnEdit->isEnabled());
  // SrcKzE still says 3, so the correction becomes a rename from 3 to 4 and needs the rename
  // question.
  Form->KzE->SetValue(QStringLiteral("4"));
  Form->KzBtnClick(TKzAction::Correct);
  EXPECT_EQ(Asked.last(), KzRenameQuestion());
  EXPECT_EQ(Form->StatusL->text(), QStringLiteral("修正しました"));
  EXPECT_EQ(Form->kvgKz->GetCellByName(QStringLiteral("Kz"), 2).toString(), QStringLiteral("4"));

  Form->KzRowClick(1);
  Form->KzBtnClick(TKzAction::Delete);
  EXPECT_EQ(Asked.last(), QStringLiteral("コード[1]マスタを「削除」しますか？"));
  EXPECT_EQ(Form->StatusL->text(), QStringLiteral("削除しました"));
  // With 1 gone, the remaining accounts move up one row.
  EXPECT_EQ(Form->kvgKz->GetCellByName(QStringLiteral("Kz"), 1).toString(), QStringLiteral("4"));

  // Closing writes Kz.db with every row, the all-accounts row included.
  Form->done(QDialog::Accepted);
  EXPECT_FALSE(Dm->KzDirty);
  TClientDataSet back;
  back.LoadFromFile(Dir.filePath(QStringLiteral("Kz.db")));
  // Rows 0, 4 and 5: three at the start, one added, one deleted.
  EXPECT_EQ(back.RecordCount(), 3);
}

TEST_F(MasterFTest, RefusalsSayWhyInTheStatusLine) {
  // Code 0 is also in use, so the range check has to come before the duplicate check for this
  // message to appear.
  Fill(QStringLiteral("0"), QStringLiteral("x"));
  Form->KzBtnClick(TKzAction::Add);
  EXPECT_EQ(Form->StatusL->text(), QStringLiteral("口座コードは[1]～[9]です"));
  Fill(QStringLiteral("3"), QStringLiteral("x"));
  Form->KzBtnClick(TKzAction::Add);
  EXPECT_EQ(Form->StatusL->text(), QStringLiteral("このコードは「既に使用」されているので新規追加できません"));
  // Code 7 is valid and free, which leaves the name as the only fault: a single space counts as
  // blank.
  Fill(QStringLiteral("7"), QStringLiteral(" "));
  Form->KzBtnClick(TKzAction::Add);
  EXPECT_EQ(Form->StatusL->text(), QStringLiteral("口座名が空白です"));
}

TEST_F(MasterFTest, CompositeNameResetAndClosingLiftsTheRange) {
  PlKzNamB = QStringLiteral("外国株まとめ");
  // The form is made again so that it picks up the name set above. The new form is built before
  // the old one is destroyed.
  Form = std::make_unique<TMasterF>();
  EXPECT_EQ(Form->sgPlKzNam->GetCellByName(QStringLiteral("Nam"), 2).toString(), QStringLiteral("外国株まとめ"));
  Form->ResetPlKzNam(2);
  EXPECT_EQ(PlKzNamB, QStringLiteral("ユーザ２"));
  EXPECT_TRUE(Form->NamesChanged);
  Form->done(QDialog::Accepted);
  EXPECT_FALSE(Dm->cdsKz->Filtered());
  // All three rows count again, including the one the form had hidden.
  EXPECT_EQ(Dm->cdsKz->RecordCount(), 3);
}

TEST_F(MasterFTest, MaintenanceModeShowsEveryAccount) {
  Form.reset();
  DebugMode = true;
  Form = std::make_unique<TMasterF>();
  // The mode can be switched off at once because the form reads it while being built. The flag is
  // global, so it must not stay on for later tests.
  DebugMode = false;
  EXPECT_EQ(Form->kvgKz->GetCellByName(QStringLiteral("Kz"), 1).toString(), QStringLiteral("0"));
}

}  // namespace
