#pragma once
// The painting benchmarks' daily bars: a sawtooth of closes with small fixed
// bodies and wicks, weekdays only, so every run paints the same chart.

#include <QDir>
#include <QString>
#include <vector>

#include "components/numbers/Dates.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartshared/ChartPens.h"
#include "datastore/files/DataFolders.h"
#include "datastore/files/PriceFile.h"
#include "datastore/settings/IniKeys.h"
#include "platform/Currency.h"
#include "platform/ProgramFolder.h"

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

// A program folder at APath with every setting at its default and the
// sawtooth bars as the daily file of "1332".
inline void WriteSawtoothHome(const QString& APath, TDateTime AFirst, int ACount) {
  SetProgramFolder(APath);
  QDir().mkpath(APath + "/Dat");
  for (const TIniKey& k : IniKeys())
    if (!k.IsStep() && k.Set && !(k.Flags & (ikWindow | ikSecret | ikWriteOnly))) k.Set(k.Default);
  InitParamSetDefaults();
  LinePens = DefLinePens;
  ChartBands = DefChartBands;
  for (TChartStyle st : {chtFun, chtDay, chtWeek, chtMon}) StyleInis[st] = GetDefStyleIni(st);
  WritePriceFile(GetKabukaFileName("1332", chtDay), SawtoothDaily(AFirst, ACount), false);
}
