// The editable grid's cell editing: the in-place editor's texts, masks and
// limits, its showing and hiding, the drop-downs and copying the cell above.

#include <QApplication>

#include "controls/ControlEnvironment.h"
#include "controls/edits/KvEditRules.h"
#include "controls/grid/KvGrid.h"
#include "controls/grid/KvGridEditRules.h"
#include "controls/grid/KvInplaceEdit.h"

TEditStyle TKvGrid::GetEditStyle() const { return EffectiveEditStyle(*this, Col(), Row()); }

QString TKvGrid::GetEditText(int col, int row) const {
  QString text;
  if (OnGetEditText) {
    OnGetEditText(const_cast<TKvGrid*>(this), col, row, text);
    if (!text.isEmpty()) return text;
  }
  // An empty cell edits as an empty text, not as its type's empty value.
  if (VarIsEmpty(Cell(col, row).Value)) return {};
  const TColumnsEx a = GetCellAttrs(col, row);
  return GridEditText(GetCellVar(col, row), a.DataType, a.EditMask);
}

QString TKvGrid::GetEditMask(int col, int row, bool forKeyFilter) const {
  if (OnGetEditMask) {
    QString mask;
    OnGetEditMask(const_cast<TKvGrid*>(this), col, row, mask);
    if (!mask.trimmed().isEmpty()) return mask;
  }
  const TColumnsEx a = GetCellAttrs(col, row);
  return GridEditMask(a.DataType, a.EditMask, forKeyFilter);
}

int TKvGrid::GetEditLimit() const {
  if (GetEditStyle() == esReadOnly) return 0;
  return GetCellAttrs(Col(), Row()).MaxLength;
}

bool TKvGrid::TabStops(int col) const { return col < 0 || col >= int(TabStops_.size()) || TabStops_[size_t(col)] != 0; }

void TKvGrid::SetTabStops(int col, bool v) {
  if (col < 0) return;
  if (col >= int(TabStops_.size())) TabStops_.resize(size_t(col) + 1, 1);
  TabStops_[size_t(col)] = v ? 1 : 0;
}

bool TKvGrid::KeyCharAllowed(QChar ch) const {
  if (!Editor_) return true;
  TTypingState state;
  state.Text = Editor_->MaskedText();
  state.Caret = Editor_->cursorPosition();
  state.WholeSelected = !Editor_->text().isEmpty() && Editor_->selectedText() == Editor_->text();
  return KeyCharAccepted(ch, GetCellAttrs(Col(), Row()).DataType, state, GetEditMask(Col(), Row(), true));
}

// ---- the editor ---------------------------------------------------------------------------

TKvInplaceEdit* TKvGrid::EnsureEditor() {
  if (!Editor_) Editor_ = new TKvInplaceEdit(this);
  return Editor_;
}

bool TKvGrid::EditorVisible() const { return Editor_ && Editor_->isVisible(); }

void TKvGrid::ShowEditorOnCell() {
  if (!(Options() & goEditing) || IsFixedCell(Col(), Row()) || !IsValidCell(Col(), Row())) {
    HideEditor();
    return;
  }
  EnsureEditor()->UpdateContents();
  Editor_->show();
}

bool TKvGrid::PendingEditText(QString& text) const {
  if (!Editor_ || !Editor_->isModified()) return false;
  text = Editor_->MaskedText();
  return true;
}

bool TKvGrid::HideEditor() {
  const bool shown = EditorVisible();
  if (!Editor_) return false;
  // A hidden focused editor would hand the focus on to the next control:
  // the grid keeps it instead.
  if (Editor_->hasFocus()) {
    HidingEditor_ = true;
    setFocus(Qt::OtherFocusReason);
    HidingEditor_ = false;
  }
  Editor_->hide();
  return shown;
}

void TKvGrid::ShowEditor() {
  if (!Focused()) return;
  ShowEditorOnCell();
  if (Editor_ && Editor_->isVisible() && hasFocus()) Editor_->setFocus(Qt::OtherFocusReason);
}

void TKvGrid::UpdateEditor() {
  if (Editor_) Editor_->UpdateContents();
}

void TKvGrid::RefreshEditor() {
  if (!EditorVisible()) return;
  Editor_->UpdateContents();
}

void TKvGrid::DropDown() {
  if (Editor_) Editor_->DropDown();
}

bool TKvGrid::IsDroppedDown() const { return Editor_ && Editor_->DroppedDown(); }

// ---- copying the cell above ----------------------------------------------------------------

void TKvGrid::CopyUpperCell() {
  const int rowEx = GetCurRowEx();
  if (rowEx <= 1 || rowEx > GetMaxRowEx()) return;
  const bool shown = HideEditor();
  const int col = Col(), row = Row();
  const int above = row - RowStep();
  try {
    SetCellVar(col, row, GetCellVar(col, above));
    SetCellColor(col, row, Cell(col, above).Color);
    if (IsRowA(row))
      SetCellFlagA(col, rowEx, Cell(col, above).Lock != 0);
    else
      SetCellFlagB(col, rowEx, Cell(col, above).Lock != 0);
  } catch (const std::exception&) {
    // A value the cell does not take is not copied.
  }
  if (shown) ShowEditor();
  if (Editor_) Editor_->UpdateContents();
  // Commit and move on. A walk that cannot leave the cell (no further cell
  // while the focus has already gone) would leave it just the same when
  // tried again, so each cell is tried once.
  if (Editor_) Editor_->setModified(true);
  if (!SelectCell(Col(), Row())) return;
  MoveNext(QApplication::keyboardModifiers() & Qt::ShiftModifier ? 2 : 1);
}
