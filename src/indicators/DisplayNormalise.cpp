#include "indicators/DisplayNormalise.h"

#include <algorithm>

#include "indicators/bands/AroonAtr.h"
#include "indicators/bands/Bands.h"
#include "indicators/candles/VolumeCandleBoxes.h"
#include "indicators/oscillators/MacdStc.h"
#include "indicators/oscillators/OscillatorMath.h"
#include "indicators/oscillators/RangeOscillators.h"
#include "indicators/volume/VolumeIndicators.h"

namespace {

bool Set(Currency V, int AStart) { return V != Currency(AStart); }

struct TMacdScaleFields {
  Currency TData::*Line;
  Currency TData::*Sg;
  Currency TData::*Hist;
  Currency TData::*Mid;
  Currency TData::*U;
  Currency TData::*LinePct;
  Currency TData::*SgPct;
  Currency TData::*HistPct;
  Currency TData::*PctChg;
};

void NormaliseMacd(TIndicatorContext& C, int I, const TMacdScaleFields& F, int AMode, Currency AScale, Currency& ALineMax,
                   Currency& AHistMax) {
  TData& b = C.Bar(I);
  b.*F.U = b.*F.Mid + b.*F.Hist;
  const Currency s = AMode == 2 ? b.*F.Mid : AScale;
  b.*F.LinePct = Pct(b.*F.Line, s);
  b.*F.SgPct = Pct(b.*F.Sg, s);
  b.*F.HistPct = Pct(b.*F.Hist, s);
  if (C.InData(I - 1)) b.*F.PctChg = b.*F.HistPct - C.Bar(I - 1).*F.HistPct;
  if (AMode == 1 || AMode == 2) {
    b.*F.Line = b.*F.LinePct;
    b.*F.Sg = b.*F.SgPct;
    b.*F.Hist = b.*F.HistPct;
  }
  ALineMax = std::max({ALineMax, AbsCurr(b.*F.Sg), AbsCurr(b.*F.Line)});
  AHistMax = std::max(AHistMax, AbsCurr(b.*F.Hist));
}

}  // namespace

Currency DekiCenterOf(TIndicatorContext& C) {
  const TVolumeCandleState& v = C.Pass.State<TVolumeCandleState>();
  return (v.DekiMax + v.DekiMin) / Currency(2);
}

void NormaliseBars(TIndicatorContext& C) {
  const TChartParam& p = C.P();
  const TMacdState& macd = C.Pass.State<TMacdState>();
  const TBandsState& bands = C.Pass.State<TBandsState>();
  const TVolumeCandleState& vc = C.Pass.State<TVolumeCandleState>();
  const TAroonAtrState& atr = C.Pass.State<TAroonAtrState>();
  const TRangeOscState& ro = C.Pass.State<TRangeOscState>();
  const TVolumeState& vol = C.Pass.State<TVolumeState>();
  TNormaliseScales& sc = C.Pass.State<TNormaliseScales>();
  static constexpr TMacdScaleFields macdA{&TData::MacdLine,  &TData::MacdSg,  &TData::MACD,
                                     &TData::MacdMid,   &TData::MacdU,   &TData::MacdLinePct,
                                     &TData::MacdSgPct, &TData::MacdPct, &TData::MacdPctChg};
  static constexpr TMacdScaleFields macdB{&TData::MacBLine,  &TData::MacBSg,  &TData::MACB,
                                     &TData::MacBMid,   &TData::MacBU,   &TData::MacBLinePct,
                                     &TData::MacBSgPct, &TData::MacBPct, &TData::MacBPctChg};
  const bool svrSet = Set(vol.SvrHi, TrackHighStart) && Set(vol.SvrLo, TrackLowStart);
  const int from = C.SIndex < 1 ? std::max(C.SIndex, 0) : C.SIndex - 1;
  for (int i = from; i <= std::min(C.LastIdx, C.High()); ++i) {
    NormaliseMacd(C, i, macdA, p.MacdD, macd.LineMax, sc.MacdLineMax, sc.MacdHistMax);
    NormaliseMacd(C, i, macdB, p.MacBD, macd.LineMaxB, sc.MacBLineMax, sc.MacBHistMax);
    TData& b = C.Bar(i);
    // Keltner: the percentage itself to four decimals.
    if (p.KltBoD == 1 || p.KltBoD == 2) {
      const Currency k = p.KltBoD == 1 ? bands.KeltWdMax : b.KeltMid;
      b.KeltWd = Div4(Currency(100) * b.KeltWd, k);
      b.KeltBoWd = Div4(Currency(100) * b.KeltBoWd, k);
    }
    b.KltBo = b.KeltBoWd - b.KeltWd;
    for (int k = 1; k <= CaAvLevels; ++k) {
      TCaAvRec& ca = b.CaAv[size_t(k)];
      if (p.CanAD1 == 0) {
        ca.DiffPct = Pct(ca.Diff, b.Ed);
      } else if (p.CanAD1 == 1 || p.CanAD1 == 2) {
        ca.Diff = Pct(ca.Diff, p.CanAD1 == 1 ? vc.CaAvDiffMax[size_t(k)] : b.Ed);
        ca.DiffPct = ca.Diff;
      }
    }
    b.AtrPct = Pct(b.Atr, b.AtrBase);
    if (p.AtrD == 0)
      b.AtrDsp = b.Atr;
    else if (p.AtrD == 1)
      b.AtrDsp = Pos(b.Atr, atr.AtrLo, atr.AtrHi);
    else if (p.AtrD == 2)
      b.AtrDsp = b.AtrPct;
    const Currency e = p.EldD == 2 ? b.EldBase : ro.EldMax;
    b.EldPct = Pct(b.Eld, e);
    b.EldBearPct = Pct(b.EldBear, e);
    if (p.EldD == 1 || p.EldD == 2) {
      b.Eld = b.EldPct;
      b.EldBear = b.EldBearPct;
    }
    // The two averages are placed on the range of the line itself.
    b.Obv2 = Pos(b.Obv2, vol.ObvLo, vol.ObvHi);
    b.ObvAv1 = Pos(b.ObvAv1, vol.ObvLo, vol.ObvHi);
    b.ObvAv2 = Pos(b.ObvAv2, vol.ObvLo, vol.ObvHi);
    if (svrSet) {
      b.SVR = Sym(b.SVR, vol.SvrLo, vol.SvrHi);
      b.SvrSig = Sym(b.SvrSig, vol.SvrLo, vol.SvrHi);
    }
    b.ForAv1Pct = Pct(b.ForAv1, vol.ForMax);
    b.ForAv2Pct = Pct(b.ForAv2, vol.ForMax);
    b.ForDiffPct = b.ForAv1Pct - b.ForAv2Pct;
    if (p.ForD2 != 0) {
      b.ForAv1 = b.ForAv1Pct;
      b.ForAv2 = b.ForAv2Pct;
      b.ForDiff = b.ForDiffPct;
    }
    b.DkFlowPct = Pct(b.DkFlow, vc.DkFlowMax);
    if (p.DkFoD == 1) b.DkFlow = b.DkFlowPct;
    b.Ad = Sym(b.Ad, vol.AdLo, vol.AdHi);
    b.Ad2 = Sym(b.Ad2, vol.AdLo, vol.AdHi);
    // Both volume averages on the range of the first.
    b.DkAv1Raw = b.DkAv1;
    b.DkAv1 = Pos(b.DkAv1, vc.DkAv1Min, vc.DkAv1Max);
    b.DkAv2Raw = b.DkAv2;
    b.DkAv2 = Pos(b.DkAv2, vc.DkAv1Min, vc.DkAv1Max);
    b.AvKB1 = AbsCurr(b.AvK1 - b.AvK2);
    b.AvKB2 = -AbsCurr(b.AvK2 - b.AvK3);
    b.WAD = Sym(b.WAD, ro.WadMin, ro.WadMax);
    b.WAD2 = Sym(b.WAD2, ro.WadMin, ro.WadMax);
  }
}

void ThresholdBands(TIndicatorContext& C) {
  const TChartParam& p = C.P();
  const TSimThRec& th = *C.SimThs;
  const int s = C.SIndex >= 1 ? std::max(C.SIndex - 402, 0) : std::max(C.SIndex, 0);
  for (int i = s; i <= std::min(C.LastIdx, C.High()); ++i) {
    // Only the stop fields of the bar before are read, and this step writes
    // bar i alone: they are taken by value, not the whole record.
    struct {
      Currency VvsUpper, VvsLower;
      int VvsDir = 0, VvsFallCnt = 0, VvsRiseCnt = 0;
    } prev;
    if (i > 0) {
      const TData& before = C.Bar(i - 1);
      prev = {before.VvsUpper, before.VvsLower, before.VvsDir, before.VvsFallCnt, before.VvsRiseCnt};
    }
    TData& b = C.Bar(i);
    b.BoAUpSim = b.BoAMid + th.SimBo1u * b.BoASg;
    b.BoALoSim = b.BoAMid + th.SimBo1k * b.BoASg;
    b.BoBUpSim = b.BoBMid + th.SimBoB1u * b.BoBSg;
    b.BoBLoSim = b.BoBMid + th.SimBoB1k * b.BoBSg;
    const Currency u = p.SimVvsu * b.VvsAtr + b.VvsLo;
    const Currency d = p.SimVvsk * b.VvsAtr + b.VvsHi;
    // With VvsD1 a stop only moves towards the price while its side lasts.
    b.VvsUpper = p.VvsD1 && prev.VvsUpper > Currency() ? std::min(u, prev.VvsUpper) : u;
    b.VvsLower = p.VvsD1 && prev.VvsLower > Currency() ? std::max(d, prev.VvsLower) : d;
    if (i == s) {
      b.VvsDir = (b.VvsHi + b.VvsLo) / Currency(2) <= b.Ed ? 2 : 1;
    } else if (prev.VvsDir == 1) {
      if (b.VvsUpper <= b.Ed) {
        b.VvsDir = 2;
        b.VvsRiseCnt = 1;
      } else {
        b.VvsDir = 1;
        b.VvsFallCnt = prev.VvsFallCnt + 1;
      }
    } else if (prev.VvsDir == 2) {
      if (b.Ed <= b.VvsLower) {
        b.VvsDir = 1;
        b.VvsFallCnt = 1;
      } else {
        b.VvsDir = 2;
        b.VvsRiseCnt = prev.VvsRiseCnt + 1;
      }
    }
    if (b.VvsDir == 1) b.VvsLower = Currency();
    if (b.VvsDir == 2) b.VvsUpper = Currency();
  }
}
