// Four smaller overlays between the trend analysis and the per-bar loop:
// the reference lines of the two new-price counters, the two dots on the
// inverse-watch curve, the group candles of the variable aggregated bars,
// and the time-cycle spans of the trend legs in their own pane.

#include <algorithm>
#include <array>

#include "chartpaint/BarLoop.h"
#include "chartpaint/ChartPainting.h"
#include "components/numbers/NumberFormat.h"
#include "datastore/chartshared/ChartPens.h"

namespace {

// The first bar of the run of counts of one sign that ends at ALast.
int RunStart(const TDatas& ABars, int ALast, int TDataIdx::*ACount) {
  // The sign at ALast fixes the direction, and a zero count ends a run of either sign. For counts
  // 0, 1, 2, 3 with ALast 3 the result is 1. A run that reaches the first bar returns 0.
  const bool up = ABars[size_t(ALast)].X().*ACount > 0;
  int i = ALast;
  while (i > 0) {
    const int prev = ABars[size_t(i - 1)].X().*ACount;
    if (up ? prev < 1 : prev >= 0) break;
    --i;
  }
  return i;
}

}  // namespace

// Borrows the per-bar dot drawing outside the bar loop. Only H is filled in here, so the temporary
// loop state describes no bar.
void TChartPainting::DrawDotAt(TColor AColor, int AX, int AY) {
  TBarLoop loop;
  loop.H = P.H;
  TBarPhases(*this, loop).DrawDot(AColor, AX, AY, false, true);
}

// Each counter gets a dotted line from the bar its current run began on to the right edge, at that
// bar's high for a positive run and its low for a negative one.
void TChartPainting::PhaseSin8Lines() {
  if (P.Back || !C.IsItem(chiSin8) || !C.InDataRange(C.LastIdx, true)) return;
  TChartCanvas& c = Canvas();
  const QRect r = C.ChartRect();
  for (int TDataIdx::*count : {&TDataIdx::Sin8Cnt, &TDataIdx::Sin8Cnt1}) {
    const int n = C.Datas[size_t(C.LastIdx)].X().*count;
    if (n == 0) continue;
    const int start = RunStart(C.Datas, C.LastIdx, count);
    // A run going back to bar 0 may have begun before the data, so it has no certain start to draw
    // from.
    if (start < 1) continue;
    const TData& b = C.Datas[size_t(start)];
    const Currency price = n >= 1 ? b.Hi : b.Lo;
    c.Pen = TChartPen{.Color = LinePens[n >= 1 ? 169 : 170].Color, .Style = psDot, .Width = 1, .Mode = pmCopy};
    const int y = C.GetYPos(price.ToDouble());
    c.Line(C.GetXPos(start - C.SIndex), y, r.right(), y);
  }
}

void TChartPainting::PhaseInvWatchDots() {
  const TChartSeries* s = C.FLineSrAnWt;
  if (P.Back || !s || s->Count() == 0) return;
  int first = 0, last = -1;
  s->VisibleRange(first, last);
  first = std::max(first, 0);
  last = std::min(last, s->Count() - 1);
  if (last < 0) return;
  DrawDotAt(LinePens[119].Color, s->CalcXPos(last), s->CalcYPos(last));
  // Points are counted back from the end of the curve, the last point standing for LastIdx. With
  // LastIdx 100, the cursor at 97 and last 59, the dot goes on point 56.
  const int k = last - (C.LastIdx - C.CursorIdx);
  if (k >= first && k <= last) DrawDotAt(LinePens[118].Color, s->CalcXPos(k), s->CalcYPos(k));
}

// The candles belong to the foreground pass, but PaintTimeCycles sits outside the condition
// because it paints in both passes.
void TChartPainting::PhaseGroupCandles() {
  if (!P.Back && C.IsItem(chiSgVaC) && C.HasData()) {
    SetCandleColors(chiSgVaC);
    const TChartSeries* s = C.GetItemSeries(chiSgVaC);
    TChartAxis* axis = s ? s->GetVertAxis() : nullptr;
    const int last = std::min(C.LastIdx, int(C.Datas.size()) - 1);
    for (int i = std::max(C.SIndex, 0); i <= last; ++i) {
      const TSgBoxRec& g = C.Datas[size_t(i)].X().SgBox;
      // A group is drawn once, at its last bar; a following bar with the same First means the
      // group goes on. The last bar of the loop closes its group in any case.
      if (i < last && C.Datas[size_t(i + 1)].X().SgBox.First == g.First) continue;
      // Cuts the group to the displayed bars: bars 8 to 12 with SIndex 10 are drawn from 10 to 12.
      const int from = std::max(g.First, C.SIndex), to = std::min(std::max(g.Last, from), last);
      DrawAggregateBar(true, from, to, false, clBlack, axis, chiSgVaC, false);
    }
  }
  PaintTimeCycles();
}

// Gives 1 where a falling leg has its Idx, -1 for a rising one and 0 for a bar that is no turn.
// The first leg is passed over, as in PaintTimeCycles.
int TChartPainting::TurnMark(int ABar) const {
  for (size_t i = 1; i < TrendLegs.size(); ++i)
    if (TrendLegs[i].Idx == ABar) return TrendLegs[i].Falling ? 1 : -1;
  return 0;
}

// The legs are synchronised before anything reads them, since DrawHgSpan also consults them
// through TurnMark. Both passes draw the spans; the selected leg and its number rows follow in the
// foreground only.
void TChartPainting::PaintTimeCycles() {
  SyncTrendLegs(false);
  const TChartAxis* axis = C.FAxis(chiHg);
  if (!C.IsItem(chiHg) || !axis || TrendLegs.size() < 2) return;
  for (size_t i = 1; i < TrendLegs.size(); ++i) {
    const TTrendLeg& leg = TrendLegs[i];
    int a = leg.First, b = leg.Last;
    if (a > b) std::swap(a, b);
    // The last leg is still open, so it runs to LastIdx instead of its own end.
    if (i + 1 == TrendLegs.size())
      DrawHgSpan(a, C.LastIdx, 0, true);
    else
      DrawHgSpan(a, b, leg.Falling ? 2 : 1, false);
  }
  if (P.Back) return;
  // The selected leg with the two rows of cycle numbers from its start.
  const TChartParam& prm = C.GetParam();
  int no = prm.HgDp;
  const int n = int(TrendLegs.size());
  // A negative HgDp counts from the end: with 6 legs, -1 selects leg 5. Whatever ends up at 0
  // selects none.
  if (no < 0) no += n;
  no = std::clamp(no, 0, n - 1);
  if (no < 1) return;
  TChartCanvas& c = Canvas();
  const QRect r = C.ChartRect();
  const int first = TrendLegs[size_t(no)].First;
  const int th = GetTextH();
  const int x0 = C.GetXPos(first - C.SIndex), y = axis->IStartPos() + th + 6;
  C.SetLinePen(139);
  c.Pen.Width = 1;
  c.Brush.Style = bsClear;
  c.Line(C.BottomAxis()->IStartPos(), y, x0, y);
  c.Line(x0, y - 1, r.right(), y - 1);
  DrawHgTick(first, 1, y, {}, false, true);
  C.SetLinePen(139);
  c.Font.Color = c.Pen.Color;
  TextOut(r.left() + 4, y - 1 - th - 3, prm.HgAS);
  C.SetLinePen(140);
  c.Pen.Width = 1;
  c.Line(x0, y + 1, r.right(), y + 1);
  DrawHgTick(first, 1, y - 1, {}, false, false);
  C.SetLinePen(140);
  c.Font.Color = c.Pen.Color;
  TextOut(r.left() + 4, y + 6, prm.HgBS);
  // HgsB is read with the index of HgsA, so it needs at least as many entries.
  for (size_t k = 0; k < prm.HgsA.size(); ++k) {
    DrawHgTick(first, prm.HgsA[k], y - 1, prm.HgAS, true, true);
    DrawHgTick(first, prm.HgsB[k], y + 1, prm.HgBS, true, false);
  }
}

// The back pass fills the band and its two edges, and the foreground pass adds the arrow line, bar
// count and volume. An open span gets no band.
void TChartPainting::DrawHgSpan(int AFrom, int ATo, int AKind, bool AOpen) {
  const TChartAxis* axis = C.FAxis(chiHg);
  if (!axis) return;
  TChartCanvas& c = Canvas();
  if (AOpen) {
    c.Brush.Color = clWhite;
    c.Pen.Color = clWhite;
  } else {
    C.SetKaiUriColor(AKind == 1);
  }
  // Kept now because the pen and brush are overwritten below, while the count capsule still needs
  // these colours.
  const TColor brush = c.Brush.Color, pen = c.Pen.Color;
  const int x1 = C.GetXPos(AFrom - C.SIndex), x2 = C.GetXPos(ATo - C.SIndex);
  const int top = axis->IStartPos(), bottom = axis->IEndPos();
  if (P.Back) {
    if (AOpen) return;
    c.Pen = TChartPen{.Color = brush, .Style = psSolid, .Width = 1, .Mode = pmCopy};
    c.Brush = TChartBrush{.Color = brush, .Style = bsSolid};
    c.Rectangle(x1, top, x2, bottom);
    c.Pen.Color = pen;
    c.Line(x1, top, x1, bottom);
    c.Line(x2, top, x2, bottom);
    return;
  }
  // The bar count; the open end counts its own bar unless it is a turn.
  const int end = std::min(C.LastIdx, C.EIndex);
  // A closed leg from bar 10 to 20 counts 10. An open one from 20 to end bar 25 counts 6, or 5 if
  // bar 25 is itself a turn.
  int count = ATo - AFrom;
  if (ATo == end && std::abs(TurnMark(ATo)) != 1) ++count;
  const QString t = count < 10 ? QStringLiteral(" %1 ").arg(count) : QStringLiteral("  %1  ").arg(count);
  const int th = GetTextH();
  const int y = top + 3 * th + 9;
  c.Pen = TChartPen{.Color = clBlack, .Style = AOpen ? psDot : psSolid, .Width = 1, .Mode = pmCopy};
  c.Line(x1, y, x2, y);
  c.Pen.Style = psSolid;
  c.Brush = TChartBrush{.Color = clBlack, .Style = bsSolid};
  const std::array<QPoint, 3> left{QPoint(x1, y), QPoint(x1 + 3, y - 3), QPoint(x1 + 3, y + 3)};
  c.Polygon(left);
  if (AOpen) {
    c.FillRect(x2 - 2, y - 3, x2, y + 3);
  } else {
    const std::array<QPoint, 3> right{QPoint(x2, y), QPoint(x2 - 3, y - 3), QPoint(x2 - 3, y + 3)};
    c.Polygon(right);
  }
  // Spans of two bars or fewer keep the arrow line but get neither count nor volume.
  if (ATo - AFrom <= 2) return;
  const QRect r = C.ChartRect();
  const int w = c.TextWidth(t);
  int left0 = (x1 + x2) / 2 - w / 2, right0 = left0 + w;
  // A capsule that would cross the right edge is fitted between the span's start and that edge,
  // and the text is centred in it again.
  if (AOpen && right0 > r.right()) {
    left0 = x1 + 3;
    right0 = r.right();
  }
  c.Pen = TChartPen{.Color = pen, .Style = psSolid, .Width = 1, .Mode = pmCopy};
  c.Brush = TChartBrush{.Color = brush, .Style = bsSolid};
  c.RoundRect(left0, y - 7, right0, y + 7, 14, 14);
  c.Brush.Style = bsClear;
  c.Font.Color = clBlack;
  TextOut(left0 + (right0 - left0 - w) / 2, y - GetTextH2(), t);
  // The span's volume, shortened by thousands until it fits.
  Currency vol;
  for (int i = std::max(AFrom, 0); i <= ATo && i < int(C.Datas.size()); ++i) vol += C.Datas[size_t(i)].Dk;
  double v = vol.ToDouble() * C.DkScale;
  QString s = FormatFloat(QStringLiteral(",#"), v);
  static const char* const Marks[] = {",", ",,", ",,,"};
  // Each division by 1000 is shown by one more trailing comma: 12,345,678 becomes 12,346, and then
  // 12,, if still too wide. After three divisions the text is drawn whatever its width.
  for (int k = 0; k < 3 && c.TextWidth(s) > std::abs(x2 - x1); ++k) {
    v /= 1000;
    s = FormatFloat(QStringLiteral(",#"), v) + QLatin1String(Marks[k]);
  }
  TextOut((x1 + x2) / 2 - c.TextWidth(s) / 2, y - GetTextH2() + th + 2, s);
}

void TChartPainting::DrawHgTick(int AStart, int ANumber, int AY, const QString& ACaption, bool ABoth, bool AUp) {
  if (ANumber <= 0) return;
  TChartCanvas& c = Canvas();
  const QRect r = C.ChartRect();
  const int th = GetTextH();
  // The start bar itself is number 1, so number 9 from bar 50 falls on bar 58 and, with ABoth,
  // also on bar 42.
  const int positions[] = {AStart + ANumber - 1, ABoth ? AStart - ANumber + 1 : -1};
  for (int k = 0; k < (ABoth ? 2 : 1); ++k) {
    const int pos = positions[k];
    if (!C.IsSeriesIdx(pos - C.SIndex)) continue;
    const int x = C.GetXPos(pos - C.SIndex);
    C.SetLinePen(AUp ? 139 : 140);
    c.Pen.Width = 1;
    c.Line(x, AY, x, AUp ? AY - 5 : AY + 5);
    c.Font.Size = 9;
    const QString t = QString::number(ANumber);
    const int w = c.TextWidth(t);
    // The tick stays, but its number is left out where it would run into the row caption at the
    // left edge.
    if (x - w / 2 <= r.left() + c.TextWidth(ACaption)) continue;
    c.Brush.Style = bsClear;
    c.Font.Color = c.Pen.Color;
    TextOut(x - w / 2, AUp ? AY - th - 5 : AY + 7, t);
  }
}
