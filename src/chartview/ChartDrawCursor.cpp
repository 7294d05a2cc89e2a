// The cursor the painting of the drawings asks for: a pen over the chart
// while the drawing tools are open, a hand over a drawing to move, a sizing
// cursor over one of its grips. A gesture's own cursor (sizing, splitters)
// is kept while it runs.

#include "chartpaint/ChartPainting.h"
#include "chartview/ChartAWidget.h"

namespace {

Qt::CursorShape DrawCursorShape(int AShape) {
  switch (AShape) {
    case TChartPainting::dcPen:
      return Qt::CrossCursor;
    case TChartPainting::dcDragged:
      return Qt::ClosedHandCursor;
    case TChartPainting::dcSize:
      return Qt::SizeAllCursor;
    case TChartPainting::dcSizeDiag:
      return Qt::SizeFDiagCursor;
    case TChartPainting::dcDrag:
      return Qt::OpenHandCursor;
    default:
      return Qt::ArrowCursor;
  }
}

bool IsDrawCursor(Qt::CursorShape AShape) {
  return AShape == Qt::CrossCursor || AShape == Qt::ClosedHandCursor || AShape == Qt::SizeAllCursor ||
         AShape == Qt::SizeFDiagCursor || AShape == Qt::OpenHandCursor;
}

}  // namespace

bool TChartAWidget::KeepsCursor() {
  const Qt::CursorShape s = cursor().shape();
  return s == Qt::SplitVCursor || s == Qt::SplitHCursor || s == Qt::SizeVerCursor || s == Qt::SizeHorCursor;
}

void TChartAWidget::ApplyDrawCursor(int AShape) {
  const Qt::CursorShape want = DrawCursorShape(AShape);
  // The plain arrow only replaces a cursor the drawings set themselves, so
  // the cursors of the other gestures stay theirs.
  if (want == Qt::ArrowCursor && !IsDrawCursor(cursor().shape())) return;
  if (cursor().shape() != want) SetChartCursor(want);
}
