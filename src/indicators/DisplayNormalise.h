#pragma once
// What turns the finished per-bar values into the units their panes draw:
// percent of a scale, position in a range, the MACD and Elder lines in
// percent, and the lines whose width comes from the signal thresholds (the
// Bollinger bands at the threshold widths and the volatility stop).
//
// Pct(a, b) = 100 x (a / b to four decimals), 0 when b is 0;
// Pos(x, lo, hi) = Pct(x - lo, hi - lo); Sym = 2 x Pos - 100.

#include "indicators/IndicatorContext.h"

// The scales handed to the series fill: largest |line| or |signal| and
// largest |histogram| of each MACD after the conversion (start 0).
struct TNormaliseScales {
  Currency MacdLineMax, MacdHistMax, MacBLineMax, MacBHistMax;
};

inline Currency Pct(Currency A, Currency B) {
  if (B.Raw() == 0) return Currency();
  return Currency(100) * (A / B);
}
inline Currency Pos(Currency X, Currency Lo, Currency Hi) { return Pct(X - Lo, Hi - Lo); }
inline Currency Sym(Currency X, Currency Lo, Currency Hi) { return Currency(2) * Pos(X, Lo, Hi) - Currency(100); }

// The volume pane's centre: the middle of the highest and lowest positive
// volume average of the displayed bars (0 when there is none).
Currency DekiCenterOf(TIndicatorContext& C);
// The normalisation pass from SIndex - 1 (SIndex below 1: SIndex) to the
// last priced bar; the scales go to the pass state TNormaliseScales.
void NormaliseBars(TIndicatorContext& C);
// The Bollinger bands at the thresholds of the context's record and the
// volatility stop, from SIndex - 402 (not below 0) to the last priced bar.
void ThresholdBands(TIndicatorContext& C);
