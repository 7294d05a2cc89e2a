#include "datastore/chartshared/BarData.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

constexpr size_t HugePage = size_t(2) << 20;

#if defined(__SANITIZE_ADDRESS__)
#define RUVELO_PLAIN_BLOCKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RUVELO_PLAIN_BLOCKS 1
#endif
#endif

// The indicator blocks and signal parts of the bars. A display walks the
// blocks of thousands of bars a few kilobytes apart, each touching fields
// all over its block: on ordinary pages almost every block is a page of its
// own and each walk misses the address cache block after block. The blocks
// of one size are cut from 2 MiB chunks on a huge-page boundary, asked of
// the system in huge pages (a wish: without them the chunk maps ordinary
// pages), in the order they are asked for, so the blocks of a chart's bars
// lie together. A huge page is resident whole from its first write, so the
// first chunks of a pool stay on ordinary pages: the few hundred blocks of
// the chart a start shows cost what they use, and the address cache holds
// that many pages anyway; a pool that grows beyond them (a long chart, the
// workers of a screening) gets huge pages for the rest. A freed block goes
// to its chunk's free list. One chunk with no block in use stays in the
// pool, whichever it is: a screening worker that goes from a stock's daily
// bars to its weekly and monthly ones frees most blocks of the daily run
// and makes as many again for the next stock's, and the chunk they emptied,
// given back, would be mapped and faulted in afresh for each stock. A
// second empty chunk goes back to the system. Each block starts on a cache
// line. (The address sanitiser's builds take each block from the ordinary
// heap, so that it guards each one.)
class TBlockPool {
 public:
  explicit TBlockPool(size_t ABlockSize)
      : BlockSize_((ABlockSize + 63) / 64 * 64), Capacity_((HugePage - HeaderSize) / BlockSize_) {}
  TBlockPool(const TBlockPool&) = delete;
  TBlockPool& operator=(const TBlockPool&) = delete;

  // Up to Count blocks chained through their first word, for a thread's
  // own stock (TakeBlock); at least one.
  void* AllocateChain(uint32_t Count) {
    std::lock_guard lock(Mutex_);
    void* head = nullptr;
    void** tail = &head;
    for (uint32_t i = 0; i < Count; ++i) {
      void* p = AllocateLocked();
      *tail = p;
      tail = static_cast<void**>(p);
      if (!Avail_) break;  // no room left without a new chunk
    }
    *tail = nullptr;
    return head;
  }

  // Blocks chained through their first word, ending in null.
  void FreeChain(void* Head) noexcept {
    std::lock_guard lock(Mutex_);
    while (Head) {
      void* next = *static_cast<void**>(Head);
      FreeLocked(Head);
      Head = next;
    }
  }

 private:
  void* AllocateLocked() {
    TChunk* c = Avail_;
    if (!c) c = NewChunk();
    if (c->Used == 0) --Empty_;
    void* p;
    if (c->FreeList) {
      p = c->FreeList;
      c->FreeList = *static_cast<void**>(p);
    } else {
      p = reinterpret_cast<char*>(c) + HeaderSize + size_t(c->Bumped) * BlockSize_;
      ++c->Bumped;
    }
    ++c->Used;
    if (!c->FreeList && c->Bumped == Capacity_) Unlink(c);
    return p;
  }

  void FreeLocked(void* P) noexcept {
    auto* c = reinterpret_cast<TChunk*>(reinterpret_cast<uintptr_t>(P) & ~uintptr_t(HugePage - 1));
    const bool wasFull = !c->FreeList && c->Bumped == Capacity_;
    *static_cast<void**>(P) = c->FreeList;
    c->FreeList = P;
    --c->Used;
    if (wasFull) Link(c);
    if (c->Used == 0 && ++Empty_ > SpareChunks) {
      Unlink(c);
      --Chunks_;
      --Empty_;
      std::free(c);
    }
  }

  // The head of a chunk, on its first cache line.
  struct TChunk {
    TChunk* Prev = nullptr;  // in the list of chunks with room
    TChunk* Next = nullptr;
    void* FreeList = nullptr;
    uint32_t Used = 0;    // blocks in use
    uint32_t Bumped = 0;  // blocks ever cut from the chunk
    bool Linked = false;
  };
  static constexpr size_t HeaderSize = 64;
  static_assert(sizeof(TChunk) <= HeaderSize);

  static constexpr size_t OrdinaryChunks = 2;
  // The empty chunks kept for the next blocks. More did not pay: a pool
  // shared by several workers rarely empties a chunk at all.
  static constexpr size_t SpareChunks = 1;

  TChunk* NewChunk() {
    void* m = std::aligned_alloc(HugePage, HugePage);
    if (!m) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Said both ways: a system that gives huge pages unasked would make a
    // first chunk resident whole at its first block.
    madvise(m, HugePage, Chunks_ >= OrdinaryChunks ? MADV_HUGEPAGE : MADV_NOHUGEPAGE);
#endif
    auto* c = new (m) TChunk();
    ++Chunks_;
    ++Empty_;
    Link(c);
    return c;
  }
  void Link(TChunk* c) {
    if (c->Linked) return;
    c->Prev = nullptr;
    c->Next = Avail_;
    if (Avail_) Avail_->Prev = c;
    Avail_ = c;
    c->Linked = true;
  }
  void Unlink(TChunk* c) {
    if (!c->Linked) return;
    if (c->Prev) c->Prev->Next = c->Next;
    if (c->Next) c->Next->Prev = c->Prev;
    if (Avail_ == c) Avail_ = c->Next;
    c->Prev = c->Next = nullptr;
    c->Linked = false;
  }

  const size_t BlockSize_;
  const uint32_t Capacity_;
  std::mutex Mutex_;
  TChunk* Avail_ = nullptr;
  size_t Chunks_ = 0;
  size_t Empty_ = 0;  // chunks with no block in use
};

#if !defined(RUVELO_PLAIN_BLOCKS)
// Never destroyed: blocks of charts that outlive static destruction go back
// to a pool that is still there.
TBlockPool& IdxPool() {
  static auto* pool = new TBlockPool(sizeof(TDataIdx));
  return *pool;
}
TBlockPool& SimPool() {
  static auto* pool = new TBlockPool(sizeof(TDataSim));
  return *pool;
}

// A thread's own few blocks of one pool. The screening's workers each make
// and free a block per bar of every run; taken from the shared pool one at
// a time they met at its lock thousands of times a stock. A thread takes
// blocks a batch at a time (cut one after another, so a chart's blocks
// still lie together), keeps those it frees up to two batches, and gives
// back a batch beyond that and the rest when it ends. The stock itself has
// no destructor, so it stays usable while the thread's other objects are
// destroyed (charts that end last on the main thread free their blocks
// then): an object of its own gives the stock back and from then on blocks
// go straight to and from the pool.
struct TBlockStock {
  void* Head;
  uint32_t Count;
  bool Ended;
};

constexpr uint32_t Batch = 16;

template <TBlockPool& (*Pool)(), TBlockStock& (*Stock)()>
struct TStockEnd {
  TStockEnd() = default;
  TStockEnd(const TStockEnd&) = delete;
  TStockEnd& operator=(const TStockEnd&) = delete;
  ~TStockEnd() {
    TBlockStock& s = Stock();
    s.Ended = true;
    Pool().FreeChain(s.Head);
    s.Head = nullptr;
    s.Count = 0;
  }
};

// The first use on a thread arranges the stock's return at the thread's end.
template <TBlockPool& (*Pool)(), TBlockStock& (*Stock)()>
void ArrangeStockEnd() {
  [[maybe_unused]] thread_local TStockEnd<Pool, Stock> end;
}

template <TBlockPool& (*Pool)(), TBlockStock& (*Stock)()>
void* TakeBlock() {
  TBlockStock& s = Stock();
  if (!s.Head) {
    if (s.Ended) return Pool().AllocateChain(1);
    ArrangeStockEnd<Pool, Stock>();
    s.Head = Pool().AllocateChain(Batch);
    for (void* p = s.Head; p; p = *static_cast<void**>(p)) ++s.Count;
  }
  void* p = s.Head;
  s.Head = *static_cast<void**>(p);
  --s.Count;
  return p;
}

template <TBlockPool& (*Pool)(), TBlockStock& (*Stock)()>
void GiveBlock(void* P) noexcept {
  TBlockStock& s = Stock();
  if (s.Ended) {
    *static_cast<void**>(P) = nullptr;
    Pool().FreeChain(P);
    return;
  }
  if (s.Count == 0) ArrangeStockEnd<Pool, Stock>();
  *static_cast<void**>(P) = s.Head;
  s.Head = P;
  if (++s.Count < 2 * Batch) return;
  // The older batch goes back; the latest freed stay for the next blocks.
  void** cut = static_cast<void**>(s.Head);
  for (uint32_t i = 1; i < Batch; ++i) cut = static_cast<void**>(*cut);
  void* rest = *cut;
  *cut = nullptr;
  s.Count = Batch;
  Pool().FreeChain(rest);
}

TBlockStock& IdxStock() {
  constinit thread_local TBlockStock stock{};
  return stock;
}
TBlockStock& SimStock() {
  constinit thread_local TBlockStock stock{};
  return stock;
}
#endif

}  // namespace

#if defined(RUVELO_PLAIN_BLOCKS)
void* TDataIdx::operator new(size_t Size) { return ::operator new(Size); }
void TDataIdx::operator delete(void* P) noexcept { ::operator delete(P); }
void* TDataSim::operator new(size_t Size) { return ::operator new(Size); }
void TDataSim::operator delete(void* P) noexcept { ::operator delete(P); }
#else
void* TDataIdx::operator new(size_t) { return TakeBlock<IdxPool, IdxStock>(); }
void TDataIdx::operator delete(void* P) noexcept {
  if (P) GiveBlock<IdxPool, IdxStock>(P);
}
void* TDataSim::operator new(size_t) { return TakeBlock<SimPool, SimStock>(); }
void TDataSim::operator delete(void* P) noexcept {
  if (P) GiveBlock<SimPool, SimStock>(P);
}
#endif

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
  // The last stretch is kept on ordinary pages also where the system gives
  // huge pages unasked.
  madvise(static_cast<char*>(p) + advised, rounded - advised, MADV_NOHUGEPAGE);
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
  static_cast<TDataWhole&>(Bar) = TDataWhole{};
  if (TDataIdx* x = Bar.IdxBlock()) *x = TDataIdx{};
}

void InitData(TData& Bar) {
  static_cast<TDataPrice&>(Bar) = TDataPrice{};
  InitDataIdx(Bar);
  if (TDataSim* s = Bar.SimBlock()) *s = TDataSim{};
}
