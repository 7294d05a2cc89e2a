#pragma once
// The highest high and lowest low of the last N pairs of one stream of
// high-low pairs, for a few window lengths at once.
//
// Several lines of a family take their windows over the same values (the
// Ichimoku lines over the bar's high and low, the band lines over the bar
// before's): each in a ring of its own (TIndicatorRingHL) that is three
// arrays of 402 values and two queues apart from the others, a dozen lines
// of memory a bar for each window, and many kilobytes apart. Here the pairs
// are kept once, the lengths share one set of extremes each, and a length
// keeps only its suffix extremes, next to the others: the same answers from
// a few lines.
//
// Per length the extremes are kept as TWindowExtremes keeps them (see
// there): the pushes cut into blocks of N, the window's extreme the
// previous block's suffix extreme against the current block's running one,
// and a complete block turned into its suffix extremes once, read back from
// the kept pairs. Every length follows the stream from its first pair, so a
// window that starts later (a band line fed once the one before is full)
// reads the same extremes once it holds N pairs of its own: its last N
// pairs are the stream's last N.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "datastore/chartshared/IndicatorPrimitives.h"
#include "platform/Currency.h"

template <size_t MaxLengths>
class TStreamExtremes {
 public:
  // The pairs kept: a power of two above the longest window.
  static constexpr size_t Kept = 512;
  static_assert(Kept > size_t(MaxRingLen), "a window's block must still be kept when it is complete");

  TStreamExtremes() = default;
  TStreamExtremes(const TStreamExtremes& O) { *this = O; }
  // A copy takes the pairs and suffixes in use only (a state reset to a
  // blank one copies a few words, not the arrays): the others are written
  // before they are read.
  TStreamExtremes& operator=(const TStreamExtremes& O) {
    if (this == &O) return *this;
    Count_ = O.Count_;
    Lengths_ = O.Lengths_;
    SuffixesUsed_ = O.SuffixesUsed_;
    Windows_ = O.Windows_;
    std::copy_n(O.Pairs_.begin(), std::min(size_t(O.Count_), Kept), Pairs_.begin());
    std::copy_n(O.Suffixes_.begin(), O.SuffixesUsed_, Suffixes_.begin());
    return *this;
  }
  ~TStreamExtremes() = default;

  // Adds a window length before the first push and answers its number; a
  // length already added answers the same number. -1 for a length the window
  // routines refuse (outside 1..MaxRingLen): its window never fills.
  int AddLength(int N) {
    if (N < 1 || N > MaxRingLen) return -1;
    for (size_t k = 0; k < Lengths_; ++k)
      if (Windows_[k].N == N) return int(k);
    TWindow& w = Windows_[Lengths_];
    w.N = N;
    w.First = SuffixesUsed_;
    SuffixesUsed_ += size_t(N) + 1;
    // Before the first block is complete the "previous block" is empty:
    // suffixes that never win, up to and with the sentinel at N.
    std::fill_n(Suffixes_.begin() + ptrdiff_t(w.First), N + 1, TPair{Currency::Min(), Currency::Max()});
    return int(Lengths_++);
  }
  // The next pair of the stream.
  void Push(Currency Hi, Currency Lo) {
    Pairs_[size_t(Count_) % Kept] = {Hi, Lo};
    for (size_t k = 0; k < Lengths_; ++k) Step(Windows_[k], Hi, Lo);
    ++Count_;
  }
  // Pairs pushed.
  int64_t Count() const { return Count_; }
  // The extremes of the last N pairs of length number K (of all of them
  // while fewer than N were pushed), as of the last push.
  Currency High(int K) const { return Windows_[size_t(K)].High; }
  Currency Low(int K) const { return Windows_[size_t(K)].Low; }

 private:
  struct TPair {
    Currency Hi, Lo;
  };
  struct TWindow {
    Currency RunHigh, RunLow;  // the current block's extremes so far
    Currency High, Low;        // the window's, as of the last push
    int N = 0;
    int Pos = 0;       // the push's place in its block
    size_t First = 0;  // its suffixes' first slot (N + 1 of them, the last the sentinel)
  };

  [[gnu::always_inline]] void Step(TWindow& W, Currency Hi, Currency Lo) {
    const int p = W.Pos;
    // Values, not references, so that each pick is a conditional move.
    W.RunHigh = p == 0 ? Hi : Higher(W.RunHigh, Hi);
    W.RunLow = p == 0 ? Lo : Lower(W.RunLow, Lo);
    const TPair& before = Suffixes_[W.First + size_t(p) + 1];
    W.High = Higher(before.Hi, W.RunHigh);
    W.Low = Lower(before.Lo, W.RunLow);
    if (p < W.N - 1) {
      W.Pos = p + 1;
      return;
    }
    // The block is complete: its suffix extremes, carried in registers from
    // its end (the pair just pushed) back to its first pair.
    // The block's pair k is kept at From + k, wrapping once past the last.
    TPair* suffix = Suffixes_.data() + W.First;
    Currency high = Hi, low = Lo;
    suffix[p] = {high, low};
    const size_t from = size_t(Count_ - p) % Kept;
    const int unwrapped = int(std::min(size_t(p) + 1, Kept - from));
    const auto take = [&](const TPair& V, int K) {
      high = Higher(V.Hi, high);
      low = Lower(V.Lo, low);
      suffix[K] = {high, low};
    };
    int k = p - 1;
    for (; k >= unwrapped; --k) take(Pairs_[from + size_t(k) - Kept], k);
    for (const TPair* at = Pairs_.data() + from; k >= 0; --k) take(at[k], k);
    W.Pos = 0;
  }
  static Currency Higher(Currency A, Currency B) { return A < B ? B : A; }
  static Currency Lower(Currency A, Currency B) { return B < A ? B : A; }

  // The words every push reads come first.
  int64_t Count_ = 0;
  size_t Lengths_ = 0;
  size_t SuffixesUsed_ = 0;
  std::array<TWindow, MaxLengths> Windows_{};
  std::array<TPair, MaxLengths*(size_t(MaxRingLen) + 1)> Suffixes_{};
  std::array<TPair, Kept> Pairs_{};
};
