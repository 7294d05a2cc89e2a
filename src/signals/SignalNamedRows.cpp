#include "signals/SignalNamedRows.h"

#include <algorithm>
#include <vector>

#include "chart/ChartA.h"
#include "chart/run/SignalPassKept.h"
#include "signals/SignalStates.h"

namespace {

// A line of a bar, the close for none.
Currency LineOrClose(const TData& D, Currency TDataIdx::*AField) { return AField ? D.X().*AField : D.Ed; }

}  // namespace

void IchimokuCrossRow(TSignalBar& B, TSimItem ABuy, Currency TDataIdx::*AA, Currency TDataIdx::*AB, int AMaxPeriod) {
  if (AMaxPeriod + 1 >= B.W) return;
  // A above B now after B was at or above A: the simple cross.
  B.Set(ABuy, SignalLineRule(1, LineOrClose(B.Cur, AA), B.CurX.*AB, LineOrClose(B.Prev, AA), B.PrevX.*AB,
                             Currency(), Currency()));
}

namespace {

// The close leaving a cloud: above the larger span now after the previous
// close was at or below the previous larger span; below the smaller span
// mirrored.
void CloudRow(TSignalBar& B, TSimItem ABuy, Currency TDataIdx::*AA, Currency TDataIdx::*AB, int AMaxPeriod) {
  if (AMaxPeriod + 1 >= B.W) return;
  const Currency hi = std::max(B.CurX.*AA, B.CurX.*AB), lo = std::min(B.CurX.*AA, B.CurX.*AB);
  const Currency hiP = std::max(B.PrevX.*AA, B.PrevX.*AB), loP = std::min(B.PrevX.*AA, B.PrevX.*AB);
  B.Set(ABuy, {B.Cur.Ed > hi && B.Prev.Ed <= hiP, B.Cur.Ed < lo && B.Prev.Ed >= loP});
}

THlLines HlLines(const TData& D) {
  const TDataIdx& DX = D.X(); return {DX.HLBndH1, DX.HLBndL1, DX.HLBndH2, DX.HLBndL2}; }

}  // namespace

void IchimokuCloudRow(TSignalBar& B) {
  CloudRow(B, smIc3k, &TDataIdx::IchiSkA, &TDataIdx::IchiSkB, std::max(B.Param.Ichi1, B.Param.Ichi2));
}

void IchimokuCloudBRow(TSignalBar& B) {
  CloudRow(B, smIc23k, &TDataIdx::Ichi2SkA, &TDataIdx::Ichi2SkB, std::max(B.Param.Ichi21, B.Param.Ichi22));
}

void HlBandRow(TSignalBar& B) {
  const int mode = B.Param.HLBndG;
  const THlLines cur = HlLines(B.Cur);
  const TBuySell bs = HlBandRule(mode, B.Prev.Ed, B.Cur.Ed, HlLines(B.Prev), cur);
  B.Set(smHl1k, bs);
  int cnt = RunCounter(bs.Buy, bs.Sell, B.PrevX.HlCnt, true, true);
  B.CurX.HlExit = B.PrevX.HlExit;
  if (B.Chart.IsYsmOn() && B.Chart.IsHlOnly()) {
    if (cnt == 1) {
      B.CurX.HlExit = cur.Lo1 - (cur.Hi1 - cur.Lo1);
    } else if (cnt == -1) {
      B.CurX.HlExit = cur.Hi2 + (cur.Hi2 - cur.Lo2);
    } else {
      // Modes 0..2 leave at the level fixed on the run's first bar, the
      // trend modes at the band's own outer lines.
      const bool fixed = mode < 3;
      const Currency longExit = fixed ? B.CurX.HlExit : cur.Lo1;
      const Currency shortExit = fixed ? B.CurX.HlExit : cur.Hi2;
      if (B.PrevX.HlCnt > 0 && B.Cur.Ed < longExit) {
        B.CurSim.SimFlags[smYsmu] = true;
        cnt = 0;
      } else if (B.PrevX.HlCnt < 0 && B.Cur.Ed > shortExit) {
        B.CurSim.SimFlags[smYsmk] = true;
        cnt = 0;
      }
    }
  }
  B.CurX.HlCnt = cnt;
}

namespace {

// The ACount bars before W each closed below (ADown) or above the bar
// before them; with ASame an equal close continues the run.
bool RunOfCloses(const TDatas& D, int W, int ACount, bool ADown, bool ASame) {
  if (ACount <= 0 || W - ACount - 1 < 0) return false;
  for (int i = W - ACount; i < W; ++i) {
    const Currency c = D[size_t(i)].Ed, b = D[size_t(i - 1)].Ed;
    const bool ok = ADown ? (c < b || (ASame && c == b)) : (c > b || (ASame && c == b));
    if (!ok) return false;
  }
  return true;
}

}  // namespace

void DipRallyRow(TSignalBar& B) {
  const TChartParam& p = B.Param;
  const int nk = B.Ths.SimDR1k, nu = B.Ths.SimDR1u;
  B.CurX.DrStop = B.PrevX.DrStop;
  B.CurX.DrTrack = B.PrevX.DrTrack;
  if (std::max(nk, nu) + 2 >= B.W) return;
  if (RunOfCloses(B.Bars, B.W, nk, true, p.DPSame) && B.Cur.Ed > B.Prev.Hi) {
    B.CurSim.SimFlags[smDR1k] = true;
    Currency stop = B.Cur.Lo;
    for (int i = B.W - nk; i < B.W; ++i) stop = std::min(stop, B.Bars[size_t(i)].Lo);
    if (p.bDPSnK) stop -= p.DPSonK;
    if (B.CurX.DrTrack != 1) {
      B.CurX.DrStop = stop;
      B.CurX.DrTrack = 1;
    }
  }
  if (RunOfCloses(B.Bars, B.W, nu, false, p.DPSame) && B.Cur.Ed < B.Prev.Lo) {
    B.CurSim.SimFlags[smDR1u] = true;
    Currency stop = B.Cur.Hi;
    for (int i = B.W - nu; i < B.W; ++i) stop = std::max(stop, B.Bars[size_t(i)].Hi);
    if (p.bDPSnU) stop += p.DPSonU;
    if (B.CurX.DrTrack != -1) {
      B.CurX.DrStop = stop;
      B.CurX.DrTrack = -1;
    }
  }
  if (!B.Chart.IsSimPair(smDR1k)) return;
  if (B.CurX.DrTrack == 1 && p.bDPSnK && B.CurX.DrStop > B.Cur.Lo) {
    B.CurSim.SimFlags[smKt1u] = true;
    B.CurX.DrTrack = 0;
  } else if (B.CurX.DrTrack == -1 && p.bDPSnU && B.CurX.DrStop < B.Cur.Hi) {
    B.CurSim.SimFlags[smKt1k] = true;
    B.CurX.DrTrack = 0;
  }
}

void InverseWatchRow(TSignalBar& B) {
  const TChartParam& p = B.Param;
  const bool inSpan = p.AnWtD == 1 || (p.AnWtD == 0 && B.W > B.Chart.LastIdx - p.AnWt2);
  if (!inSpan) return;
  B.Set(smAw1k, {B.CurX.AnWtCd == p.AnWtPk, B.CurX.AnWtCd == p.AnWtPu});
}

namespace {

// ACodes (when given) takes the codes of AFrom..ATo in order.
void WriteInverseWatchCodes(TDatas& ABars, const TSimThRec& AThs, int AFirstShown, int ALast, int AFrom, int ATo,
                            std::vector<int>* ACodes) {
  TRange prices{}, vols{};
  bool any = false;
  for (int i = std::max(AFirstShown, 0); i <= ALast; ++i) {
    const TData& b = ABars[size_t(i)];
    if (b.Ed <= Currency()) continue;
    if (!any) {
      prices = {b.X().AnWtEd, b.X().AnWtEd};
      vols = {b.X().AnWtDk, b.X().AnWtDk};
      any = true;
      continue;
    }
    prices = {std::min(prices.Lo, b.X().AnWtEd), std::max(prices.Hi, b.X().AnWtEd)};
    vols = {std::min(vols.Lo, b.X().AnWtDk), std::max(vols.Hi, b.X().AnWtDk)};
  }
  for (int i = AFrom; i <= ATo; ++i) {
    TData& b = ABars[size_t(i)];
    b.X().AnWtCd = InverseWatchCode(b.X().AnWtEd, prices, b.X().AnWtDk, vols, AThs.SimAWt1k, AThs.SimAWt1u);
    if (ACodes) ACodes->push_back(b.X().AnWtCd);
  }
}

}  // namespace

void InverseWatchCodes(TDatas& ABars, const TSimThRec& AThs, int AFirstShown, int ALast, int AFrom, int ATo) {
  WriteInverseWatchCodes(ABars, AThs, AFirstShown, ALast, AFrom, ATo, nullptr);
}

// The step reads the closes and the average price and volume of the bars
// AFirstShown..ALast (written only before the signal computation), the two
// thresholds and its bar arguments: with the same reads it writes the same
// codes.
void InverseWatchCodes(TDatas& ABars, const TSimThRec& AThs, int AFirstShown, int ALast, int AFrom, int ATo,
                       TInverseWatchKept& AKept, bool ACodesOnBars) {
  if (AKept.Valid && AKept.Bars == ABars.data() && AKept.Count == ABars.size() && AKept.FirstShown == AFirstShown &&
      AKept.Last == ALast && AKept.From == AFrom && AKept.To == ATo && AKept.PLow == AThs.SimAWt1k &&
      AKept.PHigh == AThs.SimAWt1u) {
    if (!ACodesOnBars)
      for (int i = AFrom; i <= ATo; ++i) ABars[size_t(i)].X().AnWtCd = AKept.Codes[size_t(i - AFrom)];
    return;
  }
  AKept.Valid = false;
  AKept.Codes.clear();
  try {
    // Room for every code first: a code is kept as soon as its bar is
    // written, so the codes kept count the bars written.
    if (ATo >= AFrom) AKept.Codes.reserve(size_t(ATo - AFrom) + 1);
    WriteInverseWatchCodes(ABars, AThs, AFirstShown, ALast, AFrom, ATo, &AKept.Codes);
  } catch (...) {
    if (ACodesOnBars)
      for (int i = AFrom + int(AKept.Codes.size()); i <= ATo; ++i) ABars[size_t(i)].X().AnWtCd = 0;
    throw;
  }
  AKept.Valid = true;
  AKept.Bars = ABars.data();
  AKept.Count = ABars.size();
  AKept.FirstShown = AFirstShown;
  AKept.Last = ALast;
  AKept.From = AFrom;
  AKept.To = ATo;
  AKept.PLow = AThs.SimAWt1k;
  AKept.PHigh = AThs.SimAWt1u;
}

void PerfectOrderRow(TSignalBar& B) {
  if (B.W < B.Param.AveZ3) return;
  B.Set(smAvZk, {B.CurX.AvZB == B.Param.AveZPk, B.CurX.AvZB == B.Param.AveZPu});
}

void AroonRow(TSignalBar& B) {
  if (B.Param.Arn1 <= 0 || B.Param.Arn1 >= B.W) return;
  const Currency now = B.CurX.Arn, before = B.PrevX.Arn;
  B.Set(smAr1k, {before < Currency() && now >= Currency(), before > Currency() && now <= Currency()});
}

void MoonRow(TSignalBar& B) {
  // The moon's age means something only on a bar of one day.
  if (B.Chart.Style != chtDay || B.Param.MoonK == B.Param.MoonU) return;
  B.Set(smMn1k, {B.CurX.MoonAge == B.Param.MoonK, B.CurX.MoonAge == B.Param.MoonU});
}

void PivotRow(TSignalBar& B) {
  // The picked lines run from HBOP (3) down to LBOP (-3).
  const TChartParam& p = B.Param;
  if (p.Pivo0 >= B.W) return;
  B.Set(smPv1k, LevelRule(p.PivoGJ, B.CurX.PivoD, B.PrevX.PivoD, Currency(3 - p.PivoK1), Currency(3 - p.PivoU1)));
}

void FibonacciPivotRow(TSignalBar& B) {
  // The picked lines run from FR4 (4) down to FS4 (-4).
  const TChartParam& p = B.Param;
  if (p.FbPv0 >= B.W) return;
  B.Set(smFP1k, LevelRule(p.FbPvGJ, B.CurX.FbPvD, B.PrevX.FbPvD, Currency(4 - p.FbPvK1), Currency(4 - p.FbPvU1)));
}

void VwapSlopeRow(TSignalBar& B) {
  // Trend forms only: the buy key is the upper level, the sell key the lower.
  const Currency up = B.Ths.SimVwp1k, down = B.Ths.SimVWp1u;
  const Currency now = B.CurX.Vwp1, before = B.PrevX.Vwp1;
  switch (B.Param.Vwp1GJ) {
    case 0:
      B.Set(smVw1k, {now >= up, down >= now});
      return;
    case 1:
      B.Set(smVw1k, LevelRule(4, now, before, down, up));
      return;
    case 2:
      B.Set(smVw1k, LevelRule(5, now, before, down, up));
      return;
    default:
      return;
  }
}

void MacdRows(TSignalBar& B) {
  const TChartParam& p = B.Param;
  if (p.Macd1 + p.Macd2 + 1 >= B.W) return;
  const bool filter = p.MacdSg == 1;
  const TData &c = B.Cur, &b = B.Prev;
  if (c.MacdLine != Currency() || c.X().MacdSg != Currency() || b.MacdLine != Currency() || b.X().MacdSg != Currency())
    B.Set(smMa1k, ZeroLineFilter({c.MacdLine > c.X().MacdSg, c.X().MacdSg > c.MacdLine}, b.MacdLine, filter));
  B.Set(smMa2k, ZeroLineFilter(DirectionRule(c.MacdLine, b.MacdLine), b.MacdLine, filter));
  B.Set(smMa3k, ZeroLineFilter(DirectionRule(c.X().MACD, b.X().MACD), b.X().MACD, filter));
}

namespace {

// All four values rose (fell) from the bar before.
TBuySell AllFour(const TSignalBar& B, const std::array<Currency TDataIdx::*, 4>& AFields) {
  TBuySell r{true, true};
  for (Currency TDataIdx::*f : AFields) {
    r.Buy = r.Buy && B.CurX.*f > B.PrevX.*f;
    r.Sell = r.Sell && B.CurX.*f < B.PrevX.*f;
  }
  return r;
}

}  // namespace

void YinYangRow(TSignalBar& B) {
  if (B.Param.InYo4 >= B.W) return;
  B.Set(smIY1k, AllFour(B, {&TDataIdx::InYoAv1, &TDataIdx::InYoAv2, &TDataIdx::InYoAv3, &TDataIdx::InYoAv4}));
}

void OverlaidYinYangRow(TSignalBar& B) {
  if (B.Param.KInYo3 >= B.W) return;
  B.Set(smKIY1k, AllFour(B, {&TDataIdx::KInYoAv1, &TDataIdx::KInYoAv2, &TDataIdx::KInYoAv3, &TDataIdx::KInYoAv4}));
}

void ObvStateRow(TSignalBar& B) { B.Set(smOb1k, RunChange(B.PrevX.ObvDir, B.CurX.ObvDir, 1, 2)); }

void RsiBandRow(TSignalBar& B) {
  // The bands move with the deviation, so the previous value meets the
  // previous bar's bands.
  if (B.Param.RsiB1 + B.Param.RsiB2 >= B.W) return;
  const TData &c = B.Cur, &b = B.Prev;
  B.Set(smRsBBk, LevelRule(B.Param.RsiBGJ, c.X().RSIBB, b.X().RSIBB, c.X().RsiBBand2, c.X().RsiBBand1, b.X().RsiBBand2, b.X().RsiBBand1));
}

void AtrBandRow(TSignalBar& B) {
  TData& c = B.Cur;
  TDataIdx& cX = c.X();
  if (std::max(B.Param.Atr1, B.Param.Atr2) >= B.W || cX.Atr <= Currency()) return;
  cX.AtrBUp = cX.AtrBase + B.Ths.SimAtrKu * cX.Atr;
  cX.AtrBLo = cX.AtrBase + B.Ths.SimAtrKk * cX.Atr;
  cX.AtrBUpMid = (cX.AtrBUp + cX.AtrBase) / Currency(2);
  cX.AtrBLoMid = (cX.AtrBLo + cX.AtrBase) / Currency(2);
  B.Set(smAt1k, LevelRule(B.Param.AtrGJ, cX.AtrK, B.PrevX.AtrK, B.Ths.SimAtrKk, B.Ths.SimAtrKu));
}
