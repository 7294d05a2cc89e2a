#pragma once
// Aroon lines and oscillator, the average true range with the ATR position
// of the close, and the volatility inputs: the true-range average and close
// range of the volatility system and the narrow-range rank with the place
// of the close in its range.
//
// Aroon is kept on a -100..100 scale (2 x the usual 0..100 value - 100)
// over a window of Arn1 bars, that is the usual Aroon of period Arn1 - 1,
// and is computed from the first displayed bar on only.

#include "indicators/IndicatorContext.h"

struct TAroonAtrState {
  // The highest and lowest Atr of the displayed bars (start -2,147,483,647
  // and 2,147,483,647).
  Currency AtrHi = Currency(TrackHighStart), AtrLo = Currency(TrackLowStart);
  TIndicatorRing AtrTr;  // the true ranges of the ring-average ATR
  TIndicatorRingHL Vvs;  // the closes of the volatility system
  TIndicatorRingHL Nr;   // true range, high and low of the narrow-range rank
};

void AroonBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk);
void AtrBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk);
// The volatility system's inputs and the narrow range of bar I.
void VolatilityBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk);
