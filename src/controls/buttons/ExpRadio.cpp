/*
 * Draws a small box with the current mode and opens it into a list of radio buttons. Hovering or
 * pressing leads to SetExpanded; Expand moves the widget itself from its home parent to the
 * window, so the list can reach beyond that parent, and Collapse moves it back.
 * TakeCollapsedBounds stores the place to return to, and FExpanded decides whether a geometry
 * change counts as a new home. A chosen button sets FItemIndex and calls OnClick, while leaving
 * starts a timer that ends in CloseIfLeft.
 */
#include "controls/buttons/ExpRadio.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>

#include "controls/ControlEnvironment.h"

QStringList ExpRadioDefaultItems() {
  return {"逆張：標準", "逆張：範囲", "逆張：Λ∨", "順張：Λ∨", "順張：範囲", "順張：標準"};
}

// With the six default items, width 80 and a 36 x 35 box, y is 4 + 6 * 16 = 100 and the buttons
// are 74 wide. The list then starts 44 to the left of the box and (100 - 35) / 2 = 32 above it.
TExpRadioLayout ExpRadioExpand(const QStringList& items, int expWidth, const QSize& collapsed,
                               const QPoint& originInWindow) {
  TExpRadioLayout l;
  int y = 4;
  const int w = expWidth - kExpRadioButtonLeft - 2;
  for (int i = 0; i < kExpRadioButtons; ++i) {
    TExpRadioPlace& b = l.Buttons[i];
    b.Top = 2 + i * kExpRadioButtonHeight;
    b.Visible = i < items.size() && !items[i].isEmpty();
    b.Width = b.Visible ? w : 0;
    if (b.Visible) y += kExpRadioButtonHeight;
  }
  const int count = static_cast<int>(items.size());
  if (count <= 2 && collapsed.height() > 31) y = collapsed.height();
  // Only a short list held at the box's height passes this test: two items in a box 60 high give 2
  // * 16 + 5 = 37 < 60, so the buttons start at (60 - 32) / 2 = 14 and at 30.
  if (count * kExpRadioButtonHeight + 5 < y) {
    const int top = (y - count * kExpRadioButtonHeight) / 2;
    for (int i = 0; i < count && i < kExpRadioButtons; ++i) l.Buttons[i].Top = top + i * kExpRadioButtonHeight;
  }
  const int top = originInWindow.y() - (y - collapsed.height()) / 2;
  const int left = originInWindow.x() + collapsed.width() - expWidth;
  l.Bounds = QRect(left, top, originInWindow.x() + collapsed.width() - left, y);
  return l;
}

QStringList ExpRadioCaptionLines(const QString& item) {
  QString text = item;
  text.replace(QStringLiteral("："), QStringLiteral("\n"));
  const qsizetype blank = text.indexOf(QLatin1Char(' '));
  if (blank >= 0) text.truncate(blank);
  return text.split(QLatin1Char('\n'));
}

int ExpRadioTextTop(int clientHeight, int lines, int textHeight) {
  // Two lines of 12 in a box 35 high start at (35 - 24) / 2 + 2 = 7.
  return (clientHeight - lines * textHeight) / 2 + (clientHeight <= 25 ? 1 : 2);
}

TKvExpRadio::TKvExpRadio(QWidget* parent)
    : QWidget(parent), FItems(ExpRadioDefaultItems()), FRectColor(0xDD, 0xFF, 0xDD), FLineColor(0, 128, 0) {
  for (int i = 0; i < kExpRadioButtons; ++i) {
    auto* b = new QRadioButton(this);
    b->setGeometry(kExpRadioButtonLeft, 2 + i * kExpRadioButtonHeight, 0, kExpRadioButtonHeight);
    b->hide();
    // Unlike toggled, clicked is not emitted by setChecked, so Expand can set the checks without
    // reporting a choice.
    connect(b, &QAbstractButton::clicked, this, &TKvExpRadio::ButtonClicked);
    FButtons[i] = b;
  }
  QPalette pal = palette();
  pal.setColor(QPalette::WindowText, Qt::black);
  setPalette(pal);
  resize(36, 35);
  // Qt holds back the resize event of a widget not yet shown, so the first home bounds are taken
  // by hand.
  FHomeBounds = geometry();
  FCloseTimer.setSingleShot(true);
  FCloseTimer.setInterval(kExpRadioCloseDelayMs);
  connect(&FCloseTimer, &QTimer::timeout, this, &TKvExpRadio::CloseIfLeft);
}

void TKvExpRadio::SetItems(const QStringList& items) {
  FItems = items;
  update();
}

void TKvExpRadio::SetItemIndex(int v) {
  if (FItemIndex == v) return;
  FItemIndex = v;
  update();
}

void TKvExpRadio::SetExpWidth(int v) {
  if (FExpWidth == v) return;
  FExpWidth = v;
  update();
}

void TKvExpRadio::SetRectColor(const QColor& c) {
  if (FRectColor == c) return;
  FRectColor = c;
  update();
}

void TKvExpRadio::SetLineColor(const QColor& c) {
  if (FLineColor == c) return;
  FLineColor = c;
  update();
}

void TKvExpRadio::SetCounter(bool v) {
  if (FCounter == v) return;
  FCounter = v;
  update();
}

void TKvExpRadio::SetExpanded(bool v) {
  if (FExpanded == v) return;
  // Painting is held off while parent and geometry change, so the steps appear as one. A selector
  // that is its own window has no form, and Expand then returns with FExpanded still false.
  QWidget* form = window() != this ? window() : nullptr;
  if (form) form->setUpdatesEnabled(false);
  if (v)
    Expand();
  else
    Collapse();
  if (form) form->setUpdatesEnabled(true);
}

void TKvExpRadio::TakeCollapsedBounds() {
  // While the list is open the geometry is the list's; storing it would make Collapse return to
  // the wrong place and size.
  if (FExpanded || width() <= 0 || height() <= 0) return;
  FCollapsedHeight = height();
  FCollapsedWidth = width();
  FHomeBounds = geometry();
}

void TKvExpRadio::Expand() {
  if (!FHomeParent) FHomeParent = parentWidget();
  TakeCollapsedBounds();
  QWidget* form = window();
  if (form == this) return;  // a selector without a window has nowhere to open
  const QPoint origin = mapTo(form, QPoint(0, 0));
  const TExpRadioLayout l = ExpRadioExpand(FItems, FExpWidth, QSize(FCollapsedWidth, FCollapsedHeight), origin);
  // Set before the geometry changes: the move and resize events that follow would otherwise store
  // the open rectangle as home.
  FExpanded = true;
  for (int i = 0; i < kExpRadioButtons; ++i) {
    QRadioButton* b = FButtons[i];
    b->setText(i < FItems.size() ? FItems[i] : QString());
    // Unchecking the checked one of an exclusive group needs exclusivity off.
    b->setAutoExclusive(false);
    b->setChecked(i == FItemIndex);
    b->setAutoExclusive(true);
    b->setGeometry(kExpRadioButtonLeft, l.Buttons[i].Top, l.Buttons[i].Width, kExpRadioButtonHeight);
    b->setVisible(l.Buttons[i].Visible);
  }
  if (parentWidget() != form) setParent(form);
  setGeometry(l.Bounds);
  // setParent hides the widget, so it has to be shown again; raise then puts the list above its
  // new siblings.
  show();
  raise();
}

void TKvExpRadio::Collapse() {
  FCloseTimer.stop();
  for (QRadioButton* b : FButtons) {
    b->hide();
    b->resize(0, kExpRadioButtonHeight);
  }
  if (FHomeParent && parentWidget() != FHomeParent) setParent(FHomeParent);
  setGeometry(FHomeBounds);
  FExpanded = false;
  show();
  update();
}

void TKvExpRadio::ButtonClicked() {
  if (FClickGate) return;
  for (int i = 0; i < kExpRadioButtons; ++i)
    if (FButtons[i]->isChecked()) {
      FItemIndex = i;
      break;
    }
  // The handler runs with the new ItemIndex while the list is still open.
  if (OnClick) OnClick(this);
  if (TabletMenuMode() == 1) SetExpanded(false);
}

void TKvExpRadio::CloseIfLeft() {
  // The pointer is tested again at the timeout: if it has come back the list stays open, and the
  // next leave starts the timer anew.
  if (FExpanded && !rect().contains(mapFromGlobal(PointerPos()))) SetExpanded(false);
}

void TKvExpRadio::paintEvent(QPaintEvent*) {
  if (!FHomeParent) FHomeParent = parentWidget();
  QPainter p(this);
  p.setPen(FLineColor);
  p.setBrush(FRectColor);
  p.drawRoundedRect(QRect(0, 0, width() - 1, height() - 1), 2.5, 2.5);
  if (FExpanded) return;
  const QFontMetrics fm(font());
  if (FCounter) {
    const QRect badge(0, 0, fm.horizontalAdvance(QLatin1Char('0')), fm.height());
    p.setBrush(FLineColor);
    p.drawRoundedRect(badge.adjusted(0, 0, -1, -1), 2.5, 2.5);
    p.setPen(Qt::white);
    // The number is the zero-based index, so the first mode shows 0.
    p.drawText(badge, Qt::AlignCenter, QString::number(FItemIndex));
  }
  if (FItemIndex >= 0 && FItemIndex < FItems.size() && !FItems[FItemIndex].isEmpty()) {
    const QStringList lines = ExpRadioCaptionLines(FItems[FItemIndex]);
    const int top = ExpRadioTextTop(height(), static_cast<int>(lines.size()), fm.height());
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(QRect(2, top, width(), height() - top), Qt::AlignHCenter | Qt::AlignTop, lines.join(QLatin1Char('\n')));
  }
}

void TKvExpRadio::enterEvent(QEnterEvent* e) {
  QWidget::enterEvent(e);
  if (TabletMenuMode() == 0) SetExpanded(true);
}

void TKvExpRadio::leaveEvent(QEvent* e) {
  QWidget::leaveEvent(e);
  // Closing waits on a timer: a short trip outside does not close the list.
  FCloseTimer.start();
}

void TKvExpRadio::mousePressEvent(QMouseEvent* e) {
  QWidget::mousePressEvent(e);
  if (FExpanded) return;
  FClickGate = true;
  SetExpanded(true);
  FClickGate = false;
}

void TKvExpRadio::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  TakeCollapsedBounds();
  update();
}

void TKvExpRadio::moveEvent(QMoveEvent* e) {
  QWidget::moveEvent(e);
  TakeCollapsedBounds();
}
