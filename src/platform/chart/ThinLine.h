#pragma once
// The pixels the raster painter sets for one aliased line between whole-pixel
// points in a solid pen one pixel wide (or cosmetic) with flat caps, drawn on
// its own (not as a segment of a polyline, whose joins follow other rules),
// given as runs of pixels along a row or a column.
//
// The painter steps along the line's longer extent from its upper (or left)
// end, one pixel a row (or column), up to but not including the other end,
// and takes the column (row) from a 16.16 fixed-point position that starts
// half a step on where the step is positive and moves by the step truncated
// towards zero. Where both extents are equal the line counts as one along a
// row. The rule answers for lines whose ends lie on the device, where the
// painter does not cut the line before stepping; the test holds it to the
// painter's own lines over every short line and many long ones.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

// The pixels AFrom .. ATo - 1 (AFrom < ATo) along a line's longer extent,
// each across it at the whole part of the 16.16 position AAt, which moves
// by AStep a pixel: ARun(x, y, width, height) for each run of them in one
// row or column.
template <class TRunFn>
void ThinLineSteps(bool ASteep, int64_t AFrom, int64_t ATo, int64_t AAt, int64_t AStep, TRunFn ARun) {
  const auto run = [&](int64_t AStart, int64_t AEnd, int64_t AAcross) {
    if (ASteep)
      ARun(int(AAcross), int(AStart), 1, int(AEnd - AStart));
    else
      ARun(int(AStart), int(AAcross), int(AEnd - AStart), 1);
  };
  if (std::llabs(AStep) <= (1 << 13)) {
    // Runs of eight pixels and more (a long chart's lines fall down
    // columns): each run's length from the step at once, up to the first
    // pixel whose position has moved on.
    for (int64_t i = AFrom; i < ATo;) {
      const int64_t across = AAt >> 16;
      int64_t len = ATo - i;
      if (AStep > 0)
        len = std::min(len, ((across + 1) * 65536 - AAt + AStep - 1) / AStep);
      else if (AStep < 0)
        len = std::min(len, (AAt - across * 65536) / -AStep + 1);
      run(i, i + len, across);
      i += len;
      AAt += len * AStep;
    }
    return;
  }
  int64_t start = AFrom, runAt = AAt >> 16;
  for (int64_t i = AFrom; i < ATo; ++i, AAt += AStep) {
    const int64_t across = AAt >> 16;
    if (across != runAt) {
      run(start, i, runAt);
      start = i;
      runAt = across;
    }
  }
  run(start, ATo, runAt);
}

// Calls ARun(x, y, width, height) for each run of the line's pixels; a line
// of no length has none here (the painter sets its one pixel as a point).
template <class TRunFn>
void ThinLineRuns(int X1, int Y1, int X2, int Y2, TRunFn ARun) {
  const int64_t dx = std::llabs(int64_t(X2) - X1), dy = std::llabs(int64_t(Y2) - Y1);
  if (dx == 0 && dy == 0) return;
  const bool steep = dx < dy;
  // Along the longer extent: a from a1 to a2 (a1 < a2); across it: b.
  int64_t a1 = steep ? Y1 : X1, a2 = steep ? Y2 : X2, b1 = steep ? X1 : Y1, b2 = steep ? X2 : Y2;
  if (a1 > a2) {
    std::swap(a1, a2);
    std::swap(b1, b2);
  }
  const int64_t step = (b2 - b1) * 65536 / (a2 - a1);  // truncated towards zero
  const int64_t b = b1 * 65536 + (step > 0 ? step >> 1 : 0);
  ThinLineSteps(steep, a1, a2, b, step, ARun);
}

// The same pen's polyline through whole-pixel points, as one call of the
// painter draws it: each segment stepped as a line on its own, then joined
// to the segment before. The painter remembers the direction of the last
// segment that set pixels (down, up, right or left along its longer extent)
// and the pixel it ended on. A segment that turns straight back along the
// same extent starts half a pixel sooner and, drawn upwards or leftwards,
// reaches one pixel further. A segment whose first pixel is the one the last
// ended on leaves it out; one that changes direction and would leave a gap
// (a diagonal step between two nearly straight runs, or a jump of more than
// a pixel) takes one pixel more at its start. A segment of no length sets
// nothing and changes nothing. The rule answers for open polylines (first
// and last point apart) with every point on the device.
class TThinPolyline {
 public:
  template <class TRunFn>
  void Segment(int X1, int Y1, int X2, int Y2, TRunFn ARun) {
    const int64_t dx = std::llabs(int64_t(X2) - X1), dy = std::llabs(int64_t(Y2) - Y1);
    if (dx == 0 && dy == 0) return;
    const bool steep = dx < dy;
    int64_t a1 = steep ? Y1 : X1, a2 = steep ? Y2 : X2, b1 = steep ? X1 : Y1, b2 = steep ? X2 : Y2;
    const bool back = a1 > a2;  // upwards or leftwards
    if (back) {
      std::swap(a1, a2);
      std::swap(b1, b2);
    }
    const int dir = steep ? (back ? Up : Down) : (back ? Left : Right);
    const int64_t step = (b2 - b1) * 65536 / (a2 - a1);
    // In 26.6 fixed point the ends are whole pixels; a cap moves the start
    // half a pixel back (and the cross position half a step) or the end
    // half a pixel on.
    int64_t s1 = a1 * 64, s2 = a2 * 64, b = b1 * 65536;
    if (dir == Opposite(LastDir_)) {
      if (back)
        s2 += 32;
      else {
        s1 -= 32;
        b -= step >> 1;
      }
    }
    int64_t a = (s1 + 32) >> 6, as = (s2 + 32) >> 6;
    TPixel last = Last_;
    if (a != as) {
      const int64_t round = step > 0 ? 32 : 0;
      b += ((a * 64 + round - s1) * step) >> 6;
      TPixel first = Pixel(steep, a, b >> 16), end = Pixel(steep, as - 1, (b + (as - a - 1) * step) >> 16);
      if (back) std::swap(first, end);
      last = end;
      const bool aligned = std::llabs(step) < (1 << 14);
      if (Last_.X >= 0) {
        if (first.X == Last_.X && first.Y == Last_.Y) {
          if (back)
            --as;
          else {
            ++a;
            b += step;
          }
        } else if (LastDir_ != dir && ((aligned && LastAligned_ && Last_.X != first.X && Last_.Y != first.Y) ||
                                       std::llabs(Last_.X - first.X) > 1 || std::llabs(Last_.Y - first.Y) > 1)) {
          if (back)
            ++as;
          else {
            --a;
            b -= step;
          }
        }
      }
      LastDir_ = dir;
      LastAligned_ = aligned;
      // At least one pixel, even where the first was left out.
      ThinLineSteps(steep, a, std::max(as, a + 1), b, step, ARun);
    }
    Last_ = last;
  }

 private:
  enum { None = 0, Down = 1, Up = 2, Right = 4, Left = 8 };
  static int Opposite(int ADir) {
    switch (ADir) {
      case Down:
        return Up;
      case Up:
        return Down;
      case Right:
        return Left;
      case Left:
        return Right;
    }
    return -1;
  }
  struct TPixel {
    int64_t X, Y;
  };
  static TPixel Pixel(bool ASteep, int64_t AAlong, int64_t AAcross) {
    return ASteep ? TPixel{AAcross, AAlong} : TPixel{AAlong, AAcross};
  }
  TPixel Last_{-1, -1};
  int LastDir_ = None;
  bool LastAligned_ = false;
};
