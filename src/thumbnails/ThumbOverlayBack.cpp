// The overlays of a thumbnail that are neither series nor bars, background
// pass: band fills between indicator lines, gap boxes, the narrow-range
// triangle, period separators and date labels, the stop and SAR segments
// that break where the state changes, the counter pane, the time cycles,
// the inverse watch's thirds and the latest-price row. The pass runs under
// the axes and series; the foreground pass and the drawings follow.

#include <algorithm>
#include <array>
#include <cmath>

#include "components/ShadedDrawing.h"
#include "components/WidgetLink.h"
#include "components/numbers/NumberFormat.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartshared/ChartPens.h"
#include "datastore/market/Sessions.h"
#include "thumbnails/ThumbOverlayRules.h"
#include "thumbnails/ThumbPaint.h"

namespace {

using BackRow = TDataRowB;

// One band fill between two indicator lines of the price pane or a lower
// pane, between the previous bar and this one.
struct BackBand {
  TChtItem Item;
  int SeriesA, SeriesB;  // FSrItems indices, or LinesA + index
  // The same field is read from this row and from the previous one, so one pointer serves both
  // ends of the fill.
  Currency BackRow::*A;
  Currency BackRow::*B;
  // With BandOf set this number is not used; the band then follows the values of the bar.
  int Band;
  // Whether this bar takes the fill (null: always) and its band (null: Band).
  bool (*Gate)(const TChartParam& P, int I, const BackRow& R, const BackRow& Prev) = nullptr;
  int (*BandOf)(const BackRow& R) = nullptr;
};
constexpr int BackLinesA = 1000;  // SeriesA/B at or above: FSrLinesA[index - 1000]

// A fill joins row I - 1 to row I, so the strict comparison keeps the left end at or beyond the
// longer period as well. With periods 14 and 20 the first fill is at I = 21 and starts from row
// 20.
bool BackAtrGate(const TChartParam& P, int I, const BackRow&, const BackRow&) { return std::max(P.Atr1, P.Atr2) < I; }
bool BackDmiGate(const TChartParam& P, int I, const BackRow&, const BackRow&) { return std::max(P.Dmi10, P.Dmi11) < I; }
// The two periods add up here instead of the longer one deciding. With 26 and 9 the limit is 36,
// so the first filled bar is row 37.
bool BackMacdGate(const TChartParam& P, int I, const BackRow&, const BackRow&) { return P.Macd1 + P.Macd2 + 1 < I; }
// All four values must be above zero. This is stricter than the test in FillBandSegment, which
// drops a fill only where both lines are at or below zero at the same end; without this gate a
// cloud with one missing edge would be stretched down to zero.
bool BackIchiGate(const TChartParam&, int, const BackRow& R, const BackRow& Prev) {
  return R.IchiSA > Currency() && R.IchiSB > Currency() && Prev.IchiSA > Currency() && Prev.IchiSB > Currency();
}
// The period's member pointer is a template argument, so each instance is a plain function without
// state and fits the Gate pointer of the table.
template <auto Period>
bool BackPeriodGate(const TChartParam& P, int, const BackRow&, const BackRow&) {
  // A period below 1 suppresses the fill even while its chart item is switched on.
  return P.*Period >= 1;
}
// Only the right-hand bar decides, so a segment in which the lines cross is filled in one colour.
// Equal values take band 51.
int BackDmiBand(const BackRow& R) { return R.DmiMa <= R.DmiU ? 51 : 52; }
int BackMacdBand(const BackRow& R) { return R.MacdMd <= R.MacdU ? 49 : 50; }
// Equal spans count as the second case: only IchiSA strictly above IchiSB gives band 0.
int BackIchiBand(const BackRow& R) { return R.IchiSB < R.IchiSA ? 0 : 1; }

// clang-format off
const BackBand BackBands[] = {
    {chiAv3HL, BackLinesA + 8, BackLinesA + 11, &BackRow::Av3Hi, &BackRow::Av3Lo, 26, BackPeriodGate<&TChartParam::Ave3>},
    {chiAv2HL, BackLinesA + 7, BackLinesA + 10, &BackRow::Av2Hi, &BackRow::Av2Lo, 25, BackPeriodGate<&TChartParam::Ave2>},
    {chiAv1HL, BackLinesA + 6, BackLinesA + 9, &BackRow::Av1Hi, &BackRow::Av1Lo, 24, BackPeriodGate<&TChartParam::Ave1>},
    {chiAtrB, 110, 111, &BackRow::AtrBndU, &BackRow::AtrMdU, 70, BackAtrGate},
    {chiAtrB, 111, 113, &BackRow::AtrMdU, &BackRow::AtrMdL, 71, BackAtrGate},
    {chiAtrB, 113, 114, &BackRow::AtrMdL, &BackRow::AtrBndL, 72, BackAtrGate},
    {chiHLk, 32, 34, &BackRow::HLBndHi, &BackRow::HLBndLo, 23},
    {chiSenkB, 52, 53, &BackRow::SenkB2u, &BackRow::SenkB1u, 14},
    {chiSenkB, 53, 55, &BackRow::SenkB1u, &BackRow::SenkB1d, 15},
    {chiSenkB, 55, 56, &BackRow::SenkB1d, &BackRow::SenkB2d, 16},
    {chiSenkA, 45, 46, &BackRow::SenkA2u, &BackRow::SenkA1u, 11},
    {chiSenkA, 46, 48, &BackRow::SenkA1u, &BackRow::SenkA1d, 12},
    {chiSenkA, 48, 49, &BackRow::SenkA1d, &BackRow::SenkA2d, 13},
    {chiBoA, 36, 37, &BackRow::Bo2u, &BackRow::Bo1u, 17},
    {chiBoA, 37, 39, &BackRow::Bo1u, &BackRow::Bo1d, 18},
    {chiBoA, 39, 40, &BackRow::Bo1d, &BackRow::Bo2d, 19},
    {chiDmi1U, 83, 82, &BackRow::DmiU, &BackRow::DmiMa, 51, BackDmiGate, BackDmiBand},
    {chiMacdU, 60, 61, &BackRow::MacdMd, &BackRow::MacdU, 49, BackMacdGate, BackMacdBand},
    {chiIchi, 21, 22, &BackRow::IchiSA, &BackRow::IchiSB, 0, BackIchiGate, BackIchiBand},
};
// clang-format on

// The envelopes of the three averages: item, line, offsets, average, band
// and pen of the upper line.
struct BackEnvelope {
  TChtItem Item;
  // Index into FSrLinesA, without the BackLinesA offset that the band table uses.
  int Line;
  int TChartParam::*Period;
  // Up and Dn are signed percentages added to 100, so the lower line needs a negative value to lie
  // below the average.
  Currency TChartParam::*Up;
  Currency TChartParam::*Dn;
  Currency BackRow::*Av;
  // The lower line is drawn with Pen - 2, so a new entry needs a suitable pen at that number too;
  // 24, for example, goes with 22.
  int Band, Pen;
};
const BackEnvelope BackEnvelopes[] = {
    {chiAv3E, 2, &TChartParam::Ave3, &TChartParam::ThAv3u, &TChartParam::ThAv3k, &BackRow::Av3, 63, 24},
    {chiAv2E, 1, &TChartParam::Ave2, &TChartParam::ThAv2u, &TChartParam::ThAv2k, &BackRow::Av2, 62, 17},
    {chiAv1E, 0, &TChartParam::Ave1, &TChartParam::ThAv1u, &TChartParam::ThAv1k, &BackRow::Av1, 61, 10},
};

// A colour darkened by N per channel (lightened for a negative N).
TColor BackDarken(TColor C, int N) { return QColorToColor(DarkenColor(ColorToQColor(C), N)); }

// An average of 1000 with 5 gives 1000 * 105 / 100 = 1050, and with -5 it gives 950. An average of
// zero stays zero, so the positive-value tests of the drawing methods still recognise it.
Currency BackOffset(Currency M, Currency Pct) { return M * (Currency(100) + Pct) / Currency(100); }

}  // namespace

// Maps the table's single index range onto two lists: 110 is FSrItems[110], while 1008 is
// FSrLinesA[8]. An index beyond its list gives null, which FillBandSegment and DrawLineSegment
// take as nothing to draw.
TChartSeries* TThumbPainter::OverlaySeries(int Index) const {
  if (Index >= BackLinesA) {
    const int k = Index - BackLinesA;
    return k >= 0 && k < int(C.FSrLinesA.size()) ? C.FSrLinesA[size_t(k)] : nullptr;
  }
  return Index >= 0 && Index < int(C.FSrItems.size()) ? C.FSrItems[size_t(Index)] : nullptr;
}

// Without a price series the result is 0, so a caller gets a coordinate at the top of the canvas
// and no error.
int TThumbPainter::PriceY(Currency V) const { return C.FSrKabu ? C.FSrKabu->CalcYPosValue(V.ToDouble()) : 0; }

// Fills the four-sided area between two lines over one bar step. A0 and B0 belong to X0, A1 and B1
// to X1. Each line is scaled by its own series, so SA and SB may be the same series, as for the
// envelopes.
void TThumbPainter::FillBandSegment(TChartSeries* SA, TChartSeries* SB, int X0, bool Force, int Band, int X1,
                                    Currency A0, Currency A1, Currency B0, Currency B1) {
  if (!SA || !SB) return;
  // One positive line at each end is enough to draw. Force skips the test for values that may
  // properly be zero or negative.
  if (!Force && ((A0 <= Currency() && B0 <= Currency()) || (A1 <= Currency() && B1 <= Currency()))) return;
  TChartCanvas& cv = C.Canvas();
  // Without this, outlines would show as vertical seams where the fills of neighbouring bars meet.
  cv.Pen.Style = psClear;
  C.SetChartBand(Band);
  // The corners run along line A and back along line B. Listing B from left to right instead would
  // make the outline cross itself.
  const std::array<QPoint, 4> pts = {QPoint(X0, SA->CalcYPosValue(A0.ToDouble())),
                                     QPoint(X1, SA->CalcYPosValue(A1.ToDouble())),
                                     QPoint(X1, SB->CalcYPosValue(B1.ToDouble())),
                                     QPoint(X0, SB->CalcYPosValue(B0.ToDouble()))};
  cv.Polygon(pts);
}

// The values come in the opposite order to the positions: V1 belongs to X1 and V0 to X0, with V1
// first. Unless Force is set both values must be positive, so a row without a value breaks the
// line instead of pulling it down to zero.
void TThumbPainter::DrawLineSegment(TChartSeries* S, bool Force, int PenId, int X0, int X1, Currency V1, Currency V0) {
  if (!S || !(Force || (V1 > Currency() && V0 > Currency()))) return;
  C.SetLinePen(PenId);
  C.Canvas().Line(X0, S->CalcYPosValue(V0.ToDouble()), X1, S->CalcYPosValue(V1.ToDouble()));
}

void TThumbPainter::DrawGapBox(int X, int Half, int Y0, bool Closed, bool Up, int Y1) {
  TChartCanvas& cv = C.Canvas();
  // Closed is tested first, so a closed gap has one band whichever direction it had.
  C.SetChartBand(Closed ? 58 : Up ? 56 : 57);
  // A band with a clear brush gets no outline either; otherwise the outline takes the fill colour
  // and merges with the box.
  if (cv.Brush.Style == bsClear) {
    cv.Pen.Style = psClear;
  } else {
    cv.Pen.Style = psSolid;
    cv.Pen.Width = 1;
    cv.Pen.Color = cv.Brush.Color;
  }
  cv.Rectangle(X - Half, Y0, X + Half, Y1);
  cv.Pen.Color = BackDarken(cv.Pen.Color, 64);
  // The pen may still be clear from the branch above, so the style must be set again for the
  // centre line to appear.
  cv.Pen.Style = psSolid;
  cv.Line(X, Y0, X, Y1);
}

void TThumbPainter::DrawSepLine(TColor Color, int X, bool Dotted) {
  TChartCanvas& cv = C.Canvas();
  cv.Pen = TChartPen{.Color = Color, .Style = psSolid, .Width = 1};
  const QRect r = C.ChartRect();
  if (Dotted) {
    // Dots start on an even row whatever the top of the chart is: a top of 21 starts at 22, a top
    // of 20 at 20. The dots of all separators therefore line up horizontally.
    for (int y = r.top() + (r.top() & 1); y <= r.bottom() - 1; y += 2) cv.SetPixel(X, y, Color);
  } else {
    cv.Line(X, r.top() + 1, X, r.bottom() - 1);
  }
}

// Runs once per pass and picks the drawing by chart kind. The latest prices, Fibonacci, Gann and
// the drawings belong to the back pass for every kind, and the read-out comes last in the fore
// pass so that it covers the other overlays.
void TThumbPainter::DrawOverlays(bool Back) {
  if (!C.HasChartData()) return;
  const int kind = TChartB::GetChartKind();
  // Relies on the order of the kind constants: those up to tkSinNe share the row-by-row overlays,
  // so a new kind's position in the enumeration decides whether it gets them.
  if (kind <= tkSinNe) {
    if (!Back) DrawTrendOverlay();
    // Must come before DrawBackBars, which ends with the time cycles in the same pane; the filled
    // blocks of the counter pane would otherwise cover them.
    if (Back && TChartB::IsItem(chiHg) && C.FAxHg && !C.FTrends.empty()) DrawCounterPane();
    if (Back) DrawBackBars();
  } else if (kind == tkAnWt && C.FHasDk) {
    if (Back)
      DrawWatchThirds();
    else
      DrawWatchMark();
  } else if (!Back && kind == tkKagi) {
    DrawKagiLines();
  } else if (!Back && kind == tkRenko) {
    DrawRenkoBricks();
  }
  // DrawLatestPrices indexes the rows with FLastIndex without a test of its own, so the index has
  // to be checked here.
  if (Back && C.IsValid(C.FLastIndex)) {
    DrawLatestPrices();
    DrawFibonacci();
    DrawGann();
    DrawDrawings();
  }
  if (!Back) DrawReadout();
}

// Goes through the visible rows once from left to right and draws each bar's step from the
// previous bar: envelopes, band fills, gap boxes and triangle inside the plot, then separator,
// label and the broken lines outside the clip.
void TThumbPainter::DrawBackBars() {
  TChartCanvas& cv = C.Canvas();
  const TChartParam& p = TChartB::Param();
  const int w = GetBarWidth(), half = GetBarHalf(w);
  const TChartStyle style = TChartB::GetStyle();
  const bool sessWeek = style == chtFun && TChartB::GetFunMinutes() == -99;
  const int last = std::min(C.FLastIndex, int(C.FDatas.size()) - 1);
  const int first = std::max(C.FStartIndex, 0);
  // Must precede the separators, whose constructor is given the date of the first visible row.
  if (first > last) return;
  TThumbSeparators seps(style, sessWeek, C.GetCandleCnt(), C.FSessions, C.FLastIndex - C.FStartIndex,
                        C.FDatas[size_t(first)].Dt);
  TThumbDateLabels labels(style);
  QRect plot;
  C.GetPlotRect(plot);
  const TColor grid = GetGridColor();
  for (int i = first; i <= last; ++i) {
    // BarX and the gap records work with offsets from the first visible bar, while the rows and
    // the period tests use the absolute index i.
    const int n = i - C.FStartIndex;
    const bool isFirst = n == 0;
    // The 0 for the first bar is a placeholder: every use of prevX below is guarded by isFirst.
    const int x = C.BarX(n), prevX = isFirst ? 0 : C.BarX(n - 1);
    const TDataRowB& r = C.FDatas[size_t(i)];
    // Row 0 stands in as its own predecessor, which keeps the index from becoming -1.
    const TDataRowB& pr = C.FDatas[size_t(i > 0 ? i - 1 : 0)];
    cv.Font.Size = 9;
    cv.Font.Style = 0;
    if (!isFirst) {
      // Values beyond the axis range would otherwise paint over whatever lies next to the plot.
      cv.ClipRectangle(plot.left(), plot.top(), plot.right(), plot.bottom());
      for (const BackEnvelope& e : BackEnvelopes) {
        if (!TChartB::IsItem(e.Item) || p.*e.Period < 1) continue;
        TChartSeries* s = C.FSrLinesA[size_t(e.Line)];
        const Currency m1 = r.*e.Av, m0 = pr.*e.Av;
        const Currency u1 = BackOffset(m1, p.*e.Up), u0 = BackOffset(m0, p.*e.Up);
        const Currency l1 = BackOffset(m1, p.*e.Dn), l0 = BackOffset(m0, p.*e.Dn);
        // Both edges are scaled by the average's own series, with the lower edge as line A. The
        // fill goes first so that the two lines drawn next stay visible on top of it.
        FillBandSegment(s, s, prevX, false, e.Band, x, l0, l1, u0, u1);
        DrawLineSegment(s, false, e.Pen - 2, prevX, x, l1, l0);
        DrawLineSegment(s, false, e.Pen, prevX, x, u1, u0);
      }
      for (const BackBand& b : BackBands) {
        if (!TChartB::IsItem(b.Item) || (b.Gate && !b.Gate(p, i, r, pr))) continue;
        FillBandSegment(OverlaySeries(b.SeriesA), OverlaySeries(b.SeriesB), prevX, false, b.BandOf ? b.BandOf(r) : b.Band,
                        x, pr.*b.A, r.*b.A, pr.*b.B, r.*b.B);
      }
      if (TChartB::IsItem(chiMado) && C.FMadoIdx >= 0) {
        // The boxes lag one bar behind: those at n - 1 are drawn only when the fill from n - 1 to
        // n is in place, since that fill would otherwise cover their right half. The last bar has
        // no successor and therefore draws its own boxes as well.
        DrawGapBoxesAt(n - 1, prevX, half);
        if (i == last) DrawGapBoxesAt(n, x, half);
      }
      if (TChartB::IsItem(chiNR) && r.NRng == Currency(1)) {
        C.SetLinePen(144);
        // The negative amount lightens the pen's colour, so the fill is a pale tint of its own
        // outline.
        cv.Brush = TChartBrush{.Color = BackDarken(cv.Pen.Color, -192), .Style = bsSolid};
        // The triangle spans NRng1 bars including this one: with 4 and n = 10 its open side stands
        // at offset 7 and its tip at this bar's close. A range that starts before the visible part
        // is cut at offset 0.
        const int k = C.BarX(std::max(n - p.NRng1 + 1, 0));
        const std::array<QPoint, 3> tri = {QPoint(k, PriceY(r.NRngHi)), QPoint(x, PriceY(r.Ed)),
                                           QPoint(k, PriceY(r.NRngLo))};
        cv.Polygon(tri);
      }
      // The clip has to end before the date labels, which are written below the chart rectangle.
      cv.UnClipRectangle();
    }
    // Period separator and date label.
    bool newSession = false;
    // A session change is found by comparing two dates, so the first bar, which has no drawn
    // predecessor, never reports one.
    if (style == chtFun && !isFirst) {
      bool dayStart = false;
      newSession = IsNewSession(C.FCd, dayStart, pr.Dt, r.Dt);
    }
    // Asked once for every bar in ascending order, the first included, whether or not a line
    // results.
    const TThumbSeparators::TStep sep = seps.Next(r.Dt, newSession, isFirst);
    // The line stands at the left edge of the bar and not through its middle; solid separators are
    // also a little darker than dotted ones.
    if (sep.Draw) DrawSepLine(sep.Solid ? BackDarken(grid, 16) : grid, x - half, !sep.Solid);
    QString t;
    int tx = 0;
    // Must be set before Place, which measures the label through the callback; another size at
    // drawing time would make the computed position wrong.
    cv.Font.Size = 9;
    if (labels.Place(r.Dt, x, i == last, [&cv](const QString& s) { return cv.TextWidth(s); }, t, tx)) {
      cv.Brush.Style = bsClear;
      cv.Font.Color = clBlack;
      cv.TextOut(tx, C.ChartRect().bottom() + 2, t);
    }
    // Both bars must be in the same state, so the step in which the state flips is left out and
    // the two stop lines do not join. The period test uses the absolute row, so scrolling does not
    // change where the lines begin.
    if (!isFirst && TChartB::IsItem(chiVvs) && std::max(p.Vvs1, p.Vvs2) < i && r.VvsSt == pr.VvsSt) {
      DrawLineSegment(C.FSrItems[120], false, 300, prevX, x, r.VvsUp, pr.VvsUp);
      DrawLineSegment(C.FSrItems[121], false, 301, prevX, x, r.VvsDn, pr.VvsDn);
    }
    // There is no state test here; a break comes from DrawLineSegment, which skips a step if
    // either value is not positive. The limit of 52 counts rows from the start of the data, not
    // visible bars.
    if (!isFirst && TChartB::IsItem(chiPara) && i >= 52) {
      DrawLineSegment(C.FSrItems[122], false, 29, prevX, x, r.ParaS, pr.ParaS);
      DrawLineSegment(C.FSrItems[123], false, 30, prevX, x, r.ParaL, pr.ParaL);
    }
  }
  if (TChartB::IsItem(chiHg) && C.FAxHg && !C.FTrends.empty()) DrawTimeCycles();
}

// Start and End are offsets from the first visible bar and both inclusive. Where gaps overlap,
// later records are painted over earlier ones.
void TThumbPainter::DrawGapBoxesAt(int Offset, int X, int Half) {
  // FMadoIdx is the last index in use, not a count, hence the inclusive limit; a negative value
  // draws nothing.
  for (int j = 0; j <= C.FMadoIdx && j < ThumbMadoCount; ++j) {
    const TMadoRec& g = C.FMados[size_t(j)];
    if (g.Start <= Offset && Offset <= g.End) DrawGapBox(X, Half, PriceY(g.Edge2), g.Closed, g.Up, PriceY(g.Edge1));
  }
}

// Draws one block per swing from record 1 on. The last record has no final end yet, so it runs to
// the last visible bar in the dotted form.
void TThumbPainter::DrawCounterPane() {
  const int high = int(C.FTrends.size()) - 1;
  for (int j = 1; j <= high; ++j) {
    const TTrendDataB& t = C.FTrends[size_t(j)];
    int s = t.TrStart, e = t.TrEnd;
    // DrawHgSegment counts End - Start + 1 bars and sums the volume upwards, so the ends must be
    // ascending.
    if (s > e) std::swap(s, e);
    if (j == high)
      DrawHgSegment(s, C.FLastIndex, false, true);
    else
      DrawHgSegment(s, e, !t.TrTop, false);
  }
}

void TThumbPainter::DrawHgSegment(int Start, int End, bool Up, bool Dotted) {
  TChartCanvas& cv = C.Canvas();
  const int x0 = C.BarX(Start - C.FStartIndex);
  int x1 = C.BarX(End - C.FStartIndex);
  const int a = C.FAxHg->IStartPos(), b = C.FAxHg->IEndPos();
  // The open segment gets no coloured block; white is set only as the background of its caption.
  if (Dotted) {
    cv.Brush = TChartBrush{.Color = 0xFFFFFF, .Style = bsSolid};
    cv.Pen.Color = 0xFFFFFF;
  } else {
    SetKaiUriColor(Up);
    cv.Brush.Style = bsSolid;
    // The block is outlined in its fill colour, so the pen colour chosen for the swing is kept for
    // the two edge lines.
    const TColor pen = cv.Pen.Color;
    cv.Pen = TChartPen{.Color = cv.Brush.Color, .Style = psSolid, .Width = 1};
    cv.Rectangle(x0, a + 2, x1, b);
    cv.Pen.Color = pen;
    cv.Line(x0, a, x0, b);
    cv.Line(x1, a, x1, b);
  }
  // The arrowheads switch the brush to black, so the colour for the caption's background is saved
  // first.
  const TColor boxColor = cv.Brush.Color;
  // Both end bars count: bars 10 to 14 make 5.
  const int count = End - Start + 1;
  const QString t = count < 10 ? QStringLiteral(" %1 ").arg(count) : QStringLiteral("  %1  ").arg(count);
  const int th = C.TextH();
  // Leaves room for the cycle rulers above. With a text height of 12 and a pane starting at 100
  // the line lies at 144, while DrawTimeCycles puts its rulers at 117 and 119.
  const int y = 3 * th + a + 8;
  cv.Pen = TChartPen{.Color = clBlack, .Style = Dotted ? psDot : psSolid, .Width = 1};
  cv.Line(x0, y, x1, y);
  cv.Brush = TChartBrush{.Color = clBlack, .Style = bsSolid};
  cv.Pen.Style = psSolid;
  const std::array<QPoint, 3> left = {QPoint(x0, y), QPoint(x0 + 3, y - 3), QPoint(x0 + 3, y + 3)};
  cv.Polygon(left);
  // A block instead of an arrowhead marks the end that is still open.
  if (Dotted) {
    cv.Rectangle(x1 - 2, y - 3, x1, y + 3);
  } else {
    const std::array<QPoint, 3> right = {QPoint(x1, y), QPoint(x1 - 3, y - 3), QPoint(x1 - 3, y + 3)};
    cv.Polygon(right);
  }
  // Segments of three bars or fewer keep only the arrow; neither the count nor the volume is
  // written.
  if (End - Start <= 2) return;
  const int tw = cv.TextWidth(t);
  int tx = (x0 + x1 - tw) / 2;
  // If the caption does not fit an open segment, it starts just right of the segment's beginning.
  // Moving x1 to the chart's edge also gives the volume below that wider space; the arrow is
  // already drawn and does not change.
  if (Dotted && x1 < x0 + tw) {
    tx = x0 + 3;
    x1 = C.ChartRect().right();
  }
  cv.Brush = TChartBrush{.Color = boxColor, .Style = bsSolid};
  cv.RoundRect(tx, y - 7, tx + tw - 1, y + 7, 14, 14);
  cv.Brush.Style = bsClear;
  cv.Font.Color = clBlack;
  cv.TextOut(tx, y - C.TextH2(), t);
  // The volume of the segment, in thousands while it does not fit.
  double v = 0;
  if (End - Start + 1 >= 4)
    for (int i = std::max(Start, 0); i <= End && i < int(C.FDatas.size()); ++i) v += C.FDatas[size_t(i)].Dk.ToDouble();
  v *= C.FDkScale;
  QString s = v > 0 ? FormatFloat(QStringLiteral(",#"), v) : QString();
  // Each round drops three digits and marks them with a trailing comma: 1,234,567 becomes "1,234,"
  // and then "1,,". Digits are cut off, not rounded, and after three rounds the text is drawn even
  // if it is still too wide.
  for (int k = 1; k <= 3 && !s.isEmpty() && cv.TextWidth(s) > x1 - x0; ++k) {
    v = std::trunc(v / 1000);
    s = FormatFloat(QStringLiteral(",#"), v) + QString(k, QLatin1Char(','));
  }
  const int vy = y - C.TextH2() + th + 2;
  if (!s.isEmpty()) cv.TextOut((x0 + x1 - cv.TextWidth(s)) / 2, vy, s);
}

// Draws two rulers of bar counts from the start of one chosen swing, set A above and set B below.
// The caller makes sure that the pane's axis exists and that there are trends.
void TThumbPainter::DrawTimeCycles() {
  const TChartParam& p = TChartB::Param();
  bool beep = false;
  const int idx = ThumbClampTrendIndex(p.HgDp, int(C.FTrends.size()), beep);
  if (beep) WidgetLink().Beep();
  // Checked again after the clamp, because the record is read directly by this index.
  if (idx < 0 || idx >= int(C.FTrends.size())) return;
  const TTrendDataB& r = C.FTrends[size_t(idx)];
  TChartCanvas& cv = C.Canvas();
  const QRect rect = C.ChartRect();
  const int th = C.TextH();
  const int x0 = C.BarX(r.TrStart - C.FStartIndex);
  // The two rulers run one pixel above and below y, so their lines do not cover each other.
  const int y = th + C.FAxHg->IStartPos() + 6, ya = y - 1, yb = y + 1;
  cv.Brush.Style = bsClear;
  C.SetLinePen(139);
  cv.Pen.Width = 1;
  cv.Line(C.BottomAxis()->IStartPos(), y, x0, y);
  cv.Line(x0, ya, rect.right(), ya);
  DrawHgTicks(r.TrStart, 1, y, QString(), false, true);
  cv.Font.Color = cv.Pen.Color;
  cv.TextOut(rect.left() + 4, ya - th - 3, p.HgAS);
  C.SetLinePen(140);
  cv.Pen.Width = 1;
  cv.Line(x0, yb, rect.right(), yb);
  DrawHgTicks(r.TrStart, 1, ya, QString(), false, false);
  cv.Font.Color = cv.Pen.Color;
  cv.TextOut(rect.left() + 4, yb + 5, p.HgBS);
  // Unused entries need no test here, since DrawHgTicks ignores counts of zero or less.
  for (int k = 0; k < 10; ++k) {
    DrawHgTicks(r.TrStart, p.HgsA[size_t(k)], ya, p.HgAS, true, true);
    DrawHgTicks(r.TrStart, p.HgsB[size_t(k)], yb, p.HgBS, true, false);
  }
}

// Marks the bar that is Count bars from Bar, and with Both its mirror image to the left. Bar
// itself is number 1: from offset 20 a count of 9 gives 28 and 12.
void TThumbPainter::DrawHgTicks(int Bar, int Count, int Y, const QString& Caption, bool Both, bool Above) {
  if (Count <= 0) return;
  TChartCanvas& cv = C.Canvas();
  std::array<int, 2> offsets = {Bar - C.FStartIndex + Count - 1, Bar - C.FStartIndex - Count + 1};
  const int th = C.TextH();
  for (int k = 0; k < (Both ? 2 : 1); ++k) {
    const int off = offsets[size_t(k)];
    // Counts that run off either side of the axis leave no tick.
    if (!C.HasPoint(off)) continue;
    const int x = C.BarX(off);
    C.SetLinePen(Above ? 139 : 140);
    cv.Pen.Width = 1;
    cv.Line(x, Y, x, Above ? Y - 5 : Y + 5);
    cv.Brush.Style = bsClear;
    cv.Font.Color = cv.Pen.Color;
    cv.Font.Size = 9;
    const QString t = FormatFloat(QStringLiteral("0"), Count);
    const int tx = x - cv.TextWidth(t) / 2 + 1;
    // A number that would run into the ruler's caption on the left is left out, but its tick
    // stays.
    if (tx > C.ChartRect().left() + cv.TextWidth(Caption)) cv.TextOut(tx, Above ? Y - th - 5 : Y + 7, t);
  }
}

// Divides the range of the plotted points, not of the axes, into thirds both ways. For values from
// 900 to 1200 the horizontal lines lie at 1000 and 1100.
void TThumbPainter::DrawWatchThirds() {
  TChartSeries* s = C.FSrItems[117];
  // An empty series has no minimum or maximum to divide.
  if (!s || s->Count() == 0) return;
  TChartCanvas& cv = C.Canvas();
  cv.Pen = TChartPen{.Color = GetGridColor(), .Style = psDot, .Width = 1};
  cv.Brush.Style = bsClear;
  const QRect r = C.ChartRect();
  const Currency minY(s->MinYValue()), maxY(s->MaxYValue()), minX(s->XValues.MinValue()), maxX(s->XValues.MaxValue());
  for (int k = 1; k <= 2; ++k) {
    const int y = s->CalcYPosValue((minY + (maxY - minY) * Currency(k) / Currency(3)).ToDouble());
    cv.Line(r.left() + 1, y, r.right(), y);
    const int x = s->CalcXPosValue((minX + (maxX - minX) * Currency(k) / Currency(3)).ToDouble());
    cv.Line(x, r.top(), x, r.bottom());
  }
}

void TThumbPainter::DrawLatestPrices() {
  const int last = C.FLastIndex;
  const TDataRowB& r = C.FDatas[size_t(last)];
  // A single row is compared with itself, so the change comes out as zero.
  const Currency prevEd = C.FDatas[size_t(last > 0 ? last - 1 : last)].Ed;
  TChartCanvas& cv = C.Canvas();
  cv.Font.Size = 9;
  cv.Brush.Style = bsClear;
  QString fmt;
  C.PriceFmt(fmt);
  TColor diffColor = clBlack, rateColor = clBlack;
  const QString diff = ThumbDiffText(prevEd, r.Ed, fmt, diffColor);
  const QString rate = ThumbRateText(prevEd, r.Ed, rateColor);
  const auto price = [&fmt](Currency v) { return FormatFloat(fmt, v.ToDouble()); };
  const std::array<QString, 5> texts = {QStringLiteral("[%1] %2").arg(diff, rate),
                                        QStringLiteral("[終] %1 ").arg(price(r.Ed)),
                                        QStringLiteral("[安] %1 ").arg(price(r.Lo)),
                                        QStringLiteral("[高] %1 ").arg(price(r.Hi)),
                                        QStringLiteral("[始] %1 ").arg(price(r.St))};
  std::array<int, 5> widths{};
  // The font size has to be set before this, as the positions are computed from these widths.
  for (size_t k = 0; k < texts.size(); ++k) widths[k] = cv.TextWidth(texts[k]);
  const std::vector<int> lefts = ThumbLatestRow(widths, C.ChartRect().right());
  const int y = C.ChartRect().top() - cv.TextHeight(QStringLiteral("0")) - 1;
  // Runs over the positions returned and pairs them with the texts by index, so fewer positions
  // would drop texts from the end of the list.
  for (size_t k = 0; k < lefts.size(); ++k) {
    cv.Font.Color = k == 0 ? diffColor : clBlack;
    cv.TextOut(lefts[k], y, texts[k]);
  }
}
