// The price pane's range before the axes are drawn, the legend gutter and
// the clamping of points below the new minimum.

#include "chartpaint/axes/PriceAxisRange.h"

#include <algorithm>
#include <stdexcept>

#include "chartpaint/ChartPainting.h"
#include "datastore/market/PriceRules.h"

namespace {

Currency Abs(Currency v) { return v < Currency() ? -v : v; }

// The price span of one text line at the pane's scale over T..B.
Currency LineSpan(const TPriceRangeInput& in, Currency T, Currency B) {
  const Currency perPixel = Currency(in.TextH) / Currency(std::max(in.MainHeight, 1));
  return perPixel * (T - B);
}

}  // namespace

Currency ComparisonToChart(Currency AValue, Currency ABase, Currency AChartBase) {
  if (ABase == Currency()) return Currency();
  return AValue / ABase * AChartBase;
}

TPriceRange CalcPriceRange(const TPriceRangeInput& in) {
  Currency T = in.High, B = in.Low;
  const Currency minHalf = std::max(in.MinHalfSpan, Currency::FromRaw(1));
  if (T <= B) {
    // A single bar with high = low, or constant prices: without a span the
    // axis could not place a single value.
    const Currency half = std::max(minHalf, Abs(T) / Currency(100));
    T = T + half;
    B = B - half;
  }
  const int k = in.Sin8 ? 5 : 3;
  Currency d = LineSpan(in, T, B);
  T = T + d * k;
  B = B - d * k;

  const Currency m = Currency(in.MarginV) / Currency(10);
  T = std::max(T * (Currency(100) + m) / Currency(100), T);
  B = std::min(B * (Currency(100) - m) / Currency(100), B);

  for (const auto& [hi, lo] : in.ParentBars) {
    T = std::max(T, hi + d);
    B = std::min(B, lo - d);
  }
  if (in.GenerationHigh) T = std::max(T, *in.GenerationHigh);
  if (in.GenerationLow) B = std::min(B, *in.GenerationLow);

  if (!in.ShiftPatterns.empty()) {
    for (const auto& [hi, lo] : in.ShiftPatterns) T = std::max(T, hi);
    for (const auto& [hi, lo] : in.ShiftPatterns) T = T + (hi - lo);
    d = LineSpan(in, T, B);
    B = B - d * 2;
  }
  for (const auto& [hi, lo] : in.Comparisons) {
    T = std::max(T, hi);
    B = std::min(B, lo);
  }
  if (in.OldHigh) T = std::max(T, *in.OldHigh);
  if (in.OldLow) B = std::min(B, *in.OldLow);
  if (in.HmaHigh) T = std::max(T, *in.HmaHigh);
  if (in.HmaLow) B = std::min(B, *in.HmaLow);

  if (T < Currency()) T = Currency();
  if (in.Minimum0) B = Currency();
  if (B < Currency()) B = B / Currency(5);
  if (in.Logarithmic && B < Currency()) B = Currency();
  if (in.HasSubPanes) B = in.RawLow;
  // Whatever the inputs, the axis keeps a span.
  if (T <= B) T = B + minHalf;
  return {T, B};
}

// ---- the painting's step before the axes

void TChartPainting::PreparePriceAxis() {
  TChartA& c = C;
  TChartCanvas& cv = Canvas();

  // The legend gutter: wide enough for the lower panes' axis labels.
  int w = 0;
  for (size_t i = 1; i < c.PaneAxes.size(); ++i) {
    const TChartAxis* a = c.PaneAxes[i];
    if (!a || !a->IsVisible()) continue;
    const int lw = std::max(cv.TextWidth(a->LabelText(a->Maximum())), cv.TextWidth(a->LabelText(a->Minimum()))) + 12;
    w = std::max(w, lw);
  }
  // The floor is the chart rectangle's, not the gutter the last paint left.
  // From a gutter left wider (by the layout, which reads the rectangle
  // before it is placed anew, or by lower-pane labels that have narrowed
  // since), that shrank by a few pixels a paint, so two paints with nothing
  // changed between them differed; this is the value they settled on.
  const int l = c.GetLegendX(false) - GetTextW();
  c.LegendX = w > l ? w : l + 2;

  TChartAxis* left = c.LeftAxis();
  const int mainH = c.GetMainHeight();
  // Before the series step has found the shown bars' extremes there is
  // nothing to range over: the axis keeps the range of its layout.
  if (mainH >= 1 && c.InDspRange(c.HiIdx) && c.InDspRange(c.LoIdx)) {
    const TChartParam& p = c.GetParam();
    TPriceRangeInput in;
    in.High = c.GetRangeHigh();
    in.Low = c.GetRangeLow();
    in.RawLow = in.Low;
    in.TextH = GetTextH();
    in.MainHeight = mainH;
    in.Sin8 = c.IsItem(chiSin8);
    in.MarginV = c.GetMarginV();
    try {
      const Currency price = std::max(Abs(in.High), Abs(in.Low));
      in.MinHalfSpan = Currency(GetTickValue(1, price));
    } catch (const std::exception&) {
      in.MinHalfSpan = Currency(1);
    }
    if (c.IsPtCanShown(true)) {
      const int n = int(c.PtCans.size());
      for (int i = n - 1; i >= 0 && i >= n - p.PtCan4; --i)
        if (c.IsPtCanIdx(i)) in.ParentBars.emplace_back(c.PtCans[size_t(i)].Hi, c.PtCans[size_t(i)].Lo);
    }
    if (c.IsItem(chiSedai) && c.Style == chtDay && !c.Sedais.empty()) {
      if (c.IsSedaiIdx(c.SedaiHiIdx)) in.GenerationHigh = c.SedaiHi;
      if (c.IsSedaiIdx(c.SedaiLoIdx)) in.GenerationLow = c.SedaiLo;
    }
    if (c.IsItem(chiShift) && p.ShiftD == 1)
      for (const TShiftRec& r : c.ShiftRecs) in.ShiftPatterns.emplace_back(r.MaxHi, r.MinLo);
    if (p.ExCdD2)
      for (int n = 1; n <= 5; ++n) {
        int lineId = 0;
        if (!c.IsExCdShown(n, lineId)) continue;
        const Currency base = c.ExCdEd[size_t(n)];
        in.Comparisons.emplace_back(ComparisonToChart(c.ExCdHi[size_t(n)], base, c.ExCdBaseEd),
                                    ComparisonToChart(c.ExCdLo[size_t(n)], base, c.ExCdBaseEd));
      }
    if (p.OldSc) {
      in.OldHigh = c.OldMax;
      in.OldLow = c.OldMin;
    }
    if (c.FLineSrHMA && c.FLineSrHMA->Count() > 0) {
      in.HmaHigh = Currency(c.FLineSrHMA->MaxYValue());
      in.HmaLow = Currency(c.FLineSrHMA->MinYValue());
    }
    in.Minimum0 = c.GetMinimum0();
    in.Logarithmic = left->Logarithmic;
    in.HasSubPanes = !c.MainSubAxes.empty();
    const TPriceRange r = CalcPriceRange(in);
    left->Automatic = false;
    left->SetMinMax(r.Bottom.ToDouble(), r.Top.ToDouble());
    left->AdjustMaxMin();
  }

  c.ScaleExCdAxes();
  ClampBelowMinimum();
}

void TChartPainting::ClampBelowMinimum() {
  TChartA& c = C;
  TChartAxis* left = c.LeftAxis();
  const double mn = left->Minimum();
  for (int s = 0; s < c.SeriesCount(); ++s) {
    TChartSeries* ser = c.Series(s);
    if (!ser || ser->GetVertAxis() != left) continue;
    for (int i = 0; i < ser->Count(); ++i)
      if (!ser->IsNull(i) && ser->YValues.Value(i) < mn) ser->YValues.SetValue(i, mn);
  }
  if (c.GetParam().ExCdD2) return;
  // Comparison lines on their own axes stop at the price pane's bottom row.
  const int bottomRow = left->CalcPosValue(mn);
  for (int n = 1; n <= 5; ++n) {
    int lineId = 0;
    TChartAxis* a = c.FAxisExCd[size_t(n)];
    TChartSeries* ser = c.FLineSrExCd[size_t(n)];
    if (!a || !ser || !c.IsExCdShown(n, lineId)) continue;
    a->AdjustMaxMin();
    const double v = a->CalcPosPoint(bottomRow);
    for (int i = 0; i < ser->Count(); ++i)
      if (!ser->IsNull(i) && ser->YValues.Value(i) < v) ser->YValues.SetValue(i, v);
  }
}
