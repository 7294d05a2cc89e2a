#pragma once
// The editable grid of the windows (trade entry, masters, settings, result and
// backup lists): an owner-drawn grid on QAbstractScrollArea with fixed rows
// and columns, column widths, row heights, a top row and a current cell, that
// paints every cell itself through DrawCell from the cell's effective
// attributes (TKvGridModel::GetCellAttrs). The cells, names, rows and sorting
// are the model's (TKvGridModel, a base of the grid); the grid shows them.
//
// QTableView is not used: a merged A/B cell is one painted area spanning two
// rows, and every move of the current cell must be able to commit and refuse.
//
// Scrolling: the top row moves by logical rows, so a two-line grid always
// shows line A at the top of its data area.

#include <QAbstractScrollArea>
#include <QFlags>
#include <QImage>
#include <QPointer>
#include <functional>
#include <vector>

#include "components/FormColors.h"
#include "controls/KvGridModel.h"

class QPainter;

// The options of the draw grid.
enum TGridOption {
  goFixedVertLine = 0x1,
  goFixedHorzLine = 0x2,
  goVertLine = 0x4,
  goHorzLine = 0x8,
  goRangeSelect = 0x10,
  goDrawFocusSelected = 0x20,
  goRowSizing = 0x40,
  goColSizing = 0x80,
  goEditing = 0x100,
  goTabs = 0x200,
  goRowSelect = 0x400,
  goAlwaysShowEditor = 0x800,
  goThumbTracking = 0x1000,
};
Q_DECLARE_FLAGS(TGridOptions, TGridOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TGridOptions)

// The state of a cell being painted.
enum TGridDrawStateFlag { gdSelected = 0x1, gdFocused = 0x2, gdFixed = 0x4 };
Q_DECLARE_FLAGS(TGridDrawState, TGridDrawStateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TGridDrawState)

class TKvGrid : public QAbstractScrollArea, public TKvGridModel, public TThemeColorable {
  Q_OBJECT

 public:
  explicit TKvGrid(QWidget* parent = nullptr);
  ~TKvGrid() override;

  // Runs once, at the first show unless the window called it. Grid settings
  // take effect as they are set, so there is nothing left to apply here yet.
  virtual void Loaded();

  // ---- the draw grid -----------------------------------------------------------
  TGridOptions Options() const { return Options_; }
  void SetOptions(TGridOptions o);
  int DefaultRowHeight() const { return DefaultRowHeight_; }
  // Every row gets the height.
  void SetDefaultRowHeight(int h);
  int RowHeights(int row) const;
  void SetRowHeights(int row, int h);
  // The row heights as decimal texts, one a row.
  QStringList RowHeight() const;
  void SetRowHeight(const QStringList& heights);
  int ColWidths(int col) const { return Columns(col).Width(); }
  void SetColWidths(int col, int w) { Columns(col).SetWidth(w); }
  int TopRow() const { return TopRow_; }
  void SetTopRow(int row);
  int LeftCol() const { return LeftCol_; }
  void SetLeftCol(int col);
  // Data rows and columns wholly visible from the top row and left column.
  int VisibleRowCount() const;
  int VisibleColCount() const;
  // The cell's rectangle on the viewport (empty when it is scrolled away).
  QRect CellRect(int col, int row) const;
  // The cell at a viewport point (-1, -1 outside the cells).
  void MouseCoord(int x, int y, int& col, int& row) const;
  // Makes the cell current and scrolls it into view.
  void SetCurrentCell(int col, int row) { MoveCurrentCell(col, row); }
  // The grid or its in-place editor has the focus.
  virtual bool Focused() const;
  // Visual themes are always on here: fixed and framed cells get the light frame.
  static bool ThemesEnabled() { return true; }

  // ---- looks ---------------------------------------------------------------------
  // Logical rows under which a separator line is drawn, one number a line.
  QStringList RowSplitLine() const { return RowSplitLine_; }
  void SetRowSplitLine(const QStringList& rows);
  QColor RowSplitColor() const { return RowSplitColor_; }
  void SetRowSplitColor(const QColor& c);
  // The indicator shows the current-row arrow only, also without the focus.
  bool IndicatorOnly() const { return IndicatorOnly_; }
  void SetIndicatorOnly(bool v);
  // Face colour of button cells.
  QColor BtnColor() const { return BtnColor_; }
  void SetBtnColor(const QColor& c);
  // Row dragging by the user (single-line grids).
  bool SelfDrag() const { return SelfDrag_; }
  void SetSelfDrag(bool v) { SelfDrag_ = v; }

  // After a refused check of a drop-down cell the list drops down instead of a beep.
  bool AutoDropDown() const { return AutoDropDown_; }
  void SetAutoDropDown(bool v) { AutoDropDown_ = v; }
  // The in-place editor has a border.
  bool EditFocus() const { return EditFocus_; }
  void SetEditFocus(bool v) { EditFocus_ = v; }
  // Entering, respectively leaving, the grid goes to the first editable cell.
  bool EnterColRowDef() const { return EnterColRowDef_; }
  void SetEnterColRowDef(bool v) { EnterColRowDef_ = v; }
  bool ExitColRowDef() const { return ExitColRowDef_; }
  void SetExitColRowDef(bool v) { ExitColRowDef_ = v; }
  // The hover cross: the row and column under the mouse are coloured ClossColor.
  bool ClossColRow() const { return ClossColRow_; }
  void SetClossColRow(bool v) { ClossColRow_ = v; }
  QColor ClossColor() const { return ClossColor_; }
  void SetClossColor(const QColor& c) { ClossColor_ = c; }
  // The companion scroll box and the control moved with the grid's scrolling.
  bool ShowScrollBox() const { return ShowScrollBox_; }
  void SetShowScrollBox(bool v) { ShowScrollBox_ = v; }
  QWidget* ScrollControl() const { return ScrollControl_; }
  void SetScrollControl(QWidget* w) { ScrollControl_ = w; }
  // The in-place editor's password character (none: a null character).
  QChar PasswordChar() const { return PasswordChar_; }
  void SetPasswordChar(QChar c) { PasswordChar_ = c; }

  // The row of the current-row arrow (-1 after leaving the grid).
  int IndicatorRow() const { return IndicatorRow_; }
  void SetIndicatorRow(int row);
  // Button cells are drawn pushed while set.
  bool ButtonPressed() const { return ButtonPressed_; }
  void SetButtonPressed(bool v);
  // The row being dragged: source and target logical rows and the side (1 above, 2 below).
  struct TDragState {
    bool Active = false;
    int FromRowEx = -1, ToRowEx = -1, Side = 0;
  };
  const TDragState& DragState() const { return Drag_; }
  void SetDragState(const TDragState& d);

  // ---- painting ------------------------------------------------------------------
  // Paints one cell: its whole merged area, frames, indicator, check marks,
  // buttons and text; then OnDrawCell.
  virtual void DrawCell(QPainter& p, int col, int row, const QRect& rect, TGridDrawState state);
  // A button face; the in-place editor draws its button with it too.
  void DrawCellButton(QPainter& p, int col, int row, const QRect& rect, bool pressed, bool hot);

  // ---- events --------------------------------------------------------------------
  std::function<void(QObject* sender, int col, int rowEx, TColumnState state, const QString& cellName, QString& text)>
      OnGetDispText;
  std::function<void(QObject* sender, int col, int rowEx, QFont& font, QString& text)> OnGetDispText_;
  std::function<void(QObject* sender, TGridDrawState state, QColor& brushColor, QColor& fontColor)> OnRowColor;
  std::function<void(QObject* sender, int col, int rowEx, QString& text, QFont& font)> OnGetBtnText;
  std::function<void(QObject* sender, QPainter& p, int col, int row, const QRect& rect, TGridDrawState state)>
      OnDrawCell;

  // Raised by the editing, commit and navigation of the grid: a typed input is
  // committed or the whole grid checked; the editor is filled; a button, check
  // or ellipsis acts; a cell is clicked; a list drops down or is accepted; the
  // current physical row changes; a scroll bar moves (0 horizontal, 1 vertical).
  std::function<void(QObject* sender, int bCol, int bRowEx, TColumnState state, const QString& cellName,
                     TCheckMode checkMode, QVariant& value, bool& canSelect, QString& errMsg, int& nextCol,
                     int& nextRow)>
      OnSelectCellEx;
  std::function<void(QObject* sender, int col, int rowEx, TColumnState state, const QString& cellName, QString& text,
                     TDataList& dataList, TImeMode& imeMode)>
      OnCellEnter;
  std::function<void(QObject* sender, int col, int rowEx, TColumnState state, const QString& cellName,
                     const QRect& rect)>
      OnButtonClick;
  std::function<void(QObject* sender, int col, int rowEx, TColumnState state, const QString& cellName,
                     const QRect& rect)>
      OnCellClick;
  std::function<void(QObject* sender, int col, int rowEx, const QString& cellName, QString& listCommaText)>
      OnBeforeDropDown;
  std::function<void(QObject* sender, int col, int rowEx, const QString& cellName, int itemIndex, QString& text)>
      OnListCloseUp;
  std::function<void(QObject* sender, int row)> OnNewRow;
  std::function<void(QObject* sender, int scrollBar, int scrollCode, int pos)> OnScroll;

  // ---- themes ---------------------------------------------------------------------
  TThemeKind ThemeKind() const override { return TThemeKind::Grid; }
  void SetFixedColor(const QColor& c) override { TKvGridModel::SetFixedColor(c); }
  void SetButtonColor(const QColor& c) override { SetBtnColor(c); }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;
  void showEvent(QShowEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

  // Model hooks.
  QObject* EventSender() const override { return const_cast<TKvGrid*>(this); }
  void InvalidateCell(int col, int row) override;
  void InvalidateGrid() override;
  void ShapeChanged() override;
  QRect BoxRect(int left, int top, int right, int bottom) const override;
  int VisibleDataRowCount() const override { return VisibleRowCount(); }
  void MoveCurrentCell(int col, int row) override;
  void BusyCursor(bool on) override;
  QColor HighlightTextColor() const override;
  QString GridName() const override;

  // The pointer over the viewport (through PointerPos, replaceable in tests).
  QPoint PointerOnViewport() const;
  // Repaints the indicator column of the visible rows.
  void RepaintIndicator();

 private:
  int ColX(int col) const;  // left edge on the viewport, scrolled columns included
  int RowY(int row) const;
  int FixedWidth() const;
  int FixedHeight() const;
  int RowStep() const { return RowSplit() == rsDouble ? 2 : 1; }
  void UpdateScrollBars();
  void ScrollIntoView(int col, int row);
  void DrawGridLines(QPainter& p);
  // The display text of the cell that heads the merged area of A.
  QString BoxText(const TColumnsEx& a, int col, int row) const;

  TGridOptions Options_ = TGridOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goEditing |
                                       goAlwaysShowEditor | goThumbTracking);
  int DefaultRowHeight_ = 24;
  std::vector<int> RowHeights_;
  int TopRow_ = 1, LeftCol_ = 1;
  QStringList RowSplitLine_;
  QColor RowSplitColor_ = QColor(0, 0, 128);  // navy
  bool IndicatorOnly_ = false;
  QColor BtnColor_ = QColor(0xF0, 0xF8, 0xFF);
  bool SelfDrag_ = false;
  bool AutoDropDown_ = true, EditFocus_ = true, EnterColRowDef_ = true, ExitColRowDef_ = true;
  bool ClossColRow_ = false;
  QColor ClossColor_ = kClWindow;
  bool ShowScrollBox_ = false;
  QPointer<QWidget> ScrollControl_;
  QChar PasswordChar_;
  int IndicatorRow_ = -1;
  bool ButtonPressed_ = false;
  bool MouseInside_ = false;
  int HoverCol_ = -1, HoverRow_ = -1;
  TDragState Drag_;
  bool LoadedDone_ = false;
  QImage Arrow_;
};
