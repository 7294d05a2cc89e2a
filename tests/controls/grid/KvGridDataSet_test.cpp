/*
 * Loads TClientDataSet records into a TKvGrid and checks which cells and hidden values receive
 * them. Fields are matched to columns and hidden values by name, starting at the dataset's current
 * record and filling the grid from its first logical row. The result is the number of records
 * loaded, or zero when they do not fit or there is no open dataset.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include "../components/ModalCloser.h"
#include "controls/grid/KvGrid.h"
#include "platform/ClientDataSet.h"

namespace {

// A dataset of Count records: Code "C<n>", Qty n * 10, Memo null on even records.
void Fill(TClientDataSet& ds, int count) {
  ds.FieldDefs().Add("Code", TFieldType::ftString, 10);
  ds.FieldDefs().Add("Qty", TFieldType::ftInteger);
  ds.FieldDefs().Add("Memo", TFieldType::ftString, 20);
  ds.FieldDefs().Add("Hidden", TFieldType::ftString, 10);
  ds.CreateDataSet();
  for (int n = 1; n <= count; ++n) {
    ds.Append();
    ds.FieldByName("Code")->SetAsString(QString("C%1").arg(n));
    ds.FieldByName("Qty")->SetAsInteger(n * 10);
    if (n % 2) ds.FieldByName("Memo")->SetAsString(QString("m%1").arg(n));
    ds.FieldByName("Hidden")->SetAsString(QString("h%1").arg(n));
    ds.Post();
  }
  // Appending leaves the cursor on the last record, and loading begins at the current one, so
  // without this rewind a load would take a single record.
  ds.First();
}

// A single-line grid of 10 logical rows: Code and Qty on line A, Memo on line
// B of the Code column (a cell only in two-line grids), and a hidden Hidden.
class KvGridLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    G.setObjectName("grdList");
    G.SetRowSplit(rsSingle);
    // One heading row plus the ten logical rows.
    G.SetRowCount(11);
    G.Columns(1).SetRaCellName("Code");
    G.Columns(1).SetRbCellName("Memo");
    G.Columns(2).SetRaCellName("Qty");
    G.Columns(2).SetRaDataType(dtInteger);
    G.Columns(3).SetRaCellName("Memo");
    G.SetColuMem({TMem{"Hidden", dtString}, TMem{"Memo", dtString}});
  }
  TKvGrid G;
};

TEST_F(KvGridLoad, FillsFromTheCurrentRecordByName) {
  TClientDataSet ds(nullptr, "cds");
  Fill(ds, 5);
  ds.Next();
  ds.Next();  // the third record
  // Grid row 2 will receive record 4, whose Memo is null, so this text must survive the load.
  G.SetCellVar(3, 2, "old");
  EXPECT_EQ(G.LoadFromDataSet(&ds), 3);
  EXPECT_TRUE(ds.Eof());
  EXPECT_EQ(G.GetCellA(1, 1).toString(), "C3");
  // Record 3 goes to row 1, so row 3 holds record 5 with Qty 5 * 10.
  EXPECT_EQ(G.GetCellA(2, 3), QVariant(50));
  EXPECT_EQ(G.GetMemByName("Hidden", 2).toString(), "h4");
  EXPECT_EQ(G.GetCellA(3, 1).toString(), "m3");
  EXPECT_EQ(G.GetCellA(3, 2).toString(), "old") << "a null field leaves its cell";
  EXPECT_EQ(G.GetCellA(1, 4).toString(), "") << "rows after the last record keep theirs";
}

TEST_F(KvGridLoad, ALineBNameOfASingleLineGridReachesOnlyItsHiddenValue) {
  // Takes Memo away from column 3, leaving only the line B name of column 1 and the hidden value
  // to match that field.
  G.Columns(3).SetRaCellName("Other");
  TClientDataSet ds(nullptr, "cds");
  Fill(ds, 1);
  G.LoadFromDataSet(&ds);
  EXPECT_EQ(G.GetMemByName("Memo", 1).toString(), "m1");
  EXPECT_EQ(G.GetCellA(1, 1).toString(), "C1");  // not overwritten by Memo
  // Physical row 2 is the next logical row here, so a line B value written there would land in
  // another record's row.
  EXPECT_EQ(G.GetCellA(1, 2).toString(), "");
}

TEST_F(KvGridLoad, MoreRecordsThanRowsReportTheGridAndAnswerZero) {
  TClientDataSet exact(nullptr, "cds");
  Fill(exact, 10);
  EXPECT_EQ(G.LoadFromDataSet(&exact), 10);

  TClientDataSet over(nullptr, "cds2");
  Fill(over, 11);
  QString text;
  // Must be set up before the load, because the modal dialog blocks inside it until the button is
  // clicked.
  OnNextModal([&](QDialog* dlg) {
    for (QLabel* l : dlg->findChildren<QLabel*>()) text += l->text();
    dlg->findChild<QPushButton*>("Yes")->click();
  });
  EXPECT_EQ(G.LoadFromDataSet(&over), 0);
  EXPECT_TRUE(text.contains("プログラムのエラーが発生しました  (Over MaxRowEx)")) << text.toStdString();
  EXPECT_TRUE(text.contains("grdList.MaxRow = 10")) << text.toStdString();
  EXPECT_TRUE(text.contains("上行の内容を開発元へ連絡して下さい"));
  // The overflow does not empty the grid: the last row still has its record although the result is
  // zero.
  EXPECT_EQ(G.GetCellA(1, 10).toString(), "C10");

  // This dataset is never created, so it stays closed.
  TClientDataSet closed(nullptr, "cds3");
  EXPECT_EQ(G.LoadFromDataSet(&closed), 0);
  EXPECT_EQ(G.LoadFromDataSet(nullptr), 0);
}

}  // namespace
