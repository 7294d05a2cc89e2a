#include "app/columns/ColumnHeaderBar.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "app/stocktree/TreeImages.h"

namespace {
// A header label with its column's sort mark drawn from 12 pixels left of
// its right edge at y 6: image 18 for tint 1, 19 for tint 2.
class TColumnLabel : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void paintEvent(QPaintEvent* e) override {
    QLabel::paintEvent(e);
    const int tint = SortTintOf(property("Tag").toInt());
    if (tint == 0) return;
    QPainter p(this);
    p.drawPixmap(width() - 12, 6, TreeImage(tint == 1 ? 18 : 19));
  }
};
}  // namespace

TColumnHeaderBar::TColumnHeaderBar(QWidget* parent) : QWidget(parent) {
  // No layout: a box layout squeezes fixed-width labels below their width
  // once the bar is narrower than all twelve, and the captions would no
  // longer stand over their cells.
  for (int slot = 0; slot < ColumnSlotCount; ++slot) {
    auto* label = new TColumnLabel(this);
    label->setObjectName(QStringLiteral("Column%1L").arg(QChar('A' + slot)));
    label->setProperty("Tag", slot);
    label->setAlignment(Qt::AlignCenter);
    label->setToolTip(ColumnHeaderHint());
    label->setAttribute(Qt::WA_TransparentForMouseEvents);  // the bar handles the mouse
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Raised);
    Labels_[size_t(slot)] = label;
  }
  // Like the tree's cells the labels beyond the panel's width are cut off;
  // they never widen the panel.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  PlaceLabels();
}

QSize TColumnHeaderBar::sizeHint() const {
  // Two caption lines inside the label's raised frame.
  const QLabel* label = Labels_[0];
  return {NameWidth_ + ColumnSlotCount * CellWidth_,
          2 * label->fontMetrics().lineSpacing() + 2 * label->frameWidth() + 2};
}

void TColumnHeaderBar::PlaceLabels() {
  for (int slot = 0; slot < ColumnSlotCount; ++slot) {
    QLabel* label = Labels_[size_t(slot)];
    label->setGeometry(NameWidth_ + slot * CellWidth_, 0, CellWidth_, height());
    label->setVisible(slot < CellCount_);
  }
}

void TColumnHeaderBar::SetCellCount(int count) {
  CellCount_ = std::clamp(count, 0, ColumnSlotCount);
  PlaceLabels();
}

void TColumnHeaderBar::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  PlaceLabels();
}

void TColumnHeaderBar::ApplyCaptions(const TColumnContext& ctx) {
  Ctx_ = ctx;
  for (int slot = 0; slot < ColumnSlotCount; ++slot) {
    const TColumnSlot s = CurrentColumnSlot(slot);
    Labels_[size_t(slot)]->setText(
        s.SubIndex < 0
            ? QString()
            : GetColumn(s.Kind, s.SubIndex, ctx).HeaderCap.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  }
}

void TColumnHeaderBar::SetCellGeometry(int nameWidth, int cellWidth) {
  NameWidth_ = std::max(nameWidth, 0);
  CellWidth_ = std::max(cellWidth, 1);
  PlaceLabels();
  updateGeometry();
}

int TColumnHeaderBar::SlotAt(const QPoint& pos) const {
  for (int slot = 0; slot < CellCount_; ++slot)
    if (Labels_[size_t(slot)]->geometry().contains(pos)) return slot;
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
  SwapColumnSlots(DragSlot_, slot);
  const int from = DragSlot_;
  DragSlot_ = slot;  // the column moves on with the pointer
  ApplyCaptions(Ctx_);
  emit SlotsSwapped(from, slot);
}

void TColumnHeaderBar::mouseReleaseEvent(QMouseEvent*) { DragSlot_ = -1; }
