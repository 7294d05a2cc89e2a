// The last paintings under the axes: the bars that match a linked chart's
// cursor bar, the inverse-watch chart's zone grid, and the separators with
// captions of the charts at the side of the time series.

#include <QColor>
#include <algorithm>
#include <cmath>

#include "chartpaint/ChartPainting.h"
#include "chartpaint/PaintHelpers.h"
#include "components/ShadedDrawing.h"
#include "components/numbers/Dates.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartshared/ColorPresets.h"

// Paints the chart's closing layer: a band behind the linked period, the inverse-watch grid, then
// the vertical separators with their captions. A pane overlay gets the separators alone. The
// highlight step also changes state, since it may move C.CursorIdx. The separator step rebuilds
// SideChartX, which ends as the rightmost x among the movable side charts. Positions come from the
// axes and series held by C, so those must be laid out before this runs.
void TChartPainting::PaintSideCharts() {
  if (!PaneOverlay) {
    Step(1009);
    DrawLinkHighlight();
    Step(1010);
    DrawInvWatchZones();
  }
  Step(1011);
  DrawSideSeparators();
}

void TChartPainting::DrawLinkHighlight() {
  const int a = C.LinkIdxS, b = C.LinkIdxE;
  // A missing host counts as unfocused, so the highlight is still drawn then.
  if ((Host && Host->HasFocus()) || StyleInis[chtDay].CandleAria < 1) return;
  const auto shown = [&](int i) { return C.InDataRange(i) && i >= C.SIndex && i <= C.EIndex; };
  // Both ends must be on screen. A period that is partly scrolled out gets no band, and the cursor
  // stays where it was.
  if (!shown(a) || !shown(b)) return;
  const int h = C.GetCandleHalf(C.GetCandleWidth(), false);
  QRect r;
  C.GetMainRect(r);
  TColor first = 0, second = 0, third = 0;
  GetBkPreset(C.StyleIni(), C.GetBkColorNo(), first, second, third);
  TChartCanvas& c = Canvas();
  c.Brush.Style = bsSolid;
  c.Brush.Color = second;
  c.FillRect(C.GetXPos(a - C.SIndex) - h, r.top(), C.GetXPos(b - C.SIndex) + h, r.top() + r.height() + 1);
  // The cursor follows the linked period, unless it is the newest one.
  if (C.Style != chtDay && C.Style != chtWeek) return;
  if (!C.InDataRange(C.LastIdx)) return;
  const TDateTime latest = C.Datas[size_t(C.LastIdx)].Dt, at = C.Datas[size_t(a)].Dt;
  // A day chart compares by week and a week chart by month. If bar a shares that period with the
  // newest bar, the cursor goes to the newest bar instead of the period's first one.
  const int apart = C.Style == chtDay ? WeeksBetween(latest, at) : MonthsBetween(latest, at);
  C.CursorIdx = apart != 0 ? a : C.LastIdx;
}

void TChartPainting::DrawInvWatchZones() {
  const TChartSeries* s = C.FLineSrAnWt;
  const TChartAxis* axis = C.FAxis(chiAnWt);
  if (!s || !axis) return;
  const TIndicatorContext& ind = C.IndicatorContext();
  int y1 = s->CalcYPosValue(ind.AnWtEdMin.ToDouble());
  int y2 = s->CalcYPosValue(ind.AnWtEdMax.ToDouble());
  // The swap keeps y1 as the edge where cells 0 to 2 lie and y2 as the opposite one, whichever way
  // the scale runs. Everything below relies on this, while y1 may well be the larger number.
  if (C.LeftAxis()->Inverted) std::swap(y1, y2);
  const int x1 = axis->IStartPos(), x2 = axis->IEndPos();
  // Taking a third off each end leaves the rounding remainder in the middle column: x1 = 10 and x2
  // = 110 give 43 and 77, so widths of 33, 34 and 33.
  const int xA = x1 + (x2 - x1) / 3, xB = x2 - (x2 - x1) / 3;
  const TSimThRec& th = C.GetSimThs();
  // Both percentages are measured from y1 towards y2. With y1 = 300, y2 = 100 and a setting of 30,
  // the offset is -60 and the line falls at 240.
  const int yA = y1 + RoundHalfEven(double(y2 - y1) * th.SimAWt1k / 100.0);
  const int yB = y1 + RoundHalfEven(double(y2 - y1) * th.SimAWt1u / 100.0);
  const int n = C.IsDarkBack() ? 64 : -32;
  TChartCanvas& c = Canvas();
  const auto fill = [&](TColor AColor, int Ya, int Yb) {
    c.Brush.Style = bsSolid;
    c.Brush.Color = AColor;
    c.FillRect(x1, std::min(Ya, Yb), x2, std::max(Ya, Yb));
  };
  const auto hline = [&](TColor AColor, int Y) {
    c.Pen = TChartPen{.Color = AColor, .Style = psSolid, .Width = 1};
    c.Line(x1, Y, x2, Y);
  };
  fill(DarkenBy(C.GetClKaiB(), n), y1, yA);
  hline(DarkenBy(C.GetClKaiL(), -32), yA);
  fill(DarkenBy(C.GetClUriB(), n), y2, yB);
  hline(DarkenBy(C.GetClUriL(), -32), yB);

  c.Brush.Style = bsClear;
  c.Pen = TChartPen{.Color = clGray, .Style = psSolid, .Width = 1};
  c.Rectangle(x1, std::min(y1, y2), x2 + 1, std::max(y1, y2) + 1);
  c.Line(xA, y1, xA, y2);
  c.Line(xB, y1, xB, y2);

  // The eight cells around the centre, counted round from the lower left.
  struct TCell {
    int L, T, R, B;
  };
  // T and B follow y1 and y2, not screen order, so T can be greater than B; the cell lambda sorts
  // them before drawing.
  const TCell cells[8] = {{x1, y1, xA, yA}, {xA, y1, xB, yA}, {xB, y1, x2, yA}, {xB, yA, x2, yB},
                          {xB, yB, x2, y2}, {xA, yB, xB, y2}, {x1, yB, xA, y2}, {x1, yA, xA, yB}};
  const TChartParam& p = C.GetParam();
  const auto cell = [&](int ANo, bool ABuy) {
    // A number outside 0 to 7 marks no cell.
    if (ANo < 0 || ANo > 7) return;
    const TCell& k = cells[ANo];
    c.Brush.Style = bsSolid;
    C.SetKaiUriColor(ABuy);
    c.Pen.Style = psSolid;
    c.Rectangle(std::min(k.L, k.R), std::min(k.T, k.B), std::max(k.L, k.R) + 1, std::max(k.T, k.B) + 1);
  };
  cell(p.AnWtPk, true);
  // Painted second, so this mark ends up on top if both settings name the same cell.
  cell(p.AnWtPu, false);

  c.Brush.Style = bsClear;
  c.Font.Color = C.IsDarkBack() ? clSilver : clBlack;
  const int h = GetTextH();
  // The numbers stand outside the grid, next to their cells: 0, 6 and 7 on the left, 2, 3 and 4 on
  // the right, 1 and 5 centred beyond the y1 and y2 edges.
  for (int no = 0; no <= 7; ++no) {
    const QString t = QString::number(no);
    const int w = c.TextWidth(t);
    int x = 0, y = 0;
    if (no == 0 || no == 6 || no == 7)
      x = x1 - w;
    else if (no == 1 || no == 5)
      x = (x1 + x2 - w) / 2;
    else
      x = x2 + 2;
    if (no <= 2)
      y = y1 + 2;
    else if (no == 3 || no == 7)
      y = (y1 + y2 - h) / 2;
    else
      y = y2 - h - 1;
    TextOut(x, y, t);
  }
}

// Draws one line from the main pane's top to the chart's bottom, beside the given axis. A null
// axis draws nothing and leaves SideChartX alone, so callers can pass a lookup result unchecked.
void TChartPainting::DrawChartSeparator(TChartAxis* AAxis, const QString& ACaption, int AY, bool AMovable) {
  if (!AAxis) return;
  int x = C.GetSideGapX(AAxis);
  // The inverse-watch chart's cell numbers stand beside it.
  if (AAxis == C.FAxis(chiAnWt)) x += std::max(C.ChartWidth() / 140, GetTextW() - 2);
  QRect m;
  C.GetMainRect(m);
  const QRect r = C.ChartRect();
  const int bottom = r.top() + r.height();
  TChartCanvas& c = Canvas();
  if (AAxis == C.SideSplitL && Host && Host->SplitterCursorShown()) {
    c.Pen = TChartPen{.Color = C.GridColor, .Style = psSolid, .Width = 3};
    c.Line(x, m.top(), x, bottom);
  }
  c.Pen = TChartPen{.Color = C.GridColor, .Style = psSolid, .Width = 1};
  c.Line(x, m.top(), x, bottom);
  if (!ACaption.isEmpty()) {
    c.Brush.Style = bsClear;
    c.Font.Color = C.GetIndexCapC();
    const int start = AAxis->IStartPos(), end = AAxis->IEndPos();
    // Centred on the axis span; a caption wider than the span sticks out evenly on both sides.
    TextOut(start + (end - start - c.TextWidth(ACaption)) / 2, AY, ACaption);
  }
  if (AMovable) SideChartX = std::max(SideChartX, x);
}

// Names the period one step above the chart's own. Other styles return an empty string, which
// makes DrawChartSeparator draw the line without text.
QString TChartPainting::ParentChartCaption() const {
  switch (C.Style) {
    case chtFun:
      return C.GetParam().PtCan3 == 1 ? QStringLiteral("Half days") : QStringLiteral("Days");
    case chtDay:
      return QStringLiteral("Weeks");
    case chtWeek:
      return QStringLiteral("Months");
    case chtMon:
      return QStringLiteral("Years");
    default:
      return QString();
  }
}

void TChartPainting::DrawSideSeparators() {
  QRect m;
  C.GetMainRect(m);
  const int y = m.top() + 3;
  if (C.IsItem(chiSedai)) DrawChartSeparator(C.FAxis(chiSedai), QString(), y, false);
  if (C.IsItem(chiPtCan)) DrawChartSeparator(C.FAxis(chiPtCan), ParentChartCaption(), y, false);
  // Reset on each paint, because DrawChartSeparator only ever raises it; -1 remains when no
  // movable chart is drawn.
  SideChartX = -1;
  const std::pair<TChtItem, const char*> movable[] = {
      {chiSinNe, "Sinne"}, {chiRenko, "Renko"}, {chiKagi, "Kagi"}, {chiPF, "P&F"}};
  for (const auto& [item, caption] : movable)
    if (C.IsItem(item)) DrawChartSeparator(C.FAxis(item), QString::fromLatin1(caption), y, true);
  if (C.IsItem(chiAnWt, true)) DrawChartSeparator(C.FAxis(chiAnWt), QStringLiteral("AntiWatch"), y, true);
  if (C.IsKaDkOn()) DrawChartSeparator(C.TopAxis(), QStringLiteral("PriceBand"), y, true);
}
