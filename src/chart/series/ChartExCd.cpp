// The comparison codes' read-out at a bar and their own price axes: each
// comparison line meets the price line at the read-out bar.

#include "chart/ChartA.h"
#include "platform/chart/ChartAxis.h"
#include "platform/chart/ChartSeries.h"

// ANo counts from 1, while ExDatas is indexed from 0. An AIndex of -1 reads the mouse height on
// the first comparison axis, whichever valid ANo is passed. A negative AKind takes the kind from
// the chart's ExCdD setting.
Currency TChartA::GetExCdValue(int AIndex, int ANo, int AKind) const {
  if (ANo < 1 || ANo > ExDataCount) return Currency();
  if (AIndex == -1) {
    // The value of the first comparison axis at the mouse.
    const TChartSeries* s = FLineSrExCd[1];
    if (!s || !s->GetVertAxis()) return Currency();
    return Currency(s->GetVertAxis()->CalcPosPoint(MouseY));
  }
  if (AIndex < 0 || AIndex >= int(Datas.size())) return Currency();
  const TExData& x = Datas[size_t(AIndex)].ExDatas[size_t(ANo - 1)];
  switch (AKind < 0 ? GetParam().ExCdD : AKind) {
    case 0:
      return x.ExEd;
    case 1:
      return x.ExPer;
    case 2:
      return x.ExRatio;
    case 3:
      return x.ExDiff;
    case 4:
      return x.ExRatio2;
    default:
      return Currency();
  }
}

// Stores the values that ScaleExCdAxes works from. Codes without a positive value at the bar are
// skipped, and the result tells whether at least one was stored.
bool TChartA::SetExCdValues(int AIndex, bool AFlag) {
  if (!InDspRange(AIndex) || AIndex >= int(Datas.size())) return false;
  const TData& bar = Datas[size_t(AIndex)];
  if (bar.Ed <= 0) return false;
  ExCdIdx = AIndex;
  ExCdFlag = AFlag;
  bool any = false;
  for (int n = 1; n <= ExDataCount; ++n) {
    const Currency ed = bar.ExDatas[size_t(n - 1)].ExEd;
    if (ed <= 0) continue;
    ExCdEd[size_t(n)] = ed;
    ExCdRatio[size_t(n)] = bar.Ed / ed;
    ExCdBaseEd = bar.Ed;
    any = true;
  }
  return any;
}

void TChartA::ScaleExCdAxes() {
  if (ExCdBaseEd <= 0) return;
  TChartAxis* left = LeftAxis();
  const Currency base = ExCdBaseEd;
  for (int n = 1; n <= ExDataCount; ++n) {
    int lineId = 0;
    TChartAxis* a = FAxisExCd[size_t(n)];
    if (!a || !IsExCdShown(n, lineId)) continue;
    a->Automatic = false;
    a->StartPosition = left->StartPosition;
    a->EndPosition = left->EndPosition;
    const int d = GetParam().ExCdD;
    // The code's value at the read-out bar in the unit its line is drawn in. Other ExCdD settings
    // give 0, and the axis limits are then left alone.
    const Currency e =
        d == 0 ? ExCdEd[size_t(n)] : (d == 1 ? Currency(100) : (d == 2 ? ExCdRatio[size_t(n)] : Currency()));
    if (e <= 0) continue;
    // Applies the left axis's relative distance from base to e, so both lines meet at the read-out
    // bar. With base 1000, left axis 900..1200 and e 50, the limits are 45 and 60: 50 and 1000
    // both sit a third of the way up.
    const Currency lo = e * (Currency(1) + (Currency(left->Minimum()) - base) / base);
    const Currency hi = e * (Currency(1) + (Currency(left->Maximum()) - base) / base);
    a->SetMinMax(std::min(lo, hi).ToDouble(), std::max(lo, hi).ToDouble());
  }
}
