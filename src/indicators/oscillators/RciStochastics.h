#pragma once
// The rank correlation index (three lines), the stochastics (fast %K, slow
// %K and slow %D) and the double-smoothed stochastic.

#include "indicators/IndicatorContext.h"

// A bar counter of an RCI line: full once N bars reached the line.
struct TRciCounter {
  int Pos = 0;
  bool Full = false;
};

struct TRciStoState {
  TRciCounter Rci1, Rci2, Rci3;
  TIndicatorRingHL StoHL;
  TIndicatorRing StoNum, StoDen;  // C - LL and HH - LL over Sto2
  TIndicatorRingHL DStoHL;        // highs and lows over DSto1
  TIndicatorRingHL DStoS;         // the first smoothing over DSto1
};

// The three RCI lines of bar I (when the bar before has a close).
void RciBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk);
// The stochastics and the double-smoothed stochastic of bar I.
void StochasticsBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk);
void DStochasticBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk);

// The sum over the N bars ending at I of (date rank - price rank) squared:
// date rank 1 is bar I; price rank 1 the highest close, tied closes sharing
// the mean of their ranks.
Currency RciRankSum(const TIndicatorContext& C, int I, int N);
