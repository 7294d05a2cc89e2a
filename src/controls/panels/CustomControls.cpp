/*
 * Draws a family of small mouse-driven controls and reports their input through optional
 * callbacks, which are tested before each call. The base control turns a left press and a release
 * inside its rectangle into a click; the scroll button builds on those same press and release
 * steps and adds a repeat timer. The four-zone button and the latching glyph button derive
 * straight from QWidget and keep their own press and hover state. Setters store a value and
 * schedule a repaint, so painting works from the stored state alone.
 */
#include "controls/panels/CustomControls.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOption>
#include <cmath>

#include "components/Windows.h"
#include "controls/ControlTimer.h"
#include "controls/buttons/SpeedButtons.h"
#include "widgetbase/FormColors.h"

// ---- TCustomControlA ----

TCustomControlA::TCustomControlA(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_Hover); }

TCustomControlA::~TCustomControlA() = default;

void TCustomControlA::SetCaption(const QString& caption) {
  if (caption == Caption_) return;  // an unchanged caption repaints nothing
  Caption_ = caption;
  update();
}

QColor TCustomControlA::Color() const { return ControlColor(this); }

void TCustomControlA::SetColor(const QColor& c) {
  SetControlColor(this, c);
  update();
}

void TCustomControlA::Click() {
  if (OnClick) OnClick(*this);
}

void TCustomControlA::PaintControl(QPainter& p) {
  p.fillRect(rect(), Color());
  if (!Caption_.isEmpty()) {
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, Caption_);
  }
}

void TCustomControlA::paintEvent(QPaintEvent*) {
  {
    // The inner block ends the painter before OnPaint runs, because a widget can have only one
    // active painter and the handler may open its own.
    QPainter p(this);
    PaintControl(p);
  }
  if (OnPaint) OnPaint(*this);
}

void TCustomControlA::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::EnabledChange) return;
  // The children follow explicitly, so one disabled on its own is enabled
  // again with its container.
  const bool on = isEnabled();
  // isEnabledTo(this) leaves the container's own state out, so it shows whether the child itself
  // was switched off. Disabling the container therefore marks each enabled child as disabled, and
  // enabling it finds them differing and enables them again. Child windows keep their own state.
  for (QObject* o : children())
    if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow() && w->isEnabledTo(this) != on) w->setEnabled(on);
  update();
}

void TCustomControlA::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  Hover_ = true;
  if (OnMouseEnter) OnMouseEnter(*this);
}

void TCustomControlA::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  Hover_ = false;
  if (OnMouseLeave) OnMouseLeave(*this);
}

void TCustomControlA::PlatformMouseDown(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) LeftPressed_ = true;
  if (OnMouseDown) OnMouseDown(*this, *event);
}

void TCustomControlA::PlatformMouseUp(QMouseEvent* event) {
  // The click is decided before LeftPressed_ is cleared and reported after OnMouseUp. A left press
  // released outside the control, or a release of another button, gives no click.
  const bool click = LeftPressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  if (event->button() == Qt::LeftButton) LeftPressed_ = false;
  if (OnMouseUp) OnMouseUp(*this, *event);
  if (click) Click();
}

void TCustomControlA::mousePressEvent(QMouseEvent* event) { PlatformMouseDown(event); }
void TCustomControlA::mouseReleaseEvent(QMouseEvent* event) { PlatformMouseUp(event); }

void TCustomControlA::mouseMoveEvent(QMouseEvent* event) {
  if (OnMouseMove) OnMouseMove(*this, *event);
}

void TCustomControlA::mouseDoubleClickEvent(QMouseEvent* event) {
  if (OnDblClick) OnDblClick(*this);
  // Qt sends a double click in place of the second press. Passing it on to the virtual press
  // handler sets LeftPressed_ again, so the second release clicks too, and a derived class gets
  // its own press handling.
  mousePressEvent(event);
}

// ---- TButtonBase ----

void TButtonBase::SetButtonIndex(int index) {
  if (index == ButtonIndex_) return;
  ButtonIndex_ = index;
  // Only direct children are compared. An index that matches no tag leaves every button
  // unselected.
  for (QObject* o : children())
    if (auto* b = qobject_cast<TSpeedButtonA*>(o)) b->SetSelected(TagOf(b) == ButtonIndex_);
  update();
}

// ---- TScrollButton ----

TScrollButton::TScrollButton(QWidget* parent) : TCustomControlA(parent), RepeatTimer_(MakeControlTimer()) {
  const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  resize(extent, extent);
  RepeatTimer_->OnTimeout = [this] { RepeatDue(); };
}

TScrollButton::~TScrollButton() = default;

void TScrollButton::SetFlat(bool flat) {
  Flat_ = flat;
  update();
}

void TScrollButton::SetKind(TScrKinds kind) {
  Kind_ = kind;
  update();
}

void TScrollButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  PaintControl(p);
  QStyleOption opt;
  opt.initFrom(this);
  opt.rect = rect();
  // The hover state is removed so that the style draws the same bevel under the mouse; hovering is
  // shown by the focus rectangle below instead.
  opt.state &= ~QStyle::State_MouseOver;
  if (!isEnabled()) opt.state &= ~QStyle::State_Enabled;
  if (PressCount_ > 0)
    opt.state |= QStyle::State_Sunken;
  else
    opt.state |= QStyle::State_Raised;
  // A flat button gets its bevel only while it is held down.
  if (!Flat_ || PressCount_ > 0) style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &opt, &p, this);
  QStyleOption arrow = opt;
  // The arrow moves one pixel right and down with the pressed bevel. The size grip further down
  // uses its own option and stays in place.
  if (PressCount_ > 0) arrow.rect.translate(1, 1);
  switch (Kind_) {
    case DFCS_SCROLLUP:
      style()->drawPrimitive(QStyle::PE_IndicatorArrowUp, &arrow, &p, this);
      break;
    case DFCS_SCROLLDOWN:
    case DFCS_SCROLLCOMBOBOX:
      style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &p, this);
      break;
    case DFCS_SCROLLLEFT:
      style()->drawPrimitive(QStyle::PE_IndicatorArrowLeft, &arrow, &p, this);
      break;
    case DFCS_SCROLLRIGHT:
      style()->drawPrimitive(QStyle::PE_IndicatorArrowRight, &arrow, &p, this);
      break;
    case DFCS_SCROLLSIZEGRIP:
    case DFCS_SCROLLSIZEGRIPRIGHT: {
      QStyleOptionSizeGrip grip;
      grip.initFrom(this);
      grip.rect = rect();
      grip.corner = Kind_ == DFCS_SCROLLSIZEGRIP ? Qt::BottomLeftCorner : Qt::BottomRightCorner;
      style()->drawControl(QStyle::CE_SizeGrip, &grip, &p, this);
      break;
    }
  }
  if (Hover2_) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = rect();
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
  }
  // The painter is ended by hand so that OnPaint can open another one on this widget.
  p.end();
  if (OnPaint) OnPaint(*this);
}

void TScrollButton::mousePressEvent(QMouseEvent* event) {
  ++PressCount_;
  // repaint draws at once, so the sunken look is visible before any handler runs.
  repaint();
  PlatformMouseDown(event);
  // The first wait is longer; rounding halves to even.
  Delay_ = PressCount_ == 1 ? static_cast<int>(std::nearbyint(AutoIntervl * 2.5)) : AutoIntervl;
  // With AutoIntervl 50 the first press gives a delay of 125, and with 25 the product 62.5 becomes
  // 62. A second mouse button pressed while the first is still held makes the count 2 and takes
  // the plain interval.
  if (AutoRepeat && PressCount_ > 0 && Delay_ > 0) {
    Click();
    // The click handler may let the release be processed, which zeroes PressCount_, so the count
    // is tested again before the timer starts.
    if (PressCount_ > 0) RepeatTimer_->Start(Delay_);
  }
}

void TScrollButton::RepeatDue() {
  if (!AutoRepeat || PressCount_ <= 0 || Delay_ <= 0) return;
  Click();
  if (PressCount_ > 0) RepeatTimer_->Start(Delay_);
}

void TScrollButton::mouseReleaseEvent(QMouseEvent* event) {
  // Releasing any button ends the whole press. The count and the timer are cleared before the
  // release handlers run, so no repeat is pending while they work.
  PressCount_ = 0;
  RepeatTimer_->Stop();
  repaint();
  PlatformMouseUp(event);
}

void TScrollButton::enterEvent(QEnterEvent* event) {
  TCustomControlA::enterEvent(event);
  Hover2_ = true;
  update();
}

void TScrollButton::leaveEvent(QEvent* event) {
  TCustomControlA::leaveEvent(event);
  Hover2_ = false;
  update();
}

// ---- TButton4 ----

TButton4::TButton4(QWidget* parent) : QWidget(parent) {
  resize(40, 48);
  setMouseTracking(true);
  setAttribute(Qt::WA_Hover);
}

void TButton4::SetItems(const QStringList& items) {
  Items_ = items;
  update();
}

void TButton4::SetFrameCol(const QColor& c) {
  FrameCol_ = c;
  update();
}

QColor TButton4::Color() const { return ControlColor(this); }

void TButton4::SetColor(const QColor& c) {
  SetControlColor(this, c);
  update();
}

QRect TButton4::ZoneRect(TBtnPos zone) const {
  const int w = width(), h = height();
  // Integer thirds, with the bottom row taking the remainder: at the initial 40 by 48 each row is
  // 16 high, while a height of 50 gives 16, 16 and 18. The middle row is split in two, and the
  // right half takes the odd pixel, so the four zones cover the widget without overlapping.
  const int b = h / 3;
  const int y1 = b, y2 = 2 * b;
  switch (zone) {
    case bpLeft:
      return QRect(0, y1, w / 2, y2 - y1);
    case bpTop:
      return QRect(0, 0, w, y1);
    case bpRight:
      return QRect(w / 2, y1, w - w / 2, y2 - y1);
    case bpBottom:
      return QRect(0, y2, w, h - y2);
  }
  return {};
}

int TButton4::ZoneAt(const QPoint& p) const {
  for (TBtnPos z : {bpLeft, bpTop, bpRight, bpBottom})
    if (PtInRect_(p, ZoneRect(z))) return z;
  return -1;
}

void TButton4::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int w = width(), h = height();
  // The same thirds as in ZoneRect; both must change together or the drawn lines leave the zones
  // that react to clicks.
  const int y1 = h / 3, y2 = 2 * (h / 3);
  p.setPen(FrameCol_);
  p.setBrush(Color());
  p.drawRoundedRect(QRect(0, 0, w - 1, h - 1), 2.5, 2.5);
  p.drawRect(QRect(0, y1, w - 1, y2 - y1 - 1));
  p.drawLine(w / 2, y1, w / 2, y2 - 1);
  // The zone value is the index into Items_, so with fewer than four texts only the frame is
  // drawn.
  if (Items_.size() < 4) return;
  QFont regular = font();
  regular.setBold(false);
  QFont bold = regular;
  bold.setBold(true);
  for (TBtnPos z : {bpLeft, bpTop, bpRight, bpBottom}) {
    const QRect r = ZoneRect(z);
    // The font is set before it is measured, so the bold text of the pressed zone is centred by
    // its own width.
    p.setFont(z == Pressed_ ? bold : regular);
    const QFontMetrics fm(p.font());
    const QString& text = Items_.at(z);
    const int x = r.left() + (r.width() - fm.horizontalAdvance(text)) / 2;
    const int y = r.top() + (r.height() - fm.height()) / 2;
    QColor c = Qt::black;
    if (!isEnabled())
      c = palette().color(QPalette::Dark);
    else if (z == Hot_ && Pressed_ < 0)
      c = Qt::magenta;
    p.setPen(c);
    // drawText takes the baseline, hence the ascent added to the top of the line.
    p.drawText(x, y + fm.ascent(), text);
  }
}

void TButton4::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) update();
}

void TButton4::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  Hover_ = true;
  update();
}

void TButton4::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  Hover_ = false;
  Hot_ = -1;
  update();
}

void TButton4::mousePressEvent(QMouseEvent* event) {
  const int zone = ZoneAt(event->position().toPoint());
  if (zone < 0) return;
  Pressed_ = zone;
  // The pressed zone is shown in bold before the callback, which fires on the press and not on the
  // release.
  repaint();
  if (OnClickBtn) OnClickBtn(*this, static_cast<TBtnPos>(zone));
}

void TButton4::mouseMoveEvent(QMouseEvent* event) {
  if (!Hover_ || Pressed_ > bpLeft) return;
  Hot_ = ZoneAt(event->position().toPoint());
  update();
}

void TButton4::mouseReleaseEvent(QMouseEvent*) {
  Pressed_ = -1;
  // The hot zone is forgotten as well, so the highlight returns only with the next mouse move.
  Hot_ = -1;
  update();
}

// ---- TWakuButton ----

TWakuButton::TWakuButton(QWidget* parent) : QWidget(parent) {
  resize(48, 20);
  setAttribute(Qt::WA_Hover);
  QPalette pal = palette();
  pal.setColor(QPalette::WindowText, QColor(0, 0, 128));
  setPalette(pal);
}

void TWakuButton::SetCaption(const QString& caption) {
  if (caption == Caption_) return;  // an unchanged caption repaints nothing
  Caption_ = caption;
  update();
}

void TWakuButton::SetGlyph(const QPixmap& glyph) {
  Glyph_ = glyph;
  update();
}

void TWakuButton::SetColorDown(const QColor& c) {
  ColorDown_ = c;
  update();
}

void TWakuButton::SetColor(const QColor& c) {
  Color_ = c;
  update();
}

void TWakuButton::SetDown(bool down) {
  Down_ = down;
  update();
}

void TWakuButton::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  QPainterPath path;
  path.addRoundedRect(QRectF(0, 0, width(), height()), 2.5, 2.5);
  // The mask clips the widget to its rounded outline. It is made for one size only and has to be
  // rebuilt on every resize.
  setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void TWakuButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QColor parentColor = parentWidget() ? ControlColor(parentWidget()) : palette().color(QPalette::Window);
  if (Down_) {
    // Latched: on the button's own colour, not the parent's.
    p.fillRect(rect(), Color_);
    p.setPen(QPen(ColorPen_, 1));
    p.setBrush(ColorDown_);
    p.drawRoundedRect(QRect(1, 1, width() - 3, height() - 3), 2.5, 2.5);
  } else if (Hover_) {
    p.fillRect(rect(), QColor(255, 221, 221));
  } else {
    p.fillRect(rect(), parentColor);
  }
  // The caption is placed relative to the glyph, so without a glyph neither is drawn.
  if (Glyph_.isNull()) return;
  const int shift = Pressed_ ? 1 : 0;
  const int gx = 4 + shift;
  // A 16 by 16 glyph in a button 20 high lies at 4, 2 and its caption starts at 22, 5; while
  // pressed, both move by one pixel each way.
  const int gy = (height() - Glyph_.height()) / 2 + shift;
  p.drawPixmap(gx, gy, Glyph_);
  if (!Caption_.isEmpty()) {
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    // The oversized rectangle keeps the layout from cutting the text; the widget's edge limits it.
    p.drawText(QRect(gx + Glyph_.width() + 2, gy + 3, 10000, 1000), Qt::AlignLeft | Qt::AlignTop, Caption_);
  }
}

void TWakuButton::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  Hover_ = true;
  update();
}

void TWakuButton::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  Hover_ = false;
  update();
}

void TWakuButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // Down_ is the latch: the release clears only Pressed_, and the button stays down until
  // SetDown(false).
  Down_ = true;
  Pressed_ = true;
  repaint();
  if (OnMouseDown) OnMouseDown(*this, *event);
}

void TWakuButton::mouseMoveEvent(QMouseEvent* event) {
  if (OnMouseMove) OnMouseMove(*this, *event);
}

void TWakuButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const bool click = Pressed_ && rect().contains(event->position().toPoint());
  if (OnMouseUp) OnMouseUp(*this, *event);
  if (click && OnClick) OnClick(*this);
  // Pressed_ is cleared after the callbacks, so a repaint made by them still shows the shifted
  // glyph.
  Pressed_ = false;
  update();
}

void TWakuButton::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  if (OnDblClick) OnDblClick(*this);
  // Acts as a second press, so that the release which follows finds Pressed_ set and clicks again.
  mousePressEvent(event);
}
