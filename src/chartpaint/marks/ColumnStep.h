#pragma once
// A band's step one pixel column wide as a row range: the quad (x, A0),
// (x + 1, A1), (x + 1, B1), (x, B0) filled without an outline covers only
// column x, and there the rows whose centres lie between the two edges'
// midpoints. A centre on a midpoint (an odd A0 + A1 or B0 + B1) belongs to
// the upper edge's rows only when that edge falls by one pixel to the right,
// and to the lower edge's rows unless that edge does. The painter's aliased
// fill of the quad takes the same rows (the test holds the two together over
// every small quad, clipped and not), so one rectangle fill paints the
// polygon's pixels at a fraction of its cost: on a long chart most band
// steps are one column wide. The painter steps along an edge in fixed
// point; past a fall of some 270 rows in the one column its rounding moves
// a row, so steeper edges are left to the polygon.

#include <cstdlib>

// The steepest edge the rule answers for, in rows over the column.
constexpr int ColumnStepMaxFall = 128;

// Rows [ATop, ABottom) of the column (empty when ATop = ABottom); false
// where the rule does not decide (both midpoints on one row centre, or an
// edge steeper than ColumnStepMaxFall), and the polygon must be drawn.
inline bool ColumnStepRows(int A0, int A1, int B0, int B1, int& ATop, int& ABottom) {
  ATop = ABottom = 0;
  if (std::abs(A1 - A0) > ColumnStepMaxFall || std::abs(B1 - B0) > ColumnStepMaxFall) return false;
  const int sumA = A0 + A1, sumB = B0 + B1;  // twice the midpoints
  if (sumA == sumB) return !(sumA & 1);
  const bool aTop = sumA < sumB;
  const int sumTop = aTop ? sumA : sumB, sumBottom = aTop ? sumB : sumA;
  const int fallTop = aTop ? A1 - A0 : B1 - B0, fallBottom = aTop ? B1 - B0 : A1 - A0;
  // The sums are odd where halved with a one added or taken: exact.
  if (sumTop & 1)
    ATop = fallTop == 1 ? (sumTop - 1) / 2 : (sumTop + 1) / 2;
  else
    ATop = sumTop / 2;
  if (sumBottom & 1)
    ABottom = fallBottom == 1 ? (sumBottom - 1) / 2 : (sumBottom + 1) / 2;
  else
    ABottom = sumBottom / 2;
  if (ABottom < ATop) ABottom = ATop;
  return true;
}

// A solid one-pixel line within one column, (x, Y1) to (x, Y2): the painter
// takes the rows from the upper end down to, not including, the lower end,
// and the one row of a line of no length. Rows [ATop, ABottom).
inline void ColumnLineRows(int Y1, int Y2, int& ATop, int& ABottom) {
  ATop = Y1 < Y2 ? Y1 : Y2;
  ABottom = Y1 == Y2 ? Y1 + 1 : (Y1 < Y2 ? Y2 : Y1);
}

// A solid one-pixel line one column to the right, (x, Y1) to (x + 1, Y2):
// falling or flat it keeps to column x, rows Y1 down to, not including, Y2
// (row Y1 alone when flat); rising by one it is the pixel (x, Y1); rising
// further, the rows between the two ends in column x and row Y2 in column
// x + 1. Rows [AFirstTop, AFirstBottom) of column x and [ASecondTop,
// ASecondBottom) of column x + 1.
inline void StepLineRows(int Y1, int Y2, int& AFirstTop, int& AFirstBottom, int& ASecondTop, int& ASecondBottom) {
  const int fall = Y2 - Y1;
  ASecondTop = ASecondBottom = 0;
  if (fall >= 0) {
    AFirstTop = Y1;
    AFirstBottom = Y1 + (fall > 0 ? fall : 1);
  } else if (fall == -1) {
    AFirstTop = Y1;
    AFirstBottom = Y1 + 1;
  } else {
    AFirstTop = Y2 + 1;
    AFirstBottom = Y1;
    ASecondTop = Y2;
    ASecondBottom = Y2 + 1;
  }
}
