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
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartshared/ValueFormats.h"
#include "platform/Exception.h"
#include "thumbnails/ChartB.h"
#include "thumbnails/ThumbPass.h"
#include "thumbnails/ThumbReversalCharts.h"
#include "thumbnails/ThumbTrendPoints.h"
#include "thumbnails/ThumbVolume.h"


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

void TChartB::CalcComparison(const TThumbPassIn& In) {
  FExBase = FExBaseEd = Currency();
  if (!In.IsItem(chiExCd)) return;
  if (!ReadDataExCdTh(ExCdTh, GetStyle(), GetIniMode(), FLastIndex - FStartIndex + 1, false)) return;
  const TThumbExCdBase base = ThumbComparison(FDatas, FStartIndex, FLastIndex, In.Param.ExCdD1,
                                              [this](TDateTime d) { return GetExCdClose(d); });
  FExBase = base.Base;
  FExBaseEd = base.BaseEd;
}

void TChartB::FillTrendLine() {
  for (size_t i = 1; i < FTrends.size(); ++i) {
    if (i > 1 && FTrends[i].TrBar == FTrends[i - 1].TrBar) continue;
    Currency x;
    if (!GetBarXVal(FTrends[i].TrBar, x)) continue;
    AddPt(FSrItems[24], false, -1, x, FTrends[i].TrPrice);
  }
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
    FTrends.clear();
    FTrHiIndex = FTrLoIndex = -1;
    FTrHi = FTrLo = Currency();
    FMadoIdx = -1;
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
    FDkScale = pass.DkScale;
    FBandVol = TThumbBandVolume{};

    step = "ActivateSeries";
    ResetSeries();
    ActivateSeries(in);
    step = "CalcExCd";
    CalcComparison(in);

    // The charts without a time axis (Renko, Kagi, point and figure, the
    // inverse watch curve) build and fill their own point lists here.
    if (in.ChartKind < tkRenko) {
      // The trend analysis comes before the bar loop; new-price lines after
      // it, before the regression channels; gaps before the fill; the trend line
      // series after it.
      step = "CalcTrend";
      if (in.IsItem(chiTrend) || in.Param.TreHL || in.IsItem(chiHg)) {
        const TThumbTrendResult t = ThumbTrendPoints(pass);
        FTrends = t.Points;
        FTrendK = t.K;
        FTrendDiv = t.Div;
        FTrHiIndex = t.HiIndex;
        FTrHi = t.Hi;
        FTrLoIndex = t.LoIndex;
        FTrLo = t.Lo;
      }
      step = nullptr;
      pass.BarLoop();
      step = "CalcSinNe";
      FSinNes.clear();
      if (in.IsItem(chiSinNe)) FSinNes = ThumbSinNeLines(pass);
      step = nullptr;
      pass.RegressionChannels();
      pass.Normalise();
      FBandVol = ThumbBandVolume(pass);
      FSessions = pass.Sessions;
      step = "CalcMado";
      if (in.IsItem(chiMado)) ThumbFindGaps(FDatas, FStartIndex, FLastIndex, FMados, FMadoIdx);
      step = "FillSeries";
      FillSeries(in);
      step = "CalcTrend";
      if (in.IsItem(chiTrend)) FillTrendLine();
      step = "SetRanges";
      SetRanges(in);
    } else {
      FKagis.clear();
      FRenkos.clear();
      FPfDatas.clear();
      switch (in.ChartKind) {
        case tkKagi:
          step = "CalcKagi";
          BuildKagi();
          break;
        case tkRenko:
          step = "CalcRenko";
          BuildRenko(pass.Range.CMin, pass.Range.CMax);
          break;
        case tkPF:
          step = "CalcPandF";
          BuildPointAndFigure(pass.Range.CMin, pass.Range.CMax);
          break;
        case tkAnWt:
          step = "CalcAnWt";
          BuildInverseWatch();
          break;
        default:
          break;
      }
    }
  } catch (const std::exception& e) {
    const QString routine = QStringLiteral("TChartB.") + QString::fromLatin1(step ? step : pass.Step);
    ReportError(nullptr, ExceptionMessage(e), routine, FCd, GetStyleNam(GetStyle(), false));
    ShowBarsOnly();
  }
  Resize();
  Invalidate();
}
