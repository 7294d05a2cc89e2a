#pragma once
// The data of the editable grid without its widget: columns, logical rows of
// one or two physical lines, typed cells with their own colour and lock,
// hidden per-row values, by-name access, clearing, row operations and sorting.
//
// Rows: physical rows 0 .. RowCount - 1, the first FixedRows of them fixed
// (titles). A logical row (counted from 1) is one physical row, or in a
// two-line grid a pair of them, line A above line B.
//
// The widget that shows the model (TKvGrid) overrides the protected hooks:
// repainting, the pixel rectangle of a merged area, the in-place editor's
// commit and pending text, and the move of the current cell. Until then they
// do nothing, so the model runs and is tested without a screen.
//
// Column and row arguments are checked: out-of-range cells read as empty and
// writes to them are ignored. Grids beyond index 255 work like smaller ones:
// the stores have no limit; only SortByCol keeps the 0..255 column range of
// the navigation code.

#include <QColor>
#include <QFont>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "components/input/DatTypes.h"
#include "controls/grid/KvGridColumns.h"

class QObject;

// The highest column index sorting accepts.
inline constexpr int kKvGridMaxSortCol = 255;
// The mark colour of MarkColRow (aqua).
inline const QColor kKvGridMarkColor = QColor(0, 255, 255);

class TKvGridModel {
 public:
  TKvGridModel();
  virtual ~TKvGridModel();
  TKvGridModel(const TKvGridModel&) = delete;
  TKvGridModel& operator=(const TKvGridModel&) = delete;

  // ---- shape ---------------------------------------------------------------
  int ColCount() const { return ColCount_; }
  // Columns grow with defaults or lose their last items; data cells are
  // cleared and OnChangeColCount is raised.
  void SetColCount(int n);
  int RowCount() const { return RowCount_; }
  // Every value is cleared and MaxUseRowEx goes back to 0.
  void SetRowCount(int n);
  int FixedCols() const { return FixedCols_; }
  void SetFixedCols(int n);
  int FixedRows() const { return FixedRows_; }
  void SetFixedRows(int n);
  TRowSplit RowSplit() const { return RowSplit_; }
  // Values stay where they are (their meaning changes); MaxUseRowEx goes back to 0.
  void SetRowSplit(TRowSplit v);

  TColumn& Columns(int col) { return *Columns_.at(col); }
  const TColumn& Columns(int col) const { return *Columns_.at(col); }

  const QList<TMem>& ColuMem() const { return ColuMem_; }
  // Replaces the hidden value declarations; every hidden value is cleared.
  void SetColuMem(const QList<TMem>& mems);

  // ---- grid-wide attributes -------------------------------------------------
  // The grid's background colour; a cell colour equal to it means "none".
  QColor Color() const { return Color_; }
  void SetColor(const QColor& c);
  // The colour of fixed cells (themed).
  QColor FixedColor() const { return FixedColor_; }
  void SetFixedColor(const QColor& c);
  QFont Font() const { return Font_; }
  void SetFont(const QFont& f);
  // The grid's text colour (MarkColRow changes it).
  QColor FontColor() const { return FontColor_; }
  void SetFontColor(const QColor& c);

  // Logical rows in use: the stored value when above 0, else all rows.
  int MaxUseRowEx() const;
  void SetMaxUseRowEx(int n) { MaxUseRowEx_ = n; }
  // Last enabled logical row; negative enables all, 0 none.
  int MaxEnabledRowEx() const { return MaxEnabledRowEx_; }
  void SetMaxEnabledRowEx(int n);
  // Logical rows shown like fixed rows and never entered, one number a line.
  QStringList FixDataRowEx() const { return FixDataRowEx_; }
  void SetFixDataRowEx(const QStringList& rows);
  bool FixDataRow3D() const { return FixDataRow3D_; }
  void SetFixDataRow3D(bool v);
  // Column 0 is a row indicator.
  bool Indicator() const { return Indicator_; }
  void SetIndicator(bool v);

  // Texts of columns 0 and 1 (line i for physical row i) and of physical row 1
  // (line i for column i).
  QStringList Col0Caption() const { return Col0Caption_; }
  void SetCol0Caption(const QStringList& lines);
  QStringList Col1Caption() const { return Col1Caption_; }
  void SetCol1Caption(const QStringList& lines);
  QStringList Row1Caption() const { return Row1Caption_; }
  void SetRow1Caption(const QStringList& lines);

  // The colour that resets the hover cross (SetAllRowColor stores it).
  QColor ClossBkColor() const { return ClossBkColor_; }
  void SetClossBkColor(const QColor& c) { ClossBkColor_ = c; }

  // While set, unknown names are not reported (a window layout being read).
  bool Loading() const { return Loading_; }
  void SetLoading(bool v) { Loading_ = v; }
  // Off while ClearCells runs: the cell validation event is not raised.
  bool ValidationOn() const { return ValidationOn_; }

  // ---- the current cell -----------------------------------------------------
  int Col() const { return Col_; }
  int Row() const { return Row_; }

  // ---- row mapping ----------------------------------------------------------
  int RowToRowEx(int row) const;
  int RowExToRow(int rowEx) const;  // the first physical row
  bool IsRowA(int row) const;
  int GetMaxRowEx() const;
  int GetCurRowEx() const { return RowToRowEx(Row_); }
  QString GetCurCellName() const;
  // A positive MaxUseRowEx is stored and Row lies after its last physical row.
  bool IsBeyondMaxUse(int row) const;
  bool IsDisabledRow(int row) const;
  bool IsFixDataRow(int row) const;
  bool IsFixedCell(int col, int row) const { return col < FixedCols_ || row < FixedRows_; }
  bool IsValidCell(int col, int row) const { return col >= 0 && col < ColCount_ && row >= 0 && row < RowCount_; }

  // ---- cells -----------------------------------------------------------------
  TColumnsEx GetCellAttrs(int col, int row) const;
  // The stored cell (a blank one outside the grid).
  const TCell& Cell(int col, int row) const;

  // The value converted to the cell's type (the type's empty value when empty).
  QVariant GetCellVar(int col, int row) const;
  // Stores V converted to the cell's type and repaints; unchanged when the text
  // forms are equal. A text that does not convert raises EConvertError.
  void SetCellVar(int col, int row, const QVariant& v);
  QVariant GetCellA(int col, int rowEx) const { return GetCellVar(col, RowExToRow(rowEx)); }
  void SetCellA(int col, int rowEx, const QVariant& v) { SetCellVar(col, RowExToRow(rowEx), v); }
  QVariant GetCellB(int col, int rowEx) const { return GetCellVar(col, RowExToRow(rowEx) + 1); }
  void SetCellB(int col, int rowEx, const QVariant& v) { SetCellVar(col, RowExToRow(rowEx) + 1, v); }
  // The value as display text in the cell's display form.
  QString GetDispText(int col, int row) const;

  // ---- names and hidden values -----------------------------------------------
  // Column and physical row of a cell name on a logical row: line A names
  // first, then (two-line grids only) line B, columns in index order, letter
  // case ignored. An empty name is never found.
  bool FindCellName(const QString& name, int rowEx, int& col, int& row) const;
  // The index of the first hidden value declaration of Name, or -1.
  int FindMemName(const QString& name) const;
  // A hidden value of the name wins over a cell of the same name; an editor's
  // uncommitted text of the named current cell wins over its stored value.
  QVariant GetCellByName(const QString& name, int rowEx) const;
  // Sets the cell and the hidden value of the name; a value that does not
  // convert leaves both as they were, silently.
  void SetCellByName(const QString& name, int rowEx, const QVariant& v);
  void SetCellByNameAll(const QString& name, const QVariant& v);
  QVariant GetMem(int mem, int rowEx) const;
  void SetMem(int mem, int rowEx, const QVariant& v);
  QVariant GetMemByName(const QString& name, int rowEx) const;
  void SetMemByName(const QString& name, int rowEx, const QVariant& v);

  // ---- colours and locks -------------------------------------------------------
  // The cell's own colour, or the grid's Color when it has none.
  QColor GetCellColor(int col, int row) const;
  void SetCellColor(int col, int row, const QColor& c);
  QColor GetCellColorA(int col, int rowEx) const { return GetCellColor(col, RowExToRow(rowEx)); }
  void SetCellColorA(int col, int rowEx, const QColor& c);
  QColor GetCellColorB(int col, int rowEx) const { return GetCellColor(col, RowExToRow(rowEx) + 1); }
  void SetCellColorB(int col, int rowEx, const QColor& c);
  void SetRowColor(int rowEx, const QColor& c);
  void SetColColor(int col, const QColor& c);
  void SetAllCellColor(const QColor& c);
  void SetAllRowColor(const QColor& c);
  // The cell turns aqua and the text colour the highlight text; every other
  // data cell of the column gets the grid's Color.
  void MarkColRow(int col, int row);
  // Without repaint.
  void SetCellColorByName(const QString& name, int rowEx, const QColor& c);
  bool GetCellFlagA(int col, int rowEx) const;
  void SetCellFlagA(int col, int rowEx, bool locked);
  bool GetCellFlagB(int col, int rowEx) const;
  void SetCellFlagB(int col, int rowEx, bool locked);

  // ---- clearing -----------------------------------------------------------------
  // Every data cell: no colour, empty, unlocked; then the first editable cell.
  void ClearCells();
  void ClearMems();
  void ClearAll();
  void ClearCol(int col);
  // The data cells and hidden values of one physical row.
  void ClearRow(int row);

  // ---- logical rows (1 .. MaxUseRowEx) -----------------------------------------
  // Both commit the current cell first and do nothing when that fails. Insert
  // pushes the rows below down (the last one is lost) and clears ARowEx;
  // Delete pulls them up and clears the last row.
  void InsertRowEx(int rowEx);
  void DeleteRowEx(int rowEx);
  void SwapRowEx(int a, int b);
  // Moves a row to another place and makes it current.
  void MoveRowEx(int from, int to);
  // Stable sort on the typed line-A values of Col; empty values go last in
  // both directions. MarkColor (when valid and not black) colours the column,
  // every other data cell white. False for a column out of range.
  bool SortByCol(int col, bool desc, const QColor& markColor = QColor());

  // ---- events --------------------------------------------------------------------
  std::function<void(QObject* sender, int newColCount)> OnChangeColCount;
  std::function<void(QObject* sender)> OnColWidthsChange;

 protected:
  // ---- hooks of the widget --------------------------------------------------------
  // The Sender of events and debug messages.
  virtual QObject* EventSender() const { return nullptr; }
  virtual void InvalidateCell(int col, int row) {}
  virtual void InvalidateGrid() {}
  // Row or column count, fixed counts or widths changed.
  virtual void ShapeChanged() {}
  // The pixel rectangle of the area of columns Left..Right, rows Top..Bottom.
  virtual QRect BoxRect(int left, int top, int right, int bottom) const { return {}; }
  // Rows of the data area the view shows (rcAllOne cells span them).
  virtual int VisibleDataRowCount() const { return RowCount_ - FixedRows_; }
  // Commits the current cell's editor (false: the value was refused).
  virtual bool CommitCurrentCell() { return true; }
  // The in-place editor's modified, uncommitted text of the current cell.
  virtual bool PendingEditText(QString& text) const { return false; }
  virtual void GoFirstEditable() {}
  virtual void ReloadEditor() {}
  // Hides the in-place editor; answers whether it was visible.
  virtual bool HideEditor() { return false; }
  virtual void ShowEditor() {}
  // Makes (Col, Row) the current cell.
  virtual void MoveCurrentCell(int col, int row);
  virtual void BusyCursor(bool on) {}
  virtual QColor HighlightTextColor() const { return QColor(255, 255, 255); }
  // Shown in debug mode only.
  virtual void DebugReport(const QString& text) const;
  // The name of the grid in debug messages.
  virtual QString GridName() const { return QStringLiteral("TKvGrid"); }

  void SetCurrentCellState(int col, int row) {
    Col_ = col;
    Row_ = row;
  }
  void ColumnWidthsChanged();

 private:
  friend class TColumn;
  struct TRowContent;
  TCell& CellRef(int col, int row);
  QVariant& MemRef(int mem, int row);
  void ResizeStores(int cols, int rows);
  void ApplyCaptions();
  void ColumnChanged() { InvalidateGrid(); }
  void ClearCellAt(int col, int row);
  int LastRowOf(int rowEx) const;  // the last physical row of a logical row
  void CopyRowEx(int from, int to);
  TRowContent SaveRowEx(int rowEx) const;
  void RestoreRowEx(int rowEx, const TRowContent& content);
  void StoreMem(int mem, int row, const QVariant& v);

  int ColCount_ = 0, RowCount_ = 0, FixedCols_ = 1, FixedRows_ = 1;
  TRowSplit RowSplit_ = rsDouble;
  std::vector<std::unique_ptr<TColumn>> Columns_;
  QList<TMem> ColuMem_;
  std::vector<TCell> Cells_;    // [col * RowCount_ + row]
  std::vector<QVariant> Mems_;  // [mem * RowCount_ + row]
  QColor Color_ = kClWindow;
  QColor FixedColor_ = QColor(240, 240, 240);
  QFont Font_;
  QColor FontColor_ = QColor(0, 0, 0);
  int MaxUseRowEx_ = 0;
  int MaxEnabledRowEx_ = -1;
  QStringList FixDataRowEx_;
  bool FixDataRow3D_ = true;
  bool Indicator_ = true;
  QStringList Col0Caption_, Col1Caption_, Row1Caption_;
  QColor ClossBkColor_ = kClWindow;
  bool Loading_ = false;
  bool ValidationOn_ = true;
  int Col_ = 1, Row_ = 1;
};
