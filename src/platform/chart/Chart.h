#pragma once
// The chart core: a plain object (no widget, no QObject) holding the axes and
// series of a chart, its layout and its painting onto any paint device. A
// chart driven by a worker thread computes with it without ever painting; a
// shown chart is painted by TChartWidget; snapshots and tests paint it into a
// QImage.
//
// One paint, at the chart's Width x Height:
//   the panel in Color, the chart rectangle in BackColor;
//   OnBeforeDrawAxes (only while AxisVisible), the axes with their grid and
//   labels (OnGetAxisLabel for every label);
//   OnBeforeDrawSeries, the active series in list order, clipped to the chart
//   rectangle;
//   OnAfterDraw.
// Handlers draw on Canvas(). Exceptions from handlers leave the paint (the
// canvas is released first).
//
// Layout: the margins are percentages of the size (left and right of the
// width, top and bottom of the height); inside them the visible left, right,
// top and bottom axes keep room for their labels and ticks; what is left is
// the chart rectangle. Custom axes take no room: their labels lie in the
// margins or over the chart rectangle.

#include <QRect>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/chart/ChartAxis.h"
#include "platform/chart/ChartCanvas.h"
#include "platform/chart/ChartSeries.h"
#include "platform/chart/ShapeStamps.h"
#include "platform/chart/WideLines.h"

class QPaintDevice;
class QPainter;

class TChart {
 public:
  TChart();
  virtual ~TChart();
  TChart(const TChart&) = delete;
  TChart& operator=(const TChart&) = delete;

  // Size of the control in pixels. A change calls Resize().
  int Width() const { return Width_; }
  int Height() const { return Height_; }
  void SetSize(int width, int height);
  // Called after the size changed; a derived chart lays itself out here.
  virtual void Resize() {}

  TColor Color = clSilver;     // the panel around the chart rectangle
  TColor BackColor = clWhite;  // the chart rectangle
  bool AxisVisible = true;
  bool View3D = false;  // kept for the callers that test it; painting is flat
  double MarginLeft = 3, MarginTop = 4, MarginRight = 3, MarginBottom = 4;

  // The chart rectangle and its size at the last layout.
  QRect ChartRect() const { return ChartRect_; }
  int ChartWidth() const { return ChartRect_.width(); }
  int ChartHeight() const { return ChartRect_.height(); }
  // Computes the automatic ranges and the chart rectangle now, without
  // painting (every paint does it first).
  void UpdateLayout();

  TChartAxis* LeftAxis() const { return Left_.get(); }
  TChartAxis* RightAxis() const { return Right_.get(); }
  TChartAxis* TopAxis() const { return Top_.get(); }
  TChartAxis* BottomAxis() const { return Bottom_.get(); }
  // Custom axes live as long as the chart.
  TChartAxis* AddCustomAxis(bool horizontal = false);
  int CustomAxisCount() const { return int(CustomAxes_.size()); }
  TChartAxis* CustomAxis(int i) const { return CustomAxes_[size_t(i)].get(); }

  // Series, owned by the chart, in painting order.
  template <class T>
  T* AddSeries() {
    static_assert(std::is_base_of_v<TChartSeries, T>);
    auto s = std::make_unique<T>(this);
    T* p = s.get();
    Series_.push_back(std::move(s));
    return p;
  }
  void RemoveSeries(TChartSeries* series);  // destroys it
  void FreeAllSeries();
  int SeriesCount() const { return int(Series_.size()); }
  TChartSeries* Series(int i) const { return Series_[size_t(i)].get(); }
  int SeriesIndex(const TChartSeries* series) const;  // -1 when not found

  // Paint events.
  std::function<void(TChart* sender)> OnBeforeDrawAxes;
  std::function<void(TChart* sender)> OnBeforeDrawSeries;
  std::function<void(TChart* sender)> OnAfterDraw;
  // Series is null and ValueIndex -1 for value labels.
  std::function<void(TChartAxis* sender, TChartSeries* series, int valueIndex, QString& labelText)> OnGetAxisLabel;

  // The canvas; it draws only during a paint (or a direct draw of the host).
  TChartCanvas& Canvas() { return Canvas_; }

  // Paints the whole chart.
  void Draw(QPaintDevice* device);
  void Draw(QPainter& painter);
  bool Painting() const { return Painting_; }

  // Asks the host to paint again later (Invalidate) or now (Repaint); a chart
  // without a host ignores both.
  void Invalidate();
  void Repaint();
  std::function<void()> HostInvalidate;
  std::function<void()> HostRepaint;

 private:
  void DrawAxes();
  void DrawAxisGrid(TChartAxis& axis, std::vector<double>& values);
  void DrawAxisLine(TChartAxis& axis, const std::vector<double>& values);
  int LabelExtent(TChartAxis& axis);
  int AxisRoom(TChartAxis& axis);
  void ForEachAxis(const std::function<void(TChartAxis&)>& fn);

  int Width_ = 0, Height_ = 0;
  QRect ChartRect_;
  std::unique_ptr<TChartAxis> Left_, Right_, Top_, Bottom_;
  std::vector<std::unique_ptr<TChartAxis>> CustomAxes_;
  std::vector<std::unique_ptr<TChartSeries>> Series_;
  TChartCanvas Canvas_;
  bool Painting_ = false;
  // Scratch buffers of painting, kept between paints so that painting
  // allocates nothing per point.
  std::vector<QPoint> ScratchPoints_;
  std::vector<int> ScratchPixels_;
  std::vector<QRect> ScratchRects_;
  std::vector<double> ScratchLabels_;
  TShapeStamps ScratchStamps_;
  TWideLines ScratchWideLines_;
};
