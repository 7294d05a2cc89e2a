#pragma once
// The twelve column pages of the stock list and what the user does to them:
// picks in the settings grid, the init and clear buttons, header clicks
// (sort states) and header drags (slot swaps). Plain functions of the column
// layout (Columns, ColumnId) and the sort states (ColumnSorts with the
// per-slot statistics here); the main window's handlers forward to them.

#include <QString>
#include <array>

#include "app/columns/ListColumns.h"
#include "datastore/masters/MarketLists.h"
#include "datastore/settings/Settings.h"

// What a sort needs of each slot beyond its state (ColumnSorts[slot]).
struct TColumnSortStat {
  double Mean = 0;
  double Dev = 0;
  int NatDir = 0;  // copied from the column definition at the click
};
extern std::array<TColumnSortStat, ColumnSortCount> ColumnSortStats;

// The page shown (ColumnId), 0 when ColumnId is out of range.
int CurrentColumnPage();

// Clears the sort states and their statistics.
void ResetColumnSorts();

// A pick in the settings grid: item Item (-1 none) of kind Kind's sub-index
// list, named PickedText, in slot Slot (0..11) of page Page. A slot shows one
// kind, so the grid's other rows lose the slot. A name holding "非対応" is
// refused and empties the slot.
struct TColumnPick {
  bool Refused = false;    // beep
  bool WasSorted = false;  // the slot was sorted: re-sort the tree
};
TColumnPick PickColumnSlot(int page, int slot, int kind, int item, const QString& pickedText);

// The sub-index the grid shows in row Kind of slot column Slot of Page (-1
// for none): the slot's own sub-index in its kind's row only.
int ColumnGridValue(int page, int slot, int kind);

// The init and clear buttons: every page to its default (then the current
// page is the one selected before), the current page to its default, the
// current page empty.
enum class TColumnInit { All, Page, Clear };
void InitColumnPages(TColumnInit what);
// "カラムを初期化します" + two line breaks + "よろしいですか？".
QString ColumnInitQuestion();
// Button captions "%s：初期値" and "%s：クリア" with page letter "A".."L".
QString ColumnInitCaption(int page);
QString ColumnClsCaption(int page);

// A mouse press on header label Slot.
enum class TColumnButton { Left, Right, Middle };
enum class TColumnClickAct { Drag, RangePanel, SortsCleared, SortStepped };
TColumnClickAct ColumnHeaderClick(int slot, TColumnButton button, bool shift, bool ctrl, const TColumnContext& ctx);

// A header label dropped on another: swaps the two slots of the current page;
// the sort states stay with the positions.
void SwapColumnSlots(int a, int b);

// The range panel's title for a header caption: "< %s > 行選択".
QString ColumnRangeTitle(const QString& headerCap);

// Hint of the header labels.
QString ColumnHeaderHint();

// The tint of a sorted slot (the header's sort mark and the cells' fill):
// 0 unsorted; with natural direction 1, 1 ascending and 2 descending;
// otherwise 1 descending and 2 ascending.
int SortTintOf(int slot);

// The current page's slot (kind, sub-index).
TColumnSlot CurrentColumnSlot(int slot);

// Makes Page (0..11) the current page; all sort states are cleared.
void SelectColumnPage(int page);

// The text of the settings grid's cell in row Kind, slot column Slot of
// Page: the name of the slot's sub-index in its kind's row, else empty.
QString ColumnGridText(int page, int slot, int kind, const TColumnContext& ctx);
