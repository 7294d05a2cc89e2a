#pragma once
// The fixture of the thumbnail chart tests: a temporary program folder with a
// data folder, the settings at their defaults, the thumbnails on day bars in
// slot 3 with no item on, and writers of synthetic price files.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <vector>

#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "components/ErrorReport.h"
#include "components/numbers/Dates.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/files/DataFolders.h"
#include "datastore/files/PriceFile.h"
#include "datastore/settings/Settings.h"
#include "thumbnails/ChartB.h"
#include "thumbnails/ThumbRates.h"

class ThumbFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    InitParamSetDefaults();
    QDir().mkpath(GetDatDir());
    ThumbStyle = chtDay;
    ThumbIniMode = 0;
    for (int s = chtFun; s <= chtMon; ++s) {
      ThumbChtSlots[size_t(s)][0].ChtIndexs.Clear();
      ThumbChtSlots[size_t(s)][0].ChtIndexs.Include(chiCandle);
    }
    SetThumbSleeper([this](int ms) { Sleeps.push_back(ms); });
    SetThumbErrorSink([this](const QString& msg) { Errors << msg; });
    ClearDataExCds();
    ThumbRates().Close();
  }
  void TearDown() override {
    SetThumbSleeper({});
    SetThumbErrorSink({});
    ClearDataExCds();
    ThumbRates().Close();
  }

  static TChartParam& Param(TChartStyle style = TChartStyle(ThumbStyle)) { return ThumbChartParams[size_t(style)][0]; }
  static void Item(TChtItem item, bool on = true) {
    ThumbChtSlots[size_t(ThumbStyle)][0].ChtIndexs.Set(item, on);
  }

  // Count day bars ending on Last, one a day; close 1000 + i, volume
  // (i + 1) x 1000 shares.
  static void WriteDays(const QString& code, int count, TDateTime last = EncodeDate(2025, 6, 30)) {
    std::vector<TPriceRec> recs;
    for (int i = 0; i < count; ++i) {
      TPriceRec r;
      r.Dt = last - (count - 1 - i);
      r.St = Currency(999 + i);
      r.Hi = Currency(1005 + i);
      r.Lo = Currency(995 + i);
      r.Ed = Currency(1000 + i);
      r.Ch = r.Ed;
      r.Dk = Currency((i + 1) * 1000);
      r.Uz = Currency(3000);
      r.Kz = Currency(7000);
      r.Uzz = Currency(500);
      r.Kzz = Currency(-250);
      r.Sb = Currency(2.5);
      recs.push_back(r);
    }
    WritePriceFile(GetKabukaFileName(code, chtDay), recs, false);
  }

  // One-minute records of a day at the given minutes after midnight.
  struct TMinute {
    int Minute;
    double St, Hi, Lo, Ed, Dk;
  };
  static TDateTime MinuteAt(int minute) { return EncodeDate(2025, 6, 23) + minute / 1440.0; }
  static void WriteMinutes(const QString& code, const std::vector<TMinute>& mins) {
    std::vector<TPriceRec> recs;
    for (const TMinute& m : mins) {
      TPriceRec r;
      r.Dt = MinuteAt(m.Minute);
      r.St = Currency(m.St);
      r.Hi = Currency(m.Hi);
      r.Lo = Currency(m.Lo);
      r.Ed = Currency(m.Ed);
      r.Dk = Currency(m.Dk);
      recs.push_back(r);
    }
    WritePriceFile(GetKabukaFileName(code, chtFun), recs, true);
  }
  // Flat minutes From..To (minutes after midnight), close = the minute.
  static void AddRun(std::vector<TMinute>& mins, int from, int to) {
    for (int m = from; m <= to; ++m) mins.push_back({m, double(m), double(m) + 1, double(m) - 1, double(m), 2000});
  }

  // The error log's text (every report goes there).
  static QString ErrorLog() {
    QString all;
    for (int n = 0; n < 10; ++n) {
      QFile f(ErrorLogName(n));
      if (f.open(QIODevice::ReadOnly)) all += QString::fromUtf8(f.readAll());
    }
    return all;
  }

  TSettingsGuard SavedSettings;
  TScopedProgramFolder Home;
  std::vector<int> Sleeps;
  QStringList Errors;
};
