#pragma once
// S-ROC (two lines), CCI, the Coppock curve and the two Shinohara intensity
// ratios, with their price-pane read-outs. CCI and Coppock take one input
// each from a pre-pass over the bar array before the per-bar pass.

#include "indicators/IndicatorContext.h"
#include "indicators/KeptWindowSum.h"
#include "indicators/oscillators/LaggedValues.h"

struct TMomentumState {
  TIndicatorRing Coppock;  // the last Cop2 rates, weighted
  // The Shinohara sums over Shino1: H - C, C - L, H - C', C' - L, written
  // together: in one window while Shino1 fits one, else in four rings.
  TLockstepWindows<4> Shin;
  TIndicatorRing ShinHC, ShinCL, ShinHP, ShinPL;
  // The S-ROC lines' bases of the last SRoc2 and SRoc4 bars.
  TLaggedValues SRoc1Bases, SRoc2Bases;
};

// The pre-pass: CciAv of the bars around the display and CopRoc of every
// bar from Cop1 on.
void CciCoppockPhase(TIndicatorContext& C);
// S-ROC, CCI, Coppock and Shinohara of bar I.
void SRocBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk);
void CciBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk);
void CoppockBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk);
void ShinoharaBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk);
