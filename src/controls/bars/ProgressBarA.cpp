/*
 * Draws a progress bar with its own text laid over it. Step and position changes go through one
 * rebuild, which formats the text from value, maximum and added text and repaints at once.
 * Changing the mode or the added text leaves the stored text alone until the next such change.
 */
#include "controls/bars/ProgressBarA.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "components/numbers/NumberFormat.h"
#include "widgetbase/FormColors.h"

QString ProgressText(TStepItMode mode, int position, int max, const QString& addText, const QString& current) {
  switch (mode) {
    case stpCounter:
      return (FormatFloat(QStringLiteral("#,##0"), position) + QStringLiteral(" / ") +
              FormatFloat(QStringLiteral("#,##0"), max) + QStringLiteral("  ") + addText)
          .trimmed();
    case stpPercent: {
      // std::nearbyint rounds an exact half to the even neighbour.
      const double p = max == 0 ? 0.0 : std::nearbyint(static_cast<double>(position) * 100.0 / max);
      // Position 1 of 8 is 12.5 and becomes 12, while 3 of 8 is 37.5 and becomes 38.
      return (FormatFloat(QStringLiteral("0 %"), p) + QStringLiteral("  ") + addText).trimmed();
    }
    case stpNone:
      break;
  }
  return current;
}

TProgressBarA::TProgressBarA(QWidget* parent) : QProgressBar(parent) {
  // The base class's own text stays off because paintEvent draws Text_ itself.
  setTextVisible(false);
  setRange(0, 100);
  setValue(0);
}

void TProgressBarA::Setup(int aMax, int aMin, int aStep, int aPosition, bool aVisible) {
  setMinimum(aMin);
  setMaximum(aMax);
  Step_ = aStep;
  // std::clamp needs a lower bound that does not exceed the upper one, hence the smaller of the
  // two limits.
  setValue(std::clamp(aPosition, std::min(aMin, aMax), aMax));
  setVisible(aVisible);
  repaint();
}

// A bar without a value yet stands one below its minimum, so the step counts from the minimum: in
// 0 to 100 with step 10, -1 goes to 10 and 95 to 100.
void TProgressBarA::StepItText() {
  // Held at the end rather than starting over: a job that over-counts still
  // shows itself done.
  setValue(std::min(maximum(), std::max(value(), minimum()) + Step_));
  RebuildText();
}

void TProgressBarA::SetPositionText(int value) {
  setValue(std::clamp(value, std::min(minimum(), maximum()), maximum()));
  RebuildText();
}

void TProgressBarA::RebuildText() {
  Text_ = ProgressText(StepItMode_, value(), maximum(), AddText_, Text_);
  repaint();
}

void TProgressBarA::SetStepItMode(TStepItMode mode) {
  if (mode == StepItMode_) return;
  StepItMode_ = mode;
  repaint();
}

void TProgressBarA::SetAddText(const QString& text) {
  AddText_ = text;
  update();
}

QColor TProgressBarA::Color() const { return ControlColor(this); }

void TProgressBarA::SetColor(const QColor& c) {
  SetControlColor(this, c);
  update();
}

void TProgressBarA::setVisible(bool visible) {
  // Must be tested before the base call changes the state; showing a bar that is already shown
  // keeps its text.
  if (visible && isHidden()) Text_.clear();
  QProgressBar::setVisible(visible);
}

void TProgressBarA::paintEvent(QPaintEvent* event) {
  QProgressBar::paintEvent(event);
  QPainter p(this);
  const int w = width();
  const int h = height();
  const int span = maximum() - minimum();
  // Taken as long long because value times width can exceed int. Value 25 of 0 to 100 on 200
  // pixels gives x = 50, and the pixels from there on are covered; a zero span covers the whole
  // bar.
  const int x = span == 0 ? 0 : static_cast<int>(static_cast<long long>(value()) * w / span);
  if (x < w) p.fillRect(QRect(x, 0, w - x, h), Color());
  p.setPen(QColor(Qt::gray));
  p.setBrush(Qt::NoBrush);
  p.drawRect(0, 0, w - 1, h - 1);
  if ((StepItMode_ == stpCounter || StepItMode_ == stpPercent) && !Text_.isEmpty()) {
    p.setFont(font());
    const QFontMetrics fm(font());
    const int tx = (w - fm.horizontalAdvance(Text_) + 1) / 2;
    const int ty = (h - fm.height() + 1) / 2;
    p.setClipRect(rect());
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(tx, ty + fm.ascent(), Text_);
  }
}
