// The fills between the lines of price-pane bands, channels and clouds, one
// bar step at a time in the background pass (the series lines are drawn
// over them later): envelopes with their labels at the cursor bar, the
// high/low average, ATR and high-low bands, the safe zone, the regression
// and trend channels, the Bollinger bands, the price-pane copies of
// oscillators in the colours of their seasons, the averaged-candle band
// and the two Ichimoku clouds.
//
// Channels and bands of more than four lines fill between their signal
// lines: of seven lines (+3σ, upper signal, +1σ, centre, -1σ, lower signal,
// -3σ) the second, third, fifth and sixth; of five lines the first, second,
// fourth and fifth.

#include <QPainter>
#include <algorithm>
#include <climits>
#include <cmath>
#include <span>
#include <utility>

#include "chartpaint/BarLoop.h"
#include "chartpaint/ChartPainting.h"
#include "chartpaint/PaintHelpers.h"
#include "chartpaint/marks/ColumnStep.h"
#include "components/numbers/NumberFormat.h"
#include "datastore/chartshared/BarMath.h"
#include "datastore/chartshared/ChartPens.h"
#include "platform/chart/ChartSeries.h"

namespace {

// One line of a fill: the series that carries it and its value on a bar.
struct TLine {
  const TChartSeries* (*Series)(const TChartA&);
  const Currency& (*Value)(const TData&);
};

#define LN1(field, value)                                            \
  TLine {                                                            \
    [](const TChartA& c) -> const TChartSeries* { return c.field; }, \
        [](const TData& d) -> const Currency& { return d.X().value; }    \
  }
#define LN(field, i, value)                                             \
  TLine {                                                               \
    [](const TChartA& c) -> const TChartSeries* { return c.field[i]; }, \
        [](const TData& d) -> const Currency& { return d.X().value; }       \
  }
// A line whose value lies in the record itself (computed over every bar).
#define LNW(field, i, value)                                            \
  TLine {                                                               \
    [](const TChartA& c) -> const TChartSeries* { return c.field[i]; }, \
        [](const TData& d) -> const Currency& { return d.value; }           \
  }

// A season fill of a price-pane copy: its line against its base line, in
// the season colours of its key item.
struct TSeasonRow {
  TChtItem Item;
  int (*From)(const TChartParam& p);  // the first bar filled
  TLine Line, Base;
  TChtItem Key;
  bool Positive;  // all four values must be above 0
};

// Filled on the bars after bar (expr); on every bar while (expr) is at least 1.
#define AFTER(expr) [](const TChartParam& p) { return (expr) + 1; }
#define ATLEAST1(expr) [](const TChartParam& p) { return (expr) >= 1 ? INT_MIN : INT_MAX; }
#define ALWAYS [](const TChartParam&) { return INT_MIN; }

const TSeasonRow SeasonRowsA[] = {
    {chiAv3U, ATLEAST1(p.Ave3), LN1(FLineSrAv3U, Av3U), LN1(SeriesAv3, Av3), chiAv3B, true},
    {chiAv2U, ATLEAST1(p.Ave2), LN1(FLineSrAv2U, Av2U), LN1(SeriesAv2, Av2), chiAv2B, true},
    {chiAv1U, ATLEAST1(p.Ave1), LN1(FLineSrAv1U, Av1U), LN1(SeriesAv1, Av1), chiAv1B, true},
    {chiAvGcU, ATLEAST1(std::max({p.Ave1, p.Ave2, p.Ave3})), LN(FLineSrAvGcU, 1, AvGcF), LN(FLineSrAvGcU, 2, AvGcU),
     chiAvGcB, false},
    {chiAvDcU, ATLEAST1(std::max({p.Ave1, p.Ave2, p.Ave3})), LN(FLineSrAvDcU, 1, AvDcF), LN(FLineSrAvDcU, 2, AvDcU),
     chiAvDcB, false},
    {chiCoU, AFTER(p.Cop1), LN(FLineSrCoU, 2, CoU), LN(FLineSrCoU, 1, CoBase), chiCo1, false},
    {chiSRocU, AFTER(p.SRoc3 + p.SRoc4), LN(FLineSrSRocU, 2, SRocU), LN(FLineSrSRocU, 1, SRocBase), chiSRoc1, false},
    {chiEldU, AFTER(p.Eld1), LN(FLineSrEldU, 2, EldU), LN(FLineSrEldU, 1, EldBase), chiEld, false},
    {chiEldU, AFTER(p.Eld1), LN(FLineSrEldU, 3, EldL), LN(FLineSrEldU, 1, EldBase), chiEld, false},
    {chiUoU, AFTER(p.UUo1 * 4), LN(FLineSrUoU, 2, UoU), LN(FLineSrUoU, 1, UoBase), chiUo1, false},
    {chiRU, AFTER(p.Rr1), LN(FLineSrRU, 2, RU), LN(FLineSrRU, 1, RBase), chiR1, false},
    {chiSto1U, AFTER(p.Sto1 + p.Sto2 + p.Sto3), LN(FLineSrStoU, 2, Sto1U), LN(FLineSrStoU, 1, StoBase), chiSto1, false},
    {chiSto2U, AFTER(p.Sto1 + p.Sto2 + p.Sto3), LN(FLineSrStoU, 3, Sto2U), LN(FLineSrStoU, 1, StoBase), chiSto2, false},
    {chiRci1U, AFTER(p.Rci2), LN(FLineSrRci1U, 2, Rci1U), LN(FLineSrRci1U, 1, RciBase), chiRCI1, false},
    {chiVd1U, AFTER(p.VDmiA1 + p.VDmiA2 + p.VDmiA3), LN(FLineSrVd1U, 2, Vd1U), LN(FLineSrVd1U, 1, Vd1Base), chiVd1,
     false},
    {chiRsi1U, AFTER(p.Rsi1), LN(FLineSrRsi1U, 2, Rsi1U), LN(FLineSrRsi1U, 1, Rsi1Base), chiRSI1, false},
    {chiRSIMU, AFTER(std::max(p.RsiMa, p.RsiMa1)), LN(FLineSrRSIMU, 1, RSIMU), LN(FLineSrRSIMU, 2, RsiMaDU), chiRSIMA,
     false},
    {chiPsycU, AFTER(p.Psy1), LN(FLineSrPsycU, 2, PsycU), LN(FLineSrPsycU, 1, PsycBase), chiPsyc, false},
};

// After the averaged-candle band.
const TSeasonRow SeasonRowsB[] = {
    {chiDmi1U, AFTER(std::max(p.Dmi10, p.Dmi11)), LN(FLineSrDmi1U, 2, Dmi1U), LN(FLineSrDmi1U, 1, DmiBase), chiDMI1,
     false},
    {chiMacBU, AFTER(p.MacB1 + p.MacB2 + 1), LN(FLineSrMacBU, 2, MacBU), LNW(FLineSrMacBU, 1, MacBMid), chiMACB, false},
    {chiMacdU, AFTER(p.Macd1 + p.Macd2 + 1), LN(FLineSrMacdU, 2, MacdU), LNW(FLineSrMacdU, 1, MacdMid), chiMACD, false},
};

// A band of four lines filled in three stretches.
struct TFourLines {
  TChtItem Item;
  int (*From)(const TChartParam& p);  // the first bar filled
  TLine Lines[4];
  int (*Rule)(const TChartParam& p);  // swaps the outer bands when 2 or more
  int Top, Middle, Bottom;            // bands
};

const TFourLines FourLineRows[] = {
    {chiSenkB,
     ALWAYS,
     {LN(FLineSrSenkB, 2, SenkB[1]), LN(FLineSrSenkB, 3, SenkB[2]), LN(FLineSrSenkB, 5, SenkB[4]),
      LN(FLineSrSenkB, 6, SenkB[5])},
     [](const TChartParam& p) { return p.SeBGJ; },
     14,
     15,
     16},
    {chiSenkA,
     ALWAYS,
     {LN(FLineSrSenkA, 2, SenkA[1]), LN(FLineSrSenkA, 3, SenkA[2]), LN(FLineSrSenkA, 5, SenkA[4]),
      LN(FLineSrSenkA, 6, SenkA[5])},
     [](const TChartParam& p) { return p.SeAGJ; },
     11,
     12,
     13},
    {chiTreSk,
     ALWAYS,
     {LN(FLineSrTreSk, 1, TreSk[0]), LN(FLineSrTreSk, 2, TreSk[1]), LN(FLineSrTreSk, 4, TreSk[3]),
      LN(FLineSrTreSk, 5, TreSk[4])},
     [](const TChartParam&) { return 0; },
     20,
     21,
     22},
    {chiBoB,
     AFTER(p.BoriB1 + 1),
     {LN(FLineSrBoB, 1, BoBUpSim), LN(FLineSrBoB, 2, BoBUp1), LN(FLineSrBoB, 4, BoBLo1), LN(FLineSrBoB, 5, BoBLoSim)},
     [](const TChartParam& p) { return p.BoBGJ; },
     53,
     54,
     55},
    {chiBoA,
     AFTER(p.BoriA1 + 1),
     {LN(FLineSrBoA, 2, BoAUpSim), LN(FLineSrBoA, 3, BoAUp1), LN(FLineSrBoA, 5, BoALo1), LN(FLineSrBoA, 6, BoALoSim)},
     [](const TChartParam& p) { return p.BoAGJ; },
     17,
     18,
     19},
};

// Bands and pens of the three envelopes (average 1, 2, 3).
struct TEnvelopeRow {
  TChtItem Item;
  int InnerBand, BuyBand, SellBand;
  int InnerBuyPen, InnerSellPen, OuterBuyPen, OuterSellPen;
};
constexpr TEnvelopeRow EnvelopeRows[3] = {
    {chiAv1E, 3, 4, 2, 7, 9, 8, 10},
    {chiAv2E, 6, 7, 5, 14, 16, 15, 17},
    {chiAv3E, 9, 10, 8, 21, 23, 22, 24},
};

// Average x (1 + APct / ADiv), rounded to the nearest in fixed point.
Currency EnvelopeLine(Currency AAv, Currency APct, int ADiv) { return AAv + AAv * APct / Currency(ADiv); }

}  // namespace

// ---- the fill primitives

void TBarPhases::FillBand(const TChartSeries* S1, const TChartSeries* S2, bool ANoCheck, int ABand, Currency A0,
                          Currency A1, Currency B0, Currency B1) {
  if (!ANoCheck && ((!Positive(A0) && !Positive(B0)) || (!Positive(A1) && !Positive(B1)))) return;
  if (!S1 || !S2) return;
  Cv.Pen.Style = psClear;
  P.SetChartBand(ABand);
  // A step between bars on one pixel column fills no pixel (its quad has no
  // area, and the canvas draws nothing for it): on a long chart most steps.
  if (L.X == L.PrevX) return;
  const int a0 = SeriesY(S1, A0), a1 = SeriesY(S1, A1), b1 = SeriesY(S2, B1), b0 = SeriesY(S2, B0);
  if (L.X == L.PrevX + 1 && FillColumnStep(a0, a1, b0, b1)) return;
  const QPoint quad[] = {{L.PrevX, a0}, {L.X, a1}, {L.X, b1}, {L.PrevX, b0}};
  FlushColumns();
  Cv.Polygon(quad);
}

bool TBarPhases::FillColumnStep(int A0, int A1, int B0, int B1) {
  if (Cv.Brush.Style != bsSolid || Cv.Pen.Drawn() || !PlainPainter({A0, A1, B0, B1})) return false;
  int top = 0, bottom = 0;
  if (!ColumnStepRows(A0, A1, B0, B1, top, bottom)) return false;
  FillColumn(L.PrevX, top, bottom, Cv.Brush.Color);
  return true;
}

void TBarPhases::FillColumn(int AX, int ATop, int ABottom, TColor AColor) {
  // An empty fill paints nothing and takes no pen.
  if (ABottom <= ATop) return;
  if (L.Batch && Cv.Pen.Mode == pmCopy) {
    if (L.ColumnCount == int(L.Columns.size())) FlushColumns();
    L.Columns[size_t(L.ColumnCount++)] = {AX, ATop, ABottom, AColor};
    L.ColumnPen = Cv.Pen;
    return;
  }
  FlushColumns();
  const TChartBrush brush = Cv.Brush;
  Cv.Brush = TChartBrush{.Color = AColor, .Style = bsSolid};
  Cv.FillRect(AX, ATop, AX + 1, ABottom);
  Cv.Brush = brush;
}

void TBarPhases::FlushColumns() {
  // Every kept fill is an opaque copy of its colour over the same clip (a
  // clip change or any other drawing flushes first), so a pixel ends in the
  // colour of the last fill over it: each column's fills are painted from
  // the last back to the first, each only where no later one covers it,
  // with the pen the last fill was painted with (the painter holds that pen
  // afterwards, as after the fills one by one).
  const int n = L.ColumnCount;
  if (n == 0) return;
  L.ColumnCount = 0;
  const TChartPen pen = Cv.Pen;
  const TChartBrush brush = Cv.Brush;
  Cv.Pen = L.ColumnPen;
  const auto fill = [this](int AX, int ATop, int ABottom, TColor AColor) {
    Cv.Brush = TChartBrush{.Color = AColor, .Style = bsSolid};
    Cv.FillRect(AX, ATop, AX + 1, ABottom);
  };
  // The rows [first, second) the later fills of the column cover, in order
  // and apart.
  std::array<std::pair<int, int>, std::tuple_size_v<decltype(L.Columns)>> covered;
  for (int k = 0; k < n; ++k) {
    const int x = L.Columns[size_t(k)].X;
    bool done = false;
    for (int j = 0; j < k && !done; ++j) done = L.Columns[size_t(j)].X == x;
    if (done) continue;  // the column was painted with its first fill
    int m = 0;
    for (int j = n - 1; j >= k; --j) {
      const TBarLoop::TColumnFill& f = L.Columns[size_t(j)];
      if (f.X != x) continue;
      int row = f.Top;
      for (int c = 0; c < m && row < f.Bottom; ++c) {
        const auto [top, bottom] = covered[size_t(c)];
        if (bottom <= row) continue;
        if (top >= f.Bottom) break;
        if (top > row) fill(x, row, top, f.Color);
        row = bottom;
      }
      if (row < f.Bottom) fill(x, row, f.Bottom, f.Color);
      // The fill joins the covered rows, merged with those it meets.
      int i = 0;
      while (i < m && covered[size_t(i)].second < f.Top) ++i;
      int e = i, top = f.Top, bottom = f.Bottom;
      for (; e < m && covered[size_t(e)].first <= f.Bottom; ++e) {
        top = std::min(top, covered[size_t(e)].first);
        bottom = std::max(bottom, covered[size_t(e)].second);
      }
      if (e == i) {
        std::move_backward(covered.begin() + i, covered.begin() + m, covered.begin() + m + 1);
        ++m;
      } else {
        std::move(covered.begin() + e, covered.begin() + m, covered.begin() + i + 1);
        m -= e - i - 1;
      }
      covered[size_t(i)] = {top, bottom};
    }
  }
  Cv.Pen = pen;
  Cv.Brush = brush;
}

bool TBarPhases::PlainPainter(std::initializer_list<int> AYs) const {
  constexpr int Near = 8192;
  if (L.PlainState < 0) {
    // Asked once a loop: no phase sets a hint or a transform.
    const QPainter* painter = Cv.PainterState();
    bool plain = painter && !painter->testRenderHint(QPainter::Antialiasing);
    // A whole-pixel shift (a child widget's place in its window) moves both
    // alike; a scale or a device pixel ratio does not.
    if (plain) {
      const QTransform& t = painter->deviceTransform();
      plain = t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) && t.dy() == std::floor(t.dy());
    }
    L.PlainState = plain ? 1 : 0;
  }
  if (L.PlainState == 0) return false;
  for (int y : AYs)
    if (y < -Near || y > Near) return false;
  return true;
}

void TBarPhases::Line(int X1, int Y1, int X2, int Y2) {
  const TChartPen& pen = Cv.Pen;
  if ((X2 != X1 && X2 != X1 + 1) || !pen.Drawn() || pen.Style != psSolid || pen.SmallDots || pen.Width != 1 ||
      pen.Mode != pmCopy || !PlainPainter({Y1, Y2})) {
    FlushColumns();
    Cv.Line(X1, Y1, X2, Y2);
    return;
  }
  int top = 0, bottom = 0, top2 = 0, bottom2 = 0;
  if (X2 == X1)
    ColumnLineRows(Y1, Y2, top, bottom);
  else
    StepLineRows(Y1, Y2, top, bottom, top2, bottom2);
  FillColumn(X1, top, bottom, pen.Color);
  FillColumn(X1 + 1, top2, bottom2, pen.Color);
  Cv.MoveTo(X2, Y2);
}

void TBarPhases::FillTriangle(QPoint A, QPoint B, QPoint D, int ABand) {
  Cv.Pen.Style = psClear;
  P.SetChartBand(ABand);
  const QPoint tri[] = {A, B, D};
  FlushColumns();
  Cv.Polygon(tri);
}

void TBarPhases::FillCrossBand(const TChartSeries* S1, const TChartSeries* S2, bool ANoCheck, int ABand2Top,
                               int ABand1Top, Currency A0, Currency A1, Currency B0, Currency B1) {
  if (!S1 || !S2) return;
  const int ya0 = SeriesY(S1, A0), ya1 = SeriesY(S1, A1), yb0 = SeriesY(S2, B0), yb1 = SeriesY(S2, B1);
  if (yb0 >= ya0 - 2 && yb1 >= ya1 - 2) {
    FillBand(S1, S2, ANoCheck, ABand1Top, A0, A1, B0, B1);
    return;
  }
  if (ya0 >= yb0 - 2 && ya1 >= yb1 - 2) {
    FillBand(S1, S2, ANoCheck, ABand2Top, A0, A1, B0, B1);
    return;
  }
  // The lines cross between the bars: find the first column where the
  // order has turned.
  const bool firstTop = ya0 < yb0;
  QPoint cross((L.PrevX + L.X) / 2, SeriesY(S1, GetCrossValue(A0, A1, B0, B1)));
  const int span = L.X - L.PrevX;
  for (int x = L.PrevX + 1; span > 0 && x <= L.X; ++x) {
    const double t = double(x - L.PrevX) / span;
    const int ya = int(std::lround(ya0 + (ya1 - ya0) * t));
    const int yb = int(std::lround(yb0 + (yb1 - yb0) * t));
    if (firstTop ? ya >= yb : yb >= ya) {
      cross = QPoint(x, int(std::lround((ya + yb) / 2.0)));
      break;
    }
  }
  FillTriangle({L.PrevX, yb0}, cross, {L.PrevX, ya0}, firstTop ? ABand1Top : ABand2Top);
  FillTriangle({L.X, yb1}, {L.X, ya1}, cross, firstTop ? ABand2Top : ABand1Top);
}

void TBarPhases::FillSeasonBand(const TChartSeries* S1, const TChartSeries* S2, bool APositive, TChtItem AKey,
                                Currency A0, Currency A1, Currency B0, Currency B1) {
  const auto& seasons = P.ItemSeasons;
  if (seasons.empty()) return;
  if (APositive && !(Positive(A0) && Positive(A1) && Positive(B0) && Positive(B1))) return;
  const TChartPainting::TItemSeason* before = nullptr;
  for (const TChartPainting::TItemSeason& s : seasons) {
    if (s.Item != AKey) continue;
    if (L.I >= s.First && L.I <= s.Last) {
      // The step into a season's first bar still belongs to the season
      // before it.
      const int kind = (L.I == s.First && before) ? before->Kind : s.Kind;
      const int band = 43 + kind;
      FillCrossBand(S1, S2, true, band, band, A0, A1, B0, B1);
      return;
    }
    before = &s;
  }
}

void TBarPhases::DrawLineStep(const TChartSeries* S, int APen, Currency APrev, Currency ACur) {
  if (!S || !Positive(APrev) || !Positive(ACur)) return;
  C.SetLinePen(APen);
  Line(L.PrevX, SeriesY(S, APrev), L.X, SeriesY(S, ACur));
}

void TBarPhases::DrawEnvelope(int AN, Currency ASell, Currency ABuy, Currency AAv, Currency APrevAv) {
  const TEnvelopeRow& row = EnvelopeRows[AN - 1];
  const TChartSeries* s = AN == 1 ? C.SeriesAv1 : (AN == 2 ? C.SeriesAv2 : C.SeriesAv3);
  if (!s) return;
  const int paneRight = L.Main.right() + 1, paneBottom = L.Main.bottom() + 1;
  const bool labels = L.EnvLabels && L.I == C.CursorIdx;
  // The step is painted in the price pane's clip, which the bar holds: the
  // labels' clip reaches to the chart's right edge. A step without labels
  // whose fills (up to its column) and lines (half their width beyond it)
  // end left of the pane's edge paints the same pixels in either, and keeps
  // the pane's clip.
  int reach = 0;
  for (int pen : {row.InnerBuyPen, row.InnerSellPen, row.OuterBuyPen, row.OuterSellPen})
    if (pen >= 0 && pen < LinePenCount) reach = std::max(reach, LinePens[size_t(pen)].Width);
  const bool wide = L.EnvLabels && (labels || !P.KeepPaneClip || std::max(L.X, L.PrevX) + reach + 2 > L.Main.right());
  if (wide) {
    // A clip set replaces the one before, so no unclip is needed first.
    FlushColumns();
    Cv.ClipRectangle(L.Main.left(), L.Main.top(), L.Chart.right() + 1, paneBottom);
  }
  const Currency innerBuy = EnvelopeLine(AAv, ABuy, 200), innerBuy0 = EnvelopeLine(APrevAv, ABuy, 200);
  const Currency innerSell = EnvelopeLine(AAv, ASell, 200), innerSell0 = EnvelopeLine(APrevAv, ASell, 200);
  FillBand(s, s, false, row.InnerBand, innerBuy0, innerBuy, innerSell0, innerSell);
  const int th = P.GetTextH();
  QString value, text;
  const auto rightText = [&](TColor AColor, int AY, const QString& AText) {
    FlushColumns();
    Cv.Brush.Style = bsClear;
    Cv.Font.Color = AColor;
    P.TextOut(L.Chart.right() - Cv.TextWidth(AText), AY, AText);
  };
  const auto avLabel = [&] {
    QString name;
    C.GetAvName(AN, 6, name);
    P.PriceToStr(0, false, value, AAv);
    rightText(clBlack, SeriesY(s, AAv) - th / 2, QStringLiteral("<%1 %2>").arg(name, value));
  };
  const auto pctLabel = [&](Currency APct, Currency AValue, TColor AColor, int AY) {
    P.PriceToStr(0, false, value, AValue);
    text = QLatin1Char('<') + FormatFloat(QStringLiteral("0.00%"), APct.ToDouble()) + QLatin1Char(' ') + value +
           QLatin1Char('>');
    rightText(AColor, AY, text);
  };
  if (ABuy != Currency()) {
    const Currency outer = EnvelopeLine(AAv, ABuy, 100), outer0 = EnvelopeLine(APrevAv, ABuy, 100);
    FillBand(s, s, false, row.BuyBand, outer0, outer, innerBuy0, innerBuy);
    DrawLineStep(s, row.OuterBuyPen, outer0, outer);
    if (labels && Positive(outer)) {
      avLabel();
      const int yb = std::min(SeriesY(s, outer) - th / 2, paneBottom - th);
      pctLabel(ABuy, outer, clRed, yb);
      pctLabel(ABuy / Currency(2), innerBuy, clRed, std::min(SeriesY(s, innerBuy) - th / 2, yb - th));
    }
  }
  if (ASell != Currency()) {
    const Currency outer = EnvelopeLine(AAv, ASell, 100), outer0 = EnvelopeLine(APrevAv, ASell, 100);
    FillBand(s, s, false, row.SellBand, outer0, outer, innerSell0, innerSell);
    DrawLineStep(s, row.OuterSellPen, outer0, outer);
    if (labels && Positive(outer)) {
      if (ABuy == Currency()) avLabel();
      const int ys = std::max(SeriesY(s, outer) - th / 2, L.Main.top());
      pctLabel(ASell, outer, clBlue, ys);
      pctLabel(ASell / Currency(2), innerSell, clBlue, std::max(SeriesY(s, innerSell) - th / 2, ys + th));
    }
  }
  DrawLineStep(s, row.InnerBuyPen, innerBuy0, innerBuy);
  DrawLineStep(s, row.InnerSellPen, innerSell0, innerSell);
  // The later fills of the bar stay inside the price pane.
  if (!wide) return;
  FlushColumns();
  Cv.ClipRectangle(L.Main.left(), L.Main.top(), paneRight, paneBottom);
}

// ---- the fills of one bar step, in their order

namespace {

enum TBandKind : uint8_t { bkEnvelope, bkPair, bkHighLow, bkElderZone, bkSeason, bkCandleBand, bkCloud };

// The place of a line's value: its accessor reads a field at a fixed offset
// of a bar's indicator block, or (InRecord) of the bar's record itself, the
// same in every bar.
constexpr uint32_t InRecord = uint32_t(1) << 31;
uint32_t OffsetOf(const TLine& ALine) {
  static const TData probe{};
  const char* at = reinterpret_cast<const char*>(&ALine.Value(probe));
  const char* record = reinterpret_cast<const char*>(&probe);
  if (at >= record && at < record + sizeof(TData)) return uint32_t(at - record) | InRecord;
  return uint32_t(at - reinterpret_cast<const char*>(&probe.X()));
}

Currency At(const TData& ABar, uint32_t AOffset) {
  const char* base = AOffset & InRecord ? reinterpret_cast<const char*>(&ABar) : reinterpret_cast<const char*>(&ABar.X());
  return *reinterpret_cast<const Currency*>(base + (AOffset & ~InRecord));
}

}  // namespace

void TBarPhases::TakeBandSteps() {
  // Items, parameters and series stay put while the loop runs: which fills
  // are on, from which bar, between which series and values, is worked out
  // once here, and each bar walks only the fills that are on.
  const TChartParam& p = *P.P.Param;
  L.BandStepCount = 0;
  const auto add = [&](TBarLoop::TBandStep AStep) {
    if (L.BandStepCount < int(L.BandSteps.size())) L.BandSteps[size_t(L.BandStepCount++)] = AStep;
  };
  const auto line = [&](uint8_t AKind, int AFrom, const TLine& A, const TLine& B, int ABand) {
    add({.Kind = AKind,
         .From = AFrom,
         .Band = ABand,
         .S1 = A.Series(C),
         .S2 = B.Series(C),
         .A = OffsetOf(A),
         .B = OffsetOf(B)});
  };

  for (int n = 3; n >= 1; --n)
    if (C.IsItem(EnvelopeRows[n - 1].Item)) add({.Kind = bkEnvelope, .From = INT_MIN, .Band = n});

  if (C.IsItem(chiAv3HL) && p.Ave3 >= 1)
    line(bkPair, INT_MIN, LN(FLineSrAv3HL, 1, Av3H), LN(FLineSrAv3HL, 2, Av3L), 26);
  if (C.IsItem(chiAv2HL) && p.Ave2 >= 1)
    line(bkPair, INT_MIN, LN(FLineSrAv2HL, 1, Av2H), LN(FLineSrAv2HL, 2, Av2L), 25);
  if (C.IsItem(chiAv1HL) && p.Ave1 >= 1)
    line(bkPair, INT_MIN, LN(FLineSrAv1HL, 1, Av1H), LN(FLineSrAv1HL, 2, Av1L), 24);

  if (C.IsItem(chiAtrB)) {
    const int from = std::max(p.Atr1, p.Atr2) + 1;
    const TLine up = LN(FLineSrAtrB, 1, AtrBUp), upMid = LN(FLineSrAtrB, 2, AtrBUpMid);
    const TLine loMid = LN(FLineSrAtrB, 4, AtrBLoMid), lo = LN(FLineSrAtrB, 5, AtrBLo);
    line(bkPair, from, up, upMid, p.AtrGJ == 0 ? 70 : 72);
    line(bkPair, from, upMid, loMid, 71);
    line(bkPair, from, loMid, lo, p.AtrGJ == 0 ? 72 : 70);
  }

  // The high-low band of whichever side is shown (its lines carry that side).
  const bool hlk = C.IsItem(chiHLk), hlu = C.IsItem(chiHLu);
  if (hlk || hlu)
    add({.Kind = bkHighLow,
         .Flags = uint8_t((hlk ? 1 : 0) | (hlu ? 2 : 0)),
         .From = INT_MIN,
         .Band = 23,
         .S1 = C.FLineSrHL[1],
         .S2 = C.FLineSrHL[3]});

  if (C.IsItem(chiEldSz)) line(bkElderZone, INT_MIN, LN(FLineSrEldSz, 1, EldSzKMin), LN(FLineSrEldSz, 3, EldSzUMax), 0);

  for (const TFourLines& r : FourLineRows) {
    if (!C.IsItem(r.Item)) continue;
    const int from = r.From(p);
    const bool swap = r.Rule(p) >= 2;
    line(bkPair, from, r.Lines[0], r.Lines[1], swap ? r.Bottom : r.Top);
    line(bkPair, from, r.Lines[1], r.Lines[2], r.Middle);
    line(bkPair, from, r.Lines[2], r.Lines[3], swap ? r.Top : r.Bottom);
  }

  const auto seasons = [&](std::span<const TSeasonRow> ARows) {
    for (const TSeasonRow& r : ARows) {
      if (!C.IsItem(r.Item)) continue;
      TBarLoop::TBandStep step{.Kind = bkSeason,
                               .Flags = uint8_t(r.Positive ? 1 : 0),
                               .Key = r.Key,
                               .From = r.From(p),
                               .S1 = r.Line.Series(C),
                               .S2 = r.Base.Series(C),
                               .A = OffsetOf(r.Line),
                               .B = OffsetOf(r.Base)};
      add(step);
    }
  };
  seasons(SeasonRowsA);
  if (C.IsItem(chiCaAvU) && p.CanAvS >= 1 && p.CanAvS <= 9) {
    // The chosen candle average's fields: the first record's, that many records on.
    const uint32_t chosen = uint32_t(sizeof(TCaAvRec) * size_t(p.CanAvS));
    add({.Kind = bkCandleBand,
         .From = INT_MIN,
         .S1 = C.FLineSrCaAvU[1],
         .S2 = C.FLineSrCaAvU[2],
         .A = OffsetOf(LN(FLineSrCaAvU, 1, CaAv[0].Op)) + chosen,
         .B = OffsetOf(LN(FLineSrCaAvU, 2, CaAv[0].Ed)) + chosen});
  }
  seasons(SeasonRowsB);

  if (C.IsItem(chiIchi2))
    add({.Kind = bkCloud,
         .From = INT_MIN,
         .Band = 31,
         .Band2 = 30,
         .S1 = C.FLineSrIchi2[3],
         .S2 = C.FLineSrIchi2[4],
         .A = OffsetOf(LN(FLineSrIchi2, 3, Ichi2SkA)),
         .B = OffsetOf(LN(FLineSrIchi2, 4, Ichi2SkB))});
  if (C.IsItem(chiIchi))
    add({.Kind = bkCloud,
         .From = INT_MIN,
         .Band = 1,
         .Band2 = 0,
         .S1 = C.FLineSrIchi[3],
         .S2 = C.FLineSrIchi[4],
         .A = OffsetOf(LN(FLineSrIchi, 3, IchiSkA)),
         .B = OffsetOf(LN(FLineSrIchi, 4, IchiSkB))});
  L.BandsOn = L.BandStepCount > 0;
}

void TBarPhases::BandFills() {
  // The fills' column rows are kept while the painter copies opaque colours
  // as they are (a translucent or combining painter takes them one by one).
  const QPainter* painter = Cv.PainterState();
  L.Batch = P.BatchBandColumns && painter && painter->opacity() >= 1.0 &&
            painter->compositionMode() == QPainter::CompositionMode_SourceOver;
  const TSimThRec& th = *P.P.Ths;
  const TData& b = *L.Bar;
  const TDataIdx& bX = b.X();
  const TData& a = *L.Prev;
  const TDataIdx& aX = a.X();
  const int bar = L.I;
  for (int k = 0; k < L.BandStepCount; ++k) {
    const TBarLoop::TBandStep& s = L.BandSteps[size_t(k)];
    if (bar < s.From) continue;
    switch (s.Kind) {
      case bkEnvelope:
        if (s.Band == 3)
          DrawEnvelope(3, th.SimAv3u, th.SimAv3k, bX.Av3, aX.Av3);
        else if (s.Band == 2)
          DrawEnvelope(2, th.SimAv2u, th.SimAv2k, bX.Av2, aX.Av2);
        else
          DrawEnvelope(1, th.SimAv1u, th.SimAv1k, bX.Av1, aX.Av1);
        break;
      case bkPair:
        FillBand(s.S1, s.S2, false, s.Band, At(a, s.A), At(b, s.A), At(a, s.B), At(b, s.B));
        break;
      case bkHighLow:
        if ((s.Flags & 1) && Positive(aX.HLBndH1) && Positive(aX.HLBndL1))
          FillBand(s.S1, s.S2, false, s.Band, aX.HLBndH1, bX.HLBndH1, aX.HLBndL1, bX.HLBndL1);
        else if ((s.Flags & 2) && Positive(aX.HLBndH2) && Positive(aX.HLBndL2))
          FillBand(s.S1, s.S2, false, s.Band, aX.HLBndH2, bX.HLBndH2, aX.HLBndL2, bX.HLBndL2);
        break;
      case bkElderZone:
        if (Positive(aX.EldSzKMin) && Positive(aX.EldSzUMax))
          FillBand(s.S1, s.S2, false, aX.EldSzUp ? 68 : 69, aX.EldSzKMin, bX.EldSzKMin, aX.EldSzUMax, bX.EldSzUMax);
        break;
      case bkSeason:
        FillSeasonBand(s.S1, s.S2, s.Flags & 1, s.Key, At(a, s.A), At(b, s.A), At(a, s.B), At(b, s.B));
        break;
      case bkCandleBand:
        FillCrossBand(s.S1, s.S2, false, 64, 65, At(a, s.A), At(b, s.A), At(a, s.B), At(b, s.B));
        break;
      case bkCloud: {
        const Currency a0 = At(a, s.A), a1 = At(b, s.A), b0 = At(a, s.B), b1 = At(b, s.B);
        if (Positive(a0) && Positive(b0) && Positive(a1) && Positive(b1))
          FillCrossBand(s.S1, s.S2, false, s.Band, s.Band2, a0, a1, b0, b1);
        break;
      }
      default:
        break;
    }
  }
  FlushColumns();
  L.Batch = false;
}

#undef LN1
#undef LNW
#undef LN
#undef AFTER
#undef ATLEAST1
