#pragma once
// A pane's indicator button: the pane becomes the active one of the layout,
// the indicator panel is pinned open when it was not, and while the mouse
// button stays down an arrow points from the button to the panel (at most
// 101 steps of 200 ms).

#include <QWidget>
#include <functional>

class TChartA;
class TKBChartF;

struct TIndexArrowPlace {
  int X = 0, Y = 0, Length = 0;
};
// The arrow from the button's right edge (window coordinates) towards the
// panel: to the panel's left edge when it is shown, half its width when not;
// 100 pixels when that leaves 4 or less (a hidden panel's arrow then starts
// 100 pixels further left).
TIndexArrowPlace IndexArrowPlace(int btnRight, int btnTop, int windowWidth, bool panelVisible, int panelWidth);
inline constexpr int IndexArrowMaxSteps = 101;
inline constexpr int IndexArrowStepMs = 200;
// Shows the arrow while ButtonDown answers true, at most 101 times, with
// Wait between; answers the steps shown.
int RunIndexArrow(const std::function<bool()>& buttonDown, const std::function<void()>& show,
                  const std::function<void(int ms)>& wait);

class TIndexArrow : public QWidget {
  Q_OBJECT
 public:
  explicit TIndexArrow(TKBChartF& window);

  // The pane's indicator button was pressed (after the pane showed the
  // indicator panel for itself).
  void ChartBtnIndex(TChartA& sender);

  // Tests replace these: whether the left mouse button is down, the pause
  // between two steps (events are processed meanwhile).
  std::function<bool()> ButtonDown;
  std::function<void(int ms)> Wait;
  int LastSteps = 0;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TKBChartF& Window;
};
