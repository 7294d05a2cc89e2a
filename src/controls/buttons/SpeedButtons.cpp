/*
 * Paints the buttons and turns mouse events into clicks. PlatformMouseDown latches a left press,
 * PlatformMouseUp releases it and calls the virtual Click, and the variants hook in by overriding
 * Click, MouseEnter, MouseLeave and the event handlers. Each paintEvent starts with PaintButton
 * and adds its own drawing on top. TSpeedButtonA and TSpeedButtonB each own a timer, which repeats
 * clicks in the one and watches the pointer while a menu is open in the other.
 */
#include "controls/buttons/SpeedButtons.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "components/text/TextUtils.h"
#include "controls/ControlEnvironment.h"
#include "controls/ControlTimer.h"
#include "widgetbase/FormColors.h"
#include "widgetbase/Windows.h"

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// Captions keep CR LF line breaks, while Qt's text drawing breaks lines at a plain LF.
QString ForDrawing(const QString& caption) {
  QString s = caption;
  s.replace(kCrLf, QStringLiteral("\n"));
  return s;
}

void DrawEdge(QPainter& p, const QRect& r, const QPalette& pal, bool sunken) {
  const QColor topLeft = sunken ? pal.color(QPalette::Dark) : pal.color(QPalette::Light);
  const QColor bottomRight = sunken ? pal.color(QPalette::Light) : pal.color(QPalette::Dark);
  p.setPen(topLeft);
  p.drawLine(r.left(), r.top(), r.right(), r.top());
  p.drawLine(r.left(), r.top(), r.left(), r.bottom());
  // Drawn second, so the top right and bottom left corner pixels take this colour.
  p.setPen(bottomRight);
  p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
  p.drawLine(r.right(), r.top(), r.right(), r.bottom());
}
}  // namespace

// ---- TSpeedButton ----

TSpeedButton::TSpeedButton(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_Hover);
  resize(23, 22);
}

TSpeedButton::~TSpeedButton() = default;

void TSpeedButton::SetCaption(const QString& caption) {
  if (caption == Caption_) return;  // an unchanged caption repaints nothing
  Caption_ = caption;
  update();
}

void TSpeedButton::SetGlyph(const QPixmap& glyph) {
  Glyph_ = glyph;
  update();
}

void TSpeedButton::SetSpacing(int spacing) {
  Spacing_ = spacing;
  update();
}

void TSpeedButton::SetFlat(bool flat) {
  Flat_ = flat;
  update();
}

void TSpeedButton::SetDown(bool down) {
  Down_ = down;
  update();
}

void TSpeedButton::Click() {
  if (OnClick) OnClick(*this);
}

QColor TSpeedButton::ParentColor() const {
  return parentWidget() ? ControlColor(parentWidget()) : palette().color(QPalette::Window);
}

void TSpeedButton::PaintButton(QPainter& p) {
  const QRect r = rect();
  p.fillRect(r, Flat_ ? ParentColor() : palette().color(QPalette::Button));
  const bool sunken = Down_ || PlatformPressed_;
  if (sunken)
    DrawEdge(p, r, palette(), true);
  else if (!Flat_ || (MouseInControl_ && isEnabled()))
    DrawEdge(p, r, palette(), false);
  const int shift = sunken ? 1 : 0;
  const QString text = ForDrawing(Caption_);
  const QFontMetrics fm(font());
  // The huge rectangle keeps Qt from limiting the text, so a caption of several lines measures as
  // wide as its widest line.
  const int textW = text.isEmpty() ? 0 : fm.boundingRect(QRect(0, 0, 10000, 10000), Qt::AlignLeft, text).width();
  const int glyphW = Glyph_.isNull() ? 0 : Glyph_.width();
  const int gap = glyphW > 0 && textW > 0 ? Spacing_ : 0;
  // Glyph, gap and text are centred as one block. Width 80 with a 16-pixel glyph, spacing 4 and 30
  // pixels of text gives x = (80 - 50) / 2 = 15, and the text starts at 35. A pressed button moves
  // everything by one pixel.
  int x = (width() - (glyphW + gap + textW)) / 2 + shift;
  if (glyphW > 0) {
    p.drawPixmap(x, (height() - Glyph_.height()) / 2 + shift, Glyph_);
    x += glyphW + gap;
  }
  if (textW > 0) {
    p.setFont(font());
    p.setPen(isEnabled() ? palette().color(QPalette::ButtonText)
                         : palette().color(QPalette::Disabled, QPalette::ButtonText));
    p.drawText(QRect(x, shift, textW, height()), Qt::AlignCenter, text);
  }
}

void TSpeedButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  PaintButton(p);
}

void TSpeedButton::PlatformMouseDown(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && isEnabled()) {
    PlatformPressed_ = true;
    update();
  }
  if (OnMouseDown) OnMouseDown(*this, *event);
}

void TSpeedButton::PlatformMouseUp(QMouseEvent* event) {
  // Remembered before the flag is cleared, since the click below needs it: only a release inside
  // the button after a left press that was latched here counts. OnMouseUp runs before the click.
  const bool wasPressed = PlatformPressed_;
  PlatformPressed_ = false;
  update();
  if (OnMouseUp) OnMouseUp(*this, *event);
  if (wasPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) Click();
}

void TSpeedButton::mousePressEvent(QMouseEvent* event) { PlatformMouseDown(event); }
void TSpeedButton::mouseReleaseEvent(QMouseEvent* event) { PlatformMouseUp(event); }

void TSpeedButton::mouseDoubleClickEvent(QMouseEvent* event) {
  if (OnDblClick) OnDblClick(*this);
  // The second press of a double click latches like any other, so its release clicks again:
  // OnClick, OnDblClick, OnClick.
  PlatformMouseDown(event);
}

void TSpeedButton::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  MouseEnter();
}

void TSpeedButton::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  MouseLeave();
}

void TSpeedButton::MouseEnter() {
  MouseInControl_ = true;
  update();
}

void TSpeedButton::MouseLeave() {
  MouseInControl_ = false;
  update();
}

// ---- TSpeedButtonA ----

TSpeedButtonA::TSpeedButtonA(QWidget* parent) : TSpeedButton(parent), RepeatTimer_(MakeControlTimer()) {
  RepeatTimer_->OnTimeout = [this] { RepeatDue(); };
}

// Defined here because the header only declares TControlTimer, and unique_ptr needs the complete
// type to delete it.
TSpeedButtonA::~TSpeedButtonA() = default;

QStringList TSpeedButtonA::Captions() const {
  // Splitting an empty string would give a list with one empty line.
  if (Caption().isEmpty()) return {};
  return Caption().split(kCrLf);
}

void TSpeedButtonA::SetCaptions(const QStringList& lines) { SetCaption(lines.join(kCrLf)); }

void TSpeedButtonA::SetAlignment(Qt::Alignment alignment) {
  if (alignment == Alignment_) return;
  Alignment_ = alignment;
  update();
}

void TSpeedButtonA::SetSelected(bool selected) {
  if (selected == Selected_) return;
  Selected_ = selected;
  QFont f = font();
  f.setBold(selected);
  setFont(f);
  update();
}

void TSpeedButtonA::SetNonSelWaku(bool on) {
  NonSelWaku_ = on;
  update();
}

void TSpeedButtonA::paintEvent(QPaintEvent*) {
  QPainter p(this);
  PaintButton(p);
  if (!(Alignment_ & Qt::AlignHCenter)) {
    const QColor face = Pressed_ ? QColor(224, 232, 255) : Hover_ ? QColor(240, 248, 255) : ParentColor();
    // Covers the centred caption and glyph that PaintButton has just drawn and leaves the edge,
    // two pixels in. The caption is then drawn anew at its own alignment.
    p.fillRect(QRect(2, 2, width() - 4, height() - 4), face);
    p.setFont(font());
    p.setPen(isEnabled() ? palette().color(QPalette::ButtonText) : QColor(192, 192, 192));
    const int s = Spacing();
    // Leaves one spacing at the left and two at the right: width 100 with spacing 4 gives a box
    // from 4 up to 92.
    const QRect box(s, 3, width() - 3 * s, height() - 6);
    const Qt::Alignment h = Alignment_ & Qt::AlignRight ? Qt::AlignRight : Qt::AlignLeft;
    if (IsInText(kCrLf, Caption()))
      p.drawText(box, int(h | Qt::AlignTop), ForDrawing(Caption()));
    else
      p.drawText(box, int(h | Qt::AlignVCenter | Qt::TextSingleLine), Caption());
  }
  if (Selected_ || NonSelWaku_) {
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Selected_ ? QColor(0, 0, 128) : QColor(192, 192, 192), 1));
    // The outline spans rows 1 to height() - 2, leaving one row free at the top and at the bottom.
    p.drawRoundedRect(QRect(0, 1, width() - 1, height() - 3), 2.5, 2.5);
  }
  if (OnPaint) OnPaint(*this);
}

void TSpeedButtonA::MouseEnter() {
  TSpeedButton::MouseEnter();
  Hover_ = true;
  update();
  if (OnMouseEnter) OnMouseEnter(*this);
}

void TSpeedButtonA::MouseLeave() {
  TSpeedButton::MouseLeave();
  Hover_ = false;
  update();
  if (OnMouseLeave) OnMouseLeave(*this);
}

void TSpeedButtonA::mouseDoubleClickEvent(QMouseEvent*) {
  // Only the event: the second press neither presses nor clicks.
  if (OnDblClick) OnDblClick(*this);
}

void TSpeedButtonA::mousePressEvent(QMouseEvent* event) {
  PlatformMouseDown(event);
  Pressed_ = true;
  update();
  if (RepeatClick && event->button() == Qt::LeftButton) {
    // Must be set before Click, which does nothing in repeat mode unless the button is held.
    Held_ = true;
    RepeatCount_ = 0;
    Click();
  }
}

void TSpeedButtonA::mouseReleaseEvent(QMouseEvent* event) {
  // Cleared before PlatformMouseUp, which calls Click: in repeat mode that click has to be
  // swallowed, as the press has already fired one.
  Held_ = false;
  Pressed_ = false;
  RepeatTimer_->Stop();
  update();
  PlatformMouseUp(event);
}

void TSpeedButtonA::Click() {
  if (!RepeatClick) {
    TSpeedButton::Click();
    return;
  }
  // The click of the release finds the button no longer held: no OnClick.
  if (!Held_) return;
  TSpeedButton::Click();
  // Asked again because the handler may have let the release through, for instance by running a
  // dialog. The next interval starts only after the handler returns, so slow handlers do not pile
  // up. Held for 1000 ms, a button with a quick handler clicks at 0, 500, 700 and 900 ms.
  if (Held_) RepeatTimer_->Start(RepeatCount_ == 0 ? 500 : 200);
}

void TSpeedButtonA::RepeatDue() {
  // Counted before Click, so that the interval after the first repeat is already the short one.
  ++RepeatCount_;
  if (Held_) Click();
}

// ---- TSpeedButtonB ----

QPoint MenuDropPos(const QRect& button, const QSize& menu, const QRect& screen, bool dropUp) {
  const int x = button.left() + 1;
  const int below = button.top() + button.height() - 2;
  const int above = button.top() - menu.height();
  const bool fitsBelow = below + menu.height() <= screen.top() + screen.height();
  const bool fitsAbove = above >= screen.top();
  // With a button at top 700, height 22, a menu 100 high and a screen from 0 to 768, below is 720
  // and the menu would end at 820, so it goes up to 600. When neither side has room, the requested
  // side stays.
  bool up = dropUp;
  if (up && !fitsAbove && fitsBelow) up = false;
  if (!up && !fitsBelow && fitsAbove) up = true;
  return QPoint(x, up ? above : below);
}

QPoint TSpeedButtonB::MenuPos(QMenu& menu) const {
  const QRect button(mapToGlobal(QPoint(0, 0)), size());
  const QScreen* s = screen();
  // Without a screen there is nothing to fit into, so the requested side is taken unchecked. The
  // size hint serves as the menu's size because it has not been shown yet.
  if (!s) return DropUp ? mapToGlobal(QPoint(1, -menu.sizeHint().height())) : mapToGlobal(QPoint(1, height() - 2));
  return MenuDropPos(button, menu.sizeHint(), s->availableGeometry(), DropUp);
}

TSpeedButtonB::TSpeedButtonB(QWidget* parent) : TSpeedButton(parent), CloseTimer_(MakeControlTimer()) {
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("PopupMenu"));
  AutoMenu_ = menu;
  CloseTimer_->OnTimeout = [this] { AutoClose(); };
}

TSpeedButtonB::~TSpeedButtonB() {
  // The built-in menu is a child and is deleted by the base class, after CloseTimer_ is gone. Its
  // destroyed signal would otherwise still run the handler connected in DropMenu, which uses that
  // timer.
  if (AutoMenu_) AutoMenu_->disconnect(this);
}

void TSpeedButtonB::SetTriangle(bool on) {
  Triangle_ = on;
  update();
}

void TSpeedButtonB::SetTriangleMargin(int margin) {
  TriangleMargin_ = margin;
  update();
}

void TSpeedButtonB::paintEvent(QPaintEvent*) {
  QPainter p(this);
  PaintButton(p);
  if (Triangle_) {
    // Width 100, height 22 and margin 14 give the corners (86, 9), (92, 9) and (89, 12).
    const int x = width() - TriangleMargin_;
    const int c = height() / 2;
    const QPoint pts[3] = {{x, c - 2}, {x + 6, c - 2}, {x + 3, c + 1}};
    p.setPen(Qt::black);
    p.setBrush(Qt::black);
    p.drawPolygon(pts, 3);
  }
}

void TSpeedButtonB::mousePressEvent(QMouseEvent* event) {
  const int x = event->position().toPoint().x();
  // The zone begins two pixels left of the mark: from x = 84 for width 100 and margin 14.
  // PopUpMenu takes precedence over OnClickRight.
  if (Triangle_ && (TriangleAll || x >= width() - TriangleMargin_ - 2)) {
    // The ▼ zone: the button itself is not pressed and does not click.
    if (PopUpMenu)
      PopUpMenu->popup(MenuPos(*PopUpMenu));
    else if (OnClickRight)
      OnClickRight(*this);
    return;
  }
  TSpeedButton::mousePressEvent(event);
}

void TSpeedButtonB::DropMenu(bool useTimer) {
  // The menu needs at least one action beforehand, since an empty one is not opened. An active
  // timer or Dropping_ means a drop is still under way.
  if (!AutoMenu_ || AutoMenu_->actions().isEmpty() || CloseTimer_->IsActive() || Dropping_) return;
  Dropping_ = true;
  if (useTimer) CloseTimer_->Start(100);
  QMenu* menu = AutoMenu_;
  const auto dropped = [this] {
    Dropping_ = false;
    CloseTimer_->Stop();
  };
  // Removes the connections of the previous drop; otherwise each drop would add another pair.
  disconnect(menu, nullptr, this, nullptr);
  connect(menu, &QMenu::aboutToHide, this, dropped);
  // A menu freed while open says nothing before it goes.
  connect(menu, &QObject::destroyed, this, dropped);
  // popup() returns at once, so Dropping_ stays true until the menu hides or is destroyed.
  menu->popup(MenuPos(*menu));
}

void TSpeedButtonB::MouseEnter() {
  TSpeedButton::MouseEnter();
  if (!AutoMenu_ || TabletMenuMode() != 0) return;
  DropMenu(true);
}

// In tablet mode a click only opens the menu and OnClick is not called. Otherwise OnClick comes
// first, and the menu follows unless it is already open.
void TSpeedButtonB::Click() {
  if (TabletMenuMode() == 0) {
    TSpeedButton::Click();
    if (AutoMenu_ && !Dropping_) {
      // DropMenu refuses to start while this timer is active.
      CloseTimer_->Stop();
      DropMenu(true);
    }
  } else if (AutoMenu_) {
    DropMenu(false);
  }
}

// Runs 100 ms after each start and starts the timer again while the pointer is over the button or
// the menu's items. Once it is over neither, the hover look is dropped and the menu closed, whose
// aboutToHide resets Dropping_. If the menu is gone, the checks simply end.
void TSpeedButtonB::AutoClose() {
  if (!AutoMenu_) return;
  const QPoint pos = PointerPos();
  const QRect button(mapToGlobal(QPoint(0, 0)), size());
  QRect items;
  MenuItemsRect(AutoMenu_, items);
  if (PtInRect_(pos, button) || PtInRect_(pos, items)) {
    CloseTimer_->Start(100);
    return;
  }
  MouseLeave();
  AutoMenu_->close();
}

// ---- TSpeedButtonC ----

void TSpeedButtonC::Click() {
  // Does not repaint by itself: a mouse click has already asked for one on release, but a Click()
  // called from code has not.
  Toggled = !Toggled;
  TSpeedButton::Click();
}

void TSpeedButtonC::paintEvent(QPaintEvent*) {
  QPainter p(this);
  PaintButton(p);
  // Comes last, when face, edge, glyph and caption are already painted.
  if (OnPaint) OnPaint(*this);
}
