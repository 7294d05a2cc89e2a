#include "datastore/chartshared/BarData.h"

// Each part is reset by assigning a fresh one: the default initialisers are
// the reset values, and the constant texts they hold are static data, so a
// reset allocates nothing.

void InitDataIdx(TData& Bar) { static_cast<TDataIdx&>(Bar) = TDataIdx{}; }

void InitData(TData& Bar) {
  static_cast<TDataPrice&>(Bar) = TDataPrice{};
  InitDataIdx(Bar);
  static_cast<TDataSim&>(Bar) = TDataSim{};
}
