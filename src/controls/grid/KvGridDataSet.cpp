// Filling the editable grid from a dataset by field names.

#include "components/Dialogs.h"
#include "controls/grid/KvGrid.h"
#include "controls/grid/KvInplaceEdit.h"
#include "platform/ClientDataSet.h"

int TKvGrid::LoadFromDataSet(TClientDataSet* dataSet) {
  if (!dataSet || !dataSet->Active()) return 0;
  QStringList names;
  for (int c = 0; c < ColCount(); ++c) {
    if (!Columns(c).RaCellName().trimmed().isEmpty()) names << Columns(c).RaCellName();
    if (!Columns(c).RbCellName().trimmed().isEmpty()) names << Columns(c).RbCellName();
  }
  for (const TMem& m : ColuMem())
    if (!m.CellName.trimmed().isEmpty()) names << m.CellName;

  // The grid is not cleared: fields that are null or missing keep the cells as they were.
  int row = 0;
  for (; !dataSet->Eof(); dataSet->Next()) {
    if (row >= GetMaxRowEx()) {
      ShowMsg(QStringLiteral("プログラムのエラーが発生しました  (Over MaxRowEx)\r\n\r\n") + GridName() +
                  QStringLiteral(".MaxRow = ") + QString::number(row) +
                  QStringLiteral("\r\n\r\n上行の内容を開発元へ連絡して下さい"),
              mtError, {mbYes});
      row = 0;
      break;
    }
    ++row;
    for (const QString& name : names) {
      const TField* field = dataSet->FindField(name);
      if (field && !field->IsNull()) SetCellByName(name, row, field->Value());
    }
  }
  RefreshEditor();
  return row;
}
