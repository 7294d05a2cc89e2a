#pragma once
// The simple average of one bar value over the N bars ending at the pass's
// bar, for a family that asks for the same window once a bar: the family
// keeps the window's sum and moves it on by one bar (the newest value joins,
// the one N bars back leaves), where the shared window look-up of AveSimple
// costs a search of the pass's windows and a column kept in step at every
// call. The average is AveSimple's: a window that does not start in the data
// gives 0, and the sum is divided by N and rounded as money divides.
//
// A kept sum holds only values of magnitude KeepBound(N) or less: then no
// partial sum of the window leaves 64 bits in any order, so the kept sum is
// the walk's sum and the walk would not have thrown either. A window with a
// larger value goes to AveSimple, which adds it up as money does.

#include <cstdint>

#include "indicators/IndicatorContext.h"
#include "indicators/IndicatorHelpers.h"
#include "indicators/WholeDivision.h"
#include "indicators/WindowSumsState.h"
#include "platform/Currency.h"

struct TKeptWindowSum {
  int N = 0;
  int Last = -1;  // the window's newest bar, -1 when nothing is held
  int64_t Sum = 0;
  uint64_t Bound = 0;
  TWholeDivisor Div;

  // AveSimple(C, AN, I, Code, 0), Value(j) being AveValue's value of code
  // Code for bar j (read from the bars; a bar behind the pass's bar holds
  // its final value). Call once a bar, after bar I's value is written.
  template <class TValue>
  [[gnu::always_inline]] Currency Average(const TIndicatorContext& C, int AN, int I, int Code, TValue Value) {
    const int first = I - AN + 1;
    if (AN < 1 || first < 0 || !C.InData(I)) {
      Last = -1;
      return Currency();
    }
    const Currency newest = Value(I);
    if (Last == I - 1 && N == AN && TWindowSums::Keepable(newest, Bound)) [[likely]] {
      Sum += newest.Raw() - Value(first - 1).Raw();
      Last = I;
      return DivWhole(Currency::FromRaw(Sum), Div);
    }
    return Walk(C, AN, I, Code, Value);
  }

 private:
  template <class TValue>
  [[gnu::noinline]] Currency Walk(const TIndicatorContext& C, int AN, int I, int Code, TValue Value) {
    if (N != AN) {
      N = AN;
      Bound = TWindowSums::KeepBound(AN);
      Div = TWholeDivisor(AN);
    }
    Last = -1;
    int64_t sum = 0;
    for (int j = I - AN + 1; j <= I; ++j) {
      const Currency v = Value(j);
      if (!TWindowSums::Keepable(v, Bound)) return AveSimple(C, AN, I, Code, 0);
      sum += v.Raw();
    }
    Sum = sum;
    Last = I;
    return DivWhole(Currency::FromRaw(Sum), Div);
  }
};
