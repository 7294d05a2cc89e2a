#include "datastore/chartshared/BarData.h"

#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

constexpr size_t HugePage = size_t(2) << 20;

}  // namespace

// An array of at least one huge page is rounded up to whole huge pages on a
// huge-page boundary. Huge pages are asked for the whole huge pages that end
// a huge page or more before the array's end: a huge page is resident whole
// from its first write, and the array's last stretch holds the room for the
// bars a display appends (mostly never written) after the last loaded bars,
// which rarely end on a huge-page boundary. On ordinary pages that stretch
// costs only what is written. The advice is a wish (a system without huge
// pages, or without them to spare, maps ordinary pages), so its answer is
// not tested.
void* AllocateBarMemory(size_t Bytes) {
  if (Bytes < HugePage) return ::operator new(Bytes);
  const size_t rounded = (Bytes + HugePage - 1) / HugePage * HugePage;
  void* p = std::aligned_alloc(HugePage, rounded);
  if (!p) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  const size_t advised = Bytes / HugePage * HugePage - HugePage;
  if (advised > 0) madvise(p, advised, MADV_HUGEPAGE);
#endif
  return p;
}

void FreeBarMemory(void* P, size_t Bytes) noexcept {
  if (Bytes < HugePage)
    ::operator delete(P);
  else
    std::free(P);
}

const TDataIdx& BlankIdxBlock() {
  static const TDataIdx blank{};
  return blank;
}

const TDataSim& BlankSimBlock() {
  static const TDataSim blank{};
  return blank;
}

// Each part is reset by assigning a fresh one: the default initialisers are
// the reset values, and the constant texts they hold are static data, so a
// reset allocates nothing. A bar without a block stays without one.
void InitDataIdx(TData& Bar) {
  if (TDataIdx* x = Bar.IdxBlock()) *x = TDataIdx{};
}

void InitData(TData& Bar) {
  static_cast<TDataPrice&>(Bar) = TDataPrice{};
  InitDataIdx(Bar);
  if (TDataSim* s = Bar.SimBlock()) *s = TDataSim{};
}
