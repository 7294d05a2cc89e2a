#pragma once
// TScrollBarA: the chart's scroll bar. It reports each finished scroll once,
// with the distance moved since the previous report (OnAfterScroll).
//
// Qt's slider actions map to the scroll codes (single steps to scLineUp and
// scLineDown, page steps to scPageUp and scPageDown, the ends to scTop and
// scBottom, thumb and wheel moves to scTrack); releasing the thumb gives
// scPosition, and every release of the mouse, of a scrolling key, or a wheel
// turn ends the scroll with scEndScroll. The bookkeeping is TScrollTracker,
// which has no widget.

#include <QScrollBar>
#include <functional>
#include <optional>

enum TScrollCode { scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, scEndScroll };

// What a finished scroll reports.
struct TScrollReport {
  TScrollCode Code;
  int Pos;
  int Moving;  // Pos minus the position of the previous report
  friend bool operator==(const TScrollReport&, const TScrollReport&) = default;
};

class TScrollTracker {
 public:
  // The position a later report measures from (set with the bar's range).
  void SetLastPos(int pos) { FLastPos = pos; }
  int LastPos() const { return FLastPos; }
  TScrollCode LastCode() const { return FLastCode; }

  // One scroll step. Codes before the end are only remembered; at
  // scEndScroll a position that differs from the last one is reported: at or
  // below Min as Min with scTop, at or above Max as Max with scBottom,
  // otherwise with the last remembered code.
  std::optional<TScrollReport> Scroll(TScrollCode code, int pos, int min, int max);

 private:
  TScrollCode FLastCode = scEndScroll;
  int FLastPos = 0;
};

// The scroll code of one of Qt's slider actions (QAbstractSlider::SliderAction).
std::optional<TScrollCode> ScrollCodeOfAction(int action);

class TScrollBarA : public QScrollBar {
  Q_OBJECT

 public:
  explicit TScrollBarA(Qt::Orientation orientation = Qt::Horizontal, QWidget* parent = nullptr);

  // Every scroll step with its code; the handler may change the position.
  std::function<void(QObject* sender, TScrollCode code, int& scrollPos)> OnScroll;
  // A finished scroll: its code, the new position and the distance moved.
  std::function<void(QObject* sender, TScrollCode code, int scrollPos, int moving)> OnAfterScroll;

  // Position and range at once; later reports measure from APosition.
  void SetParamsA(int aPosition, int aMin, int aMax);

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  void Scroll(TScrollCode code);
  void EndScroll();

  TScrollTracker FTracker;
  bool FPending = false;  // a step happened since the last end
};
