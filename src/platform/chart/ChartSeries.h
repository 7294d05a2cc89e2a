#pragma once
// The series of a chart: points with x and y values on a pair of axes, and
// their painting. Kinds: fast line, line (optionally as stairs), point, bar,
// horizontal bar and arrow.
//
// A null point keeps its place (and its x) but is never drawn, never counted
// into an axis range or the largest and smallest values, and breaks a line.
// X values are kept in ascending order unless the series' XValues.Order is
// loNone (a curve whose points join in the order added). Painting walks only
// the points inside the horizontal axis' range and allocates nothing per
// point.

#include <QPoint>
#include <QRect>
#include <QString>
#include <cstdint>
#include <vector>

#include "platform/ChartGeometry.h"
#include "platform/chart/ChartTypes.h"

class TChart;
class TChartAxis;
class QPainter;
class TShapeStamps;
class TWideLines;

enum TValueListOrder { loNone, loAscending };

class TChartValueList {
 public:
  TValueListOrder Order = loNone;
  int Count() const { return int(Values.size()); }
  double Value(int i) const { return Values[size_t(i)]; }
  double operator[](int i) const { return Values[size_t(i)]; }
  void SetValue(int i, double v) { Values[size_t(i)] = v; }
  double First() const { return Values.front(); }
  double Last() const { return Values.back(); }
  double MaxValue() const;  // 0 when empty
  double MinValue() const;
  std::vector<double> Values;
};

enum TVertAxis { aLeftAxis, aRightAxis, aBothVertAxis, aCustomVertAxis };
enum THorizAxis { aBottomAxis, aTopAxis, aBothHorizAxis, aCustomHorizAxis };
enum TSeriesKind { skFastLine, skLine, skPoint, skBar, skHorizBar, skArrow };

// A line series' polyline in the painter's pen: the pixels of one
// drawPolyline, drawn in short runs where that gives the same pixels (an
// opaque, solid, wide pen without smoothing), since the painter's stroke of a
// long line that crosses itself grows far faster than its length.
void DrawSeriesPolyline(QPainter& p, const QPoint* pts, int n);

// Scratch space of one paint, shared by all series of a chart.
struct TSeriesPaint {
  QPainter* Painter;
  std::vector<QPoint>* Points;
  std::vector<QRect>* Rects;
  std::vector<int>* Pixels;  // a series' mapped columns and rows
  TShapeStamps* Stamps = nullptr;   // kept shapes of the point marks (none: drawn whole)
  TWideLines* WideLines = nullptr;  // kept pixels of wide lines (none: drawn whole)
};

class TChartSeries : public TChartSeriesGeometry {
 public:
  ~TChartSeries() override;
  TChartSeries(const TChartSeries&) = delete;
  TChartSeries& operator=(const TChartSeries&) = delete;

  TSeriesKind Kind() const { return Kind_; }
  TChart* ParentChart() const { return Chart_; }

  QString Name;
  bool Active = true;
  TColor SeriesColor = clRed;
  TChartValueList XValues;
  TChartValueList YValues;

  // Axes. Setting a custom axis binds the series to it.
  TVertAxis VertAxis = aLeftAxis;
  THorizAxis HorizAxis = aBottomAxis;
  TChartAxis* CustomVertAxis() const { return CustomVert_; }
  TChartAxis* CustomHorizAxis() const { return CustomHoriz_; }
  void SetCustomVertAxis(TChartAxis* axis);
  void SetCustomHorizAxis(TChartAxis* axis);
  TChartAxis* GetVertAxis() const;  // the left axis for "both"
  TChartAxis* GetHorizAxis() const;

  // Points. Each returns the index the point took.
  int AddXY(double x, double y, TColor color = clTeeColor);
  int AddNullXY(double x, double y);
  virtual void Clear();
  int Count() const { return XValues.Count(); }
  bool IsNull(int i) const { return Nulls_[size_t(i)] != 0; }
  TColor ValueColor(int i) const;  // the point's own colour or the series colour

  // Largest and smallest values of the points that are not null; 0 when none.
  double MaxXValue() const;
  double MinXValue() const;
  double MaxYValue() const;
  double MinYValue() const;

  // Pixels of the chart's last layout.
  int CalcXPos(int i) const;
  int CalcYPos(int i) const;
  int CalcXPosValue(double v) const;
  int CalcYPosValue(double v) const override;

  // The geometry the shared chart routines use (hit tests, candles).
  QString SeriesName() const override { return Name; }
  const TChartAxisGeometry* HorizAxisGeometry() const override;
  const TChartAxisGeometry* VertAxisGeometry() const override;
  QRect ChartPlotRect() const override;
  double XScreenToValue(int px) const;
  double YScreenToValue(int px) const;

  // The first and last index worth painting for the horizontal axis' range
  // (one point beyond each end, so lines reach the edges); first > last when
  // there is nothing.
  void VisibleRange(int& first, int& last) const;

 protected:
  TChartSeries(TChart* chart, TSeriesKind kind);
  int InsertPoint(double x, double y, bool null, TColor color);
  virtual void PointInserted(int index) {}
  // The values this series spreads over one of its axes (for automatic
  // ranges); positiveOnly for a logarithmic axis.
  virtual void AddAxisRange(const TChartAxis* axis, bool positiveOnly, double& mn, double& mx, bool& any) const;
  virtual void Paint(const TSeriesPaint& paint) = 0;
  bool IsVertAxis(const TChartAxis* axis) const;
  bool IsHorizAxis(const TChartAxis* axis) const;

  std::vector<std::uint8_t> Nulls_;
  std::vector<TColor> Colors_;  // empty until a point brings a colour of its own

 private:
  friend class TChart;
  friend class TChartAxis;
  TChart* Chart_;
  TSeriesKind Kind_;
  TChartAxis* CustomVert_ = nullptr;
  TChartAxis* CustomHoriz_ = nullptr;
};

// A plain polyline through the points, in the series colour.
class TFastLineSeries : public TChartSeries {
 public:
  explicit TFastLineSeries(TChart* chart) : TFastLineSeries(chart, skFastLine) {}
  TChartPen LinePen;  // style and width; the colour is the series colour

 protected:
  TFastLineSeries(TChart* chart, TSeriesKind kind);
  void Paint(const TSeriesPaint& paint) override;
};

// A line that can also be drawn as stairs (horizontal, then vertical steps).
class TLineSeries : public TFastLineSeries {
 public:
  explicit TLineSeries(TChart* chart) : TFastLineSeries(chart, skLine) {}
  bool Stairs = false;
};

enum TPointerStyle { psRectangle, psCircle, psTriangle, psDownTriangle, psCross, psDiagCross, psDiamond };

struct TSeriesPointer {
  bool Visible = true;
  TPointerStyle Style = psRectangle;
  int HorizSize = 4;  // half width and half height in pixels
  int VertSize = 4;
  TChartPen Pen;
  TBrushStyle BrushStyle = bsSolid;  // the fill takes the point's colour
};

class TPointSeries : public TChartSeries {
 public:
  explicit TPointSeries(TChart* chart);
  TSeriesPointer Pointer;

 protected:
  void Paint(const TSeriesPaint& paint) override;
};

enum TMultiBar { mbNone, mbStacked };

// Bars from the origin to each value, BarWidthPercent of the room of one
// point wide. Stacked series of one kind on the same axes pile up by index,
// in their order in the chart.
class TBarSeries : public TChartSeries {
 public:
  explicit TBarSeries(TChart* chart) : TBarSeries(chart, skBar) {}
  int BarWidthPercent = 70;
  TMultiBar MultiBar = mbNone;
  bool UseOrigin = true;
  double Origin = 0;
  TChartPen BarPen;  // the outline
  bool Horizontal() const { return Kind() == skHorizBar; }
  // The width of one bar in pixels at the last layout.
  int BarWidth() const;

 protected:
  TBarSeries(TChart* chart, TSeriesKind kind);
  void AddAxisRange(const TChartAxis* axis, bool positiveOnly, double& mn, double& mx, bool& any) const override;
  void Paint(const TSeriesPaint& paint) override;
  double StackBase(int i) const;
};

// Bars lying along the horizontal axis: a point's x is the bar's length and
// its y the bar's place on the vertical axis.
class THorizBarSeries : public TBarSeries {
 public:
  explicit THorizBarSeries(TChart* chart);
};

// Arrows from a start point (the x and y values) to an end point.
class TArrowSeries : public TChartSeries {
 public:
  explicit TArrowSeries(TChart* chart);
  int ArrowWidth = 4;  // the head
  int ArrowHeight = 4;
  TSeriesPointer Pointer;  // pen of the shaft and head, fill of the head
  TChartValueList& StartXValues() { return XValues; }
  TChartValueList& StartYValues() { return YValues; }
  TChartValueList EndXValues;
  TChartValueList EndYValues;
  int AddArrow(double x0, double y0, double x1, double y1, TColor color = clTeeColor);
  void Clear() override;

 protected:
  void PointInserted(int index) override;
  void AddAxisRange(const TChartAxis* axis, bool positiveOnly, double& mn, double& mx, bool& any) const override;
  void Paint(const TSeriesPaint& paint) override;
};
