#include "controls/panels/PanelBvl.h"

#include <QApplication>
#include <QCheckBox>
#include <QEnterEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <vector>

#include "controls/ControlLook.h"

namespace {


void Line(QPainter& p, const QColor& c, int x1, int y1, int x2, int y2) {
  p.setPen(c);
  p.drawLine(x1, y1, x2, y2);
}

// The top and left edges of (L, T)..(R, B) in C1, the right and bottom ones in C2.
void BevelRect(QPainter& p, const QColor& c1, const QColor& c2, int l, int t, int r, int b) {
  Line(p, c1, l, b, l, t);
  Line(p, c1, l, t, r, t);
  Line(p, c2, r, t, r, b);
  Line(p, c2, r, b, l, b);
}

// Children the panel leaves alone when its enabled state changes: labels and
// static texts, and panels.
bool KeepsItsColours(const QWidget* w) {
  return qobject_cast<const QLabel*>(w) || qobject_cast<const TPanelBvl*>(w) ||
         w->metaObject() == &QFrame::staticMetaObject || w->metaObject() == &QWidget::staticMetaObject;
}

bool TakesPanelColour(const QWidget* w) {
  return qobject_cast<const QRadioButton*>(w) || qobject_cast<const QCheckBox*>(w);
}

void SetFontColour(QWidget* w, const QColor& c) {
  QPalette pal = w->palette();
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) pal.setColor(role, c);
  w->setPalette(pal);
}

std::vector<QRadioButton*> RadioButtonsOn(const QWidget* panel) {
  std::vector<QRadioButton*> buttons;
  for (QObject* o : panel->children())
    if (auto* rb = qobject_cast<QRadioButton*>(o)) buttons.push_back(rb);
  return buttons;
}

}  // namespace

TBevel::TBevel(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

void TBevel::SetShape(TBevelShape v) {
  if (FShape == v) return;
  FShape = v;
  update();
}

void TBevel::SetStyle(TBevelStyle v) {
  if (FStyle == v) return;
  FStyle = v;
  update();
}

void TBevel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QColor c1 = FStyle == bsLowered ? kBtnShadow : kBtnHighlight;
  QColor c2 = FStyle == bsLowered ? kBtnHighlight : kBtnShadow;
  const int w = width(), h = height();
  switch (FShape) {
    case bsBox:
      BevelRect(p, c1, c2, 0, 0, w - 1, h - 1);
      break;
    case bsFrame:
      // Two offset rectangles: the outer in the first colour, the inner in the second.
      BevelRect(p, c2, c2, 1, 1, w - 1, h - 1);
      BevelRect(p, c1, c1, 0, 0, w - 2, h - 2);
      break;
    case bsTopLine:
      Line(p, c1, 0, 0, w - 1, 0);
      Line(p, c2, 0, 1, w - 1, 1);
      break;
    case bsBottomLine:
      Line(p, c1, 0, h - 2, w - 1, h - 2);
      Line(p, c2, 0, h - 1, w - 1, h - 1);
      break;
    case bsLeftLine:
      Line(p, c1, 0, 0, 0, h - 1);
      Line(p, c2, 1, 0, 1, h - 1);
      break;
    case bsRightLine:
      Line(p, c1, w - 2, 0, w - 2, h - 1);
      Line(p, c2, w - 1, 0, w - 1, h - 1);
      break;
    case bsSpacer:
      break;
  }
}

TPanelBvl::TPanelBvl(QWidget* parent)
    : QWidget(parent),
      NotEnabledColor(QApplication::palette().color(QPalette::Button)),
      NotEnabledFontColor(0, 0, 128),
      FBevel(new TBevel(this)),
      FLabel(new QLabel(this)) {
  resize(width(), 18);
  setContentsMargins(10, 10, 10, 10);  // the border width aligned children keep
  setAutoFillBackground(true);         // the panel paints its own colour
  FBevel->SetStyle(bsRaised);
  FBevel->lower();
  FLabel->setAutoFillBackground(true);  // covers the bevel's line behind the caption
  FLabel->hide();
}

void TPanelBvl::SetBvlLeft(int v) {
  FBvl[0] = v;
  Relayout();
}
void TPanelBvl::SetBvlTop(int v) {
  FBvl[1] = v;
  Relayout();
}
void TPanelBvl::SetBvlRight(int v) {
  FBvl[2] = v;
  Relayout();
}
void TPanelBvl::SetBvlBottom(int v) {
  FBvl[3] = v;
  Relayout();
}
void TPanelBvl::SetBvlShape(TBevelShape v) {
  FBvlShape = v;
  Relayout();
}
void TPanelBvl::SetBvlStyle(TBevelCut v) {
  FBvlStyle = v;
  Relayout();
}

QString TPanelBvl::FrameCaption() const { return FLabel->text(); }

void TPanelBvl::SetFrameCaption(const QString& text) {
  FLabel->setText(text);
  PlaceFrameCaption();
}

QFont TPanelBvl::FrameFont() const { return FLabel->font(); }

void TPanelBvl::SetFrameFont(const QFont& font) {
  FLabel->setFont(font);
  PlaceFrameCaption();
}

void TPanelBvl::SetCaption(const QString& text) {
  if (text == FCaption) return;  // an unchanged caption repaints nothing
  FCaption = text;
  update();
}

void TPanelBvl::SetAlignment(Qt::Alignment a) {
  FAlignment = a;
  update();
}

void TPanelBvl::SetThemeColor(const QColor& c) { SetControlColor(this, c); }

int TPanelBvl::RadioIndex() const {
  for (QRadioButton* rb : RadioButtonsOn(this))
    if (rb->isChecked()) return TagOf(rb);
  return 0;
}

void TPanelBvl::SetRadioIndex(int value) {
  for (QRadioButton* rb : RadioButtonsOn(this)) {
    const bool check = TagOf(rb) == value;
    if (rb->isChecked() == check) continue;
    // An exclusive button cannot be unchecked directly.
    const bool exclusive = rb->autoExclusive();
    rb->setAutoExclusive(false);
    rb->setChecked(check);
    rb->setAutoExclusive(exclusive);
  }
}

void TPanelBvl::RadioClicked(int index) {
  if (OnRadioClick)
    OnRadioClick(this, index);
  else if (OnClick)
    OnClick(this);
}

void TPanelBvl::Loaded() {
  FLoaded = true;
  Relayout();
}

void TPanelBvl::Relayout() {
  FBevel->SetShape(FBvlShape);
  if (FBvlStyle == bvLowered) FBevel->SetStyle(bsLowered);
  if (FBvlStyle == bvRaised) FBevel->SetStyle(bsRaised);
  if (FBvlStyle != bvNone)
    FBevel->setGeometry(FBvl[0], FBvl[1], width() - FBvl[0] - FBvl[2], height() - FBvl[1] - FBvl[3]);
  else
    FBevel->setGeometry(0, 0, 0, 0);
  PlaceFrameCaption();
}

void TPanelBvl::PlaceFrameCaption() {
  if (!TrimBlanks(FLabel->text()).isEmpty() && (FBvlShape == bsFrame || FBvlShape == bsTopLine)) {
    FLabel->adjustSize();
    // Centred on the bevel's top line, 8 pixels in from its left end.
    FLabel->move(FBevel->x() + 8, FBevel->y() - FLabel->height() / 2 + 1);
    FLabel->show();
  } else {
    FLabel->resize(0, FLabel->height());
    FLabel->hide();
  }
}

void TPanelBvl::ColourChildren() {
  const QColor window = QApplication::palette().color(QPalette::Base);
  const QColor windowText = QApplication::palette().color(QPalette::Text);
  for (QObject* o : children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || w == FBevel || w == FLabel || w->isWindow() || KeepsItsColours(w)) continue;
    if (isEnabled()) {
      SetControlColor(w, TakesPanelColour(w) ? ControlColor(this) : window);
      SetFontColour(w, windowText);
    } else {
      SetControlColor(w, NotEnabledColor);
      SetFontColour(w, NotEnabledFontColor);
    }
  }
}

void TPanelBvl::setVisible(bool visible) {
  const bool was = !isHidden();
  QWidget::setVisible(visible);
  if (was != !isHidden() && OnVisibleChange) OnVisibleChange(this);
}

void TPanelBvl::paintEvent(QPaintEvent*) {
  if (!FCaption.isEmpty()) {
    QPainter p(this);
    p.drawText(contentsRect(), static_cast<int>(FAlignment) | Qt::TextSingleLine, FCaption);
  }
  if (OnPaint) OnPaint(this);
}

void TPanelBvl::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  Relayout();
}

void TPanelBvl::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (!FLoaded) Loaded();
}

void TPanelBvl::enterEvent(QEnterEvent* e) {
  QWidget::enterEvent(e);
  if (OnMouseEnter) OnMouseEnter(this);
}

void TPanelBvl::leaveEvent(QEvent* e) {
  QWidget::leaveEvent(e);
  if (OnMouseLeave) OnMouseLeave(this);
}

void TPanelBvl::mouseReleaseEvent(QMouseEvent* e) {
  QWidget::mouseReleaseEvent(e);
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && OnClick) OnClick(this);
}

void TPanelBvl::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::EnabledChange) ColourChildren();
}
