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

#include <atomic>
#include <cstdint>

#include "indicators/IndicatorContext.h"
#include "indicators/IndicatorHelpers.h"
#include "indicators/WholeDivision.h"
#include "indicators/WindowSumsState.h"

// The place of an AveValue code that reads a field the pass writes (20, 21,
// 30, 31, 40, 50, 60, 70, 80, 81, 90) in TWindowSums::Fields, with its field;
// false for any other code. Each of these fields is written on its own bar
// only (or before the pass), as TPassColumn needs.
inline bool FieldCode(int AAveDsp, size_t& AIndex, Currency TData::*& AField) {
  switch (AAveDsp) {
    case 20:
      AIndex = 0;
      AField = &TData::MacdLine;
      return true;
    case 21:
      AIndex = 1;
      AField = &TData::MacBLine;
      return true;
    case 30:
      AIndex = 2;
      AField = &TData::RsiMaRsi;
      return true;
    case 31:
      AIndex = 3;
      AField = &TData::RsiB;
      return true;
    case 40:
      AIndex = 4;
      AField = &TData::Sto1;
      return true;
    case 50:
      AIndex = 5;
      AField = &TData::Dx2;
      return true;
    case 60:
      AIndex = 6;
      AField = &TData::Vec;
      return true;
    case 70:
      AIndex = 7;
      AField = &TData::Obv2;
      return true;
    case 80:
      AIndex = 8;
      AField = &TData::C1Sum;
      return true;
    case 81:
      AIndex = 9;
      AField = &TData::C2Sum;
      return true;
    case 90:
      AIndex = 10;
      AField = &TData::HmaRaw;
      return true;
    default:
      return false;
  }
}

// The column of a field code's field over bars From..I, I the bar the pass
// is at; null outside the pass or when the column cannot follow (walk the
// bars).
inline const Currency* FieldColumn(TIndicatorContext& C, int AAveDsp, int I, int From) {
  TWindowSums& w = C.Pass.State<TWindowSums>();
  size_t k = 0;
  Currency TData::*field = nullptr;
  if (!w.On || !FieldCode(AAveDsp, k, field)) return nullptr;
  return w.Fields[k].Follow(C, I, field, From);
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
