#pragma once
// The widget that shows a chart: it paints the chart core into a buffer
// image at every paint and puts the buffer on the screen, and passes its size
// on to the chart. The chart's painting code can also draw onto the shown
// picture between paints (blinking frames, cursor lines) through DrawDirect.

#include <QImage>
#include <QWidget>
#include <functional>

#include "platform/chart/Chart.h"

class TChartWidget : public QWidget {
 public:
  // The widget shows the chart but does not own it; the chart must outlive it.
  explicit TChartWidget(TChart& chart, QWidget* parent = nullptr);
  ~TChartWidget() override;

  TChart& Chart() const { return Chart_; }
  // Draws on the chart canvas over the picture last painted and shows it.
  void DrawDirect(const std::function<void(TChartCanvas&)>& draw);
  const QImage& Buffer() const { return Buffer_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // The picture shown, for a subclass that paints a new one elsewhere and
  // swaps it in.
  QImage& ShownBuffer() { return Buffer_; }

 private:
  TChart& Chart_;
  QImage Buffer_;
};
