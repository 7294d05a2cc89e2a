// The price file editor: a typed date that does not exist cancels the
// row's edit, "前" and "後" on the third of five rows, a copied row, the
// switch of bar kind, the file deleted when left empty, and a value typed
// into a cell that shows at once.
#include "maintenanceui/KBMasterF.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <map>

#include "controls/KvInputHelpers.h"
#include "controls/datagrids/KvDBGrid.h"
#include "maintenance/PriceFilesFixture.h"
#include "platform/ClientDataSet.h"

namespace {

const QString Code = QStringLiteral("7203");
const int D1 = DayOf(2024, 3, 4);

class KBMasterFTest : public PriceFilesTest {
 protected:
  void SetUp() override {
    PriceFilesTest::SetUp();
    WebDmF = Dm.get();
    std::vector<TBarRow> rows;
    for (int i = 0; i < 5; ++i) rows.push_back({double(D1 + i), 10.0 + i, 10.0 + i, 10.0 + i, 10.0 + i, 1});
    Write(Code, "d", rows);
    Write(Code, "w", {{double(D1), 1, 1, 1, 1, 1}});
  }
  void TearDown() override { WebDmF = nullptr; }
};

TEST_F(KBMasterFTest, ADateThatDoesNotExistCancelsTheEdit) {
  TKBMasterF form(Code, chtDay);
  ASSERT_TRUE(form.cdsKabu->Active());
  EXPECT_EQ(form.RecCntL->text(), QStringLiteral("5 Records"));
  form.cdsKabu->SetRecNo(2);
  form.dbgKabu->SetEditText(0, 1, QStringLiteral("2024/02/30"));
  EXPECT_EQ(form.cdsKabu->State(), TDataSetState::dsBrowse);
  EXPECT_EQ(form.dbgKabu->GetEditText(0, 1), QStringLiteral("2024/03/05"));
  form.dbgKabu->SetEditText(0, 1, QStringLiteral("2024/02/29"));
  form.cdsKabu->Post();
  EXPECT_TRUE(form.Dirty);
  form.CloseKabu();
  const auto rows = Read(Code, "d");
  EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const TBarRow& r) { return r.Dt == DayOf(2024, 2, 29); }));
  EXPECT_FALSE(std::any_of(rows.begin(), rows.end(), [](const TBarRow& r) { return r.Dt == D1 + 1; }));
}

TEST_F(KBMasterFTest, BeforeAndAfterTheThirdRowAndARowCopy) {
  for (const bool after : {false, true}) {
    SetUp();
    TKBMasterF form(Code, chtDay);
    form.Ask = [](const QString&) { return true; };
    form.cdsKabu->SetRecNo(3);
    form.DelBeforeAfter(after);
    const auto rows = Read(Code, "d");  // saved at once
    ASSERT_EQ(rows.size(), 2u) << after;
    EXPECT_EQ(rows[0].Dt, after ? D1 : D1 + 3) << after;
  }
  TKBMasterF form(Code, chtDay);
  form.GyoCopy();
  form.CloseKabu();
  const auto rows = Read(Code, "d");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1].Dt, rows[2].Dt);
}

TEST_F(KBMasterFTest, SwitchingTheKindLeavesInputModeAndAnEmptiedFileGoes) {
  TKBMasterF form(Code, chtDay);
  form.Ask = [](const QString&) { return true; };
  form.SetInputMode(true);
  form.rdoStyle[2]->click();  // weekly
  EXPECT_FALSE(form.chkShowEditor->isChecked());
  EXPECT_EQ(form.Ext, QStringLiteral("w"));
  EXPECT_EQ(form.cdsKabu->RecordCount(), 1);
  form.DelBeforeAfter(false);
  form.CloseKabu();
  EXPECT_FALSE(QFile::exists(Path(Code, "w")));
  EXPECT_TRUE(form.OpenKabu(Code));
  EXPECT_TRUE(QFile::exists(Path(Code, "w"))) << "opened again: a new empty file";
}

// Enter moves on to the next cell of the row, which stays in edit: the
// confirmed cell shows the typed value at once, not only when the row is left.
TEST_F(KBMasterFTest, AnEnteredCellShowsItsNewValueAtOnce) {
  TKBMasterF form(Code, chtDay);
  form.Ask = [](const QString&) { return false; };
  kvtest::ShowActive(&form);
  QTest::mouseClick(form.chkShowEditor, Qt::LeftButton);
  ASSERT_TRUE(form.chkShowEditor->isChecked());
  TKvDBGrid* grid = form.dbgKabu;
  // The close ("終　値") of the first row.
  const QRect cell = grid->CellRect(4, 0).translated(-grid->viewport()->pos());
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
  QApplication::processEvents();
  QWidget* editor = QApplication::focusWidget();
  ASSERT_NE(editor, nullptr);
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  kvtest::Type(editor, QStringLiteral("1234"));
  kvtest::Key(editor, Qt::Key_Return);
  QApplication::processEvents();
  ASSERT_EQ(form.cdsKabu->State(), TDataSetState::dsEdit) << "the row is still being edited";

  // What each row's close cell shows when the grid paints.
  std::map<int, QString> shown;
  const TKvDBGrid::TDrawTextEvent draw = grid->OnDrawSingle;
  grid->OnDrawSingle = [&shown, draw, grid](QObject* s, int col, TRowCollect& rc, TAlignment& a, QString& text) {
    draw(s, col, rc, a, text);
    if (col == 4 && grid->DrawDataSet()) shown[grid->DrawDataSet()->RecNo()] = text;
  };
  QImage image(grid->viewport()->size(), QImage::Format_ARGB32);
  grid->viewport()->render(&image);
  EXPECT_EQ(shown[1], QStringLiteral("1,234"));
  EXPECT_EQ(shown[2], QStringLiteral("11")) << "the other rows show their own values";

  form.reject();
  EXPECT_DOUBLE_EQ(Read(Code, "d")[0].Ed, 1234) << "the value is kept";
}

}  // namespace
