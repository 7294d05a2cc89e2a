#pragma once
// The one calculation context of the indicator families.
//
// A display run of a chart computes every indicator family over the chart's
// bars. The families live here, apart from the chart, and see the chart only
// through TIndicatorContext: the bar array (families write their fields of
// the bar they compute), the current parameter set and threshold record, the
// shown items and chosen signals, the range of the run (SIndex..EIndex, the
// first computed bar CalcStart, the last priced bar LastIdx once the range
// statistics ran) and the per-run pass object TIndicatorPass where a family
// keeps its rings, counters and running extremes.
//
// The chart owns one context and refreshes it at the start of every run
// (after the displayed range is known) and after the range statistics; a
// family is called with it:
//   void <Family>Bar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk);
//   void <Family>Phase(TIndicatorContext& C);
// Nothing here allocates per bar: the rings are fixed arrays, a family's
// state is made once per chart and reset when a run first takes it.
//
// Threads: a context belongs to its chart and so to the one thread that
// drives it (the main thread, or a worker for a calculation-only chart). It
// reads no process-wide table: the chart hands it the parameter set it uses.

#include <QString>
#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "datastore/chartsettings/ChartParam.h"
#include "datastore/chartsettings/ChartStyle.h"
#include "datastore/chartsettings/SimThreshold.h"
#include "datastore/chartshared/BarData.h"
#include "datastore/chartshared/ChartItems.h"
#include "datastore/chartshared/IndicatorPrimitives.h"
#include "indicators/RingTotal.h"
#include "indicators/WindowExtremes.h"
#include "platform/Currency.h"

// A display-range tracker's start values: the lowest so far starts at the
// largest Integer, the highest so far at its negative. A tracker still at its
// start value saw nothing.
inline constexpr int TrackLowStart = 2147483647;
inline constexpr int TrackHighStart = -2147483647;

// A ring routine writes its slot Pos only: the count of slots that may hold
// a value other than 0 grows to cover it.
inline void MarkWrite(int& Used, int Pos) {
  if (Pos >= Used) Used = Pos + 1;
}
// Slots of a ring taken over from another ring: from a ring that wrote
// nothing (all slots 0) only the slots this one wrote are cleared, else all
// are copied. Used counts as MarkWrite keeps it.
template <size_t Len>
void CopyRingSlots(std::array<Currency, Len>& To, int& ToUsed, const std::array<Currency, Len>& From, int FromUsed) {
  if (FromUsed == 0)
    std::fill_n(To.begin(), std::min(size_t(ToUsed), Len), Currency());
  else
    To = From;
  ToUsed = FromUsed;
}

// One line's ring of the last values, for the window routines of
// IndicatorPrimitives.h. A family keeps one per line in its pass state.
// The sums and averages, and the weighted averages, come from running totals
// of the window (the same sums as the routines' walks) while the ring is used
// with one length and one kind of routine from its start (else the ring is
// walked as before).
//
// Buf is written only through these routines (others may read it): a ring
// counts the slots it wrote since it was last cleared, and a fresh ring put
// in its place (the pass's reset at the start of a run) clears only those,
// not the whole capacity (a window is a few dozen of its 402 slots).
//
// The few words a call reads and writes besides its slot (position, count,
// total) come first, on one cache line ahead of the slots: a bar's families
// call a few dozen rings each, and each line apart is one more to wait for.
struct TIndicatorRing {
 private:
  int Used_ = 0;  // Buf[Used_..] hold 0 (never written since the last clear)

 public:
  int Pos = 0;
  bool Full = false;
  TRingTotal Total;
  std::array<Currency, ChartRingLen> Buf{};

  TIndicatorRing() = default;
  TIndicatorRing(const TIndicatorRing&) = default;
  TIndicatorRing& operator=(const TIndicatorRing& O) {
    CopyRingSlots(Buf, Used_, O.Buf, O.Used_);
    Pos = O.Pos;
    Full = O.Full;
    Total = O.Total;
    return *this;
  }

  // Ave and Sum are inlined at their calls (a bar's families make a few
  // dozen of them), the walk they fall back on is not.
  [[gnu::always_inline]] bool Ave(int N, Currency X, Currency& Out) {
    MarkWrite(Used_, Pos);
    if (!Total.Follows(Buf, N, Pos, Full)) [[unlikely]]
      return WalkAve(N, X, Out);
    Total.Write(Buf, X, Pos, Full);
    Out = Full ? Total.Average() : Currency();
    return Full;
  }
  [[gnu::always_inline]] bool Sum(int N, Currency X, Currency& Out) {
    MarkWrite(Used_, Pos);
    if (!Total.Follows(Buf, N, Pos, Full)) [[unlikely]]
      return WalkSum(N, X, Out);
    Total.Write(Buf, X, Pos, Full);
    Out = Currency();
    if (!Full) return false;
    const __int128 t = Total.Total();
    if (t != static_cast<int64_t>(t)) Currency::ThrowOverflow();
    Out = Currency::FromRaw(static_cast<int64_t>(t));
    return true;
  }
  [[gnu::always_inline]] bool Wma(int N, Currency X, Currency& Out) {
    MarkWrite(Used_, Pos);
    if (!Total.Follows(Buf, N, Pos, Full, TRingTotal::Weighted)) [[unlikely]]
      return CalcRingWma(Buf, N, X, Pos, Full, Out);
    Total.WriteWeighted(Buf, X, Pos, Full);
    Out = Full ? Total.WeightedAverage() : Currency();
    return Full;
  }

 private:
  [[gnu::noinline]] bool WalkAve(int N, Currency X, Currency& Out) { return CalcRingAve(Buf, N, X, Pos, Full, Out); }
  [[gnu::noinline]] bool WalkSum(int N, Currency X, Currency& Out) { return CalcRingSum(Buf, N, X, Pos, Full, Out); }
};

// The highest high and lowest low of the last N bars (and the rank of a value
// among the last N, when the X ring is used), with the answers of
// CalcRingHL and CalcRingRankHL. The extremes come from the window's queues
// (WindowExtremes.h) while they follow the ring, else from a walk over it.
// H, L and X are written only through these routines, and a fresh ring put
// in this one's place clears only the slots written (see TIndicatorRing), and
// the queues only when the ring was used at all.
//
// As in TIndicatorRing, the words a call reads besides its slots come first,
// the queues' own words with them (TWindowExtremes puts its words ahead of
// its slots too).
struct TIndicatorRingHL {
 private:
  // Slots of H and L, and of X, that may hold a value other than 0; whether
  // HL or RankHL ran since the ring was fresh.
  int HLUsed_ = 0, XUsed_ = 0;
  bool Touched_ = false;

 public:
  int Pos = 0;
  bool Full = false;
  TWindowExtremes Ext;
  std::array<Currency, ChartRingLen> H{}, L{}, X{};

  TIndicatorRingHL() = default;
  TIndicatorRingHL(const TIndicatorRingHL&) = default;
  TIndicatorRingHL& operator=(const TIndicatorRingHL& O) {
    int hlUsed = HLUsed_;
    CopyRingSlots(H, hlUsed, O.H, O.HLUsed_);
    CopyRingSlots(L, HLUsed_, O.L, O.HLUsed_);
    CopyRingSlots(X, XUsed_, O.X, O.XUsed_);
    // A ring not used since it was fresh still holds fresh queues.
    if (Touched_ || O.Touched_) Ext = O.Ext;
    Touched_ = O.Touched_;
    Pos = O.Pos;
    Full = O.Full;
    return *this;
  }

  // Inlined at its calls, as TIndicatorRing's Ave and Sum.
  [[gnu::always_inline]] bool HL(int N, Currency AHi, Currency ALo, Currency& Hi, Currency& Lo) {
    Touched_ = true;
    MarkWrite(HLUsed_, Pos);
    if (!Ext.Follows(N, Pos)) [[unlikely]]
      return CalcRingHL(H, L, N, AHi, ALo, Pos, Full, Hi, Lo);
    Store(AHi, ALo);
    return Extremes(Hi, Lo);
  }
  // Inlined at its one call, the extremes handed over in registers; the
  // rank's count adds each comparison's outcome, without a branch on the
  // values.
  [[gnu::always_inline]] int RankHL(int N, Currency AX, Currency AHi, Currency ALo, Currency& Hi, Currency& Lo) {
    Touched_ = true;
    MarkWrite(HLUsed_, Pos);
    MarkWrite(XUsed_, Pos);
    if (!Ext.Follows(N, Pos)) [[unlikely]]
      return CalcRingRankHL(X, H, L, N, AX, AHi, ALo, Pos, Full, Hi, Lo);
    X[size_t(Pos)] = AX;
    Store(AHi, ALo);
    if (!Extremes(Hi, Lo)) return 0;
    const int64_t x = AX.Raw();
    int rank = 1;
    for (int i = 0; i < N; ++i) rank += X[size_t(i)].Raw() < x;
    return rank;
  }
  // The highest of the N values of a full window, without the floor at 0
  // that HL's highest has.
  Currency WindowHigh(int N) const {
    if (Ext.Tracks(N, Pos)) return Ext.High();
    Currency hi = H[0];
    for (int k = 1; k < N; ++k) hi = std::max(hi, H[size_t(k)]);
    return hi;
  }

 private:
  // The ring write and the step on of CalcRingHL, with the queues beside
  // (inlined: the rings of a bar's families take it a score of times).
  [[gnu::always_inline]] void Store(Currency AHi, Currency ALo) {
    H[size_t(Pos)] = AHi;
    L[size_t(Pos)] = ALo;
    // The queues read the block's values from H and L, the slots they follow.
    Ext.PushHeld(AHi, ALo, H.data(), L.data());
    if (Pos >= Ext.Window() - 1) {
      Pos = 0;
      Full = true;
    } else {
      ++Pos;
    }
  }
  // The window routines' extremes: nothing before the window is full, the
  // highest never below 0 and the lowest never above NoLevelValue.
  bool Extremes(Currency& Hi, Currency& Lo) const {
    Hi = Currency();
    Lo = Currency();
    if (!Full) return false;
    Hi = std::max(Ext.High(), Currency());
    Lo = std::min(Ext.Low(), NoLevelValue);
    return true;
  }
};

// The per-bar pass asks for the record of a bar a little ahead of the one it
// computes: the families touch fields spread over the whole record, too many
// lines a record apart for the hardware to guess, so each first touch
// would wait for its line. The request changes no value.
inline void PrefetchPassRecord(const TDatas& Bars, int I) {
  if (I < 0 || size_t(I) >= Bars.size()) return;
  const TData& b = Bars[size_t(I)];
  const auto lines = [](const void* At, size_t Size) {
    const char* p = static_cast<const char*>(At);
    for (size_t o = 0; o < Size; o += 64) __builtin_prefetch(p + o, 1, 2);
  };
  lines(&b, sizeof(TData));
  if (const TDataIdx* x = b.IdxBlock()) lines(x, sizeof(TDataIdx));
}
inline constexpr int PassPrefetchAhead = 2;
// The record of bar I asked for as above, its indicator block not: the
// block, returned (null past the end or without one), is asked for by the
// pass's steps in parts (RunPassBar, PassSteps.h).
inline const TDataIdx* PassAheadRecord(const TDatas& Bars, int I) {
  if (I < 0 || size_t(I) >= Bars.size()) return nullptr;
  const TData& b = Bars[size_t(I)];
  const char* p = reinterpret_cast<const char*>(&b);
  for (size_t o = 0; o < sizeof(TData); o += 64) __builtin_prefetch(p + o, 1, 2);
  return b.IdxBlock();
}

// The per-run state of the families. A family declares one struct of its
// own (rings, counters, running extremes; default member values are its
// start values) and reaches it with State<T>(): made on the first call for
// the chart, and back to T{} for the first call of every later run. Taking
// it again in the same run costs one read of the run's table of taken
// states and a test, so a family may take it per bar (a bar's families and
// their helpers take some sixty); a family that runs once per run may also
// keep the reference for the run.
//
// A state is reset when the run first takes it, not when the run starts:
// nothing but State<T>() reaches it, so the values are the same, and the
// families a run leaves out (items not shown) cost that run nothing.
class TIndicatorPass {
 public:
  TIndicatorPass() = default;
  TIndicatorPass(const TIndicatorPass&) = delete;
  TIndicatorPass& operator=(const TIndicatorPass&) = delete;

  template <class T>
  [[gnu::always_inline]] T& State() {
    // Taken before in this run: its entry in the run's table.
    if (void* s = Taken_[SlotIds<T>.Taken]) [[likely]]
      return *static_cast<T*>(s);
    return MakeState<T>(SlotIds<T>.Slot);
  }
  // Every state back to its start values (the start of a run).
  void Reset() {
    ++Run_;
    Taken_.fill(nullptr);
  }
  // Every state as APass holds it: those of APass's last run become this
  // pass's states of its current run, the others count as left over (a
  // first take resets them). A run's end put back in place of running it
  // again reads the same from here on. A state that cannot be copied is the
  // pass's own working memory (a cache or ring only the pass reads, emptied
  // or refilled before it is read), so it comes back as left over too.
  void CopyFrom(const TIndicatorPass& APass) {
    Taken_.fill(nullptr);
    if (Slots_.size() < APass.Slots_.size()) Slots_.resize(APass.Slots_.size());
    for (size_t id = 0; id < Slots_.size(); ++id) {
      const TSlotBase* from = id < APass.Slots_.size() ? APass.Slots_[id].get() : nullptr;
      std::unique_ptr<TSlotBase>& to = Slots_[id];
      if (!from || from->Run != APass.Run_ || !from->Copyable()) {
        if (to) to->Run = Run_ - 1;
        continue;
      }
      if (to)
        to->AssignFrom(*from);
      else
        to = from->Clone();
      to->Run = Run_;
    }
  }

 private:
  static constexpr size_t LargeState = 4096;
  struct TSlotBase {
    virtual ~TSlotBase() = default;
    virtual void Reset() = 0;
    virtual bool Copyable() const = 0;
    virtual void AssignFrom(const TSlotBase& AFrom) = 0;
    virtual std::unique_ptr<TSlotBase> Clone() const = 0;
    void Restart(uint64_t ARun) {
      Reset();
      Run = ARun;
    }
    uint64_t Run = 0;  // the run the value belongs to
  };
  template <class T>
  struct TSlot final : TSlotBase {
    T Value{};
    static constexpr bool CanCopy = std::is_copy_constructible_v<T> && std::is_copy_assignable_v<T>;
    // A state of window rings is a hundred kilobytes and more, nearly all of
    // it slots a run never wrote. Assigned from a temporary T{}, the whole
    // temporary would be zeroed first, at every run of a candidate search;
    // assigned from one kept blank, the rings clear only the slots written.
    void Reset() override {
      if constexpr (CanCopy && sizeof(T) > LargeState)
        Value = Blank();
      else
        Value = T{};
    }
    static const T& Blank() {
      static const T blank{};
      return blank;
    }
    bool Copyable() const override { return CanCopy; }
    // Slots of one id hold one type.
    void AssignFrom(const TSlotBase& AFrom) override {
      if constexpr (CanCopy) Value = static_cast<const TSlot&>(AFrom).Value;
    }
    std::unique_ptr<TSlotBase> Clone() const override {
      if constexpr (CanCopy) {
        auto copy = std::make_unique<TSlot>();
        copy->Value = Value;
        return copy;
      }
      return nullptr;
    }
  };
  // The first take of a state in a run: made, or reset when it belongs to
  // an earlier run, and entered in the run's table.
  template <class T>
  [[gnu::noinline]] T& MakeState(size_t id) {
    // Numbers start at 1: a 0 is a number read before the program numbered
    // the family (a state taken during static initialisation), which would
    // share another family's slot.
    if (id == 0) throw std::logic_error("indicator state taken before its family was numbered");
    if (id >= Slots_.size()) Slots_.resize(id + 1);
    std::unique_ptr<TSlotBase>& s = Slots_[id];
    if (!s) {
      s = std::make_unique<TSlot<T>>();
      s->Run = Run_;
    } else if (s->Run != Run_) {
      s->Restart(Run_);
    }
    T& value = static_cast<TSlot<T>*>(s.get())->Value;
    if (const size_t taken = SlotIds<T>.Taken; taken != 0) Taken_[taken] = &value;
    return value;
  }
  uint64_t Run_ = 0;  // runs started
  // A family's numbers, given when the program starts (a number given on
  // first use would be a guarded static, tested at every take of a state,
  // some forty thousand a display): its slot, and its entry in the table of
  // taken states, 0 for a family beyond the table (entry 0 stays empty, so
  // such a family takes the way of a first take every time).
  struct TSlotIds {
    size_t Slot = 0;
    size_t Taken = 0;
  };
  static TSlotIds NextSlotId();
  template <class T>
  static inline const TSlotIds SlotIds = NextSlotId();
  // Room for every family the program has (some fifty). A slot owns its
  // value, so an entry stays good until the next reset or copy, which empty
  // the table.
  static constexpr size_t TakenCapacity = 128;
  std::array<void*, TakenCapacity> Taken_{};
  std::vector<std::unique_ptr<TSlotBase>> Slots_;
};

// Statistics of the displayed bars (the range statistics of a run, before
// the per-bar pass). Read by the families and by the series fill.
struct TRangeStats {
  int LastIdx = 0;                           // last priced displayed bar (0 when none)
  int PricedCnt = 0;                         // priced displayed bars
  int HiIdx = -1;                            // bar of the highest high (a later equal high wins), -1 none
  int LoIdx = -1;                            // bar of the lowest low (a later equal low wins), -1 none
  Currency EdMin = Currency(TrackLowStart);  // lowest close
  Currency EdMax;                            // highest close
  Currency AveBody;                          // average |close - open|
  Currency AveDaikin;                        // average turnover, millions
  Currency DspAveDk;                         // average volume, thousands
  Currency AveEd;                            // average close
  Currency MinDkBar;                         // one fifth of the average volume
  Currency MaxDk;                            // largest volume
  double DkScale = 1;                        // volume scale factor
  // Gap tables: [0] gap-up bars, [1] gap-down bars, entries 0..9.
  std::array<std::array<Currency, 10>, 2> CntTbl{};
};

class TIndicatorContext {
 public:
  TIndicatorContext() = default;
  TIndicatorContext(const TIndicatorContext&) = delete;
  TIndicatorContext& operator=(const TIndicatorContext&) = delete;

  // ---- what the chart hands over (set by the chart, read by the families)
  TDatas* Datas = nullptr;             // the chart's bars, oldest first
  const TChartParam* Param = nullptr;  // the current parameter set
  TSimThRec* SimThs = nullptr;         // its threshold record (the fitting writes it)
  TChtItems ChtIndexs;                 // shown items
  TSimItems Simulations;               // chosen signals as the set holds them
  TSimItems SimsOn;                    // chosen signals that count (volume ones need volume)
  TSimItems SimsStrict;                // those that may be simulated on their own
  TChartStyle Style = chtDay;
  uint8_t SijoKbn = 0;    // market class of the code
  QString Code;           // the chart's code (sessions of minute bars)
  bool HasDk = false;     // the bars carry volume
  bool UsCode = false;    // a US code: its moon ages count one day more
  bool CalcOnly = false;  // a calculation-only chart
  bool Shown = false;     // a shown chart on the main thread (may show dialogs)
  bool DevMode = false;   // the development switch of the value compression
  int FunMinutes = 0;     // minutes per bar of a minute chart
  int FCdsHigh = -1;      // newest loaded bar
  int SIndex = -1;        // first displayed bar
  int EIndex = -1;        // last displayed bar
  int CalcStart = 0;      // first computed bar (SIndex less the warm-up)
  int LastIdx = 0;        // last priced displayed bar, set by the range statistics

  // Results of the chart that some helpers read.
  TRangeStats Stats;
  // Inverse-watch ranges of the displayed bars (average close and volume).
  Currency AnWtEdMin, AnWtEdMax, AnWtDkMin, AnWtDkMax;
  int AnWtStart = 0;  // first bar of the inverse-watch curve
  // Per-session profit results and the simulation's profit totals.
  Currency KjBuyRieki, KjSellRieki, SimBuyProfit, SimSellProfit;

  // The per-run state of the families.
  TIndicatorPass Pass;

  // A program error of a helper (an impossible code): a shown chart shows
  // it (once per program run), any other chart logs it once. Set by the
  // chart; without it the text goes to the error log.
  std::function<void(const QString& text, bool show)> OnProgramError;
  void ProgramError(const QString& AText) const;

  // ---- reading
  const TChartParam& P() const { return *Param; }
  int High() const { return Datas ? int(Datas->size()) - 1 : -1; }
  // Measured in bytes: the count of bars is a division by the record's
  // size, and the families ask some fifty times a bar.
  bool InData(int I) const {
    if (!Datas) return false;
    const auto* first = reinterpret_cast<const char*>(Datas->data());
    const auto* end = reinterpret_cast<const char*>(std::to_address(Datas->end()));
    return uint64_t(int64_t(I)) * sizeof(TData) < uint64_t(end - first);
  }
  bool Priced(int I) const { return InData(I) && (*Datas)[size_t(I)].Ed > 0; }
  TData& Bar(int I) { return (*Datas)[size_t(I)]; }
  const TData& Bar(int I) const { return (*Datas)[size_t(I)]; }
  bool InDspRange(int I) const { return FCdsHigh >= 0 && EIndex > 0 && SIndex <= I && I <= EIndex; }
  bool IsFun() const { return Style == chtFun; }

  // Item and signal tests as the chart's (IsItem, IsAnyItem, IsSim, IsSimPair).
  bool IsItem(TChtItem AItem, bool ANeedDk = false) const { return ChtIndexs.Contains(AItem) && (!ANeedDk || HasDk); }
  bool IsAnyItem(std::initializer_list<TChtItem> AItems) const;
  bool IsSim(TSimItem ASim, bool AStrict = false) const { return (AStrict ? SimsStrict : SimsOn).Contains(ASim); }
  bool IsSimPair(TSimItem ASim) const;

 private:
  mutable std::atomic<bool> ErrorLogged_{false};
};
