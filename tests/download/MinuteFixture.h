#pragma once
// The quote readers' tests: a fixed Japan clock (Wednesday 6 March 2024,
// 14:00) and minute files written and read by minute.

#include <QDateTime>
#include <QTimeZone>
#include <map>

#include "WebFixture.h"
#include "common/SettingsGuard.h"
#include "datastore/market/MarketClock.h"
#include "datastore/settings/IniKeys.h"
#include "download/MinuteReply.h"

struct TMinuteRow {
  Currency St, Hi, Lo, Ed, Dk;
};

inline TPriceRec MinuteRec(int day, int h, int m, double st, double hi, double lo, double ed, double dk) {
  TPriceRec r;
  r.Dt = MinuteStamp(day, h * 60 + m);
  r.St = Currency(st);
  r.Hi = Currency(hi);
  r.Lo = Currency(lo);
  r.Ed = Currency(ed);
  r.Dk = Currency(dk);
  return r;
}

// Rows of a minute file by minute key.
inline std::map<int64_t, TMinuteRow> ReadMinutes(const QString& path) {
  std::map<int64_t, TMinuteRow> out;
  if (!QFile::exists(path)) return out;
  TClientDataSet ds;
  ds.LoadFromFile(path);
  for (ds.First(); !ds.Eof(); ds.Next()) {
    auto f = [&](const char* n) { return ds.FieldByName(QString::fromLatin1(n))->AsCurrency(); };
    out[MinuteKey(ds.FieldByName(QStringLiteral("Dt"))->AsDateTime())] = {f("St"), f("Hi"), f("Lo"), f("Ed"), f("Dk")};
  }
  return out;
}
inline int64_t Key(int day, int h, int m) { return MinuteKey(MinuteStamp(day, h * 60 + m)); }

class QuoteTest : public WebTest {
 protected:
  // The settings at their defaults (the session times among them), as a
  // fresh start has them.
  TSettingsGuard SavedSettings;
  void SetUp() override {
    WebTest::SetUp();
    Dm->Options.FunStDay = 1;
    Dm->Options.FunEdDay = 5;
    SetMarketClock([] { return QDateTime(QDate(2024, 3, 6), QTime(5, 0), Qt::UTC); });
  }
  void TearDown() override {
    SetMarketClock({});
    WebTest::TearDown();
  }
  const int Wed = Day(2024, 3, 6);
};
