// The stock-code master editor and its CSV dialog on a fixture master: the
// item filter, the input row's checked edits, the grid's direct code edit,
// the search box, the CSV export and import, and the save on closing.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "common/SettingsGuard.h"
#include "components/WidgetLink.h"
#include "controls/datagrids/KvDBGrid.h"
#include "controls/grid/KvGrid.h"
#include "datastore/masters/LoadSave.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"
#include "maintenance/MasterFixture.h"
#include "maintenanceui/CdMasterF.h"
#include "maintenanceui/CdPortF.h"
#include "platform/TextCodec.h"

namespace {

// Records every box and answers Yes (or No).
struct TBoxes : TWidgetLink {
  QStringList Shown;
  // Read on each call, so one test can refuse the first question and accept the second just by
  // flipping this between two clicks.
  bool Yes = true;
  // Returns at once instead of opening a dialog, so no test waits for a user. The question's text
  // is kept for checking.
  int ShowMsgDlg(const QString& msg, TMsgDlgType, TMsgDlgButtons, TMsgDlgBtn, QWidget*) override {
    Shown << msg;
    return Yes ? mrYes : mrNo;
  }
  int SysModalMsgBox(const QString& text, const QString& caption, unsigned) override {
    // Caption and text are joined by a colon so that one string checks both, as in "情報:「2
    // 銘柄」をエクスポートしました". Questions recorded by ShowMsgDlg carry no such prefix.
    Shown << caption + u':' + text;
    return 1;
  }
};

// Counts the requests to rebuild the stock tree. An edit alone must leave the count at 0; only
// closing the form raises it.
struct TTree : TStockChoiceLink {
  int Rebuilds = 0;
  void CdsCdToVTree() override { ++Rebuilds; }
};

class CdMasterFTest : public MasterTest {
 protected:
  // The order matters: the master gets its file name inside the test's home folder and both links
  // are in place before the form is built, so whatever the form does while opening already meets
  // the test doubles.
  void SetUp() override {
    MasterTest::SetUp();
    QDir().mkpath(Home.Path() + "Dat");
    Lib->cdsCd->SetFileName(Home.Path() + "Dat/Cd.db");
    // Taken before SetWidgetLink replaces the link, because TearDown puts this pointer back.
    Previous = &WidgetLink();
    SetWidgetLink(&Boxes);
    SetStockChoiceLink(&Tree);
    Form = std::make_unique<TCdMasterF>();
  }
  void TearDown() override {
    // The form goes first, while Boxes and Tree are still linked. Both links point at members of
    // this fixture, so they must be undone before the fixture itself is destroyed.
    Form.reset();
    SetStockChoiceLink(nullptr);
    SetWidgetLink(Previous);
    MasterTest::TearDown();
  }
  // Reads the form's own dataset by row index, in its current order and under the item filter, so
  // it gives the rows the user sees and not the whole master.
  QStringList GridCodes() {
    QStringList codes;
    TClientDataSet& c = Form->cdsCd;
    for (int i = 0; i < c.RecordCount(); ++i) codes << c.TextAt(i, c.FieldByName("Cd")->Index());
    return codes;
  }
  // Row 1 of kvgCd is the input row. Both overloads go by column name, so the tests don't depend
  // on the column order there.
  void Cell(const char* name, const QString& text) { Form->kvgCd->SetCellByName(QString::fromLatin1(name), 1, text); }
  QString Cell(const char* name) const { return Form->kvgCd->GetCellByName(QString::fromLatin1(name), 1).toString(); }
  // The master file as saved.
  QString Saved(const QString& code, const char* field) const {
    TClientDataSet file;
    file.LoadFromFile(Home.Path() + "Dat/Cd.db");
    if (!file.Locate("Cd", code)) return "<none>";
    return file.FieldByName(field)->AsString();
  }

  TSettingsGuard Settings;
  TBoxes Boxes;
  TTree Tree;
  TWidgetLink* Previous = nullptr;
  // Declared last, so it would also be destroyed before Boxes and Tree, which it calls through the
  // links.
  std::unique_ptr<TCdMasterF> Form;
};

TEST_F(CdMasterFTest, OpensOnTheNikkeiItemWithTheFirstRowInTheInputRow) {
  EXPECT_EQ(Form->KnSjOpIndex(), 1);
  EXPECT_EQ(GridCodes(), (QStringList{"1332", "7203"}));
  EXPECT_EQ(Form->HintHL->text(), " ＜日経２２５＞ 2 銘柄　(ごみ箱 0)　");
  EXPECT_EQ(Cell("Cd"), "1332");
  EXPECT_EQ(Cell("Nam"), "日本水産");
  EXPECT_EQ(Cell("KnDsp"), "国内株式");
  // The cell shows the stored character together with its caption. Only the character reaches the
  // file, as the change test below checks.
  EXPECT_EQ(Cell("Tpx"), "1:大型株");
  EXPECT_EQ(Form->LstGss->currentItem()->text(), "水産・農林業");
}

TEST_F(CdMasterFTest, HangSengColumnOnlyForHongKongItems) {
  const int hsi = 12;
  for (int item : {15, 16, 17}) {
    Form->SetKnSjOpIndex(item);
    Form->SetKnSjOp();
    // Of the three items only 17 may hide the column; 15 and 16 must both show it.
    EXPECT_EQ(Form->dbgCd->isColumnHidden(hsi), item == 17) << item;
  }
  // The loop leaves the form on item 17, so this checks that item's filter.
  EXPECT_EQ(GridCodes(), QStringList{"600000.SS"});
}

TEST_F(CdMasterFTest, ChangeFromTheInputRowIsSavedOnClosingAndTheTreeRebuilt) {
  // Fills the input row from the master, so the test needs to overwrite only the two cells it
  // changes.
  Form->ShowCd("7203", true, false);
  Cell("Nam", "トヨタ");
  Cell("Tpx", "2:中型株");
  Form->btnEditClick(caChange);
  EXPECT_EQ(Form->StatusBar->text(), "修正しました");
  EXPECT_EQ(Form->MsgL->text(), "7203：修正");
  EXPECT_EQ(Value("7203", TCdField::Nam), "トヨタ") << "the master under the stock tree sees it at once";
  // The edit has already reached the shared master, yet the tree must wait: the rebuild belongs to
  // closing, once for all the edits made.
  EXPECT_EQ(Tree.Rebuilds, 0);
  // Closes the form without a modal loop. This is the step that writes the file and asks for the
  // rebuild.
  Form->done(QDialog::Accepted);
  EXPECT_EQ(Tree.Rebuilds, 1);
  EXPECT_EQ(Saved("7203", "Nam"), "トヨタ");
  // The input row held "2:中型株"; the part from the colon on is dropped when the field is stored.
  EXPECT_EQ(Saved("7203", "Tpx"), "2");
}

TEST_F(CdMasterFTest, GroupIndexChangeOffersTheGroupTitle) {
  Form->ShowCd("_1", true, false);
  // A copy, because the title is compared after the refused change and is overwritten by the
  // accepted one.
  const QString title = GrpTitle[1];
  Cell("Nam", "新グループ");
  Boxes.Yes = false;
  Form->btnEditClick(caChange);
  ASSERT_EQ(Boxes.Shown.size(), 1);
  EXPECT_EQ(Boxes.Shown.front(), "グループ名称は「" + title + "」です\n\n「新グループ」へ修正しますか？");
  EXPECT_EQ(GrpTitle[1], title);
  Boxes.Yes = true;
  // The input row still holds the new name after the refusal, so the same press asks again and
  // this time goes through.
  Form->btnEditClick(caChange);
  EXPECT_EQ(GrpTitle[1], "新グループ");
  EXPECT_EQ(Value("_1", TCdField::Nam), "新グループ");
}

TEST_F(CdMasterFTest, ChangeOfAnUnknownCodeIsCancelled) {
  Cell("Cd", "9999");
  Cell("Nam", "名");
  const int rows = Rows();
  // A change needs an existing row. 9999 is not in the master, so the press must end as a cancel
  // and must not turn into an add.
  Form->btnEditClick(caChange);
  EXPECT_EQ(Form->StatusBar->text(), "キャンセルしました");
  EXPECT_EQ(Form->MsgL->text(), "9999：キャンセル");
  EXPECT_EQ(Rows(), rows);
}

TEST_F(CdMasterFTest, RefusedAddLeavesTheMasterAndSaysWhy) {
  const int rows = Rows();
  // One code for each kind of refusal: a device name reserved by Windows, two texts with path
  // separators, and "ibm", which differs only in case from the IBM already in the master. Codes
  // become parts of file names, hence the first three.
  for (const char* code : {"con", "../x", "a/b", "ibm"}) {
    Cell("Cd", code);
    Cell("Nam", "名");
    Form->btnEditClick(caAdd);
    EXPECT_FALSE(Form->StatusBar->text().isEmpty()) << code;
    // Messages of finished actions end in "しました", such as "修正しました", so a refusal has to show some
    // other text and not just any text.
    EXPECT_FALSE(Form->StatusBar->text().endsWith("しました")) << code;
  }
  EXPECT_EQ(Rows(), rows);
  Form->done(QDialog::Accepted);
  // SetUp only names this file and never writes it, so its existence would mean that closing saved
  // an unchanged master.
  EXPECT_FALSE(QFile::exists(Home.Path() + "Dat/Cd.db")) << "nothing changed, nothing saved";
  EXPECT_FALSE(QFile::exists(Home.Path() + "x")) << "no file outside the data folder";
}

TEST_F(CdMasterFTest, DeleteAsksFirstAndNoKeepsTheRow) {
  Form->ShowCd("7203", true, false);
  Boxes.Yes = false;
  Form->btnEditClick(caDelete);
  ASSERT_EQ(Boxes.Shown.size(), 1);
  EXPECT_EQ(Boxes.Shown.front(), "銘柄「7203：トヨタ自動車」を削除しますか？");
  // Answering No leaves the status bar empty, unlike a change of an unknown code, which reports a
  // cancel.
  EXPECT_EQ(Form->StatusBar->text(), "");
  EXPECT_EQ(Value("7203", TCdField::Nam), "トヨタ自動車");
  Boxes.Yes = true;
  Form->btnEditClick(caDelete);
  EXPECT_EQ(Value("7203", TCdField::Nam), "<none>");
  EXPECT_EQ(Rows(), 10) << "the confirmed row alone, however the grid moved";
  // The deleted stock was the one on display, so its name must give way to the placeholder.
  EXPECT_EQ(Form->NamL->text(), "***");
}

TEST_F(CdMasterFTest, DirectCodeEditInTheGridPassesTheSameCheck) {
  Form->chkGrid->setChecked(true);
  // setChecked does not emit clicked() in Qt, so the handler is called by hand to switch the grid
  // to direct editing.
  Form->chkGridClick();
  ASSERT_TRUE(Form->cdsCd.Locate("Cd", "1332"));
  // Locate moved only the dataset. The grid has to follow before a cell is edited, or the edit
  // could land on another row.
  Form->dbgCd->SyncFromDataSet();
  // RecNo counts from 1 and the grid rows from 0: a stock at record 1 is edited in row 0.
  const int row = Form->cdsCd.RecNo() - 1;
  // A path, a reserved device name and a code that another row already uses. Each must leave 1332
  // in place and give a reason in the status bar.
  for (const char* code : {"../X", "PRN", "7203"}) {
    Form->dbgCd->SetEditText(4, row, code);
    EXPECT_EQ(Form->cdsCd.FieldByName("Cd")->AsString(), "1332") << code;
    EXPECT_FALSE(Form->StatusBar->text().isEmpty()) << code;
  }
  Form->dbgCd->SetEditText(4, row, "1333");
  EXPECT_EQ(Form->cdsCd.FieldByName("Cd")->AsString(), "1333");
  // Column 6 is N225 here, as column 4 above is Cd. The first character of "3:小型株" is "3", which
  // is no valid flag, so the field must end as "0".
  Form->dbgCd->SetEditText(6, row, "3:小型株");
  EXPECT_EQ(Form->cdsCd.FieldByName("N225")->AsString(), "0") << "a flag keeps only an allowed first character";
  Form->done(QDialog::Accepted);
  EXPECT_EQ(Saved("1333", "Nam"), "日本水産") << "a direct edit is saved on closing";
  // The edit renames the row: the old code must be gone from the file, not kept beside 1333.
  EXPECT_EQ(Saved("1332", "Nam"), "<none>");
}

TEST_F(CdMasterFTest, SearchBoxFindsByCodeAndByNameAndStepsCodes) {
  // Typed in lower case on purpose: the search must still find IBM.
  Form->cmbCd->setEditText("ibm");
  Form->cmbCdEnter();
  EXPECT_EQ(Form->NamL->text(), "ＩＢＭ");
  EXPECT_EQ(Form->KnSjOpIndex(), 30) << "index membership first";
  EXPECT_EQ(Cell("Cd"), "IBM");

  Form->cmbCd->setEditText("日本");
  Form->cmbCdEnter();
  EXPECT_EQ(Form->cmbCd->currentText(), "1332") << "one match shows it";
  Form->cmbCd->setEditText("日");
  Form->cmbCdEnter();
  EXPECT_EQ(Form->cmbCd->count(), 4);
  // Several names match, so the list is filled with 4 entries for the user to choose from. The
  // popup is put away and the choice is handed to the close-up handler directly; itemText(1) is
  // the second entry.
  Form->cmbCd->hidePopup();
  Form->cmbCdCloseUp(Form->cmbCd->itemText(1));
  EXPECT_EQ(Form->NamL->text(), "日立製作所");

  // A code that is not registered goes into the input row with an empty name, ready for an add.
  Form->cmbCd->setEditText("9998");
  Form->cmbCdEnter();
  EXPECT_EQ(Form->NamL->text(), "登録なし、必要なら[新規登録]して下さい");
  EXPECT_EQ(Cell("Cd"), "9998");
  EXPECT_EQ(Cell("Nam"), "");

  Form->cmbCd->setEditText("6502");
  // The key goes to the line edit, where it would arrive in an editable combo box. Up steps from
  // 6502 to 6501 and shows that stock at once, with no call of cmbCdEnter.
  QTest::keyClick(Form->cmbCd->lineEdit(), Qt::Key_Up);
  EXPECT_EQ(Form->cmbCd->currentText(), "6501");
  EXPECT_EQ(Form->NamL->text(), "日立製作所");
}

TEST_F(CdMasterFTest, CsvExportAndImportThroughTheDialog) {
  const QString path = Home.Path() + "master.csv";
  {
    TCdPortF port(Form.get(), true, "日経２２５");
    EXPECT_EQ(port.windowTitle(), "銘柄マスタ「日経２２５」の「エクスポート」");
    // The extension decides whether the dialog can run: .xls keeps the button disabled, .csv
    // enables it.
    port.FNameE->setText(Home.Path() + "master.xls");
    EXPECT_FALSE(port.btnDo->isEnabled());
    port.FNameE->setText(path);
    ASSERT_TRUE(port.btnDo->isEnabled());
    port.btnDoClick();
  }
  EXPECT_EQ(CdPortFile, path);
  ASSERT_EQ(Boxes.Shown.size(), 1);
  EXPECT_EQ(Boxes.Shown.back(), "情報:「2 銘柄」をエクスポートしました");
  // The file ends with a line end, so splitting leaves an empty last element: header + 2 rows + 1
  // empty = 4. Joining the list again below restores that final line end.
  QStringList lines = FromSjis(ReadFileBytes(path)).split("\r\n");
  EXPECT_EQ(lines.size(), 4) << "header, two rows, the last line end";

  // Tests the clean-up on import: the quotes and the full-width space must both vanish, so the
  // name comes back as 日本水産.
  lines[1].replace("日本水産", "\"日本　水産\"");
  lines.insert(2, "A0,P1,,,CON,名,0,0,0,0,0,0,0,0");
  // Also inserted at index 2, so it lands before the CON row. The file now runs header, 1332,
  // ../x, CON, 7203: two good rows around two that must fail.
  lines.insert(2, "A0,P1,,,../x,名,0,0,0,0,0,0,0,0");
  WriteFileBytes(path, ToSjis(lines.join("\r\n")));
  {
    TCdPortF port(Form.get(), false, "日経２２５");
    port.FNameE->setText(path);
    ASSERT_TRUE(port.btnDo->isEnabled());
    port.btnDoClick();
    EXPECT_EQ(port.ErrM->toPlainText().split('\n').size(), 5) << port.ErrM->toPlainText().toStdString();
    // A refused row is listed with its text as it stood in the file.
    EXPECT_TRUE(port.ErrM->toPlainText().contains("A0,P1,,,../x,名,0,0,0,0,0,0,0,0\n"));
  }
  // Of the 4 data rows, 1332 and 7203 count as imported, and ../x and CON as failed.
  EXPECT_EQ(Boxes.Shown.back(), "情報:「2 銘柄」をインポートしました\n\n「2 銘柄」を失敗しました");
  EXPECT_EQ(Value("1332", TCdField::Nam), "日本水産");
  EXPECT_EQ(GridCodes(), (QStringList{"1332", "7203"})) << "the item filter is back";
  // This marks the master as having something to save.
  EXPECT_TRUE(Form->Changed);

  WriteFileBytes(path, QByteArray());
  // Cleared so that the check for silence below sees only what the next import shows.
  Boxes.Shown.clear();
  {
    TCdPortF port(Form.get(), false, "日経２２５");
    port.FNameE->setText(path);
    port.btnDoClick();
  }
  EXPECT_TRUE(Boxes.Shown.isEmpty()) << "an empty file shows no box";

  // A header without rows differs from an empty file: the import runs and reports 0 imported and 0
  // failed.
  WriteFileBytes(path, ToSjis(lines.front() + "\r\n"));
  {
    TCdPortF port(Form.get(), false, "日経２２５");
    port.FNameE->setText(path);
    port.btnDoClick();
  }
  EXPECT_EQ(Boxes.Shown, QStringList{"情報:「0 銘柄」をインポートしました\n\n「0 銘柄」を失敗しました"});
}

}  // namespace
