#pragma once
// The thumbnail indicator catalogue: the 85 chart items a thumbnail can show,
// as the rows of the thumbnail page's indicator tree (caption, group, item,
// parameter page, the top row a sub-item hangs under), with the run-time
// on-state of each row and the rules the panel applies when it turns the
// rows into the item set of a thumbnail parameter set and back. Plain data
// and functions; the tree itself is the widget half's.
//
// The chart page's indicator panel has a catalogue of its own with another
// layout; these names live in a namespace of their own so both link into
// one program.

#include <QString>
#include <array>
#include <span>

#include "datastore/chartshared/ChartItems.h"

namespace ThumbIndex {

inline constexpr int RowCount = 85;
inline constexpr int GroupCount = 7;
inline constexpr int PageCount = 62;
// The tree's nodes: a node per group and per row.
inline constexpr int NodeCount = GroupCount + RowCount;

struct TTreeItem {
  const char* Cap;        // caption of the tree node (UTF-8)
  int GrpNo;              // group 0..6
  const char* ItemNam;    // the chart item the row switches (case ignored)
  int PageNo;             // parameter page 0..61
  const char* ParentNam;  // empty: a top row; else the item of its top row
  const char* NoCheck;    // non-empty: the node has no check box
  bool HasParent() const { return ParentNam && *ParentNam; }
  bool HasCheck() const { return !NoCheck || !*NoCheck; }
};

std::span<const TTreeItem> TreeItems();
// The seven group captions, index = GrpNo.
const std::array<QString, GroupCount>& TreeGroups();
QString RowCaption(int row);

// The item of a name, case ignored, over chiDvr1..chiKv1; chiNone after the
// message "GetChtOfName(<name>)Error" when none matches.
TChtItem GetChtOfName(const QString& name);

// The rows' on-state: which rows' items the current parameter set shows.
class TTreeRows {
 public:
  // The first row whose item is Name (case ignored), or -1.
  static int RowOfItem(const QString& name);
  // The item name of the first row of Page; empty when no row has it.
  static QString PageItemName(int page);

  bool IsOn(int row) const { return row >= 0 && row < RowCount && On_[size_t(row)]; }
  void SetOn(int row, bool on) {
    if (row >= 0 && row < RowCount) On_[size_t(row)] = on;
  }
  // The first row of item Name gets On; only for Kind "ChtIndex". False
  // (nothing changed) when no row carries the name.
  bool SetOnByName(const QString& kind, const QString& name, bool on);
  void ClearAll() { On_.fill(false); }

  // The rows after an item set: each item's row on when its bit is set.
  void FromItems(const TChtItems& items);
  // A box ticked or unticked on Row: its on-state, and the two stochastics
  // exclude each other. Returns the other row that was turned off, or -1.
  int CheckRow(int row, bool on);

 private:
  std::array<bool, RowCount> On_{};
};

// The item set the rows make (every item of an on row), with the newly added
// main bar kind keeping its place alone among the eight exclusive ones (the
// first of them, in the fixed order, that is on now and was off in Old).
TChtItems StoreItems(const TChtItems& old, const TTreeRows& rows);
// Whether any of the eight main bar kinds differs between the two sets.
bool MainKindsDiffer(const TChtItems& a, const TChtItems& b);

// The expand button's state over the tree: Groups open roots (of 7),
// Parents every node with children, ParentsOpen those open. 2 when every
// group and at least half of the other parents are open, 1 when every group
// is, else 0.
int TreeState(int groupsOpen, int parents, int parentsOpen);

// The value-line mode after a press of its button: 0, 1, 2, 3, 0 ...
int NextValHLine(int mode);

// The period typed into the period combo: 1..30000, else 0 (ignored).
int PeriodOfText(const QString& text);

// The moving-average kind combos: the stored kind (0, 1, 4) as the combo's
// item (-1 leaves the combo as it is) and back (-1 leaves the field).
int MaKindToIndex(int kind);
int MaIndexToKind(int index);

}  // namespace ThumbIndex
