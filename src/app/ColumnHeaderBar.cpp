/*
 * Shows one caption label per column slot and turns mouse input on the bar into header clicks and
 * column drags. Captions come from the column catalogue through a stored context, so a drag can
 * redraw them without help from the caller. A press starts a drag, asks for a range panel or
 * changes the sort; moves swap slots while a drag lasts, and the release ends it.
 */
#include "app/ColumnHeaderBar.h"

#include <QHBoxLayout>
#include <QMouseEvent>

TColumnHeaderBar::TColumnHeaderBar(QWidget* parent) : QWidget(parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(1);
  for (int slot = 0; slot < ColumnSlotCount; ++slot) {
    auto* label = new QLabel(this);
    // Slot 0 becomes "ColumnAL" and slot 1 "ColumnBL".
    label->setObjectName(QStringLiteral("Column%1L").arg(QChar('A' + slot)));
    label->setProperty("Tag", slot);
    label->setAlignment(Qt::AlignCenter);
    label->setToolTip(ColumnHeaderHint());
    label->setAttribute(Qt::WA_TransparentForMouseEvents);  // the bar handles the mouse
    layout->addWidget(label, 1);
    Labels_[size_t(slot)] = label;
  }
}

void TColumnHeaderBar::ApplyCaptions(const TColumnContext& ctx) {
  Ctx_ = ctx;
  for (int slot = 0; slot < ColumnSlotCount; ++slot) {
    const TColumnSlot s = CurrentColumnSlot(slot);
    // A negative sub-index marks an empty slot. The catalogue's CRLF becomes the bare newline the
    // label is given.
    Labels_[size_t(slot)]->setText(
        s.SubIndex < 0
            ? QString()
            : GetColumn(s.Kind, s.SubIndex, ctx).HeaderCap.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  }
}

int TColumnHeaderBar::SlotAt(const QPoint& pos) const {
  for (int slot = 0; slot < ColumnSlotCount; ++slot)
    if (Labels_[size_t(slot)]->geometry().contains(pos)) return slot;
  // The one-pixel gaps between labels belong to no slot.
  return -1;
}

void TColumnHeaderBar::mousePressEvent(QMouseEvent* e) {
  const int slot = SlotAt(e->position().toPoint());
  if (slot < 0) return;
  const TColumnButton button = e->button() == Qt::RightButton    ? TColumnButton::Right
                               : e->button() == Qt::MiddleButton ? TColumnButton::Middle
                                                                 : TColumnButton::Left;
  const Qt::KeyboardModifiers mods = e->modifiers();
  switch (ColumnHeaderClick(slot, button, mods & Qt::ShiftModifier, mods & Qt::ControlModifier, Ctx_)) {
    case TColumnClickAct::Drag:
      DragSlot_ = slot;
      return;
    case TColumnClickAct::RangePanel: {
      QLabel* label = Labels_[size_t(slot)];
      emit RangePanelRequested(slot, label->pos(), ColumnRangeTitle(label->text()));
      return;
    }
    case TColumnClickAct::SortsCleared:
      // Clearing is also a sort change, so both signals go out, this one first.
      emit SortsCleared();
      [[fallthrough]];
    case TColumnClickAct::SortStepped:
      update();
      emit SortChanged();
      return;
  }
}

void TColumnHeaderBar::mouseMoveEvent(QMouseEvent* e) {
  if (DragSlot_ < 0) return;
  const int slot = SlotAt(e->position().toPoint());
  if (slot < 0 || slot == DragSlot_) return;
  // A drag from slot 1 across 2 to 3 makes two swaps, 1 with 2 and then 2 with 3.
  SwapColumnSlots(DragSlot_, slot);
  const int from = DragSlot_;
  DragSlot_ = slot;  // the column moves on with the pointer
  ApplyCaptions(Ctx_);
  emit SlotsSwapped(from, slot);
}

void TColumnHeaderBar::mouseReleaseEvent(QMouseEvent*) { DragSlot_ = -1; }
