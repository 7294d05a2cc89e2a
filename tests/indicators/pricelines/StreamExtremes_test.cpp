#include "indicators/pricelines/StreamExtremes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "common/XorShift.h"

namespace {

struct TPair {
  Currency Hi, Lo;
};

// The extremes of the last N pairs (of all of them while fewer were pushed),
// by a walk.
TPair Walked(const std::vector<TPair>& Pairs, int N) {
  TPair e{Currency::Min(), Currency::Max()};
  const size_t from = Pairs.size() > size_t(N) ? Pairs.size() - size_t(N) : 0;
  for (size_t k = from; k < Pairs.size(); ++k) {
    e.Hi = std::max(e.Hi, Pairs[k].Hi);
    e.Lo = std::min(e.Lo, Pairs[k].Lo);
  }
  return e;
}

}  // namespace

// Every length over one stream gives the walk's extremes after every push,
// for lengths from one pair to the longest window (the stream's kept pairs
// wrap several times), over random prices, plateaus and a steady fall; a
// copy taken midway (a run's state put back) goes on as the original.
TEST(StreamExtremes, EveryLengthAnswersAsTheWalkOverItsLastPairs) {
  const int lengths[] = {1, 2, 9, 26, 245, MaxRingLen};
  for (const int kind : {0, 1, 2}) {
    SCOPED_TRACE(kind);
    TXorShift next;
    TStreamExtremes<6> kept;
    for (const int n : lengths) kept.AddLength(n);
    TStreamExtremes<6> copy;
    std::vector<TPair> pairs;
    for (int i = 0; i < 3 * MaxRingLen; ++i) {
      const int64_t a = kind == 0 ? int64_t(next() % 2000000) : kind == 1 ? (i / 7) % 3 : 100000 - i;
      const int64_t b = kind == 0 ? int64_t(next() % 2000000) : a;
      const TPair p{Currency::FromRaw(std::max(a, b)), Currency::FromRaw(std::min(a, b))};
      pairs.push_back(p);
      kept.Push(p.Hi, p.Lo);
      if (i == MaxRingLen + 17) copy = kept;
      if (i > MaxRingLen + 17) copy.Push(p.Hi, p.Lo);
      ASSERT_EQ(kept.Count(), i + 1);
      for (int k = 0; k < int(std::size(lengths)); ++k) {
        const TPair w = Walked(pairs, lengths[k]);
        ASSERT_EQ(kept.High(k), w.Hi) << i << " N " << lengths[k];
        ASSERT_EQ(kept.Low(k), w.Lo) << i << " N " << lengths[k];
        if (i < MaxRingLen + 17) continue;
        ASSERT_EQ(copy.High(k), w.Hi) << i << " N " << lengths[k];
        ASSERT_EQ(copy.Low(k), w.Lo) << i << " N " << lengths[k];
      }
    }
  }
}
