#pragma once
// The item grid of the backup, restore and automatic-restore windows: a
// tick, the file and what it holds, one row per backup item.

#include <array>

#include "maintenance/KBBackRestore.h"

class TKvGrid;

// Columns, titles and rows of the grid.
void SetupBackupGrid(TKvGrid& grid);
// Writes the file and text of every row; with CheckAll every row is ticked,
// else none. Repaints.
void FillBackupGrid(TKvGrid& grid, bool checkAll);
// The ticks, row by row.
std::array<bool, biCount> BackupGridItems(const TKvGrid& grid);
void SetBackupGridItem(TKvGrid& grid, TBackupItem item, bool ticked);
