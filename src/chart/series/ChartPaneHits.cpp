// Look-ups and hit tests of the pane model on the axis pixels of the last
// layout: which pane or side chart lies under a point, whether the mouse is
// on a splitter between two panes, on the grip of the lower panes or on
// the gap between two side charts.

#include "chart/ChartA.h"

namespace {

TChartAxis* AxisAt(const std::vector<TChartAxis*>& axes, int p) {
  for (TChartAxis* a : axes)
    if (a && a->IStartPos() <= p && p <= a->IEndPos()) return a;
  return nullptr;
}

}  // namespace

TChartAxis* TChartA::GetPaneAtY(int Y) const { return AxisAt(PaneAxes, Y); }

TChartAxis* TChartA::GetSideAtX(int X) const { return AxisAt(SideAxes, X); }

bool TChartA::IsOnSplitter(int X, int Y) {
  if (!InChartRect(X, Y)) return false;
  for (int i = 1; i < int(PaneAxes.size()); ++i) {
    const int above = GetPaneBottom(i - 1);
    const int top = PaneAxes[size_t(i)]->IStartPos();
    if (above - 1 <= Y && Y <= top + 1) {
      PaneSplitIdx = i;
      return true;
    }
  }
  return false;
}

QRect TChartA::GetGripRect() const {
  QRect r;
  GetMainRect(r);
  // From 15 pixels left of the price rectangle's right edge to one pixel
  // beyond it, 10 pixels above and below its bottom. The edges right and
  // bottom are those of the price rectangle as left, top, right, bottom
  // (one past QRect's last pixel); QRect keeps the last pixels inside.
  const int right = r.right() + 1, bottom = r.bottom() + 1;
  return QRect(QPoint(right - 15, bottom - 10), QPoint(right, bottom + 9));
}

bool TChartA::IsOnGrip(int X, int Y) const { return GetPaneCount() > 0 && GetGripRect().contains(X, Y); }

bool TChartA::IsOnSideSplitter(int X, int Y) {
  if (!InChartRect(X, Y)) return false;
  for (int i = 1; i < int(SideAxes.size()); ++i) {
    TChartAxis* l = SideAxes[size_t(i)];
    TChartAxis* r = SideAxes[size_t(i - 1)];
    if (l->IEndPos() + 1 <= X && X <= r->IStartPos() - 1) {
      SideSplitL = l;
      SideSplitR = r;
      return true;
    }
  }
  return false;
}

int TChartA::GetSideGapX(const TChartAxis* AAxis) const {
  for (int i = 1; i < int(SideAxes.size()); ++i)
    if (SideAxes[size_t(i)] == AAxis) return (AAxis->IEndPos() + SideAxes[size_t(i - 1)]->IStartPos()) / 2;
  return AAxis ? AAxis->IEndPos() + 3 : 0;
}
