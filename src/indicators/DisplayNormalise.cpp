#include "indicators/DisplayNormalise.h"

#include <algorithm>
#include <array>
#include <optional>

#include "indicators/bands/AroonAtr.h"
#include "indicators/bands/Bands.h"
#include "indicators/candles/VolumeCandleBoxes.h"
#include "indicators/oscillators/MacdStc.h"
#include "indicators/oscillators/OscillatorMath.h"
#include "indicators/oscillators/RangeOscillators.h"
#include "indicators/volume/VolumeIndicators.h"

namespace {

bool Set(Currency V, int AStart) { return V != Currency(AStart); }

// Asks for the lines of the given fields, to be written soon.
template <class... T>
void AskForLines(const T&... AFields) {
  (__builtin_prefetch(&AFields, 1), ...);
}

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

// AScale is the run's divisor; with mode 2 each bar's own centre is.
void NormaliseMacd(TIndicatorContext& C, int I, const TMacdScaleFields& F, int AMode, const TSharedDivisor& AScale,
                   Currency& ALineMax, Currency& AHistMax) {
  TData& b = C.Bar(I);
  TDataIdx& bX = b.X();
  bX.*F.U = b.*F.Mid + bX.*F.Hist;
  const TSharedDivisor s = AMode == 2 ? TSharedDivisor(b.*F.Mid) : AScale;
  bX.*F.LinePct = s.Pct(b.*F.Line);
  bX.*F.SgPct = s.Pct(bX.*F.Sg);
  bX.*F.HistPct = s.Pct(bX.*F.Hist);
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
  // Nearly every quotient below divides by a scale or range of the whole
  // run: each one's reciprocal is taken once here.
  const TSharedDivisor macdScale(macd.LineMax), macBScale(macd.LineMaxB), keltScale(bands.KeltWdMax);
  const TSharedDivisor eldScale(ro.EldMax), forScale(vol.ForMax), dkFlowScale(vc.DkFlowMax);
  const TSharedRange atrRange(atr.AtrLo, atr.AtrHi), obvRange(vol.ObvLo, vol.ObvHi), svrRange(vol.SvrLo, vol.SvrHi);
  const TSharedRange adRange(vol.AdLo, vol.AdHi), dkAvRange(vc.DkAv1Min, vc.DkAv1Max), wadRange(ro.WadMin, ro.WadMax);
  std::array<std::optional<TSharedDivisor>, CaAvLevels + 1> caAvScales;
  if (p.CanAD1 == 1)
    for (int k = 1; k <= CaAvLevels; ++k) caAvScales[size_t(k)].emplace(vc.CaAvDiffMax[size_t(k)]);
  const int from = C.SIndex < 1 ? std::max(C.SIndex, 0) : C.SIndex - 1;
  for (int i = from; i <= std::min(C.LastIdx, C.High()); ++i) {
    // The records were last written by the pass, long enough ago to have
    // left the nearer caches, and each bar's fields lie on a score of lines.
    PrefetchPassRecord(*C.Datas, i + 1);
    NormaliseMacd(C, i, macdA, p.MacdD, macdScale, sc.MacdLineMax, sc.MacdHistMax);
    NormaliseMacd(C, i, macdB, p.MacBD, macBScale, sc.MacBLineMax, sc.MacBHistMax);
    TData& b = C.Bar(i);
    TDataIdx& x = b.X();
    // Keltner: the percentage itself to four decimals.
    if (p.KltBoD == 1 || p.KltBoD == 2) {
      const TSharedDivisor k = p.KltBoD == 1 ? keltScale : TSharedDivisor(x.KeltMid);
      x.KeltWd = k.Quot(Hundredfold(x.KeltWd));
      x.KeltBoWd = k.Quot(Hundredfold(x.KeltBoWd));
    }
    x.KltBo = x.KeltBoWd - x.KeltWd;
    // The levels of a bar share its close (or each level its run's scale).
    if (p.CanAD1 == 0 || p.CanAD1 == 2) {
      const TSharedDivisor close(b.Ed);
      for (int k = 1; k <= CaAvLevels; ++k) {
        TCaAvRec& ca = x.CaAv[size_t(k)];
        if (p.CanAD1 == 0) {
          ca.DiffPct = close.Pct(ca.Diff);
        } else {
          ca.Diff = close.Pct(ca.Diff);
          ca.DiffPct = ca.Diff;
        }
      }
    } else if (p.CanAD1 == 1) {
      for (int k = 1; k <= CaAvLevels; ++k) {
        TCaAvRec& ca = x.CaAv[size_t(k)];
        ca.Diff = caAvScales[size_t(k)]->Pct(ca.Diff);
        ca.DiffPct = ca.Diff;
      }
    }
    x.AtrPct = Pct(x.Atr, x.AtrBase);
    if (p.AtrD == 0)
      x.AtrDsp = x.Atr;
    else if (p.AtrD == 1)
      x.AtrDsp = atrRange.Pos(x.Atr);
    else if (p.AtrD == 2)
      x.AtrDsp = x.AtrPct;
    const TSharedDivisor e = p.EldD == 2 ? TSharedDivisor(x.EldBase) : eldScale;
    x.EldPct = e.Pct(x.Eld);
    x.EldBearPct = e.Pct(x.EldBear);
    if (p.EldD == 1 || p.EldD == 2) {
      x.Eld = x.EldPct;
      x.EldBear = x.EldBearPct;
    }
    // The two averages are placed on the range of the line itself.
    x.Obv2 = obvRange.Pos(x.Obv2);
    x.ObvAv1 = obvRange.Pos(x.ObvAv1);
    x.ObvAv2 = obvRange.Pos(x.ObvAv2);
    if (svrSet) {
      x.SVR = svrRange.Sym(x.SVR);
      x.SvrSig = svrRange.Sym(x.SvrSig);
    }
    x.ForAv1Pct = forScale.Pct(x.ForAv1);
    x.ForAv2Pct = forScale.Pct(x.ForAv2);
    x.ForDiffPct = x.ForAv1Pct - x.ForAv2Pct;
    if (p.ForD2 != 0) {
      x.ForAv1 = x.ForAv1Pct;
      x.ForAv2 = x.ForAv2Pct;
      x.ForDiff = x.ForDiffPct;
    }
    x.DkFlowPct = dkFlowScale.Pct(x.DkFlow);
    if (p.DkFoD == 1) x.DkFlow = x.DkFlowPct;
    x.Ad = adRange.Sym(x.Ad);
    x.Ad2 = adRange.Sym(x.Ad2);
    // Both volume averages on the range of the first.
    x.DkAv1Raw = x.DkAv1;
    x.DkAv1 = dkAvRange.Pos(x.DkAv1);
    x.DkAv2Raw = x.DkAv2;
    x.DkAv2 = dkAvRange.Pos(x.DkAv2);
    x.AvKB1 = AbsCurr(x.AvK1 - x.AvK2);
    x.AvKB2 = -AbsCurr(x.AvK2 - x.AvK3);
    x.WAD = wadRange.Sym(x.WAD);
    x.WAD2 = wadRange.Sym(x.WAD2);
  }
}

// How far ahead ThresholdBands asks for a bar's lines: a bar's step is
// short, a line from the far cache is not.
constexpr int ThresholdAhead = 4;

void ThresholdBands(TIndicatorContext& C) {
  const TChartParam& p = C.P();
  const TSimThRec& th = *C.SimThs;
  const int s = C.SIndex >= 1 ? std::max(C.SIndex - 402, 0) : std::max(C.SIndex, 0);
  for (int i = s; i <= std::min(C.LastIdx, C.High()); ++i) {
    // The lines of a bar some bars ahead are asked for first: the pass wrote
    // them long enough ago for them to have left the nearer caches.
    if (C.InData(i + ThresholdAhead))
      if (const TDataIdx* x = C.Bar(i + ThresholdAhead).IdxBlock())
        AskForLines(x->BoAMid, x->BoASg, x->BoBMid, x->BoBSg, x->VvsAtr, x->VvsLo, x->BoAUpSim, x->VvsRiseCnt);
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
