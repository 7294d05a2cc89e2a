#pragma once
// The searches' benchmarks' daily bars: a deterministic random walk of
// closes (the seeded xorshift sequence of the tests), weekdays only, in a
// temporary program folder with every setting at its default, as the daily
// file of "1332".

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "chart/ChartServices.h"
#include "components/numbers/Dates.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/files/DataFolders.h"
#include "datastore/files/PriceFile.h"
#include "datastore/settings/IniKeys.h"
#include "platform/ProgramFolder.h"
#include "signals/SimCalc.h"
#include "../tests/common/XorShift.h"

inline QTemporaryDir& RandomWalkDailyHome(int ABars) {
  static QTemporaryDir home;
  static const bool once = [ABars] {
    SetProgramFolder(home.path());
    QDir().mkpath(home.path() + "/Dat");
    for (const TIniKey& k : IniKeys())
      if (!k.IsStep() && k.Set && !(k.Flags & (ikWindow | ikSecret | ikWriteOnly))) k.Set(k.Default);
    InitParamSetDefaults();
    for (TChartStyle st : {chtFun, chtDay, chtWeek, chtMon}) StyleInis[st] = GetDefStyleIni(st);
    SetChartSignals(&SimCalcService());
    TXorShift next;
    std::vector<TPriceRec> daily;
    int64_t close = 1000;
    TDateTime d = EncodeDate(2000, 1, 3);
    for (int i = 0; i < ABars; ++i) {
      TPriceRec r;
      r.Dt = d;
      const int64_t open = close + int64_t(next() % 11) - 5;
      close = std::max<int64_t>(100, close + int64_t(next() % 41) - 20);
      r.St = Currency(open);
      r.Ed = Currency(close);
      r.Hi = Currency(std::max(open, close) + int64_t(next() % 8));
      r.Lo = Currency(std::min(open, close) - int64_t(next() % 8));
      r.Ch = r.Ed;
      r.Dk = Currency(int64_t(100000 + next() % 50000));
      daily.push_back(r);
      d += DayOfWeek(d) == 6 ? 3 : 1;
    }
    WritePriceFile(GetKabukaFileName("1332", chtDay), daily, false);
    return true;
  }();
  (void)once;
  return home;
}
