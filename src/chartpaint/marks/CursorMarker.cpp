// The cursor bar's marker on the bottom edge of the chart area with its
// date label under the chart, and the memo strip: a green block on every
// bar that carries a memo text.

#include <algorithm>

#include "chart/ChartAView.h"
#include "chartpaint/BarLoop.h"
#include "chartpaint/ChartPainting.h"
#include "components/numbers/Dates.h"
#include "platform/chart/ChartAxis.h"

void TBarPhases::CursorMarker() {
  const int t = C.Height() - (C.View() ? C.View()->StripSizes().TxtH : 0);
  P.SetPenBrush(clBlack, 0);
  Cv.Brush = TChartBrush{.Color = clBlack, .Style = bsSolid};
  const QPoint tri[] = {{L.X - 3, t - 4}, {L.X + 3, t - 4}, {L.X, t - 1}};
  Cv.Polygon(tri);
  Line(L.X, L.Chart.bottom(), L.X, t);

  bool label = false;
  QPoint pt;
  if (C.GetValueDsp() == 1 && P.ReadPointer(pt)) {
    const TChartAxis* axis = C.BottomAxis();
    // The test keeps the places it read, not the axis (a rebuild may drop it).
    const int from = axis->IStartPos(), to = axis->IEndPos(), top = L.Chart.top(), bottom = L.Chart.bottom();
    label =
        P.PointerHolds(pt, [=](QPoint q) { return q.x() >= from && q.x() <= to && q.y() >= top && q.y() <= bottom; });
  }
  if (!label && C.GetDspEd()) label = C.LastIdx >= C.SIndex && C.LastIdx <= C.EIndex;
  if (!label) return;
  const char* fmt = nullptr;
  switch (C.Style) {
    case chtFun:
      fmt = "hh:nn";
      break;
    case chtDay:
    case chtWeek:
      fmt = "m/d";
      break;
    case chtMon:
      fmt = "yyyy/m";
      break;
    case chtYear:
      fmt = "yyyy";
      break;
    default:
      return;
  }
  const QString text = FormatDateTime(QLatin1String(fmt), L.Bar->Dt);
  const int half = Cv.TextWidth(text) / 2;
  const int left = L.X - half, right = L.X + half;
  const int top = L.Chart.bottom() + L.KikanH + 5;
  const int bottom = top + P.GetTextH() + 1;
  Cv.Brush = TChartBrush{.Color = clWhite, .Style = bsSolid};
  Cv.Font.Color = clBlack;
  Cv.RoundRect(left - 4, top - 2, right + 3, bottom, 5, 5);
  Cv.Brush.Style = bsClear;
  P.TextOut(left, top, text);
}

void TBarPhases::MemoBlock() {
  const QString& memo = L.Bar->Txt;
  if (std::all_of(memo.begin(), memo.end(), [](QChar ch) { return ch.isSpace(); })) return;
  FillMemoStrip(clGreen, L.W / 2);
}

void TBarPhases::FillMemoStrip(TColor AColor, int AHalf) {
  QImage& strip = P.MemoStrip;
  // The block reaches 10 rows down; the strip shows its first three.
  const int from = std::max(L.X - AHalf, 0), to = std::min(L.X + AHalf, strip.width());
  const QRgb rgb = ColorToQColor(AColor).rgb();
  for (int y = 0; y < strip.height(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(strip.scanLine(y));
    std::fill(row + from, row + std::max(from, to), rgb);
  }
}
