// The background marks of single bars and short stretches on the price
// pane, after the band fills of the same bar step: scalping signal boxes,
// the shift forecast area, price gaps, narrow-range wedges, the average
// price steps of own trades and of simulated positions (all clipped to the
// price pane), then, after the date separator, the steps of the volatility
// and parabolic stops.

#include <algorithm>
#include <cmath>

#include "chartpaint/BarLoop.h"
#include "chartpaint/ChartPainting.h"
#include "chartpaint/PaintHelpers.h"
#include "components/ShadedDrawing.h"
#include "components/numbers/MoneyMath.h"
#include "datastore/chartshared/ChartPens.h"
#include "platform/chart/ChartSeries.h"

namespace {

// The forecast area of the shift projections: the highest and the lowest
// projected close of the bar (0 where none is projected).
void ShiftRange(const TData& B, Currency& AHigh, Currency& ALow) {
  // Zero stands for "nothing found yet", so the first positive close sets both ends. Closes of 0,
  // 105 and 98 give a high of 105 and a low of 98; the zero never pulls the low down.
  AHigh = ALow = Currency();
  for (const TKbData& k : B.X().KbDatas) {
    if (!Positive(k.Ed)) continue;
    AHigh = Positive(AHigh) ? std::max(AHigh, k.Ed) : k.Ed;
    ALow = Positive(ALow) ? std::min(ALow, k.Ed) : k.Ed;
  }
}

// Simulated exit flags of a bar.
constexpr uint8_t SimBuyExitBit = 1 << 1, SimSellExitBit = 1 << 5;

}  // namespace

// Names the same conditions that PriceMarks and AverageSteps test, so a mark added there needs its
// item here as well.
bool TBarPhases::PriceMarksOn() const {
  return C.IsItem(chiScal) || C.IsItem(chiShift) || (C.IsItem(chiMado) && C.MadoCount >= 0) || C.IsItem(chiNR) ||
         C.IsTrAvShown() || C.IsItem(chiSmAv);
}

// The order is the paint order: where marks overlap, the later call covers the earlier one, and
// the average steps come last.
void TBarPhases::PriceMarks() {
  if (On(chiScal)) ScalpBoxes();
  if (On(chiShift)) ShiftArea();
  if (On(chiMado) && C.MadoCount >= 0) Gaps();
  if (On(chiNR) && L.Bar->X().NrRank == 1) NarrowRange();
  AverageSteps();
}

void TBarPhases::ScalpBoxes() {
  const TData& b = *L.Bar;
  // Normally each step draws the boxes of the bar before it. A signal on the last bar of the shown
  // range has no next step, so it is drawn in its own.
  const bool now = L.LastPriced && C.LastIdx == C.EIndex && (b.S().SimFlags[smScalk] || b.S().SimFlags[smScalu]);
  const int s = now ? L.I : L.I - 1;
  if (!C.InDataRange(s, true)) return;
  const TData& sb = C.Datas[size_t(s)];
  const int h = int(std::nearbyint(L.H * 0.5));
  const int xs = XPos(s - C.SIndex);
  // First bar of the scalping run, counting the signal bar itself: with Scalp = 5 and s = 20 it is
  // bar 16.
  const int j = s - P.P.Param->Scalp + 1;
  const int xj = XPos(j - C.SIndex);
  // When the run starts before the data, the signal bar stands in, and the minimum and maximum
  // below are its own low and high.
  const TData& bj = (j >= 0 && j < int(C.Datas.size())) ? C.Datas[size_t(j)] : sb;
  const int code = sb.X().ScalSt;
  const auto boxes = [&](int ABand, bool ASecond, int ATop, int ABottom) {
    P.SetChartBand(ABand);
    // The outline is derived from the brush that SetChartBand has just set, so the band must be
    // chosen first.
    P.SetPenBrush(DarkenBy(Cv.Brush.Color, 64), 0);
    Cv.Rectangle(xs - h, ATop, xs + h + 1, ABottom + 1);
    // A second box marks the start of the run; it is left out for turn signals and where that bar
    // lies off the left side.
    if (!ASecond || xj < 1) return;
    const TColor band = P.GetBandColor(ABand, 0);
    P.SetPenBrush(band, 0);
    Cv.Brush = TChartBrush{.Color = DarkenBy(band, -64), .Style = bsSolid};
    Cv.Rectangle(xj - h, ATop, xj + h + 1, ABottom + 1);
  };
  if (sb.S().SimFlags[smScalk]) {
    const bool turn = code == 6 || code == 12;
    // Placed one L.W under the lower of the two lows and five L.W tall, cut at the pane's bottom.
    // With L.W = 8 and the low on row 200 the box runs from 208 to 248.
    const int top = YPos(std::min(sb.Lo, bj.Lo).ToDouble()) + L.W;
    const int bottom = std::min(top + 5 * L.W, L.Main.bottom());
    boxes(turn ? 75 : 73, !turn, top, bottom);
  }
  if (sb.S().SimFlags[smScalu]) {
    const bool turn = code == 2 || code == 11;
    const int bottom = YPos(std::max(sb.Hi, bj.Hi).ToDouble()) - L.W;
    const int top = std::max(bottom - 5 * L.W, L.Main.top());
    boxes(turn ? 75 : 74, !turn, top, bottom);
  }
}

// Fills the stretch between the projected highs and lows of the previous and the current bar. With
// last = 100, ShYoso = 10 and SimShPn = 20, bars 81 to 100 take band 27 and bars 101 to 111 band
// 28.
void TBarPhases::ShiftArea() {
  const TChartSeries* s = C.FLineSrShift[1];
  Currency hi0, lo0, hi1, lo1;
  ShiftRange(*L.Prev, hi0, lo0);
  ShiftRange(*L.Bar, hi1, lo1);
  const int last = C.LastIdx;
  if (L.I > last && L.I <= last + P.P.Param->ShYoso + 1)
    FillBand(s, s, false, 28, hi0, hi1, lo0, lo1);
  else if (L.I <= last && L.I > last - P.P.Ths->SimShPn)
    FillBand(s, s, false, 27, hi0, hi1, lo0, lo1);
  // Drawn once, in the last step: a level line from the last close to the chart's right edge.
  if (L.I == C.EIndex && C.InDataRange(last, true)) {
    P.SetPenBrush(C.ColorByBack(clBlack, clSilver), 0);
    const int y = YPos(C.Datas[size_t(last)].Ed.ToDouble());
    Line(XPos(last - C.SIndex), y, L.Chart.right() + 1, y);
  }
}

void TBarPhases::DrawGapBox(int AX, int AHalf, int Y1, bool AClosed, bool AUp, int Y2) {
  P.SetChartBand(AClosed ? 58 : (AUp ? 56 : 57));
  // Kept aside because both pens below are derived from the band's own colour.
  const TColor brush = Cv.Brush.Color;
  if (Cv.Brush.Style == bsClear)
    Cv.Pen.Style = psClear;
  else
    P.SetPenBrush(brush, 0);
  // The two rows may come in either order; the box needs the upper one first.
  const int top = std::min(Y1, Y2), bottom = std::max(Y1, Y2);
  Cv.Rectangle(AX - AHalf, top, AX + AHalf + 1, bottom + 1);
  P.SetPenBrush(DarkenBy(brush, 64), 0);
  Line(AX, top, AX, bottom + 1);
}

void TBarPhases::Gaps() {
  // A gap covers both its end positions: StartIdx 3 and EndIdx 5 give boxes at 3, 4 and 5.
  // MadoCount is the index of the last record, not a count, hence the <=; MadoMax keeps the loop
  // inside the array.
  const auto boxesAt = [&](int APos, int AX) {
    for (int k = 0; k <= C.MadoCount && k < TChartA::MadoMax; ++k) {
      const TChartA::TMadoRec& r = C.MadoRecs[size_t(k)];
      if (APos < r.StartIdx || APos > r.EndIdx) continue;
      DrawGapBox(AX, L.H, YPos(r.HighPrice.ToDouble()), r.Filled, r.IsUp, YPos(r.LowPrice.ToDouble()));
    }
  };
  // Each step paints the boxes of the bar before; the last step adds its own, as no later one
  // will.
  boxesAt(L.Pos - 1, L.PrevX);
  if (L.I == C.EIndex) boxesAt(L.Pos, L.X);
}

void TBarPhases::NarrowRange() {
  const TData& b = *L.Bar;
  C.SetLinePen(b.S().SimFlags[smNr1k] ? 143 : (b.S().SimFlags[smNr1u] ? 145 : 144));
  if (Cv.Pen.Style == psClear) return;
  Cv.Brush = TChartBrush{.Color = DarkenBy(Cv.Pen.Color, -192), .Style = bsSolid};
  // The wedge opens at the first bar of the range and closes at the current close. With NRng1 = 7,
  // position 20 starts it at 14, while position 3 would give -3 and is held at 0.
  const int x0 = XPos(std::max(L.Pos - P.P.Param->NRng1 + 1, 0));
  const QPoint tri[] = {{x0, YPos(b.X().NrHi.ToDouble())}, {L.X, YPos(b.Ed.ToDouble())}, {x0, YPos(b.X().NrLo.ToDouble())}};
  Cv.Polygon(tri);
}

// Draws a level line at Y1 and then a riser at AX2 to Y2; mind that Y2 comes before Y1 in the
// arguments. A Y2 of 0 leaves the riser out.
void TBarPhases::DrawStepMark(int APen, int AX1, int AX2, TPenStyle AStyle, int Y2, int Y1) {
  C.SetLinePen(APen);
  // psSolid means "keep the style of the line pen"; only another style replaces it.
  if (AStyle != psSolid && AStyle != Cv.Pen.Style) Cv.Pen.Style = AStyle;
  Cv.Pen.Mode = pmCopy;
  Line(AX1, Y1, AX2, Y1);
  if (Y2 > 0) Line(AX2, Y1, AX2, Y2);
}

void TBarPhases::AverageSteps() {
  const TData& a = *L.Prev;
  const TDataSim& aS = a.S();
  const TDataIdx& aX = a.X();
  const TData& b = *L.Bar;
  const TDataSim& bS = b.S();
  const TDataIdx& bX = b.X();
  const auto y = [this](Currency v) { return YPos(v.ToDouble()); };
  if (C.IsTrAvShown()) {
    if (Positive(aX.PosBuyAv) && Positive(bX.PosBuyAv))
      DrawStepMark(58, L.PrevX, L.X, psSolid, y(bX.PosBuyAv), y(aX.PosBuyAv));
    if (Positive(aX.PosSellAv) && Positive(bX.PosSellAv))
      DrawStepMark(59, L.PrevX, L.X, psSolid, y(bX.PosSellAv), y(aX.PosSellAv));
  }
  if (!On(chiSmAv)) return;
  if (aS.SimPosBuyCnt >= 1 && bS.SimPosBuyCnt >= 1)
    DrawStepMark(58, L.PrevX, L.X, psSolid, y(bS.SimPosBuyAv), y(aS.SimPosBuyAv));
  // The exit bar no longer needs a count of its own: its exit flag is enough to carry the dotted
  // line through to it.
  if (aS.SimPosBuyCnt2 >= 1 && (bS.SimPosBuyCnt2 >= 1 || (bS.SimPosFlags & SimBuyExitBit)))
    DrawStepMark(58, L.PrevX, L.X + L.W, psDot, 0, y(aS.SimPosBuyPr2));
  if (aS.SimPosSellCnt >= 1 && bS.SimPosSellCnt >= 1) {
    // The short average is worked out from total and count: 3000 over 3 gives 1000. The count test
    // above keeps the divisor from being zero.
    const Currency av0 = DivCurrDbl(aS.SimPosSellTotal.ToDouble(), aS.SimPosSellCnt);
    const Currency av1 = DivCurrDbl(bS.SimPosSellTotal.ToDouble(), bS.SimPosSellCnt);
    DrawStepMark(59, L.PrevX, L.X, psSolid, y(av1), y(av0));
  }
  if (aS.SimPosSellCnt2 >= 1 && (bS.SimPosSellCnt2 >= 1 || (bS.SimPosFlags & SimSellExitBit)))
    DrawStepMark(59, L.PrevX, L.X + L.W, psDot, 0, y(aS.SimPosSellPr2));
}

void TBarPhases::DrawSeriesStep(const TChartSeries* S, bool ANoCheck, int APen, Currency ACur, Currency APrev) {
  if (!S) return;
  // Zero stands for "no value" here, so a line starts only where both bars have one; ANoCheck lets
  // zero and negative values through.
  if (!ANoCheck && (!Positive(ACur) || !Positive(APrev))) return;
  C.SetLinePen(APen);
  Line(L.PrevX, SeriesY(S, APrev.ToDouble()), L.X, SeriesY(S, ACur.ToDouble()));
}

void TBarPhases::StopSteps() {
  const TData& a = *L.Prev;
  const TDataIdx& aX = a.X();
  const TData& b = *L.Bar;
  const TDataIdx& bX = b.X();
  const TChartParam& p = *P.P.Param;
  // Nothing is drawn where the direction changes, which keeps the two stops from being joined
  // across a reversal. With Vvs1 = 10 and Vvs2 = 20 the first step is that of bar 21.
  if (On(chiVvs) && L.I > std::max(p.Vvs1, p.Vvs2) && bX.VvsDir == aX.VvsDir) {
    DrawSeriesStep(C.FPointSrVvs[1], false, 300, bX.VvsUpper, aX.VvsUpper);
    DrawSeriesStep(C.FPointSrVvs[2], false, 301, bX.VvsLower, aX.VvsLower);
  }
  if (On(chiPara)) {
    // The side of the bar before: 1 a short run steps the upper stop, 2 a
    // long run the lower one, 0 both.
    if (aX.ParaB != 2) DrawSeriesStep(C.FPointSrPara[1], false, 29, bX.ParaHi, aX.ParaHi);
    if (aX.ParaB != 1) DrawSeriesStep(C.FPointSrPara[2], false, 30, bX.ParaLo, aX.ParaLo);
  }
}
