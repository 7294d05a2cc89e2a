// Divergences between the price and an indicator (a shaded quadrilateral
// under the grid, the two segments over it) and the season strips of the
// "Same Seasons" pane.

#include <algorithm>
#include <exception>

#include "chartpaint/ChartPainting.h"
#include "chartpaint/PaintHelpers.h"
#include "components/ErrorReport.h"
#include "platform/Exception.h"

namespace {

// Per list: lines, zone and marks items, line pens (other, bearish, bullish),
// zone bands (bearish, bullish).
struct TDivList {
  TChtItem Lines, Zone, Marks;
  int PenOther, PenBear, PenBull;
  int BandBear, BandBull;
};
constexpr TDivList Lists[2] = {{chiDvr1, chiDvr1Z, chiDvr1I, 194, 196, 195, 36, 35}, {chiDvr2, chiDvr2Z, chiDvr2I, 212, 214, 213, 38, 37}};

}  // namespace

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
    for (const TChartA::TZoneRec& d : list == 0 ? C.Dvr1Zones : C.Dvr2Zones) {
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
  PaintSideCharts();
}

void TChartPainting::DrawDivergence(const TChartA::TZoneRec& ARec, int AList) {
  const TDivList& L = Lists[AList];
  // A hidden indicator is drawn against its price-pane read-out.
  TChtItem item = ARec.Item;
  if (!C.IsItem(item)) item = TChartA::GetUItem(item);
  const TChartSeries* s = C.GetItemSeries(item);
  if (!s) return;
  if (!C.InDataRange(ARec.First) || !C.InDataRange(ARec.Second)) throw Exception(QStringLiteral("Range error"));
  const bool bull = ARec.Code == 'K', bear = ARec.Code == 'U';
  const bool readOut = item >= chiAv1U && item <= chiCoU;
  const int x1 = C.GetXPos(ARec.First - C.SIndex), x2 = C.GetXPos(ARec.Second - C.SIndex);
  const int yP1 = C.GetYPos(C.Datas[size_t(ARec.First)].Ed.ToDouble());
  const int yP2 = C.GetYPos(C.Datas[size_t(ARec.Second)].Ed.ToDouble());
  Currency v1 = ARec.Value1, v2 = ARec.Value2;
  if (s == C.GetItemSeries(chiDMI1)) {
    // The DMI pane's first line stands for both directions: the stored
    // sign tells which of its lines the divergence ran along.
    v1 = C.GetItemValue(chiDMI1, ARec.First, v1 >= Currency() ? 1 : 2);
    v2 = C.GetItemValue(chiDMI1, ARec.Second, v2 >= Currency() ? 1 : 2);
  }
  if (readOut) C.GetItemValues(item, ARec.First, 0, v2, v1, ARec.Second);
  const int yI1 = s->CalcYPosValue(v1.ToDouble()), yI2 = s->CalcYPosValue(v2.ToDouble());
  const TChartAxis* axis = s->GetVertAxis();
  const int top = axis ? axis->IStartPos() : C.ChartRect().top();
  int bottom = axis ? axis->IEndPos() : C.ChartRect().bottom();
  TChartCanvas& c = Canvas();
  if (!PaneOverlay) {
    if (!C.IsItem(L.Zone) || !(bull || bear)) return;
    SetChartBand(bull ? L.BandBull : L.BandBear);
    c.Pen.Style = psClear;
    const QPoint pts[] = {{x1, yP1}, {x2, yP2}, {x2, yI2}, {x1, yI1}};
    c.Polygon(pts);
    return;
  }
  const bool marks = C.IsItem(L.Marks);
  C.SetLinePen(bull ? L.PenBull : (bear ? L.PenBear : L.PenOther));
  const int w = GetDivergenceWidth(ARec.Strength);
  if (C.IsItem(L.Lines) && (bull || bear)) {
    c.Pen.Width = w;
    c.Line(x1, yP1, x2, yP2);
    c.Pen.Width = 1;
    c.Line(x1, yI1, x2, yI2);
    c.Pen.Width = w;
  }
  if (!(bull || bear) || readOut || !marks) return;
  // Room for the zone strips along the pane's bottom.
  if (C.IsItem(chiDvr3)) bottom -= 5;
  c.Pen.Style = psSolid;
  c.Pen.Width = w;
  if (bull) {
    c.Line(x2, std::min(yI2, bottom), x2, top + 3);
    DrawSignalMark(true, x2, false, false, false, false, false, smNone, top);
    if (AList == 1) DrawSignalMark(true, x2, false, false, false, false, false, smNone, top + 5);
  } else {
    c.Line(x2, std::max(yI2, top), x2, bottom - 3);
    DrawSignalMark(false, x2, false, false, false, false, false, smNone, bottom);
    if (AList == 1) DrawSignalMark(false, x2, false, false, false, false, false, smNone, bottom - 5);
  }
}

void TChartPainting::DrawSignalStrips() {
  if (!C.IsItem(chiDvr3I) || C.Seasons.empty()) return;
  TChartAxis* a = C.GetItemAxis(chiDvr3I);
  if (!a) return;
  const int yT = a->IStartPos() + 3, yB = a->IEndPos() - 3;
  TChartCanvas& c = Canvas();
  for (const TChartA::TSeasonZone& z : C.Seasons) {
    if (z.Season < 0 || z.Season > 3) continue;
    int x1 = 0, x2 = 0, dummy = 0;
    C.GetBarXRange(z.First - C.SIndex, x1, dummy);
    C.GetBarXRange(z.Last - C.SIndex, dummy, x2);
    SetChartBand(z.Season + 39);
    c.Pen = TChartPen{.Color = DarkenBy(c.Brush.Color, 64), .Style = psSolid, .Width = 1};
    const QPoint pts[] = {{x1, yT}, {x2, yT}, {x2, yB}, {x1, yB}};
    c.Polygon(pts);
  }
}
