/*
 * Checks the text-level date helpers that sit on top of the day serials from Dates.h. ConvDate
 * picks a conversion by a mode string and adjusts it by an option string; the other helpers turn
 * serials into texts, compare weeks and months, and step over non-business days. Unreadable input
 * gives an empty text, a zero or today's date, depending on the call.
 */
#include "components/numbers/DateTexts.h"

#include <gtest/gtest.h>

#include "components/numbers/Dates.h"

namespace {
// Drops the century from "yyyy/mm/dd", so 2024/01/05 becomes 24/01/05, the form the Auto mode
// returns.
QString TodayYy() { return DateToStr(Today()).mid(2); }
}  // namespace

TEST(DateTexts, ConversionModes) {
  // Two-digit years up to 49 fall in the 2000s and from 50 in the 1900s. Auto forces each field
  // into range: 24/13/40 gets month 12 and then day 31, and an unreadable month counts as 1. An
  // unknown mode gives an empty text.
  struct {
    const char *Mode, *Option, *Src, *Expected;
  } cases[] = {
      {"Yy/Mm/Dd→YyyyMmDd", "", "49/12/31", "20491231"},
      {"Yy/Mm/Dd→YyyyMmDd", "", "50/01/01", "19500101"},
      {"Yyyy/Mm/Dd→Yy/Mm/Dd", "", "2024/01/05", "24/01/05"},
      {"YyyyMmDd→Yy/Mm/Dd", "", "20240105", "24/01/05"},
      {"Yy/Mm/Dd→YyMmDd", "", "24/01/05", "240105"},
      {"Yy/Mm/Dd→Mm/Dd/Yyyy", "", "24/01/05", "01/05/2024"},
      {"Yyyy/Mm/Dd→Mm/Dd/Yyyy", "", "2024/01/05", "01/05/2024"},
      {"Yy/Mm/Dd→Yyyy/Mm/Dd", "", "24/01/05", "2024/01/05"},
      {"Yy/Mm/Dd→Yyyy/Mm/Dd", "", "23/02/31", "2023/02/31"},  // copied, not checked
      {"Yy/Mm/Dd→Yyyy/Mm/Dd", "Auto", "23/02/31", "2023/02/28"},
      {"Yy/Mm/Dd→Yyyy/Mm/Dd", "Auto", "24/02/31", "2024/02/29"},
      {"Yy/Mm/Dd→Yyyy/Mm/Dd", "Auto", "24/13/40", "2024/12/31"},
      {"Yy/Mm/Dd→Yyyy/Mm/Dd", "Auto", "24/00/00", "2024/01/01"},
      {"Yy/Mm/Dd→Yyyy/Mm/Dd", "Auto", "24/ 4/31", "2024/04/30"},
      {"Yy/Mm/Dd→Yyyy/Mm/Dd", "Auto", "99/xx/15", "1999/01/15"},
      {"Yy/Mm/Dd－Auto", "SpaceOk", "  /  /  ", "  /  /  "},
      {"Yy/Mm/Dd－Auto", "", "00/01/01", "00/01/01"},
      {"Yy/Mm/Dd－Auto", "", "23/02/31", "23/02/28"},
      {"Yy/Mm/Dd→曜日", "", "24/01/05", "金"},
      {"Yy/Mm/Dd→曜日", "", "2024/01/07", "日"},
      {"Yy/Mm/Dd→曜日", "", "xx", ""},
      {"Init", "", "", ""},
      {"Unknown", "", "24/01/05", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ConvDate(QString::fromUtf8(c.Mode), QString::fromUtf8(c.Option), QString::fromUtf8(c.Src)),
              QString::fromUtf8(c.Expected))
        << c.Mode << " " << c.Src;
  // An empty or unreadable date becomes today.
  const QString autoMode = QString::fromUtf8("Yy/Mm/Dd－Auto");
  EXPECT_EQ(ConvDate(autoMode, "", "  /  /  "), TodayYy());
  // SpaceOk is what keeps a blank date blank in the table above; another option does not stop the
  // replacement by today.
  EXPECT_EQ(ConvDate(autoMode, "Other", "  /  /  "), TodayYy());
  EXPECT_EQ(ConvDate(autoMode, "", ""), TodayYy());
  EXPECT_EQ(ConvDate(QString::fromUtf8("Date→Yy/Mm/Dd"), "", ""), TodayYy());
}

TEST(DateTexts, DatesAndWeekdays) {
  const TDateTime fri = EncodeDate(2024, 1, 5);
  EXPECT_EQ(YmdStrToDate("24/1/5"), fri);
  EXPECT_EQ(YmdStrToDate("2024/01/05"), fri);
  EXPECT_EQ(YmdStrToDate("junk"), 0);
  EXPECT_EQ(DateStrOrBlank(0), "");
  // The half day is noon, which must not show up in the text.
  EXPECT_EQ(DateStrOrBlank(fri + 0.5), "2024/01/05");
  EXPECT_EQ(DateStrYmd(fri), "2024/01/05");
  const char* mondayFirst[] = {"月", "火", "水", "木", "金", "土", "日"};
  // 1 January 2024 is a Monday, so index i of the table matches monday + i, and both weekday
  // functions must agree on it.
  const TDateTime monday = EncodeDate(2024, 1, 1);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(WeekDayStr(monday + i), QString::fromUtf8(mondayFirst[i]));
    EXPECT_EQ(WeekDayStrSun(monday + i), QString::fromUtf8(mondayFirst[i]));
  }
  // Weeks run from Monday to Sunday, and late on Sunday still belongs to the week that began on
  // the 1st.
  EXPECT_TRUE(SameWeek(monday, EncodeDate(2024, 1, 7) + 0.9));
  EXPECT_FALSE(SameWeek(EncodeDate(2024, 1, 7), EncodeDate(2024, 1, 8)));
  EXPECT_TRUE(SameWeek(EncodeDate(2024, 12, 30), EncodeDate(2025, 1, 3)));  // across a year end
  EXPECT_FALSE(SameWeek(EncodeDate(2023, 12, 31), monday));
  EXPECT_TRUE(SameMonth(EncodeDate(2024, 2, 1), EncodeDate(2024, 2, 29)));
  EXPECT_FALSE(SameMonth(EncodeDate(2024, 2, 1), EncodeDate(2023, 2, 1)));
}

TEST(DateTexts, BusinessDays) {
  // Offset 0 keeps a business day and otherwise falls back to the one before. Weekends and 31
  // December to 2 January do not count.
  struct {
    int Y, M, D, Offset;
    int EY, EM, ED;
  } cases[] = {
      {2022, 12, 30, 1, 2023, 1, 3},  // Friday: skips 31 Dec, the weekend, 1 and 2 Jan
      {2024, 1, 6, 0, 2024, 1, 5},    // Saturday: the Friday before
      {2024, 1, 8, -1, 2024, 1, 5},   // Monday: the business day before
      {2023, 1, 2, 0, 2022, 12, 30},  // a holiday Monday: back across the year end
      {2024, 1, 4, 1, 2024, 1, 5},    // Thursday: Friday
      {2024, 1, 5, 1, 2024, 1, 8},    // Friday: Monday
      {2024, 12, 30, 1, 2025, 1, 3},  // Monday before the holidays: Friday 3 Jan
      {2024, 1, 5, 0, 2024, 1, 5},
  };
  // The added 0.75 is 18:00; the result must be a whole day.
  for (const auto& c : cases)
    EXPECT_EQ(NextBusinessDay(EncodeDate(c.Y, c.M, c.D) + 0.75, c.Offset), EncodeDate(c.EY, c.EM, c.ED))
        << c.Y << "/" << c.M << "/" << c.D << " " << c.Offset;
  EXPECT_EQ(NextBusinessDay(std::nan(""), 1), 0);
}

TEST(DateTexts, SecondsOfTheDay) {
  EXPECT_EQ(IntToSec(3661), EncodeTime(1, 1, 1));
  // 86399 is the last second of a day. Values outside 0 to 86399 give 0 instead of running into
  // another day.
  EXPECT_EQ(IntToSec(86399), EncodeTime(23, 59, 59));
  EXPECT_EQ(IntToSec(0), 0);
  EXPECT_EQ(IntToSec(86400), 0);
  EXPECT_EQ(IntToSec(-1), 0);
}
