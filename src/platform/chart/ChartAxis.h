#pragma once
// One axis of a chart: its range, scale and place in the chart rectangle, the
// conversion between values and pixels, and its look (line, ticks, grid,
// labels).
//
// Places are percentages of the chart rectangle: a vertical axis spans
// StartPosition..EndPosition percent of its height from the top and stands at
// PositionPercent of its width from the left (from the right for the right
// axis); a horizontal axis spans that share of the width from the left and
// stands PositionPercent of the height from its own edge. Pixel positions are
// those of the chart's last layout.

#include <QRect>
#include <QString>
#include <cmath>
#include <vector>

#include "platform/ChartGeometry.h"
#include "platform/chart/ChartTypes.h"

class TChart;
class TChartCanvas;

// Axis labels are formatted with a value pattern of the settings ("0.0 % ",
// ",0", "+,0.00 %;-,0.00 %;0.00 %") by the application's one number
// formatter. The chart base lies below the library that holds it, so the
// library registers it at start; until then labels take the shortest form.
using TAxisValueFormatter = QString (*)(const QString& pattern, double value);
void SetAxisValueFormatter(TAxisValueFormatter formatter);

// A label text: "" for a value that is not finite, the registered formatter's
// text otherwise (the shortest form for an empty pattern).
QString FormatAxisValue(const QString& pattern, double value);

// std::lround of a pixel coordinate, without the library call (painting a
// long chart rounds several values per bar). Truncation leaves the fraction
// exactly (the difference of two doubles within a factor of two of each
// other), so the halfway test rounds exactly as lround: halves away from zero.
// The two tests are added, not branched on: which way a value rounds is a
// coin toss the processor cannot predict.
inline int RoundPixel(double v) {
  if (!(v > -1e9 && v < 1e9)) return int(std::lround(v));
  const int i = int(v);
  const double f = v - double(i);
  return i + int(f >= 0.5) - int(f <= -0.5);
}

// The linear map of one axis between values (or their logarithms) and pixels,
// computed once and used for every point of a series.
struct TAxisMap {
  double Offset = 0;  // pixel = Offset + Scale * value (or * log(value))
  double Scale = 0;
  bool Log = false;
  double LogFloor = 0;  // values at or below 0 on a log axis take this
  int Pos(double v) const {
    double t = v;
    if (Log) t = std::log(v > LogFloor ? v : LogFloor);
    double px = Offset + Scale * t;
    if (!(px > -1e7)) px = -1e7;  // also NaN
    if (px > 1e7) px = 1e7;
    return RoundPixel(px);
  }
  double Value(double pixel) const;
  // Pos of AValues[0 .. ACount) into APixels: the same pixels, a linear map's
  // in a loop without branches the compiler runs on several values at once.
  void Positions(const double* AValues, int* APixels, int ACount) const {
    if (Log) {
      for (int k = 0; k < ACount; ++k) APixels[k] = Pos(AValues[k]);
      return;
    }
    const double offset = Offset, scale = Scale;
    for (int k = 0; k < ACount; ++k) {
      double px = offset + scale * AValues[k];
      px = px > -1e7 ? px : -1e7;  // also NaN
      px = px > 1e7 ? 1e7 : px;
      // RoundPixel within its exact range.
      const int i = int(px);
      const double f = px - double(i);
      APixels[k] = i + int(f >= 0.5) - int(f <= -0.5);
    }
  }
};

class TChartAxis : public TChartAxisGeometry {
 public:
  enum TKind { akLeft, akRight, akTop, akBottom, akCustom };

  TChartAxis(TChart* chart, TKind kind, bool horizontal);
  TChartAxis(const TChartAxis&) = delete;
  TChartAxis& operator=(const TChartAxis&) = delete;

  TChart* ParentChart() const { return Chart_; }
  TKind Kind() const { return Kind_; }
  bool Horizontal() const { return Horizontal_; }
  void SetHorizontal(bool horizontal) { Horizontal_ = horizontal; }
  // Labels and ticks on the far side: right of a vertical axis, above a
  // horizontal one (the right and top axes).
  bool OtherSide = false;

  bool Visible = true;
  // Drawn: visible, and for the four standard axes also in use by an active
  // series (an unused standard axis shows nothing and takes no room).
  bool IsVisible() const;
  double StartPosition = 0;
  double EndPosition = 100;
  double PositionPercent = 0;

  // Range. Setting either end, or both with SetMinMax, turns automatic
  // scaling off; an automatic axis takes its range from its series at every
  // layout or AdjustMaxMin.
  bool Automatic = true;
  double Minimum() const { return Min_; }
  double Maximum() const { return Max_; }
  void SetMinimum(double v);
  void SetMaximum(double v);
  void SetMinMax(double min, double max);
  void AdjustMaxMin();
  bool Logarithmic = false;
  bool Inverted = false;
  double Increment = 0;  // the smallest step between labels; 0 chooses one

  // Look.
  QString AxisValuesFormat = QStringLiteral("#,##0.###");
  TChartPen AxisPen;  // the axis line
  TChartPen Grid{.Color = clGray, .Style = psDot};
  bool TicksVisible = true;
  int TickLength = 4;
  bool LabelsVisible = true;
  // The room of a vertical axis' labels in pixels; 0 takes the widest label
  // of the current range (a fixed size keeps charts side by side aligned).
  int LabelsSize = 0;
  TChartFont LabelsFont;

  // Pixels of the last layout.
  int IStartPos() const override;
  int IEndPos() const override;
  int IAxisSize() const { return IEndPos() - IStartPos(); }
  int PosAxis() const;  // x of a vertical axis line, y of a horizontal one

  int CalcPosValue(double value) const override { return Map().Pos(value); }
  double CalcPosPoint(int pixel) const;
  TAxisMap Map() const;

  // A label value as the axis writes it, before the label event.
  QString LabelText(double value) const { return FormatAxisValue(AxisValuesFormat, value); }
  // The values the axis labels and grid lines stand at for its current range
  // and size. labelExtent is the label height (vertical) or width (horizontal).
  void LabelValues(int labelExtent, std::vector<double>& out) const;
  // The widest label of the current range, in pixels of the labels font.
  int MaxLabelWidth(TChartCanvas& canvas) const;

 private:
  friend class TChart;
  void ComputeAutoRange();

  // The first and last pixel of the axis along its direction at the last
  // layout (IStartPos and IEndPos without the virtual call).
  int StartPixel() const;
  int EndPixel() const;

  TAxisMap MapOf() const;

  TChart* Chart_;
  TKind Kind_;
  bool Horizontal_;
  double Min_ = 0, Max_ = 0;
  // The map of the last range, place and chart rectangle it was asked for:
  // painting asks for it several times per bar, and it is the same until one
  // of these changes. One chart is used by one thread at a time.
  struct TMapKey {
    bool Set = false;
    double Min = 0, Max = 0, Start = 0, End = 0;
    QRect Rect;
    bool Log = false, Inverted = false, Horizontal = false;
  };
  mutable TMapKey MapKey_;
  mutable TAxisMap Map_;
  // The first and last pixel for the place and chart rectangle of the key.
  struct TEndsKey {
    bool Set = false;
    double Start = 0, End = 0;
    QRect Rect;
    bool Horizontal = false;
  };
  mutable TEndsKey EndsKey_;
  mutable int StartPx_ = 0, EndPx_ = 0;
  void Ends(int& start, int& end) const;
};
