// The bodies, date labels and spans of the chart kinds that are not one bar
// per period, painted in the foreground pass over their own series.

#include <algorithm>

#include "chart/ChartAView.h"
#include "chartpaint/ChartPainting.h"
#include "chartpaint/MainCandleChart.h"
#include "components/numbers/Dates.h"
#include "components/numbers/MoneyMath.h"
#include "datastore/chartshared/CandleDrawing.h"
#include "datastore/chartshared/ChartPens.h"
#include "datastore/chartshared/ValueFormats.h"

namespace {}  // namespace

// A tick in the grid colour runs from the bottom of the main pane to the label row, and the text
// starts at the height where the tick ends. A null series or a point outside it draws nothing, so
// a caller need not check the point first. Pen, brush and font colour stay changed on return, so a
// caller that goes on drawing has to set its own again.
void TChartPainting::DrawDateLabel(const TChartSeries* ASeries, int APoint, bool AOpen, bool ASession,
                                   TDateTime ADate) {
  if (!ASeries || APoint < 0 || APoint >= ASeries->Count()) return;
  TChartCanvas& c = Canvas();
  const QRect r = C.ChartRect();
  QRect main;
  C.GetMainRect(main);
  const int kikanH = C.View() ? C.View()->StripSizes().KikanH : 0;
  const int y = r.bottom() + kikanH + 5;
  const int x = ASeries->CalcXPos(APoint);
  c.Pen = TChartPen{.Color = C.GridColor, .Style = psSolid, .Width = 1, .Mode = pmCopy};
  if (ASeries != C.FArrowPtCan) c.Line(x, main.top() + main.height(), x, y);
  QString t;
  GetDateText(false, int(C.Style) + 1, t, true, ADate);
  // With ASession set, a night or afternoon label loses its month and day and keeps the rest of
  // the text.
  if (ASession && (t.contains(QStringLiteral("夜間")) || t.contains(QStringLiteral("後場"))))
    t.remove(FormatDateTime(QStringLiteral("m/d"), ADate));
  if (AOpen) t += QStringLiteral("～");
  const int w = c.TextWidth(t);
  int left = x - w / 2;
  const TChartAxis* axis = ASeries->GetHorizAxis();
  // Pulls the text back inside the axis. At x 495 with a width of 40 and an axis end of 500, the
  // text would run from 475 to 515, so left becomes 460.
  if (axis && left + w >= axis->IEndPos()) left = axis->IEndPos() - w;
  if (x < w / 2) left = w / 2;
  c.Brush = TChartBrush{.Color = C.BackColor, .Style = bsSolid};
  c.Font.Color = clBlack;
  TextOut(left, y, t);
}

// Element k of the list belongs to point k of the series, and the shorter of the two ends the
// loop. The caller passes one list and null for the other; ABoxes wins when set, otherwise ASinNes
// is dereferenced and must not be null. Candle colours are not chosen here, so the calling phase
// sets them first.
void TChartPainting::DrawBoxBodies(const TChartSeries* ASeries, const TPfDatas* ABoxes, const TSinNeDatas* ASinNes,
                                   int ASelected) {
  if (!ASeries) return;
  const int n = ABoxes ? int(ABoxes->size()) : int(ASinNes->size());
  const int half = C.GetCandleHalf(C.GetCandleWidth(ASeries), false);
  TMainCandleChart candles(C);
  for (int k = 0; k < n && k < ASeries->Count(); ++k) {
    const int first = ABoxes ? (*ABoxes)[size_t(k)].First : (*ASinNes)[size_t(k)].First;
    const Currency a = ABoxes ? (*ABoxes)[size_t(k)].Start : (*ASinNes)[size_t(k)].Start;
    const Currency b = ABoxes ? (*ABoxes)[size_t(k)].End : (*ASinNes)[size_t(k)].End;
    // Only the selected element is labelled, with the date of the bar it began on. A selection
    // outside the drawn elements matches no k and labels nothing.
    if (k == ASelected && first >= 0 && first < int(C.Datas.size()))
      DrawDateLabel(ASeries, k, true, false, C.Datas[size_t(first)].Dt);
    // A box has just a start and an end, so high and low go in as zero amounts.
    DrawCandle(candles, ASeries->CalcXPos(k), 0, half, a, Currency(), Currency(), b, false, Currency(), -9999,
               ASeries->GetVertAxis());
  }
}

void TChartPainting::PhaseSinNe() {
  if (P.Back || !C.IsSinNeShown(true)) return;
  SetCandleColors(chiSinNC);
  DrawBoxBodies(C.FArrowSinAs, nullptr, &C.SinNes, C.SinNeCursor);
}

void TChartPainting::PhaseRenko() {
  if (P.Back || !C.IsRenkoShown(true)) return;
  SetCandleColors(chiRenkC);
  DrawBoxBodies(C.FArrowRenko, &C.Renkos, nullptr, C.RenkoCursor);
}

// Draws one candle per aggregated bar and, in the same pass, groups neighbouring bars of equal Kn
// into spans. spanStart and spanLeft hold the first bar and left edge of the span still open;
// closeSpan captions it and moves both on.
void TChartPainting::PhaseSedai() {
  if (P.Back || !C.IsSedaiShown(true)) return;
  const TChartSeries* s = C.FArrowSedai;
  const TChartParam& prm = C.GetParam();
  TChartCanvas& c = Canvas();
  const QRect r = C.ChartRect();
  QRect main;
  C.GetMainRect(main);
  const int kikanH = C.View() ? C.View()->StripSizes().KikanH : 0;
  const int dateY = r.bottom() + kikanH + 5;
  const TChartAxisGeometry* axis = s->GetVertAxis();
  const int half = C.GetCandleHalf(C.GetCandleWidth(s), false);
  const int n = std::min(int(C.Sedais.size()), s->Count());
  // Has to come before CalcXPos(0) and the clipping below: an empty series has no point 0, and a
  // return after ClipRectangle would leave the clip set.
  if (n <= 0) return;
  c.ClipRectangle(r.left(), r.top(), r.right(), r.bottom());
  SetCandleColors(chiNone);
  TMainCandleChart candles(C);
  int spanStart = 0, spanLeft = s->CalcXPos(0) - half;
  // AClose is the bar at which the open span stops and ACloseLeft the left edge of its candle. The
  // caption is centred between spanLeft and that edge, so edges at 100 and 300 centre it on 200.
  const auto closeSpan = [&](int AClose, int ACloseLeft) {
    const TPtCan& first = C.Sedais[size_t(spanStart)];
    int count = 0;
    QString unit, dateFmt;
    switch (first.Kn) {
      case chtWeek:
        count = prm.Sedai2, unit = QStringLiteral("%1 Weeks"), dateFmt = QStringLiteral("　yy/m/d");
        break;
      case chtMon:
        count = prm.Sedai3, unit = QStringLiteral("%1 Months"), dateFmt = QStringLiteral("　yyyy/m");
        break;
      case chtYear:
        count = prm.Sedai4, unit = QStringLiteral("%1 Years"), dateFmt = QStringLiteral("yyyy");
        break;
      // Other kinds leave unit and dateFmt empty, which selects the asterisk placeholders further
      // down.
      default:
        break;
    }
    const QString label = unit.isEmpty() ? QStringLiteral("***") : unit.arg(count);
    c.Brush.Style = bsClear;
    c.Font.Color = C.GetIndexCapC();
    TextOut((spanLeft + ACloseLeft) / 2 - c.TextWidth(label) / 2, C.LeftAxis()->IStartPos() + 3, label);
    // The separator stands between two spans, so none is drawn when the closing bar is the last
    // one.
    if (AClose != n - 1) {
      c.Pen = TChartPen{.Color = C.GridColor, .Style = psSolid, .Width = 1, .Mode = pmCopy};
      c.Line(ACloseLeft, main.top(), ACloseLeft, r.bottom());
    }
    const int bar = first.First;
    const QString date = dateFmt.isEmpty() || bar < 0 || bar >= int(C.Datas.size())
                             ? QStringLiteral("**/*")
                             : FormatDateTime(dateFmt, C.Datas[size_t(bar)].Dt);
    c.Font.Color = clBlack;
    TextOut(spanLeft - c.TextWidth(date) / 2, dateY, date);
    // The bar that closed this span is also the first of the next.
    spanStart = AClose;
    spanLeft = ACloseLeft;
  };
  for (int k = 0; k < n; ++k) {
    const TPtCan& e = C.Sedais[size_t(k)];
    const int x = s->CalcXPos(k);
    DrawCandle(candles, x, 0, half, e.St, e.Hi, e.Lo, e.Ed, false, Currency(), -9999, axis);
    if (k > spanStart && e.Kn != C.Sedais[size_t(spanStart)].Kn)
      closeSpan(k, x - half);
    else if (k == n - 1)
      closeSpan(k, x - half);
  }
  // The highest high and the lowest low of the generation bars.
  QString t;
  const int th = GetTextH();
  c.Font.Size = 9;
  c.Brush.Style = bsClear;
  // The index is tested against n, not against the size of Sedais, because n may be cut to the
  // number of series points.
  if (C.SedaiHiIdx >= 0 && C.SedaiHiIdx < n) {
    PriceToStr(0, false, t, C.SedaiHi);
    c.Font.Color = LinePens[27].Color;
    TextOut(s->CalcXPos(C.SedaiHiIdx) - c.TextWidth(t) / 2, axis->CalcPosValue(C.SedaiHi.ToDouble()) - th - half, t);
  }
  if (C.SedaiLoIdx >= 0 && C.SedaiLoIdx < n) {
    PriceToStr(0, false, t, C.SedaiLo);
    c.Font.Color = LinePens[28].Color;
    TextOut(s->CalcXPos(C.SedaiLoIdx) - c.TextWidth(t) / 2, axis->CalcPosValue(C.SedaiLo.ToDouble()) + half + 2, t);
  }
  // Lifts the clip set before the candles; the code between the two has no return, so they stay
  // paired.
  c.UnClipRectangle();
}

// Gives at most one level, and none when Break is zero or negative. A flat line counts as rising.
// The two directions fill different members, and PhaseKagi reads from the filled one which pen
// follows.
TChartPainting::TKagiBreaks TChartPainting::KagiBreaks(const TPfData& ALine) {
  // The signal step keeps one break level per line: a rising line broke the
  // high before it, a falling one the low.
  if (!(ALine.Break > Currency())) return {};
  if (ALine.End >= ALine.Start) return {Currency(), ALine.Break};
  return {ALine.Break, Currency()};
}

// Each line is a vertical at its own x, joined to the one before by a horizontal at that line's
// end. The pen depends on the last break, not on the direction of the current line: rising carries
// over from line to line and changes only where a break level is set.
void TChartPainting::PhaseKagi() {
  const TChartSeries* s = C.FLineSrKagi;
  if (P.Back || !s || !C.IsKagiShown(true) || C.Kagis.empty()) return;
  const TChartAxis* axis = s->GetVertAxis();
  if (!axis) return;
  TChartCanvas& c = Canvas();
  const auto y = [axis](Currency v) { return axis->CalcPosValue(v.ToDouble()); };
  const int n = std::min(int(C.Kagis.size()), s->Count());
  // Before the first break there is no state to carry, so the direction of the first line supplies
  // it.
  bool rising = n > 0 && C.Kagis.front().Start <= C.Kagis.front().End;
  const auto pen = [&] {
    C.SetLinePen(rising ? 149 : 150);
    c.Brush.Style = bsClear;
  };
  int prevX = 0;
  for (int k = 0; k < n; ++k) {
    const TPfData& e = C.Kagis[size_t(k)];
    const int x = s->CalcXPos(k);
    // Set anew for each line because DrawDateLabel, called at the end of the previous round, may
    // have left the grid pen and a solid brush.
    pen();
    if (k > 0) {
      const int py = y(C.Kagis[size_t(k - 1)].End);
      c.Line(prevX, py, x, py);
    }
    int from = y(e.Start);
    const TKagiBreaks brk = KagiBreaks(e);
    // A line with a break is drawn in two parts. From 100 to 120 with a break at 110, the part up
    // to 110 keeps the old pen and the rest takes the new one.
    if (brk.High > Currency() || brk.Low > Currency()) {
      const int to = y(brk.High > Currency() ? brk.High : brk.Low);
      c.Line(x, from, x, to);
      rising = brk.High > Currency();
      pen();
      from = to;
    }
    c.Line(x, from, x, y(e.End));
    if (k == C.KagiCursor && e.First >= 0 && e.First < int(C.Datas.size()))
      DrawDateLabel(s, k, true, false, C.Datas[size_t(e.First)].Dt);
    prevX = x;
  }
}

// AUp picks the colour and the way the arrow points, while ARising compared with AUp picks the end
// that carries it: equal puts it at X2, different at X1. An unbroken line is dotted and may get a
// price tag beyond the right edge of the chart.
void TChartPainting::DrawPFLine(int X1, int X2, int Y, Currency APrice, bool ARising, bool AUp, bool ABroken,
                                int AArrow) {
  TChartCanvas& c = Canvas();
  const TColor col = LinePens[AUp ? 54 : 53].Color;
  c.Brush.Style = bsClear;
  c.Pen = TChartPen{.Color = col, .Style = ABroken ? psSolid : psDot, .Width = 1, .Mode = pmCopy};
  c.Line(X1, Y, X2, Y);
  c.Pen.Style = psSolid;
  if (ABroken) {
    // The breakout arrow: a small head pointing the way price broke out.
    const int x = ARising != AUp ? X1 : X2;
    const int a = std::max(AArrow, 1);
    // With Y 100, an arrow size of 3 and AUp set, the tip lies at 94 and both barbs start at
    // height 97.
    const int tip = AUp ? Y - 2 * a : Y + 2 * a;
    c.Line(x, Y, x, tip);
    c.Line(x - a, AUp ? tip + a : tip - a, x, tip);
    c.Line(x + a, AUp ? tip + a : tip - a, x, tip);
    return;
  }
  // A zero price is how a caller asks for a line without a tag.
  if (APrice <= Currency()) return;
  const QString t = QStringLiteral(" %1 ").arg(FormatPrice(C.Code, 2, APrice));
  const int th2 = GetTextH2(), x = C.ChartRect().right() + 1;
  c.Brush = TChartBrush{.Color = clWhite, .Style = bsSolid};
  c.RoundRect(x, Y - th2 - 2, x + c.TextWidth(t), Y + th2, 5, 5);
  c.Brush.Style = bsClear;
  c.Font.Color = col;
  TextOut(x, Y - th2 - 1, t);
}

// Every column but the last gets a line at its end level, running to the first later column of the
// same direction that goes at least one box further, or on to the edge if none does. The same
// search serves both the chart's own pane and the pane on the time axis.
void TChartPainting::PhasePF() {
  if (P.Back || !C.GetParam().PandFC || C.PfDatas.empty()) return;
  const bool own = C.IsPFShown(true), time = C.IsPFCShown(true);
  if (!own && !time) return;
  const Currency box = C.GetPFBoxSize();
  const TPfDatas& cols = C.PfDatas;
  const int n = int(cols.size());
  const QRect r = C.ChartRect();
  const TChartSeries* s = C.FPointSrPF[2] ? C.FPointSrPF[2] : C.FPointSrPF[1];
  const TChartAxis* horz = own && s ? s->GetHorizAxis() : nullptr;
  const TChartAxis* vert = own && s ? s->GetVertAxis() : nullptr;
  const int colCount = C.GetPFColCount();
  const int spacing = horz && colCount > 0 ? DivRound(Currency(horz->IAxisSize()), Currency(colCount)) : 0;
  const int third = spacing / 3;
  const int lastPoint = C.LastIdx - C.SIndex;
  const int halfMark = C.IsSeriesIdx(lastPoint) ? C.GetMarkWidth(lastPoint) / 2 : 0;
  // With a box of 10, a rising column ending at 200 is passed by 210 but not by 205, and a falling
  // one by 190.
  const auto passes = [&](const TPfData& a, Currency price) {
    return a.Up ? price >= a.End + box : price <= a.End - box;
  };
  for (int i = 0; i + 1 < n; ++i) {
    const TPfData& a = cols[size_t(i)];
    if (a.Count < 1 || a.LastPoint < 0) continue;
    int brk = -1;
    for (int j = i + 1; j < n && brk < 0; ++j)
      if (cols[size_t(j)].Up == a.Up && passes(a, cols[size_t(j)].End)) brk = j;
    if (own && horz && vert && a.LastPoint < s->Count()) {
      const int x1 = s->CalcXPos(a.LastPoint), y = vert->CalcPosValue(a.End.ToDouble());
      const int arrow = std::abs(y - vert->CalcPosValue((a.End + box).ToDouble())) / 4;
      // The line stops a third of a column short of the breaking column, so it does not run into
      // that column's marks.
      const int x2 = brk >= 0 && cols[size_t(brk)].LastPoint < s->Count()
                         ? s->CalcXPos(cols[size_t(brk)].LastPoint) - third
                         : horz->IEndPos() + 4;
      DrawPFLine(x1, x2, y, Currency(), a.Up, a.Up, brk >= 0, arrow);
    }
    if (time && C.IsSeriesIdx(a.Last - C.SIndex)) {
      // On the time axis a column covers several bars, so the breaking column is searched for the
      // first bar whose own end passes the level. Without such a bar the line is drawn as
      // unbroken.
      int bar = -1;
      if (brk >= 0)
        for (int b = cols[size_t(brk)].First; b <= cols[size_t(brk)].Last && b < int(C.Datas.size()); ++b)
          if (b >= 0 && passes(a, C.Datas[size_t(b)].X().PfEd)) {
            bar = b;
            break;
          }
      int x2 = r.right();
      // A breaking bar outside the series leaves x2 at the right edge, yet the line still counts
      // as broken.
      if (bar >= 0 && C.IsSeriesIdx(bar - C.SIndex)) {
        int left = 0, right = 0;
        C.GetBarXRange(bar - C.SIndex, left, right);
        x2 = left;
      }
      const int y = C.FAxisPFC->CalcPosValue(a.End.ToDouble());
      DrawPFLine(C.GetXPos(a.Last - C.SIndex), x2, y, a.End, a.Up, a.Up, bar >= 0, halfMark / 2);
    }
  }
  // The current price, with the arrow of the last column's direction.
  if (!C.InDspRange(C.LastIdx)) return;
  const Currency now = C.Datas[size_t(C.LastIdx)].X().PfEd;
  const bool up = cols.back().Up;
  if (now <= Currency()) return;
  if (own && horz && vert && s->Count() > 0) {
    const int x = s->CalcXPos(s->Count() - 1) + third;
    // Passing the opposite of up as ARising puts the arrow at the left end of this ten-pixel line.
    DrawPFLine(x, x + 10, vert->CalcPosValue(now.ToDouble()), now, !up, up, true, halfMark / 2);
  }
  if (time && C.IsSeriesIdx(lastPoint)) {
    const int x = C.GetXPos(lastPoint) + halfMark;
    DrawPFLine(x, x + 10, C.FAxisPFC->CalcPosValue(now.ToDouble()), now, !up, up, true, halfMark / 2);
  }
}
