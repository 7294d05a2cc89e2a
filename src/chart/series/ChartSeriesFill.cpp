// The series fill of a display run: one pass over the displayed bars in bar
// order that adds, per bar, a point to every existing series: the rows of
// the fill table (SeriesFillTable.cpp), the families that split a value
// over coloured bar series, the own-trade, own-simulation, simulation,
// comparison and old-price series, the main price arrows, the volume bars,
// the margin-balance lines, the price-band totals and the table of price
// gaps.

#include <cmath>
#include <vector>

#include "chart/ChartA.h"
#include "chart/series/SeriesFill.h"
#include "components/numbers/MoneyMath.h"
#include "datastore/chartshared/ChartPens.h"
#include "indicators/DisplayNormalise.h"
#include "indicators/IndicatorHelpers.h"
#include "platform/chart/ChartSeries.h"

namespace {

// Which of three bar series takes a value: rising, falling, unchanged
// against the bar before (change split), or at/above and below 0 (sign
// split; the third series then only gets its 0).
struct TSplitSlots {
  int Rising = 1, Falling = 2, Same = 3;
};

void SplitBars(const TSeriesArray& A, const TSplitSlots& S, bool AChange, Currency V, Currency APrev, double X,
               double AMinX) {
  int take;
  if (AChange)
    take = V > APrev ? S.Rising : (V < APrev ? S.Falling : S.Same);
  else
    take = V >= 0 ? S.Rising : S.Falling;
  for (int k = 1; k <= 3; ++k) AddSeriesPoint(A[size_t(k)], true, k == take ? V : Currency(), X, AMinX);
}

// The factor that lifts the tallest histogram bar to 80 % of the tallest
// line, when the histogram is the smaller; else 1. Both maxima are those the
// normalisation collected in the same run.
Currency HistScale(Currency AHistMax, Currency ALineMax) {
  if (!(AHistMax < ALineMax)) return Currency(1);
  return DivCurrDef(ALineMax * Currency(0.8), AHistMax, Currency());
}

Currency ForceBarValue(const TData& B, const TChartParam& P) {
  const TDataIdx& BX = B.X();
  Currency v = P.ForD3 == 1 ? BX.ForAv1Pct : (P.ForD3 == 2 ? BX.ForAv2Pct : BX.ForDiffPct);
  return P.ForD2 == 2 ? RootScale(v) : v;
}

Currency ScaledBy(Currency V, double AScale) { return Currency::FromFloat(V.ToLongDouble() * AScale); }

}  // namespace

void TChartA::FillSeries() {
  TIndicatorContext& ctx = IndicatorContext();
  const TChartParam& p = GetParam();
  const int first = std::max(SIndex, 0);
  const int last = std::min(EIndex, int(Datas.size()) - 1);
  // 1. Before the pass.
  ArmsPos = Currency();
  const bool arms = IsItem(chiArms, true);
  const bool mado = IsItem(chiMado);
  if (mado) {
    MadoRecs.fill(TMadoRec{});
    MadoCount = -1;
  }
  MaxMargin = Currency();
  StartPriceBands();
  if (last < first) return;
  const TNormaliseScales& scales = ctx.Pass.State<TNormaliseScales>();
  MacdHistScale = HistScale(scales.MacdHistMax, scales.MacdLineMax);
  MacBHistScale = HistScale(scales.MacBHistMax, scales.MacBLineMax);

  // The table's series, looked up once per pass.
  std::vector<TChartSeries*> rowSeries;
  for (const TFillFamily& f : SeriesFillTable())
    for (const TFillRow& r : f.Rows) rowSeries.push_back(r.Series.Get(*this));

  const Currency minWidth = ctx.Stats.MinDkBar;
  const bool tradeShown = IsTradeShown();
  const bool smTr = IsItem(chiSmTr);
  const bool funGap = IsFunGap();
  const bool capped = IsDkGaugeCapped();
  const bool deki = IsItem(chiDeki);
  const bool anWt = IsItem(chiAnWt, true) && FLineSrAnWt;
  bool exShown[6] = {}, exKShown[6] = {};
  for (int n = 1; n <= 5; ++n) {
    int id = 0;
    exShown[n] = IsExCdShown(n, id);
    exKShown[n] = IsExCdKShown(n, id);
  }
  const TData cleared{};
  Currency lastClose;
  bool havePriced = false;
  Currency gapH, gapL;
  const TColor penDeki = LinePens[108].Color, penUp = LinePens[125].Color, penDn = LinePens[126].Color;

  for (int i = first; i <= last; ++i) {
    TData& bar = Datas[size_t(i)];
    const TData& prev = i > 0 ? Datas[size_t(i - 1)] : cleared;
    const bool priced = bar.Ed > 0;
    // The bar's x: its index, or the running volume position.
    double x = i;
    if (arms) {
      const Currency wp = ScaledBy(std::max(prev.Dk, minWidth), DkScale);
      const Currency wc = ScaledBy(std::max(bar.Dk, minWidth), DkScale);
      if (p.ArmD1 != 0) {
        bar.X().ArmsWidth = Currency::FromFloat(std::sqrt(wc.ToLongDouble()));
        ArmsPos += Currency::FromFloat(std::sqrt(((wp + wc) / Currency(2)).ToLongDouble()));
      } else {
        bar.X().ArmsWidth = wc;
        ArmsPos += (wp + wc) / Currency(2);
      }
      x = ArmsPos.ToDouble();
    }
    const TFillBar fb{*this, ctx, bar, prev, p, i, prev.Ed > 0};

    // 2. The table's families.
    size_t r = 0;
    for (const TFillFamily& f : SeriesFillTable()) {
      const bool run = f.Scope == TFillScope::Every || priced;
      for (const TFillRow& row : f.Rows) {
        TChartSeries* s = rowSeries[r++];
        if (!s || !run || (row.Gate && !row.Gate(fb))) continue;
        AddSeriesPoint(s, row.Force, row.Value(fb), x, row.MinX(fb));
      }
    }

    // 3. Split families and zero crossings, priced bars only.
    if (priced) {
      // The parabolic distance lines start at 0 where they cross it.
      if (prev.X().ParaSar1 >= 0 && bar.X().ParaSar1 < 0) AddSeriesPoint(FLineSrParaB[1], true, Currency(), x, 0);
      AddSeriesPoint(FLineSrParaB[1], true, bar.X().ParaSar1, x, 0);
      if (prev.X().ParaSar2 <= 0 && bar.X().ParaSar2 > 0) AddSeriesPoint(FLineSrParaB[2], true, Currency(), x, 0);
      AddSeriesPoint(FLineSrParaB[2], true, bar.X().ParaSar2, x, 0);
      SplitBars(FBarSrKltBo, {}, true, bar.X().KltBo, prev.X().KltBo, x, p.Kelt);
      SplitBars(FBarSrMACD, {}, p.MacdD2, bar.X().MACD * MacdHistScale, prev.X().MACD * MacdHistScale, x,
                std::max(p.Macd1, p.Macd2));
      SplitBars(FBarSrMACB, {}, p.MacBD2, bar.X().MACB * MacBHistScale, prev.X().MACB * MacBHistScale, x,
                std::max(p.MacB1, p.MacB2));
      SplitBars(FBarSrDmiA, {}, p.DmiD3, bar.X().DmiDiff, prev.X().DmiDiff, x, std::max(p.Dmi10, p.Dmi11));
      if (p.ArnD < 2) SplitBars(FBarSrArn, {}, p.ArnD == 1, bar.X().Arn, prev.X().Arn, x, p.Arn1);
      if (p.ForD3 >= 1 && p.ForD3 <= 3)
        SplitBars(FBarSrFo, {1, 3, 2}, true, ForceBarValue(bar, p), ForceBarValue(prev, p), x,
                  std::max(p.For1, p.For2));
      // Elder: bull values at or above 0 in 1..3, bear values not above 0 in
      // 4..6; without the change split only 1 and 5.
      {
        Currency e[7] = {};
        if (bar.X().Eld >= 0) e[p.EldD1 ? (bar.X().Eld > prev.X().Eld ? 1 : (bar.X().Eld < prev.X().Eld ? 2 : 3)) : 1] = bar.X().Eld;
        if (bar.X().EldBear <= 0)
          e[p.EldD1 ? (bar.X().EldBear > prev.X().EldBear ? 4 : (bar.X().EldBear < prev.X().EldBear ? 5 : 6)) : 5] = bar.X().EldBear;
        for (int k = 1; k <= 6; ++k) AddSeriesPoint(FBarSrEld[size_t(k)], true, e[k], x, p.Eld1);
      }

      // 4. Own trades: each line starts and ends on the zero line.
      if (tradeShown) {
        const TData* next = i < int(Datas.size()) - 1 ? &Datas[size_t(i + 1)] : nullptr;
        const Currency TDataIdx::*qty[3] = {nullptr, &TDataIdx::PosBuyQty, &TDataIdx::PosSellQty};
        const Currency TDataIdx::*pct[3] = {nullptr, &TDataIdx::PosBuyPct, &TDataIdx::PosSellPct};
        for (int k = 1; k <= 2; ++k) {
          TChartSeries* s = FLineSrTrade[size_t(k)];
          if (i > SIndex && prev.X().*qty[k] == 0) AddSeriesPoint(s, true, Currency(), x, -1);
          AddSeriesPoint(s, true, bar.X().*pct[k], x, -1);
          if (i < EIndex && next && next->X().*qty[k] == 0) AddSeriesPoint(s, true, Currency(), x, -1);
        }
        AddSeriesPoint(FBarSrTrade[1], true, bar.X().PosBuyQty, x, -1);
        AddSeriesPoint(FBarSrTrade[2], true, bar.X().PosSellQty, x, -1);
      }
      if (smTr) {
        AddSeriesPoint(FLineSrSmTr[1], true, bar.X().MySimBuyRes, x, 0);
        if ((bar.X().MySimBuyState & (1 << 2)) && i != LastIdx && bar.X().MySimBuyCnt == 0)
          AddSeriesPoint(FLineSrSmTr[1], true, Currency(), x, 0);
        AddSeriesPoint(FBarSrSmTr[1], true, Currency(bar.X().MySimBuyCnt), x, 0);
        AddSeriesPoint(FLineSrSmTr[2], true, bar.X().MySimSellRes, x, 0);
        if ((bar.X().MySimSellState & (1 << 6)) && i != LastIdx && bar.X().MySimSellCnt == 0)
          AddSeriesPoint(FLineSrSmTr[2], true, Currency(), x, 0);
        AddSeriesPoint(FBarSrSmTr[2], true, -Currency(bar.X().MySimSellCnt), x, 0);
      }
      // The signal simulation: total, open gains, results.
      AddSeriesPoint(FLineSrSim[1], true, bar.S().SimRealSum + bar.S().SimBuyGain + bar.S().SimSellGain, x, 0);
      AddSeriesPoint(FLineSrSim[2], true, p.SimD1 != 1 ? bar.S().SimBuyGain : bar.S().SimBuyGainPct, x, 0);
      AddSeriesPoint(FLineSrSim[3], true, p.SimD1 != 1 ? bar.S().SimSellGain : bar.S().SimSellGainPct, x, 0);
      const bool buyEnds =
          bar.S().SimSide == -1 || bar.S().SimSellExit == 1 || bar.S().SimFlags[smYsmu] || (funGap && bar.S().SimGapMark == 1);
      const bool sellEnds =
          bar.S().SimSide == 1 || bar.S().SimBuyExit == 1 || bar.S().SimFlags[smYsmk] || (funGap && bar.S().SimGapMark == -1);
      if (buyEnds)
        AddSeriesPoint(FLineSrSim[2], true, Currency(), x, 0);
      else if (sellEnds)
        AddSeriesPoint(FLineSrSim[3], true, Currency(), x, 0);
      AddSeriesPoint(FBarSrSim[1], true, bar.S().SimBuyResult, x, 0);
      AddSeriesPoint(FBarSrSim[2], true, bar.S().SimSellResult, x, 0);
      // Comparison codes.
      for (int n = 1; n <= 5; ++n)
        if (exShown[n]) AddSeriesPoint(FLineSrExCd[size_t(n)], false, GetExCdValue(i, n, -1), x, 0);
      if (IsItem(chiExCdK)) {
        const Currency v = bar.ExDatas[0].ExDiff;
        AddSeriesPoint(FBarSrExCdK[1], true, std::max(v, Currency()), x, 0);
        AddSeriesPoint(FBarSrExCdK[2], true, std::min(v, Currency()), x, 0);
      }
      for (int n = 1; n <= 5; ++n)
        if (exKShown[n]) AddSeriesPoint(FLineSrExCdK[size_t(n)], true, bar.ExDatas[size_t(n - 1)].ExDiff, x, 0);
      AddSeriesPoint(FLineSrExCdNT, true, bar.ExDatas[0].ExRatio2, x, 0);
      if (i == first) AddSeriesPoint(FLineSrCaAvs, true, Currency(), x, 0);
    }

    // 5. Old prices, every bar; newest period first as the lines stack.
    for (int k = 5; k >= 1; --k) {
      AddSeriesPoint(FLineSrOld[size_t(k)], false, bar.X().OldY[size_t(k - 1)], x, 0);
      AddSeriesPoint(FLineSrOldK[size_t(k)], bar.X().Old[size_t(k - 1)] > 0, bar.X().OldD[size_t(k - 1)], x, 0);
    }
    // 6. Inverse watch: volume across, close up, not at the bar's x.
    if (anWt && bar.X().AnWtDk > 0 && bar.X().AnWtEd > 0 && p.AnWt3 >= 1 && i >= ctx.AnWtStart)
      FLineSrAnWt->AddXY(bar.X().AnWtDk.ToDouble(), bar.X().AnWtEd.ToDouble());
    // 7. Shift lines.
    for (int k = 1; k <= 3; ++k)
      AddSeriesPoint(FLineSrShift[size_t(k)], false, bar.X().KbDatas[size_t(k - 1)].Ed, x, GetSimThs().SimShPn);

    // 8. The price arrows and the volume bars.
    if (priced) {
      if (FArrowKabuka) FArrowKabuka->AddArrow(x, bar.Hi.ToDouble(), x, bar.Lo.ToDouble());
      lastClose = bar.Ed;
      Currency v = ScaledBy(bar.Dk, DkScale);
      if (capped && v > Currency(p.DkMaxi)) v = Currency(p.DkMaxi);
      if (p.DekiBB) v = v * bar.Ed / Currency(1000000);
      TColor color = penDeki;
      if (p.DekiD == 1 && bar.Ed != bar.St) color = bar.Ed > bar.St ? penUp : penDn;
      if (p.DekiD == 2 && bar.X().DkFlow != 0) color = bar.X().DkFlow > 0 ? penUp : penDn;
      if (FBarSrDeki) FBarSrDeki->AddXY(x, v.ToDouble(), color);
    } else {
      if (FArrowKabuka) FArrowKabuka->AddArrow(x, lastClose.ToDouble(), x, lastClose.ToDouble());
      if (FBarSrDeki) FBarSrDeki->AddXY(x, 0);
    }
    // One empty volume bar left of the first bar widens the volume pane.
    if (i == LastIdx && FBarSrDeki && FArrowKabuka && FArrowKabuka->Count() > 0) {
      const double x0 = FArrowKabuka->XValues.First();
      const double w = arms ? 0.8 * Datas[size_t(first)].X().ArmsWidth.ToDouble() : 1.0;
      FBarSrDeki->AddXY(x0 - w, 0);
    }

    // 9. Margin balances: points where the weekly figures change.
    const bool changed = bar.Uz != prev.Uz || bar.Kz != prev.Kz;
    if (deki) {
      if (bar.Uz > 0 && (changed || i == 0)) AddSeriesPoint(FLineSrDeki[1], false, bar.Uz, x, -1);
      if (bar.Kz > 0 && (changed || i == 0)) AddSeriesPoint(FLineSrDeki[2], false, bar.Kz, x, -1);
    }
    MaxMargin = std::max({MaxMargin, bar.Uz, bar.Kz});
    // Price-band volume (ChartPriceBands.cpp).
    AddPriceBand(i);

    // 10. Gaps.
    if (mado && priced) {
      const int rel = i - SIndex;
      auto record = [&](Currency lo, Currency hi, bool up) {
        if (MadoCount < MadoMax - 1) ++MadoCount;
        TMadoRec& m = MadoRecs[size_t(MadoCount)];
        m = TMadoRec{};
        m.StartIdx = rel;
        m.LowPrice = lo;
        m.HighPrice = hi;
        m.IsUp = up;
      };
      if (havePriced) {
        if (gapH < bar.Lo)
          record(gapH, bar.Lo, true);
        else if (bar.Hi < gapL)
          record(bar.Hi, gapL, false);
      }
      havePriced = true;
      gapH = bar.Hi;
      gapL = bar.Lo;
      for (int j = 0; j <= MadoCount; ++j) {
        TMadoRec& m = MadoRecs[size_t(j)];
        if (m.Filled) continue;
        if ((m.IsUp && bar.Lo < m.LowPrice) || (!m.IsUp && m.HighPrice < bar.Hi)) {
          m.EndIdx = rel;
          m.Filled = true;
        }
      }
      // A gap the price enters but does not cross shrinks to its open part.
      const int n = MadoCount;
      for (int j = 0; j <= n; ++j) {
        TMadoRec& m = MadoRecs[size_t(j)];
        if (m.Filled || m.StartIdx == rel) continue;
        if (m.IsUp && m.HighPrice > bar.Lo) {
          m.EndIdx = rel - 1;
          m.Filled = true;
          const Currency lo = m.LowPrice;
          record(lo, bar.Lo, true);
        } else if (!m.IsUp && m.LowPrice < bar.Hi) {
          m.EndIdx = rel - 1;
          m.Filled = true;
          const Currency hi = m.HighPrice;
          record(bar.Hi, hi, false);
        }
      }
      if (i == LastIdx)
        for (int j = 0; j <= MadoCount; ++j)
          if (!MadoRecs[size_t(j)].Filled) MadoRecs[size_t(j)].EndIdx = rel;
    }
  }
}

bool TChartA::GetBarX(int ABar, double& X) const {
  X = -1;
  if (IsItem(chiArms, true)) {
    const int point = ABar - SIndex;
    if (IsSeriesIdx(point)) X = FArrowKabuka->XValues[point];
  } else {
    X = ABar;
  }
  return X >= 0;
}

// Step 1440: the zigzag of the displayed range as one line through its
// turning points (the range point in front is left out).
void TChartA::PhaseAutoTrendLine() {
  for (size_t j = 1; j < TrendDatas.size(); ++j) {
    double x = 0;
    if (GetBarX(TrendDatas[j].Idx, x)) AddSeriesPoint(FLineSrTrend, false, TrendDatas[j].Price, x, -1);
  }
}
