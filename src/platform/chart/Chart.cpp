/*
 * Lays out and paints a chart from the axes and series it owns. UpdateLayout settles the automatic
 * ranges first, then the room the standard axes need, then the chart rectangle from which the axes
 * derive their pixels. Draw repeats that layout for each paint, fills the background, and runs
 * axes, series and handlers in a fixed order over one painter and one shared canvas. Since
 * handlers may change the painter, its state is put back between the steps. Painting_ blocks a
 * nested paint, and the scratch buffers pass from step to step.
 */
#include "platform/chart/Chart.h"

#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cmath>

#include "platform/chart/DirectFill.h"

namespace {
// Rounds to the nearest pixel: 3 percent of 410 is 12.3, so 12.
int Percent(int size, double pct) { return int(std::lround(size * pct / 100.0)); }

// Leaves the painter as the chart found it for the next step, whatever a
// handler did to it.
void ResetPainter(QPainter& p) {
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  p.setClipping(false);
}
}  // namespace

TChart::TChart()
    : Left_(std::make_unique<TChartAxis>(this, TChartAxis::akLeft, false)),
      Right_(std::make_unique<TChartAxis>(this, TChartAxis::akRight, false)),
      Top_(std::make_unique<TChartAxis>(this, TChartAxis::akTop, true)),
      Bottom_(std::make_unique<TChartAxis>(this, TChartAxis::akBottom, true)) {
  // Series refer to the axes: they go first.
}

// Clearing here destroys the series while the axes, the canvas and the other members still exist.
TChart::~TChart() { Series_.clear(); }

void TChart::SetSize(int width, int height) {
  width = std::max(0, width);
  height = std::max(0, height);
  // An unchanged size returns before Resize, so a derived chart lays itself out only on a real
  // change. Negative sizes were raised to 0 above.
  if (width == Width_ && height == Height_) return;
  Width_ = width;
  Height_ = height;
  Resize();
}

TChartAxis* TChart::AddCustomAxis(bool horizontal) {
  // The vector holds pointers, so a pointer handed out earlier stays valid when the vector grows.
  CustomAxes_.push_back(std::make_unique<TChartAxis>(this, TChartAxis::akCustom, horizontal));
  return CustomAxes_.back().get();
}

void TChart::RemoveSeries(TChartSeries* series) {
  const auto it = std::find_if(Series_.begin(), Series_.end(), [&](const auto& s) { return s.get() == series; });
  // A pointer that is not in the list, null included, changes nothing.
  if (it != Series_.end()) Series_.erase(it);
}

void TChart::FreeAllSeries() { Series_.clear(); }

int TChart::SeriesIndex(const TChartSeries* series) const {
  for (size_t i = 0; i < Series_.size(); ++i)
    if (Series_[i].get() == series) return int(i);
  return -1;
}

void TChart::ForEachAxis(const std::function<void(TChartAxis&)>& fn) {
  fn(*Left_);
  fn(*Right_);
  fn(*Top_);
  fn(*Bottom_);
  for (auto& a : CustomAxes_) fn(*a);
}

// The size of a label along its axis, which LabelValues turns into the smallest distance between
// labels: the text height for a vertical axis, the widest end label for a horizontal one.
int TChart::LabelExtent(TChartAxis& axis) {
  const TChartFont saved = Canvas_.Font;
  Canvas_.Font = axis.LabelsFont;
  const int h = Canvas_.TextHeight(QStringLiteral("0"));
  const int extent = axis.Horizontal() ? axis.MaxLabelWidth(Canvas_) : h;
  Canvas_.Font = saved;
  return extent;
}

// The room across the axis, so the other text dimension than in LabelExtent. With ticks of 4
// pixels, a horizontal axis with text 12 high takes 4 + 12 + 1 = 17, and a vertical one with
// LabelsSize 40 takes 4 + 40 + 3 = 47.
int TChart::AxisRoom(TChartAxis& axis) {
  if (!axis.IsVisible()) return 0;
  int room = axis.TicksVisible ? axis.TickLength : 0;
  if (axis.LabelsVisible) {
    if (axis.Horizontal()) {
      const TChartFont saved = Canvas_.Font;
      Canvas_.Font = axis.LabelsFont;
      room += Canvas_.TextHeight(QStringLiteral("0")) + 1;
      Canvas_.Font = saved;
    } else {
      room += (axis.LabelsSize > 0 ? axis.LabelsSize : axis.MaxLabelWidth(Canvas_)) + 3;
    }
  }
  return room;
}

void TChart::UpdateLayout() {
  // Horizontal ranges come first, so that a series asked for its vertical range meets the new
  // horizontal one. Both must precede AxisRoom, which measures labels of the current range.
  ForEachAxis([](TChartAxis& a) {
    if (a.Horizontal() && a.Automatic) a.ComputeAutoRange();
  });
  ForEachAxis([](TChartAxis& a) {
    if (!a.Horizontal() && a.Automatic) a.ComputeAutoRange();
  });
  // At a width of 400 with margins of 3 percent, l is 12 and r is 388; a left axis needing 47
  // pixels moves l to 59, which leaves a rectangle 329 wide.
  int l = Percent(Width_, MarginLeft), r = Width_ - Percent(Width_, MarginRight);
  int t = Percent(Height_, MarginTop), b = Height_ - Percent(Height_, MarginBottom);
  if (AxisVisible) {
    l += AxisRoom(*Left_);
    r -= AxisRoom(*Right_);
    t += AxisRoom(*Top_);
    b -= AxisRoom(*Bottom_);
  }
  // When margins and axes use up the whole size, the rectangle is empty but keeps its corner.
  ChartRect_ = (r > l && b > t) ? QRect(l, t, r - l, b - t) : QRect(l, t, 0, 0);
}

void TChart::Draw(QPaintDevice* device) {
  if (Painting_) return;
  QPainter painter(device);
  Draw(painter);
}

void TChart::Draw(QPainter& painter) {
  if (Painting_) return;  // a handler asked for a paint inside the paint
  // The destructor also runs when a handler throws. It releases the canvas before the painter gets
  // its saved state back, and clears Painting_ so that the next paint is not refused.
  struct TGuard {
    TChart& C;
    QPainter& P;
    ~TGuard() {
      C.Canvas_.End();
      C.Painting_ = false;
      P.restore();
    }
  } guard{*this, painter};
  painter.save();
  Painting_ = true;
  UpdateLayout();
  // The chart's rectangle in its own colour over the whole in the chart's:
  // where the two opaque fills meet pixel for pixel (aliased, copying, moved
  // by whole pixels at most), the whole is filled only around the rectangle,
  // which saves writing most of the image twice.
  const QRect whole(0, 0, Width_, Height_);
  const QTransform& t = painter.deviceTransform();
  if (!painter.testRenderHint(QPainter::Antialiasing) && painter.opacity() >= 1.0 &&
      painter.compositionMode() == QPainter::CompositionMode_SourceOver && t.type() <= QTransform::TxTranslate &&
      t.dx() == std::floor(t.dx()) && t.dy() == std::floor(t.dy())) {
    // Both written straight into the image where that paints the
    // painter's pixels (DirectFill.h): the painter would share so large a
    // fill out among threads, at more cost than the writing itself.
    TDirectFill direct;
    direct.Sync(&painter);
    const auto fill = [&](const QRect& r, TColor c) {
      if (direct.Ready())
        direct.Fill(r, ColorToRgb(c));
      else
        painter.fillRect(r, ColorToQColor(c));
    };
    // The region is the bands above, beside and below the chart rectangle; with an empty rectangle
    // it is the whole.
    for (const QRect& r : QRegion(whole).subtracted(ChartRect_)) fill(r, Color);
    fill(ChartRect_, BackColor);
  } else {
    // Here the order counts: the second fill covers part of the first.
    painter.fillRect(whole, ColorToQColor(Color));
    painter.fillRect(ChartRect_, ColorToQColor(BackColor));
  }
  Canvas_.Begin(&painter);

  if (AxisVisible) {
    if (OnBeforeDrawAxes) OnBeforeDrawAxes(this);
    ResetPainter(painter);
    Canvas_.PainterChanged();
    DrawAxes();
    Canvas_.Begin(&painter);  // the axes changed the painter's pen and font
  }
  if (OnBeforeDrawSeries) OnBeforeDrawSeries(this);
  // A clip or composition mode left by the handler must be gone before the series set their own
  // clip.
  ResetPainter(painter);
  // This inner save keeps the series' clip and painter changes away from OnAfterDraw, which may
  // draw over the whole chart.
  painter.save();
  painter.setClipRect(ChartRect_);
  const TSeriesPaint paint{&painter,        &ScratchPoints_, &ScratchRects_,
                           &ScratchPixels_, &ScratchStamps_, &ScratchWideLines_};
  for (auto& s : Series_)
    if (s->Active && s->Count() > 0) s->Paint(paint);
  painter.restore();
  // The series painted through the painter itself, so the canvas is attached afresh before the
  // last handler uses it.
  Canvas_.Begin(&painter);
  if (OnAfterDraw) OnAfterDraw(this);
}

// Two passes over the axes put every grid line beneath all axis lines and labels. The canvas tools
// are restored at the end, so the axes' settings do not carry over to later drawing.
void TChart::DrawAxes() {
  const TChartPen pen = Canvas_.Pen;
  const TChartBrush brush = Canvas_.Brush;
  const TChartFont font = Canvas_.Font;
  std::vector<double>& values = ScratchLabels_;
  ForEachAxis([&](TChartAxis& a) {
    if (a.IsVisible() && a.Grid.Drawn()) DrawAxisGrid(a, values);
  });
  ForEachAxis([&](TChartAxis& a) {
    if (!a.IsVisible()) return;
    // Computed again because the one shared buffer holds the values of the last axis whose grid
    // was drawn.
    a.LabelValues(LabelExtent(a), values);
    DrawAxisLine(a, values);
  });
  Canvas_.Pen = pen;
  Canvas_.Brush = brush;
  Canvas_.Font = font;
}

void TChart::DrawAxisGrid(TChartAxis& axis, std::vector<double>& values) {
  axis.LabelValues(LabelExtent(axis), values);
  Canvas_.Pen = axis.Grid;
  // StartPosition may be greater than EndPosition, so the two ends are put in order before the
  // range test.
  const int lo = std::min(axis.IStartPos(), axis.IEndPos()), hi = std::max(axis.IStartPos(), axis.IEndPos());
  for (double v : values) {
    const int p = axis.CalcPosValue(v);
    if (p < lo || p > hi) continue;
    if (axis.Horizontal())
      Canvas_.DoVertLine(p, ChartRect_.top(), ChartRect_.bottom());
    else
      Canvas_.DoHorizLine(ChartRect_.left(), ChartRect_.right(), p);
  }
}

// Draws the line, then tick and label value by value. The values must come from LabelValues for
// the current layout, as DrawAxes provides.
void TChart::DrawAxisLine(TChartAxis& axis, const std::vector<double>& values) {
  const int pos = axis.PosAxis();
  const int lo = std::min(axis.IStartPos(), axis.IEndPos()), hi = std::max(axis.IStartPos(), axis.IEndPos());
  if (axis.AxisPen.Drawn()) {
    Canvas_.Pen = axis.AxisPen;
    if (axis.Horizontal())
      Canvas_.DoHorizLine(lo, hi, pos);
    else
      Canvas_.DoVertLine(pos, lo, hi);
  }
  const int tick = axis.TicksVisible ? axis.TickLength : 0;
  // With ticks of 4, a left axis at x 50 draws them to 46 and its labels end at 44; a right axis
  // at x 300 draws them to 304 and its labels start at 306. For horizontal axes the sign is
  // turned, since y grows downwards.
  const int dir = axis.OtherSide ? 1 : -1;  // labels left of / below the line, or right of / above it
  // Only the colour is taken over, so a wide or dashed axis pen does not shape the ticks.
  const TChartPen tickPen{.Color = axis.AxisPen.Color};
  Canvas_.Font = axis.LabelsFont;
  const int textH = Canvas_.TextHeight(QStringLiteral("0"));
  for (double v : values) {
    const int p = axis.CalcPosValue(v);
    if (p < lo || p > hi) continue;
    if (tick > 0) {
      Canvas_.Pen = tickPen;
      if (axis.Horizontal())
        Canvas_.DoVertLine(p, pos, pos - dir * tick);
      else
        Canvas_.DoHorizLine(pos, pos + dir * tick, p);
    }
    if (!axis.LabelsVisible) continue;
    QString text = axis.LabelText(v);
    if (OnGetAxisLabel) OnGetAxisLabel(&axis, nullptr, -1, text);
    // A handler hides a label by emptying its text; the tick is already drawn.
    if (text.isEmpty()) continue;
    Canvas_.Font = axis.LabelsFont;  // the label handler may have drawn with another
    Canvas_.Brush.Style = bsClear;
    const int w = Canvas_.TextWidth(text);
    if (axis.Horizontal()) {
      const int y = axis.OtherSide ? pos - tick - 1 - textH : pos + tick + 1;
      Canvas_.TextOut(p - w / 2, y, text);
    } else {
      const int x = axis.OtherSide ? pos + tick + 2 : pos - tick - 2 - w;
      Canvas_.TextOut(x, p - textH / 2, text);
    }
  }
}

void TChart::Invalidate() {
  if (HostInvalidate) HostInvalidate();
}

void TChart::Repaint() {
  if (HostRepaint) HostRepaint();
}
