// The cursor bar moved since the last paint: the painting notes it once, and
// the widget brings the views that follow the cursor up to date after the
// paint (the diary rows, the indicator window's memo strip, the bar diary,
// the own-simulation list, the new-index event and the linked charts).

#include "chartpaint/ChartPainting.h"

void TChartPainting::PhaseCursorChange() {
  if (C.CursorIdx == CursorHandled) return;
  CursorHandled = C.CursorIdx;
  // The range marked for a linked chart's cursor no longer holds.
  C.LinkIdxS = -1;
  C.LinkIdxE = -1;
  After.CursorMoved = true;
}
