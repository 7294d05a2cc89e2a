/*
 * Turns slider actions and the releases of mouse, key and wheel into scroll codes. Each action
 * passes through the OnScroll handler, which may move the position, and then reaches the tracker
 * as a step that marks a scroll as pending. A release sends the end code, and only then does the
 * tracker compare positions and produce a report.
 */
#include "controls/bars/ScrollBarA.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

std::optional<TScrollReport> TScrollTracker::Scroll(TScrollCode code, int pos, int min, int max) {
  if (code != scEndScroll) {
    FLastCode = code;
    return std::nullopt;
  }
  std::optional<TScrollReport> report;
  if (pos != FLastPos) {
    TScrollCode c = FLastCode;
    if (pos <= min) {
      pos = min;
      c = scTop;
    } else if (pos >= max) {
      pos = max;
      c = scBottom;
    }
    // From a last position of 10 with Max 100, an end at 13 after scLineDown reports scLineDown,
    // 13 and 3; an end at 120 reports scBottom, 100 and 90.
    report = TScrollReport{c, pos, pos - FLastPos};
  }
  FLastPos = pos;
  return report;
}

std::optional<TScrollCode> ScrollCodeOfAction(int action) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
      return scLineDown;
    case QAbstractSlider::SliderSingleStepSub:
      return scLineUp;
    case QAbstractSlider::SliderPageStepAdd:
      return scPageDown;
    case QAbstractSlider::SliderPageStepSub:
      return scPageUp;
    case QAbstractSlider::SliderToMinimum:
      return scTop;
    case QAbstractSlider::SliderToMaximum:
      return scBottom;
    case QAbstractSlider::SliderMove:
      return scTrack;
    default:
      return std::nullopt;
  }
}

TScrollBarA::TScrollBarA(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {
  connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) {
    if (const auto code = ScrollCodeOfAction(action)) Scroll(*code);
  });
}

void TScrollBarA::SetParamsA(int aPosition, int aMin, int aMax) {
  setRange(aMin, aMax);
  // Comes after the range, since setValue bounds the position by the range in force.
  setValue(aPosition);
  FTracker.SetLastPos(aPosition);
}

void TScrollBarA::Scroll(TScrollCode code) {
  if (code != scEndScroll) FPending = true;
  // While an action is being signalled, sliderPosition already holds the new place but value does
  // not yet.
  int pos = code == scEndScroll ? value() : sliderPosition();
  if (OnScroll) {
    const int asked = pos;
    OnScroll(this, code, pos);
    if (pos != asked) {
      if (code == scEndScroll)
        setValue(pos);
      else
        setSliderPosition(pos);
    }
  }
  if (const auto report = FTracker.Scroll(code, pos, minimum(), maximum()); report && OnAfterScroll)
    OnAfterScroll(this, report->Code, report->Pos, report->Moving);
}

void TScrollBarA::EndScroll() {
  // A release that scrolled nothing, such as that of an unrelated key, stops here.
  if (!FPending) return;
  FPending = false;
  Scroll(scEndScroll);
}

void TScrollBarA::mouseReleaseEvent(QMouseEvent* e) {
  // Read before the base call, which lets go of the slider.
  const bool dragging = isSliderDown();
  QScrollBar::mouseReleaseEvent(e);
  if (dragging && FPending) Scroll(scPosition);
  EndScroll();
}

void TScrollBarA::keyReleaseEvent(QKeyEvent* e) {
  QScrollBar::keyReleaseEvent(e);
  // A held key also sends auto-repeat releases; skipping them gives one report for the whole hold.
  if (!e->isAutoRepeat()) EndScroll();
}

void TScrollBarA::wheelEvent(QWheelEvent* e) {
  QScrollBar::wheelEvent(e);
  EndScroll();
}
