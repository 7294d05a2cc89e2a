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

#include "controls/grid/KvGridModel.h"
#include "widgetbase/FormColors.h"

class QPainter;
class QTimer;
class TClientDataSet;
class TKvInplaceEdit;
class TKvScrollBox;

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
  void SetShowScrollBox(bool v);
  TKvScrollBox* ScrollBox() const { return ScrollBox_; }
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

  // ---- editing -----------------------------------------------------------------
  // The in-place editor (null until the grid first edits a cell).
  TKvInplaceEdit* InplaceEditor() const { return Editor_; }
  // The current cell's edit style; read-only when it is locked.
  TEditStyle GetEditStyle() const;
  // The editor's text for a cell: OnGetEditText, else the value in edit form.
  QString GetEditText(int col, int row) const;
  // The mask the editor types through (ForKeyFilter: with the number forms).
  QString GetEditMask(int col, int row, bool forKeyFilter = false) const;
  // The current cell's maximum length; 0 (none) for locked and read-only cells.
  int GetEditLimit() const;
  void DropDown();
  bool IsDroppedDown() const;
  // The editor refills itself from the current cell.
  void UpdateEditor();
  // Refills and re-places a visible editor.
  void RefreshEditor();
  // Copies the cell above (value, colour, lock) into the current cell and moves on.
  void CopyUpperCell();
  // A list choice or typed text was written since the last entry.
  bool Edited() const { return Edited_; }
  void SetEdited(bool v) { Edited_ = v; }
  // The key last pressed in the editor (Qt key code; 0 after entering the grid).
  int LastKey() const { return LastKey_; }
  // Columns Enter may enter (all by default).
  bool TabStops(int col) const;
  void SetTabStops(int col, bool v);
  // Whether the current cell's type takes a typed character.
  bool KeyCharAllowed(QChar ch) const;

  // ---- commit and navigation ---------------------------------------------------------
  // The question before the current cell moves to (ACol, ARow): commits the
  // editor's text into the current cell and asks OnSelectCellEx. False keeps
  // the current cell. The grid's own routines ask it with the current cell.
  virtual bool SelectCell(int acol, int arow);
  // Checks every cell in use. With Focus the first refused cell turns red and
  // gets the cursor; without, every refused cell turns yellow. False when any
  // cell was refused.
  bool CheckAllCells(QString& errMsg, bool focus);
  // Commits and walks on: 1 forward, 2 backward, 3 backward with Shift held.
  void MoveNext(int direction);
  // Moves the current cell (through SelectCell) and refreshes the editor.
  void MoveToCell(int acol, int arow);
  // The first cell that can be edited becomes current.
  void GoFirstEditable() override;
  // Raises OnButtonClick for a cell (-1: the current column or row).
  virtual void DoButtonClick(int acol, int arow);
  // Raises OnNewRow when the physical row differs from the last one reported.
  virtual void DoNewRow(int arow);
  void ResetNewRow();
  // Raises OnCellClick (negative: the current cell).
  void CellClick(int acol, int arow);
  // A press and a release on the grid (viewport coordinates; both negative:
  // the centre of the current cell).
  void GridMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers mods, int x, int y);
  void GridMouseUp(Qt::MouseButton button, int x, int y);
  // The hover cross's cell (column and logical row; -1 when none).
  int ClossCol() const { return ClossCol_; }
  int ClossRowEx() const { return ClossRowEx_; }

  // ---- datasets ------------------------------------------------------------------
  // Fills logical rows 1.. from the dataset's current record on, by field names
  // equal to cell and hidden-value names. Answers the rows filled; 0 when the
  // dataset is missing or closed, or when it holds more records than the grid
  // has rows (a message names the grid).
  int LoadFromDataSet(TClientDataSet* dataSet);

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
  // The window's own edit text and edit mask of a cell (a blank mask keeps the cell's).
  std::function<void(QObject* sender, int col, int row, QString& text)> OnGetEditText;
  std::function<void(QObject* sender, int col, int row, QString& mask)> OnGetEditMask;
  std::function<void(QObject* sender, int col, int row, const QString& text)> OnSetEditText;
  // The window's own answer before the grid's checks (its select-cell event).
  std::function<void(QObject* sender, int col, int row, bool& canSelect)> OnSelectCell;
  std::function<void(QObject* sender)> OnTopLeftChanged;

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
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

  // Entering and leaving the grid (the grid or its editor).
  virtual void DoEnter();
  virtual void DoExit();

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
  bool CommitCurrentCell() override { return SelectCell(Col(), Row()); }
  bool PendingEditText(QString& text) const override;
  void ReloadEditor() override { UpdateEditor(); }
  bool HideEditor() override;
  void ShowEditor() override;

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
  friend class TKvInplaceEdit;
  // Editing and navigation.
  TKvInplaceEdit* EnsureEditor();
  bool EditorVisible() const;
  void ShowEditorOnCell();
  void FocusChanged(QWidget* old, QWidget* now);
  bool OwnsFocusWidget(const QWidget* w) const;
  void LeaveGrid(int mode);
  void MoveColumn(int delta);
  void ArrowDown();
  void ArrowUp();
  void HoverCross(int col, int row);
  void DragMove(const QPoint& p, Qt::MouseButtons buttons);
  void DragDrop();
  void DragCancel();
  void DragTick();
  void AfterVerticalScroll(int previousTop);
  void PlaceScrollControl();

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
  // Editing and navigation state.
  TKvInplaceEdit* Editor_ = nullptr;
  TKvScrollBox* ScrollBox_ = nullptr;
  std::vector<char> TabStops_;
  bool Edited_ = false;
  int LastKey_ = 0;
  int LastNewRow_ = -1;
  int PrevTopRow_ = -1;
  int MouseDownCol_ = -1, MouseDownRow_ = -1;
  bool MouseDown_ = false;
  int ClossCol_ = -1, ClossRowEx_ = -1;
  bool InGrid_ = false;
  bool HidingEditor_ = false;
  QPoint DragStart_;
  int DragSourceCol_ = -1;
  bool DragPending_ = false;
  QTimer* DragTimer_ = nullptr;
};
