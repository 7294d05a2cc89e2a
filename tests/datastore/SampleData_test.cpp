// The sample folder that the build writes: it opens through the dataset
// layer, its master lists the codes whose prices ship with it, and its price
// files hold plausible bars on the right calendar and sessions.

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <algorithm>

#include "common/TestSupport.h"
#include "components/numbers/DateTexts.h"
#include "components/numbers/Dates.h"
#include "datastore/masters/CdLayout.h"
#include "datastore/masters/LibDm.h"
#include "datastore/masters/MarketLists.h"
#include "platform/ClientDataSet.h"
#include "platform/ProgramFolder.h"

namespace {

struct TBar {
  double Dt;
  Currency St, Hi, Lo, Ed, Dk;
};

std::vector<TBar> ReadBars(const QString& file) {
  TClientDataSet ds;
  ds.LoadFromFile(SampleSourceFolder() + file);
  std::vector<TBar> bars;
  const TField* f[6];
  int i = 0;
  for (const char* n : {"Dt", "St", "Hi", "Lo", "Ed", "Dk"}) f[i++] = ds.FieldByName(n);
  for (ds.First(); !ds.Eof(); ds.Next())
    bars.push_back({f[0]->AsFloat(), f[1]->AsCurrency(), f[2]->AsCurrency(), f[3]->AsCurrency(), f[4]->AsCurrency(),
                    f[5]->AsCurrency()});
  return bars;
}

// Bars of Days grouped by week or month, as the weekly and monthly files
// must hold them.
std::vector<TBar> Aggregate(const std::vector<TBar>& days, bool monthly) {
  std::vector<TBar> out;
  for (const TBar& d : days) {
    if (out.empty() || !(monthly ? SameMonth(out.back().Dt, d.Dt) : SameWeek(out.back().Dt, d.Dt))) {
      out.push_back(d);
      continue;
    }
    TBar& b = out.back();
    b.Hi = std::max(b.Hi, d.Hi);
    b.Lo = std::min(b.Lo, d.Lo);
    b.Ed = d.Ed;
    b.Dk = b.Dk + d.Dk;
  }
  return out;
}

bool SameBars(const std::vector<TBar>& a, const std::vector<TBar>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].Dt != b[i].Dt || a[i].St != b[i].St || a[i].Hi != b[i].Hi || a[i].Lo != b[i].Lo || a[i].Ed != b[i].Ed ||
        a[i].Dk != b[i].Dk)
      return false;
  return true;
}

const char* const PriceCodes[] = {"1332", "998407", "USDJPY=X", "%5EDJI"};

}  // namespace

TEST(SampleDataTest, MastersOpenAndListTheSampleCodes) {
  TScopedProgramFolder folder;
  TLibDmF dm;
  ASSERT_TRUE(OpenCds(*dm.cdsCd, SampleSourceFolder() + "Cd.db", "Kn;Gs;Cd", false));
  EXPECT_EQ(dm.cdsCd->DataLayout(), CdFieldDefs());
  for (const char* code : PriceCodes) EXPECT_TRUE(LocateCd(code)) << code;
  EXPECT_TRUE(LocateCtrlRow());
  EXPECT_EQ(dm.cdsCd->FieldByName("Kn")->AsString(), "");
  EXPECT_GE(dm.cdsCd->RecordCount(), 40);
  for (dm.cdsCd->First(); !dm.cdsCd->Eof(); dm.cdsCd->Next()) {
    const QString cd = dm.cdsCd->FieldByName("Cd")->AsString();
    if (cd == CdCtrlCode) continue;
    const QString kn = dm.cdsCd->FieldByName("Kn")->AsString(), sj = dm.cdsCd->FieldByName("Sj")->AsString();
    const QString gs = dm.cdsCd->FieldByName("Gs")->AsString();
    EXPECT_FALSE(dm.cdsCd->FieldByName("Nam")->AsString().isEmpty()) << cd.toStdString();
    EXPECT_FALSE(ListValue(dm.KnList, kn).isEmpty()) << cd.toStdString();
    EXPECT_TRUE(sj.isEmpty() || !ListValue(dm.SijoList, sj).isEmpty()) << cd.toStdString();
    EXPECT_TRUE(gs.isEmpty() || !ListValue(dm.GyoshList, gs).isEmpty()) << cd.toStdString();
    QString item;
    EXPECT_GE(GetCdSijoItem(dm.cdsCd, item), 0) << cd.toStdString();
  }
  ASSERT_TRUE(LocateCd("1332"));
  EXPECT_GT(dm.cdsCd->FieldByName("Ed")->AsCurrency(), Currency(0));

  ASSERT_TRUE(OpenCds(*dm.cdsTr, SampleSourceFolder() + "Tr.db", "Tr", false));
  EXPECT_EQ(dm.cdsTr->DataLayout(), TrFieldDefs());
  EXPECT_EQ(dm.cdsTr->RecordCount(), 15);
  for (QChar c : QStringLiteral("012345678ABCDEF")) EXPECT_TRUE(dm.cdsTr->Locate("Tr", QString(c))) << c.toLatin1();
  ASSERT_TRUE(OpenCds(*dm.cdsKz, SampleSourceFolder() + "Kz.db", "Kz", false));
  EXPECT_EQ(dm.cdsKz->DataLayout(), KzFieldDefs());
  EXPECT_TRUE(dm.cdsKz->Locate("Kz", "0"));
  ASSERT_TRUE(OpenCds(*dm.cdsTrading, SampleSourceFolder() + "Trading.db", {}, false));
  EXPECT_EQ(dm.cdsTrading->DataLayout(), TradingFieldDefs());
  EXPECT_EQ(dm.cdsTrading->RecordCount(), 0);
  // The template of every code's first own-simulation file: empty.
  TClientDataSet mySim;
  mySim.LoadFromFile(SampleSourceFolder() + "MySim.db");
  EXPECT_EQ(mySim.DataLayout(), MySimFieldDefs());
  EXPECT_EQ(mySim.RecordCount(), 0);
  CloseAllCds(&dm, false);
}

TEST(SampleDataTest, DailyBarsFollowTheCalendar) {
  for (const char* code : PriceCodes) {
    SCOPED_TRACE(code);
    const std::vector<TBar> days = ReadBars(QString(code) + ".d");
    ASSERT_GT(days.size(), 2000u);
    EXPECT_GE(DateToQDate(days.front().Dt).daysTo(DateToQDate(days.back().Dt)), 3653);
    for (size_t i = 0; i < days.size(); ++i) {
      const TBar& b = days[i];
      ASSERT_EQ(b.Dt, std::floor(b.Dt));
      if (i > 0) ASSERT_GT(b.Dt, days[i - 1].Dt);
      ASSERT_LE(DayOfTheWeek(b.Dt), 5);
      ASSERT_GT(b.Lo, Currency(0));
      ASSERT_LE(b.Lo, std::min(b.St, b.Ed));
      ASSERT_GE(b.Hi, std::max(b.St, b.Ed));
    }
    EXPECT_TRUE(QFile::exists(SampleSourceFolder() + code + ".cht"));
  }
  // The Tokyo calendar: the year-end closure and the national holidays.
  const std::vector<TBar> days = ReadBars("1332.d");
  const auto traded = [&](int y, int m, int d) {
    const double dt = QDateToDate(QDate(y, m, d));
    return std::any_of(days.begin(), days.end(), [&](const TBar& b) { return b.Dt == dt; });
  };
  struct {
    int Y, M, D;
    bool Open;
  } dates[] = {{2019, 12, 31, false}, {2020, 1, 3, false},  {2020, 1, 6, true},    {2024, 1, 8, false},
               {2015, 9, 22, false},  {2019, 5, 1, false},  {2019, 5, 6, false},   {2020, 7, 24, false},
               {2021, 7, 23, false},  {2023, 3, 21, false}, {2018, 12, 24, false}, {2022, 2, 23, false},
               {2018, 2, 23, true},   {2024, 8, 12, false}, {2024, 8, 13, true}};
  for (const auto& d : dates) EXPECT_EQ(traded(d.Y, d.M, d.D), d.Open) << d.Y << "-" << d.M << "-" << d.D;
  // A Japanese stock under 3,000 yen moves in whole yen, in lots of 100.
  for (const TBar& b : days) {
    ASSERT_EQ(b.Ed.Raw() % 10000, 0);
    ASSERT_EQ(b.Dk.Raw() % (100 * 10000), 0);
  }
}

TEST(SampleDataTest, WeeklyAndMonthlyAgreeWithDaily) {
  for (const char* code : PriceCodes) {
    SCOPED_TRACE(code);
    const std::vector<TBar> days = ReadBars(QString(code) + ".d");
    EXPECT_TRUE(SameBars(ReadBars(QString(code) + ".w"), Aggregate(days, false)));
    EXPECT_TRUE(SameBars(ReadBars(QString(code) + ".m"), Aggregate(days, true)));
  }
}

TEST(SampleDataTest, MinuteBarsLieInTheSessionsOfTheLastDays) {
  struct {
    const char* Code;
    int From, To, Lunch0, Lunch1;  // minutes of the day (JST); a lunch break Lunch0 < t < Lunch1
  } sessions[] = {{"1332", 540, 930, 690, 750},
                  {"998407", 540, 930, 690, 750},
                  {"USDJPY=X", 0, 1439, -1, -1},
                  {"%5EDJI", 1350, 1740, -1, -1}};
  for (const auto& s : sessions) {
    SCOPED_TRACE(s.Code);
    const std::vector<TBar> days = ReadBars(QString(s.Code) + ".d");
    const std::vector<TBar> minutes = ReadBars(QString(s.Code) + ".f");
    ASSERT_FALSE(minutes.empty());
    // Group by trading day: the minute's offset from the day it belongs to.
    std::vector<TBar> perDay;
    double lastDay = -1;
    for (size_t i = 0; i < minutes.size(); ++i) {
      const TBar& m = minutes[i];
      if (i > 0) ASSERT_GT(m.Dt, minutes[i - 1].Dt);
      const double day = std::floor(m.Dt - (s.To >= 1440 ? 0.5 : 0.0));
      const int minute = static_cast<int>(std::lround((m.Dt - day) * 1440));
      ASSERT_GE(minute, s.From);
      ASSERT_LE(minute, s.To);
      ASSERT_FALSE(minute > s.Lunch0 && minute < s.Lunch1) << minute;
      ASSERT_LE(m.Lo, std::min(m.St, m.Ed));
      ASSERT_GE(m.Hi, std::max(m.St, m.Ed));
      if (day != lastDay) {
        perDay.push_back({day, m.St, m.Hi, m.Lo, m.Ed, m.Dk});
        lastDay = day;
      } else {
        TBar& b = perDay.back();
        b.Hi = std::max(b.Hi, m.Hi);
        b.Lo = std::min(b.Lo, m.Lo);
        b.Ed = m.Ed;
        b.Dk = b.Dk + m.Dk;
      }
    }
    // The last three trading days, and the daily bars of those days agree.
    ASSERT_EQ(perDay.size(), 3u);
    EXPECT_TRUE(SameBars(perDay, std::vector<TBar>(days.end() - 3, days.end())));
  }
}
