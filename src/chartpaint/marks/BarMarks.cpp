// The small marks of single indicators bar by bar: perfect-order numbers,
// the next stop-and-reverse dots, narrow-range dots (background pass),
// new-price step counts, falling average stretches, volume-trend dots,
// reversal marks, fractals, squeeze dots and the bar-chart and line-chart
// main kinds; and the dot primitive other phases share.

#include <cmath>
#include <cstdlib>

#include "chartpaint/BarLoop.h"
#include "chartpaint/ChartPainting.h"
#include "chartpaint/PaintHelpers.h"
#include "datastore/chartshared/CandleDrawing.h"
#include "datastore/chartshared/ChartPens.h"
#include "platform/chart/ChartAxis.h"
#include "platform/chart/ChartSeries.h"

// Paints marks for one bar at a time from the current bar in L.Bar, often compared with L.Prev, so
// a mark can show a change rather than a level. An indicator's method returns early when its item
// is off, turns values into pixels with YPos or with SeriesY on its own series, and draws straight
// on the shared canvas. Pen, brush and font stay as the last drawing left them, so each mark sets
// what it relies on: DrawDot keeps the pen width in force and leaves an empty brush after a ring.
// VolumeTrend also carries dot heights in L from bar to bar, so bars must come in order.
void TBarPhases::DrawDot(TColor AColor, int AX, int AY, bool AHalf, bool ARing) {
  const int r = std::max(AHalf ? L.H / 2 : L.H, 2);
  Cv.Pen = TChartPen{.Color = AColor, .Style = psSolid, .Width = Cv.Pen.Width, .Mode = pmCopy};
  // A dot is filled whatever brush style an earlier phase left.
  Cv.Brush = TChartBrush{.Color = AColor, .Style = bsSolid};
  Cv.Ellipse(AX - r, AY - r, AX + r, AY + r);
  if (ARing) {
    Cv.Brush.Style = bsClear;
    Cv.Ellipse(AX - r - 2, AY - r - 2, AX + r + 2, AY + r + 2);
  }
}

void TBarPhases::DrawFractal(bool AUp, bool ADot, int AY, int AW, int AX) {
  C.SetLinePen(AUp ? 270 : 269);
  const TChartParam& p = *P.P.Param;
  const QPoint apex(AX, AUp ? AY - AW : AY + AW);
  const int d = AW * p.FrcBe;
  // FrcBe sets the depth of both arms, while FrcAf only widens the right one. With AW 4, FrcBe 2,
  // FrcAf 3 and an up mark at AY 100, the apex is at 96 and both arms end at 104, 8 pixels to the
  // left and 12 to the right.
  const int armY = AUp ? apex.y() + d : apex.y() - d;
  const QPoint pts[] = {{AX - AW * p.FrcBe, armY}, apex, {AX + AW * p.FrcAf, armY}};
  Cv.Polyline(pts);
  if (ADot) DrawDot(Cv.Pen.Color, AX, AUp ? apex.y() - L.H : apex.y() + L.H, true, false);
}

// ---- 1536

void TBarPhases::PerfectOrder() {
  const TChartSeries* s = C.FLineSrAvZB;
  const int state = L.Bar->X().AvZB;
  // Only a change of state is marked, so a run of equal states shows one dot and number, on its
  // first bar.
  if (!s || !On(chiAvZB) || state == L.Prev->X().AvZB || state < 1) return;
  const TColor color = (state == 1 || state == 5 || state == 6) ? clRed : clBlue;
  DrawDot(color, L.X, SeriesY(s, TChartPainting::MapMarkKind(state)), false, false);
  // DrawDot left a solid brush, which would paint a box behind the number.
  Cv.Brush.Style = bsClear;
  Cv.Font.Color = color;
  const int th = P.GetTextH();
  const int y = (state == 1 || state == 3 || state == 5) ? SeriesY(s, 1.0) - th - 3 : SeriesY(s, 4.0) + 4;
  P.TextOut(L.X - P.GetTextW() / 2 + 1, y, QString::number(state));
}

void TBarPhases::NextSarDots() {
  // The bar after the last price carries where each stop goes next.
  if (!On(chiPara) || L.I != C.LastIdx + 1) return;
  const TData& b = *L.Bar;
  const struct {
    Currency Value;
    int Pen;
  } dots[] = {{b.X().ParaHi, 29}, {b.X().ParaLo, 30}};
  for (const auto& d : dots) {
    if (!Positive(d.Value)) continue;
    DrawDot(LinePens[size_t(d.Pen)].Color, L.X, YPos(d.Value.ToDouble()), true, true);
  }
}

void TBarPhases::NarrowRangeDot() {
  const TChartSeries* s = C.FLineSrNRD;
  if (!s || !On(chiNRD) || L.Bar->X().NrRank != 1) return;
  P.SetPenBrush(clNavy, clNavy);
  Cv.Brush.Style = bsSolid;
  const int y = SeriesY(s, 50.0);
  Cv.Ellipse(L.X - 2, y - 2, L.X + 2, y + 2);
}

void TBarPhases::NewPriceCounts() {
  if (!On(chiSin8) || L.First || !L.IsPriced) return;
  const TChartParam& p = *P.P.Param;
  const TData& a = *L.Prev;
  const TDataIdx& aX = a.X();
  const TData& b = *L.Bar;
  const TDataIdx& bX = b.X();
  const int cur[3] = {bX.Sin8Cnt, bX.Sin8Rev, bX.Sin8Cnt1};
  const int prev[3] = {aX.Sin8Cnt, aX.Sin8Rev, aX.Sin8Cnt1};
  static const QString dot = QStringLiteral("・");
  const int th = P.GetTextH();
  QString text;
  // Counting down paints the main count last, over the other two where they meet.
  for (int k = 2; k >= 0; --k) {
    const int v = cur[k];
    if (v == 0 || (k == 2 && !p.Sin8H)) continue;
    const bool up = v > 0;
    int pen = 0;
    // A changed count is written as a number; an unchanged one becomes a dot for the first two
    // counts and nothing for the third.
    if (v != prev[k])
      text = QString::number(std::abs(v));
    else if (k < 2)
      text = dot;
    else
      text.clear();
    switch (k) {
      case 0:
        pen = up ? 169 : 170;
        break;
      case 1:
        pen = 171;
        break;
      default:
        pen = 172;
        break;
    }
    if (text.isEmpty()) continue;
    C.SetLinePen(pen);
    if (Cv.Pen.Style == psClear) continue;
    int y0 = 0, y1 = 0, off = 0, ty = 0;
    if (up) {
      y0 = YPos(a.Hi.ToDouble());
      y1 = YPos(b.Hi.ToDouble());
      // With a text height of 12 the line runs 30 pixels above the high; numbers of the first two
      // counts start at 46 above, clear of the line, and the third's at 18 above, between line and
      // bar. Below the low the offsets are 30, 34 and 10.
      off = RoundHalfEven(-2.5 * th);
      ty = k == 2 ? y1 + off + th : y1 + off - th - 4;
    } else {
      y0 = YPos(a.Lo.ToDouble());
      y1 = YPos(b.Lo.ToDouble());
      off = RoundHalfEven(2.5 * th);
      ty = k == 2 ? y1 + off - th - 8 : y1 + off + 4;
    }
    const unsigned style = Cv.Font.Style;
    if (k == 2) Cv.Font.Style = style | fsUnderline;
    Cv.Font.Color = Cv.Pen.Color;
    Cv.Font.Size = 9;
    Cv.Brush = TChartBrush{.Color = C.BackColor, .Style = text == dot ? bsClear : bsSolid};
    if (text != dot || p.Sin8D) P.TextOut(L.X - Cv.TextWidth(text) / 2, ty, text);
    Cv.Font.Style = style;
    // A count of 1 or -1 that has just appeared starts a run, so no line leads to it from the bar
    // before.
    if (p.Sin8D && k < 2 && text != QLatin1String("1")) {
      if (k == 0 && cur[1] != 0) Cv.Pen.Width = 1;
      Line(L.PrevX, y0 + off, L.X, y1 + off);
    }
  }
}

// ---- 1537

void TBarPhases::FallingAverages() {
  if (L.First) return;
  const auto stretch = [this](TChtItem AItem, const TChartSeries* S, Currency A, Currency B, int APen) {
    // Equal values do not count as falling: 100 to 99 is drawn, 100 to 100 is not.
    if (!S || !On(AItem) || !Positive(A) || !Positive(B) || !(B < A)) return;
    C.SetLinePen(APen);
    Line(L.PrevX, SeriesY(S, A.ToDouble()), L.X, SeriesY(S, B.ToDouble()));
  };
  stretch(chiHMA, C.FLineSrHMA, L.Prev->X().HmaRaw, L.Bar->X().HmaRaw, 380);
  stretch(chiALMA, C.FLineSrALMA, L.Prev->X().Alma, L.Bar->X().Alma, 227);
}

void TBarPhases::VolumeTrend() {
  const bool on1 = On(chiObv1), on2 = On(chiObv2);
  if ((!on1 && !on2) || !C.HasDk) return;
  const int state = L.Bar->X().ObvDir;
  if (state != 1 && state != 2) {
    // A trail of 0 means no dot to join, so a bar without direction breaks both chains.
    L.ObvTrail1 = L.ObvTrail2 = 0;
    return;
  }
  C.SetLinePen(165 + state);
  Cv.Brush = TChartBrush{.Color = Cv.Pen.Color, .Style = bsSolid};
  const bool joined = L.Prev->X().ObvDir == state;
  const auto dot = [&](int AY, int& ATrail) {
    Cv.Ellipse(L.X - L.H, AY - L.H, L.X + L.H, AY + L.H);
    // A direct turn from state 1 to 2 is not joined either, but its dot still becomes the start of
    // the next line.
    if (joined && ATrail >= 1) Line(L.X - L.W, ATrail, L.X, AY);
    ATrail = AY;
  };
  if (on1) {
    const int y = state == 1 ? YPos(L.Bar->Hi.ToDouble()) - 4 * L.W : YPos(L.Bar->Lo.ToDouble()) + 4 * L.W;
    dot(y, L.ObvTrail1);
  }
  const TChartSeries* s = C.FLineSrObv2[1];
  const TChartAxis* axis = s ? s->GetVertAxis() : nullptr;
  if (on2 && axis) dot(state == 1 ? axis->IStartPos() + 4 : axis->IEndPos() - 8, L.ObvTrail2);
}

// ---- 1538

void TBarPhases::ReversalMarks() {
  if (!On(chiDR)) return;
  const TData& b = *L.Bar;
  const TDataIdx& bX = b.X();
  const TSimThRec& th = *P.P.Ths;
  const int state = bX.DrTrack;
  if (state == 1 || state == -1) {
    const bool buy = state == 1;
    QPoint pt = buy ? QPoint(L.X, YPos(b.Lo.ToDouble()) + 4 * L.W) : QPoint(L.X, YPos(b.Hi.ToDouble()) - 4 * L.W);
    const int n = buy ? th.SimDR1k : th.SimDR1u;
    // The long leg runs back at 45 degrees, up from a buy mark and down from a sell mark: n 3 and
    // L.W 5 give 15 pixels each way. With the short leg drawn after the dot it forms a V, inverted
    // for a sell.
    const QPoint q(L.X - n * L.W, buy ? pt.y() - n * L.W : pt.y() + n * L.W);
    P.SetPenBrush(LinePens[buy ? 241 : 240].Color, 0);
    Line(pt.x(), pt.y(), q.x(), q.y());
    const TColor color = LinePens[buy ? 240 : 241].Color;
    if (!buy) pt.ry() += 1;
    DrawDot(color, pt.x(), pt.y(), false, true);
    // Set after DrawDot, which gives the pen the dot's colour for the short leg but would draw its
    // outlines at this width too.
    Cv.Pen.Width = 2;
    Line(pt.x(), pt.y(), L.X + L.W, buy ? pt.y() - L.W : pt.y() + L.W);
    Cv.Pen.Width = 1;
    return;
  }
  // States 1 and -1 have returned above, so at state 0 the stop needs a simulation flag to show.
  // If both sides qualify, the buy colour wins.
  const bool buy = C.IsDR1On(true) && (state >= 1 || b.S().SimFlags[smKt1u]);
  const bool sell = C.IsDR1On(false) && (state < 0 || b.S().SimFlags[smKt1k]);
  if (!Positive(bX.DrStop) || (!buy && !sell)) return;
  P.SetPenBrush(LinePens[buy ? 240 : 241].Color, 0);
  const int y = YPos(bX.DrStop.ToDouble());
  Line(L.X, y, L.X - L.W, y);
}

void TBarPhases::Fractals() {
  if (!On(chiFrc)) return;
  const TData& b = *L.Bar;
  const TDataIdx& bX = b.X();
  // The first fractal of a run carries its dot.
  if (bX.FrcMk == QLatin1Char('D'))
    DrawFractal(false, bX.FrcCnt == 1, YPos(b.Lo.ToDouble()), L.W, L.X);
  else if (bX.FrcMk == QLatin1Char('U'))
    DrawFractal(true, bX.FrcCnt == -1, YPos(b.Hi.ToDouble()), L.W, L.X);
}

void TBarPhases::SqueezeDots() {
  const TChartSeries* s = C.FLineSrKltBo[1];
  const TChartAxis* axis = s ? s->GetVertAxis() : nullptr;
  if (!axis || !On(chiKltBo)) return;
  const Currency v = L.Bar->X().KltBo, v0 = L.Prev->X().KltBo;
  const TColor color = LinePens[Positive(v) ? 279 : 280].Color;
  // The ring marks a change of sign, with 0 on the negative side: -1 to 0 gets none, 0 to 1 does.
  const bool crossed = Positive(v) != Positive(v0);
  DrawDot(color, L.X, axis->IStartPos() + L.W, false, crossed);
}

void TBarPhases::MainKinds() {
  if (L.First) return;
  const TData& b = *L.Bar;
  const auto y = [this](Currency v) { return YPos(v.ToDouble()); };
  if (P.CandleKind == chiBar) {
    DrawPriceBar(Cv, L.X, L.H, y(b.St), y(b.Hi), y(b.Lo), y(b.Ed));
  } else if (P.CandleKind == chiLine && Positive(L.Prev->Ed)) {
    C.SetLinePen(354);
    Line(L.PrevX, y(L.Prev->Ed), L.X, y(b.Ed));
  } else {
    // Other main kinds, and a line step whose previous value is not positive, leave without the
    // colour reset.
    return;
  }
  // The style's own candle colours again for the phases after it (only
  // where a main kind was drawn: the reset reads the style's settings).
  P.SetCandleColors(chiNone);
}
