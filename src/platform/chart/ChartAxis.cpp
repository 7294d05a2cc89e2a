/*
 * Turns an axis' range and its place in the chart rectangle into a linear or logarithmic map
 * between values and pixels, and chooses the values its labels stand at. The range is set by the
 * caller or gathered from the active series. Ends and Map keep their last result together with the
 * inputs it came from, so they follow a new layout without being told. These caches change inside
 * const methods, so even reading positions is not for two threads at once.
 */
#include "platform/chart/ChartAxis.h"

#include <QStringList>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>

#include "platform/chart/Chart.h"
#include "platform/chart/ChartCanvas.h"
#include "platform/chart/ChartSeries.h"

namespace {
// Rounds up to 1, 2, 5 or 10 times a power of ten: 30 gives 50, and 70 gives 100. Raw must be
// above 0, as the logarithm needs it.
double Nice(double raw) {
  const double e = std::floor(std::log10(raw));
  const double base = std::pow(10.0, e);
  const double f = raw / base;
  return (f <= 1 ? 1 : f <= 2 ? 2 : f <= 5 ? 5 : 10) * base;
}

// Atomic because charts on worker threads may format labels while it is set.
std::atomic<TAxisValueFormatter> gAxisValueFormatter{nullptr};
}  // namespace

void SetAxisValueFormatter(TAxisValueFormatter formatter) { gAxisValueFormatter = formatter; }

QString FormatAxisValue(const QString& pattern, double value) {
  if (!std::isfinite(value)) return QString();
  // Read once, so the null test and the call below see the same formatter.
  const TAxisValueFormatter formatter = gAxisValueFormatter;
  if (pattern.isEmpty() || !formatter) return QString::number(value, 'g', 15);
  return formatter(pattern, value);
}

// The inverse of Pos, without its rounding. A Scale of 0 has no inverse, so a fixed value is
// answered.
double TAxisMap::Value(double pixel) const {
  if (Scale == 0) return Log ? LogFloor : 0;
  const double t = (pixel - Offset) / Scale;
  return Log ? std::exp(t) : t;
}

TChartAxis::TChartAxis(TChart* chart, TKind kind, bool horizontal)
    : OtherSide(kind == akRight || kind == akTop), Chart_(chart), Kind_(kind), Horizontal_(horizontal) {}

// Does not compare with the other end, so the range may be reversed between two calls; SetMinMax
// sets both in order.
void TChartAxis::SetMinimum(double v) {
  Min_ = v;
  Automatic = false;
}

void TChartAxis::SetMaximum(double v) {
  Max_ = v;
  Automatic = false;
}

void TChartAxis::SetMinMax(double min, double max) {
  if (min > max) std::swap(min, max);
  Min_ = min;
  Max_ = max;
  Automatic = false;
}

void TChartAxis::AdjustMaxMin() {
  if (Automatic) ComputeAutoRange();
}

bool TChartAxis::IsVisible() const {
  if (!Visible) return false;
  if (Kind_ == akCustom) return true;
  for (int i = 0; i < Chart_->SeriesCount(); ++i) {
    const TChartSeries* s = Chart_->Series(i);
    if (s->Active && (s->IsVertAxis(this) || s->IsHorizAxis(this))) return true;
  }
  return false;
}

// Without a contributing series the range becomes 0 to 0, which MapOf places in the middle of the
// axis.
void TChartAxis::ComputeAutoRange() {
  double mn = 0, mx = 0;
  bool any = false;
  for (int i = 0; i < Chart_->SeriesCount(); ++i) {
    const TChartSeries* s = Chart_->Series(i);
    if (s->Active) s->AddAxisRange(this, Logarithmic, mn, mx, any);
  }
  Min_ = any ? mn : 0;
  Max_ = any ? mx : 0;
}

int TChartAxis::StartPixel() const {
  const QRect r = Chart_->ChartRect();
  // Width - 1 makes 100 percent fall on the last pixel inside: with left 10 and width 201, 50
  // percent is 110 and 100 percent is 210.
  return Horizontal_ ? r.left() + RoundPixel((r.width() - 1) * StartPosition / 100.0)
                     : r.top() + RoundPixel((r.height() - 1) * StartPosition / 100.0);
}

int TChartAxis::EndPixel() const {
  const QRect r = Chart_->ChartRect();
  return Horizontal_ ? r.left() + RoundPixel((r.width() - 1) * EndPosition / 100.0)
                     : r.top() + RoundPixel((r.height() - 1) * EndPosition / 100.0);
}

void TChartAxis::Ends(int& start, int& end) const {
  const QRect r = Chart_->ChartRect();
  // Comparing the inputs replaces any notice of change; whatever StartPixel and EndPixel come to
  // depend on must join this key.
  if (!(EndsKey_.Set && EndsKey_.Start == StartPosition && EndsKey_.End == EndPosition && EndsKey_.Rect == r &&
        EndsKey_.Horizontal == Horizontal_)) {
    StartPx_ = StartPixel();
    EndPx_ = EndPixel();
    EndsKey_ = {.Set = true, .Start = StartPosition, .End = EndPosition, .Rect = r, .Horizontal = Horizontal_};
  }
  start = StartPx_;
  end = EndPx_;
}

int TChartAxis::IStartPos() const {
  int s, e;
  Ends(s, e);
  return s;
}

int TChartAxis::IEndPos() const {
  int s, e;
  Ends(s, e);
  return e;
}

// Right and top axes measure from their own edge. Custom axes count from the left or from the
// bottom, like the left and bottom axes.
int TChartAxis::PosAxis() const {
  const QRect r = Chart_->ChartRect();
  if (Horizontal_) {
    const int d = int(std::lround((r.height() - 1) * PositionPercent / 100.0));
    return Kind_ == akTop ? r.top() + d : r.bottom() - d;
  }
  const int d = int(std::lround((r.width() - 1) * PositionPercent / 100.0));
  return Kind_ == akRight ? r.right() - d : r.left() + d;
}

TAxisMap TChartAxis::Map() const {
  const QRect r = Chart_->ChartRect();
  // Each input of MapOf must be in this key, or a stale map would be used. A NaN end never
  // compares equal, so the map is then computed anew.
  if (MapKey_.Set && MapKey_.Min == Min_ && MapKey_.Max == Max_ && MapKey_.Start == StartPosition &&
      MapKey_.End == EndPosition && MapKey_.Rect == r && MapKey_.Log == Logarithmic && MapKey_.Inverted == Inverted &&
      MapKey_.Horizontal == Horizontal_)
    return Map_;
  Map_ = MapOf();
  MapKey_ = {.Set = true,
             .Min = Min_,
             .Max = Max_,
             .Start = StartPosition,
             .End = EndPosition,
             .Rect = r,
             .Log = Logarithmic,
             .Inverted = Inverted,
             .Horizontal = Horizontal_};
  return Map_;
}

TAxisMap TChartAxis::MapOf() const {
  TAxisMap m;
  double lo = Min_, hi = Max_;
  if (Logarithmic) {
    if (hi > 0) {
      // A logarithm needs a positive minimum: 0 to 1000 starts at 1, and 0 to 0.5 starts at 0.05.
      // With a maximum of 0 or less the map stays linear.
      if (lo <= 0) lo = hi > 1 ? 1 : hi / 10;
      m.Log = true;
      m.LogFloor = lo;
      lo = std::log(lo);
      hi = std::log(hi);
    }
  }
  // The pixel of the minimum and of the maximum.
  int start, end;
  Ends(start, end);
  // Pixels grow downwards, so the minimum of a vertical axis lies at its end pixel, the lower one
  // by default.
  double p0 = Horizontal_ ? start : end;
  double p1 = Horizontal_ ? end : start;
  if (Inverted) std::swap(p0, p1);
  if (hi == lo) {  // a range of one value: everything in the middle
    m.Scale = 0;
    m.Offset = (p0 + p1) / 2;
    return m;
  }
  // A vertical axis of 0 to 100 over pixels 0 to 200 gets Scale -2 and Offset 200, so 25 lies at
  // 150.
  m.Scale = (p1 - p0) / (hi - lo);
  m.Offset = p0 - m.Scale * lo;
  return m;
}

double TChartAxis::CalcPosPoint(int pixel) const {
  const TAxisMap m = Map();
  // Value would answer 0 or LogFloor here; the one value of the range is wanted.
  if (m.Scale == 0) return Min_;
  return m.Value(pixel);
}

void TChartAxis::LabelValues(int labelExtent, std::vector<double>& out) const {
  out.clear();
  const int size = std::abs(IAxisSize());
  if (size <= 0 || !(Max_ >= Min_) || !std::isfinite(Min_) || !std::isfinite(Max_)) return;
  if (Max_ == Min_) {
    out.push_back(Min_);
    return;
  }
  // The least distance between neighbours: text 12 high asks for 20 pixels.
  const double minPixel = Horizontal_ ? labelExtent + 8 : labelExtent * 1.5 + 2;
  const TAxisMap map = Map();
  if (map.Log) {
    const double lo = map.LogFloor, hi = Max_;
    const int e0 = int(std::floor(std::log10(lo))), e1 = int(std::ceil(std::log10(hi)));
    // The first pass tries 1, 2 and 5 in each decade, the second only whole decades. One pair too
    // close rejects a pass.
    static constexpr double kSteps[3][3] = {{1, 2, 5}, {1, 0, 0}, {1, 0, 0}};
    for (int pass = 0; pass < 2; ++pass) {
      out.clear();
      for (int e = e0; e <= e1 && out.size() < 400; ++e)
        for (double m : kSteps[pass])
          if (m > 0) {
            const double v = m * std::pow(10.0, e);
            if (v >= lo * (1 - 1e-12) && v <= hi * (1 + 1e-12)) out.push_back(v);
          }
      bool crowded = false;
      for (size_t i = 1; i < out.size(); ++i)
        if (std::abs(map.Pos(out[i]) - map.Pos(out[i - 1])) < minPixel) crowded = true;
      if (!crowded) return;
    }
    // Even whole decades are too close: keep every n-th one.
    std::vector<double> all;
    all.swap(out);
    // With 13 decades, 100 pixels and a least distance of 20, this is 3 + 1 = 4, which keeps the
    // 1st, 5th, 9th and 13th.
    const size_t every = size_t(std::ceil(minPixel * all.size() / size)) + 1;
    for (size_t i = 0; i < all.size(); i += every) out.push_back(all[i]);
    return;
  }
  const double range = Max_ - Min_;
  const double raw = range * minPixel / size;
  double step;
  if (Increment > 0) {
    step = Increment;
    // Doubling keeps the labels on multiples of Increment: 1 grows to 16 when at least 10 is
    // needed.
    for (int i = 0; i < 64 && step < raw; ++i) step *= 2;
  } else {
    step = Nice(raw);
  }
  if (!(step > 0) || range / step > 2000) return;
  // The first multiple of the step inside the range: 5 for a minimum of 3 and a step of 5. The
  // small tolerance keeps a minimum that is itself a multiple despite rounding.
  const double first = std::ceil(Min_ / step - 1e-9) * step;
  for (int k = 0;; ++k) {
    // Multiplying instead of adding up keeps rounding errors from growing along the axis.
    double v = first + k * step;
    if (v > Max_ + step * 1e-9) break;
    // A rounding remainder near zero would otherwise be labelled as a tiny number.
    if (std::fabs(v) < step * 1e-9) v = 0;
    out.push_back(v);
  }
}

// Measures the labels of the two ends only, before any label event, and gives the canvas its font
// back.
int TChartAxis::MaxLabelWidth(TChartCanvas& canvas) const {
  const TChartFont saved = canvas.Font;
  canvas.Font = LabelsFont;
  const int w = std::max(canvas.TextWidth(LabelText(Min_)), canvas.TextWidth(LabelText(Max_)));
  canvas.Font = saved;
  return w;
}
