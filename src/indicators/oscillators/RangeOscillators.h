#pragma once
// Williams %R (two lines), the candle power lines C1 and C2, the ultimate
// oscillator, Williams accumulation/distribution and the Elder bull and bear
// power, with their price-pane read-outs.

#include "indicators/IndicatorContext.h"

struct TRangeOscState {
  TIndicatorRingHL R1, R2;
  // The ultimate oscillator's sums of true range and buying pressure over
  // UUo1, 2 x UUo1 and 4 x UUo1 bars.
  TIndicatorRing UoTr1, UoBp1, UoTr2, UoBp2, UoTr4, UoBp4;
  // Extremes over the displayed bars, at their start values until a
  // displayed bar is seen: C1 and C2 (highest, lowest), WAD and WAD2 together
  // (highest, lowest) and the largest magnitude of the Elder powers.
  Currency C1Max = Currency(TrackHighStart), C1Min = Currency(TrackLowStart);
  Currency C2Max = Currency(TrackHighStart), C2Min = Currency(TrackLowStart);
  Currency WadMax = Currency(TrackHighStart), WadMin = Currency(TrackLowStart);
  Currency EldMax = Currency(TrackHighStart);
};

// %R and the candle power of bar I.
void WilliamsRBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk);
void CandlePowerBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk);
// The ultimate oscillator, the accumulation/distribution and the Elder power
// of bar I.
void UltimateBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk);
void WadBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk);
void ElderBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk);
