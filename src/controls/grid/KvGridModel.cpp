/*
 * Holds the grid's cells and hidden values in two flat vectors, Cells_ and Mems_, laid out column
 * after column, and works out what each cell stores, shows and merges with. Rows are addressed
 * physically or as logical rows counted from 1 below the fixed rows; with rsDouble a logical row
 * covers a line A and a line B, and the row mapping functions convert. Value writes convert to the
 * column's type before they touch a cell. Inserting, deleting, moving and sorting rows rest on
 * saving and restoring whole logical rows, so values, colours, locks and hidden values travel
 * together.
 */
#include "controls/grid/KvGridModel.h"

#include <QMetaType>
#include <algorithm>
#include <numeric>

#include "components/ErrorReport.h"
#include "components/numbers/NumberFormat.h"
#include "platform/Fonts.h"

namespace {

// The plain text form of a value, as the "unchanged" test of a write compares it.
QString TextForm(const QVariant& v) {
  if (VarIsEmpty(v)) return {};
  // Currency is a custom metatype with no constant to use in the switch, so it is tested before
  // it.
  if (v.metaType() == QMetaType::fromType<Currency>()) return CurrToStr(v.value<Currency>());
  switch (v.metaType().id()) {
    case QMetaType::Bool:
      return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
      return FloatToStr(v.toDouble());
    default:
      return v.toString();
  }
}

// Conversion of a written value: an empty one to the type's empty value, anything
// else as a typed text (raises EConvertError).
QVariant ConvertForStore(const QVariant& v, TDatType t) {
  // An empty value skips the text conversion, so clearing a number or date cell does not depend on
  // an empty text being parseable.
  if (VarIsEmpty(v)) return VarToDataType(v, t);
  // A money value has no text of its own in a QVariant: it goes by its text form.
  if (v.metaType() == QMetaType::fromType<Currency>()) return TextToDataType(TextForm(v), t);
  return TextToDataType(v, t);
}

// Ordering of two typed values of one type: negative, zero or positive.
int CompareTyped(const QVariant& a, const QVariant& b, TDatType t) {
  // Comparing instead of subtracting avoids overflow when two 64-bit values lie far apart.
  auto sign = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
  switch (t) {
    case dtBoolean:
      return sign(int(a.toBool()), int(b.toBool()));
    case dtInteger:
    case dtDate:
      return sign(a.toLongLong(), b.toLongLong());
    case dtCurrency:
      // Money is ordered by its raw value, without a detour through double that could round large
      // amounts together.
      return sign(a.value<Currency>().Raw(), b.value<Currency>().Raw());
    case dtIntCurr:
    case dtTime:
    case dtDateTime:
      return sign(a.toDouble(), b.toDouble());
    case dtString:
    case dtMemo:
      return a.toString().compare(b.toString());
  }
  // A type outside the list makes every pair equal, so a stable sort by it leaves the rows in
  // their order.
  return 0;
}

// Cell() returns a reference, so it needs an object that outlives the call to stand for a position
// outside the grid.
const TCell kBlankCell{};

}  // namespace

// One logical row's content: per data column line A and B cells, and the hidden
// values of both physical rows.
struct TKvGridModel::TRowContent {
  // Indexed by column minus FixedCols_, so fixed columns are not part of a row's content. B and
  // MemB stay empty when the row has no second line.
  std::vector<TCell> A, B;
  std::vector<QVariant> MemA, MemB;
};

// The sizes go through the setters so that columns and stores exist before Columns(0) is touched.
// Its width and merging are then written straight to the fields, which raises no width event.
TKvGridModel::TKvGridModel() : Font_(MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 9)) {
  SetColCount(5);
  SetRowCount(21);
  Columns(0).RowCollect_ = rcCollect;
  Columns(0).Width_ = 19;
}

TKvGridModel::~TKvGridModel() = default;

// ---- shape --------------------------------------------------------------------

void TKvGridModel::ResizeStores(int cols, int rows) {
  // A cell sits at column * row count + row, so a new row count moves nearly all of them: with 21
  // rows cell (2, 3) is at 45, with 10 rows at 23. The overlap is therefore copied cell by cell,
  // and ColCount_ and RowCount_ must keep their old values until the copying is done.
  std::vector<TCell> cells(size_t(cols) * rows);
  std::vector<QVariant> mems(size_t(ColuMem_.size()) * rows);
  for (int c = 0; c < std::min(cols, ColCount_); ++c)
    for (int r = 0; r < std::min(rows, RowCount_); ++r) cells[size_t(c) * rows + r] = Cells_[size_t(c) * RowCount_ + r];
  // Hidden values are carried over only if the old store has the size that ColuMem_ and RowCount_
  // imply; otherwise the old index could run past its end.
  if (Mems_.size() == size_t(ColuMem_.size()) * RowCount_)
    for (int m = 0; m < ColuMem_.size(); ++m)
      for (int r = 0; r < std::min(rows, RowCount_); ++r) mems[size_t(m) * rows + r] = Mems_[size_t(m) * RowCount_ + r];
  Cells_ = std::move(cells);
  Mems_ = std::move(mems);
  ColCount_ = cols;
  RowCount_ = rows;
}

void TKvGridModel::SetColCount(int n) {
  // A grid keeps at least one column, so that FixedCols_ can stay below the column count and Col_
  // has a valid place.
  n = std::max(n, 1);
  if (n == ColCount_) return;
  while (int(Columns_.size()) < n) Columns_.push_back(std::make_unique<TColumn>(this, Font_));
  // Shrinking destroys the rightmost columns with their settings; growing has already added
  // columns that start with the grid's font.
  Columns_.resize(n);
  ResizeStores(n, RowCount_);
  FixedCols_ = std::min(FixedCols_, n - 1);
  Col_ = std::clamp(Col_, 0, n - 1);
  ShapeChanged();
  // The data cells are emptied although ResizeStores copied them, so only the fixed cells keep
  // their content. Hidden values survive a change of columns, unlike a change of rows, which calls
  // ClearAll.
  ClearCells();
  if (OnChangeColCount) OnChangeColCount(EventSender(), n);
}

void TKvGridModel::SetRowCount(int n) {
  n = std::max(n, 1);
  if (n == RowCount_) return;
  ResizeStores(ColCount_, n);
  FixedRows_ = std::min(FixedRows_, n - 1);
  Row_ = std::clamp(Row_, 0, n - 1);
  // Zero lifts the limit on used rows, since the old limit was set for another row count.
  MaxUseRowEx_ = 0;
  ShapeChanged();
  ClearAll();
  // The captions are written again because rows that were just added have none, and a caption
  // column that is not fixed was emptied by ClearAll.
  ApplyCaptions();
}

void TKvGridModel::SetFixedCols(int n) {
  n = std::clamp(n, 0, ColCount_ - 1);
  if (n == FixedCols_) return;
  FixedCols_ = n;
  ShapeChanged();
  // Clearing starts at the new FixedCols_, so a column that has just become fixed keeps what its
  // cells held.
  ClearCells();
}

void TKvGridModel::SetFixedRows(int n) {
  n = std::clamp(n, 0, RowCount_ - 1);
  if (n == FixedRows_) return;
  FixedRows_ = n;
  ShapeChanged();
  ClearAll();
}

void TKvGridModel::SetRowSplit(TRowSplit v) {
  // The limit counts logical rows, whose meaning depends on the split, and it is dropped even when
  // the split stays the same. The cells are not cleared: the same physical rows are merely grouped
  // differently.
  MaxUseRowEx_ = 0;
  if (v == RowSplit_) return;
  RowSplit_ = v;
  ShapeChanged();
  InvalidateGrid();
}

void TKvGridModel::SetColuMem(const QList<TMem>& mems) {
  ColuMem_ = mems;
  // The store is rebuilt to match the new list, which discards all earlier hidden values; GetMem
  // and StoreMem index it by that size.
  Mems_.assign(size_t(ColuMem_.size()) * RowCount_, QVariant());
}

void TKvGridModel::ColumnWidthsChanged() {
  ShapeChanged();
  InvalidateGrid();
  // Widths set while the grid is loading redraw it but do not raise the event.
  if (OnColWidthsChange && !Loading_) OnColWidthsChange(EventSender());
}

// ---- grid-wide attributes ----------------------------------------------------------

void TKvGridModel::SetColor(const QColor& c) {
  if (c == Color_) return;
  Color_ = c;
  InvalidateGrid();
}

void TKvGridModel::SetFixedColor(const QColor& c) {
  if (c == FixedColor_) return;
  FixedColor_ = c;
  InvalidateGrid();
}

void TKvGridModel::SetFont(const QFont& f) {
  Font_ = f;
  InvalidateGrid();
}

void TKvGridModel::SetFontColor(const QColor& c) {
  if (c == FontColor_) return;
  FontColor_ = c;
  InvalidateGrid();
}

// Zero or less in MaxUseRowEx_ means no limit, and then the rows the grid can hold count as used.
int TKvGridModel::MaxUseRowEx() const { return MaxUseRowEx_ > 0 ? MaxUseRowEx_ : GetMaxRowEx(); }

void TKvGridModel::SetMaxEnabledRowEx(int n) {
  if (n == MaxEnabledRowEx_) return;
  MaxEnabledRowEx_ = n;
  InvalidateGrid();
}

void TKvGridModel::SetFixDataRowEx(const QStringList& rows) {
  FixDataRowEx_ = rows;
  InvalidateGrid();
}

void TKvGridModel::SetFixDataRow3D(bool v) {
  if (v == FixDataRow3D_) return;
  FixDataRow3D_ = v;
  InvalidateGrid();
}

void TKvGridModel::SetIndicator(bool v) {
  if (v == Indicator_) return;
  Indicator_ = v;
  InvalidateGrid();
}

void TKvGridModel::SetCol0Caption(const QStringList& lines) {
  Col0Caption_ = lines;
  ApplyCaptions();
}

void TKvGridModel::SetCol1Caption(const QStringList& lines) {
  Col1Caption_ = lines;
  ApplyCaptions();
}

void TKvGridModel::SetRow1Caption(const QStringList& lines) {
  Row1Caption_ = lines;
  ApplyCaptions();
}

void TKvGridModel::ApplyCaptions() {
  auto applyCol = [this](int col, const QStringList& lines) {
    if (lines.isEmpty() || col >= ColCount_) return;
    for (int r = FixedRows_ > 0 ? 1 : 0; r < RowCount_; ++r)
      CellRef(col, r).Value = QVariant(r < lines.size() ? lines[r] : QString());
  };
  applyCol(0, Col0Caption_);
  applyCol(1, Col1Caption_);
  // Written last, so in row 1 these texts replace what the column captions have put into columns 0
  // and 1. Columns beyond the list are left alone.
  if (!Row1Caption_.isEmpty() && RowCount_ > 1)
    for (int c = 0; c < std::min<int>(ColCount_, Row1Caption_.size()); ++c) CellRef(c, 1).Value = Row1Caption_[c];
  InvalidateGrid();
}

// ---- row mapping ------------------------------------------------------------------

int TKvGridModel::RowToRowEx(int row) const {
  // With one fixed row and rsDouble, rows 1 and 2 give (1-1+2)/2 = 1 and (2-1+2)/2 = 1, row 3
  // gives 2, and the fixed row 0 gives 0.
  return RowSplit_ == rsSingle ? row - FixedRows_ + 1 : (row - FixedRows_ + 2) / 2;
}

int TKvGridModel::RowExToRow(int rowEx) const {
  // Gives the first physical line of the logical row: with one fixed row and rsDouble, logical row
  // 3 starts at 1 + 6 - 2 = 5 and its line B is row 6. The result is not checked against the grid.
  return RowSplit_ == rsSingle ? rowEx + FixedRows_ - 1 : FixedRows_ + 2 * rowEx - 2;
}

bool TKvGridModel::IsRowA(int row) const { return RowSplit_ == rsSingle || (row - FixedRows_) % 2 == 0; }

int TKvGridModel::GetMaxRowEx() const {
  // An unpaired last line is not counted: 22 rows with one fixed leave 21 lines, which make 10
  // double rows.
  return RowSplit_ == rsSingle ? RowCount_ - FixedRows_ : (RowCount_ - FixedRows_) / 2;
}

QString TKvGridModel::GetCurCellName() const {
  if (Col_ < 0 || Col_ >= ColCount_) return {};
  return IsRowA(Row_) ? Columns(Col_).RaCellName() : Columns(Col_).RbCellName();
}

int TKvGridModel::LastRowOf(int rowEx) const { return RowExToRow(rowEx) + (RowSplit_ == rsDouble ? 1 : 0); }

bool TKvGridModel::IsBeyondMaxUse(int row) const { return MaxUseRowEx_ > 0 && row > LastRowOf(MaxUseRowEx_); }

// A negative limit disables nothing, while 0 disables all data rows, as they count from 1.
bool TKvGridModel::IsDisabledRow(int row) const { return MaxEnabledRowEx_ >= 0 && RowToRowEx(row) > MaxEnabledRowEx_; }

bool TKvGridModel::IsFixDataRow(int row) const {
  const int rowEx = RowToRowEx(row);
  for (const QString& line : FixDataRowEx_) {
    bool ok = false;
    const int n = line.trimmed().toInt(&ok);
    // A line that is not a number counts as -1, which no data row can have.
    if ((ok ? n : -1) == rowEx) return true;
  }
  return false;
}

// ---- cells --------------------------------------------------------------------------

TCell& TKvGridModel::CellRef(int col, int row) { return Cells_[size_t(col) * RowCount_ + row]; }

// The index is not checked, so mem and the physical row must already be in range. Each physical
// row has its own hidden values, also when two of them form one logical row.
QVariant& TKvGridModel::MemRef(int mem, int row) { return Mems_[size_t(mem) * RowCount_ + row]; }

const TCell& TKvGridModel::Cell(int col, int row) const {
  // A position outside the grid reads as a blank cell, so readers need no check of their own. The
  // reference points into Cells_ and does not survive a resize.
  return IsValidCell(col, row) ? Cells_[size_t(col) * RowCount_ + row] : kBlankCell;
}

TColumnsEx TKvGridModel::GetCellAttrs(int col, int row) const {
  // Built in layers: grid defaults, then the column's fixed or line settings, then the override
  // for fixed data rows, then the merged area. Later layers overwrite earlier ones, so their order
  // matters. A column outside the grid gets the defaults and a box of one cell.
  TColumnsEx a;
  a.Font = Font_;
  a.Color = Color_;
  a.BoxCol = a.BoxRight = col;
  a.BoxRow = a.BoxBottom = row;
  if (col < 0 || col >= ColCount_) return a;
  const TColumn& column = Columns(col);
  a.RowCollect = column.RowCollect();
  a.Width = column.Width();
  const bool fixed = IsFixedCell(col, row);
  if (fixed) {
    a.Font = column.FxFont();
    a.Title = column.FxTitle();
    a.Alignment = column.FxAlignment();
    a.ColCollect = column.FxColCollect();
    a.Color = FixedColor_;
    a.Frame3D = column.FxFrame3D();
    // A fixed row wins over a fixed column, so a corner cell is csFixRow, and column 0 is the
    // indicator only below the fixed rows.
    a.State = row < FixedRows_ ? csFixRow : (Indicator_ && col == 0 ? csIndicator : csFixCol);
  } else {
    const bool lineA = IsRowA(row);
    const TColumnLine& l = column.Line(lineA);
    a.Alignment = l.Alignment;
    a.ColCollect = l.ColCollect;
    a.Color = l.Color;
    a.Font = l.Font;
    a.Frame3D = l.Frame3D;
    a.CellName = l.CellName;
    a.DataType = l.DataType;
    a.DispMask = l.DispMask;
    a.DropDownRows = l.DropDownRows;
    a.DropDownWidth = l.DropDownWidth;
    a.EditMask = l.EditMask;
    a.EditStyle = l.EditStyle;
    a.ImeMode = l.ImeMode;
    a.ImeSmodeNone = l.ImeSmodeNone;
    a.MaxLength = l.MaxLength;
    a.PickList = l.PickList;
    a.State = lineA ? csRowA : csRowB;
    if (!lineA && a.RowCollect == rcCollect) a.RowCollect = rcUnCollect;
  }
  // This comes after the line's settings because it must beat them: whatever edit style the column
  // has, a fixed data row is read-only. The test on FixedRows_ keeps title rows out.
  if (row >= FixedRows_ && IsFixDataRow(row)) {
    a.Color = FixedColor_;
    a.EditStyle = esReadOnly;
    a.Frame3D = (col < FixedCols_ || FixDataRow3D_) ? column.FxFrame3D() : false;
  }

  // The merged area. Fixed cells walk their neighbours' title merging; data
  // cells their own line's merging, the same rule as the right extension.
  auto collectOf = [&](int c) {
    if (fixed) return Columns(c).FxColCollect();
    return Columns(c).Line(IsRowA(row)).ColCollect;
  };
  int left = col, right = col, top = row, bottom = row;
  if (a.ColCollect == ccLeft || (a.ColCollect == ccLeft0 && row == 0)) {
    // The walk stops on the first column that does not merge, and that column belongs to the box.
    // If column 1 is ccNone and 2 and 3 are ccLeft, cell 3 steps to 2 and then to 1, and cell 1
    // reaches right to 3, so all three report the same box.
    left = col - 1;
    while (left > 0 && collectOf(left) != ccNone) --left;
    // Column 0 has no left neighbour and starts here at -1.
    left = std::max(left, 0);
  }
  while (right + 1 < ColCount_ && collectOf(right + 1) == ccLeft) ++right;
  if (a.RowCollect != rcAllOne || row < FixedRows_) {
    if (a.RowCollect == rcCollect || a.RowCollect == rcUnCollect) {
      if (row < FixedRows_) {
        // In the title area a merging column joins all fixed rows into one box.
        top = 0;
        bottom = FixedRows_ - 1;
      } else if (RowSplit_ == rsDouble) {
        if (IsRowA(row))
          bottom = std::min(row + 1, RowCount_ - 1);
        else
          top = row - 1;
      }
    }
  } else {
    // With rcAllOne the box spans the data rows in view, so its height follows
    // VisibleDataRowCount. The clamp keeps at least the first data row and needs FixedRows_ below
    // RowCount_, which the setters of both counts maintain.
    top = FixedRows_;
    bottom = std::clamp(FixedRows_ + VisibleDataRowCount() - 1, FixedRows_, RowCount_ - 1);
  }
  a.BoxCol = left;
  a.BoxRow = top;
  a.BoxRight = right;
  a.BoxBottom = bottom;
  a.BoxRect = BoxRect(left, top, right, bottom);
  return a;
}

QVariant TKvGridModel::GetCellVar(int col, int row) const {
  return VarToDataType(Cell(col, row).Value, GetCellAttrs(col, row).DataType);
}

void TKvGridModel::SetCellVar(int col, int row, const QVariant& v) {
  if (!IsValidCell(col, row)) return;
  // Converting comes first, so a value the type rejects raises its error before the cell changes,
  // even if its text equals the stored one.
  const QVariant converted = ConvertForStore(v, GetCellAttrs(col, row).DataType);
  TCell& cell = CellRef(col, row);
  // An unchanged text leaves the cell as it is and saves the repaint.
  if (TextForm(cell.Value) == TextForm(v)) return;
  cell.Value = converted;
  InvalidateCell(col, row);
}

QString TKvGridModel::GetDispText(int col, int row) const {
  const TColumnsEx a = GetCellAttrs(col, row);
  // The stored value is passed on, not the typed one from GetCellVar, so an empty cell reaches the
  // formatter still empty.
  return VarToDispText(Cell(col, row).Value, a.DataType, a.DispMask, true);
}

// ---- names and hidden values --------------------------------------------------------

bool TKvGridModel::FindCellName(const QString& name, int rowEx, int& col, int& row) const {
  // Case is ignored, columns are searched from the left, and line A comes before line B, so the
  // first of several equal names wins. With rsSingle the line B names are not looked at. When
  // nothing matches, col and row keep their values.
  if (name.isEmpty()) return false;
  const int first = RowExToRow(rowEx);
  for (int c = 0; c < ColCount_; ++c) {
    const TColumn& column = Columns(c);
    if (column.RaCellName().compare(name, Qt::CaseInsensitive) == 0) {
      col = c, row = first;
      return true;
    }
    if (RowSplit_ == rsDouble && column.RbCellName().compare(name, Qt::CaseInsensitive) == 0) {
      col = c, row = first + 1;
      return true;
    }
  }
  return false;
}

int TKvGridModel::FindMemName(const QString& name) const {
  if (name.isEmpty()) return -1;
  for (int m = 0; m < ColuMem_.size(); ++m)
    if (ColuMem_[m].CellName.compare(name, Qt::CaseInsensitive) == 0) return m;
  return -1;
}

QVariant TKvGridModel::GetCellByName(const QString& name, int rowEx) const {
  QVariant v;
  int col = 0, row = 0;
  const bool isCell = FindCellName(name, rowEx, col, row);
  if (isCell) {
    QString pending;
    bool fromEditor = false;
    // The current cell may hold typed text that is not yet stored; that text is what the caller
    // gets. If it does not convert, the stored value is used.
    if (col == Col_ && row == Row_ && PendingEditText(pending)) {
      try {
        v = TextToDataType(pending, GetCellAttrs(col, row).DataType);
        fromEditor = true;
      } catch (const EConvertError&) {
      }
    }
    if (!fromEditor) v = GetCellVar(col, row);
  }
  const int mem = FindMemName(name);
  if (mem >= 0) {
    // When a cell and a hidden value share the name, the hidden one is returned; a difference
    // between their texts is only reported.
    const QVariant hidden = GetMem(mem, rowEx);
    if (isCell && TextForm(v) != TextForm(hidden))
      DebugReport(GridName() + QStringLiteral(".GetCellByName(ACellName) Cells[]<>ColuMem[]: ") + name);
    v = hidden;
  }
  if (!isCell && mem < 0 && !name.trimmed().isEmpty() && !Loading_)
    DebugReport(GridName() + QStringLiteral(".GetCellByName(ACellName) Not Found: ") + name);
  return v;
}

void TKvGridModel::SetCellByName(const QString& name, int rowEx, const QVariant& v) {
  try {
    int col = 0, row = 0;
    const bool isCell = FindCellName(name, rowEx, col, row);
    // A cell and a hidden value of the same name are both written, which keeps them equal for
    // GetCellByName. The cell goes first, so a value it rejects does not reach the hidden one.
    if (isCell) SetCellVar(col, row, v);
    const int mem = FindMemName(name);
    if (mem >= 0) SetMem(mem, rowEx, v);
    if (!isCell && mem < 0 && !name.trimmed().isEmpty() && !Loading_)
      DebugReport(QStringLiteral("SetCellByName(ACellName) Not Found: ") + name);
  } catch (const EConvertError&) {
    // The windows set values they read from files and datasets; one that does
    // not convert leaves the cell as it was.
  }
}

void TKvGridModel::SetCellByNameAll(const QString& name, const QVariant& v) {
  for (int r = 1; r <= MaxUseRowEx(); ++r) SetCellByName(name, r, v);
}

QVariant TKvGridModel::GetMem(int mem, int rowEx) const {
  const int row = RowExToRow(rowEx);
  // The check also covers the -1 that FindMemName gives for an unknown name: reading by such a
  // name yields an empty value, and StoreMem ignores the write.
  if (mem < 0 || mem >= ColuMem_.size() || row < 0 || row >= RowCount_) return {};
  return VarToDataType(Mems_[size_t(mem) * RowCount_ + row], ColuMem_[mem].DataType);
}

// A logical row's hidden value is kept at its first physical line, the same one GetMem reads;
// StoreMem itself takes a physical row.
void TKvGridModel::SetMem(int mem, int rowEx, const QVariant& v) { StoreMem(mem, RowExToRow(rowEx), v); }

void TKvGridModel::StoreMem(int mem, int row, const QVariant& v) {
  if (mem < 0 || mem >= ColuMem_.size() || row < 0 || row >= RowCount_) return;
  const QVariant converted = ConvertForStore(v, ColuMem_[mem].DataType);
  QVariant& stored = MemRef(mem, row);
  if (TextForm(stored) == TextForm(v)) return;
  stored = converted;
}

QVariant TKvGridModel::GetMemByName(const QString& name, int rowEx) const { return GetMem(FindMemName(name), rowEx); }

void TKvGridModel::SetMemByName(const QString& name, int rowEx, const QVariant& v) {
  SetMem(FindMemName(name), rowEx, v);
}

// ---- colours and locks ------------------------------------------------------------------

QColor TKvGridModel::GetCellColor(int col, int row) const {
  const QColor& c = Cell(col, row).Color;
  // A cell without a colour of its own falls back to the grid's colour, not to that of its column
  // line.
  return c.isValid() ? c : Color_;
}

void TKvGridModel::SetCellColor(int col, int row, const QColor& c) {
  if (!IsValidCell(col, row)) return;
  TCell& cell = CellRef(col, row);
  // The comparison uses the effective colour, so giving an uncoloured cell the grid's colour
  // stores nothing and the cell keeps following later changes of Color_.
  if (GetCellColor(col, row) == c) return;
  cell.Color = c;
  InvalidateCell(col, row);
}

void TKvGridModel::SetCellColorA(int col, int rowEx, const QColor& c) {
  const int row = RowExToRow(rowEx);
  if (!IsValidCell(col, row)) return;
  // Unlike SetCellColor, this stores the colour even if it equals the grid's, which makes it the
  // cell's own.
  CellRef(col, row).Color = c;
  InvalidateCell(col, row);
}

void TKvGridModel::SetCellColorB(int col, int rowEx, const QColor& c) {
  const int row = RowExToRow(rowEx) + 1;
  if (!IsValidCell(col, row)) return;
  CellRef(col, row).Color = c;
  InvalidateCell(col, row);
}

void TKvGridModel::SetRowColor(int rowEx, const QColor& c) {
  for (int col = FixedCols_; col < ColCount_; ++col) {
    SetCellColorA(col, rowEx, c);
    // With rsSingle the line after this one is the next logical row, so it must not be coloured
    // here.
    if (RowSplit_ == rsDouble) SetCellColorB(col, rowEx, c);
  }
}

void TKvGridModel::SetColColor(int col, const QColor& c) {
  for (int row = FixedRows_; row < RowCount_; ++row) SetCellColor(col, row, c);
}

void TKvGridModel::SetAllCellColor(const QColor& c) {
  for (int col = FixedCols_; col < ColCount_; ++col)
    for (int row = FixedRows_; row < RowCount_; ++row) CellRef(col, row).Color = c;
  InvalidateGrid();
}

void TKvGridModel::SetAllRowColor(const QColor& c) {
  // The colour is also remembered in ClossBkColor_. Rows above MaxUseRowEx keep their colours.
  ClossBkColor_ = c;
  for (int r = 1; r <= MaxUseRowEx(); ++r) SetRowColor(r, c);
}

void TKvGridModel::MarkColRow(int col, int row) {
  if (!IsValidCell(col, row)) return;
  for (int r = FixedRows_; r < RowCount_; ++r)
    if (r != row) SetCellColor(col, r, Color_);
  SetCellColor(col, row, kKvGridMarkColor);
  // This changes the text colour of the whole grid, not just of the marked cell.
  SetFontColor(HighlightTextColor());
}

void TKvGridModel::SetCellColorByName(const QString& name, int rowEx, const QColor& c) {
  int col = 0, row = 0;
  if (FindCellName(name, rowEx, col, row)) CellRef(col, row).Color = c;
}

bool TKvGridModel::GetCellFlagA(int col, int rowEx) const { return Cell(col, RowExToRow(rowEx)).Lock != 0; }

void TKvGridModel::SetCellFlagA(int col, int rowEx, bool locked) {
  const int row = RowExToRow(rowEx);
  if (IsValidCell(col, row)) CellRef(col, row).Lock = locked ? 1 : 0;
}

bool TKvGridModel::GetCellFlagB(int col, int rowEx) const { return Cell(col, RowExToRow(rowEx) + 1).Lock != 0; }

void TKvGridModel::SetCellFlagB(int col, int rowEx, bool locked) {
  const int row = RowExToRow(rowEx) + 1;
  if (IsValidCell(col, row)) CellRef(col, row).Lock = locked ? 1 : 0;
}

// ---- clearing ---------------------------------------------------------------------------

void TKvGridModel::ClearCellAt(int col, int row) {
  // The whole cell is reset, so its colour and lock go with its value. The editor is reloaded if
  // it stands on this cell, or it would still show the old text.
  CellRef(col, row) = TCell{};
  if (col == Col_ && row == Row_) ReloadEditor();
}

void TKvGridModel::ClearCells() {
  ValidationOn_ = false;
  for (int col = FixedCols_; col < ColCount_; ++col)
    for (int row = FixedRows_; row < RowCount_; ++row) ClearCellAt(col, row);
  // Switched back on before GoFirstEditable, so that the move to the first cell runs with it on.
  ValidationOn_ = true;
  InvalidateGrid();
  GoFirstEditable();
}

void TKvGridModel::ClearMems() { std::fill(Mems_.begin(), Mems_.end(), QVariant()); }

void TKvGridModel::ClearAll() {
  ClearCells();
  ClearMems();
}

void TKvGridModel::ClearCol(int col) {
  if (col < FixedCols_ || col >= ColCount_) return;
  for (int row = FixedRows_; row < RowCount_; ++row) {
    ClearCellAt(col, row);
    InvalidateCell(col, row);
  }
}

void TKvGridModel::ClearRow(int row) {
  if (row < FixedRows_ || row >= RowCount_) return;
  for (int col = FixedCols_; col < ColCount_; ++col) {
    ClearCellAt(col, row);
    InvalidateCell(col, row);
  }
  // Hidden values are cleared for this physical row only; a double row therefore needs a call for
  // each line.
  for (int m = 0; m < ColuMem_.size(); ++m) MemRef(m, row) = QVariant();
}

// ---- logical rows ---------------------------------------------------------------------------

TKvGridModel::TRowContent TKvGridModel::SaveRowEx(int rowEx) const {
  TRowContent content;
  // The logical row must lie within the grid, because Mems_ is read below without a check.
  const int a = RowExToRow(rowEx), b = a + 1;
  const bool twoLines = RowSplit_ == rsDouble && b < RowCount_;
  for (int col = FixedCols_; col < ColCount_; ++col) {
    content.A.push_back(Cell(col, a));
    if (twoLines) content.B.push_back(Cell(col, b));
  }
  for (int m = 0; m < ColuMem_.size(); ++m) {
    content.MemA.push_back(Mems_[size_t(m) * RowCount_ + a]);
    if (twoLines) content.MemB.push_back(Mems_[size_t(m) * RowCount_ + b]);
  }
  return content;
}

void TKvGridModel::RestoreRowEx(int rowEx, const TRowContent& content) {
  const int a = RowExToRow(rowEx), b = a + 1;
  for (int col = FixedCols_; col < ColCount_; ++col) {
    const size_t i = size_t(col - FixedCols_);
    // The saved sizes decide what is written, so content without a line B leaves line B alone. It
    // must be restored under the same FixedCols_ it was saved with, as the index counts from
    // there.
    if (i < content.A.size()) CellRef(col, a) = content.A[i];
    if (i < content.B.size()) CellRef(col, b) = content.B[i];
    InvalidateCell(col, a);
    if (i < content.B.size()) InvalidateCell(col, b);
  }
  for (int m = 0; m < ColuMem_.size(); ++m) {
    if (size_t(m) < content.MemA.size()) MemRef(m, a) = content.MemA[m];
    if (size_t(m) < content.MemB.size()) MemRef(m, b) = content.MemB[m];
  }
}

// The row is copied out completely before anything is written, so source and target may be the
// same.
void TKvGridModel::CopyRowEx(int from, int to) { RestoreRowEx(to, SaveRowEx(from)); }

void TKvGridModel::InsertRowEx(int rowEx) {
  const int last = std::min(MaxUseRowEx(), GetMaxRowEx());
  if (rowEx < 1 || rowEx > last) return;
  // Text still in the editor is stored before the rows shift; afterwards its cell would hold
  // another row's content. If the commit is refused, nothing moves.
  if (!CommitCurrentCell()) return;
  const bool editorShown = HideEditor();
  // Runs from the bottom up so that no row is overwritten before it is copied. With 5 rows in use,
  // inserting at 3 copies 4 to 5 and 3 to 4, then clears 3; the old row 5 drops out.
  for (int r = last - 1; r >= rowEx; --r) CopyRowEx(r, r + 1);
  const int first = RowExToRow(rowEx);
  ClearRow(first);
  if (RowSplit_ == rsDouble) ClearRow(first + 1);
  if (editorShown) ShowEditor();
}

void TKvGridModel::DeleteRowEx(int rowEx) {
  const int last = std::min(MaxUseRowEx(), GetMaxRowEx());
  if (rowEx < 1 || rowEx > last) return;
  if (!CommitCurrentCell()) return;
  // Runs from the top down, the reverse of inserting: with 5 rows, deleting 3 copies 4 to 3 and 5
  // to 4, then clears 5. Deleting the last row only clears it.
  for (int r = rowEx + 1; r <= last; ++r) CopyRowEx(r, r - 1);
  const int first = RowExToRow(last);
  ClearRow(first);
  if (RowSplit_ == rsDouble) ClearRow(first + 1);
}

void TKvGridModel::SwapRowEx(int a, int b) {
  const int last = GetMaxRowEx();
  if (a == b || a < 1 || b < 1 || a > last || b > last) return;
  // Row a must be saved before it is overwritten with b.
  const TRowContent ca = SaveRowEx(a);
  RestoreRowEx(a, SaveRowEx(b));
  RestoreRowEx(b, ca);
}

void TKvGridModel::MoveRowEx(int from, int to) {
  const int last = std::min(MaxUseRowEx(), GetMaxRowEx());
  if (from == to || from < 1 || to < 1 || from > last || to > last) return;
  // The current cell is committed before the row is taken, so a value just
  // typed into the moving row moves with it.
  if (!CommitCurrentCell()) return;
  const TRowContent saved = SaveRowEx(from);
  DeleteRowEx(from);
  // Deleting a row above the target pulls the target up by one. Moving 2 to 5 inserts at 4, just
  // before the old row 5; moving 5 to 2 inserts at 2. The row that InsertRowEx pushes out is the
  // one DeleteRowEx has just emptied, so no content is lost.
  if (from < to) --to;
  InsertRowEx(to);
  RestoreRowEx(to, saved);
  MoveCurrentCell(Col_, RowExToRow(to));
}

void TKvGridModel::MoveCurrentCell(int col, int row) { SetCurrentCellState(col, row); }

bool TKvGridModel::SortByCol(int col, bool desc, const QColor& markColor) {
  if (col < 0 || col >= ColCount_ || col > kKvGridMaxSortCol) return false;
  BusyCursor(true);
  bool ok = true;
  try {
    const int n = std::min(MaxUseRowEx(), GetMaxRowEx());
    if (n > 1) {
      // The type is taken from line A of the first row and serves for all keys; line B takes no
      // part in the comparison but moves with its row.
      const TDatType type = GetCellAttrs(col, RowExToRow(1)).DataType;
      std::vector<int> order(n);
      std::iota(order.begin(), order.end(), 1);
      // One element more than there are rows, so that logical rows can index it directly; element
      // 0 is unused.
      std::vector<QVariant> keys(n + 1);
      std::vector<bool> empty(n + 1);
      for (int r = 1; r <= n; ++r) {
        keys[r] = GetCellA(col, r);
        empty[r] = VarIsEmpty(Cell(col, RowExToRow(r)).Value);
      }
      // A stable order: equal values keep their places, as the row-by-row
      // exchange of neighbours the windows were built on does.
      std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
        // Empty cells go last in both directions: 3, empty, 5 becomes 3, 5, empty or, descending,
        // 5, 3, empty. Two empty cells count as equal, as a valid ordering requires.
        if (empty[x] || empty[y]) return !empty[x] && empty[y];
        const int c = CompareTyped(keys[x], keys[y], type);
        // Both directions compare strictly; reversing the ascending result instead would break the
        // order for equal keys.
        return desc ? c > 0 : c < 0;
      });
      std::vector<TRowContent> rows;
      rows.reserve(n);
      // All rows are saved before the first is written back, since a row's new place may still
      // hold content needed later. With the order 3, 1, 2, row 1 receives the old row 3.
      for (int r : order) rows.push_back(SaveRowEx(r));
      for (int r = 1; r <= n; ++r) RestoreRowEx(r, rows[r - 1]);
    }
    // Black (colour 0) asks for no mark, as no colour does.
    if (markColor.isValid() && markColor.rgb() != QColor(Qt::black).rgb()) {
      // White replaces the colours that moved with the rows, and it must come before the column's
      // mark or it would erase it.
      SetAllCellColor(QColor(255, 255, 255));
      SetColColor(col, markColor);
    }
  } catch (const std::exception&) {
    // A failure is reported through the result, so the busy cursor is still taken back and the
    // grid redrawn below.
    ok = false;
  }
  BusyCursor(false);
  InvalidateGrid();
  return ok;
}

// ---- hooks ------------------------------------------------------------------------------------

void TKvGridModel::DebugReport(const QString& text) const { DebugMsg(EventSender(), text); }
