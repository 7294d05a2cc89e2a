// The bar model of TChartA: construction, the indicator reset of a run of
// bars, the read accessors other windows use, and the chart's log line.

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "chart/ChartA.h"
#include "chart/bars/SameBytes.h"
#include "components/ErrorReport.h"
#include "datastore/chartsettings/ParamDefaults.h"
#include "datastore/chartshared/ValueFormats.h"
#include "datastore/masters/CdLookup.h"
#include "platform/Thread.h"

// A chart holds thousands of bar records and a screening worker walks them
// for every code: the record's size is a budget, raised only on purpose.
static_assert(sizeof(TData) <= 456, "the bar record outgrew its budget");

TChartA::TChartA(bool calcOnly) : CalcOnly(calcOnly), Alive_(std::make_shared<int>(0)) {
  ExCd.fill(QStringLiteral("****"));
  InitCodeSets();
  ConstructParts();
}

// Alive_ goes with the chart: a load waiting between open tries sees it go.
TChartA::~TChartA() { DestroyParts(); }

void TChartA::InitCodeSets() {
  for (int s : {0, 1, 29, 30, 31, 32, 33}) GetDefChtItems(Style, s, true, ItemSets[size_t(s)]);
  for (int i = 0; i < int(CodeParams.size()); ++i) GetDefChartParam(Style, CodeSetFirst + i, CodeParams[size_t(i)]);
  for (int i = 0; i < int(SimThs.size()); ++i) {
    const int set = i < ChartSetCount ? i : (i < ChartSetCount + 5 ? CodeSetFirst + i - ChartSetCount : i);
    GetDefSimParams(Style, set, SimThs[size_t(i)]);
  }
}

namespace {

// The indicator fields a display run may write before its first computed
// bar: the pre-passes over the whole array (MACD lines, volume deltas,
// Coppock, the CCI average), the steps that start a fixed number of bars
// before the first shown bar (new-price bars, inverse watch), the shifted
// and lagging lines (main, long and alligator averages, Ichimoku's spans),
// the volatility box that began earlier, the signal computation's lines
// over windows that start earlier (channels, breakouts) and the
// own-simulation replay over every bar.
// clang-format off
#define RUVELO_REACHING_FIELDS(X)                                                                            \
  X(SinNeHH) X(SinNeLL) X(SinNeEd) X(SinNeSt) X(SinNeCnt) X(AnWtEd) X(AnWtDk)     \
  X(Av1) X(Av2) X(Av3) X(Av1H) X(Av2H) X(Av3H) X(Av1L) X(Av2L) X(Av3L) \
  X(Av1S) X(Av2S) X(Av3S) X(Av1B) X(Av2B) X(Av3B) X(Av1Cnt) X(Av2Cnt) X(Av3Cnt) X(AvA) X(AvB) X(AvC) X(AvK1) \
  X(AvK2) X(AvK3) X(IchiSkA) X(IchiSkB) X(IchiCh) X(Ichi2SkA) X(Ichi2SkB) X(Ichi2Ch) \
  X(SgBox) X(SenkA) X(SenkB) X(TreSk) X(SnkAB) X(SnkAW) X(SnkBB)    \
  X(SnkBW) X(SnkAR) X(SnkAS) X(SnkBR) X(SnkBS) X(KgBrk) X(KgH) X(KgL) X(KgCnt) X(PfSgCnt) X(MySimBuyState)   \
  X(MySimBuyCnt) X(MySimBuyRes) X(MySimSellState) X(MySimSellCnt) X(MySimSellRes) X(MySimBuyEntry)           \
  X(MySimBuyExit) X(MySimBuyLimit) X(MySimBuyAmount) X(MySimSellEntry) X(MySimSellExit) X(MySimSellLimit)    \
  X(MySimSellAmount)
// clang-format on

// Each field is written only where it differs from its reset value. Below
// a run's first computed bar most of these fields are still reset from the
// display before, and their lines then stay clean.
#define RUVELO_RESET_FIELD(F) \
  if (!SameBytes(B.F, Z.F)) B.F = Z.F;
void ResetReachingFields(TDataIdx& B, const TDataIdx& Z) { RUVELO_REACHING_FIELDS(RUVELO_RESET_FIELD) }
#undef RUVELO_RESET_FIELD

// The fields a display computes over every bar (TDataWhole), reset in the
// record, written only where they differ from their reset values.
void ResetWhole(TData& B) {
  static const TDataWhole blank{};
  TDataWhole& w = B;
  if (!SameBytes(w, blank)) w = blank;
}

// The byte ranges of the block that hold reaching fields, each a run of
// fields less than a cache line apart, in the block's order.
using TByteRange = TIdxByteRange;
const std::vector<TByteRange>& ReachingRanges() {
  static const std::vector<TByteRange> ranges = [] {
    const TDataIdx& probe = BlankIdxBlock();
    const auto* base = reinterpret_cast<const char*>(&probe);
    std::vector<TByteRange> r;
#define RUVELO_FIELD_RANGE(F)                                          \
  r.push_back({size_t(reinterpret_cast<const char*>(&probe.F) - base), \
               size_t(reinterpret_cast<const char*>(&probe.F) - base) + sizeof(probe.F)});
    RUVELO_REACHING_FIELDS(RUVELO_FIELD_RANGE)
#undef RUVELO_FIELD_RANGE
    std::sort(r.begin(), r.end(), [](const TByteRange& a, const TByteRange& b) { return a.Begin < b.Begin; });
    std::vector<TByteRange> merged;
    for (const TByteRange& x : r)
      if (!merged.empty() && x.Begin < merged.back().End + 64)
        merged.back().End = std::max(merged.back().End, x.End);
      else
        merged.push_back(x);
    return merged;
  }();
  return ranges;
}

// Asks for the lines of a block's reaching fields ahead of their reset. The
// bars lie a record apart, too far for the hardware to guess, and the reset
// touches about twenty lines of each of thousands of bars below the first
// computed one: each line would otherwise be waited for in turn. The request
// changes no value.
void PrefetchReaching(const TDataIdx& B) {
  const auto p = reinterpret_cast<uintptr_t>(&B);
  for (const TByteRange& r : ReachingRanges())
    for (uintptr_t a = (p + r.Begin) & ~uintptr_t(63); a < p + r.End; a += 64)
      __builtin_prefetch(reinterpret_cast<const void*>(a), 1, 2);
}
constexpr int ReachPrefetchAhead = 3;

}  // namespace

const std::vector<TIdxByteRange>& ReachingIdxRanges() { return ReachingRanges(); }

void TChartA::ClearIdx(int AFrom, int ATo) {
  ForgetSignalPasses();
  if (ATo < AFrom) return;
  LastPreSignal_.reset();
  const int from = std::max(AFrom, 0);
  const int to = std::min(ATo, int(Datas.size()) - 1);
  const TDataIdx& blank = BlankIdxBlock();
  for (int i = from; i <= to; ++i) {
    TData& b = Datas[size_t(i)];
    ResetWhole(b);
    if (TDataIdx* x = b.IdxBlock()) *x = blank;
  }
}

int TChartA::IdxResetFrom() const { return CalcOnly && !View_ ? std::clamp(IdxWrittenFrom_, 0, int(Datas.size())) : 0; }

// A screening worker shows code after code on one chart, and a run computes
// only from a few hundred bars before its first shown bar: resetting every
// block of thousands of records each time was most of the run's memory
// traffic. The blocks before IdxWrittenFrom_ are still reset blocks but for
// the reaching fields, which are reset there alone; the bars a record
// array adds are new and reset.
void TChartA::ResetIdxForRun() {
  ForgetSignalPasses();
  const int high = int(Datas.size()) - 1;
  const bool unattended = CalcOnly && !View_;
  const int from = IdxResetFrom();
  const TDataIdx& blank = BlankIdxBlock();
  for (int i = 0; i < from; ++i) {
    if (i + ReachPrefetchAhead < from)
      if (const TDataIdx* ahead = Datas[size_t(i + ReachPrefetchAhead)].IdxBlock()) PrefetchReaching(*ahead);
    ResetWhole(Datas[size_t(i)]);
    if (TDataIdx* x = Datas[size_t(i)].IdxBlock()) ResetReachingFields(*x, blank);
  }
  ClearIdx(from, high);
  IdxWrittenFrom_ = unattended ? GetCalcStart() : 0;
}

void TChartA::GetLastBar(TData& AData) const {
  if (InDspRange(LastIdx) && LastIdx < int(Datas.size()))
    AData = Datas[size_t(LastIdx)];
  else
    AData = TData{};
}

void TChartA::GetPrevBar(TData& AData) const {
  const int i = LastIdx - 1;
  if (InDspRange(i) && i < int(Datas.size()))
    AData = Datas[size_t(i)];
  else
    AData = TData{};
}

Currency TChartA::GetCnt(int AKind, int ANo) const { return CntTbl.at(size_t(AKind)).at(size_t(ANo)); }

Currency TChartA::GetTrendCnt(int AKind, int ANo) const { return TrendCntTbl.at(size_t(AKind)).at(size_t(ANo)); }

void TChartA::ErrLog(const QString& AMsg, const QString& AWhere) const {
  try {
    ReportError(nullptr, AMsg, AWhere, Code, GetStyleNam(Style, false));
  } catch (...) {
  }
}

void TChartA::GetCodeName(QString& S) const {
  S.clear();
  // The stock master belongs to the main thread.
  if (OnMainThread()) S = GetCdNam(Code).left(10);
}
