/*
 * Builds and reads the item grid shared by the backup and restore windows. Item i of TBackupItem
 * sits in row i + 1 below the title row, and the functions here depend on that offset.
 */
#include "maintenanceui/BackupItemGrid.h"

#include "controls/grid/KvGrid.h"

void SetupBackupGrid(TKvGrid& grid) {
  grid.SetRowSplit(rsSingle);
  grid.SetColCount(3);
  grid.SetFixedCols(0);
  grid.SetFixedRows(1);
  // One title row plus one row for each item.
  grid.SetRowCount(1 + biCount);
  // Without goEditing the check column could not be ticked, while the other two columns are kept
  // read-only by their edit style.
  grid.SetOptions(grid.Options() | goEditing);
  const struct {
    const char* Name;
    const char* Title;
    int Width;
    TEditStyle Style;
    TDatType Type;
  } columns[] = {{"Check", "項目", 40, esCheck, dtBoolean},
                 {"File", "ファイル", 190, esReadOnly, dtString},
                 {"Text", "内　　容", 270, esReadOnly, dtString}};
  for (int c = 0; c < 3; ++c) {
    TColumn& col = grid.Columns(c);
    col.SetFxTitle(QString::fromUtf8(columns[c].Title));
    col.SetFxAlignment(taCenter);
    col.SetWidth(columns[c].Width);
    col.SetRaCellName(QString::fromUtf8(columns[c].Name));
    col.SetRaEditStyle(columns[c].Style);
    col.SetRaDataType(columns[c].Type);
  }
  grid.Columns(0).SetRaAlignment(taCenter);
  // Room for the title row, the biCount item rows and one spare row.
  grid.setMinimumHeight(grid.DefaultRowHeight() * (2 + biCount));
}

void FillBackupGrid(TKvGrid& grid, bool checkAll) {
  const auto& rows = BackupItemRows();
  for (int i = 0; i < biCount; ++i) {
    grid.SetCellByName(QStringLiteral("File"), i + 1, QString::fromUtf8(rows[static_cast<size_t>(i)].File));
    grid.SetCellByName(QStringLiteral("Text"), i + 1, QString::fromUtf8(rows[static_cast<size_t>(i)].Text));
    grid.SetCellByName(QStringLiteral("Check"), i + 1, checkAll);
  }
  grid.viewport()->update();
}

std::array<bool, biCount> BackupGridItems(const TKvGrid& grid) {
  // The array starts out all false and is then filled from rows 1 to biCount.
  std::array<bool, biCount> items{};
  for (int i = 0; i < biCount; ++i)
    items[static_cast<size_t>(i)] = grid.GetCellByName(QStringLiteral("Check"), i + 1).toBool();
  return items;
}

void SetBackupGridItem(TKvGrid& grid, TBackupItem item, bool ticked) {
  grid.SetCellByName(QStringLiteral("Check"), static_cast<int>(item) + 1, ticked);
}
