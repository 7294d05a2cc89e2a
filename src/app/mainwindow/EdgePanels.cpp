/*
 * Decides from one set of pointer, pin and geometry values which edge bars or panels to show.
 * Early exits leave Ran false; otherwise mode 1 answers with bars and mode 2 with the panels
 * themselves. The tests for a panel already open reach further than those for opening it, so it
 * does not close under the pointer.
 */
#include "app/mainwindow/EdgePanels.h"

namespace {
bool ChartPage(int page) { return page == 1 || page == 2; }
}  // namespace

int EdgeChartTop(const TEdgeInput& in) {
  int top = in.ChartClientTop + 60;
  if (ChartPage(in.Page) && in.DataPanelVisible) top += in.DataPanelHeight;
  return top;
}

int EdgeLeftLimit(const TEdgeInput& in) {
  return in.CstClientTop + 80 + (in.DataPanelVisible ? in.DataPanelHeight : 0);
}

int EdgeBottomLine(const TEdgeInput& in) {
  // The lowest visible bar sets the line; with neither shown, the bottom edge bar's own top does.
  if (in.StatusBarVisible) return in.StatusBarTop;
  if (in.FuncBarVisible) return in.FuncBarBottom;
  return in.CstBottomTop;
}

TEdgeResult EdgePanels(const TEdgeInput& in) {
  TEdgeResult out;
  if (!in.MainActive || in.AutoPinOpen == 0) return out;
  // With everything pinned there is nothing left to open or close.
  if (in.TreePin && in.IndexPinTh && in.IndexPin) return out;
  if (!in.ChartWindowExists || in.Page == 3 || in.Page == 4 || in.QaVisible) return out;
  out.Ran = true;

  const int x = in.Mouse.x();
  const int y = in.Mouse.y();
  const int chartTop = EdgeChartTop(in);
  // A hidden tree opens within 10 pixels of the edge, but an open one 200 wide stays until x
  // passes 212.
  const bool openLeft = in.TreePin || (!in.TreeVisible && x <= 10 && y > EdgeLeftLimit(in)) ||
                        (in.ColumnPos == 0 && in.TreeVisible && x <= in.TreeWidth + 12);
  const bool openBottom = in.TreePin || (!in.TreeVisible && y > in.ClientHeight - 10) ||
                          (in.ColumnPos == 1 && in.TreeVisible && y >= in.TreeTop - 10);

  const bool barMode = in.AutoPinOpen == 1 && !in.TreePin && !in.TreeVisible && in.Inside;
  out.LeftBar = barMode && x <= in.CstLeftWidth && y >= chartTop;
  out.BottomBar = barMode && y >= EdgeBottomLine(in);

  bool r = false;
  if (in.Page == 0) {
    const bool atEdge = !in.ThumbIndexVisible && in.Inside && x >= in.CstRightLeft + 8 && y >= in.CstRightTop &&
                        !in.OverThumbScrollEnd;
    if (in.AutoPinOpen == 1)
      r = !in.IndexPinTh && atEdge;
    else
      // A shown or pinned window stays open while the pointer is over it,
      // as on the chart pages.
      r = in.IndexPinTh || atEdge ||
          (in.ThumbIndexVisible && x > in.CstClientRight - in.ThumbIndexWidth);
  } else if (in.AutoPinOpen == 1) {
    r = !in.IndexPin && !in.ChartIndexVisible && !in.LayoutPanelExpanded && in.Inside && x >= in.CstRightLeft &&
        y >= chartTop;
  } else {
    r = (in.IndexPin || (!in.ChartIndexVisible && x > in.CstRightLeft && y > chartTop) ||
         (in.ChartIndexVisible && x > in.CstClientRight - in.ChartIndexWidth)) &&
        !in.LayoutPanelExpanded;
  }

  // A pinned tree stays where the user put it.
  if (in.AutoPinOpen == 2 && !in.TreePin && (in.TreeVisible || openLeft || openBottom)) {
    // In the lower left corner both flags can be true; left wins, so a tree open at the bottom
    // moves to the left.
    const bool alreadyOpen =
        in.TreeVisible && ((openLeft && in.ColumnPos == 0) || (!openLeft && openBottom && in.ColumnPos == 1));
    if (!alreadyOpen) {
      out.ChangeTree = true;
      // False here means close: the tree was visible and the pointer is near neither edge.
      out.TreeVisible = openLeft || openBottom;
      // Closing keeps the stored position.
      out.ColumnPos = openLeft ? 0 : openBottom ? 1 : in.ColumnPos;
    }
  }

  out.RightVisible = r;
  if (in.AutoPinOpen == 1)
    out.SetRightBar = true;
  else
    out.SetRightWindow = true;
  return out;
}
