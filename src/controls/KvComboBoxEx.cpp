/*
 * Narrows the look of a combo box by laying cover strips over its top and bottom margins. The
 * strips are siblings of the combo, not children, so the code has to move, restack, rebuild and
 * delete them along with it. Separately, OnSelect_ is held back until the list closes, and the
 * list can open when the mouse enters.
 */
#include "controls/KvComboBoxEx.h"

#include <QEvent>
#include <QFrame>

#include "components/FormColors.h"
#include "controls/ControlEnvironment.h"

namespace {
// The system's button shadow.
const QColor BtnShadow(0xA0, 0xA0, 0xA0);

// A cover strip without bevel in the combo's colour with a one-pixel shadow
// line along its bottom (AtBottom) or top edge.
QFrame* NewCover(QWidget* parent, const QColor& color, bool lineAtBottom) {
  auto* cover = new QFrame(parent);
  cover->setFrameShape(QFrame::NoFrame);
  SetTag(cover, -1);
  SetControlColor(cover, color);
  cover->setAutoFillBackground(true);
  auto* line = new QFrame(cover);
  line->setObjectName(lineAtBottom ? QStringLiteral("BottomLine") : QStringLiteral("TopLine"));
  line->setFrameShape(QFrame::NoFrame);
  SetControlColor(line, BtnShadow);
  line->setAutoFillBackground(true);
  return cover;
}
}  // namespace

TKvComboBoxEx::TKvComboBoxEx(QWidget* parent) : TComboBoxBase(parent) { SetStyle(csDropDownList); }

TKvComboBoxEx::~TKvComboBoxEx() {
  // The strips belong to the combo's parent, so Qt would not remove them together with the combo.
  delete topCover_.data();
  delete bottomCover_.data();
}

void TKvComboBoxEx::SetMarginTop(int margin) {
  if (margin == marginTop_) return;
  marginTop_ = margin;
  RebuildCovers();
  update();
}

void TKvComboBoxEx::SetMarginBottom(int margin) {
  if (margin == marginBottom_) return;
  marginBottom_ = margin;
  RebuildCovers();
  update();
}

void TKvComboBoxEx::DoLoaded() { RebuildCovers(); }

void TKvComboBoxEx::RebuildCovers() {
  // This relies on both members turning null once their widget is deleted: with a margin of 0
  // nothing new is assigned, and the tests further down must then find no strip.
  delete topCover_.data();
  delete bottomCover_.data();
  QWidget* parent = parentWidget();
  if (!parent) return;
  const QColor color = ControlColor(this);
  if (marginTop_ > 0) topCover_ = NewCover(parent, color, true);
  if (marginBottom_ > 0) bottomCover_ = NewCover(parent, color, false);
  PlaceCovers();
  if (topCover_) topCover_->show();
  if (bottomCover_) bottomCover_->show();
}

void TKvComboBoxEx::PlaceCovers() {
  if (topCover_) {
    topCover_->setGeometry(x(), y(), width(), marginTop_ + 1);
    // The shadow line is the strip's only QFrame child, so findChild needs no name. With a margin
    // of 3 the strip is 4 high and the line lies at y 3, just below the margin.
    topCover_->findChild<QFrame*>()->setGeometry(0, marginTop_, width(), 1);
    topCover_->raise();
  }
  if (bottomCover_) {
    // For a combo at y 10 with height 24 and margin 3, the strip starts at 30 and covers 30 to 33,
    // with its line on row 30.
    bottomCover_->setGeometry(x(), y() + height() - marginBottom_ - 1, width(), marginBottom_ + 1);
    bottomCover_->findChild<QFrame*>()->setGeometry(0, 0, width(), 1);
    bottomCover_->raise();
  }
}

bool TKvComboBoxEx::event(QEvent* e) {
  const bool result = TComboBoxBase::event(e);
  // The strips follow the combo when a layout moves or sizes it.
  if (e->type() == QEvent::Move || e->type() == QEvent::Resize) PlaceCovers();
  // After a change of parent the strips still sit in the old one, so they are made anew; until
  // loading is done, this is left to DoLoaded.
  if (e->type() == QEvent::ParentChange && IsLoaded()) RebuildCovers();
  return result;
}

void TKvComboBoxEx::DropDown() { indexAtDropDown_ = currentIndex(); }

void TKvComboBoxEx::CloseUp() {
  // Compared with the index noted in DropDown, so picking the same row again raises nothing.
  if (currentIndex() != indexAtDropDown_ && OnSelect_) OnSelect_(this);
}

void TKvComboBoxEx::MouseEnter() {
  if (AutoMouseDrop && TabletMenuMode() == 0 && Style() != csSimple) HoverDropDown();
}
