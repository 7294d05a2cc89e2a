#pragma once
// The rank correlation index (three lines), the stochastics (fast %K, slow
// %K and slow %D) and the double-smoothed stochastic.

#include <cstdint>
#include <vector>

#include "indicators/IndicatorContext.h"
#include "indicators/KeptWindowSum.h"
#include "indicators/WholeDivision.h"
#include "indicators/oscillators/ValueWindow.h"

// The closes of an RCI line's window in the pass with, for each, twice the
// number of closes of the window above it plus the number equal to it
// (itself among them), that is twice its rank less one: a window that moves
// on by one bar changes each count by the close joining and the one leaving,
// instead of every pair being compared anew.
struct TRciRanks {
  // A ring of the window's closes as keys that order unsigned as the closes
  // do (the raw value with its sign bit turned over).
  std::vector<uint64_t> Closes;
  // Each close's count (2 x above + equal) plus twice its bar: for the
  // window's newest bar I, 2 I + 1 less it is the close's twice date rank
  // less its twice price rank, whatever its slot, and as the window moves
  // on it changes only as the count does.
  std::vector<int64_t> Marks;
  int Newest = 0;        // the ring slot of the window's newest close
  int Last = -1;         // the window's newest bar, -1 when nothing is held
  uint64_t Opening = 0;  // the opening of the pass's columns the closes came from
};

// A bar counter of an RCI line: full once N bars reached the line.
struct TRciCounter {
  int Pos = 0;
  bool Full = false;
  TRciRanks Ranks;
  TKeptDivisor RankDiv;  // N (N^2 - 1), the divisor of the line's rank sum
};

struct TRciStoState {
  TRciCounter Rci1, Rci2, Rci3;
  TPairWindow StoHL;              // highs and lows over Sto1
  TLockstepWindows<2> StoSums;    // C - LL and HH - LL over Sto2
  TIndicatorRing StoNum, StoDen;  // the same, for a window the above does not take
  TPairWindow DStoHL;             // highs and lows over DSto1
  TValueWindow DStoS;             // the first smoothing over DSto1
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
