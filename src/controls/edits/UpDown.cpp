/*
 * Draws two arrow buttons and turns presses, held buttons and arrow keys into steps of a bounded
 * position. Mouse, timer and keys all end in Click, which moves the position and then calls
 * OnClick. ButtonRect is the one source of the layout for both painting and hit testing. Pressed_
 * and PressedButton_ carry the held button from the press to the repeats and the painting.
 */
#include "controls/edits/UpDown.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>

namespace {
// The system's delay before a held button repeats, and the repeat rate.
constexpr int kRepeatDelayMs = 400;
constexpr int kRepeatRateMs = 100;
}  // namespace

TUpDown::TUpDown(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  // The timer runs on until stopped; Repeat changes its interval after the first tick.
  RepeatTimer_.setSingleShot(false);
  connect(&RepeatTimer_, &QTimer::timeout, this, &TUpDown::Repeat);
  resize(16, 24);
}

void TUpDown::SetOrientation(Qt::Orientation orientation) {
  if (orientation == Orientation_) return;
  Orientation_ = orientation;
  update();
}

// std::clamp needs Min_ not above Max_, which SetRange ensures.
void TUpDown::SetPosition(int position) { Position_ = std::clamp(position, Min_, Max_); }

void TUpDown::SetRange(int min, int max) {
  Min_ = min;
  // A maximum below the minimum is raised to it: SetRange(5, 3) gives 5 to 5.
  Max_ = std::max(min, max);
  SetPosition(Position_);
}

QRect TUpDown::ButtonRect(TUDBtnType button) const {
  const QRect r = rect();
  if (Orientation_ == Qt::Horizontal) {
    const int half = r.width() / 2;
    // The odd pixel goes to the second button: a width of 17 splits into 8 and 9.
    return button == btPrev ? QRect(0, 0, half, r.height()) : QRect(half, 0, r.width() - half, r.height());
  }
  const int half = r.height() / 2;
  return button == btNext ? QRect(0, 0, r.width(), half) : QRect(0, half, r.width(), r.height() - half);
}

// A point outside the btNext rectangle counts as btPrev, even one outside the widget.
TUDBtnType TUpDown::ButtonAt(const QPoint& p) const { return ButtonRect(btNext).contains(p) ? btNext : btPrev; }

void TUpDown::Click(TUDBtnType button) {
  // The step stops at the limit: from 98 by 5 with a maximum of 100 the position becomes 100.
  // OnClick is called even when the position did not change, and it sees the new position.
  SetPosition(Position_ + (button == btNext ? Increment_ : -Increment_));
  if (OnClick) OnClick(button);
}

void TUpDown::PaintButtons(QPainter& p) {
  for (TUDBtnType b : {btNext, btPrev}) {
    QStyleOptionButton opt;
    opt.initFrom(this);
    opt.rect = ButtonRect(b);
    const bool down = Pressed_ && PressedButton_ == b;
    opt.state |= down ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &opt, &p, this);
    QStyleOption arrow;
    arrow.initFrom(this);
    arrow.rect = opt.rect.adjusted(2, 2, -2, -2).translated(down ? 1 : 0, down ? 1 : 0);
    QStyle::PrimitiveElement pe;
    if (Orientation_ == Qt::Horizontal)
      pe = b == btNext ? QStyle::PE_IndicatorArrowRight : QStyle::PE_IndicatorArrowLeft;
    else
      pe = b == btNext ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown;
    style()->drawPrimitive(pe, &arrow, &p, this);
  }
}

void TUpDown::paintEvent(QPaintEvent*) {
  QPainter p(this);
  PaintButtons(p);
}

void TUpDown::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !isEnabled()) {
    QWidget::mousePressEvent(event);
    return;
  }
  Pressed_ = true;
  PressedButton_ = ButtonAt(event->position().toPoint());
  update();
  // Started before Click, so that if OnClick disables the control, the next Repeat notices it and
  // stops the timer.
  RepeatTimer_.start(kRepeatDelayMs);
  Click(PressedButton_);
}

void TUpDown::mouseReleaseEvent(QMouseEvent* event) {
  RepeatTimer_.stop();
  if (Pressed_) {
    Pressed_ = false;
    update();
  }
  QWidget::mouseReleaseEvent(event);
}

void TUpDown::Repeat() {
  if (!Pressed_ || !isEnabled()) {
    RepeatTimer_.stop();
    return;
  }
  // The first tick comes after the long delay and switches to the short one. A button held for a
  // second steps at 0, 400, 500 and so on to 1000 ms, 8 times in all.
  RepeatTimer_.setInterval(kRepeatRateMs);
  Click(PressedButton_);
}

void TUpDown::keyPressEvent(QKeyEvent* event) {
  // Up and Right both step forward, whatever the orientation.
  if (ArrowKeys_ && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Right)) {
    Click(btNext);
    return;
  }
  if (ArrowKeys_ && (event->key() == Qt::Key_Down || event->key() == Qt::Key_Left)) {
    Click(btPrev);
    return;
  }
  QWidget::keyPressEvent(event);
}
