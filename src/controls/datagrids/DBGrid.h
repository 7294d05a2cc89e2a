#pragma once
// TDBGrid: the data-aware grid the master and record windows stand on. A
// QTableView over a dataset (through TDataSetModel) that shows one record
// per row: its columns (field, title, width, alignment, pick list, edit
// mask), an indicator column with the current-row arrow, the title row, and
// the options of edit and browse modes. The grid's current row is the
// dataset's current record: moving in the grid moves the dataset (posting a
// pending edit), and SyncFromDataSet follows a move made by code.
//
// Every data cell is painted by DrawColumnCell and edited through
// GetEditText / SetEditText, both virtual, so a derived grid changes what a
// cell shows and how a typed text reaches the field. While a cell is drawn,
// DrawDataSet is a cursor on the drawn record: drawing never moves the
// dataset's own cursor.

#include <QColor>
#include <QFlags>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QTableView>
#include <functional>
#include <memory>
#include <vector>

#include "controls/grid/KvGridColumns.h"
#include "platform/ClientDataSet.h"

class TDataSetModel;
class TDBGridViewModel;

enum TDBGridOption {
  dgEditing = 0x1,
  dgAlwaysShowEditor = 0x2,
  dgTitles = 0x4,
  dgIndicator = 0x8,
  dgColumnResize = 0x10,
  dgColLines = 0x20,
  dgRowLines = 0x40,
  dgTabs = 0x80,
  dgRowSelect = 0x100,
  dgAlwaysShowSelection = 0x200,
  dgMultiSelect = 0x400,
};
Q_DECLARE_FLAGS(TDBGridOptions, TDBGridOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TDBGridOptions)

// The state of a data cell being drawn.
// NOLINTNEXTLINE(readability-identifier-naming): the trailing underscore keeps it apart from the control of the same name
enum TGridDrawStateFlag_ { gdsSelected = 0x1, gdsFocused = 0x2 };
using TDBGridDrawState = unsigned;

// A column of the grid: the field it shows and how.
struct TDBColumn {
  QString FieldName;
  QString Title;  // empty: the field name
  int Width = 64;
  TAlignment Alignment = taLeftJustify;
  bool AlignmentSet = false;  // else the field's type decides (numbers right)
  QStringList PickList{};
  QString EditMask{};  // empty: a date field takes "####/##/##;1; "
  bool ReadOnly = false;
};

class TDBGrid : public QTableView {
  Q_OBJECT

 public:
  explicit TDBGrid(QWidget* parent = nullptr);
  ~TDBGrid() override;

  // The dataset shown (the data source's dataset); the grid does not own it.
  TClientDataSet* DataSet() const { return dataSet_; }
  void SetDataSet(TClientDataSet* ds);
  // The dataset is there and open.
  bool DataSetActive() const { return dataSet_ && dataSet_->Active(); }

  // The columns; without any, one column per field.
  int ColumnCount() const;
  const TDBColumn& Columns(int dataCol) const;
  void SetColumns(const std::vector<TDBColumn>& columns);
  // The field a column shows (null when the dataset has none of that name).
  TField* ColumnField(int dataCol) const;
  // Its index among the dataset's fields (-1 without one).
  int ColumnFieldIndex(int dataCol) const;
  TAlignment ColumnAlignment(int dataCol) const;

  TDBGridOptions Options() const { return options_; }
  void SetOptions(TDBGridOptions o);
  bool DefaultDrawing = true;

  // The data column and data row (0-based) of the current cell; -1 when none.
  int SelectedIndex() const;
  int CurrentRow() const;
  void SetSelectedIndex(int dataCol);
  // Rows selected as a multi-row selection.
  QList<int> SelectedRows() const;
  // Makes the dataset's current record the grid's current row.
  void SyncFromDataSet();
  // The dataset positioned on the record being drawn (null outside drawing
  // or without an open dataset).
  TClientDataSet* DrawDataSet() const { return drawing_ ? drawCursor_.get() : nullptr; }

  // Pixel width of the indicator column.
  static constexpr int IndicatorWidth = 12;
  // The data cell's rectangle in the grid's own coordinates.
  QRect CellRect(int dataCol, int row) const;

  // The platform's column-cell event, after the cell was drawn.
  std::function<void(QObject* sender, QPainter& p, const QRect& rect, int dataCol, const TDBColumn& column,
                     TDBGridDrawState state)>
      OnDrawColumnCell;
  std::function<void(QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers mods, int x, int y)> OnMouseDown;

  // Draws one data cell (DrawDataSet is on its record).
  virtual void DrawColumnCell(QPainter& p, const QRect& rect, int dataCol, int row, TDBGridDrawState state);
  // The platform's drawing of a cell: filled with the painter's brush and the
  // field's display text at (left + 2, top + 2) in its alignment.
  void DefaultDrawColumnCell(QPainter& p, const QRect& rect, int dataCol, TDBGridDrawState state);
  // The text of the painted field of a column (empty without a field).
  QString ColumnDisplayText(int dataCol) const;

  // The text the in-place editor starts with.
  virtual QString GetEditText(int dataCol, int row);
  // Takes the editor's text into the field.
  virtual void SetEditText(int dataCol, int row, const QString& text);
  // Writes Text into the column's field of the current record, putting the
  // dataset into edit state first. A refused text is shown to the user.
  bool WriteFieldText(int dataCol, const QString& text);

  // The pick list's row to select for the editor's text (-1 none).
  static int PickIndex(const QStringList& list, const QString& text);

 protected:
  // The colours the platform prepares for a cell.
  QColor CellBrushColor(TDBGridDrawState state) const;
  QColor CellFontColor(TDBGridDrawState state) const;
  virtual void LayoutChanged();
  // After the cell painting of a grid cell of any kind: ACol counts the
  // indicator column, ARow the title row.
  virtual void CellDrawn(QPainter& p, int aCol, int aRow, const QRect& rect, TDBGridDrawState state) {}

  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  friend class TDBGridDelegate;
  friend class TDBGridHeader;
  void ModelReset();
  void RebuildCursor();
  void ApplyOptions();
  void PaintDataCell(QPainter& p, const QRect& rect, int dataCol, int row, TDBGridDrawState state);

  QPointer<TClientDataSet> dataSet_;
  std::unique_ptr<TDataSetModel> source_;
  TDBGridViewModel* model_ = nullptr;
  std::unique_ptr<TClientDataSet> drawCursor_;
  std::vector<TDBColumn> columns_;
  mutable std::vector<TDBColumn> autoColumns_;
  mutable std::vector<int> fieldIndexes_;
  TDBGridOptions options_ =
      TDBGridOptions(dgEditing | dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines | dgTabs);
  bool drawing_ = false;
  bool syncing_ = false;
};
