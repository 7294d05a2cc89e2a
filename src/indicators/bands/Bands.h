#pragma once
// Bands and channels around the price: two Bollinger bands (A with the one-
// and three-deviation lines, B with the one-deviation lines) and their %b,
// the four-band Bollinger set, the Keltner channel with its squeeze
// measure, the safe-zone average with its direction, and the scalping marks
// of a run of rising or falling closes.
//
// A standard deviation here is the population deviation around the middle
// line: the squares are summed in floating point, their mean is rounded to
// four decimals and its square root stored rounded again. The Keltner
// channel has no averaging-mode key of its own: it follows Bollinger A's
// (exponential when that is 1, ring and simple averages otherwise).

#include <cmath>

#include "indicators/IndicatorContext.h"
#include "indicators/MoneyRoot.h"

// The displayed-range extremes of the bands, read by the panes, the
// normalisation and the price bands after the pass. Start values: maxima
// at -2,147,483,647, minima at 2,147,483,647, VwapDevMax at 0.
struct TBandsState {
  Currency BoASgMax = Currency(TrackHighStart), BoASgMin = Currency(TrackLowStart);
  Currency BoBSgMax = Currency(TrackHighStart), BoBSgMin = Currency(TrackLowStart);
  Currency VwapDevMax;                            // largest |VwapPrice - Vwap|
  Currency KeltWdMax = Currency(TrackHighStart);  // largest KeltBoWd or KeltWd
  TIndicatorRing KeltTr;                          // the true ranges of the Keltner ATR
};

// Bollinger A and B and the four-band set of bar I (a bar with a close).
void BollingerBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk);
// The Keltner channel (when the bar before has a close), the VWAP deviation
// and the safe-zone average of bar I.
void KeltnerBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk);
// The scalping mark of bar I: "K" after Scalp - 1 rises, "U" after as many
// falls; nothing written otherwise.
void ScalpingBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk);

// The population deviation of AValue(j) around AMid over the N bars ending
// at I: the square root of the mean square, the mean rounded to four
// decimals first; 0 for a mean of 0 or when N < 1.
template <class F>
Currency BandDeviation(int N, int I, Currency AMid, F AValue) {
  if (N < 1) return Currency();
  double sum = 0;
  for (int j = I - N + 1; j <= I; ++j) {
    const double d = (AValue(j) - AMid).ToDouble();
    sum += d * d;
  }
  const Currency var = Currency(sum / N);
  return MoneyRoot(var);
}
