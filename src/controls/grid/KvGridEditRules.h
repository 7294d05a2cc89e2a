#pragma once
// The editable grid's editing and navigation rules that need no widget: the
// edit text and masks of a cell's type, the pick list's height, choice and
// width, where a drop-down goes on the screen, the pick list's incremental
// search, and the cell the Enter key walks to.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

#include "controls/grid/KvGridColumns.h"

// Navigation keeps to the index range the windows use.
inline constexpr int kMaxNavIndex = 255;

class TKvGridModel;

// ---- texts and masks ---------------------------------------------------------

// The edit text of a cell value: numbers and dates in EditMask or their
// default edit form, Booleans "1" or "0", texts as they are; empty for an
// empty value.
QString GridEditText(const QVariant& value, TDatType datType, const QString& editMask);
// The mask the in-place editor types through: EditMask, else the type's own
// for dates, times, date-times and texts (none for texts). Numbers and
// Booleans get none, except for the key filter (ForKeyFilter), which reads
// the number's form ("0", "0.00") for its decimal point.
QString GridEditMask(TDatType datType, const QString& editMask, bool forKeyFilter);
// The number of decimals a number mask asks for (characters after its first ".").
int MaskDecimals(const QString& mask);

// ---- drop-down lists -------------------------------------------------------------

// The pick list's height: as many items as it holds, at most Rows, and a
// two-pixel frame above and below.
int PickListHeight(int itemCount, int rows, int itemHeight);
// The item a drop-down selects for the editor's text: the equal one, else the
// first that contains it; -1 for an empty text or no match.
int PickListMatch(const QStringList& items, const QString& text);
// The list width of a DropDownWidth setting: 1..9 spans the current column and
// that many to its right (each width + 1, existing columns only); 10 or more
// is pixels; 0 keeps EditorWidth.
int DropDownListWidth(int setting, int editorWidth, int col, const std::vector<int>& colWidths);
// Where a drop-down of Size goes under an editor (its screen rectangle): at its
// bottom-left, moved left to stay on Screen, above the editor when it would
// pass the bottom of WorkArea.
QPoint DropDownPosition(const QRect& editorOnScreen, const QSize& size, const QRect& workArea);

// Typing in a pick list: characters collect into a search text, which starts
// afresh after two seconds without a key; Backspace and Escape clear it.
class TIncrementalSearch {
 public:
  // Clock answers milliseconds; a default one reads the steady clock.
  explicit TIncrementalSearch(std::function<qint64()> clock = {});
  // Takes a typed character and answers the index of the first item starting
  // with the search text (-1 when none); Consumed is false for a key the
  // search ignores.
  int Key(QChar ch, const QStringList& items, bool* consumed = nullptr);
  QString Text() const { return Text_; }

 private:
  std::function<qint64()> Clock_;
  QString Text_;
  qint64 Last_ = 0;
};

// ---- navigation ----------------------------------------------------------------

// The edit style of a cell as the editor sees it: read-only when locked.
TEditStyle EffectiveEditStyle(const TKvGridModel& m, int col, int row);

// Where the Enter walk from (Col, Row) ends: a cell, or leaving the grid
// forward or backward, or nowhere (no enterable cell at all).
struct TEnterTarget {
  enum TKind { Cell, LeaveNext, LeavePrev, None } Kind = None;
  int Col = -1, Row = -1;
};
// Direction 1 forward, 2 backward. TabStop tells the columns Enter may enter.
TEnterTarget FindEnterTarget(const TKvGridModel& m, int col, int row, int direction,
                             const std::function<bool(int col)>& tabStop);
// The first cell Enter can edit, ignoring locks and fixed data rows; false
// when there is none.
bool FindFirstEditable(const TKvGridModel& m, const std::function<bool(int col)>& tabStop, int& col, int& row);
