#pragma once
// The state of the sliding window sums that AveSimple keeps while the
// per-bar pass runs (see WindowSums.h, which says when they hold), apart
// from their routines, so that the helpers' header can read them.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "datastore/chartshared/BarData.h"
#include "indicators/IndicatorContext.h"
#include "indicators/WholeDivision.h"
#include "platform/Currency.h"

// One field of the bars in a plain array, taken bar by bar as the pass moves
// on, for a window walk over a field the pass itself writes (the walk reads
// the array instead of one far bar record after another). It holds for a
// field that a step writes on its own bar only: once the pass is past a bar,
// nothing writes that field of it again, so the value taken is the value a
// walk over the bars would read. The bar the pass is at is taken afresh at
// every call.
//
// Only the bars a walk asks for are taken: a pass that starts deep in the
// bars (a display of the newest few hundred of thousands) would otherwise
// read the field of every bar before it, one far record each, for windows of
// a few dozen. The column holds bars Low_..Final_ (and the bar the pass is
// at); a walk reaching further back takes the missing bars then.
class TPassColumn {
 public:
  TPassColumn() = default;
  TPassColumn(TPassColumn&&) = default;
  // A new column put in place of this one keeps this one's storage: no bar
  // of it is read before it is taken again, and storage freed and taken anew
  // at every run costs fresh pages of memory each time.
  TPassColumn& operator=(TPassColumn&& O) noexcept {
    if (!O.V_.empty()) V_ = std::move(O.V_);
    Final_ = O.Final_;
    Low_ = O.Low_;
    return *this;
  }

  // The column of field F for bars From..I, I the bar the pass is at (its
  // field written); null when I is outside the bars or behind the bars
  // taken (then walk the bars). Bars of the column before From may hold
  // anything.
  [[gnu::always_inline]] const Currency* Follow(const TIndicatorContext& C, int I, TIdxField F, int From = 0) {
    // The way of almost every call: the pass at the bar after the last one
    // it took (or at that bar again), the window within the bars held. Then
    // only the bar before (final now) and the bar the pass is at are taken,
    // as the full way below takes them.
    const int ahead = I - Final_;
    if ((ahead == 1 || ahead == 2) && Low_ <= Final_ && Low_ <= From && From <= Final_ + 1 && size_t(I) < V_.size() &&
        V_.size() == C.Datas->size()) [[likely]] {
      const TDatas& bars = *C.Datas;
      if (ahead == 2) V_[size_t(I - 1)] = F.Of(bars[size_t(I - 1)]);
      V_[size_t(I)] = F.Of(bars[size_t(I)]);
      Final_ = I - 1;
      return V_.data();
    }
    return FollowFar(C, I, F, From);
  }

 private:
  [[gnu::noinline]] const Currency* FollowFar(const TIndicatorContext& C, int I, TIdxField F, int From) {
    const TDatas& bars = *C.Datas;
    if (I < 0 || size_t(I) >= bars.size() || I <= Final_) return nullptr;
    if (V_.size() != bars.size()) V_.resize(bars.size());
    From = std::clamp(From, 0, I);
    // Bars before I are final wherever they lie, so the held span may grow
    // back to From, or start anew at From when it ends before From.
    if (Final_ < Low_ || From > Final_ + 1) {
      Low_ = From;
      Final_ = From - 1;
    } else if (From < Low_) {
      for (int k = From; k < Low_; ++k) V_[size_t(k)] = F.Of(bars[size_t(k)]);
      Low_ = From;
    }
    for (int k = Final_ + 1; k <= I; ++k) V_[size_t(k)] = F.Of(bars[size_t(k)]);
    Final_ = I - 1;
    return V_.data();
  }
  std::vector<Currency> V_;
  int Final_ = -1;  // bars Low_..Final_ are taken for good (none while Final_ < Low_)
  int Low_ = 0;
};

// A column that a new pass state put in its place leaves empty with its
// storage kept, for the same reason.
struct TKeptColumn : std::vector<Currency> {
  TKeptColumn() = default;
  TKeptColumn(TKeptColumn&&) = default;
  TKeptColumn& operator=(TKeptColumn&& O) noexcept {
    if (O.empty())
      clear();
    else
      std::vector<Currency>::operator=(std::move(O));
    return *this;
  }
};

struct TWindowSums {
  struct TEntry {
    int N = 0, Dsp = -1, Shift = 0;
    int Last = -1;       // the window's newest bar
    int64_t Older = 0;   // raw sum of bars Last - N + 1 .. Last - 1
    uint64_t Bound = 0;  // the largest magnitude of a value the sum keeps
    TWholeDivisor Div;   // N's reciprocal, for the average of the sum
  };
  static constexpr size_t Size = 64;
  std::array<TEntry, Size> Entries{};  // an entry of N 0 is free
  // The first slot an entry of a window kind may take (then the next ones).
  static constexpr size_t Home(int N, int AAveDsp, int AShift) {
    return size_t(uint32_t(N) * 31u + uint32_t(AAveDsp) * 7u + uint32_t(AShift) * 131u) % Size;
  }
  // The entry of a window kind: from its home slot on, the first one of the
  // kind; null when a free slot or the end of the table comes first. An
  // entry goes into the first slot from its home that is free or its own,
  // and slots are freed only all at once, so the slot found is the one the
  // sums use, also for kinds whose home slots meet (say the 14-bar average
  // of the closes and a 20-bar one of the volume). The home slot is tried
  // in place (nearly every kind sits there), the slots past it out of line.
  [[gnu::always_inline]] TEntry* Find(int N, int AAveDsp, int AShift) {
    const size_t home = Home(N, AAveDsp, AShift);
    TEntry& x = Entries[home];
    if (x.N == N && x.Dsp == AAveDsp && x.Shift == AShift) [[likely]]
      return &x;
    return x.N == 0 ? nullptr : FindPast(home, N, AAveDsp, AShift);
  }
  [[gnu::noinline]] TEntry* FindPast(size_t AHome, int N, int AAveDsp, int AShift) {
    for (size_t k = 1; k < Size; ++k) {
      TEntry& x = Entries[(AHome + k) % Size];
      if (x.N == N && x.Dsp == AAveDsp && x.Shift == AShift) return &x;
      if (x.N == 0) return nullptr;
    }
    return nullptr;
  }
  // Whether a value may join a kept sum with the bound Bound: its magnitude
  // is at most Bound (|INT64_MIN| is above every bound).
  static bool Keepable(Currency V, uint64_t Bound) { return uint64_t(V.Raw()) + Bound <= 2 * Bound; }
  // The largest magnitude of a value that may join a kept sum of an N-bar
  // window: INT64_MAX / (N + 1), so that no sum of the window's values and
  // the one passing through on a step (N + 1 of them) leaves 64 bits, in any
  // order. Then the kept sum equals the walk's sum, and the walk (which
  // throws when a partial sum leaves the money range) would not have thrown
  // either.
  static uint64_t KeepBound(int N) { return uint64_t(std::numeric_limits<int64_t>::max() / (int64_t(N) + 1)); }
  bool On = false;
  // Bar j's close and typical price (H + L + C) / 3, while On.
  TKeptColumn Closes, Typicals;
  // The pass's own fields that window walks read, while On: the fields of
  // AveValue's codes 20 .. 90 (FieldCode).
  static constexpr size_t FieldCodes = 11;
  std::array<TPassColumn, FieldCodes> Fields;
  // Which opening of the sums this is (a new number for every scope), so
  // that a family's own cache over the columns knows when they were taken anew.
  uint64_t Opening = 0;
};
