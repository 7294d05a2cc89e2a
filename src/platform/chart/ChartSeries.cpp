#include "platform/chart/ChartSeries.h"

#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/chart/Chart.h"
#include "platform/chart/ChartCanvas.h"
#include "platform/chart/DirectFill.h"
#include "platform/chart/ShapeStamps.h"
#include "platform/chart/ThinLine.h"
#include "platform/chart/WideLines.h"

namespace {
void Widen(double v, bool positiveOnly, double& mn, double& mx, bool& any) {
  if (!std::isfinite(v) || (positiveOnly && v <= 0)) return;
  if (!any) {
    mn = mx = v;
    any = true;
  } else {
    mn = std::min(mn, v);
    mx = std::max(mx, v);
  }
}

QPen PenOf(const TChartPen& pen, TColor color) {
  TChartPen p = pen;
  p.Color = color;
  return TChartCanvas::MakePen(p);
}
}  // namespace

// A polyline of a wide pen: the painter strokes it into one outline and fills
// that, which costs far more than the line's length once the outline crosses
// itself thousands of times (a long chart). Drawn in runs of 16 segments that
// share one segment with the run before, the runs cover exactly the pixels of
// the whole line: every join lies inside one run and flat caps add nothing
// beyond their segment. That holds for an opaque solid pen with flat caps
// drawn over what lies below without smoothing; a dashed pen (its pattern
// would restart), other caps, a translucent or combining pen, or smoothing
// draw the line whole. A run never
// ends on a segment of no length, which the stroke leaves out.
void DrawSeriesPolyline(QPainter& p, const QPoint* pts, int n) {
  // Shorter runs cost more calls, longer ones a larger outline to fill: a
  // dense chart's line is cheapest in runs of about 16.
  constexpr int Run = 16;
  const QPen& pen = p.pen();
  const bool inRuns = n > Run + 1 && pen.widthF() > 1 && pen.style() == Qt::SolidLine &&
                      pen.capStyle() == Qt::FlatCap && pen.brush().style() == Qt::SolidPattern &&
                      pen.color().alpha() == 255 && !p.testRenderHint(QPainter::Antialiasing) &&
                      p.compositionMode() == QPainter::CompositionMode_SourceOver;
  int s = 0;
  while (inRuns && n - s > Run + 1) {
    int e = s + Run;
    while (e < n - 1 && pts[e] == pts[e + 1]) ++e;
    if (e >= n - 1) break;
    p.drawPolyline(pts + s, e - s + 2);
    s = e;
  }
  p.drawPolyline(pts + s, n - s);
}

// ---- value lists

double TChartValueList::MaxValue() const {
  return Values.empty() ? 0 : *std::max_element(Values.begin(), Values.end());
}

double TChartValueList::MinValue() const {
  return Values.empty() ? 0 : *std::min_element(Values.begin(), Values.end());
}

// ---- series

TChartSeries::TChartSeries(TChart* chart, TSeriesKind kind) : Chart_(chart), Kind_(kind) {
  XValues.Order = loAscending;
}

TChartSeries::~TChartSeries() = default;

void TChartSeries::SetCustomVertAxis(TChartAxis* axis) {
  CustomVert_ = axis;
  VertAxis = axis ? aCustomVertAxis : aLeftAxis;
}

void TChartSeries::SetCustomHorizAxis(TChartAxis* axis) {
  CustomHoriz_ = axis;
  HorizAxis = axis ? aCustomHorizAxis : aBottomAxis;
}

TChartAxis* TChartSeries::GetVertAxis() const {
  switch (VertAxis) {
    case aRightAxis:
      return Chart_->RightAxis();
    case aCustomVertAxis:
      return CustomVert_ ? CustomVert_ : Chart_->LeftAxis();
    case aLeftAxis:
    case aBothVertAxis:
      break;
  }
  return Chart_->LeftAxis();
}

TChartAxis* TChartSeries::GetHorizAxis() const {
  switch (HorizAxis) {
    case aTopAxis:
      return Chart_->TopAxis();
    case aCustomHorizAxis:
      return CustomHoriz_ ? CustomHoriz_ : Chart_->BottomAxis();
    case aBottomAxis:
    case aBothHorizAxis:
      break;
  }
  return Chart_->BottomAxis();
}

bool TChartSeries::IsVertAxis(const TChartAxis* axis) const {
  switch (VertAxis) {
    case aLeftAxis:
      return axis == Chart_->LeftAxis();
    case aRightAxis:
      return axis == Chart_->RightAxis();
    case aBothVertAxis:
      return axis == Chart_->LeftAxis() || axis == Chart_->RightAxis();
    case aCustomVertAxis:
      return axis == GetVertAxis();
  }
  return false;
}

bool TChartSeries::IsHorizAxis(const TChartAxis* axis) const {
  switch (HorizAxis) {
    case aBottomAxis:
      return axis == Chart_->BottomAxis();
    case aTopAxis:
      return axis == Chart_->TopAxis();
    case aBothHorizAxis:
      return axis == Chart_->BottomAxis() || axis == Chart_->TopAxis();
    case aCustomHorizAxis:
      return axis == GetHorizAxis();
  }
  return false;
}

int TChartSeries::InsertPoint(double x, double y, bool null, TColor color) {
  size_t pos = XValues.Values.size();
  if (XValues.Order == loAscending && pos > 0 && x < XValues.Values.back())
    pos = size_t(std::upper_bound(XValues.Values.begin(), XValues.Values.end(), x) - XValues.Values.begin());
  XValues.Values.insert(XValues.Values.begin() + std::ptrdiff_t(pos), x);
  YValues.Values.insert(YValues.Values.begin() + std::ptrdiff_t(pos), y);
  Nulls_.insert(Nulls_.begin() + std::ptrdiff_t(pos), null ? 1 : 0);
  // The colour list starts with the first point that has a colour of its
  // own, the points before it in the series colour.
  if (color != clTeeColor || !Colors_.empty()) {
    if (Colors_.empty()) Colors_.assign(Nulls_.size() - 1, clTeeColor);
    Colors_.insert(Colors_.begin() + std::ptrdiff_t(pos), color);
  }
  PointInserted(int(pos));
  return int(pos);
}

int TChartSeries::AddXY(double x, double y, TColor color) { return InsertPoint(x, y, false, color); }

int TChartSeries::AddNullXY(double x, double y) { return InsertPoint(x, y, true, clTeeColor); }

void TChartSeries::Clear() {
  XValues.Values.clear();
  YValues.Values.clear();
  Nulls_.clear();
  Colors_.clear();
}

TColor TChartSeries::ValueColor(int i) const {
  if (Colors_.empty() || Colors_[size_t(i)] == clTeeColor) return SeriesColor;
  return Colors_[size_t(i)];
}

namespace {
template <class Pick>
double Extreme(const TChartValueList& list, const std::vector<std::uint8_t>& nulls, Pick pick) {
  bool any = false;
  double r = 0;
  for (size_t i = 0; i < list.Values.size(); ++i) {
    if (nulls[i]) continue;
    r = any ? pick(r, list.Values[i]) : list.Values[i];
    any = true;
  }
  return r;
}
double Larger(double a, double b) { return std::max(a, b); }
double Smaller(double a, double b) { return std::min(a, b); }
}  // namespace

double TChartSeries::MaxXValue() const { return Extreme(XValues, Nulls_, Larger); }
double TChartSeries::MinXValue() const { return Extreme(XValues, Nulls_, Smaller); }
double TChartSeries::MaxYValue() const { return Extreme(YValues, Nulls_, Larger); }
double TChartSeries::MinYValue() const { return Extreme(YValues, Nulls_, Smaller); }

int TChartSeries::CalcXPos(int i) const { return GetHorizAxis()->CalcPosValue(XValues[i]); }
int TChartSeries::CalcYPos(int i) const { return GetVertAxis()->CalcPosValue(YValues[i]); }
int TChartSeries::CalcXPosValue(double v) const { return GetHorizAxis()->CalcPosValue(v); }
int TChartSeries::CalcYPosValue(double v) const { return GetVertAxis()->CalcPosValue(v); }
const TChartAxisGeometry* TChartSeries::HorizAxisGeometry() const { return GetHorizAxis(); }
const TChartAxisGeometry* TChartSeries::VertAxisGeometry() const { return GetVertAxis(); }
QRect TChartSeries::ChartPlotRect() const { return Chart_->ChartRect(); }
double TChartSeries::XScreenToValue(int px) const { return GetHorizAxis()->CalcPosPoint(px); }
double TChartSeries::YScreenToValue(int px) const { return GetVertAxis()->CalcPosPoint(px); }

void TChartSeries::VisibleRange(int& first, int& last) const {
  first = 0;
  last = Count() - 1;
  if (last < 0 || XValues.Order != loAscending || Kind_ == skHorizBar) return;
  const TChartAxis* h = GetHorizAxis();
  const auto& xs = XValues.Values;
  const auto lo = std::lower_bound(xs.begin(), xs.end(), h->Minimum());
  const auto hi = std::upper_bound(xs.begin(), xs.end(), h->Maximum());
  first = std::max(0, int(lo - xs.begin()) - 1);
  last = std::min(Count() - 1, int(hi - xs.begin()));
}

void TChartSeries::AddAxisRange(const TChartAxis* axis, bool positiveOnly, double& mn, double& mx, bool& any) const {
  if (IsHorizAxis(axis)) {
    for (int i = 0; i < Count(); ++i)
      if (!IsNull(i)) Widen(XValues[i], positiveOnly, mn, mx, any);
  } else if (IsVertAxis(axis)) {
    // Over the points inside a fixed horizontal range only.
    const TChartAxis* h = GetHorizAxis();
    const bool filter = !h->Automatic;
    for (int i = 0; i < Count(); ++i) {
      if (IsNull(i)) continue;
      if (filter && (XValues[i] < h->Minimum() || XValues[i] > h->Maximum())) continue;
      Widen(YValues[i], positiveOnly, mn, mx, any);
    }
  }
}

// ---- lines

TFastLineSeries::TFastLineSeries(TChart* chart, TSeriesKind kind) : TChartSeries(chart, kind) {}

void TFastLineSeries::Paint(const TSeriesPaint& paint) {
  if (!LinePen.Drawn()) return;
  int first, last;
  VisibleRange(first, last);
  if (first > last) return;
  const TAxisMap hm = GetHorizAxis()->Map(), vm = GetVertAxis()->Map();
  const bool stairs = Kind() == skLine && static_cast<TLineSeries*>(this)->Stairs;
  QPainter& p = *paint.Painter;
  p.setPen(PenOf(LinePen, SeriesColor));
  p.setBrush(Qt::NoBrush);
  // In a plain one-pixel pen the polyline's pixels are stepped here and
  // written into the image (ThinLine.h, DirectFill.h) where those are the
  // painter's own: an open polyline with every point on the image.
  // In a wider solid pen its pixels are those kept from the paint before
  // where the same line was drawn (WideLines.h).
  TDirectFill direct;
  const bool plainPainter =
      p.transform().type() == QTransform::TxNone && p.compositionMode() == QPainter::CompositionMode_SourceOver;
  const bool thin = LinePen.Style == psSolid && !LinePen.SmallDots && LinePen.Width <= 1 && LinePen.Mode == pmCopy;
  const bool wide = paint.WideLines && LinePen.Style == psSolid && !LinePen.SmallDots && LinePen.Width > 1;
  if ((thin || wide) && plainPainter) direct.Sync(&p);
  const QRgb ink = ColorToRgb(SeriesColor);
  const auto stepped = [&](const std::vector<QPoint>& APoints) {
    if (!thin || !direct.Ready() || APoints.front() == APoints.back()) return false;
    for (const QPoint& pt : APoints)
      if (!direct.OnImage(pt.x(), pt.y())) return false;
    TThinPolyline line;
    for (size_t k = 1; k < APoints.size(); ++k)
      line.Segment(APoints[k - 1].x(), APoints[k - 1].y(), APoints[k].x(), APoints[k].y(),
                   [&](int x, int y, int w, int h) { direct.Span(x, y, w, h, ink); });
    return true;
  };
  // Every point's column and row first, in two passes over the values.
  const int n = last - first + 1;
  std::vector<int>& pixels = *paint.Pixels;
  if (pixels.size() < size_t(2 * n)) pixels.resize(size_t(2 * n));
  int* const xs = pixels.data();
  int* const ys = xs + n;
  hm.Positions(XValues.Values.data() + first, xs, n);
  vm.Positions(YValues.Values.data() + first, ys, n);
  std::vector<QPoint>& pts = *paint.Points;
  pts.clear();
  size_t colStart = 0;
  auto flush = [&] {
    if (pts.size() == 1)
      p.drawPoint(pts[0]);
    else if (pts.size() > 1 && !stepped(pts) &&
             !(wide && paint.WideLines->Draw(p, direct, pts.data(), int(pts.size()))))
      DrawSeriesPolyline(p, pts.data(), int(pts.size()));
    pts.clear();
  };
  for (int i = first; i <= last; ++i) {
    if (IsNull(i)) {
      flush();
      continue;
    }
    const QPoint pt(xs[i - first], ys[i - first]);
    if (stairs && !pts.empty()) pts.emplace_back(pt.x(), pts.back().y());
    // Points falling into one pixel column are drawn as that column's first,
    // lowest, highest and last point: the same pixels, far fewer segments.
    if (!stairs && !pts.empty() && pts.back().x() == pt.x()) {
      if (pts.size() - colStart < 4) {
        pts.push_back(pt);
      } else {
        QPoint* c = &pts[colStart];
        const int lo = std::min({c[1].y(), c[2].y(), c[3].y(), pt.y()});
        const int hi = std::max({c[1].y(), c[2].y(), c[3].y(), pt.y()});
        c[1].setY(lo);
        c[2].setY(hi);
        c[3] = pt;
      }
      continue;
    }
    colStart = pts.size();
    pts.push_back(pt);
  }
  flush();
}

// ---- points

TPointSeries::TPointSeries(TChart* chart) : TChartSeries(chart, skPoint) {}

namespace {
void DrawPointer(QPainter& p, const TSeriesPointer& ptr, int x, int y, std::vector<QPoint>& pts) {
  const int h = ptr.HorizSize, v = ptr.VertSize;
  switch (ptr.Style) {
    case psRectangle:
      p.drawRect(QRect(x - h, y - v, 2 * h, 2 * v));
      break;
    case psCircle:
      p.drawEllipse(QPoint(x, y), h, v);
      break;
    case psCross:
      p.drawLine(x - h, y, x + h, y);
      p.drawLine(x, y - v, x, y + v);
      break;
    case psDiagCross:
      p.drawLine(x - h, y - v, x + h, y + v);
      p.drawLine(x - h, y + v, x + h, y - v);
      break;
    case psTriangle:
    case psDownTriangle:
    case psDiamond: {
      pts.clear();
      if (ptr.Style == psTriangle) {
        pts = {QPoint(x - h, y + v), QPoint(x, y - v), QPoint(x + h, y + v)};
      } else if (ptr.Style == psDownTriangle) {
        pts = {QPoint(x - h, y - v), QPoint(x, y + v), QPoint(x + h, y - v)};
      } else {
        pts = {QPoint(x - h, y), QPoint(x, y - v), QPoint(x + h, y), QPoint(x, y + v)};
      }
      p.drawPolygon(pts.data(), int(pts.size()));
      break;
    }
  }
}
}  // namespace

namespace {
// Whether circles in this pointer's pen and brush are drawn from kept shapes
// (ShapeStamps.h): an opaque solid fill, outlined in a solid one-pixel pen or
// not at all, on an aliased raster painter that copies and moves by whole
// pixels at most.
bool StampedCircles(const TSeriesPointer& ptr, const QPainter& p) {
  const TChartPen& pen = ptr.Pen;
  if (ptr.Style != psCircle || ptr.BrushStyle != bsSolid || ptr.HorizSize < 0 || ptr.VertSize < 0 ||
      !TShapeStamps::FitsEllipse(QSize(2 * ptr.HorizSize + 1, 2 * ptr.VertSize + 1)))
    return false;
  if (pen.Drawn() && (pen.Style != psSolid || pen.SmallDots || pen.Width > 1)) return false;
  if (!p.paintEngine() || p.paintEngine()->type() != QPaintEngine::Raster || p.testRenderHint(QPainter::Antialiasing) ||
      p.opacity() < 1.0 || p.compositionMode() != QPainter::CompositionMode_SourceOver ||
      p.transform().type() != QTransform::TxNone)
    return false;
  const QTransform& t = p.deviceTransform();
  return t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) && t.dy() == std::floor(t.dy());
}
}  // namespace

void TPointSeries::Paint(const TSeriesPaint& paint) {
  if (!Pointer.Visible) return;
  int first, last;
  VisibleRange(first, last);
  const TAxisMap hm = GetHorizAxis()->Map(), vm = GetVertAxis()->Map();
  QPainter& p = *paint.Painter;
  p.setPen(TChartCanvas::MakePen(Pointer.Pen));
  const bool fill = Pointer.BrushStyle != bsClear;
  if (!fill) p.setBrush(Qt::NoBrush);
  // Circles by the thousand (a stop's dots along a long chart): each the
  // painter's ellipse set-up for a few pixels, where the kept shape of the
  // same circle is a few runs written into the image.
  const std::vector<TShapeStamps::TRun>* runs = nullptr;
  TDirectFill direct;
  const int h = Pointer.HorizSize, v = Pointer.VertSize;
  if (paint.Stamps && StampedCircles(Pointer, p)) {
    runs = &paint.Stamps->GetEllipse(QSize(2 * h + 1, 2 * v + 1), Pointer.Pen.Drawn(), Pointer.Pen.Width);
    if (runs->empty()) runs = nullptr;
    direct.Sync(&p);
  }
  const QRgb pen = ColorToRgb(Pointer.Pen.Color);
  TColor brushColor = clTeeColor;
  for (int i = first; i <= last; ++i) {
    if (IsNull(i)) continue;
    if (fill && ValueColor(i) != brushColor) {
      brushColor = ValueColor(i);
      p.setBrush(TChartCanvas::MakeBrush(TChartBrush{brushColor, Pointer.BrushStyle}));
    }
    const int x = hm.Pos(XValues[i]), y = vm.Pos(YValues[i]);
    if (!runs || std::abs(x) > 8192 || std::abs(y) > 8192) {
      DrawPointer(p, Pointer, x, y, *paint.Points);
      continue;
    }
    const QRgb brush = ColorToRgb(brushColor);
    constexpr int m = TShapeStamps::Margin;
    const QPoint o(x - h, y - v);
    if (direct.Ready() && direct.Holds(QRect(o.x() - m, o.y() - m, 2 * h + 1 + 2 * m, 2 * v + 1 + 2 * m))) {
      for (const TShapeStamps::TRun& r : *runs)
        direct.Run(o.x() + r.X, o.y() + r.Y, r.Len, r.Vertical, r.Pen ? pen : brush);
      continue;
    }
    for (const TShapeStamps::TRun& r : *runs) {
      const QRect run =
          r.Vertical ? QRect(o.x() + r.X, o.y() + r.Y, 1, r.Len) : QRect(o.x() + r.X, o.y() + r.Y, r.Len, 1);
      if (direct.Ready())
        direct.Fill(run, r.Pen ? pen : brush);
      else
        p.fillRect(run, ColorToQColor(r.Pen ? Pointer.Pen.Color : brushColor));
    }
  }
}

// ---- bars

TBarSeries::TBarSeries(TChart* chart, TSeriesKind kind) : TChartSeries(chart, kind) {}

THorizBarSeries::THorizBarSeries(TChart* chart) : TBarSeries(chart, skHorizBar) { XValues.Order = loNone; }

double TBarSeries::StackBase(int i) const {
  double base = UseOrigin ? Origin : 0;
  if (MultiBar != mbStacked) return base;
  const TChart* c = ParentChart();
  for (int k = 0; k < c->SeriesCount(); ++k) {
    const TChartSeries* s = c->Series(k);
    if (s == this) break;
    if (s->Kind() != Kind() || !s->Active || i >= s->Count() || s->IsNull(i)) continue;
    const auto* b = static_cast<const TBarSeries*>(s);
    if (b->MultiBar != mbStacked || b->GetVertAxis() != GetVertAxis() || b->GetHorizAxis() != GetHorizAxis()) continue;
    base += Horizontal() ? b->XValues[i] : b->YValues[i];
  }
  return base;
}

int TBarSeries::BarWidth() const {
  const TChartAxis* pos = Horizontal() ? GetVertAxis() : GetHorizAxis();
  int first, last;
  VisibleRange(first, last);
  int n = 0;
  for (int i = first; i <= last; ++i) {
    const double p = Horizontal() ? YValues[i] : XValues[i];
    if (p >= pos->Minimum() && p <= pos->Maximum()) ++n;
  }
  if (n == 0) n = 1;
  const int w = int(std::lround(BarWidthPercent / 100.0 * std::abs(pos->IAxisSize()) / n));
  return std::max(1, w);
}

void TBarSeries::AddAxisRange(const TChartAxis* axis, bool positiveOnly, double& mn, double& mx, bool& any) const {
  const bool valueAxisIsHoriz = Horizontal();
  const bool isValueAxis = valueAxisIsHoriz ? IsHorizAxis(axis) : IsVertAxis(axis);
  const bool isPosAxis = valueAxisIsHoriz ? IsVertAxis(axis) : IsHorizAxis(axis);
  const TChartValueList& values = valueAxisIsHoriz ? XValues : YValues;
  const TChartValueList& places = valueAxisIsHoriz ? YValues : XValues;
  if (isValueAxis) {
    const TChartAxis* h = GetHorizAxis();
    const bool filter = !valueAxisIsHoriz && !h->Automatic;
    for (int i = 0; i < Count(); ++i) {
      if (IsNull(i)) continue;
      if (filter && (XValues[i] < h->Minimum() || XValues[i] > h->Maximum())) continue;
      const double base = StackBase(i);
      const double top = MultiBar == mbStacked ? base + values[i] : values[i];
      Widen(top, positiveOnly, mn, mx, any);
      if (UseOrigin || MultiBar == mbStacked) Widen(base, positiveOnly, mn, mx, any);
    }
  } else if (isPosAxis) {
    // Half a step of room beyond the first and last bar, so neither is cut.
    double lo = 0, hi = 0;
    bool have = false;
    int n = 0;
    for (int i = 0; i < Count(); ++i)
      if (!IsNull(i)) {
        Widen(places[i], positiveOnly, lo, hi, have);
        ++n;
      }
    if (!have) return;
    const double pad = n > 1 ? (hi - lo) / (n - 1) / 2 : 0.5;
    Widen(lo - pad, positiveOnly, mn, mx, any);
    Widen(hi + pad, positiveOnly, mn, mx, any);
  }
}

void TBarSeries::Paint(const TSeriesPaint& paint) {
  int first, last;
  VisibleRange(first, last);
  if (first > last) return;
  const TChartAxis* posAxis = Horizontal() ? GetVertAxis() : GetHorizAxis();
  const TChartAxis* valAxis = Horizontal() ? GetHorizAxis() : GetVertAxis();
  const TAxisMap pm = posAxis->Map(), vm = valAxis->Map();
  const TChartValueList& values = Horizontal() ? XValues : YValues;
  const TChartValueList& places = Horizontal() ? YValues : XValues;
  const int w = BarWidth();
  const bool outline = BarPen.Drawn();
  const bool stacked = MultiBar == mbStacked;
  const double fixedBase = UseOrigin ? Origin : valAxis->Minimum();
  QPainter& p = *paint.Painter;
  std::vector<QRect>& rects = *paint.Rects;
  rects.clear();
  // A solid one-pixel outline of a bar at most two pixels wide or high
  // (and more than one pixel) covers all of the bar: its fill is never seen,
  // and its outline is the same pixels filled in the pen's colour. Thousands of thin bars (a long
  // volume pane) are then one fill each instead of a fill and a stroke.
  const bool plainPen = outline && BarPen.Style == psSolid && !BarPen.SmallDots && BarPen.Width <= 1 &&
                        BarPen.Mode == pmCopy && p.transform().type() == QTransform::TxNone &&
                        p.compositionMode() == QPainter::CompositionMode_SourceOver &&
                        !p.testRenderHint(QPainter::Antialiasing);
  std::vector<QRect> thin;
  // Fills in one colour one after another whose union is a rectangle (a
  // repeat, or bars side by side on one row: flat bars many to a pixel)
  // paint the pixels of that one rectangle when painting is plain: opaque
  // colours over what lies below, no smoothing, no painter opacity. They are
  // gathered into one fill.
  const bool plainFill = p.compositionMode() == QPainter::CompositionMode_SourceOver && p.opacity() >= 1.0 &&
                         !p.testRenderHint(QPainter::Antialiasing);
  // Opaque fills are written straight into the image where that paints the
  // painter's own pixels (DirectFill.h).
  TDirectFill direct;
  if (p.compositionMode() == QPainter::CompositionMode_SourceOver) direct.Sync(&p);
  const auto fill = [&](const QRect& r, TColor color) {
    if (direct.Ready())
      direct.Fill(r, ColorToRgb(color));
    else
      p.fillRect(r, ColorToQColor(color));
  };
  QRect pending, lastBar;
  TColor pendingColor = clTeeColor;
  const auto flushFill = [&] {
    if (!pending.isNull()) fill(pending, pendingColor);
    pending = QRect();
  };
  const auto joins = [](const QRect& a, const QRect& b) {
    return (a.top() == b.top() && a.height() == b.height() && b.left() <= a.right() + 1 && b.right() >= a.left() - 1) ||
           (a.left() == b.left() && a.width() == b.width() && b.top() <= a.bottom() + 1 && b.bottom() >= a.top() - 1);
  };
  for (int i = first; i <= last; ++i) {
    if (IsNull(i)) continue;
    const double base = stacked ? StackBase(i) : fixedBase;
    const double top = stacked ? base + values[i] : values[i];
    const int a = vm.Pos(base), b = vm.Pos(top);
    const int lo = std::min(a, b), len = std::abs(a - b) + 1;
    const int start = pm.Pos(places[i]) - w / 2;
    const QRect r = Horizontal() ? QRect(lo, start, len, w) : QRect(start, lo, w, len);
    if (plainPen && (r.width() <= 2 || r.height() <= 2) && (r.width() > 1 || r.height() > 1)) {
      // Bars from one base on the same columns (many bars to a pixel)
      // overlap on the base row: their union is one rectangle.
      QRect* last = thin.empty() ? nullptr : &thin.back();
      const bool sameColumns = last && (Horizontal() ? last->top() == r.top() && last->height() == r.height()
                                                     : last->left() == r.left() && last->width() == r.width());
      if (sameColumns && !stacked)
        *last = last->united(r);
      else
        thin.push_back(r);
      continue;
    }
    const TColor color = ValueColor(i);
    if (plainFill && !pending.isNull() && color == pendingColor && joins(pending, r)) {
      pending = pending.united(r);
    } else {
      flushFill();
      pending = r;
      pendingColor = color;
    }
    // The same outline twice is the same pixels; a one-pixel bar's outline
    // in a plain pen is none.
    const bool dot = plainPen && r.width() == 1 && r.height() == 1;
    if (outline && !dot && !(plainFill && r == lastBar)) rects.push_back(r.adjusted(0, 0, -1, -1));
    lastBar = r;
  }
  flushFill();
  // Every outline is in the one pen colour, so their order among
  // themselves does not matter; they all come after every fill.
  for (const QRect& r : thin) fill(r, BarPen.Color);
  if (!rects.empty()) {
    p.setPen(TChartCanvas::MakePen(BarPen));
    p.setBrush(Qt::NoBrush);
    // In the plain pen every outline is wider and higher than two pixels
    // (thinner bars are filled above): the border of its box, four fills.
    if (plainPen && p.opacity() >= 1.0) {
      for (const QRect& o : rects) {
        const QRect box = o.adjusted(0, 0, 1, 1);
        fill(QRect(box.left(), box.top(), box.width(), 1), BarPen.Color);
        fill(QRect(box.left(), box.bottom(), box.width(), 1), BarPen.Color);
        fill(QRect(box.left(), box.top() + 1, 1, box.height() - 2), BarPen.Color);
        fill(QRect(box.right(), box.top() + 1, 1, box.height() - 2), BarPen.Color);
      }
    } else {
      // In a wider pen (outlines kept from the paint before, WideLines.h).
      if (!paint.WideLines || !paint.WideLines->DrawRects(p, direct, rects.data(), int(rects.size())))
        p.drawRects(rects.data(), int(rects.size()));
    }
  }
}

// ---- arrows

TArrowSeries::TArrowSeries(TChart* chart) : TChartSeries(chart, skArrow) {}

int TArrowSeries::AddArrow(double x0, double y0, double x1, double y1, TColor color) {
  const int i = InsertPoint(x0, y0, false, color);
  EndXValues.SetValue(i, x1);
  EndYValues.SetValue(i, y1);
  return i;
}

void TArrowSeries::PointInserted(int index) {
  EndXValues.Values.insert(EndXValues.Values.begin() + index, XValues[index]);
  EndYValues.Values.insert(EndYValues.Values.begin() + index, YValues[index]);
}

void TArrowSeries::Clear() {
  TChartSeries::Clear();
  EndXValues.Values.clear();
  EndYValues.Values.clear();
}

void TArrowSeries::AddAxisRange(const TChartAxis* axis, bool positiveOnly, double& mn, double& mx, bool& any) const {
  TChartSeries::AddAxisRange(axis, positiveOnly, mn, mx, any);
  const TChartValueList* ends = IsHorizAxis(axis) ? &EndXValues : IsVertAxis(axis) ? &EndYValues : nullptr;
  if (!ends) return;
  for (int i = 0; i < Count(); ++i)
    if (!IsNull(i)) Widen((*ends)[i], positiveOnly, mn, mx, any);
}

void TArrowSeries::Paint(const TSeriesPaint& paint) {
  int first, last;
  VisibleRange(first, last);
  const TAxisMap hm = GetHorizAxis()->Map(), vm = GetVertAxis()->Map();
  QPainter& p = *paint.Painter;
  const bool shaft = Pointer.Pen.Drawn();
  const bool head = Pointer.BrushStyle != bsClear && ArrowWidth > 0 && ArrowHeight > 0;
  if (!shaft && !head) return;
  TColor current = clTeeColor;
  std::vector<QPoint>& pts = *paint.Points;
  for (int i = first; i <= last; ++i) {
    if (IsNull(i)) continue;
    const QPoint a(hm.Pos(XValues[i]), vm.Pos(YValues[i])), b(hm.Pos(EndXValues[i]), vm.Pos(EndYValues[i]));
    if (a == b) continue;
    if (ValueColor(i) != current) {
      current = ValueColor(i);
      p.setPen(shaft ? PenOf(Pointer.Pen, current) : QPen(Qt::NoPen));
      p.setBrush(head ? TChartCanvas::MakeBrush(TChartBrush{current, Pointer.BrushStyle}) : QBrush());
    }
    p.drawLine(a, b);
    if (!head) continue;
    const double dx = b.x() - a.x(), dy = b.y() - a.y(), len = std::hypot(dx, dy);
    const double ux = dx / len, uy = dy / len;
    const double bx = b.x() - ux * ArrowHeight, by = b.y() - uy * ArrowHeight;
    pts.clear();
    pts.emplace_back(b);
    pts.emplace_back(int(std::lround(bx - uy * ArrowWidth)), int(std::lround(by + ux * ArrowWidth)));
    pts.emplace_back(int(std::lround(bx + uy * ArrowWidth)), int(std::lround(by - ux * ArrowWidth)));
    p.drawPolygon(pts.data(), 3);
  }
}
