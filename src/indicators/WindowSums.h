#pragma once
// The sliding window sums of AveSimple over the price codes (0..8 and 10),
// kept while the per-bar pass of a run goes over the bars: the prices do not
// change then, so the sum of a window moves on by its newest value less its
// oldest, exactly the full sum (sums of money are exact). An entry holds the
// sum of the N - 1 older values of its window; the newest value is read at
// every call. Outside a pass (pre-passes, phases, tests that change bars
// between calls) AveSimple adds its window up in full.
//
// Beside them, the closes and typical prices of every bar in two plain
// columns, taken when the pass starts: the window loops of the bands read
// them in a row instead of one far bar record after another.
//
// The sums and columns are part of the run's pass state (TIndicatorPass),
// so a new run starts without them.

#include <array>
#include <cstdint>
#include <vector>

#include "indicators/IndicatorContext.h"
#include "indicators/WholeDivision.h"

struct TWindowSums {
  struct TEntry {
    int N = 0, Dsp = -1, Shift = 0;
    int Last = -1;      // the window's newest bar
    int64_t Older = 0;  // raw sum of bars Last - N + 1 .. Last - 1
  };
  static constexpr size_t Size = 64;
  std::array<TEntry, Size> Entries{};  // an entry of N 0 is free
  bool On = false;
  // Bar j's close and typical price (H + L + C) / 3, while On.
  std::vector<Currency> Closes, Typicals;
};

// The window sums of a context on for the life of the scope (the per-bar
// pass), emptied on entry and on exit.
class TWindowSumsScope {
 public:
  explicit TWindowSumsScope(TIndicatorContext& C) : Sums_(C.Pass.State<TWindowSums>()) {
    Sums_ = TWindowSums{};
    Sums_.On = true;
    const size_t n = C.Datas ? C.Datas->size() : 0;
    Sums_.Closes.resize(n);
    Sums_.Typicals.resize(n);
    for (size_t j = 0; j < n; ++j) {
      const TData& b = (*C.Datas)[j];
      Sums_.Closes[j] = b.Ed;
      Sums_.Typicals[j] = DivWhole(b.Hi + b.Lo + b.Ed, 3);
    }
  }
  ~TWindowSumsScope() { Sums_ = TWindowSums{}; }
  TWindowSumsScope(const TWindowSumsScope&) = delete;
  TWindowSumsScope& operator=(const TWindowSumsScope&) = delete;

 private:
  TWindowSums& Sums_;
};
