#pragma once
// The psychological line and the RSI family: two plain RSI lines, the RSI
// band (an RSI with its average and a deviation band), the RSI of a moving
// average of the close, and two stochastic RSI lines.

#include <cstdint>

#include "indicators/IndicatorContext.h"
#include "indicators/oscillators/ColumnExtremes.h"

// One RSI line: in the sum form (mode 0) its window of signed close changes.
struct TRsiLine {
  TIndicatorRing Changes;
  // The sums of the rises and of the falls (below 0) of the ring's changes.
  __int128 Rises = 0, Falls = 0;
  // The bars the line was stepped on in the run, and of the last one whether
  // the line had a value and whether its window held a change.
  int Steps = 0;
  bool Full = false, Moved = false;
};

// A stochastic RSI line that takes the RSI of a plain RSI line of the same
// window (RsiMaBar): the bars it was asked for in the run, and whether it
// steps its own line instead.
struct TRsiShare {
  int Steps = 0;
  bool Own = false;
};

// The RSI band's sum of its line over its window, moved on from bar to bar
// (RsiBand).
struct TRsiBandSum {
  int Last = -1;  // the window's newest bar; -1 while no sum is kept
  int N = 0;
  int64_t Sum = 0;
};

struct TRsiState {
  TIndicatorRing Psy;  // the up scores of the psychological line
  TRsiLine Rsi1, Rsi2, RsiB, SRsi1, SRsi2;
  TIndicatorRing MaUp, MaDn;           // the RSI of the average, simple mode
  TColumnExtremes SRsi1Ext, SRsi2Ext;  // the stochastic RSI windows of the pass
  TRsiShare SRsi1Share, SRsi2Share;    // the stochastic lines' use of Rsi1 and Rsi2
  TRsiBandSum BandSum;
};

// The psychological line of bar I.
void PsycBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk);
// The RSI lines and the RSI band of bar I; the RSI of the average and the
// stochastic RSI lines of bar I (both when the bar before has a close).
void RsiBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk);
void RsiMaBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk);
