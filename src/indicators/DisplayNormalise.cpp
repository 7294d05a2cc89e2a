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
  Currency TDataWhole::*Line;
  Currency TDataIdx::*Sg;
  Currency TDataIdx::*Hist;
  Currency TDataWhole::*Mid;
  Currency TDataIdx::*U;
  Currency TDataIdx::*LinePct;
  Currency TDataIdx::*SgPct;
  Currency TDataIdx::*HistPct;
  Currency TDataIdx::*PctChg;
};

void NormaliseMacd(TIndicatorContext& C, int I, const TMacdScaleFields& F, int AMode, Currency AScale, Currency& ALineMax,
                   Currency& AHistMax) {
  TData& b = C.Bar(I);
  TDataIdx& bX = b.X();
  bX.*F.U = b.*F.Mid + bX.*F.Hist;
  const Currency s = AMode == 2 ? b.*F.Mid : AScale;
  bX.*F.LinePct = Pct(b.*F.Line, s);
  bX.*F.SgPct = Pct(bX.*F.Sg, s);
  bX.*F.HistPct = Pct(bX.*F.Hist, s);
  if (C.InData(I - 1)) bX.*F.PctChg = bX.*F.HistPct - C.Bar(I - 1).X().*F.HistPct;
  if (AMode == 1 || AMode == 2) {
    b.*F.Line = bX.*F.LinePct;
    bX.*F.Sg = bX.*F.SgPct;
    bX.*F.Hist = bX.*F.HistPct;
  }
  ALineMax = std::max({ALineMax, AbsCurr(bX.*F.Sg), AbsCurr(b.*F.Line)});
  AHistMax = std::max(AHistMax, AbsCurr(bX.*F.Hist));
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
  static constexpr TMacdScaleFields macdA{&TData::MacdLine,     &TDataIdx::MacdSg,  &TDataIdx::MACD,
                                          &TData::MacdMid,      &TDataIdx::MacdU,   &TDataIdx::MacdLinePct,
                                          &TDataIdx::MacdSgPct, &TDataIdx::MacdPct, &TDataIdx::MacdPctChg};
  static constexpr TMacdScaleFields macdB{&TData::MacBLine,     &TDataIdx::MacBSg,  &TDataIdx::MACB,
                                          &TData::MacBMid,      &TDataIdx::MacBU,   &TDataIdx::MacBLinePct,
                                          &TDataIdx::MacBSgPct, &TDataIdx::MacBPct, &TDataIdx::MacBPctChg};
  const bool svrSet = Set(vol.SvrHi, TrackHighStart) && Set(vol.SvrLo, TrackLowStart);
  const int from = C.SIndex < 1 ? std::max(C.SIndex, 0) : C.SIndex - 1;
  for (int i = from; i <= std::min(C.LastIdx, C.High()); ++i) {
    NormaliseMacd(C, i, macdA, p.MacdD, macd.LineMax, sc.MacdLineMax, sc.MacdHistMax);
    NormaliseMacd(C, i, macdB, p.MacBD, macd.LineMaxB, sc.MacBLineMax, sc.MacBHistMax);
    TData& b = C.Bar(i);
    // Keltner: the percentage itself to four decimals.
    if (p.KltBoD == 1 || p.KltBoD == 2) {
      const Currency k = p.KltBoD == 1 ? bands.KeltWdMax : b.X().KeltMid;
      b.X().KeltWd = Div4(Currency(100) * b.X().KeltWd, k);
      b.X().KeltBoWd = Div4(Currency(100) * b.X().KeltBoWd, k);
    }
    b.X().KltBo = b.X().KeltBoWd - b.X().KeltWd;
    for (int k = 1; k <= CaAvLevels; ++k) {
      TCaAvRec& ca = b.X().CaAv[size_t(k)];
      if (p.CanAD1 == 0) {
        ca.DiffPct = Pct(ca.Diff, b.Ed);
      } else if (p.CanAD1 == 1 || p.CanAD1 == 2) {
        ca.Diff = Pct(ca.Diff, p.CanAD1 == 1 ? vc.CaAvDiffMax[size_t(k)] : b.Ed);
        ca.DiffPct = ca.Diff;
      }
    }
    b.X().AtrPct = Pct(b.X().Atr, b.X().AtrBase);
    if (p.AtrD == 0)
      b.X().AtrDsp = b.X().Atr;
    else if (p.AtrD == 1)
      b.X().AtrDsp = Pos(b.X().Atr, atr.AtrLo, atr.AtrHi);
    else if (p.AtrD == 2)
      b.X().AtrDsp = b.X().AtrPct;
    const Currency e = p.EldD == 2 ? b.X().EldBase : ro.EldMax;
    b.X().EldPct = Pct(b.X().Eld, e);
    b.X().EldBearPct = Pct(b.X().EldBear, e);
    if (p.EldD == 1 || p.EldD == 2) {
      b.X().Eld = b.X().EldPct;
      b.X().EldBear = b.X().EldBearPct;
    }
    // The two averages are placed on the range of the line itself.
    b.X().Obv2 = Pos(b.X().Obv2, vol.ObvLo, vol.ObvHi);
    b.X().ObvAv1 = Pos(b.X().ObvAv1, vol.ObvLo, vol.ObvHi);
    b.X().ObvAv2 = Pos(b.X().ObvAv2, vol.ObvLo, vol.ObvHi);
    if (svrSet) {
      b.X().SVR = Sym(b.X().SVR, vol.SvrLo, vol.SvrHi);
      b.X().SvrSig = Sym(b.X().SvrSig, vol.SvrLo, vol.SvrHi);
    }
    b.X().ForAv1Pct = Pct(b.X().ForAv1, vol.ForMax);
    b.X().ForAv2Pct = Pct(b.X().ForAv2, vol.ForMax);
    b.X().ForDiffPct = b.X().ForAv1Pct - b.X().ForAv2Pct;
    if (p.ForD2 != 0) {
      b.X().ForAv1 = b.X().ForAv1Pct;
      b.X().ForAv2 = b.X().ForAv2Pct;
      b.X().ForDiff = b.X().ForDiffPct;
    }
    b.X().DkFlowPct = Pct(b.X().DkFlow, vc.DkFlowMax);
    if (p.DkFoD == 1) b.X().DkFlow = b.X().DkFlowPct;
    b.X().Ad = Sym(b.X().Ad, vol.AdLo, vol.AdHi);
    b.X().Ad2 = Sym(b.X().Ad2, vol.AdLo, vol.AdHi);
    // Both volume averages on the range of the first.
    b.X().DkAv1Raw = b.X().DkAv1;
    b.X().DkAv1 = Pos(b.X().DkAv1, vc.DkAv1Min, vc.DkAv1Max);
    b.X().DkAv2Raw = b.X().DkAv2;
    b.X().DkAv2 = Pos(b.X().DkAv2, vc.DkAv1Min, vc.DkAv1Max);
    b.X().AvKB1 = AbsCurr(b.X().AvK1 - b.X().AvK2);
    b.X().AvKB2 = -AbsCurr(b.X().AvK2 - b.X().AvK3);
    b.X().WAD = Sym(b.X().WAD, ro.WadMin, ro.WadMax);
    b.X().WAD2 = Sym(b.X().WAD2, ro.WadMin, ro.WadMax);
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
      prev = {before.X().VvsUpper, before.X().VvsLower, before.X().VvsDir, before.X().VvsFallCnt, before.X().VvsRiseCnt};
    }
    TData& b = C.Bar(i);
    b.X().BoAUpSim = b.X().BoAMid + th.SimBo1u * b.X().BoASg;
    b.X().BoALoSim = b.X().BoAMid + th.SimBo1k * b.X().BoASg;
    b.X().BoBUpSim = b.X().BoBMid + th.SimBoB1u * b.X().BoBSg;
    b.X().BoBLoSim = b.X().BoBMid + th.SimBoB1k * b.X().BoBSg;
    const Currency u = p.SimVvsu * b.X().VvsAtr + b.X().VvsLo;
    const Currency d = p.SimVvsk * b.X().VvsAtr + b.X().VvsHi;
    // With VvsD1 a stop only moves towards the price while its side lasts.
    b.X().VvsUpper = p.VvsD1 && prev.VvsUpper > Currency() ? std::min(u, prev.VvsUpper) : u;
    b.X().VvsLower = p.VvsD1 && prev.VvsLower > Currency() ? std::max(d, prev.VvsLower) : d;
    if (i == s) {
      b.X().VvsDir = (b.X().VvsHi + b.X().VvsLo) / Currency(2) <= b.Ed ? 2 : 1;
    } else if (prev.VvsDir == 1) {
      if (b.X().VvsUpper <= b.Ed) {
        b.X().VvsDir = 2;
        b.X().VvsRiseCnt = 1;
      } else {
        b.X().VvsDir = 1;
        b.X().VvsFallCnt = prev.VvsFallCnt + 1;
      }
    } else if (prev.VvsDir == 2) {
      if (b.Ed <= b.X().VvsLower) {
        b.X().VvsDir = 1;
        b.X().VvsFallCnt = 1;
      } else {
        b.X().VvsDir = 2;
        b.X().VvsRiseCnt = prev.VvsRiseCnt + 1;
      }
    }
    if (b.X().VvsDir == 1) b.X().VvsLower = Currency();
    if (b.X().VvsDir == 2) b.X().VvsUpper = Currency();
  }
}
