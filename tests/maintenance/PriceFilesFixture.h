#pragma once
// A fresh program folder with a data folder, a price-file module whose retry
// pauses are not waited, and small writers and readers of price files by
// row, for the tools that rewrite a stock's prices.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "components/numbers/Dates.h"
#include "datastore/files/DataFolders.h"
#include "datastore/files/PriceFile.h"
#include "download/WebDm.h"
#include "platform/ClientDataSet.h"

// One bar as a test states it.
struct TBarRow {
  double Dt;  // day serial, or a date-time in minute files
  double St, Hi, Lo, Ed, Dk;
};

inline int DayOf(int y, int m, int d) { return static_cast<int>(EncodeDate(y, m, d)); }
inline double MinuteOf(int day, int h, int n) { return day + (h * 60 + n) / 1440.0; }

class PriceFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QDir().mkpath(Home.Path() + QStringLiteral("Dat/"));
    Dm = std::make_unique<TWebDmF>();
    Dm->SetRetryWait([](int) {});
  }

  static QString Path(const QString& code, const QString& ext) { return GetCdFileName(code, ext); }

  static void Write(const QString& code, const QString& ext, const std::vector<TBarRow>& rows) {
    std::vector<TPriceRec> recs;
    for (const TBarRow& b : rows) {
      TPriceRec r;
      r.Dt = b.Dt;
      r.St = Currency(b.St), r.Hi = Currency(b.Hi), r.Lo = Currency(b.Lo), r.Ed = Currency(b.Ed);
      r.Dk = Currency(b.Dk);
      r.Ch = r.Ed;
      recs.push_back(r);
    }
    WritePriceFile(Path(code, ext), recs, ext == QLatin1String("f"));
  }

  // The rows of a price file in file order (empty when it is missing).
  static std::vector<TBarRow> Read(const QString& code, const QString& ext) {
    std::vector<TBarRow> out;
    const QString path = Path(code, ext);
    if (!QFile::exists(path)) return out;
    TClientDataSet ds;
    ds.LoadFromFile(path);
    const TPriceFileFields f(ds);
    for (ds.First(); !ds.Eof(); ds.Next())
      out.push_back({f.Dt->AsFloat(), f.St->AsCurrency().ToDouble(), f.Hi->AsCurrency().ToDouble(),
                     f.Lo->AsCurrency().ToDouble(), f.Ed->AsCurrency().ToDouble(), f.Dk->AsCurrency().ToDouble()});
    return out;
  }

  TSettingsGuard Settings;
  TScopedProgramFolder Home;
  std::unique_ptr<TWebDmF> Dm;
};
