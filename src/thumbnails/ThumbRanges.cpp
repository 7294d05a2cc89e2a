// The axis ranges of the thumbnail indicator pass: the price axis, the lower
// panes and the end of the price pane above the volume.

#include "thumbnails/ThumbRanges.h"

#include <algorithm>

#include "components/numbers/MoneyMath.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartshared/ChartPens.h"
#include "thumbnails/ChartB.h"
#include "thumbnails/ThumbSeriesTables.h"

namespace {

constexpr int FiboPenBase = 313;  // the line pen of level i is 313 + i
constexpr int FiboFirst = -3, FiboLast = 11;

// Base + Range x Pct / 100, exact until the one rounding.
Currency PercentOf(Currency Base, Currency Range, Currency Pct) {
  const __int128 raw = __int128(Range.Raw()) * Pct.Raw();
  return Base + Currency::FromRaw(Currency::DivRoundEven(raw, __int128(100) * Currency::Scale));
}

bool AnyAvBand(const TThumbPassIn& In, bool /*HasDk*/) { return In.IsAnyItem({chiAv1B, chiAv2B, chiAv3B}); }
bool ExCdBars(const TThumbPassIn& In, bool /*HasDk*/) { return In.IsItem(chiExCd) && In.IsItem(chiExCdK); }

// clang-format off
const TThumbPaneRange PaneRanges[] = {
    {AnyAvBand, {SrLineA(3), SrLineA(4), SrLineA(5)}, &TChartB::FAxAvB},
    {ExCdBars, {SrBar(0), SrBar(1)}, &TChartB::FAxExCdK},
    {ItemOn<chiAv4B>, {SrItem(14), SrItem(15)}, &TChartB::FAxAv4B},
    {ItemOn<chiKAMAS>, {SrItem(17)}, &TChartB::FAxKAMAS},
    {ItemOn<chiKAMAK>, {SrItem(18)}, &TChartB::FAxKAMAK},
    {ItemOn<chiBoAB>, {SrItem(42)}, &TChartB::FAxBoAB},
    {ItemOn<chiBoAW>, {SrItem(43)}, &TChartB::FAxBoAW},
    {ItemOn<chiMACD>, {SrItem(58), SrItem(59), SrBar(2), SrBar(3)}, &TChartB::FAxMACD},
    {ItemOn<chiVec>, {SrItem(87), SrItem(88)}, &TChartB::FAxVec},
    {ItemOn<chiDMI1>, {SrItem(79), SrItem(80), SrItem(81)}, &TChartB::FAxDMI1},
    {ItemOn<chiDMI2>, {SrItem(84), SrItem(85), SrItem(86)}, &TChartB::FAxDMI2},
    {ItemOn<chiAtrK>, {SrItem(115)}, &TChartB::FAxAtrK},
    {ItemOn<chiAtr>, {SrItem(116)}, &TChartB::FAxAtr},
    {ItemOn<chiRSI2>, {SrItem(65), SrItem(66)}, &TChartB::FAxRSI},
    {ItemOn<chiRSIMA>, {SrItem(67), SrItem(68)}, &TChartB::FAxRSIMA},
    {ItemOn<chiQQE>, {SrItem(70), SrItem(71)}, &TChartB::FAxQQE},
    {ItemOn<chiC1>, {SrItem(92), SrItem(93)}, &TChartB::FAxC},
    {ItemOn<chiEld>, {SrBar(4), SrBar(5)}, &TChartB::FAxEld},
    {ItemOn<chiCo1>, {SrItem(100)}, &TChartB::FAxCo},
    {ItemOn<chiUo1>, {SrItem(94)}, &TChartB::FAxUo},
    {ItemOn<chiObv2>, {SrItem(101), SrItem(103)}, &TChartB::FAxObv},
};
// clang-format on

// The series that widen the price axis to what they draw on it.
const TThumbSeriesRef PriceWideners[] = {
    SrItem(19),
    SrItem(20),
    SrItem(21),
    SrItem(22),
    SrItem(23),
    SrLineA(0),
    SrLineA(1),
    SrLineA(2),
    SrLineA(6),
    SrLineA(7),
    SrLineA(8),
    SrLineA(9),
    SrLineA(10),
    SrLineA(11),
    SrLineB(0),
    SrLineB(1),
    SrLineB(2),
    SrLine(),
    SrItem(24),
    SrItem(32),
    SrItem(33),
    SrItem(34),
    SrItem(120),
    SrItem(121),
    SrItem(122),
    SrItem(123),
    // +-2 and +-1 sigma and the centre of the two regression channels and of
    // the Bollinger bands; the +-3 sigma lines may leave the range.
    SrItem(45),
    SrItem(46),
    SrItem(47),
    SrItem(48),
    SrItem(49),
    SrItem(52),
    SrItem(53),
    SrItem(54),
    SrItem(55),
    SrItem(56),
    SrItem(36),
    SrItem(37),
    SrItem(38),
    SrItem(39),
    SrItem(40),
    SrItem(97),
    SrItem(110),
    SrItem(112),
    SrItem(114),
};

}  // namespace

std::span<const TThumbPaneRange> ThumbPaneRanges() { return PaneRanges; }

void ThumbFiboWiden(const TChartParam& Prm, Currency Base, Currency Range, Currency& Hi, Currency& Lo) {
  bool any = false;
  Currency vmax, vmin;
  for (int i = FiboFirst; i <= FiboLast; ++i) {
    const size_t at = size_t(FiboLevel(i));
    if (Prm.FiboS[at].isEmpty() || LinePens[size_t(FiboPenBase + i)].Style == psClear) continue;
    const Currency v = Prm.Fibo[at];
    if (!any || v > vmax) vmax = v;
    if (!any || v < vmin) vmin = v;
    any = true;
  }
  if (!any) return;
  if (vmax > Currency(100)) Hi = std::max(Hi, PercentOf(Base, Range, vmax));
  if (vmin < Currency()) Lo = std::min(Lo, PercentOf(Base, Range, vmin));
}

TThumbPriceRange ThumbPriceAxisRange(Currency Hi, Currency Lo, bool TrendRoom, int TextH, int AxisPx) {
  const Currency span = Hi - Lo;
  const Currency m = Currency::FromRaw(Currency::DivRoundEven(__int128(span.Raw()) * 5, 100));
  TThumbPriceRange r{Lo - m, Hi + m};
  if (TrendRoom) {
    const Currency extra = DivCurr(2 * TextH + 2, AxisPx) * span;
    r.Top += extra;
    r.Bottom -= extra;
  }
  r.Top = std::max(r.Top, Currency());
  r.Bottom = std::max(r.Bottom, Currency());
  return r;
}

void TChartB::SetRanges(const TThumbPassIn& In) {
  TChartAxis& right = *RightAxis();
  if (FHiIndex >= 0 && FLoIndex >= 0) {
    const Currency top = FDatas[size_t(FHiIndex)].Hi, base = FDatas[size_t(FLoIndex)].Lo;
    Currency hi = top, lo = base;
    for (const TThumbSeriesRef& ref : PriceWideners) WidenRange(ThumbSeriesOf(*this, ref), hi, lo);
    if (In.IsItem(chiFibo)) ThumbFiboWiden(In.Param, base, top - base, hi, lo);
    int textH = 0;
    if (In.Param.TreHL) {
      FAxPxH = right.IAxisSize();
      textH = Canvas().TextHeight(QStringLiteral("H"));
    }
    const TThumbPriceRange r = ThumbPriceAxisRange(hi, lo, In.Param.TreHL, textH, FAxPxH);
    right.SetMinMax(r.Bottom.ToDouble(), r.Top.ToDouble());
  }
  right.StartPosition = 0;
  right.EndPosition = 100;

  for (const TThumbPaneRange& pr : ThumbPaneRanges()) {
    if (!pr.When(In, FHasDk)) continue;
    bool any = false;
    double mx = 0, mn = 0;
    for (const TThumbSeriesRef& ref : pr.Series) {
      const TChartSeries* s = ThumbSeriesOf(*this, ref);
      if (!s || s->Count() == 0) continue;
      mx = any ? std::max(mx, s->MaxYValue()) : s->MaxYValue();
      mn = any ? std::min(mn, s->MinYValue()) : s->MinYValue();
      any = true;
    }
    // A pane without a point keeps the range the chart gave it.
    if (any) SetAxisRange(this->*pr.Axis, true, Currency(mx), Currency(mn));
  }

  if (In.IsItem(chiDeki) && FHasDk && FSrDk) {
    right.EndPosition = 82;
    const double vmax = FSrDk->MaxYValue();
    // The margin balances share the volume pane: the largest balance
    // reaches 95 % of the largest volume.
    if (FMarginMax != Currency()) {
      const double f = DivCurrDef(Currency(vmax), FMarginMax, Currency()).ToDouble() * 0.95;
      for (TChartSeries* s : {FSrItems[118], FSrItems[119]}) {
        if (!s) continue;
        for (int i = 0; i < s->Count(); ++i) s->YValues.SetValue(i, s->YValues.Value(i) * f);
        s->SetCustomVertAxis(FSrDk->CustomVertAxis());
      }
    }
    // The volume pane: from 0 to a tenth above the largest volume.
    if (FAxDeki) FAxDeki->SetMinMax(0, 1.1 * vmax);
  }

  // Volume by price band along the top axis, left of the bars.
  BottomAxis()->StartPosition = 0;
  if (In.IsItem(chiKaDk) && FHasDk && FBandVol.Count > 0 && FSrKaDk1) {
    const bool split = In.Param.KaDkD == 1 || In.Param.KaDkD == 2;
    for (int k = 0; k < FBandVol.Count; ++k) {
      const double centre = ((FBandVol.BandLo(k) + FBandVol.BandHi(k)) / Currency(2)).ToDouble();
      if (split) {
        FSrKaDk2->AddXY(FBandVol.Up[size_t(k)], centre);
        FSrKaDk3->AddXY(FBandVol.Down[size_t(k)], centre);
      }
      FSrKaDk1->AddXY(FBandVol.Even[size_t(k)], centre);
    }
    const int w = StyleInis[size_t(GetStyle())].chkKaDkW;
    TopAxis()->EndPosition = w;
    BottomAxis()->StartPosition = w + 2;
  }
}
