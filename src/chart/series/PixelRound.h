#pragma once
// Rounding of pixel quotients as the chart's geometry takes them: to the
// nearest integer with halves to even, exact on integers.

#include <cmath>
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

// The width of a bar's mark from the spacing of the bars before it (three,
// two or one back, else the next), else the axis length over the bar count;
// held to 4..8 pixels plus half of any excess, even. IsPoint(p) tells a bar
// of the series, XOf(p) its pixel, AxisShare() the fallback spacing.
template <class TIsPoint, class TXOf, class TAxisShare>
int MarkWidthRule(int APoint, TIsPoint IsPoint, TXOf XOf, TAxisShare AxisShare) {
  if (!IsPoint(APoint)) return 0;
  const int x = XOf(APoint);
  int c = 0;
  if (IsPoint(APoint - 3))
    c = RoundDivEven(x - XOf(APoint - 3), 3);
  else if (IsPoint(APoint - 2))
    c = RoundDivEven(x - XOf(APoint - 2), 2);
  else if (IsPoint(APoint - 1))
    c = x - XOf(APoint - 1);
  else if (IsPoint(APoint + 1))
    c = XOf(APoint + 1) - x;
  if (c == 0) c = AxisShare();
  if (c < 4) c = 4;
  if (c > 8) c = 8 + RoundDivEven(c - 8, 2);
  return 2 * int(std::nearbyint((c + 0.6) / 2));
}
