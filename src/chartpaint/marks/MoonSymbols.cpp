// New and full moons on the bottom edge of the price pane of a daily
// chart: on the bar of the day, or halfway between two bars with a cross
// when the day fell between them.

#include <cmath>
#include <exception>

#include "chartpaint/BarLoop.h"
#include "chartpaint/ChartPainting.h"
#include "components/ShadedDrawing.h"
#include "datastore/chartshared/ChartPens.h"
#include "platform/Exception.h"

// Does nothing but on a daily chart. AMoon 0 gives a new moon and 14 a full one on the bar itself;
// otherwise the value of the last call, kept in L.PrevMoon, shows whether 0 or 14 was skipped.
// From 28 to 2 a new moon is drawn between the bars, from 12 to 16 a full one. A negative PrevMoon
// rules out both.
void TBarPhases::DrawMoon(int AMoon, int Axx) {
  if (C.Style != chtDay) return;
  try {
    // Half the symbol's width: a BaseW of 4 gives 5, and from 6 on it stays at 7.
    const int n = L.BaseW <= 6 ? L.BaseW + 1 : 7;
    int left = 0;
    bool cross = false, full = false, draw = true;
    if (AMoon == 0 || AMoon == 14) {
      left = L.X - n;
      full = AMoon == 14;
    } else if (L.PrevMoon >= 26 && AMoon >= 1 && AMoon <= 13) {
      left = (Axx + L.X) / 2 - n;
      cross = true;
    } else if (L.PrevMoon >= 0 && L.PrevMoon <= 13 && AMoon >= 15) {
      left = (Axx + L.X) / 2 - n;
      cross = full = true;
    } else {
      draw = false;
    }
    if (draw) {
      const int right = left + 2 * n;
      const int bottom = L.Main.bottom(), top = bottom - 2 * n;
      const TColor fill = full ? LinePens[137].Color : C.ColorByBack(C.BackColor, clWhite);
      if (C.Is3D()) {
        const int step = full ? 5 : 2;
        for (int k = 0; k <= n; ++k) {
          // For a full moon the amount runs from 87 at the rim (k = 0) through 0 at k = 4 to -66
          // at k = 7.
          const int amount = int(std::nearbyint(255.0 * std::sin((20 - k * step) * M_PI / 180.0)));
          const TColor c = QColorToColor(DarkenColor(ColorToQColor(fill), amount));
          P.SetPenBrush(c, 0);
          Cv.Brush = TChartBrush{.Color = c, .Style = bsSolid};
          Cv.Ellipse(left + k, top + k, right - k, bottom - k);
        }
        C.SetLinePen(138);
        Cv.Brush.Style = bsClear;
      } else {
        C.SetLinePen(138);
        Cv.Brush = TChartBrush{.Color = fill, .Style = bsSolid};
      }
      Cv.Ellipse(left, top, right, bottom);
      if (cross) {
        const int o = std::abs(right - left) / 4;
        Line(left + o - 1, top + o - 1, right - o, bottom - o);
        Line(right - o, top + o - 1, left + o - 1, bottom - o);
      }
    }
    // Stored even when nothing was drawn, since the next bar needs it to notice a skipped day.
    L.PrevMoon = AMoon;
  } catch (const std::exception& e) {
    P.ErrLog(ExceptionMessage(e), QStringLiteral("DrawMoon(AMoon: %1, Axx: %2)").arg(AMoon).arg(Axx));
  }
}
