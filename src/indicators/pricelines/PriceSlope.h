#pragma once
// The per-mille slope of a price line against its value a bar before, the
// rate the averages write for every line at every bar.

#include <cstdint>

#include "datastore/chartshared/IndicatorPrimitives.h"
#include "indicators/oscillators/OscillatorMath.h"
#include "platform/Currency.h"

// DiffRate(1000, Ref, Value): 2 x (Value - Ref) x 1,000 / (|Ref| + |Value|)
// to four decimals, 0 for a sum of 0. Two values within [0, EmaRangeTop]
// (prices and their averages) are their own magnitudes, and the scaled
// difference (below 2^37 x 2 x 10^7 < 2^63) and the sum fit 64 bits: the
// same quotient is taken without the overflow tests and the magnitudes'
// steps; any other pair goes DiffRate's way.
[[gnu::always_inline]] inline Currency PriceSlope(Currency Ref, Currency Value) {
  static_assert(IndicatorPrimitivesDetail::EmaRangeTop < INT64_MAX / (int64_t{2} * 1000 * Currency::Scale));
  if (IndicatorPrimitivesDetail::EmaAllInRange(Ref, Value)) [[likely]] {
    const int64_t den = Ref.Raw() + Value.Raw();
    if (den == 0) return Currency();
    return Currency::FromRaw(
        Currency::DivRoundEvenPos((Value.Raw() - Ref.Raw()) * (int64_t{2} * 1000 * Currency::Scale), den));
  }
  return DiffRate(1000, Ref, Value);
}
