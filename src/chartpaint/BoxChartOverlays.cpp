// The bodies, date labels and spans of the chart kinds that are not one bar
// per period, painted in the foreground pass over their own series.

#include <algorithm>

#include "chart/ChartAView.h"
#include "chartpaint/ChartPainting.h"
#include "components/Dates.h"
#include "datastore/chartshared/CandleDrawing.h"

namespace {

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
  if (ASession && (t.contains(QStringLiteral("夜間")) || t.contains(QStringLiteral("後場"))))
    t.remove(FormatDateTime(QStringLiteral("m/d"), ADate));
  if (AOpen) t += QStringLiteral("～");
  const int w = c.TextWidth(t);
  int left = x - w / 2;
  const TChartAxis* axis = ASeries->GetHorizAxis();
  if (axis && left + w >= axis->IEndPos()) left = axis->IEndPos() - w;
  if (x < w / 2) left = w / 2;
  c.Brush = TChartBrush{.Color = C.BackColor, .Style = bsSolid};
  c.Font.Color = clBlack;
  TextOut(left, y, t);
}

void TChartPainting::DrawBoxBodies(const TChartSeries* ASeries, const TPfDatas* ABoxes, const TSinNeDatas* ASinNes,
                                   int ASelected) {
  if (!ASeries) return;
  const int n = ABoxes ? int(ABoxes->size()) : int(ASinNes->size());
  const int half = C.GetCandleHalf(C.GetCandleWidth(ASeries), false);
  TMainCandles candles(C);
  for (int k = 0; k < n && k < ASeries->Count(); ++k) {
    const int first = ABoxes ? (*ABoxes)[size_t(k)].First : (*ASinNes)[size_t(k)].First;
    const Currency a = ABoxes ? (*ABoxes)[size_t(k)].Start : (*ASinNes)[size_t(k)].Start;
    const Currency b = ABoxes ? (*ABoxes)[size_t(k)].End : (*ASinNes)[size_t(k)].End;
    if (k == ASelected && first >= 0 && first < int(C.Datas.size()))
      DrawDateLabel(ASeries, k, true, false, C.Datas[size_t(first)].Dt);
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
