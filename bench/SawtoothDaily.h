#pragma once
// The painting benchmarks' daily bars: a sawtooth of closes with small fixed
// bodies and wicks, weekdays only, so every run paints the same chart.

#include <vector>

#include "components/numbers/Dates.h"
#include "datastore/files/PriceFile.h"
#include "platform/Currency.h"

inline std::vector<TPriceRec> SawtoothDaily(TDateTime AFirst, int ACount) {
  std::vector<TPriceRec> daily;
  daily.reserve(size_t(ACount));
  TDateTime d = AFirst;
  for (int i = 0; i < ACount; ++i) {
    TPriceRec r;
    r.Dt = d;
    r.Ed = Currency(1000 + (i * 37) % 200);
    r.St = r.Ed - Currency(3);
    r.Hi = r.Ed + Currency(5);
    r.Lo = r.Ed - Currency(7);
    r.Ch = r.Ed;
    r.Dk = Currency(100000 + (i * 53) % 9000);
    daily.push_back(r);
    d += DayOfWeek(d) == 6 ? 3 : 1;
  }
  return daily;
}
