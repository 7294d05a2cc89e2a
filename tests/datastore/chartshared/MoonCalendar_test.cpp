#include "datastore/chartshared/MoonCalendar.h"

#include <gtest/gtest.h>

#include "../../tools/moontables/MeeusMoonPhases.h"
#include "components/numbers/Dates.h"

namespace {

TDateTime D(int y, int m, int d) { return EncodeDate(y, m, d); }

QString MmDd(int serial) { return FormatDateTime(QStringLiteral("mm/dd"), serial); }

}  // namespace

// The tables are what the phase formulas give, place by place.
TEST(MoonCalendar, TablesMatchTheAlgorithm) {
  int emptyNew = 0, emptyFull = 0;
  for (int y = MoonTableFirstYear; y <= MoonTableLastYear; ++y) {
    for (bool full : {false, true}) {
      const auto days = MeeusMoon::PhaseDays(int(D(y, 1, 1)), int(D(y, 12, 31)), full);
      const auto& row = (full ? FullMoonDates : NewMoonDates)[size_t(y - MoonTableFirstYear)];
      ASSERT_GE(days.size(), 12u) << y;
      for (size_t i = 0; i < row.size(); ++i) {
        const QString expected = i < days.size() ? MmDd(days[i]) : QString();
        EXPECT_EQ(QString::fromLatin1(row[i]), expected) << y << (full ? " full " : " new ") << i;
        if (i >= days.size()) ++(full ? emptyFull : emptyNew);
      }
    }
  }
  EXPECT_EQ(emptyNew, 22);
  EXPECT_EQ(emptyFull, 23);  // 445 full moons fall in these 36 years
}

// Published Japan dates (National Astronomical Observatory of Japan
// calendars), including phases within minutes of midnight.
TEST(MoonCalendar, PublishedDates) {
  struct {
    int Y, M, D, Age;
  } cases[] = {
      {2000, 1, 7, 0},    {2000, 2, 5, 0},   {2000, 12, 26, 0}, {2000, 1, 21, 14},  {2000, 2, 20, 14},
      {2000, 12, 11, 14}, {2005, 12, 2, 0},  {2017, 2, 26, 0},  {2024, 1, 11, 0},   {2024, 12, 1, 0},
      {2024, 12, 31, 0},  {2024, 9, 18, 14}, {2035, 1, 24, 14}, {2035, 12, 15, 14}, {2011, 3, 20, 14},
  };
  for (const auto& c : cases) EXPECT_EQ(GetMoonTableAge(D(c.Y, c.M, c.D)), c.Age) << c.Y << "/" << c.M << "/" << c.D;
  EXPECT_EQ(GetMoonTableAge(D(2005, 12, 1)), -1);
  EXPECT_EQ(GetMoonTableAge(D(2017, 2, 27)), -1);
  EXPECT_EQ(GetMoonTableAge(D(1999, 12, 22)), -1);  // a full moon, but outside the tables
  EXPECT_EQ(GetMoonTableAge(D(2036, 1, 13)), -1);
  EXPECT_EQ(GetMoonTableAge(D(2024, 1, 11) + 0.75), 0);  // a minute bar's time of day
}

TEST(MoonCalendar, GetMoonAge) {
  struct {
    int Y, M, D, Age;
  } cases[] = {
      {2000, 1, 21, 14},                     // a table date
      {2000, 1, 25, 18},                     // four days after the full moon
      {2000, 2, 10, 5},                      // new moon 02/05
      {2000, 2, 19, 13},                     // fourteen days after the new moon: capped
      {2000, 1, 20, 13},                     // before the search range: the cycle rule
      {2000, 1, 7, 0},                       // a table new moon before the search range
      {2000, 2, 19, 13}, {2001, 1, 1, 6},    // found across the year boundary (new moon 2000/12/26)
      {2001, 1, 20, 24},                     // full moon 2001/01/10
      {2024, 12, 31, 0}, {2035, 12, 31, 2},  // new moon 12/29
      {2040, 1, 28, 13},                     // after the tables: the cycle rule
      {2040, 1, 15, 30}, {2040, 1, 16, 31},
  };
  for (const auto& c : cases) EXPECT_EQ(GetMoonAge(D(c.Y, c.M, c.D)), c.Age) << c.Y << "/" << c.M << "/" << c.D;
  EXPECT_EQ(GetMoonAge(D(1995, 3, 10)), ((1995 - 1990) % 19 * 11 + 3 + 10) % 30);
  EXPECT_EQ(GetMoonAge(D(1965, 6, 1)), ((1965 - 1971) % 19 * 11 + 6 + 1) % 30);  // negative before 1971
  EXPECT_LT(GetMoonAge(D(1965, 6, 1)), 0);
  EXPECT_EQ(GetMoonAge(D(2029, 2, 3)), ((2029 - 2028) % 19 * 11 + 2 + 3) % 30 + 2);
}

TEST(MoonCalendar, AgesRunThroughEveryLunation) {
  // Inside the tables every day has an age 0..29, and it grows by one a day
  // except at a new or full moon (and while capped at 13).
  for (int day = int(D(2000, 1, 21)); day <= int(D(2035, 12, 31)); ++day) {
    const int age = GetMoonAge(day);
    ASSERT_GE(age, 0) << MmDd(day).toStdString();
    ASSERT_LE(age, 30) << DateToStr(day).toStdString();
    const int prev = GetMoonAge(day - 1);
    if (age != 0 && age != 14 && !(age == 13 && prev == 13) && day > int(D(2000, 1, 21)))
      ASSERT_EQ(age, prev + 1) << DateToStr(day).toStdString();
  }
}

TEST(MoonCalendar, GetMoonNam) {
  const struct {
    int Age;
    const char16_t* Name;
  } cases[] = {{0, u"新月"},    {1, u"繊月"},    {2, u"三日月"}, {7, u"上弦"},    {8, u"上弦"},      {9, u"十日夜"},
               {12, u"十三夜"}, {13, u"待宵月"}, {14, u"満月"},  {15, u"十六夜"}, {16, u"立待月"},   {17, u"居待月"},
               {18, u"寝待月"}, {19, u"更待月"}, {22, u"下弦"},  {23, u"下弦"},   {25, u"二十六夜"}, {26, u"有明月"},
               {29, u"三十日"}, {5, u""},        {30, u""},      {31, u""},       {-1, u""}};
  for (const auto& c : cases) EXPECT_EQ(GetMoonNam(c.Age), QString::fromUtf16(c.Name)) << c.Age;
}
