#include "maintenanceui/GrpGridFit.h"

#include <QRect>

#include "controls/buttons/GrpButton.h"

void FitGrpGrid(TGrpButton& bar) {
  bar.SetExpand(TExpandMode::expExp);
  QRect all;
  for (int i = 1; i <= bar.BtnCount(); ++i) all |= bar.Btn(i).Rect;
  // The rectangles include their edges; the free margin repeats on the right
  // and below.
  bar.setMinimumSize(all.right() + 1 + bar.BtnStartX(), all.bottom() + 1 + bar.BtnStartX());
}
