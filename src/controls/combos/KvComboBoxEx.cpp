#include "controls/combos/KvComboBoxEx.h"

#include <QEvent>
#include <QFrame>
#include <QTimer>

#include "controls/ControlEnvironment.h"
#include "widgetbase/FormColors.h"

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
  delete topCover_.data();
  delete bottomCover_.data();
}

void TKvComboBoxEx::SetMarginTop(int margin) {
  if (margin == marginTop_) return;
  marginTop_ = margin;
  SyncCovers();
  update();
}

void TKvComboBoxEx::SetMarginBottom(int margin) {
  if (margin == marginBottom_) return;
  marginBottom_ = margin;
  SyncCovers();
  update();
}

void TKvComboBoxEx::DoLoaded() { SyncCovers(); }

// The strips are made once and afterwards only moved, shown or hidden: the
// first show and the move, resize and show events reach the combo while its
// parent is walking its children (showing, hiding or laying them out), and a
// sibling freed then is touched by the parent after it is gone.
void TKvComboBoxEx::SyncCovers() {
  QWidget* host = parentWidget();
  const QColor color = ControlColor(this);
  SyncCover(topCover_, marginTop_, host, color, true);
  SyncCover(bottomCover_, marginBottom_, host, color, false);
  PlaceCovers();
}

void TKvComboBoxEx::SyncCover(QPointer<QFrame>& cover, int margin, QWidget* host, const QColor& color,
                              bool lineAtBottom) {
  if (margin <= 0 || !host) {
    if (cover) cover->hide();
    return;
  }
  if (!cover) {
    cover = NewCover(host, color, lineAtBottom);
  } else {
    if (cover->parentWidget() != host) cover->setParent(host);
    SetControlColor(cover, color);
  }
  cover->show();
}

void TKvComboBoxEx::PlaceCovers() {
  if (QFrame* top = TopCover(); top && top->parentWidget() == parentWidget()) {
    top->setGeometry(x(), y(), width(), marginTop_ + 1);
    top->findChild<QFrame*>()->setGeometry(0, marginTop_, width(), 1);
    top->raise();
  }
  if (QFrame* bottom = BottomCover(); bottom && bottom->parentWidget() == parentWidget()) {
    bottom->setGeometry(x(), y() + height() - marginBottom_ - 1, width(), marginBottom_ + 1);
    bottom->findChild<QFrame*>()->setGeometry(0, 0, width(), 1);
    bottom->raise();
  }
}

bool TKvComboBoxEx::event(QEvent* e) {
  const bool result = TComboBoxBase::event(e);
  switch (e->type()) {
    case QEvent::Move:
    case QEvent::Resize:
      // The strips follow the combo when a layout moves or sizes it.
      PlaceCovers();
      break;
    case QEvent::ParentChange:
      // The strips stay behind on the old parent, hidden, and move to the new
      // one from the event loop: a reparenting may come from inside another
      // widget's pass over the parents' children.
      if (topCover_) topCover_->hide();
      if (bottomCover_) bottomCover_->hide();
      if (IsLoaded() && !coverSyncQueued_) {
        coverSyncQueued_ = true;
        QTimer::singleShot(0, this, [this] {
          coverSyncQueued_ = false;
          SyncCovers();
        });
      }
      break;
    default:
      break;
  }
  return result;
}

void TKvComboBoxEx::DropDown() { indexAtDropDown_ = currentIndex(); }

void TKvComboBoxEx::CloseUp() {
  if (currentIndex() != indexAtDropDown_ && OnSelect_) OnSelect_(this);
}

void TKvComboBoxEx::MouseEnter() {
  if (AutoMouseDrop && TabletMenuMode() == 0 && Style() != csSimple) HoverDropDown();
}
