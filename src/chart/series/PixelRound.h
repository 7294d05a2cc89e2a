#pragma once
// Rounding of pixel quotients as the chart's geometry takes them: to the
// nearest integer with halves to even, exact on integers.

#include <cstdint>

// Round(A / B), halves to even; 0 for B = 0.
inline int RoundDivEven(int64_t a, int64_t b) {
  if (b == 0) return 0;
  if (b < 0) a = -a, b = -b;
  int64_t q = a / b;
  int64_t r = a % b;
  if (r < 0) --q, r += b;  // floor division
  if (2 * r > b || (2 * r == b && (q & 1))) ++q;
  return int(q);
}
