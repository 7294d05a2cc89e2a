// The bodies, date labels and spans of the chart kinds that are not one bar
// per period, painted in the foreground pass over their own series.

#include <algorithm>

#include "chart/ChartAView.h"
#include "chartpaint/ChartPainting.h"
#include "components/Dates.h"
#include "datastore/chartshared/CandleDrawing.h"
#include "datastore/chartshared/ChartPens.h"

namespace {

// Answers what DrawCandle asks about its surroundings. All three phases below share it: the kind
// is cckMain and the inversion comes from the left axis, although each body is placed on the
// vertical axis of its own series. It keeps a reference to the chart, so it is built on the stack
// for one paint and must not outlive it.
class TMainCandles : public TCandleChart {
 public:
  explicit TMainCandles(TChartA& c) : C_(c) {}
  TCandleChartKind CandleChartKind() const override { return cckMain; }
  TChart& CandleChart() override { return C_; }
  bool IsInverted() const override { return C_.LeftAxis()->Inverted; }
  const TChartSeriesGeometry* MainPriceSeries() const override { return C_.FArrowKabuka; }

 private:
  TChartA& C_;
};

}  // namespace

// Centres the date on the point's x, 5 pixels below the period strip. A null series or a point
// outside it draws nothing, so callers need not check the point.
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
  // QRect::bottom() is top + height - 1, so the connecting line starts one row under the price
  // pane. The FArrowPtCan series gets its text without a line.
  if (ASeries != C.FArrowPtCan) c.Line(x, main.top() + main.height(), x, y);
  QString t;
  GetDateText(false, int(C.Style) + 1, t, true, ADate);
  // A session bar whose text names the night or afternoon session loses its month and day, which
  // leaves the session name.
  if (ASession && (t.contains(QStringLiteral("夜間")) || t.contains(QStringLiteral("後場"))))
    t.remove(FormatDateTime(QStringLiteral("m/d"), ADate));
  if (AOpen) t += QStringLiteral("～");
  const int w = c.TextWidth(t);
  int left = x - w / 2;
  const TChartAxis* axis = ASeries->GetHorizAxis();
  // Keeps the label inside the axis end: with x 790, a width of 60 and the end at 800, left goes
  // from 760 to 740.
  if (axis && left + w >= axis->IEndPos()) left = axis->IEndPos() - w;
  if (x < w / 2) left = w / 2;
  c.Brush = TChartBrush{.Color = C.BackColor, .Style = bsSolid};
  c.Font.Color = clBlack;
  TextOut(left, y, t);
}

// Takes one of two lists and leaves the other null; ABoxes wins if both are given, and with
// neither the size read has no list. Entry k belongs to point k of the series. The candle colours
// must be set beforehand, as none are chosen here.
void TChartPainting::DrawBoxBodies(const TChartSeries* ASeries, const TPfDatas* ABoxes, const TSinNeDatas* ASinNes,
                                   int ASelected) {
  if (!ASeries) return;
  const int n = ABoxes ? int(ABoxes->size()) : int(ASinNes->size());
  const int half = C.GetCandleHalf(C.GetCandleWidth(ASeries), false);
  TMainCandles candles(C);
  // Stops at the shorter of list and series, so a length mismatch reads past neither.
  for (int k = 0; k < n && k < ASeries->Count(); ++k) {
    const int first = ABoxes ? (*ABoxes)[size_t(k)].First : (*ASinNes)[size_t(k)].First;
    const Currency a = ABoxes ? (*ABoxes)[size_t(k)].Start : (*ASinNes)[size_t(k)].Start;
    const Currency b = ABoxes ? (*ABoxes)[size_t(k)].End : (*ASinNes)[size_t(k)].End;
    // First is a bar index into C.Datas and serves only to date the label. An ASelected that
    // matches no entry gives no label.
    if (k == ASelected && first >= 0 && first < int(C.Datas.size()))
      DrawDateLabel(ASeries, k, true, false, C.Datas[size_t(first)].Dt);
    // An entry carries just its two ends, passed as open and close; the high and low stay default
    // values.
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

// Draws the candles in one loop and closes a span whenever the kind Kn changes, then writes the
// two extreme prices.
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
  // Leaves before the clip is set, so ClipRectangle and UnClipRectangle stay paired.
  if (n <= 0) return;
  c.ClipRectangle(r.left(), r.top(), r.right(), r.bottom());
  SetCandleColors(chiNone);
  TMainCandles candles(C);
  int spanStart = 0, spanLeft = s->CalcXPos(0) - half;
  // Labels the span from spanStart up to AClose, then makes AClose the start of the next one. It
  // changes spanStart and spanLeft by reference, so both move only after the texts have used them.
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
      default:
        break;
    }
    // With chtWeek and Sedai2 at 13 this reads "13 Weeks"; a kind outside the three cases has no
    // unit and shows "***".
    const QString label = unit.isEmpty() ? QStringLiteral("***") : unit.arg(count);
    c.Brush.Style = bsClear;
    c.Font.Color = C.GetIndexCapC();
    TextOut((spanLeft + ACloseLeft) / 2 - c.TextWidth(label) / 2, C.LeftAxis()->IStartPos() + 3, label);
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
  // The index is tested against n, not the list size, because the series may be shorter.
  if (C.SedaiHiIdx >= 0 && C.SedaiHiIdx < n) {
    PriceToStr(0, false, t, C.SedaiHi);
    c.Font.Color = LinePens[27].Color;
    // Half the candle width doubles as the vertical gap: a high at y 200 with text height 14 and
    // half 4 puts the text top at 182.
    TextOut(s->CalcXPos(C.SedaiHiIdx) - c.TextWidth(t) / 2, axis->CalcPosValue(C.SedaiHi.ToDouble()) - th - half, t);
  }
  if (C.SedaiLoIdx >= 0 && C.SedaiLoIdx < n) {
    PriceToStr(0, false, t, C.SedaiLo);
    c.Font.Color = LinePens[28].Color;
    TextOut(s->CalcXPos(C.SedaiLoIdx) - c.TextWidth(t) / 2, axis->CalcPosValue(C.SedaiLo.ToDouble()) + half + 2, t);
  }
  c.UnClipRectangle();
}
