// The volume family of the thumbnail indicator pass and the comparison with
// the thumbnails' comparison code.

#include "thumbnails/ThumbVolume.h"

#include <algorithm>

#include "components/numbers/MoneyMath.h"
#include "datastore/chartshared/IndicatorPrimitives.h"
#include "thumbnails/ThumbRunState.h"

namespace {

const Currency VolHundred(100);

// The row's volume in display units, as money.
Currency VolOfRow(const TThumbBar& b) { return Currency(b.R.Dk.ToDouble() * b.Pass.DkScale); }

Currency VolAbs(Currency V) { return V < Currency() ? -V : V; }

// Volume indicators other than OBV take rows with volume only.
bool VolTakesRow(const TThumbBar& b) { return b.Pass.Range.HasDk && b.R.Dk > Currency(); }

// The ratio of the rising volume (with half the unchanged) over every
// volume of the last N rows in percent; 0 until the rings are full.
Currency VolRatio(std::array<TThumbRing, 3>& Rings, int N, Currency V, int Side) {
  std::array<Currency, 3> sums{};
  bool full = true;
  // Each ring takes a value on every call, zero for the two other sides, so all three cover the
  // same N rows. The ring call stands before "&& full"; the other way round, one ring that is not
  // full would keep the next ones from being fed.
  for (int k = 0; k < 3; ++k) full = ThumbRingSum(Rings[size_t(k)], N, k == Side ? V : Currency(), sums[size_t(k)]) && full;
  if (!full) return {};
  // The sums are rising, falling and unchanged, in the order of the side numbers from
  // ThumbVrBlock. Sums of 60, 30 and 10 give 65 against 35, a ratio of 65 percent.
  const Currency a = sums[0] + sums[2] / Currency(2), b = sums[1] + sums[2] / Currency(2);
  return DivCurrDef(a, a + b, Currency()) * VolHundred;
}

// One force-index average by its kind: 1 exponential, 2 Wilder's, else a
// simple average over a ring.
Currency VolForceAverage(int Kind, int N, Currency F, Currency Prev, TThumbRing& Ring) {
  switch (Kind) {
    case 1:
      return CalcEma(N, F, F, Prev);
    case 2:
      return CalcSmma(N, F, F, Prev);
    default: {
      Currency ave;
      ThumbRingAve(Ring, N, F, ave);
      return ave;
    }
  }
}

}  // namespace

void ThumbObvBlock(TThumbBar& b) {
  const TChartParam& p = b.Prm;
  TThumbPass& pass = b.Pass;
  if (!pass.In.IsItem(chiObv2) || !pass.Range.HasDk) return;
  // The total starts the longer average length before the first shown row to give both averages a
  // run-up: with StartIndex 200 and lengths of 5 and 25 it begins at row 175.
  if (b.Row < pass.In.StartIndex - std::max(p.Obv2, p.Obv3)) return;
  TDataRowB& r = b.R;
  const Currency v = VolOfRow(b);
  // A row without volume is not skipped as in the other blocks; it adds zero and carries the total
  // on.
  r.Obv = b.P.Obv + (r.Ed > b.PrevC ? v : r.Ed < b.PrevC ? -v : Currency());
  ThumbRingAve(pass.State->ObvMa1, p.Obv2, r.Obv, r.ObvMa1);
  ThumbRingAve(pass.State->ObvMa2, p.Obv3, r.Obv, r.ObvMa2);
  if (!pass.IsShown(b.Row)) return;
  pass.Ext.ObvMax = std::max(pass.Ext.ObvMax, r.Obv);
  pass.Ext.ObvMin = std::min(pass.Ext.ObvMin, r.Obv);
}

void ThumbVrBlock(TThumbBar& b) {
  if (!b.Pass.In.IsItem(chiVo) || !VolTakesRow(b)) return;
  TDataRowB& r = b.R;
  const Currency v = VolOfRow(b);
  const int side = r.Ed > b.PrevC ? 0 : r.Ed < b.PrevC ? 1 : 2;
  r.Vr1 = VolRatio(b.Pass.State->Vr1, b.Prm.Vol1, v, side);
  r.Vr2 = VolRatio(b.Pass.State->Vr2, b.Prm.Vol2, v, side);
}

void ThumbFoBlock(TThumbBar& b) {
  if (!b.Pass.In.IsItem(chiFo) || !VolTakesRow(b)) return;
  const TChartParam& p = b.Prm;
  TDataRowB& r = b.R;
  // Multiplied in double and turned into money once, so the volume is not rounded before the price
  // change multiplies it. A falling close makes the force negative.
  const Currency f(b.R.Dk.ToDouble() * b.Pass.DkScale * (r.Ed - b.PrevC).ToDouble());
  r.Fo1 = VolForceAverage(p.ForD1, p.For1, f, b.P.Fo1, b.Pass.State->Fo1);
  r.Fo2 = VolForceAverage(p.ForD1, p.For2, f, b.P.Fo2, b.Pass.State->Fo2);
  if (!b.Pass.IsShown(b.Row)) return;
  Currency& mx = b.Pass.Ext.FoMax;
  mx = std::max({mx, VolAbs(r.Fo1), VolAbs(r.Fo2)});
}

void ThumbAdBlock(TThumbBar& b) {
  if (!b.Pass.In.IsItem(chiAd) || !VolTakesRow(b)) return;
  const TChartParam& p = b.Prm;
  TDataRowB& r = b.R;
  // The way from open to close as a share of the bar's range: open 100, close 104, high 106 and
  // low 98 give 0.5, so a volume of 1000 adds 500. A bar whose high equals its low adds nothing.
  const Currency clv = DivCurrDef(r.Ed - r.St, r.Hi - r.Lo, Currency());
  r.Ad = b.P.Ad + clv * VolOfRow(b);
  r.AdMa1 = CalcEma(p.VoAd1, r.Ad, r.Ad, b.P.AdMa1);
  r.AdMa2 = CalcEma(p.VoAd2, r.Ad, r.Ad, b.P.AdMa2);
  if (!b.Pass.IsShown(b.Row)) return;
  TThumbExtremes& e = b.Pass.Ext;
  // The extremes follow the two averages; the running total itself does not widen them.
  e.AdMax = std::max({e.AdMax, r.AdMa1, r.AdMa2});
  e.AdMin = std::min({e.AdMin, r.AdMa1, r.AdMa2});
}

TThumbBandVolume ThumbBandVolume(const TThumbPass& Pass) {
  TThumbBandVolume bv;
  const TChartParam& p = Pass.In.Param;
  if (!Pass.Range.HasDk || p.KaDk1 <= 0) return bv;
  bv.Count = std::min(p.KaDk1, ThumbBandMax);
  bv.Lo = Pass.Range.WPMin;
  // The height comes from the KaDk1 bands asked for, not from the capped Count, so under the cap
  // the highest prices lie outside the bands and are skipped below.
  bv.Step = DivCurrDbl((Pass.Range.WPMax - Pass.Range.WPMin).ToDouble(), p.KaDk1);
  const int first = std::max(Pass.In.StartIndex, 0);
  const int last = std::min(Pass.In.LastIndex, int(Pass.Rows.size()) - 1);
  for (int i = first; i <= last; ++i) {
    const TDataRowB& r = Pass.Rows[size_t(i)];
    if (r.Ed <= Currency()) continue;
    const Currency wp = ThumbWeightPrice(r);
    int band = -1;
    // Both edges belong to a band and the search stops at the first hit, so a price on a shared
    // edge counts in the lower band.
    for (int k = 0; k < bv.Count && band < 0; ++k)
      if (bv.BandLo(k) <= wp && wp <= bv.BandHi(k)) band = k;
    // The rounded band height may leave the highest weighted price just
    // above the top band; it still belongs to it.
    if (band < 0 && bv.Count == p.KaDk1 && wp > bv.BandHi(bv.Count - 1) && wp <= Pass.Range.WPMax) band = bv.Count - 1;
    if (band < 0) continue;
    const double v = r.Dk.ToDouble() * Pass.DkScale;
    const size_t k = size_t(band);
    switch (p.KaDkD) {
      case 0:
        bv.Even[k] += v;
        break;
      case 1:
        (r.Ed > r.St ? bv.Up : r.Ed < r.St ? bv.Down : bv.Even)[k] += v;
        break;
      case 2: {
        // The row before may lie ahead of StartIndex, so the first shown row can be compared too.
        // Without a close there, the volume enters no band.
        const Currency pc = i > 0 ? Pass.Rows[size_t(i - 1)].Ed : Currency();
        if (pc > Currency()) (r.Ed > pc ? bv.Up : r.Ed < pc ? bv.Down : bv.Even)[k] += v;
        break;
      }
      default:
        break;
    }
  }
  return bv;
}

TThumbExCdBase ThumbComparison(TDatas_& Rows, int StartIndex, int LastIndex, int ExCdD1,
                               const std::function<Currency(TDateTime)>& CloseOf) {
  TThumbExCdBase base;
  const int first = std::max(StartIndex, 0);
  const int last = std::min(LastIndex, int(Rows.size()) - 1);
  Currency sumEx, sumEd;
  int count = 0;
  for (int i = first; i <= last; ++i) {
    TDataRowB& r = Rows[size_t(i)];
    if (r.Ed <= Currency()) continue;
    // Stored before the base is chosen, because baseOfRow reads ExCdEd back from its row.
    r.ExCdEd = CloseOf(r.Dt);
    sumEx += r.ExCdEd;
    sumEd += r.Ed;
    ++count;
  }
  auto baseOfRow = [&](int row) {
    // A row outside the list leaves both bases at zero, and the divisions below then give changes
    // of 0.
    if (row < 0 || row >= int(Rows.size())) return;
    base.Base = Rows[size_t(row)].ExCdEd;
    base.BaseEd = Rows[size_t(row)].Ed;
  };
  switch (ExCdD1) {
    case 0:
      if (count > 0) {
        base.Base = DivCurrDbl(sumEx.ToDouble(), count);
        base.BaseEd = DivCurrDbl(sumEd.ToDouble(), count);
      }
      break;
    case 1:
      baseOfRow(StartIndex);
      break;
    case 2:
      baseOfRow((StartIndex + LastIndex) / 2);
      break;
    case 3:
      baseOfRow(LastIndex);
      break;
    default:
      break;
  }
  for (int i = first; i <= last; ++i) {
    TDataRowB& r = Rows[size_t(i)];
    if (r.Ed <= Currency() || r.ExCdEd <= Currency()) continue;
    // Both changes are fractions of their base. A comparison close going from 200 to 220 gives
    // 0.10 and a stock close going from 1000 to 1150 gives 0.15, so ExCdK is 5 and ExCdP, the
    // comparison moved onto the stock's prices, is 1100.
    const Currency ch = DivCurrDef(r.ExCdEd - base.Base, base.Base, Currency());
    const Currency cs = DivCurrDef(r.Ed - base.BaseEd, base.BaseEd, Currency());
    r.ExCdK = (cs - ch) * VolHundred;
    r.ExCdP = (Currency(1) + ch) * base.BaseEd;
  }
  return base;
}
