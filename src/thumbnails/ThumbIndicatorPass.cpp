// CalcIndexs: the indicator pass of a thumbnail chart. It takes one copy of
// the thumbnail parameter record and item set, computes the indicators into
// the rows (ThumbPass), turns them into series and sets the axis ranges.
//
// A step that fails (a value out of the money range, a program error) is
// reported once with its routine and the code, and the chart then shows its
// bars with every indicator series empty rather than the half it had filled.

#include <algorithm>
#include <exception>

#include "components/ErrorReport.h"
#include "components/numbers/MoneyMath.h"
#include "datastore/chartshared/ValueFormats.h"
#include "platform/Exception.h"
#include "thumbnails/ChartB.h"
#include "thumbnails/ThumbPass.h"

namespace {

// The volume display factor of the largest shown volume (in thousands).
double DkScaleOf(Currency DkMax) {
  if (DkMax >= Currency(1000000000)) return 0.000001;
  if (DkMax >= Currency(1000000)) return 0.001;
  if (DkMax > Currency(100)) return 1;
  return 1000;
}

}  // namespace

void TChartB::ResetSeries() {
  BottomAxis()->StartPosition = 0;
  for (int i = 0; i < SeriesCount(); ++i) {
    Series(i)->Clear();
    Series(i)->Active = false;
  }
}

void TChartB::ShowBarsOnly() {
  ResetSeries();
  for (int i = 0; i < int(FDatas.size()); ++i) ClearRow(i, false);
  if (!FSrKabu) return;
  // One price point per shown bar, as the fill gives it: a bar without a
  // close sits at the last close.
  const int first = std::max(FStartIndex, 0);
  double last = 0;
  for (int b = first; b <= FLastIndex && b < int(FDatas.size()); ++b) {
    const TDataRowB& r = FDatas[size_t(b)];
    if (r.Ed > Currency()) last = r.Ed.ToDouble();
    FSrKabu->AddArrow(b, last, b, last);
  }
  FSrKabu->Active = true;
  if (FHiIndex >= 0 && FLoIndex >= 0) {
    const Currency hi = FDatas[size_t(FHiIndex)].Hi, lo = FDatas[size_t(FLoIndex)].Lo;
    const Currency m = (hi - lo) * 5 / Currency(100);
    RightAxis()->SetMinMax(std::max(lo - m, Currency()).ToDouble(), std::max(hi + m, Currency()).ToDouble());
  }
  RightAxis()->StartPosition = 0;
  RightAxis()->EndPosition = 100;
}

void TChartB::CalcIndexs() {
  if (OnSetColors) OnSetColors(*this);
  if (FDatas.empty()) return;

  TThumbPassIn in;
  in.Param = Param();
  in.Items = Items();
  in.ChartKind = GetChartKind();
  in.Code = FCd;
  in.MinuteBars = GetStyle() == chtFun;
  TThumbPass pass(FDatas, in);
  const char* step = nullptr;  // a step of the chart's side, else the pass' own
  try {
    step = "GetStartIndex";
    FStartIndex = GetStartIndex();
    in.StartIndex = FStartIndex;
    in.LastIndex = FLastIndex;
    FHiIndex = FLoIndex = -1;
    FSessions = 0;
    FAvgDk = Currency();
    FHasDk = false;
    step = nullptr;
    pass.ClearSlots();
    pass.RangePass();
    FHiIndex = pass.Range.HiIndex;
    FLoIndex = pass.Range.LoIndex;
    FHasDk = pass.Range.HasDk;

    step = "CalcVolume";
    FAvgDk = pass.Range.AvgDk;
    FDkScale = DkScaleOf(pass.Range.DkMax);

    step = "ActivateSeries";
    ResetSeries();
    ActivateSeries(in);

    // The charts without a time axis (Renko, Kagi, point and figure, the
    // inverse watch curve) build and fill their own point lists here.
    if (in.ChartKind < tkRenko) {
      // The trend analysis comes before the bar loop; new-price lines after
      // it, before the regression channels; gaps before the fill; the trend line
      // series after it.
      step = nullptr;
      pass.BarLoop();
      pass.RegressionChannels();
      pass.Normalise();
      FSessions = pass.Sessions;
      step = "FillSeries";
      FillSeries(in);
      step = "SetRanges";
      SetRanges(in);
    }
  } catch (const std::exception& e) {
    const QString routine = QStringLiteral("TChartB.") + QString::fromLatin1(step ? step : pass.Step);
    ReportError(nullptr, ExceptionMessage(e), routine, FCd, GetStyleNam(GetStyle(), false));
    ShowBarsOnly();
  }
  Resize();
  Invalidate();
}
