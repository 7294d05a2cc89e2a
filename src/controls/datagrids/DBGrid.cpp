/*
 * Shows an open dataset as a table, one record per row, and carries typed text back into its
 * fields. The view's model passes on each reset of the dataset model; ModelReset then drops the
 * field cache, clones the drawing cursor again, sets the widths and returns to the current record.
 * Painting goes from the delegate through PaintDataCell, which puts the clone on the row, to
 * DrawColumnCell; editing goes through GetEditText and SetEditText to WriteFieldText. Rows count
 * from 0 and RecNo from 1, hence the + 1 and - 1 between them.
 */
#include "controls/datagrids/DBGrid.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>

#include "components/Dialogs.h"
#include "controls/edits/MaskedLineEdit.h"
#include "platform/DataSetModel.h"
#include "platform/Exception.h"

namespace {
const QColor kClWindowText(0, 0, 0);
const QColor kClHighlight(0x00, 0x78, 0xD7);
const QColor kClHighlightText(0xFF, 0xFF, 0xFF);
const QColor kClBtnFace(0xF0, 0xF0, 0xF0);
const QString kDateEditMask = QStringLiteral("####/##/##;1; ");

}  // namespace

// ---- the table model: one column per grid column, read from the dataset model

class TDBGridViewModel : public QAbstractTableModel {
 public:
  TDBGridViewModel(TDBGrid* grid, QObject* parent) : QAbstractTableModel(parent), grid_(grid) {}

  void SetSource(TDataSetModel* source) {
    beginResetModel();
    if (source_) source_->disconnect(this);
    source_ = source;
    if (source_)
      connect(source_, &QAbstractItemModel::modelReset, this, [this] {
        // A reset is passed on whole, so the view drops its current cell and selection; ModelReset
        // then restores the current cell from the dataset.
        beginResetModel();
        endResetModel();
      });
    endResetModel();
  }
  void Reset() {
    beginResetModel();
    endResetModel();
  }

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() || !source_ || !grid_->DataSetActive() ? 0 : source_->rowCount();
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() || !grid_->DataSetActive() ? 0 : grid_->ColumnCount();
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    const TField* f = grid_->ColumnField(index.column());
    if (!f) return {};
    return grid_->DataSet()->TextAt(index.row(), f->Index());
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section >= grid_->ColumnCount()) return {};
    const TDBColumn& c = grid_->Columns(section);
    return c.Title.isEmpty() ? c.FieldName : c.Title;
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.isValid() && (grid_->Options() & dgEditing) && !grid_->Columns(index.column()).ReadOnly &&
        grid_->ColumnField(index.column()))
      fl |= Qt::ItemIsEditable;
    return fl;
  }

 private:
  TDBGrid* grid_;
  QPointer<TDataSetModel> source_;
};

// ---- the pick-list editor: the entry equal to the field's text is selected
// whenever the list drops down without a selection.

class TPickListEdit : public QComboBox {
 public:
  explicit TPickListEdit(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
  }
  QString StartText;

  void showPopup() override {
    QComboBox::showPopup();
    // The base call has by now put the view on the combo's own current entry, if it has one; only
    // without that is StartText looked up. With entries A, B and StartText B, row 1 is marked.
    if (view()->currentIndex().isValid() && view()->selectionModel()->hasSelection()) return;
    const int i = TDBGrid::PickIndex(PickItems(), StartText);
    if (i >= 0) view()->setCurrentIndex(model()->index(i, modelColumn()));
  }

 private:
  QStringList PickItems() const {
    QStringList items;
    for (int i = 0; i < count(); ++i) items << itemText(i);
    return items;
  }
};

// ---- the delegate: paints through the grid and edits through its edit texts

class TDBGridDelegate : public QStyledItemDelegate {
 public:
  TDBGridDelegate(TDBGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    TDBGridDrawState state = 0;
    if (option.state & QStyle::State_Selected) state |= gdsSelected;
    if (option.state & QStyle::State_HasFocus) state |= gdsFocused;
    p->save();
    grid_->PaintDataCell(*p, option.rect, index.column(), index.row(), state);
    p->restore();
  }

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
    const TDBColumn& c = grid_->Columns(index.column());
    if (!c.PickList.isEmpty()) {
      auto* e = new TPickListEdit(parent);
      e->addItems(c.PickList);
      e->setFont(grid_->font());
      return e;
    }
    auto* e = new TMaskedLineEdit(parent);
    e->setFrame(false);
    e->setFont(grid_->font());
    QString mask = c.EditMask;
    const TField* f = grid_->ColumnField(index.column());
    if (mask.isEmpty() && f && f->DataType() == TFieldType::ftDateTime) mask = kDateEditMask;
    e->SetEditMask(mask);
    e->setAlignment(static_cast<Qt::Alignment>(AlignFlags(grid_->ColumnAlignment(index.column()))));
    return e;
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    const QString text = grid_->GetEditText(index.column(), index.row());
    if (auto* pick = dynamic_cast<TPickListEdit*>(editor)) {
      pick->StartText = text;
      pick->setCurrentIndex(TDBGrid::PickIndex(grid_->Columns(index.column()).PickList, text));
      // The text is set after the index, because setting the index replaces the edit line. A text
      // X outside the list A, B gives index -1 and still shows as X.
      pick->setEditText(text);
    } else if (auto* line = qobject_cast<TMaskedLineEdit*>(editor)) {
      line->SetMaskedText(text);
      line->selectAll();
    }
  }

  // A masked text keeps the mask's literal characters, so an empty date arrives as blanks and
  // slashes; TKvDBGrid::SetEditText relies on that to recognise it.
  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
    QString text;
    if (auto* pick = dynamic_cast<TPickListEdit*>(editor))
      text = pick->currentText();
    else if (auto* line = qobject_cast<TMaskedLineEdit*>(editor))
      text = line->IsMasked() ? line->MaskedText() : line->text();
    grid_->SetEditText(index.column(), index.row(), text);
  }

  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const override {
    editor->setGeometry(option.rect);
  }

 protected:
  bool eventFilter(QObject* obj, QEvent* e) override {
    // Enter in the editor acts as Tab: the text is taken and the next column
    // becomes current. Ctrl+Enter keeps its usual meaning.
    if (e->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(e);
      if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !(k->modifiers() & Qt::ControlModifier)) {
        auto* editor = qobject_cast<QWidget*>(obj);
        // With the list open, Enter belongs to the combo box, which takes the marked entry; the
        // cell stays in edit.
        if (auto* pick = dynamic_cast<TPickListEdit*>(editor); pick && pick->view()->isVisible()) return false;
        // The commit must come before the close, which gives the editor up. EditNextItem makes the
        // view go on to the next cell.
        emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::EditNextItem);
        return true;
      }
    }
    return QStyledItemDelegate::eventFilter(obj, e);
  }

 private:
  TDBGrid* grid_;
};

// ---- the indicator column and the title row

class TDBGridHeader : public QHeaderView {
 public:
  TDBGridHeader(Qt::Orientation o, TDBGrid* grid) : QHeaderView(o, grid), grid_(grid) {
    setSectionResizeMode(o == Qt::Vertical ? QHeaderView::Fixed : QHeaderView::Interactive);
    setHighlightSections(false);
  }

 protected:
  // Sections are passed to CellDrawn in whole-grid coordinates, where indicator and titles take
  // the first column and row when shown. With both on, row section 2 is cell (0, 3) and title
  // section 2 is cell (3, 0).
  void paintSection(QPainter* p, const QRect& rect, int section) const override {
    const bool titles = grid_->Options() & dgTitles;
    const bool indicator = grid_->Options() & dgIndicator;
    if (orientation() == Qt::Vertical) {
      p->fillRect(rect, kClBtnFace);
      p->setPen(QColor(0xA0, 0xA0, 0xA0));
      p->drawLine(rect.topRight(), rect.bottomRight());
      p->drawLine(rect.bottomLeft(), rect.bottomRight());
      if (section == grid_->CurrentRow()) {
        // The current-row arrow.
        const int cx = rect.left() + 3, cy = rect.center().y();
        p->setPen(Qt::NoPen);
        p->setBrush(kClWindowText);
        p->drawPolygon(QPolygon({QPoint(cx, cy - 4), QPoint(cx + 4, cy), QPoint(cx, cy + 4)}));
      }
      grid_->CellDrawn(*p, 0, section + (titles ? 1 : 0), rect, 0);
      return;
    }
    p->save();
    QHeaderView::paintSection(p, rect, section);
    p->restore();
    grid_->CellDrawn(*p, section + (indicator ? 1 : 0), 0, rect, 0);
  }

 private:
  TDBGrid* grid_;
};

// ---- TDBGrid

TDBGrid::TDBGrid(QWidget* parent) : QTableView(parent) {
  model_ = new TDBGridViewModel(this, this);
  setModel(model_);
  setItemDelegate(new TDBGridDelegate(this));
  setHorizontalHeader(new TDBGridHeader(Qt::Horizontal, this));
  setVerticalHeader(new TDBGridHeader(Qt::Vertical, this));
  verticalHeader()->setMinimumSectionSize(1);
  horizontalHeader()->setMinimumSectionSize(1);
  horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  // Connected after the view and its headers, so their own reset handling has run and the sections
  // exist when ModelReset sets the widths and the current cell.
  connect(model_, &QAbstractItemModel::modelReset, this, [this] { ModelReset(); });
  // Inside this constructor the virtual LayoutChanged is TDBGrid's own; a derived grid has to run
  // its override itself.
  ApplyOptions();
}

TDBGrid::~TDBGrid() {
  // The view's model goes before the dataset model it reads.
  setModel(nullptr);
  // The model is also a child of the grid, but child objects are deleted only after the members
  // are gone, and the model reads those through grid_.
  delete model_;
  model_ = nullptr;
}

void TDBGrid::SetDataSet(TClientDataSet* ds) {
  if (ds == dataSet_) return;
  // The dataset is set before SetSource, whose reset runs ModelReset at once and reads it.
  dataSet_ = ds;
  source_.reset(ds ? new TDataSetModel(ds) : nullptr);
  model_->SetSource(source_.get());
}

int TDBGrid::ColumnCount() const {
  if (!columns_.empty()) return static_cast<int>(columns_.size());
  return DataSetActive() ? dataSet_->FieldCount() : 0;
}

// dataCol must be below ColumnCount(), as it is not checked. For automatic columns the reference
// points into autoColumns_ and is good only until the field count changes; the field name is
// written anew on each call, while the other settings stay at their defaults.
const TDBColumn& TDBGrid::Columns(int dataCol) const {
  if (!columns_.empty()) return columns_[static_cast<size_t>(dataCol)];
  const int n = DataSetActive() ? dataSet_->FieldCount() : 0;
  if (static_cast<int>(autoColumns_.size()) != n) autoColumns_.resize(static_cast<size_t>(n));
  TDBColumn& c = autoColumns_[static_cast<size_t>(dataCol)];
  c.FieldName = dataSet_->Fields(dataCol)->FieldName();
  return c;
}

void TDBGrid::SetColumns(const std::vector<TDBColumn>& columns) {
  columns_ = columns;
  fieldIndexes_.clear();
  model_->Reset();
}

// Fills the whole cache at the first request and stores -1 for a name the dataset lacks. Columns
// ID, X, NAME over fields ID, CODE, NAME give 0, -1, 2.
int TDBGrid::ColumnFieldIndex(int dataCol) const {
  if (!DataSetActive() || dataCol < 0 || dataCol >= ColumnCount()) return -1;
  // Resolved once per layout: painting asks for every cell.
  if (fieldIndexes_.size() != static_cast<size_t>(ColumnCount())) {
    fieldIndexes_.clear();
    for (int c = 0; c < ColumnCount(); ++c) {
      const TField* f = dataSet_->FindField(Columns(c).FieldName);
      fieldIndexes_.push_back(f ? f->Index() : -1);
    }
  }
  return fieldIndexes_[static_cast<size_t>(dataCol)];
}

// The field belongs to the dataset's own cursor, so its value is that of the current record, not
// of a row being drawn; ColumnDisplayText serves drawing.
TField* TDBGrid::ColumnField(int dataCol) const {
  const int i = ColumnFieldIndex(dataCol);
  return i < 0 ? nullptr : dataSet_->Fields(i);
}

TAlignment TDBGrid::ColumnAlignment(int dataCol) const {
  const TDBColumn& c = Columns(dataCol);
  if (c.AlignmentSet) return c.Alignment;
  const TField* f = ColumnField(dataCol);
  if (!f) return taLeftJustify;
  switch (f->DataType()) {
    case TFieldType::ftInteger:
    case TFieldType::ftCurrency:
    case TFieldType::ftFloat:
      return taRightJustify;
    default:
      return taLeftJustify;
  }
}

void TDBGrid::SetOptions(TDBGridOptions o) {
  options_ = o;
  ApplyOptions();
}

void TDBGrid::ApplyOptions() {
  horizontalHeader()->setVisible(options_ & dgTitles);
  verticalHeader()->setVisible(options_ & dgIndicator);
  verticalHeader()->setFixedWidth(IndicatorWidth);
  setSelectionBehavior(options_ & dgRowSelect ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
  setSelectionMode(options_ & dgMultiSelect ? QAbstractItemView::ExtendedSelection
                                            : QAbstractItemView::SingleSelection);
  setTabKeyNavigation(options_ & dgTabs);
  // dgAlwaysShowEditor counts only together with dgEditing. The CurrentChanged trigger then opens
  // the editor as soon as a cell becomes current.
  if (!(options_ & dgEditing))
    setEditTriggers(QAbstractItemView::NoEditTriggers);
  else if (options_ & dgAlwaysShowEditor)
    setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::AnyKeyPressed |
                    QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed);
  else
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
  horizontalHeader()->setSectionResizeMode(options_ & dgColumnResize ? QHeaderView::Interactive : QHeaderView::Fixed);
  // Qt has a single switch for both directions, so either line option shows the whole grid. It is
  // set before LayoutChanged, since TKvDBGrid adds the line's pixel to its heights.
  setShowGrid(options_ & (dgColLines | dgRowLines));
  LayoutChanged();
  viewport()->update();
}

void TDBGrid::LayoutChanged() {
  // The widths come from the column settings each time, so a width dragged by the user lasts until
  // the next call.
  for (int c = 0; c < ColumnCount(); ++c) setColumnWidth(c, Columns(c).Width);
}

void TDBGrid::RebuildCursor() {
  // The cursor object lives as long as the grid: a reset arrives while the
  // dataset is still telling its cursors about a change, so none of them may
  // go away meanwhile.
  if (!DataSetActive()) {
    if (drawCursor_ && drawCursor_->Active()) drawCursor_->Close();
    return;
  }
  if (!drawCursor_) drawCursor_ = std::make_unique<TClientDataSet>();
  drawCursor_->CloneCursor(*dataSet_);
}

void TDBGrid::ModelReset() {
  // The cache is dropped first, as ColumnFieldIndex notices only a changed count of columns.
  // SyncFromDataSet comes last, because the reset has left the view without a current cell.
  fieldIndexes_.clear();
  RebuildCursor();
  LayoutChanged();
  SyncFromDataSet();
}

int TDBGrid::SelectedIndex() const { return currentIndex().isValid() ? currentIndex().column() : -1; }
int TDBGrid::CurrentRow() const { return currentIndex().isValid() ? currentIndex().row() : -1; }

void TDBGrid::SetSelectedIndex(int dataCol) {
  const int row = qMax(0, CurrentRow());
  setCurrentIndex(model_->index(row, dataCol));
}

QList<int> TDBGrid::SelectedRows() const {
  QList<int> rows;
  // Qt lists only rows whose cells are all selected, in no promised order, hence the sort.
  for (const QModelIndex& i : selectionModel()->selectedRows()) rows << i.row();
  std::sort(rows.begin(), rows.end());
  return rows;
}

void TDBGrid::SyncFromDataSet() {
  if (!DataSetActive() || dataSet_->IsEmpty()) return;
  const int row = dataSet_->RecNo() - 1;
  // No current column (-1) becomes 0, and a column past the end becomes the last: 5 with three
  // columns gives 2.
  const int col = qBound(0, SelectedIndex(), qMax(0, ColumnCount() - 1));
  // The flag stops currentChanged from moving the dataset in answer to its own move.
  syncing_ = true;
  selectionModel()->setCurrentIndex(
      model_->index(row, col),
      QItemSelectionModel::ClearAndSelect |
          (options_ & dgRowSelect ? QItemSelectionModel::Rows : QItemSelectionModel::NoUpdate));
  syncing_ = false;
}

void TDBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  // The base call takes the text of an editor still open on the old cell. It must run while the
  // dataset stands on that record, since SetEditText refuses any other row.
  QTableView::currentChanged(current, previous);
  if (current.row() != previous.row()) verticalHeader()->viewport()->update();
  if (syncing_ || !current.isValid() || !DataSetActive()) return;
  const int recNo = current.row() + 1;
  if (dataSet_->RecNo() == recNo) return;
  if (dataSet_->State() == TDataSetState::dsBrowse) {
    dataSet_->SetRecNo(recNo);
    return;
  }
  // Leaving an edited record posts it, which rebuilds the rows: not while
  // the view is still moving its cursor.
  QTimer::singleShot(0, this, [this, recNo] {
    // By the time the timer fires the user may have gone to another row or the dataset may be
    // closed; the old request is then dropped.
    if (!DataSetActive() || CurrentRow() + 1 != recNo) return;
    try {
      dataSet_->SetRecNo(recNo);
    } catch (const Exception& e) {
      ShowMessage(e.Message());
    }
  });
}

QRect TDBGrid::CellRect(int dataCol, int row) const {
  const QRect r = visualRect(model_->index(row, dataCol));
  // visualRect counts from the viewport, which lies right of the indicator and below the titles.
  // With the viewport at (12, 20), a cell at (0, 0) is returned at (12, 20).
  return r.translated(viewport()->pos());
}

QColor TDBGrid::CellBrushColor(TDBGridDrawState state) const { return state & gdsSelected ? kClHighlight : kClWindow; }

QColor TDBGrid::CellFontColor(TDBGridDrawState state) const {
  return state & gdsSelected ? kClHighlightText : kClWindowText;
}

QString TDBGrid::ColumnDisplayText(int dataCol) const {
  TClientDataSet* ds = drawing_ ? drawCursor_.get() : dataSet_.data();
  if (!ds || !ds->Active()) return {};
  // The index is looked up in the dataset but used on the clone while drawing, so both must have
  // their fields in the same order.
  const int i = ColumnFieldIndex(dataCol);
  const TField* f = i < 0 ? nullptr : ds->Fields(i);
  if (!f || f->IsNull()) return {};
  if (f->DataType() == TFieldType::ftBoolean) return f->AsBoolean() ? QStringLiteral("True") : QStringLiteral("False");
  return f->AsString();
}

void TDBGrid::PaintDataCell(QPainter& p, const QRect& rect, int dataCol, int row, TDBGridDrawState state) {
  // While drawing_ is set, DrawDataSet and ColumnDisplayText use the clone: row 4 puts it on
  // record 5. The flag stays on through CellDrawn, so its handler sees the drawn record too. Font,
  // brush and pen are starting values that DrawColumnCell may change.
  drawing_ = drawCursor_ && drawCursor_->Active();
  if (drawing_) drawCursor_->SetRecNo(row + 1);
  p.setFont(font());
  p.setBrush(CellBrushColor(state));
  p.setPen(CellFontColor(state));
  DrawColumnCell(p, rect, dataCol, row, state);
  const bool indicator = options_ & dgIndicator;
  const bool titles = options_ & dgTitles;
  CellDrawn(p, dataCol + (indicator ? 1 : 0), row + (titles ? 1 : 0), rect, state);
  drawing_ = false;
}

void TDBGrid::DrawColumnCell(QPainter& p, const QRect& rect, int dataCol, int row, TDBGridDrawState state) {
  if (DefaultDrawing) DefaultDrawColumnCell(p, rect, dataCol, state);
  if (OnDrawColumnCell) OnDrawColumnCell(this, p, rect, dataCol, Columns(dataCol), state);
}

void TDBGrid::DefaultDrawColumnCell(QPainter& p, const QRect& rect, int dataCol, TDBGridDrawState) {
  p.fillRect(rect, p.brush().color());
  const QRect t(QPoint(rect.left() + 2, rect.top() + 2), QPoint(rect.right() - 3, rect.bottom()));
  p.drawText(t, AlignFlags(ColumnAlignment(dataCol)) | Qt::AlignTop | Qt::TextSingleLine, ColumnDisplayText(dataCol));
}

QString TDBGrid::GetEditText(int dataCol, int row) {
  const TField* f = ColumnField(dataCol);
  if (!f) return {};
  // The editor's row has to be the current record, because ColumnField reads from there. In any
  // other state the dataset is left alone, since moving would post the pending edit.
  if (dataSet_->RecNo() != row + 1 && dataSet_->State() == TDataSetState::dsBrowse) dataSet_->SetRecNo(row + 1);
  return f->AsString();
}

void TDBGrid::SetEditText(int dataCol, int row, const QString& text) {
  // A text for a row the dataset has already left is dropped, so it cannot land in another record.
  // An unchanged text is not written, which keeps a merely opened editor from starting an edit.
  if (!DataSetActive() || dataSet_->RecNo() != row + 1) return;
  const TField* f = ColumnField(dataCol);
  if (f && f->AsString() != text) WriteFieldText(dataCol, text);
}

bool TDBGrid::WriteFieldText(int dataCol, const QString& text) {
  TField* f = ColumnField(dataCol);
  if (!f) return false;
  try {
    // Edit stands inside the try block too, so a refusal to start editing is shown like a refused
    // text. An insert or edit already under way goes on.
    if (dataSet_->State() == TDataSetState::dsBrowse) dataSet_->Edit();
    f->SetAsString(text);
  } catch (const Exception& e) {
    ShowMessage(e.Message());
    return false;
  }
  viewport()->update();
  return true;
}

int TDBGrid::PickIndex(const QStringList& list, const QString& text) {
  // The match is exact, with case, and the first of equal entries wins.
  for (int i = 0; i < list.size(); ++i)
    if (list[i] == text) return i;
  return -1;
}

void TDBGrid::mousePressEvent(QMouseEvent* e) {
  // The handler runs before the base moves the current cell, so SelectedIndex and CurrentRow still
  // give the old one. x and y count from the viewport, unlike CellRect.
  if (OnMouseDown)
    OnMouseDown(this, e->button(), e->modifiers(), e->position().toPoint().x(), e->position().toPoint().y());
  QTableView::mousePressEvent(e);
}
