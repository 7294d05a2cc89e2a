/*
 * Switches a panel between a collapsed strip and an expanded box by resizing the widget itself.
 * Sizes are set up first, Loaded then collapses the panel, and later SetDspMode calls resize it,
 * repaint it and finally call OnDspChange. paintEvent chooses its drawing from the current mode.
 */
#include "controls/panels/ExpPanel.h"

#include <QPainter>

#include "components/ShadedDrawing.h"

TExpPanel::TExpPanel(QWidget* parent) : QWidget(parent) { resize(CollapsedW_, CollapseH); }

void TExpPanel::SetDspMode(TDspMode mode) {
  if (mode == DspMode_) return;
  DspMode_ = mode;
  switch (mode) {
    case dspNone:
      resize(CollapsedW_, CollapseH);
      break;
    case dspSetExp:
      // Setting up: the current size becomes the expanded size.
      if (!Loaded_) {
        ExpandW = width();
        ExpandH = height();
        DspMode_ = dspExp;
      }
      break;
    case dspExp: {
      const int parentW = parentWidget() ? parentWidget()->contentsRect().width() : 0;
      // A box that would pass the right edge moves left: with a parent 500 wide, x 200 and ExpandW
      // 375, the new x is 125.
      if (parentWidget() && parentW < x() + ExpandW)
        setGeometry(parentW - ExpandW, y(), ExpandW, ExpandH);
      else
        resize(ExpandW, ExpandH);
      raise();
      break;
    }
  }
  update();
  if (OnDspChange) OnDspChange(*this, DspMode_);
}

void TExpPanel::Loaded() {
  if (Loaded_) return;
  Loaded_ = true;
  // SetDspMode returns early on an unchanged mode, so another mode goes in first to make the
  // collapse run.
  DspMode_ = dspExp;
  SetDspMode(dspNone);
  resize(CollapsedW_, height());
  // resize respects the widget's minimum and maximum width, so the width really reached is stored.
  CollapsedW_ = width();
}

void TExpPanel::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!Loaded_) Loaded();
}

void TExpPanel::SetConeColor(int c) {
  if (c == ConeColor_) return;
  ConeColor_ = c;
  update();
}

void TExpPanel::SetLineTop(bool on) {
  LineTop_ = on;
  update();
}

void TExpPanel::SetLineBottom(bool on) {
  LineBottom_ = on;
  update();
}

void TExpPanel::SetColor(const QColor& c) {
  SetControlColor(this, c);
  update();
}

void TExpPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (DspMode_ != dspNone) {
    const QColor c = Color();
    p.setPen(DarkenColor(c, 64));
    p.setBrush(c);
    p.drawRoundedRect(QRect(0, 0, width() - 1, height() - 1), 2.5, 2.5);
    return;
  }
  DrawCone(&p, QRect(0, 0, width(), height()), ConeColor_, Currency(1.5), false);
  p.setPen(QColor(192, 192, 192));
  if (LineTop_) p.drawLine(0, 0, width() - 1, 0);
  if (LineBottom_) p.drawLine(0, height() - 1, width() - 1, height() - 1);
}
