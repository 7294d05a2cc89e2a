#pragma once
// A made-up market for screening checks and benchmarks: per code a seeded
// random walk of daily bars (weekdays from 2000-01-04), and its weekly
// (Monday-based) and monthly bars aggregated from them: first day's date and
// open, highest high, lowest low, last close, summed volume.

#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "components/numbers/Dates.h"
#include "datastore/chartsettings/ChartStyle.h"
#include "datastore/files/DataFolders.h"
#include "datastore/files/PriceFile.h"
#include "../common/XorShift.h"

inline std::vector<TPriceRec> RandomWalkBars(int bars, uint64_t seed) {
  TXorShift next{seed};
  std::vector<TPriceRec> recs(static_cast<size_t>(bars));
  int64_t close = 1000 + int64_t(next() % 2000);
  TDateTime d = EncodeDate(2000, 1, 4);
  for (TPriceRec& r : recs) {
    const int64_t open = close + int64_t(next() % 11) - 5;
    close = std::max<int64_t>(50, close + int64_t(next() % 41) - 20);
    r.Dt = d;
    r.St = Currency(open);
    r.Ed = Currency(close);
    r.Hi = Currency(std::max(open, close) + int64_t(next() % 8));
    r.Lo = Currency(std::min(open, close) - int64_t(next() % 8));
    r.Ch = r.Ed;
    r.Dk = Currency(int64_t(1000 + next() % 50000));
    d += DayOfWeek(d) == 6 ? 3 : 1;
  }
  return recs;
}

// The weekly (Style chtWeek) or monthly (chtMon) bars of Days.
inline std::vector<TPriceRec> AggregateBars(const std::vector<TPriceRec>& days, TChartStyle style) {
  auto period = [style](TDateTime d) {
    if (style == chtWeek) return int(d) - (DayOfTheWeek(d) - 1);  // the week's Monday
    int y = 0, m = 0, day = 0;
    DecodeDate(d, y, m, day);
    return y * 12 + m;
  };
  std::vector<TPriceRec> out;
  int current = 0;
  for (const TPriceRec& r : days) {
    const int p = period(r.Dt);
    if (out.empty() || p != current) {
      out.push_back(r);
      current = p;
      continue;
    }
    TPriceRec& acc = out.back();
    acc.Hi = std::max(acc.Hi, r.Hi);
    acc.Lo = std::min(acc.Lo, r.Lo);
    acc.Ed = r.Ed;
    acc.Ch = r.Ch;
    acc.Dk = acc.Dk + r.Dk;
  }
  return out;
}

// Writes Codes price files of Bars daily bars (and their weekly and monthly
// files) into the program folder's Dat; the codes from FirstCode upwards,
// code i walking from seed 88172645463325252 + FirstSeed + i.
inline QStringList WriteGeneratedMarket(int codes, int bars, int firstCode = 1000, uint64_t firstSeed = 0) {
  QStringList list;
  for (int i = 0; i < codes; ++i) {
    const QString code = QString::number(firstCode + i);
    const std::vector<TPriceRec> days = RandomWalkBars(bars, 88172645463325252ull + firstSeed + uint64_t(i));
    WritePriceFile(GetKabukaFileName(code, chtDay), days, false);
    for (TChartStyle st : {chtWeek, chtMon}) WritePriceFile(GetKabukaFileName(code, st), AggregateBars(days, st), false);
    list << code;
  }
  return list;
}
