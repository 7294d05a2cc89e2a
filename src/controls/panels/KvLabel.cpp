/*
 * Draws text labels with shadows and frames, and a variant that drops a menu on hover. The shape
 * used as a frame is a sibling widget stacked under the label, not a child, so the label has to
 * copy its own position, visibility and parent changes to it; PlaceShape and event do that. Loaded
 * runs once and frees the shape unless the border style is sbsShape. The menu label switches its
 * border style to show or hide the frame, and while its menu is open a timer polls the pointer to
 * decide when to close it.
 */
#include "controls/panels/KvLabel.h"

#include <QEnterEvent>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "controls/ControlEnvironment.h"
#include "widgetbase/Windows.h"

namespace {
const QColor Black(0, 0, 0);
const QColor Gray(0x80, 0x80, 0x80);
const QColor White(0xFF, 0xFF, 0xFF);

// A one-pixel frame: top and left in TopLeft, right and bottom (with both
// corners they reach) in BottomRight.
void Frame3D(QPainter& p, const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
  // This also covers the inner frame of sbsFrame3Ds, whose rectangle is empty on a label two
  // pixels wide or high.
  if (r.width() <= 0 || r.height() <= 0) return;
  p.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), topLeft);
  p.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), topLeft);
  p.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
  p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
}
}  // namespace

// ---- TLabelShape

TLabelShape::TLabelShape(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Shape"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TLabelShape::SetShape(TShapeType shape) {
  shape_ = shape;
  update();
}

void TLabelShape::SetPenColor(const QColor& c) {
  penColor_ = c;
  update();
}

void TLabelShape::SetPenWidth(int width) {
  penWidth_ = width;
  update();
}

void TLabelShape::SetBrushColor(const QColor& c) {
  brushColor_ = c;
  update();
}

void TLabelShape::SetBrushClear(bool clear) {
  brushClear_ = clear;
  update();
}

void TLabelShape::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // This relies on the order of TShapeType: every shape from stRoundRect on has curves, the two
  // before it have only straight edges.
  p.setRenderHint(QPainter::Antialiasing, shape_ >= stRoundRect);
  if (penWidth_ > 0)
    p.setPen(QPen(penColor_, penWidth_));
  else
    p.setPen(Qt::NoPen);
  p.setBrush(brushClear_ ? QBrush(Qt::NoBrush) : QBrush(brushColor_));
  // The pen lies inside the bounds.
  const qreal half = penWidth_ / 2.0;
  QRectF r = QRectF(rect()).adjusted(half, half, -half, -half);
  // The equal-sided shapes are centred in the bounds: a 100 by 40 widget with pen width 2 leaves
  // 98 by 38, so the side is 38 and the left edge 31.
  if (shape_ == stSquare || shape_ == stRoundSquare || shape_ == stCircle) {
    const qreal side = qMin(r.width(), r.height());
    r = QRectF(r.left() + (r.width() - side) / 2, r.top() + (r.height() - side) / 2, side, side);
  }
  const qreal radius = qMin(r.width(), r.height()) / 8;
  switch (shape_) {
    case stRectangle:
    case stSquare:
      p.drawRect(r);
      break;
    case stRoundRect:
    case stRoundSquare:
      p.drawRoundedRect(r, radius, radius);
      break;
    case stEllipse:
    case stCircle:
      p.drawEllipse(r);
      break;
  }
}

// ---- TKvLabelA

TKvLabelA::TKvLabelA(QWidget* parent) : QLabel(parent) {
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  shape_ = new TLabelShape(parent);
  shape_->setVisible(false);
  // stackUnder works only between siblings, hence the check for a parent.
  if (parent) shape_->stackUnder(this);
}

// The shared parent may have deleted the shape already; the QPointer is then null and the delete
// does nothing.
TKvLabelA::~TKvLabelA() { delete shape_.data(); }

void TKvLabelA::Loaded() {
  if (loaded_) return;
  loaded_ = true;
  DoLoaded();
}

void TKvLabelA::DoLoaded() {
  if (borderStyle_ != sbsShape) {
    // The first show loads the label while its parent is walking its
    // children; the shape beside it is one of them, so the event loop frees it.
    TLabelShape* shape = shape_;
    // Cleared before the shape goes, so that PlaceShape and the event handler no longer touch it.
    shape_ = nullptr;
    if (shape && shape->parentWidget()) {
      shape->hide();
      shape->deleteLater();
    } else {
      delete shape;
    }
    return;
  }
  if (shape_) {
    PlaceShape();
    if (shape_->parentWidget()) shape_->stackUnder(this);
  }
}

void TKvLabelA::SetBorderStyle(TStaticBorderStyle style) {
  if (style == borderStyle_) return;
  borderStyle_ = style;
  // A filled label background would cover the shape behind it.
  if (style == sbsShape && shape_) SetTransparent(true);
  PlaceShape();
  update();
}

QStringList TKvLabelA::Captions() const {
  QString t = text();
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  // An empty caption gives no lines at all, where split would give one empty line.
  if (t.isEmpty()) return {};
  return t.split(QLatin1Char('\n'));
}

void TKvLabelA::SetCaptions(const QStringList& lines) {
  // Trimming the joined text also drops blank lines at both ends, but keeps those in between: "",
  // "A", "", "B", "" becomes A, a blank line and B.
  const QString t = lines.join(QLatin1String("\r\n")).trimmed();
  if (t == text()) return;  // unchanged lines repaint nothing
  setText(t);
  update();
}

void TKvLabelA::SetTransparent(bool transparent) {
  setAutoFillBackground(!transparent);
  update();
}

void TKvLabelA::SetShadowColor(int which, const QColor& c) {
  // The index runs from 0 to 3, for shadows A to D.
  shadows_[static_cast<std::size_t>(which)].Color = c;
  update();
}

void TKvLabelA::SetShadowOffset(int which, int x, int y) {
  shadows_[static_cast<std::size_t>(which)].X = x;
  shadows_[static_cast<std::size_t>(which)].Y = y;
  update();
}

void TKvLabelA::SetRightMargin(int margin) {
  rightMargin_ = margin;
  update();
}

void TKvLabelA::SetTopMargin(int margin) {
  topMargin_ = margin;
  update();
}

QString TKvLabelA::DrawnText() const {
  QString t = text();
  t.remove(QLatin1Char('\r'));
  return t;
}

void TKvLabelA::DoDrawText(QPainter& p, const QRect& area) {
  const QString t = DrawnText();
  if (t.isEmpty()) return;
  int flags = static_cast<int>(alignment());
  if (wordWrap()) flags |= Qt::TextWordWrap;
  p.setFont(font());
  // Each copy moves only the left and top edges of the text area.
  for (const TLabelTextCopy& copy : LabelShadowCopies(shadows_)) {
    QRect r = area;
    // The right and bottom edges stay put, so the alignment decides how far a copy moves: with an
    // X offset of 4, left-aligned text moves by 4, centred text by 2 and right-aligned text not at
    // all.
    r.setLeft(r.left() + copy.Offset.x());
    r.setTop(r.top() + copy.Offset.y());
    p.setPen(copy.Color);
    p.drawText(r, flags, t);
  }
  // The active colours are used even when the window is inactive; only disabling the label changes
  // the text colour.
  p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
  p.drawText(area, flags, t);
}

void TKvLabelA::DrawFrame(QPainter& p) {
  const QRect r = rect();
  switch (borderStyle_) {
    case sbsSingle:
      Frame3D(p, r, Black, Black);
      break;
    case sbsSunken:
      Frame3D(p, r, Gray, White);
      break;
    case sbsFrame3D:
      Frame3D(p, r, White, Gray);
      break;
    case sbsFrame3Ds:
      Frame3D(p, r, Black, Black);
      Frame3D(p, r.adjusted(1, 1, -1, -1), White, Gray);
      break;
    case sbsNone:
    case sbsShape:
    case sbsHide:
      break;
  }
}

void TKvLabelA::PlaceShape() {
  if (!shape_) return;
  if (borderStyle_ == sbsShape) {
    shape_->setGeometry(geometry());
    // isHidden tells whether the label itself is hidden, whether or not its window is on screen.
    shape_->setVisible(!isHidden());
  } else {
    // With the other styles the shape stays alive but has no area, so it can come back by a mere
    // change of style.
    shape_->setGeometry(QRect(x(), y(), 0, 0));
  }
}

void TKvLabelA::paintEvent(QPaintEvent*) {
  // This style takes effect at the first paint, which hides the label instead of drawing it.
  if (borderStyle_ == sbsHide) {
    hide();
    return;
  }
  QPainter p(this);
  QRect area = contentsRect();
  area.setRight(area.right() - rightMargin_);
  area.setTop(area.top() + topMargin_);
  DoDrawText(p, area);
  DrawFrame(p);
  // Only one painter may be active on a widget, so this one ends before OnPaint, whose handler may
  // then open its own.
  p.end();
  PlaceShape();
  if (OnPaint) OnPaint(this);
}

bool TKvLabelA::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::Show:
      Loaded();
      break;
    case QEvent::ParentChange:
      // The shape lives beside the label, behind it.
      if (shape_ && parentWidget()) {
        // setParent hides the widget it moves and may change its place in the stack, so stacking
        // and placement are done again.
        shape_->setParent(parentWidget());
        shape_->stackUnder(this);
        PlaceShape();
      }
      break;
    // As a sibling, the shape does not follow the label's showing and hiding by itself.
    case QEvent::ShowToParent:
      if (shape_) shape_->setVisible(borderStyle_ == sbsShape);
      break;
    case QEvent::HideToParent:
      if (shape_) shape_->hide();
      break;
    case QEvent::Move:
    case QEvent::Resize:
      PlaceShape();
      break;
    default:
      break;
  }
  return QLabel::event(e);
}

// ---- TKvLabelB

TKvLabelB::TKvLabelB(QWidget* parent) : TKvLabelA(parent) {
  setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  SetTransparent(true);
  Shape()->SetShape(stRoundRect);
  Shape()->SetBrushClear(true);
  Shape()->SetPenColor(Gray);
  menuTimer_.setInterval(100);
  connect(&menuTimer_, &QTimer::timeout, this, &TKvLabelB::CheckPointer);
}

void TKvLabelB::DoLoaded() {
  // The shape is the hover frame: it stays.
  SetBorderStyle(sbsShape);
  TKvLabelA::DoLoaded();
  // The base class keeps the shape only if the style is sbsShape at that moment, so the style goes
  // back to none only afterwards, which leaves the frame invisible until the mouse enters.
  SetBorderStyle(sbsNone);
}

void TKvLabelB::enterEvent(QEnterEvent* e) {
  TKvLabelA::enterEvent(e);
  SetBorderStyle(sbsShape);
  update();
  if (popupMenu_) DropMenu();
}

void TKvLabelB::leaveEvent(QEvent* e) {
  TKvLabelA::leaveEvent(e);
  // An open menu takes the pointer: the menu's watch tells when it has left.
  if (!menuOpen_) MouseLeft();
}

void TKvLabelB::MouseLeft() {
  SetBorderStyle(sbsNone);
  update();
}

void TKvLabelB::mouseReleaseEvent(QMouseEvent* e) {
  TKvLabelA::mouseReleaseEvent(e);
  // A release outside the label, after dragging off it, is no click.
  if (e->button() != Qt::LeftButton || !rect().contains(e->position().toPoint())) return;
  if (OnClick) OnClick(this);
  if (popupMenu_ && !menuOpen_) {
    // DropMenu refuses to open while the timer runs.
    menuTimer_.stop();
    DropMenu();
  }
}

void TKvLabelB::DropMenu() {
  if (!popupMenu_ || popupMenu_->actions().isEmpty() || menuTimer_.isActive()) return;
  // The menu overlaps the last two rows of the label, so the pointer crosses no gap in which
  // CheckPointer would close it.
  QPoint at = mapToGlobal(QPoint(1, height() - 2));
  // menuRect_ is empty until a menu has been measured, so the first opening is not limited. Later,
  // with a work area from 0 to 1920 and a menu 200 wide, the limit is 1712.
  if (menuRect_.width() > 0 && screen()) {
    const QRect work = screen()->availableGeometry();
    const int limit = work.left() + work.width() - menuRect_.width() - 8;
    if (at.x() > limit) at.setX(limit);
  }
  // Set before popup, because leaveEvent reads it to keep the frame while the menu has the
  // pointer.
  menuOpen_ = true;
  menuTimer_.start();
  QMenu* menu = popupMenu_;
  // Each opening connects anew; the single-shot connection removes itself after firing, so
  // handlers do not pile up.
  connect(
      menu, &QMenu::aboutToHide, this,
      [this] {
        menuOpen_ = false;
        menuTimer_.stop();
      },
      Qt::SingleShotConnection);
  menu->popup(at);
}

void TKvLabelB::CheckPointer() {
  if (popupMenu_ && popupMenu_->isVisible()) {
    QRect r;
    MenuItemsRect(popupMenu_, r);
    const int screenWidth = screen() ? screen()->geometry().width() : 0;
    // The measurement serves the next DropMenu. One that fails this test is dropped and the
    // earlier one stays.
    if (r.left() > 0 && r.left() + r.width() <= screenWidth) menuRect_ = r;
  }
  const QPoint pointer = PointerPos();
  const QRect own(mapToGlobal(QPoint(0, 0)), size());
  QRect menuArea;
  if (popupMenu_ && popupMenu_->isVisible()) MenuItemsRect(popupMenu_, menuArea);
  // While the pointer is over the label or the visible menu, nothing changes and the timer keeps
  // running.
  if (PtInRect_(pointer, own) || (menuArea.width() > 0 && PtInRect_(pointer, menuArea))) return;
  menuTimer_.stop();
  MouseLeft();
  // Hiding the menu emits aboutToHide, whose handler clears menuOpen_.
  if (popupMenu_) popupMenu_->hide();
}
