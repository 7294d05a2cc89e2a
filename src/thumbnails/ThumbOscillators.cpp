// The oscillators of the thumbnail indicator pass.

#include "thumbnails/ThumbOscillators.h"

#include <algorithm>
#include <cmath>

#include "components/numbers/MoneyMath.h"
#include "datastore/chartshared/BarMath.h"
#include "datastore/chartshared/IndicatorPrimitives.h"
#include "thumbnails/ThumbAverages.h"
#include "thumbnails/ThumbRunState.h"

namespace {

const Currency OscTwo(2), OscHundred(100);

// ThumbAveValue sources of the simple averages of computed lines.
constexpr int SrcRsiMaV = 30, SrcStoD = 40, SrcCc = 80, SrcCcV = 81;

Currency OscAbs(Currency v) { return v < Currency() ? -v : v; }

// The share of the rises in all moves, in percent; the share is rounded
// before it becomes a percentage, and no move at all gives 0.
Currency OscRsi(Currency Up, Currency Dn) { return DivCurrDef(Up, Up + Dn, Currency()) * OscHundred; }

// The move of the close against the previous close.
void OscMove(Currency C, Currency PrevC, Currency& Up, Currency& Dn) {
  // Zeroing both first leaves at most one side non-zero. Closes of 100 then 97 give Up 0 and Dn 3;
  // an unchanged close gives 0 for both.
  Up = Dn = Currency();
  if (C >= PrevC)
    Up = C - PrevC;
  else
    Dn = PrevC - C;
}

// Rises and falls among the first N entries of a full ring.
void SplitRing(const TThumbRing& Ring, int N, Currency& Up, Currency& Dn) {
  Up = Dn = Currency();
  // The order of the slots does not matter for sums. Moves of 3, -2 and 1 give Up 4 and Dn 2, as
  // falls are added with their sign turned.
  for (int i = 0; i < N; ++i) {
    const Currency v = Ring.V[size_t(i)];
    if (v >= Currency())
      Up += v;
    else
      Dn -= v;
  }
}

// The member pointers let two lines of different period share this code, each with its own ring
// and its own smoothed rise and fall fields. RsiD0 picks the smoothing: sums over a ring, or a
// recursion from the previous row's fields.
void RsiLine(TThumbBar& b, int N, TThumbRing& Ring, Currency TDataRowB::*Value, Currency TDataRowB::*Up,
             Currency TDataRowB::*Dn) {
  if (N <= 0) return;
  TDataRowB& r = b.R;
  Currency up, dn;
  OscMove(r.Ed, b.PrevC, up, dn);
  switch (b.Prm.RsiD0) {
    case 0: {
      // The ring holds signed moves, one per bar, and Value is left untouched until N of them are
      // in.
      if (!ThumbRingPut(Ring, N, r.Ed - b.PrevC)) return;
      Currency su, sd;
      SplitRing(Ring, N, su, sd);
      r.*Value = OscRsi(su, sd);
      break;
    }
    // For N = 14 the length passed is 27, which gives an exponential weight of 2 / (27 + 1) =
    // 1/14.
    case 1:
      // Exponential and Wilder over 2n - 1 rows: the textbook weight of
      // Wilder's own n.
      r.*Up = CalcEma(2 * N - 1, up, up, b.P.*Up);
      r.*Dn = CalcEma(2 * N - 1, dn, dn, b.P.*Dn);
      r.*Value = OscRsi(r.*Up, r.*Dn);
      break;
    case 2:
      r.*Up = CalcSmma(2 * N - 1, up, up, b.P.*Up);
      r.*Dn = CalcSmma(2 * N - 1, dn, dn, b.P.*Dn);
      r.*Value = OscRsi(r.*Up, r.*Dn);
      break;
    default:
      break;
  }
}

// The highest and lowest of a (high, low) ring, true when it is full.
bool RingHL(TThumbRing& H, TThumbRing& L, int N, Currency Hi, Currency Lo, Currency& hi, Currency& lo) {
  return ThumbRingHL(H, L, N, Hi, Lo, hi, lo);
}

}  // namespace

// Fills CopRoc for the rows in a loop of its own. ThumbCopBlock averages that field, so this has
// to run before the bars reach that block.
void ThumbCoppockRates(TThumbPass& Pass) {
  const int n = Pass.In.Param.Cop1;
  if (!Pass.In.IsItem(chiCo1) || n <= 0) return;
  TDatas_& rows = Pass.Rows;
  const int last = std::min(Pass.In.LastIndex, int(rows.size()) - 1);
  auto mid = [&](int k) { return (rows[size_t(k)].St + rows[size_t(k)].Ed) / OscTwo; };
  // Starting at n keeps k - n inside the table. Rows before the first shown one are filled too, so
  // the average has history to draw on.
  for (int k = n; k <= last; ++k) {
    if (rows[size_t(k)].Ed <= Currency()) continue;
    // With mid prices of 100 then and 110 now the rate is 10 / 110, about 9.09, and not 10.
    const Currency m = mid(k);
    // The change measured against the current value, not the old one.
    rows[size_t(k)].CopRoc = DivCurrDef(m - mid(k - n), m, Currency()) * OscHundred;
  }
}

// Sums the squared differences between date rank and price rank over the N rows ending at Row.
// Rank 1 is the newest row and the highest close. The caller must make sure that Row - N + 1 is
// not negative.
Currency ThumbRciSumD2(const TDatas_& Rows, int Row, int N) {
  Currency s;
  for (int k = Row - N + 1; k <= Row; ++k) {
    const Currency c = Rows[size_t(k)].Ed;
    // A close counts itself in same, so without ties the shared part below is 0. Closes 10, 12, 12
    // get the price ranks 3, 1.5, 1.5.
    int higher = 0, same = 0;
    for (int q = Row - N + 1; q <= Row; ++q) {
      const Currency d = Rows[size_t(q)].Ed;
      if (d > c) ++higher;
      if (d == c) ++same;
    }
    // Tied closes share the mean of the ranks they cover.
    const Currency priceRank = Currency(1 + higher) + Currency(same - 1) / OscTwo;
    // Date ranks run from N at the oldest row down to 1 at Row. For closes 10, 12, 12 the
    // differences are 0, 0.5 and -0.5, a sum of 0.5.
    const Currency diff = Currency(Row - k + 1) - priceRank;
    s += diff * diff;
  }
  return s;
}

Currency ThumbRci(const TDatas_& Rows, int Row, int N) {
  // The chart's formula, tied closes or not, so that a thumbnail and the
  // chart of one stock show the same line: 1 - 6 S / (N (N^2 - 1)), the
  // quotient rounded once, on 0 .. 100.
  const Currency s = ThumbRciSumD2(Rows, Row, N);
  // The product is formed in 64 bits. N must be at least 2, since N = 1 makes this divisor 0.
  const int64_t n3 = int64_t(N) * (int64_t(N) * N - 1);
  const Currency rho = Currency(1) - s * 6 / Currency(n3);
  // Maps -1 .. 1 to 0 .. 100. Three falling closes give S = 8, rho = 1 - 48 / 24 = -1 and a result
  // of 0.
  return rho * 50 + Currency(50);
}

void ThumbPsyBlock(TThumbBar& b) {
  const int n = b.Prm.Psy1;
  if (!b.Pass.In.IsItem(chiPsyc) || n <= 0) return;
  const Currency c = b.R.Ed;
  // An unchanged close counts as half a rise: 7 rises and 1 unchanged close in 12 bars give 7.5 x
  // 100 / 12 = 62.5.
  const Currency v = c > b.PrevC ? Currency(1) : c < b.PrevC ? Currency() : Currency(0.5);
  Currency sum;
  if (ThumbRingSum(b.Pass.State->Psy, n, v, sum)) b.R.Psy = sum * OscHundred / Currency(n);
}

// Either item computes both lines. The rings and the previous row's averages carry over from bar
// to bar, so the bars must come in order, once each.
void ThumbRsiBlock(TThumbBar& b) {
  if (!b.Pass.In.IsAnyItem({chiRSI1, chiRSI2})) return;
  TThumbRunState& st = *b.Pass.State;
  RsiLine(b, b.Prm.Rsi1, st.Rsi[0], &TDataRowB::RsiV1, &TDataRowB::RsiV1Up, &TDataRowB::RsiV1Dn);
  RsiLine(b, b.Prm.Rsi2, st.Rsi[1], &TDataRowB::RsiV2, &TDataRowB::RsiV2Up, &TDataRowB::RsiV2Dn);
}

void ThumbRsiMaBlock(TThumbBar& b) {
  const TChartParam& p = b.Prm;
  if (!b.Pass.In.IsItem(chiRSIMA) || p.RsiMa <= 0 || p.RsiMa1 <= 0) return;
  TThumbRunState& st = *b.Pass.State;
  TDataRowB& r = b.R;
  const TDataRowB& pr = b.P;
  // The moves below are those of this smoothed close, so it must be stored before they are taken.
  r.RsiMaC = ThumbMa(b, tmcInt, p.RsMaD0, p.RsiMa, 0, r.Ed, pr.RsiMaC, b.PrevC);
  Currency u, d;
  OscMove(r.RsiMaC, pr.RsiMaC, u, d);
  switch (p.RsMaD0) {
    // Averages serve as well as the sums of RsiLine here, because the common divisor cancels in
    // the ratio.
    case 0:
      ThumbRingAve(st.RsiMaUp, p.RsiMa, u, r.RsiMaUp);
      ThumbRingAve(st.RsiMaDn, p.RsiMa, d, r.RsiMaDn);
      break;
    case 1:
      r.RsiMaUp = CalcEma(2 * p.RsiMa - 1, u, u, pr.RsiMaUp);
      r.RsiMaDn = CalcEma(2 * p.RsiMa - 1, d, d, pr.RsiMaDn);
      break;
    case 2:
      r.RsiMaUp = CalcSmma(2 * p.RsiMa - 1, u, u, pr.RsiMaUp);
      r.RsiMaDn = CalcSmma(2 * p.RsiMa - 1, d, d, pr.RsiMaDn);
      break;
    default:
      break;
  }
  r.RsiMaV = OscRsi(r.RsiMaUp, r.RsiMaDn);
  // The signal line has its own kind and period, and needs RsiMaV stored in the row first.
  r.RsiMaSig = ThumbMa(b, tmcInt, p.RsMaD1, p.RsiMa1, SrcRsiMaV, r.RsiMaV, pr.RsiMaSig, pr.RsiMaV);
}

// An RSI whose period changes with each bar: the mean deviation of the closes is set against its
// own average, and that ratio divides the base period VDmiA3.
void ThumbVDmiBlock(TThumbBar& b) {
  const TChartParam& p = b.Prm;
  if (!b.Pass.In.IsItem(chiVd1) || p.VDmiA1 <= 0 || p.VDmiA2 <= 0 || p.VDmiA3 <= 0) return;
  TThumbRunState& st = *b.Pass.State;
  Currency mean;
  if (!ThumbRingAve(st.VdClose, p.VDmiA1, b.R.Ed, mean)) return;
  Currency dev;
  for (int i = 0; i < p.VDmiA1; ++i) dev += OscAbs(st.VdClose.V[size_t(i)] - mean);
  const Currency mad = dev / Currency(p.VDmiA1);
  Currency madMean;
  // This ring gets its first value once the close ring is full, so the line needs both warm-ups,
  // one after the other.
  if (!ThumbRingAve(st.VdMad, p.VDmiA2, mad, madMean)) return;
  const Currency ratio = DivCurrDef(mad, madMean, Currency());
  // Flat closes make the ratio 0, which could not divide the period below.
  if (ratio <= Currency()) return;
  // The period shortens as the deviation rises above its average.
  const long double period = std::nearbyint(static_cast<long double>(p.VDmiA3) / ratio.ToLongDouble());
  // A base of 14 gives 7 at ratio 2 and 140 at ratio 0.1. The upper bound keeps row k - 1 of the
  // loop at 0 or above, and testing before the cast keeps huge values out of int.
  if (period < 1 || period > b.Row) return;
  const int n = int(period);
  Currency up, dn;
  // The window length differs from bar to bar, so the moves are summed from the rows and not from
  // a ring.
  for (int k = b.Row - n + 1; k <= b.Row; ++k) {
    const Currency d = b.Pass.Rows[size_t(k)].Ed - b.Pass.Rows[size_t(k - 1)].Ed;
    if (d > Currency()) up += d;
    if (d < Currency()) dn -= d;
  }
  b.R.VDmi = OscRsi(up, dn);
}

void ThumbQqeBlock(TThumbBar& b) {
  const TChartParam& p = b.Prm;
  if (!b.Pass.In.IsItem(chiQQE) || p.QQERs1 <= 0) return;
  TDataRowB& r = b.R;
  const TDataRowB& pr = b.P;
  Currency up, dn;
  OscMove(r.Ed, b.PrevC, up, dn);
  r.QQEUp = CalcEma(p.QQERs1, up, up, pr.QQEUp);
  r.QQEDn = CalcEma(p.QQERs1, dn, dn, pr.QQEDn);
  const Currency rsi = OscRsi(r.QQEUp, r.QQEDn);
  r.QQERsi = CalcEma(p.QQEMa1, rsi, rsi, pr.QQERsi);
  const Currency d = OscAbs(r.QQERsi - pr.QQERsi);
  r.QQEAtr = CalcEma(p.QQERs1, d, d, pr.QQEAtr);
  // The distance kept between level and RSI: the smoothed size of the RSI's own moves times a
  // factor.
  const Currency w = r.QQEAtr * p.QQECst;
  // The level ratchets: it only rises while the RSI stays above it and only
  // falls while the RSI stays below it, and jumps across when it crosses.
  const Currency l0 = pr.QQELv, s = r.QQERsi, s0 = pr.QQERsi;
  // With level 50, RSI 58 then 60 and w = 8, the level rises to 52. At RSI 57 it stays at 52, as
  // 49 would be lower. At RSI 51 it has been crossed and jumps to 59. A level equal to the RSI is
  // kept.
  Currency l = l0;
  if (l0 < s)
    l = l0 < s0 && l0 > s - w ? l0 : s - w;
  else if (l0 > s)
    l = l0 > s0 && l0 < s + w ? l0 : s + w;
  r.QQELv = l;
}

void ThumbRciBlock(TThumbBar& b) {
  if (!b.Pass.In.IsItem(chiRCI1)) return;
  const TChartParam& p = b.Prm;
  TThumbRunState& st = *b.Pass.State;
  const int periods[3] = {p.Rci1, p.Rci2, p.Rci3};
  Currency TDataRowB::*lines[3] = {&TDataRowB::RciV1, &TDataRowB::RciV2, &TDataRowB::RciV3};
  for (size_t i = 0; i < 3; ++i) {
    const int n = periods[i];
    // One row ranks against nothing: a period below 2 leaves its line off.
    if (n < 2) continue;
    // Each line counts its own bars, so a period of 9 gives its first value on the ninth.
    if (++st.RciCount[i] < n) continue;
    b.R.*lines[i] = ThumbRci(b.Pass.Rows, b.Row, n);
  }
}

void ThumbStoBlock(TThumbBar& b) {
  const TChartParam& p = b.Prm;
  if (!b.Pass.In.IsAnyItem({chiSto1, chiSto2}) || p.Sto1 <= 0 || p.Sto2 <= 0 || p.Sto3 <= 0) return;
  TThumbRunState& st = *b.Pass.State;
  TDataRowB& r = b.R;
  Currency hi, lo;
  if (!RingHL(st.StoH, st.StoL, p.Sto1, r.Hi, r.Lo, hi, lo)) return;
  // A window without any range gives 0 here and in %D.
  r.StoK = DivCurrDef(r.Ed - lo, hi - lo, Currency()) * OscHundred;
  // %D is the ratio of the two sums, not an average of %K.
  Currency num, den;
  if (!ThumbRingSum(st.StoNum, p.Sto2, r.Ed - lo, num)) return;
  if (!ThumbRingSum(st.StoDen, p.Sto2, hi - lo, den)) return;
  // Distances 1 and 9 over ranges 2 and 10 give 10 / 12 = 83.33, where the mean of the two %K
  // values would be 70.
  r.StoD = DivCurrDef(num, den, Currency()) * OscHundred;
  // StoD is averaged from the rows, so this row's value has to be written first.
  r.StoSD = ThumbAveValueN(b.Pass.Rows, p.Sto3, b.Row, SrcStoD, 0);
}

void ThumbDStoBlock(TThumbBar& b) {
  if (!b.Pass.In.IsItem(chiDSto)) return;
  const TChartParam& p = b.Prm;
  TThumbRunState& st = *b.Pass.State;
  TDataRowB& r = b.R;
  const TDataRowB& pr = b.P;
  Currency hi, lo;
  if (!RingHL(st.DStoH, st.DStoL, p.DSto1, r.Hi, r.Lo, hi, lo)) return;
  r.DStoRaw1 = DivCurrDef((r.Ed - lo) * OscHundred, hi - lo, Currency());
  r.DStoK = CalcEma(p.DSto2, r.DStoRaw1, pr.DStoRaw1, pr.DStoK);
  // The second stochastic takes the smoothed first one as both high and low. Its rings start when
  // the first pair is full: with DSto1 = 10 the first value comes on bar 19.
  if (!RingHL(st.DStoH2, st.DStoL2, p.DSto1, r.DStoK, r.DStoK, hi, lo)) return;
  r.DStoRaw2 = DivCurrDef((r.DStoK - lo) * OscHundred, hi - lo, Currency());
  r.DStoD = CalcEma(p.DSto2, r.DStoRaw2, pr.DStoRaw2, pr.DStoD);
  r.DStoSD = CalcEma(p.DSto5, r.DStoD, pr.DStoD, pr.DStoSD);
}

void ThumbRBlock(TThumbBar& b) {
  if (!b.Pass.In.IsItem(chiR1) || b.Prm.Rr1 <= 0) return;
  TThumbRunState& st = *b.Pass.State;
  Currency hi, lo;
  // The scale runs downward from 0 at the high: high 110, low 100 and close 108 give -20.
  if (RingHL(st.RH, st.RL, b.Prm.Rr1, b.R.Hi, b.R.Lo, hi, lo))
    b.R.R = DivCurrDef(hi - b.R.Ed, hi - lo, Currency()) * -100;
}

void ThumbCcBlock(TThumbBar& b) {
  if (!b.Pass.In.IsItem(chiC1)) return;
  const TChartParam& p = b.Prm;
  TDataRowB& r = b.R;
  const TDataRowB& pr = b.P;
  const Currency o = r.St, c = r.Ed;
  const Currency gap = o - b.PrevC, top = r.Hi - std::max(c, o), bottom = std::min(c, o) - r.Lo, body = c - o;
  // Previous close 100, open 102, high 106, low 101 and close 105 give 2 - 1 + 1 + 3 = 5. An upper
  // shadow counts against the bar, a lower one for it.
  const Currency k = gap - top + bottom + body;
  // A running total on top of the previous row, as is CcV below.
  r.Cc = pr.Cc + DivCurrDef(k * OscHundred, c, Currency());
  r.CcMa = ThumbAveValueN(b.Pass.Rows, p.Cc1, b.Row, SrcCc, 0);
  r.CcMaS = GetDiffRate(1000, false, pr.CcMa, r.CcMa);
  if (!b.Pass.Range.HasDk) return;
  // Weights the bar by its volume against the average: twice the average volume doubles its share.
  const Currency vr = DivCurrDef(r.Dk, b.Pass.Range.AvgDk, Currency());
  r.CcV = pr.CcV + DivCurrDef(vr * OscHundred * k, c, Currency());
  r.CcVMa = ThumbAveValueN(b.Pass.Rows, p.Cc2, b.Row, SrcCcV, 0);
  r.CcVMaS = GetDiffRate(1000, false, pr.CcVMa, r.CcVMa);
}

void ThumbUoBlock(TThumbBar& b) {
  if (!b.Pass.In.IsItem(chiUo1)) return;
  const int n = b.Prm.UUo1;
  if (n <= 0) return;
  std::array<TThumbRing, 6>& rings = b.Pass.State->Uo;
  const Currency low = std::min(b.PrevC, b.R.Lo);
  // Taking the previous close into both ends makes an opening gap part of the range.
  const Currency bp = b.R.Ed - low, tr = std::max(b.PrevC, b.R.Hi) - low;
  // Every ring takes its value, full or not, so all six fill together.
  std::array<Currency, 6> sums;
  bool full = true;
  for (size_t i = 0; i < 3; ++i) {
    // Lengths n, 2n and 4n: 7, 14 and 28 for n = 7. Even rings hold the ranges, odd ones the
    // closes' distance from the low.
    const int len = n << i;
    full = ThumbRingSum(rings[2 * i], len, tr, sums[2 * i]) && full;
    full = ThumbRingSum(rings[2 * i + 1], len, bp, sums[2 * i + 1]) && full;
  }
  if (!full) return;
  const Currency q1 = DivCurrDef(sums[1], sums[0], Currency()), q2 = DivCurrDef(sums[3], sums[2], Currency()),
                 q4 = DivCurrDef(sums[5], sums[4], Currency());
  // The shorter the window, the heavier its weight; 7 is the sum of 4, 2 and 1. Ratios 0.5, 0.6
  // and 0.7 give 55.71.
  b.R.Uo = (q1 * 4 + q2 * 2 + q4) * OscHundred / Currency(7);
}

void ThumbWadBlock(TThumbBar& b) {
  if (!b.Pass.In.IsItem(chiWAD)) return;
  const TChartParam& p = b.Prm;
  TDataRowB& r = b.R;
  const TDataRowB& pr = b.P;
  const Currency c = r.Ed, pc = b.PrevC;
  // A rise from 100 to 105 with a low of 98 adds 7, a fall to 95 with a high of 103 adds -8, and
  // an unchanged close adds nothing.
  const Currency ad = c > pc ? c - std::min(pc, r.Lo) : c < pc ? c - std::max(pc, r.Hi) : Currency();
  r.Wad = pr.Wad + ad;
  r.WadMa1 = CalcEma(p.Wad1, r.Wad, r.Wad, pr.WadMa1);
  r.WadMa2 = CalcEma(p.Wad2, r.Wad, r.Wad, pr.WadMa2);
  // Earlier rows feed the totals but not the extremes, since Normalise scales the averages to the
  // shown rows.
  if (!b.Pass.IsShown(b.Row)) return;
  TThumbExtremes& e = b.Pass.Ext;
  e.WadMax = std::max({e.WadMax, r.WadMa1, r.WadMa2});
  e.WadMin = std::min({e.WadMin, r.WadMa1, r.WadMa2});
}

void ThumbEldBlock(TThumbBar& b) {
  if (!b.Pass.In.IsItem(chiEld) || b.Prm.Eld1 <= 0) return;
  TDataRowB& r = b.R;
  r.EldMa = CalcEma(b.Prm.Eld1, r.Ed, b.PrevC, b.P.EldMa);
  // Both distances stay in price units here; Normalise turns them into percent of EldMa.
  r.EldBull = r.Hi - r.EldMa;
  r.EldBear = r.Lo - r.EldMa;
}

void ThumbSRocBlock(TThumbBar& b) {
  const TChartParam& p = b.Prm;
  if (!b.Pass.In.IsItem(chiSRoc1) || p.SRoc1 <= 0) return;
  TDataRowB& r = b.R;
  r.SRocMa = CalcEma(p.SRoc1, r.Ed, b.PrevC, b.P.SRocMa);
  // Compares the average with its own value SRoc2 rows back: 110 against 100 gives 10. A row
  // outside the valid ones, or a base of 0, leaves SRoc unset.
  const int k = b.Row - p.SRoc2;
  if (!b.Pass.IsValid(k)) return;
  const Currency base = b.Pass.Rows[size_t(k)].SRocMa;
  if (base > Currency()) r.SRoc = DivCurrDef(r.SRocMa, base, Currency()) * OscHundred - OscHundred;
}

void ThumbCopBlock(TThumbBar& b) {
  if (!b.Pass.In.IsItem(chiCo1) || b.Prm.Cop1 <= 0) return;
  ThumbRingWma(b.Pass.State->Cop, b.Prm.Cop2, b.R.CopRoc, b.R.Cop);
}
