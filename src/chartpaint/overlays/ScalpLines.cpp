// The scalping lines: the latest scalping signal at or before the cursor
// bar, its entry price and its stop, as dotted lines to the right edge with
// their price tags. The stop follows the open position nearest the cursor.

#include "chartpaint/ChartPainting.h"

void TChartPainting::PhaseScalpLines() {
  if (!C.IsItem(chiScal) || !C.GetParam().ScalD2 || C.CursorIdx < 0) return;
  const int scalp = C.GetParam().Scalp;
  const QRect r = C.ChartRect();
  QRect main;
  C.GetMainRect(main);
  TChartCanvas& c = Canvas();
  const auto xOf = [&](int APoint) { return C.IsSeriesIdx(APoint) ? C.GetXPos(APoint) : main.left(); };
  const auto dotted = [&](TColor AColor, int X, int Y) {
    c.Pen = TChartPen{.Color = AColor, .Style = psDot, .Width = 1};
    c.MoveTo(X, Y);
    c.LineTo(r.right(), Y);
    c.Pen.Style = psSolid;
  };
  bool found = false;
  int xf = 0;
  Currency sf;
  const int last = std::min(C.CursorIdx, int(C.Datas.size()) - 1);
  for (int j = last; j >= 0; --j) {
    const TData& d = C.Datas[size_t(j)];
    const int p = j - C.SIndex, q = p - scalp + 1;
    int x2 = xOf(q);
    Currency stop = d.X().ScalStop;
    // A bar of an open position (lower-case state) nearest the cursor gives
    // the stop its start and price.
    if ((d.X().ScalMk == 'k' || d.X().ScalMk == 'u') && !found && C.IsSeriesIdx(p)) {
      found = true;
      xf = C.GetXPos(p);
      sf = d.X().ScalStop;
    }
    const bool buy = d.S().SimFlags[smScalk];
    const bool sell = !buy && d.S().SimFlags[smScalu];
    if (!buy && !sell) continue;
    const int entryBand = buy ? 73 : 74, stopBand = buy ? 74 : 73;
    const int ye = C.GetYPos(d.X().ScalPr.ToDouble());
    dotted(GetBandColor(entryBand, 0), xOf(p), ye);
    const QString caption = buy ? (d.X().ScalSt == 12 ? QStringLiteral(" 買転 ") : QStringLiteral(" 買い "))
                                : (d.X().ScalSt == 11 ? QStringLiteral(" 売転 ") : QStringLiteral(" 売り "));
    DrawPriceTag(ye, buy ? clRed : clBlue, d.X().ScalPr, true, 0, {}, {}, caption);
    if (found) {
      stop = sf;
      x2 = xf;
    }
    const int ys = C.GetYPos(stop.ToDouble());
    dotted(GetBandColor(stopBand, 0), x2, ys);
    DrawPriceTag(ys, GetBandColor(stopBand, 64), stop, true, 0, {}, {}, QStringLiteral(" 損切 "));
    break;
  }
}
