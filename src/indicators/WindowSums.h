#pragma once
// The sliding window sums of AveSimple over the price codes (0..8 and 10)
// and over the fields the pass writes (the field codes, from their columns
// below), kept while the per-bar pass of a run goes over the bars: the prices
// do not change then, nor a field of a bar the pass has left, so the sum of a
// window moves on by its newest value less its oldest, exactly the full sum
// (sums of money are exact while no partial sum can leave 64 bits; a window
// with a value that large is added up in full). An entry holds the sum of the
// N - 1 older values of its window; the newest value is read at every call.
// Outside a pass (pre-passes, phases, tests that change bars between calls)
// AveSimple adds its window up in full.
//
// Beside them, the closes and typical prices of every bar in two plain
// columns, taken when the pass starts: the window loops of the bands read
// them in a row instead of one far bar record after another.
//
// The sums and columns are part of the run's pass state (TIndicatorPass),
// so a new run starts without them.

#include <array>
#include <atomic>
#include <cstdint>
#include <utility>

#include "indicators/IndicatorContext.h"
#include "indicators/IndicatorHelpers.h"
#include "indicators/WholeDivision.h"
#include "indicators/WindowSumsState.h"

namespace WindowSumsDetail {
// FieldCode's answers by code - 20, as a table the compiler works out: every
// field average of a bar asks (a few dozen times a bar), and a look-up
// inlines where a switch over eleven codes does not.
struct TFieldCodeRow {
  int Index = -1;
  TIdxField Field;
};
inline constexpr int FieldCodeFirst = 20, FieldCodeLast = 90;
inline constexpr std::array<TFieldCodeRow, FieldCodeLast - FieldCodeFirst + 1> FieldCodeRows = [] {
  std::array<TFieldCodeRow, FieldCodeLast - FieldCodeFirst + 1> t{};
  const std::pair<int, TIdxField> codes[] = {{20, &TData::MacdLine}, {21, &TData::MacBLine}, {30, &TDataIdx::RsiMaRsi},
                                             {31, &TDataIdx::RsiB},  {40, &TDataIdx::Sto1},  {50, &TDataIdx::Dx2},
                                             {60, &TDataIdx::Vec},   {70, &TDataIdx::Obv2},  {80, &TDataIdx::C1Sum},
                                             {81, &TDataIdx::C2Sum}, {90, &TDataIdx::HmaRaw}};
  int k = 0;
  for (const auto& [code, field] : codes) t[size_t(code - FieldCodeFirst)] = {k++, field};
  return t;
}();
}  // namespace WindowSumsDetail

// The place of an AveValue code that reads a field the pass writes (20, 21,
// 30, 31, 40, 50, 60, 70, 80, 81, 90) in TWindowSums::Fields, with its field;
// false for any other code. Each of these fields is written on its own bar
// only (or before the pass), as TPassColumn needs.
[[gnu::always_inline]] inline bool FieldCode(int AAveDsp, size_t& AIndex, TIdxField& AField) {
  using namespace WindowSumsDetail;
  const uint32_t k = uint32_t(AAveDsp) - uint32_t(FieldCodeFirst);
  if (k >= FieldCodeRows.size() || FieldCodeRows[k].Index < 0) return false;
  AIndex = size_t(FieldCodeRows[k].Index);
  AField = FieldCodeRows[k].Field;
  return true;
}

// The column of a field code's field over bars From..I, I the bar the pass
// is at; null outside the pass or when the column cannot follow (walk the
// bars).
// The same with the pass's sums W already at hand.
inline const Currency* FieldColumn(const TIndicatorContext& C, TWindowSums& W, int AAveDsp, int I, int From) {
  size_t k = 0;
  TIdxField field;
  if (!W.On || !FieldCode(AAveDsp, k, field)) return nullptr;
  return W.Fields[k].Follow(C, I, field, From);
}
inline const Currency* FieldColumn(TIndicatorContext& C, int AAveDsp, int I, int From) {
  return FieldColumn(C, C.Pass.State<TWindowSums>(), AAveDsp, I, From);
}

// AveValue(C, J, D, 0) of a bar J: from the pass's columns for the close and
// the typical price while the pass runs (the same values, read from a plain
// array instead of one far bar record after another), else from the bar.
inline Currency PassValue(const TIndicatorContext& C, const TWindowSums& W, int J, int D) {
  if (W.On && J >= 0 && size_t(J) < W.Closes.size()) {
    if (D == 0) return W.Closes[size_t(J)];
    if (D == 5) return W.Typicals[size_t(J)];
  }
  return AveValue(C, J, D, 0);
}

// The window sums of a context on for the life of the scope (the per-bar
// pass), emptied on entry and on exit.
class TWindowSumsScope {
 public:
  explicit TWindowSumsScope(TIndicatorContext& C) : Sums_(C.Pass.State<TWindowSums>()) {
    static std::atomic<uint64_t> openings{0};
    Sums_ = TWindowSums{};
    Sums_.On = true;
    Sums_.Opening = openings.fetch_add(1, std::memory_order_relaxed) + 1;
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
