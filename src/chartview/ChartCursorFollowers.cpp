// After a paint that moved the cursor bar: the diary rows are saved and
// refilled, the windows that follow the cursor are told, the new-index
// event fires for the focused chart, and the linked charts mark the bars
// that match the new cursor bar.

#include "chartpaint/ChartPainting.h"
#include "chartview/ChartAWidget.h"

int TChartAWidget::LinkRangeMark = 1;
std::function<void(TChartA&)> TChartAWidget::OnCursorFollow;

void TChartAWidget::FollowCursor() {
  TChartA& c = ChartA();
  if (c.GetTxtGyoCnt() >= 1) {
    SaveAllTxt();
    FillTxtBase(false);
  }
  if (OnCursorFollow) OnCursorFollow(c);
  TChartPainting& p = Painting();
  if (hasFocus() && p.OnNewIndex) p.OnNewIndex(c, p.CurBar, p.PrevCurBar);
  if (LinkRangeMark < 1) return;
  for (TChartA* other : {c.ChartChild, c.ChartParent})
    if (other && other->View() && other->View()->ChartVisible()) other->SetLinkRange(&c);
}
