// What lies under the series but over the axes: the last-value levels of the
// special charts, the cursor column, the last-price, comparison and pointer
// tags, and the chart's own candles, which the price series leaves to the
// painting.

#include <QRect>
#include <algorithm>
#include <cmath>
#include <optional>

#include "chartpaint/BarLoop.h"
#include "chartpaint/ChartPainting.h"
#include "chartpaint/MainCandleChart.h"
#include "chartpaint/PaintHelpers.h"
#include "components/numbers/MoneyMath.h"
#include "components/numbers/NumberFormat.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartshared/CandleDrawing.h"
#include "datastore/chartshared/ChartPens.h"
#include "datastore/chartshared/ChartTexts.h"
#include "datastore/chartshared/ColorPresets.h"
#include "datastore/chartshared/ValueFormats.h"

namespace {

// Every channel minus N, kept in 0..255; a negative N lightens.
TColor Shade(TColor c, int n) {
  // The mask keeps one channel and the clamp stops it from spilling into the next: 200 with n -96
  // would be 296 and becomes 255.
  const auto ch = [n](TColor v) { return TColor(std::clamp(int(v & 0xFF) - n, 0, 255)); };
  return ch(c) | (ch(c >> 8) << 8) | (ch(c >> 16) << 16);
}

// The kinds of current element: the special charts, then the cursor bar of
// the time series (on the comparison cursor bar; without a comparison
// price).
enum { kNone, kPF, kKagi, kRenko, kSinNe, kPtCan, kSedai, kTime, kCmpBar, kNoCmp };

}  // namespace

// The test goes through PointerHolds so that its answer is recorded and can be compared when the
// pointer moves.
bool TChartPainting::PointerInChart(QPoint& APos) {
  return ReadPointer(APos) && PointerHolds(APos, [this](QPoint p) { return C.InChartRect(p.x(), p.y()); });
}

// Returns the pointer without recording how it is used; callers follow up with PointerHolds or
// PointerExact.
bool TChartPainting::ReadPointer(QPoint& APos) {
  if (!Host) return false;
  if (Host->PointerPos(APos)) return true;
  // Whether the place is known is an answer of its own.
  PointerExact();
  return false;
}

// The test is stored and run again later by SameFor, so whatever it captures must still be valid
// after the paint. It is evaluated before it is moved into the list.
bool TChartPainting::PointerHolds(QPoint APos, std::function<bool(QPoint)> ATest) {
  const bool answer = ATest(APos);
  PointerUse.Tests.push_back({std::move(ATest), answer});
  return answer;
}

// Tells whether the recorded tests would turn out the same at another place. An exact use makes
// this false at once; a paint that did not ask about the pointer gives true for any place.
bool TChartPainting::TPointerUse::SameFor(QPoint APos) const {
  if (Exact) return false;
  for (const TTest& t : Tests)
    if (t.Holds(APos) != t.Answer) return false;
  return true;
}

// Returns false when a drag in progress cuts the painting short, and true once the overlays and
// candles are done. The pivot panel is laid out before that test, so its place is up to date
// either way.
bool TChartPainting::PaintSeriesOverlays() {
  const TChartParam& prm = C.GetParam();
  LayoutPivotPanel();
  Step(1810);
  // While a pane or panel splitter is dragged only the drag's outline moves.
  if (Host) {
    const int mode = Host->MouseMode();
    if (mode >= 5 && mode <= 7) return false;
  }
  SetPFMarkSize();
  DrawPivotPanel();
  // 0 means that no last-price tag stands yet; the comparison tag further down gives way to a tag
  // recorded here.
  LastPriceTagY = 0;

  if (!(Host && Host->SplitterCursorShown())) {
    Step(1820);
    TChartCanvas& c = Canvas();
    c.Brush.Style = bsSolid;
    SetPenBrush(clBlack, 0);
    const QRect r = C.ChartRect();
    // The pointer is read where the paint needs it: a paint that does not
    // leaves pointer moves without a repaint.
    QPoint mouse;
    // Filled at the first call of inChart and reused, so one paint asks at most once. The variable
    // mouse holds a position only after that call has answered true.
    std::optional<bool> pointerIn;
    const auto inChart = [&] {
      if (!pointerIn) pointerIn = PointerInChart(mouse);
      return *pointerIn;
    };

    // The comparison code's cursor bar.
    const bool exCd = C.IsItem(chiExCd) && prm.ExCdD1 >= 1;
    if (exCd && C.InDspRange(C.ExCdIdx)) {
      c.Pen.Color = LinePens[96].Color;
      c.Pen.Width = 2;
      const int x = C.GetXPos(C.ExCdIdx - C.SIndex);
      c.Line(x, r.top() + 1, x, r.bottom() - 1);
      c.Pen.Width = 1;
    }

    // Last-value levels of the special panes.
    if (C.InDspRange(C.LastIdx)) {
      const TData& last = C.Datas[size_t(C.LastIdx)];
      const auto caAv = [&](int v, const TChartAxis* axis) {
        if (v < 1 || v > 9 || !axis) return;
        const TCaAvRec& a = last.X().CaAv[size_t(v)];
        // The level is the middle of the averaged candle's body, and the zero passed along means
        // that there is no reversal line.
        DrawLastLevels(axis, a.Op <= a.Ed ? 1 : -1, (a.Op + a.Ed) / 2, Currency());
      };
      if (C.IsItem(chiCanAv) && prm.CanAvD) caAv(1, C.LeftAxis());
      if (C.IsItem(chiCaAvC) && prm.CanAvD) caAv(prm.CanAvS, C.FAxis(chiCaAvC));
      if (C.IsItem(chiSinNC) && prm.SinAsD && C.FAxis(chiSinNC) && !C.SinNes.empty()) {
        const int dir = last.X().SinNeCnt;
        const TSinNeData& e = C.SinNes.back();
        // A falling element turns at its high mark, a rising one at its low mark.
        DrawLastLevels(C.FAxis(chiSinNC), dir, last.X().SinNeEd, dir < 0 ? e.HighMark : e.LowMark);
      }
      if (C.IsItem(chiRenkC) && prm.RenkoD && C.FAxis(chiRenkC)) {
        const Currency v = last.X().RenkoEd;
        // Reversal takes two brick sizes against the direction: a rising brick ending at 1000 with
        // size 10 turns at 980.
        const Currency rev = v + C.GetRenkoSize() * 2 * (last.X().RenkoCnt >= 0 ? -1 : 1);
        DrawLastLevels(C.FAxis(chiRenkC), last.X().RenkoCnt, v, rev);
      }
      if (C.IsPFCShown(true) && prm.PandFD) {
        const Currency v = last.X().PfEd;
        // One box more than the PandF1 setting: a rising column at 100 with box size 1 and PandF1
        // 3 turns at 96.
        const Currency rev = v + C.GetPFBoxSize() * (prm.PandF1 + 1) * (last.X().PfCnt >= 0 ? -1 : 1);
        DrawLastLevels(C.FAxisPFC, last.X().PfCnt, v, rev);
      }
      if (C.IsItem(chiKagiC) && prm.KagiD && C.FAxis(chiKagiC) && !C.Kagis.empty()) {
        const Currency b = C.Kagis.back().End;
        // The reversal is a percentage of the last end. With an end of 200 and Kagi1 5 it is 210
        // for a count below 1 and 190 otherwise.
        const Currency rev = last.X().KagiCnt < 1 ? b * (100 + prm.Kagi1) / 100 : b * (100 - prm.Kagi1) / 100;
        DrawLastLevels(C.FAxis(chiKagiC), last.X().KagiCnt, b, rev);
      }
    }

    DrawPtCanOpenLevel();
    // Also moves the cursors of the side charts, and its result decides whether a cursor column is
    // drawn and in which colour.
    const int element = DrawCurrentElement();
    const bool chosen = element != kNone;

    // The cursor column.
    const int valueBar = C.GetValueBar();
    const bool cursorShown = C.InDspRange(C.CursorIdx) && C.IsSeriesIdx(C.CursorIdx - C.SIndex);
    if (chosen) Step(1830);
    // The order of the tests matters: the pointer is asked for only when the cursor is on the last
    // bar and the value bar setting is not 2, which spares repaints on pointer moves.
    if (chosen && cursorShown && (valueBar == 2 || C.CursorIdx < C.LastIdx || inChart())) {
      const int x = C.GetXPos(C.CursorIdx - C.SIndex);
      const bool cmpBar = element == kCmpBar, noCmp = element == kNoCmp;
      if (C.GetValueHLine() <= 1) {
        const int h = C.GetCandleHalf(C.GetCandleWidth(), true);
        const TColor col = cmpBar                          ? LinePens[96].Color
                           : noCmp                         ? clYellow
                           : (inChart() || C.IsDarkBack()) ? clWhite
                                                           : C.BackColor;
        // A column as wide as the bar's candle, with a pixel or so to spare on both sides.
        FillGradient3D(c, x - h - 1, r.top(), x + h + 2, r.bottom(), col, true);
      } else if (C.GetValueHLine() == 2) {
        const bool in = inChart();
        if (in) PointerExact();  // the line follows the pointer
        // The line follows the pointer in the paint after it has moved. A repaint with the pointer
        // at rest puts the line back on the cursor bar. LastSeriesMouse is therefore updated after
        // the comparison.
        const bool moved = in && mouse != LastSeriesMouse;
        CursorLineX = moved ? mouse.x() : x;
        if (in) LastSeriesMouse = mouse;
        c.Pen.Color = cmpBar ? LinePens[96].Color : noCmp ? clOlive : LinePens[209].Color;
        c.Pen.Width = 1;
        c.Line(CursorLineX, r.top() + 1, CursorLineX, r.bottom() - 1);
      }
    }

    // The last price: a dotted line with the cursor on the last bar, and
    // its tag.
    Step(1840);
    if (C.InDspRange(C.LastIdx)) {
      const TData& last = C.Datas[size_t(C.LastIdx)];
      const int y = C.GetYPos(last.Ed.ToDouble());
      if (valueBar == 3 && C.CursorIdx == C.LastIdx && !inChart()) {
        c.Pen = TChartPen{.Color = GetShadowColor(C.GridColor), .Style = psDot, .Width = 1, .Mode = pmCopy};
        c.Line(r.left(), y, r.right(), y);
        c.Pen.Style = psSolid;
      }
      if (C.GetDspEd() && Positive(last.Ed)) {
        TColor col;
        // Coloured by the change from the previous close, black when unchanged. If the previous
        // bar is not shown, the bar's own open and close decide.
        if (C.InDspRange(C.LastIdx - 1)) {
          const Currency prev = C.Datas[size_t(C.LastIdx - 1)].Ed;
          col = last.Ed > prev ? LinePens[240].Color : last.Ed < prev ? LinePens[241].Color : clBlack;
        } else {
          col = last.St <= last.Ed ? LinePens[240].Color : LinePens[241].Color;
        }
        DrawPriceTag(y, col, last.Ed, true, 0, {}, {}, QStringLiteral(" "), true);
        LastPriceTagY = y;
      }
    }

    // The first comparison code's last price.
    Step(1841);
    const TChartSeries* cmp = C.GetItemSeries(chiExCd);
    if (C.GetDspExCdEd() && C.IsItem(chiExCd) && prm.ExCdD == 0 && cmp && C.InDspRange(C.LastIdx)) {
      const Currency v = C.Datas[size_t(C.LastIdx)].ExDatas[0].ExEd;
      if (Positive(v))
        DrawPriceTag(cmp->CalcYPosValue(v.ToDouble()), LinePens[96].Color, v, true, LastPriceTagY, {}, C.ExCd[1]);
    }

    // The value at the pointer.
    Step(1842);
    // The area in which the pointer shows a value reaches to the end of the bottom axis and down
    // to the bottom of pane 0.
    QRect over = r;
    over.setRight(C.BottomAxis()->IEndPos());
    over.setBottom(C.GetPaneBottom(0));
    QPoint p;
    // The test captures the rectangle by value because it is kept in PointerUse and run after this
    // function has returned.
    if (C.GetValueDsp() == 1 && C.CanDraw(true) && ReadPointer(p) &&
        PointerHolds(p, [over](QPoint q) { return over.contains(q); })) {
      PointerExact();  // the tag shows the value at the pointer's row
      c.Brush.Color = clWhite;
      c.Brush.Style = bsSolid;
      SetPenBrush(clBlack, 0);
      TChartAxis* axis = C.GetAxisAtCursor();
      if (axis && axis != C.LeftAxis()) {
        // On an axis other than the left one the tag shows that axis's value at the pointer's row.
        DrawPriceTag(p.y(), clBlack, Currency(axis->CalcPosPoint(p.y())));
      } else {
        QString s;
        GetExCdText(-1, 1, s);
        // The -1 asks DrawSeriesTag to read the value at the pointer itself.
        DrawSeriesTag(C.FArrowKabuka, s, Currency(-1));
      }
    }
  }

  // The candles, unless the chart shows them as a yin-yang pane drawn
  // without candles.
  if (!((C.IsItem(chiInYo) && !prm.InYoCa) || (C.IsItem(chiKInYo) && !prm.KInyoC))) DrawCandles();
  return true;
}

// ---- the chart's candles

void TChartPainting::DrawCandles() {
  // Draws one candle for each shown bar with a positive close. The kind decides the prices and the
  // width: averaged prices for chiCanAv, widths by volume for chiArms, plain candles otherwise.
  const TChtItem kind = GetCandleKind();
  if (kind != chiCandle && kind != chiArms && kind != chiCanAv) return;
  if (!C.FArrowKabuka || !C.HasData()) return;
  const TChartParam& prm = C.GetParam();
  const bool posColors = C.GetCandleNo() == 4 || C.IsYsmOn() || (prm.KtRCol && C.IsAnyItem({chiKt1, chiKt2, chiKt3}));
  SetCandleColors(chiNone);
  const int fixedHalf = C.GetCandleHalf(C.GetCandleWidth(), false);
  // With a logarithmic time axis or a width setting of 0 the bars differ in width, so the half
  // width is taken for each bar from its mark.
  const bool markHalf = C.GetLogarX() != 0 || C.GetCandleWdth() == 0;
  // Equivolume widths share the main pane's width by volume.
  const bool arms = kind == chiArms && C.HasDk;
  Currency volSum;
  if (arms)
    for (int i = C.SIndex; i <= C.EIndex && i < int(C.Datas.size()); ++i) volSum += C.Datas[size_t(i)].Dk;
  TMainCandleChart candles(C);
  TChartCanvas& c = Canvas();
  // The candles only draw: no axis moves while they are drawn, so the maps
  // taken here give each bar's columns and rows as the chart's own calls.
  TBarLoop loop;
  TBarPhases px(*this, loop);
  px.TakeMaps();
  QString s;
  const int last = std::min(C.EIndex, int(C.Datas.size()) - 1);
  for (int i = std::max(C.SIndex, 0); i <= last; ++i) {
    const TData& d = C.Datas[size_t(i)];
    if (!Positive(d.Ed)) continue;
    const int point = i - C.SIndex;
    if (!C.IsSeriesIdx(point)) continue;
    const int x = px.XPos(point);
    // May still be replaced below by the width that follows from the volume.
    int half = markHalf ? px.MarkWidth(point) / 2 : fixedHalf;
    Currency o = d.St, h = d.Hi, l = d.Lo, cl = d.Ed;
    if (kind == chiCanAv) {
      const TCaAvRec& a = d.X().CaAv[1];
      o = a.Op, h = a.Hi, l = a.Lo, cl = a.Ed;
    }
    bool boxOnly = false;
    if (arms && Positive(volSum)) {
      // The bar's share of the shown volume: 50 of 1000 on a main pane 600 wide gives 30 pixels,
      // and at least 1 is kept.
      const double w = C.GetMainWidth() * d.Dk.ToDouble() / volSum.ToDouble();
      half = C.GetCandleHalf(std::max(1, int(std::lround(w))), false);
      boxOnly = prm.ArmD == 0;
    }
    const bool prevOk = i > 0;
    // The last argument tells the mark whether the bar before it had the same signal. The first
    // bar has none before it, and the name written into s is not used.
    if (GetWeekSigName1(i, s)) DrawSwingMark(true, x, d.Lo, prevOk && GetWeekSigName1(i - 1, s));
    if (GetWeekSigName2(i, s)) DrawSwingMark(false, x, d.Hi, prevOk && GetWeekSigName2(i - 1, s));
    if (posColors) {
      // A bar with an entry signal takes the colours of the state before it, so the new state's
      // colours begin on the next bar.
      const bool fromPrev = (d.S().SimFlags[smYsmk] || d.S().SimFlags[smYsmu]) && prevOk;
      SetMarkColors(fromPrev ? C.Datas[size_t(i - 1)].S().SimState : d.S().SimState);
    }
    DrawCandleRows(candles, x, half, o, h, l, cl, boxOnly, boxOnly ? 0 : px.YPos(o), px.YPos(h), px.YPos(l),
                   boxOnly ? 0 : px.YPos(cl));
    if (kind == chiCanAv && prm.CanAvE) {
      // A dot at the real close, which the averaged candle does not show, coloured by the averaged
      // candle's direction.
      const TCaAvRec& a = d.X().CaAv[1];
      const TColor col = a.Ed >= a.Op ? clRed : clAqua;
      c.Pen = TChartPen{.Color = col, .Style = psSolid, .Width = 1, .Mode = pmCopy};
      c.Brush = TChartBrush{.Color = col, .Style = bsSolid};
      const int y = px.YPos(d.Ed);
      c.Ellipse(x - 2, y - 2, x + 3, y + 3);
    }
  }
}

// ---- tags and levels

void TChartPainting::DrawPriceTag(int AY, TColor AColor, Currency AValue, bool AMarker, int AY2,
                                  const QString& ACmpText, const QString& ACode, const QString& APrefix, bool AFilled,
                                  const QString& AText) {
  TChartCanvas& c = Canvas();
  const QRect r = C.ChartRect();
  QString t;
  // A code takes precedence and formats the value as that code's price; a given text comes next,
  // and the plain number is the fallback.
  if (!ACode.isEmpty())
    t = QStringLiteral(" %1 ").arg(FormatPrice(ACode, 2, AValue));
  else if (!AText.isEmpty())
    t = QStringLiteral(" %1 ").arg(AText);
  else
    t = FormatCurr(QStringLiteral(" ,0.## "), AValue);
  const bool wide = C.IsWide();
  QString cmp;
  if (wide && !ACmpText.isEmpty()) cmp = QStringLiteral(" / %1 ").arg(ACmpText);
  // The tag starts just outside the chart. A prefix longer than one blank moves it left by the
  // prefix's width, so the value itself still begins in the margin.
  int x = r.right() + 1;
  if (wide && !APrefix.isEmpty()) {
    if (APrefix != QStringLiteral(" ")) x = r.right() - c.TextWidth(APrefix) + 1;
    t = APrefix + t;
  }
  const int th = GetTextH();
  int y;
  // AY2 is the row of a tag to stay clear of. With text height 14 and AY2 200, a tag for row 195
  // moves up to 200 - 21 = 179, and one for row 205 goes below the other.
  if (AY2 > 0) {
    if (std::abs(AY2 - AY) >= th)
      y = AY - GetTextH2();
    else
      y = AY < AY2 ? AY2 - int(std::nearbyint(1.5 * th)) : AY2 + GetTextH2();
  } else {
    y = AY - GetTextH2();
  }
  QRect main;
  C.GetMainRect(main);
  if (AText.isEmpty()) y = std::min(y, main.top() + main.height() - th);
  // Applied after the lower limit, so the top wins if the pane is too low for both.
  y = std::max(y, main.top());
  const int tw = c.TextWidth(t), cw = cmp.isEmpty() ? 0 : c.TextWidth(cmp);
  // The -96 lightens the colour for the fill, while the border keeps the full colour.
  c.Brush = TChartBrush{.Color = AFilled ? Shade(AColor, -96) : clWhite, .Style = bsSolid};
  c.Pen = TChartPen{.Color = AColor, .Style = psSolid, .Width = 1, .Mode = pmCopy};
  c.RoundRect(x, y - 1, x + tw + cw, y + th, 5, 5);
  // The short dash stays on the value's true row even when the box had to move.
  if (AMarker) {
    c.Pen.Width = 3;
    c.Line(x - 4, AY, x + 1, AY);
    c.Pen.Width = 1;
  }
  c.Brush.Style = bsClear;
  c.Font.Color = AFilled ? clWhite : AColor;
  TextOut(x, y, t);
  if (!cmp.isEmpty()) {
    const TChartSeries* s = C.GetItemSeries(chiExCd);
    c.Font.Color = s ? s->SeriesColor : AColor;
    TextOut(x + tw, y, cmp);
  }
}

// A zero value draws nothing, and a negative one stands for the value at the pointer's row, which
// makes the paint depend on the exact pointer position.
void TChartPainting::DrawSeriesTag(const TChartSeries* ASeries, const QString& ACmpText, Currency AValue) {
  if (!C.CanDraw(true) || !ASeries || AValue == Currency()) return;
  if (AValue < Currency()) {
    QPoint p;
    const TChartAxis* axis = ASeries->GetVertAxis();
    if (!axis || !ReadPointer(p)) return;
    PointerExact();
    AValue = Currency(axis->CalcPosPoint(p.y()));
  }
  DrawPriceTag(ASeries->CalcYPosValue(AValue.ToDouble()), clBlack, AValue, false, 0, ACmpText);
}

void TChartPainting::DrawAxisTag(const TChartAxis* AAxis, TColor AColor, int ARefY, Currency AValue) {
  int y = AAxis->CalcPosValue(AValue.ToDouble());
  const int th = GetTextH();
  // Keeps the tag one text height away from the reference row. With a height of 14 and ARefY 200,
  // row 205 becomes 214 and row 195 becomes 186; an ARefY of 0 switches this off.
  if (ARefY > 0 && std::abs(y - ARefY) < th) y = ARefY < y ? ARefY + th : ARefY - th;
  DrawPriceTag(y, AColor, AValue);
}

// Draws the value as a solid line in the colour of its direction and the reversal as a dotted line
// in the opposite one. A level that is not positive is left out.
void TChartPainting::DrawLastLevels(const TChartAxis* AAxis, int ADir, Currency AValue, Currency ARev) {
  if (!AAxis || !C.InDspRange(C.LastIdx)) return;
  const int point = C.LastIdx - C.SIndex;
  if (!C.IsSeriesIdx(point)) return;
  TChartCanvas& c = Canvas();
  const int right = C.ChartRect().right();
  int x0 = C.GetXPos(point) + C.GetMarkWidth(point) / 2;
  // Stays 0 when no value line is drawn, and then the reversal tag has nothing to avoid.
  int valueY = 0;
  if (Positive(AValue)) {
    const TColor col = GetUpDnColor(ADir, true);
    valueY = AAxis->CalcPosValue(AValue.ToDouble());
    c.Pen = TChartPen{.Color = col, .Style = psSolid, .Width = 1, .Mode = pmCopy};
    c.Line(x0, valueY, right, valueY);
    DrawAxisTag(AAxis, col, 0, AValue);
  }
  if (Positive(ARev)) {
    // On the new-price pane of a multi-bar period the reversal starts at
    // the newest earlier element that reaches it.
    if (AAxis == C.FAxis(chiSinNC) && C.GetParam().Sinne1 > 1) {
      // Searches backwards from the last but one, since the newest element is the one that would
      // reverse.
      for (int k = int(C.SinNes.size()) - 2; k >= 0; --k) {
        const TSinNeData& e = C.SinNes[size_t(k)];
        if (std::min(e.Start, e.End) <= ARev && ARev <= std::max(e.Start, e.End)) {
          if (C.IsSeriesIdx(e.Last - C.SIndex)) x0 = C.GetXPos(e.Last - C.SIndex);
          break;
        }
      }
    }
    const TColor col = GetUpDnColor(-ADir, true);
    const int y = AAxis->CalcPosValue(ARev.ToDouble());
    c.Pen = TChartPen{.Color = col, .Style = psDot, .Width = 1, .Mode = pmCopy};
    c.Line(x0, y, right, y);
    c.Pen.Style = psSolid;
    DrawAxisTag(AAxis, col, valueY, ARev);
  }
}

// Sizes the marks so that the boxes fit the height and the columns fit the width, and stores the
// size in the point series. Returns 0 when there is nothing to size.
int TChartPainting::SetPFMarkSize() {
  if (!C.IsPFShown(true)) return 0;
  const TPointSeries* up = C.FPointSrPF[2];
  const TPointSeries* dn = C.FPointSrPF[1];
  const TChartSeries* s = up ? static_cast<const TChartSeries*>(up) : dn;
  if (!s) return 0;
  const TChartAxis* vert = s->GetVertAxis();
  const TChartAxis* horz = s->GetHorizAxis();
  // Reversed start values: without any point hi stays below lo and the smallest size is used.
  double hi = -1e300, lo = 1e300;
  for (const TPointSeries* p : {up, dn})
    if (p && p->Count() > 0) {
      hi = std::max(hi, p->MaxYValue());
      lo = std::min(lo, p->MinYValue());
    }
  // A box count of 0 would divide by zero: take the smallest mark instead.
  const int boxes = C.GetParam().PandF2;
  int size = 2;
  if (vert && horz && hi >= lo && boxes > 0) {
    const int height = std::abs(vert->CalcPosValue(lo) - vert->CalcPosValue(hi));
    // Half of one box's height: 400 pixels for 50 boxes give 4. With 50 columns on an axis of 300
    // the width allows 3, and the smaller one wins.
    size = int(std::nearbyint(double(height) / (2.0 * boxes)));
    const int cols = C.GetPFColCount();
    if (cols > 0) size = std::min(size, horz->IAxisSize() / (2 * cols));
  }
  size = std::max(size, 2);
  for (TPointSeries* p : C.FPointSrPF)
    if (p) {
      p->Pointer.HorizSize = size;
      p->Pointer.VertSize = size;
    }
  return size;
}

// ---- the pivot panel

void TChartPainting::LayoutPivotPanel() {
  // DrawPivotPanel draws nothing for a split below 1, so each early return from here on leaves the
  // panel off.
  PivotSplitX = -1;
  TChartAxis* pv = C.FAxisPtPv;
  if (!pv) return;
  pv->Visible = !C.PaneAxes.empty();
  TChartAxis* parent = C.FAxis(chiPtCan);
  if (!C.IsPtPvShown() || !parent) return;
  const TChartAxis* price = C.MainSubAxes.empty() ? C.LeftAxis() : C.MainSubAxes.back();
  // The panel's axis takes what remains below the last price axis. It must be set before the pixel
  // positions are read further down.
  pv->StartPosition = price->EndPosition;
  pv->EndPosition = 100;
  const QRect r = C.ChartRect();
  TChartCanvas& c = Canvas();
  int a = 0;
  if (C.GetParam().PtPvD1 != 0) {
    // Finds the widest label so that the text column fits it; the first two entries are skipped,
    // as they are in DrawPivotPanel.
    for (size_t i = 2; i < PtPvLabels.size(); ++i)
      a = std::max(a, c.TextWidth(FormatCurr(QStringLiteral("  ,0.## "), PtPvLabels[i])));
  } else {
    a = c.TextWidth(QStringLiteral(" HBOP "));
  }
  PivotPanel.setTop(pv->IStartPos() + 1);
  PivotPanel.setBottom(pv->IEndPos());
  PivotPanel.setRight(C.GetSideGapX(parent));
  // The table's labels stand left of the side charts' boundary when the
  // background pass drew one, else at the parent bars' far end.
  const int b = SideChartX >= 1 ? SideChartX : parent->IEndPos() - 1;
  // With 150 pixels left of the boundary and labels 60 wide, the panel starts at 90 and splits at
  // 150. With less than 60 there, the text column moves to the right of the parent bars instead.
  if (b - r.left() < a) {
    PivotPanel.setLeft(std::max(parent->IStartPos() - 3, r.left()));
    PivotSplitX = a + parent->IEndPos();
  } else {
    PivotPanel.setLeft(b - a);
    PivotSplitX = b;
  }
}

// Relies on LayoutPivotPanel having run in the same paint for the panel's rectangle and split.
void TChartPainting::DrawPivotPanel() {
  TChartAxis* pv = C.FAxisPtPv;
  if (!C.IsPtPvShown() || !pv || !pv->Visible || PivotSplitX < 1) return;
  TChartCanvas& c = Canvas();
  const TChartParam& prm = C.GetParam();
  const TStyleIni& st = C.StyleIni();
  TColor a = 0, b = 0, cc = 0;
  GetBkPreset(st, st.BkColorNo, a, b, cc);
  const int left = PivotPanel.left(), top = PivotPanel.top(), right = PivotPanel.right(), bottom = PivotPanel.bottom();
  const bool splitInside = PivotSplitX < right;
  c.Brush = TChartBrush{.Color = b, .Style = bsSolid};
  c.Pen.Style = psClear;
  // The whole panel is filled first, and the text column then goes over its left part in another
  // colour.
  c.FillRect(left, top, right, bottom);
  if (splitInside) {
    c.Brush.Color = cc;
    c.FillRect(left, top, PivotSplitX, bottom);
  }
  c.Pen = TChartPen{.Color = C.GridColor, .Style = psSolid, .Width = 1, .Mode = pmCopy};
  for (int x : {left, PivotSplitX, right}) c.Line(x, top, x, bottom);
  static const char* const captions[] = {"Pivot", "End-Kj", "Start-Kj"};
  // Values outside 0 to 2 are treated as kind 0, so the caption array is not read past its end.
  const int kind = prm.PtPvD1 >= 0 && prm.PtPvD1 <= 2 ? prm.PtPvD1 : 0;
  c.Brush.Style = bsClear;
  c.Font.Color = C.GetIndexCapC();
  TextOut((splitInside ? PivotSplitX : left) + 4, top + 1, QString::fromLatin1(captions[kind]));
  const int l = splitInside ? PivotSplitX - 3 : left;
  // The plain pivot kind has its own painter; the rest of this method draws the number scale of
  // the other two.
  if (prm.PtPvD1 != 1 && prm.PtPvD1 != 2) {
    DrawPivotLevels(pv, l, splitInside, right);
    return;
  }
  const int textRight = splitInside ? PivotSplitX : PivotSplitX + 4;
  for (size_t i = 2; i < PtPvLabels.size(); ++i) {
    const Currency v = PtPvLabels[i];
    const int y = pv->CalcPosValue(v.ToDouble());
    // The zero line stands out by its shadow colour.
    c.Pen.Color = v == Currency() ? GetShadowColor(C.GridColor) : C.GridColor;
    c.Line(l, y, right, y);
    const QString t = FormatCurr(QStringLiteral(",0.## "), v);
    c.Font.Color = LinePens[55].Color;
    // Subtracting the text's width lines the numbers up on their right side.
    TextOut(textRight - c.TextWidth(t), y - GetTextH2(), t);
  }
}

// ---- the parent bar's opening level and the current element

void TChartPainting::DrawPtCanOpenLevel() {
  if (!C.GetParam().PtCanF || !C.IsPtCanShown(false)) return;
  const TPtCan& p = C.PtCans.back();
  const int first = p.First - C.SIndex, last = p.Last - C.SIndex;
  if (!C.IsSeriesIdx(first) || !C.IsSeriesIdx(last) || !Positive(p.St)) return;
  // The line starts in the middle of the bars that make up the newest parent.
  const int x = (C.GetXPos(first) + C.GetXPos(last)) / 2;
  const int y = C.GetYPos(p.St.ToDouble());
  C.SetKaiUriColor(p.St <= p.Ed);
  Canvas().Line(x, y, C.ChartRect().right(), y);
  DrawSeriesTag(C.FArrowKabuka, {}, p.St);
}

// Finds the chart element under the pointer, or else the cursor bar, and frames the bars it covers
// on the main chart with its start, end and reversal levels. Returns its kind, or kNone when
// nothing applies.
int TChartPainting::DrawCurrentElement() {
  const TChartParam& prm = C.GetParam();
  struct TSide {
    int Kind;
    const TChartSeries* Series;
    // Points into the chart itself, so a cursor set through this entry stays changed after the
    // paint.
    int* Cursor;
    int Count;
    bool Shown;
  };
  const TChartSeries* pfSeries = C.FPointSrPF[2] ? C.FPointSrPF[2] : C.FPointSrPF[1];
  TSide sides[] = {
      {kPF, pfSeries, &C.PfCursor, int(C.PfDatas.size()), C.IsPFShown(true) && prm.PandFD},
      {kKagi, C.FLineSrKagi, &C.KagiCursor, int(C.Kagis.size()), C.IsKagiShown(true) && prm.KagiD},
      {kRenko, C.FArrowRenko, &C.RenkoCursor, int(C.Renkos.size()), C.IsRenkoShown(true) && prm.RenkoD},
      {kSinNe, C.FArrowSinAs, &C.SinNeCursor, int(C.SinNes.size()), C.IsSinNeShown(true) && prm.SinAsD},
      {kPtCan, C.FArrowPtCan, &C.PtCanCursor, int(C.PtCans.size()), C.IsPtCanShown(true) && prm.PtCanE},
      {kSedai, C.FArrowSedai, &C.SedaiCursor, int(C.Sedais.size()), false},
  };
  const auto isPoint = [](const TSide& s) { return s.Series && *s.Cursor >= 0 && *s.Cursor < s.Count; };
  // The element's column on its own chart.
  const auto elementX = [&](const TSide& s) {
    const int k = *s.Cursor;
    // A point-and-figure element is placed by its last point, as its index is not a point number;
    // the other charts have one point for each element.
    const int point = s.Kind == kPF ? C.PfDatas[size_t(k)].LastPoint : k;
    return point < s.Series->Count() ? s.Series->CalcXPos(point) : 0;
  };

  const TChartSeries* under = C.GetSeriesAtCursor();
  int kind = kNone;
  // Over these two series no element counts as current, and so the caller draws no cursor column.
  if (under && (under == C.FHBarSrKaDk || under == C.GetItemSeries(chiAnWt))) return kNone;
  for (const TSide& s : sides)
    if (under && under == s.Series && isPoint(s)) {
      kind = s.Kind;
      break;
    }
  // With no side chart's element under the pointer, the time series takes over, provided that the
  // cursor bar is shown.
  if (kind == kNone && C.FArrowKabuka && C.FArrowKabuka->Count() > 0 && C.InDspRange(C.CursorIdx) &&
      C.IsSeriesIdx(C.CursorIdx - C.SIndex)) {
    kind = kTime;
    const bool exCd = C.IsItem(chiExCd) && prm.ExCdD1 >= 1;
    if (exCd && C.CursorIdx == C.ExCdIdx)
      kind = kCmpBar;
    else if (exCd && !Positive(C.Datas[size_t(C.CursorIdx)].ExDatas[0].ExEd))
      kind = kNoCmp;
  }
  if (kind == kNone) return kNone;

  // The charts that do not hold the pointer show their last element.
  for (TSide& s : sides) {
    if (s.Kind == kind || !s.Shown) continue;
    if (s.Kind == kPtCan)
      C.SetPtCanLast();
    else
      *s.Cursor = s.Count - 1;
  }
  // Index 4 is the parent-bar entry in the array above, so a new order there must be matched here.
  const bool ptCanTakesPart = (kind == kPtCan) || sides[4].Shown;
  TChartCanvas& c = Canvas();
  const QRect r = C.ChartRect();
  QRect main;
  C.GetMainRect(main);
  const int lastPoint = C.FArrowKabuka ? C.FArrowKabuka->Count() - 1 : -1;
  // Equivolume widths when the main chart shows them.
  Currency volSum;
  const bool arms = C.IsItem(chiArms) && C.HasDk;
  if (arms)
    for (int i = C.SIndex; i <= C.EIndex && i < int(C.Datas.size()); ++i) volSum += C.Datas[size_t(i)].Dk;
  const auto barWidth = [&](int APoint) {
    // The bar's share of the shown volume, as in DrawCandles, so that the frame fits the
    // equivolume candles.
    if (arms && Positive(volSum) && C.IsSeriesIdx(APoint))
      return int(C.GetMainWidth() * C.Datas[size_t(APoint + C.SIndex)].Dk.ToDouble() / volSum.ToDouble());
    return C.GetCandleWidth();
  };

  for (const TSide& s : sides) {
    const bool chosen = s.Kind == kind;
    if (!chosen && (!s.Shown || s.Kind == kSedai)) continue;
    // Drops charts without elements, whose cursor is -1 after the loop above.
    if (!isPoint(s)) continue;
    const int k = *s.Cursor;
    int first = 0, last = 0;
    Currency a, b, rev;
    bool rising = false;
    int x = elementX(s);
    const Currency pfBox = C.GetPFBoxSize();
    switch (s.Kind) {
      case kPF: {
        const TPfData& e = C.PfDatas[size_t(k)];
        first = e.First, last = e.Last, a = e.Start, b = e.End;
        rev = e.Up ? b - pfBox * (prm.PandF1 + 1) : b + pfBox * (prm.PandF1 + 1);
        break;
      }
      case kKagi: {
        const TPfData& e = C.Kagis[size_t(k)];
        first = e.First, last = e.Last, a = e.Start, b = e.End;
        rev = a <= b ? b * (100 - prm.Kagi1) / 100 : b * (100 + prm.Kagi1) / 100;
        break;
      }
      case kRenko: {
        const TPfData& e = C.Renkos[size_t(k)];
        first = e.First, last = e.Last, a = e.Start, b = e.End;
        // Measured from the brick's start: one from 100 to 110 with size 10 turns at 90, which is
        // two sizes back from its end.
        rev = a <= b ? a - C.GetRenkoSize() : a + C.GetRenkoSize();
        break;
      }
      case kSinNe: {
        const TSinNeData& e = C.SinNes[size_t(k)];
        first = e.First, last = e.Last, a = e.Start, b = e.End;
        rev = a <= b ? e.LowMark : e.HighMark;
        break;
      }
      case kPtCan: {
        const TPtCan& e = C.PtCans[size_t(k)];
        // Start and end stay zero for parent bars, so the close in rev is the one level drawn.
        first = e.First, last = e.Last, rev = e.Ed, rising = e.St <= e.Ed;
        // Without the pointer on it, PtCan2 1 spans every parent bar.
        if (prm.PtCan2 == 1 && !chosen && kind != kSedai) {
          first = C.PtCans.front().First;
          rev = C.PtCans.back().Ed;
        }
        break;
      }
      case kSedai: {
        const TPtCan& e = C.Sedais[size_t(k)];
        first = e.First, last = e.Last, a = e.St, b = e.Ed, rising = e.St <= e.Ed;
        break;
      }
      default:
        break;
    }
    // Clamped to the shown bars; an inverted price axis swaps the ends.
    int p1 = std::max(first - C.SIndex, 0), p2 = std::min(last - C.SIndex, lastPoint);
    if (C.LeftAxis()->Inverted) std::swap(a, b);
    const bool byRising = s.Kind == kPtCan || s.Kind == kSedai || ptCanTakesPart;
    c.Pen = TChartPen{.Color = clBlack, .Style = psSolid, .Width = 1, .Mode = pmCopy};
    const auto level = [&](Currency v, bool buy) {
      C.SetKaiUriColor(byRising ? rising : buy);
      c.Brush.Style = bsClear;
      c.Pen.Width = 1;
      const int y = C.GetYPos(v.ToDouble());
      c.Line(x, y, r.right(), y);
    };
    // A reversal equal to the start or end is left out, since that line is drawn below anyway.
    if (Positive(rev) && rev != a && rev != b) {
      level(rev, a > b);
      DrawSeriesTag(C.FArrowKabuka, {}, rev);
    }
    if (Positive(a)) level(a, a <= b);
    if (Positive(b)) level(b, a <= b);
    if (s.Kind != kSedai) {
      const bool in1 = C.IsSeriesIdx(p1), in2 = C.IsSeriesIdx(p2);
      // The frame reaches half a bar beyond the outer bars, so it encloses their candles.
      const int l = in1 ? C.GetXPos(p1) - barWidth(p1) / 2 : 0;
      const int rr = in2 ? C.GetXPos(p2) + barWidth(p2) / 2 : 0;
      const int top = main.top(), bottom = main.top() + main.height() - 1;
      C.SetKaiUriColor(byRising ? rising : a <= b);
      c.Brush.Style = bsClear;
      c.Pen.Width = 1;
      // With both ends on the chart a full frame is drawn; with one, a single upright line marks
      // the end that is there.
      if (in1 && in2)
        DrawFrameRect(l, top, rr, bottom);
      else if (in1)
        c.Line(l, top, l, bottom);
      else if (in2)
        c.Line(rr, top, rr, bottom);
    }
    if (a != Currency()) DrawSeriesTag(C.FArrowKabuka, {}, a);
    if (b != Currency()) DrawSeriesTag(C.FArrowKabuka, {}, b);
  }
  // For the time-series kinds no side chart is marked as chosen, so the loop has drawn just the
  // shown ones.
  return kind;
}
