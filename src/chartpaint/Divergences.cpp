// Divergences between the price and an indicator (a shaded quadrilateral
// under the grid, the two segments over it) and the season strips of the
// "Same Seasons" pane.

#include <algorithm>
#include <exception>

#include "chartpaint/ChartPainting.h"
#include "components/ErrorReport.h"
#include "platform/Exception.h"

namespace {

// Per list: lines item, zone item, line pens (other, bearish, bullish),
// zone bands (bearish, bullish).
struct TDivList {
  TChtItem Lines, Zone;
  int PenOther, PenBear, PenBull;
  int BandBear, BandBull;
};
constexpr TDivList Lists[2] = {{chiDvr1, chiDvr1Z, 194, 196, 195, 36, 35}, {chiDvr2, chiDvr2Z, 212, 214, 213, 38, 37}};

// Shifts each channel down, subtracts and limits it on its own, so an underflow can't borrow from
// the neighbouring channel. With N = 64 a channel of 200 becomes 136 and one of 48 becomes 0.
TColor DarkenBy(TColor c, int n) {
  const auto ch = [&](int shift) { return TColor(std::clamp(int((c >> shift) & 0xFF) - n, 0, 255)) << shift; };
  return ch(0) | ch(8) | ch(16);
}

}  // namespace

// The limits are inclusive and tested from the top down: a strength of 80 gives 5, 79 gives 4, and
// anything under 20, negatives included, gives 1.
int TChartPainting::GetDivergenceWidth(Currency AStrength) {
  if (AStrength >= Currency(80)) return 5;
  if (AStrength >= Currency(60)) return 4;
  if (AStrength >= Currency(40)) return 3;
  if (AStrength >= Currency(20)) return 2;
  return 1;
}

void TChartPainting::PaintAfterPanes() {
  for (int list = 0; list < 2; ++list) {
    Step(1006 + list);
    for (const TDivergence& d : Divergences[size_t(list)]) {
      // One bad record is logged and the others still paint.
      try {
        DrawDivergence(d, list);
      } catch (const std::exception& e) {
        ErrLog(ExceptionMessage(e), QStringLiteral("TChartA.FBeforeDrawAxes-DrawDivergence()"));
      }
    }
  }
  Step(1008);
  DrawSignalStrips();
}

void TChartPainting::DrawDivergence(const TDivergence& ARec, int AList) {
  const TDivList& L = Lists[AList];
  const TChartSeries* s = C.GetItemSeries(ARec.Item);
  if (!s) return;
  // Both indexes are checked before Datas is read with them. The throw ends this record alone, as
  // PaintAfterPanes catches it inside its loop.
  if (!C.InDataRange(ARec.First) || !C.InDataRange(ARec.Second)) throw Exception(QStringLiteral("Range error"));
  const bool bull = ARec.Kind == 'K', bear = ARec.Kind == 'U';
  const int x1 = C.GetXPos(ARec.First - C.SIndex), x2 = C.GetXPos(ARec.Second - C.SIndex);
  const int yP1 = C.GetYPos(C.Datas[size_t(ARec.First)].Ed.ToDouble());
  const int yP2 = C.GetYPos(C.Datas[size_t(ARec.Second)].Ed.ToDouble());
  const int yI1 = s->CalcYPosValue(ARec.Value1.ToDouble()), yI2 = s->CalcYPosValue(ARec.Value2.ToDouble());
  TChartCanvas& c = Canvas();
  // With PaneOverlay off just the shaded zone is drawn; with it on, just the two segments.
  if (!PaneOverlay) {
    if (!C.IsItem(L.Zone) || !(bull || bear)) return;
    SetChartBand(bull ? L.BandBull : L.BandBear);
    c.Pen.Style = psClear;
    // The corners run along the price and back along the indicator. Listing both pairs left to
    // right would twist the shape into a bow tie.
    const QPoint pts[] = {{x1, yP1}, {x2, yP2}, {x2, yI2}, {x1, yI1}};
    c.Polygon(pts);
    return;
  }
  C.SetLinePen(bull ? L.PenBull : (bear ? L.PenBear : L.PenOther));
  if (C.IsItem(L.Lines) && (bull || bear)) {
    const int w = GetDivergenceWidth(ARec.Strength);
    // The width shows the strength on the price segment; the indicator segment stays one pixel
    // wide.
    c.Pen.Width = w;
    c.Line(x1, yP1, x2, yP2);
    c.Pen.Width = 1;
    c.Line(x1, yI1, x2, yI2);
    c.Pen.Width = w;
  }
}

void TChartPainting::DrawSignalStrips() {
  if (!C.IsItem(chiDvr3I) || SeasonStrips.empty()) return;
  TChartAxis* a = C.GetItemAxis(chiDvr3I);
  if (!a) return;
  const int yT = a->IStartPos() + 3, yB = a->IEndPos() - 3;
  TChartCanvas& c = Canvas();
  for (const TSeasonStrip& z : SeasonStrips) {
    // Kinds 0 to 3 select bands 39 to 42; other records are skipped.
    if (z.Kind < 0 || z.Kind > 3) continue;
    int x1 = 0, x2 = 0, dummy = 0;
    C.GetBarXRange(z.First - C.SIndex, x1, dummy);
    C.GetBarXRange(z.Last - C.SIndex, dummy, x2);
    SetChartBand(z.Kind + 39);
    // The outline is derived from the brush, so SetChartBand has to run first.
    c.Pen = TChartPen{.Color = DarkenBy(c.Brush.Color, 64), .Style = psSolid, .Width = 1};
    const QPoint pts[] = {{x1, yT}, {x2, yT}, {x2, yB}, {x1, yB}};
    c.Polygon(pts);
  }
}
