// After the per-bar loop of the foreground pass: a separator on the top
// edge of every shown lower pane (the border being dragged drawn wide),
// the centre line of the parabolic distance pane, and the frame around the
// chart rectangle.

#include <algorithm>
#include <cstdlib>

#include "chartpaint/ChartPainting.h"
#include "datastore/chartshared/ColorPresets.h"
#include "platform/chart/ChartAxis.h"
#include "platform/chart/ChartSeries.h"

namespace {

// Lower-pane items that have no series of their own: the separator sits on
// their pane axis.
constexpr TChtItem AxisOnlyItems[] = {chiMarks, chiHg, chiIchiY, chiDvr3I};

int AxisTop(const TChartAxis* A) { return std::min(A->IStartPos(), A->IEndPos()); }

}  // namespace

// The border the pointer is on: the top of a lower pane within one pixel of
// the pointer's row.
int TChartPainting::FindPaneBorder() {
  QPoint pt;
  if (!ReadPointer(pt)) return -1;
  PointerExact();
  if (!C.InChartRect(pt.x(), pt.y())) return -1;
  for (size_t i = 1; i < C.PaneAxes.size(); ++i)
    if (C.PaneAxes[i] && std::abs(AxisTop(C.PaneAxes[i]) - pt.y()) <= 1) return int(i);
  return -1;
}

void TChartPainting::DrawPaneSeparator(int AY) {
  SetPenBrush(clBlack, clBlack);
  TChartCanvas& c = Canvas();
  const QRect r = C.ChartRect();
  if (C.IsPtPvShown() && !PivotPanel.isNull() && AY >= PivotPanel.top() && AY <= PivotPanel.bottom()) {
    c.Line(r.left() + 1, AY, PivotPanel.left(), AY);
    c.Line(PivotPanel.right(), AY, r.right(), AY);
    return;
  }
  c.Line(r.left() + 1, AY, r.right(), AY);
}

void TChartPainting::DrawSeparatorLine(TColor AColor, int AY, int AWidth) {
  SetPenBrush(AColor, clBlack);
  TChartCanvas& c = Canvas();
  if (AWidth != 1) c.Pen.Width = AWidth;
  const QRect r = C.ChartRect();
  c.Line(r.left() + 1, AY, r.right(), AY);
  c.Pen.Width = 1;
}

void TChartPainting::PhaseFrame() {
  TChartCanvas& c = Canvas();
  const QRect r = C.ChartRect();
  const bool splitter = Host && Host->SplitterCursorShown();
  const int border = splitter ? FindPaneBorder() : -1;
  const bool dragging = splitter && border >= 1;
  for (int i = chiPvDn; i <= chiDkAv; ++i) {
    const TChtItem item = TChtItem(i);
    if (!C.IsItem(item)) continue;
    if (std::find(std::begin(AxisOnlyItems), std::end(AxisOnlyItems), item) != std::end(AxisOnlyItems)) {
      if (const TChartAxis* a = C.FAxis(item)) DrawPaneSeparator(AxisTop(a));
    } else if (item == chiDeki && C.IsItem(chiDkFo, true) && C.FBarSrDkFo[1]) {
      if (const TChartAxis* a = C.FBarSrDkFo[1]->GetVertAxis()) DrawPaneSeparator(AxisTop(a));
    }
    const TChartSeries* s = C.GetItemSeries(item);
    const TChartAxis* a = s ? s->GetVertAxis() : nullptr;
    if (!a) continue;
    const int y = AxisTop(a);
    if (dragging && size_t(border) < C.PaneAxes.size() && C.PaneAxes[size_t(border)] == a) {
      DrawSeparatorLine(C.GridColor, y, 3);
      DrawSeparatorLine(clBlack, y, 1);
    } else {
      DrawPaneSeparator(y);
    }
  }
  if (C.IsItem(chiParaB)) {
    const TChartSeries* s = C.GetItemSeries(chiParaB);
    if (const TChartAxis* a = s ? s->GetVertAxis() : nullptr) {
      c.Pen = TChartPen{.Color = GetShadowColor(C.GridColor), .Style = psSolid, .Width = 1};
      const int y = a->CalcPosValue(C.GetItemCenter(chiParaB).ToDouble());
      c.Line(r.left(), y, r.right(), y);
    }
  }
  c.Brush.Style = bsClear;
  SetPenBrush(clBlack, clBlack);
  const int left = r.left(), top = r.top(), right = r.right(), bottom = r.bottom();
  if (C.Is3D()) {
    c.Pen.Color = clSilver;
    const QPoint outline[] = {{left, top - 1}, {right, top - 1}, {right, bottom}, {left, bottom}};
    c.Polyline(outline);
    c.Pen.Color = clBlack;
    c.Line(left, top, left, bottom);
    c.Line(left, top, left + 4, top - 2);
  } else if (r.width() >= 468) {
    const QPoint outline[] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    c.Polyline(outline);
  } else {
    c.Line(left, top, left + 4, top - 2);
  }
}
