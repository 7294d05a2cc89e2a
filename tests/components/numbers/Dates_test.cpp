/*
 * Checks the date library in which a TDateTime is a double: whole days counted from 1899/12/30,
 * plus the time as a fraction of a day. The tests cover conversion to and from Qt types, calendar
 * fields, spans, formatting and parsing. Below day 0 the fraction still counts forwards from the
 * start of its day, so -1.25 means day -1 at 06:00; much of the file guards that rule. One test
 * compares the splitting of a serial into day and time with an independent calculation over many
 * thousands of values.
 */
#include "components/numbers/Dates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iomanip>
#include <limits>
#include <random>
#include <vector>

#include "platform/Exception.h"

TEST(Dates, DaySerialsAndQtDates) {
  // The outer rows are the first and last supported days, 0001/01/01 and 9999/12/31.
  struct {
    int Y, M, D;
    int Serial;
  } cases[] = {{1899, 12, 30, 0},    {1899, 12, 29, -1}, {1900, 1, 1, 2},        {2024, 1, 5, 45296},
               {2024, 2, 29, 45351}, {1, 1, 1, -693593}, {9999, 12, 31, 2958465}};
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeDate(c.Y, c.M, c.D), c.Serial) << c.Y << "/" << c.M << "/" << c.D;
    EXPECT_EQ(QDateToDate(QDate(c.Y, c.M, c.D)), c.Serial);
    // The time of day moves away from day 0 on either side.
    EXPECT_EQ(DateToQDate(c.Serial >= 0 ? c.Serial + 0.75 : c.Serial - 0.75), QDate(c.Y, c.M, c.D));
    int y, m, d;
    DecodeDate(c.Serial, y, m, d);
    EXPECT_EQ(QDate(y, m, d), QDate(c.Y, c.M, c.D));
  }
  // One day past 9999/12/31.
  EXPECT_FALSE(DateToQDate(2958466).isValid());
  EXPECT_FALSE(DateToQDate(std::nan("")).isValid());
  // A null QDate gives 0, the same serial as 1899/12/30, so the two cannot be told apart
  // afterwards.
  EXPECT_EQ(QDateToDate(QDate()), 0);
  EXPECT_THROW(EncodeDate(2023, 2, 29), Exception);
  // The marker value must survive: a failed TryEncodeDate leaves its output alone.
  TDateTime v = -5;
  EXPECT_FALSE(TryEncodeDate(2024, 13, 1, v));
  EXPECT_EQ(v, -5);
}

TEST(Dates, TimesAndTheirRounding) {
  const TDateTime noon = EncodeDate(2024, 1, 5) + EncodeTime(12, 0, 0);
  // One half is exact in binary, so an exact comparison is sound here.
  EXPECT_EQ(noon, 45296.5);
  EXPECT_EQ(DateTimeToQDateTime(noon), QDateTime(QDate(2024, 1, 5), QTime(12, 0)));
  EXPECT_EQ(QDateTimeToDateTime(QDateTime(QDate(2024, 1, 5), QTime(12, 0))), noon);
  // Before day 0 the time still runs forwards from the day's start.
  EXPECT_EQ(DateTimeToQDateTime(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
  // The same moment built from its fields: day -1 with a quarter day moved away from zero, not
  // -0.75.
  EXPECT_EQ(EncodeDateTime(1899, 12, 29, 6, 0, 0), -1.25);
  // The last half millisecond of a day is the next day.
  const TDateTime almost = 45296 + 86399999.6 / 86400000.0;
  EXPECT_EQ(DateToQDate(almost), QDate(2024, 1, 6));
  EXPECT_EQ(FormatDateTime("hh:nn:ss.zzz", almost), "00:00:00.000");
  int h, n, s, ms;
  DecodeTime(EncodeTime(23, 59, 58, 999), h, n, s, ms);
  EXPECT_EQ((QList<int>{h, n, s, ms}), (QList<int>{23, 59, 58, 999}));
  // Hour 24 is refused and does not roll over to the next day.
  EXPECT_THROW(EncodeTime(24, 0, 0), Exception);
  EXPECT_EQ(DateOf(noon), 45296);
  EXPECT_EQ(TimeOf(noon), 0.5);
}

TEST(Dates, CalendarFields) {
  const TDateTime fri = EncodeDate(2024, 1, 5);
  EXPECT_EQ(DayOfWeek(fri), 6);     // Sunday first
  EXPECT_EQ(DayOfTheWeek(fri), 5);  // Monday first
  EXPECT_EQ(DayOfTheWeek(EncodeDate(2024, 1, 7)), 7);
  // A week belongs to the year that holds its Thursday: 30 December 2024 opens week 1 of 2025, and
  // 3 January 2021 closes week 53 of 2020.
  EXPECT_EQ(WeekOf(EncodeDate(2024, 12, 30)), 1);
  EXPECT_EQ(WeekOf(EncodeDate(2021, 1, 3)), 53);
  EXPECT_EQ(YearOf(fri), 2024);
  EXPECT_EQ(MonthOf(fri), 1);
  // The day is cut to the length of the target month, while the time of day is kept.
  EXPECT_EQ(IncMonth(EncodeDate(2024, 1, 31) + 0.25, 1), EncodeDate(2024, 2, 29) + 0.25);
  EXPECT_EQ(IncMonth(EncodeDate(2024, 3, 31), -13), EncodeDate(2023, 2, 28));
  // Months are counted in a mean length and not by the calendar, so 1 January to 1 March is one
  // month at 60 days although two month starts are crossed.
  EXPECT_EQ(MonthsBetween(EncodeDate(2024, 1, 1), EncodeDate(2024, 3, 1)), 1);  // 60 days
  EXPECT_EQ(MonthsBetween(EncodeDate(2024, 3, 2), EncodeDate(2024, 1, 1)), 2);  // 61 days
  EXPECT_EQ(WeeksBetween(EncodeDate(2024, 1, 1), EncodeDate(2024, 1, 14)), 1);
  // From noon on the 1st to midnight on the 3rd is 1.5 days, and the unfinished day is dropped.
  EXPECT_EQ(DaysBetween(EncodeDate(2024, 1, 1) + 0.5, EncodeDate(2024, 1, 3)), 1);
}

// Spans count between calendar moments: before day 0 the whole part of a
// serial counts backwards while its time still runs forwards.
TEST(Dates, SpansAcrossDayZero) {
  // For the first row, -10.75 is day -10 at 18:00, which lies 9.25 days before day 0. Adding 10.25
  // gives 19.5, hence 19 days and 2 weeks; subtracting the serials directly would give 21. The
  // mean-month rows span 30.25 and 30.75 days, just either side of one month.
  struct {
    const char* Name;
    TDateTime A, B;
    int Days, Weeks, Months;
  } cases[] = {
      {"time before day 0 runs forwards", -10.75, 10.25, 19, 2, 0},
      {"the same in reverse order", 10.25, -10.75, 19, 2, 0},
      {"both ends before day 0", -10.75, -20.25, 10, 1, 0},
      {"evening before day 0 to the morning after", -1.75, 1.25, 1, 0, 0},
      {"hours apart around day 0", -1.75, 0.5, 0, 0, 0},
      {"whole days across day 0", -10, 10, 20, 2, 0},
      {"short of two weeks across day 0", -7.5, 7.25, 13, 1, 0},
      {"short of a mean month across day 0", -30.25, 0.5, 30, 4, 0},
      {"a mean month across day 0", -30.75, 1.5, 30, 4, 1},
      {"after day 0", 45292.5, 45294, 1, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DaysBetween(c.A, c.B), c.Days) << c.Name;
    EXPECT_EQ(WeeksBetween(c.A, c.B), c.Weeks) << c.Name;
    EXPECT_EQ(MonthsBetween(c.A, c.B), c.Months) << c.Name;
  }
}

// A serial becomes whole days and milliseconds by rounding serial x 86,400,000
// in extended precision, halves away from zero. Whole days skip that product;
// every serial must still split as the extended rounding splits it: whole
// days, halves, the neighbours of both, half milliseconds either side of a
// day's end, both signs, the range's limits and beyond.
TEST(Dates, SerialsSplitAsTheExtendedRoundingSplitsThem) {
  constexpr int64_t perDay = 86400000;
  constexpr double limit = 2958465 + 2.0;  // past it a serial is no date at all
  // Computes the expected split on its own and compares DateOf, TimeOf and DateToQDate with it.
  const auto expect = [&](TDateTime v) {
    // This test comes before the rounding because llround has no defined result for NaN, infinity
    // or a product too large for 64 bits.
    const bool finite = std::isfinite(v) && std::fabs(v) <= limit;
    const int64_t total = finite ? std::llround(static_cast<long double>(v) * perDay) : 0;
    // Integer division cuts towards zero, so -1.25 gives day -1, and the absolute remainder below
    // gives the forward time of 0.25.
    const int64_t days = total / perDay;
    // The bound is narrower than limit: 2958466 is still rounded but is not a valid date.
    const bool valid = finite && days >= -693593 && days <= 2958465;
    // Outside the calendar the date is the plain truncated serial and the time is 0.
    const TDateTime date = valid ? static_cast<TDateTime>(days) : std::trunc(v);
    const TDateTime time = valid ? static_cast<TDateTime>(std::llabs(total) % perDay) / perDay : 0;
    const TDateTime gotDate = DateOf(v);
    // Comparing bytes tells 0.0 from -0.0, so DateOf(-0.0) must return a positive zero. It also
    // lets a NaN match, which == would refuse. Seventeen digits identify the failing double
    // exactly.
    EXPECT_EQ(std::memcmp(&gotDate, &date, sizeof date), 0) << std::setprecision(17) << v << " " << gotDate;
    EXPECT_EQ(TimeOf(v), time) << std::setprecision(17) << v;
    EXPECT_EQ(DateToQDate(v).isValid(), valid) << std::setprecision(17) << v;
  };
  std::vector<TDateTime> values = {0.0,
                                   -0.0,
                                   std::numeric_limits<double>::denorm_min(),
                                   -std::numeric_limits<double>::denorm_min(),
                                   std::numeric_limits<double>::min(),
                                   std::numeric_limits<double>::max(),
                                   std::numeric_limits<double>::infinity(),
                                   -std::numeric_limits<double>::infinity(),
                                   std::nan("")};
  // The list brackets both ends of the calendar and the cut-off in limit. At 9.0e15 a double can
  // no longer hold a half, so the offsets added below vanish or round away.
  const double wholes[] = {1, 2, 45296, 45351, 693593, 693594, 2958465, 2958466, limit, limit + 1, 9.0e15, 1.0e300};
  for (const double w : wholes)
    for (const double sign : {1.0, -1.0}) {
      const double k = sign * w;
      // The day's end: the last millisecond's half either side of it.
      const double halfMs = 0.5 / perDay;
      // Each point is tried with the next double below and above it, because a shortcut in the
      // split would first go wrong by one bit at a rounding edge.
      for (const double x : {k, k + 0.5, k - 0.5, k + halfMs, k - halfMs, k + 1 - halfMs, k - 1 + halfMs})
        for (const double y : {x, std::nextafter(x, -INFINITY), std::nextafter(x, INFINITY)}) values.push_back(y);
    }
  // Seeded serials over the whole range: whole days and times of day.
  std::mt19937_64 rng(89);
  // The range reaches a few days past both ends of the calendar, so invalid days are drawn as
  // well.
  std::uniform_int_distribution<int64_t> day(-693600, 2958470);
  std::uniform_int_distribution<int64_t> ms(0, perDay - 1);
  for (int i = 0; i < 20000; ++i) {
    const auto d = static_cast<double>(day(rng));
    values.push_back(d);
    values.push_back(d + static_cast<double>(ms(rng)) / perDay);
    // Lands halfway between two milliseconds, where the rounding direction matters. For a negative
    // day the added fraction moves the serial towards zero.
    values.push_back(d + (static_cast<double>(ms(rng)) + 0.5) / perDay);
  }
  for (const TDateTime v : values) expect(v);
}

// Only hours, minutes and seconds decide whether a date-time shows its time.
TEST(Dates, DateTimeShowsTimeFromOneSecond) {
  // Even 999 ms does not bring the time into view, and it is not rounded up to a second. The rows
  // before day 0 check that the time is taken from the forward-running fraction there too.
  struct {
    const char* Name;
    TDateTime Value;
    const char* Expected;
  } cases[] = {
      {"midnight", EncodeDateTime(2024, 3, 6, 0, 0, 0, 0), "2024/03/06"},
      {"1 ms", EncodeDateTime(2024, 3, 6, 0, 0, 0, 1), "2024/03/06"},
      {"999 ms", EncodeDateTime(2024, 3, 6, 0, 0, 0, 999), "2024/03/06"},
      {"1 s", EncodeDateTime(2024, 3, 6, 0, 0, 1, 0), "2024/03/06 00:00:01"},
      {"noon and 1 ms", EncodeDateTime(2024, 3, 6, 12, 0, 0, 1), "2024/03/06 12:00:00"},
      {"before day 0, 1 ms", EncodeDateTime(1899, 12, 29, 0, 0, 0, 1), "1899/12/29"},
      {"before day 0, 1 s", EncodeDateTime(1899, 12, 29, 0, 0, 1, 0), "1899/12/29 00:00:01"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DateTimeToStr(c.Value), QString::fromUtf8(c.Expected)) << c.Name;
    // The "c" format and DateTimeToStr have to stay in step.
    EXPECT_EQ(FormatDateTime("c", c.Value), QString::fromUtf8(c.Expected)) << c.Name;
  }
}

TEST(Dates, FormatTexts) {
  const TDateTime t = EncodeDateTime(2024, 3, 6, 13, 5, 9, 45);
  // A single letter prints without padding and a double one pads to two digits. "m" means the
  // month unless it follows an hour, where it means minutes. An am/pm mark switches the hour to
  // the 12-hour clock and prints as the format spells it, so "A/P" gives "P". Quoted text is
  // copied as it stands, and letters that are no format code pass through.
  struct {
    const char* Fmt;
    const char* Expected;
  } cases[] = {
      {"yyyy/mm/dd", "2024/03/06"},
      {"YYYY/MM/DD", "2024/03/06"},
      {"yy/mm/dd", "24/03/06"},
      {"yy/m/d", "24/3/6"},
      {"yy/m/d hh:nn", "24/3/6 13:05"},
      {"yy/m/d　hh:nn", "24/3/6　13:05"},
      {"hh:nn:ss", "13:05:09"},
      {"hh:mm", "13:05"},  // minutes right after an hour
      {"h:n:s", "13:5:9"},
      {"hh:nn:ss.zzz", "13:05:09.045"},
      {"yyyy/mm", "2024/03"},
      {"yyyy 年 m 月", "2024 年 3 月"},
      {"yyyy 年", "2024 年"},
      {"yyyy/m/d ～ ", "2024/3/6 ～ "},
      {"m/d", "3/6"},
      {"ddd dddd", "水 水曜日"},
      {"mmm", "3月"},
      {"h:nn am/pm", "1:05 pm"},
      {"h:nn A/P", "1:05 P"},
      {"'dd' \"mm\" dd", "dd mm 06"},
      {"c", "2024/03/06 13:05:09"},
      {"ddddd", "2024/03/06"},
      {"tt", "13:05:09"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatDateTime(QString::fromUtf8(c.Fmt), t), QString::fromUtf8(c.Expected)) << c.Fmt;
  EXPECT_EQ(DateToStr(t), "2024/03/06");
  EXPECT_EQ(TimeToStr(t), "13:05:09");
  EXPECT_EQ(DateTimeToStr(DateOf(t)), "2024/03/06");
  // Serial 0 prints as a real date here, while DateStrOrBlank turns it into an empty text.
  EXPECT_EQ(FormatDateTime("yyyy/mm/dd hh:nn:ss", 0), "1899/12/30 00:00:00");
}

TEST(Dates, ReadingTexts) {
  // Surrounding spaces are ignored, but a trailing letter, a dash or a missing day refuses the
  // whole text. The century is added by the number of digits typed, not by value: "24" is 2024
  // while "0024" stays the year 24.
  struct {
    const char* Text;
    int Y, M, D;  // Y = 0: refused
  } dates[] = {
      {"2024/01/05", 2024, 1, 5}, {" 2024/1/5 ", 2024, 1, 5}, {"24/01/05", 2024, 1, 5}, {"49/12/31", 2049, 12, 31},
      {"50/01/01", 1950, 1, 1},   {"0024/01/05", 24, 1, 5},   {"2023/02/29", 0, 0, 0},  {"2024/13/01", 0, 0, 0},
      {"abc", 0, 0, 0},           {"2024/01/05x", 0, 0, 0},   {"2024-01-05", 0, 0, 0},  {"", 0, 0, 0},
      {"12345/1/1", 0, 0, 0},     {"2024/01/", 0, 0, 0},
  };
  for (const auto& c : dates) {
    TDateTime v = -1;
    const bool ok = TryStrToDate(QString::fromUtf8(c.Text), v);
    EXPECT_EQ(ok, c.Y != 0) << c.Text;
    if (c.Y) EXPECT_EQ(DateToQDate(v), QDate(c.Y, c.M, c.D)) << c.Text;
  }
  // Month and day alone: the current year.
  EXPECT_EQ(YearOf(StrToDate("3/4")), QDate::currentDate().year());
  // The three readers differ in how they fail: this one throws, the Def form returns its default,
  // and the Try form returns false.
  EXPECT_THROW(StrToDate("x"), Exception);
  EXPECT_EQ(StrToDateDef("x", 7), 7);

  EXPECT_EQ(StrToTime("10:30"), EncodeTime(10, 30, 0));
  EXPECT_EQ(StrToTime("10:30:15.5"), EncodeTime(10, 30, 15, 500));
  EXPECT_EQ(StrToTime("1:05 PM"), EncodeTime(13, 5, 0));
  // 12 AM is midnight, so the hour counts as 0.
  EXPECT_EQ(StrToTime("12:00 AM"), 0);
  TDateTime v = 0;
  EXPECT_FALSE(TryStrToTime("24:00", v));
  // An hour alone is not a time; minutes are required.
  EXPECT_FALSE(TryStrToTime("10", v));
  EXPECT_EQ(StrToDateTime("2024/01/05 10:30:15"), EncodeDateTime(2024, 1, 5, 10, 30, 15));
  EXPECT_EQ(StrToDateTime("2024/01/05"), EncodeDate(2024, 1, 5));
  // Without a date part the result is the bare fraction, which lies on day 0.
  EXPECT_EQ(StrToDateTime("10:30"), EncodeTime(10, 30, 0));
  EXPECT_FALSE(TryStrToDateTime("2024/01/05 xx", v));
  // What FormatDateTime writes reads back.
  const TDateTime t = EncodeDateTime(2031, 7, 9, 8, 7, 6);
  // Exact equality requires the parser to build the same double from the fields as EncodeDateTime
  // did.
  EXPECT_EQ(StrToDateTime(FormatDateTime("yyyy/mm/dd hh:nn:ss", t)), t);
}
