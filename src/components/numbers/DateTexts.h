#pragma once
// The program's named date conversions, weekday names and the business-day
// step. Date texts are "yyyy/mm/dd" (and "yy/mm/dd" in the user
// interface); positions in them count Shift_JIS bytes from 1. Two-digit
// years: 00..49 are 2000..2049, 50..99 are 1950..1999.

#include <QString>

#include "platform/DateTime.h"

// Converts by Mode:
//   "Init"                   fixes the program's date and time formats; ""
//   "Date→Yy/Mm/Dd"          today as "yy/mm/dd"
//   "Yyyy/Mm/Dd→Yy/Mm/Dd"    "2024/01/05" -> "24/01/05"
//   "YyyyMmDd→Yy/Mm/Dd"      "20240105" -> "24/01/05"
//   "Yy/Mm/Dd→YyyyMmDd"      "24/01/05" -> "20240105"
//   "Yy/Mm/Dd→YyMmDd"        "24/01/05" -> "240105"
//   "Yy/Mm/Dd→Mm/Dd/Yyyy"    "24/01/05" -> "01/05/2024"
//   "Yyyy/Mm/Dd→Mm/Dd/Yyyy"  "2024/01/05" -> "01/05/2024"
//   "Yy/Mm/Dd→Yyyy/Mm/Dd"    "24/01/05" -> "2024/01/05"; with Option
//                            "Auto" a repaired date ("23/02/31" ->
//                            "2023/02/28")
//   "Yy/Mm/Dd－Auto"          a repaired "yy/mm/dd"; an empty or unreadable
//                            date gives today; with Option "SpaceOk" the
//                            blank mask text "  /  /  " stays
//   "Yy/Mm/Dd→曜日"           the weekday kanji of the date ("" when it is
//                            no date)
// and "" for any other mode. Only the repairing modes check the date; the
// others copy characters by position.
QString ConvDate(const QString& mode, const QString& option, const QString& src);

// A text longer than 8 bytes read as a date, a shorter one as "yy/mm/dd";
// 0 when it is no date.
TDateTime YmdStrToDate(const QString& src);
QString DateStrOrBlank(TDateTime d);       // "yyyy/mm/dd", or "" for 0
QString DateStrYmd(TDateTime d);           // "yyyy/mm/dd"
QString WeekDayStr(TDateTime d);           // "月" .. "日"
QString WeekDayStrSun(TDateTime d);        // the same kanji, by a Sunday-first table
bool SameWeek(TDateTime a, TDateTime b);   // weeks begin on Monday
bool SameMonth(TDateTime a, TDateTime b);  // the same calendar month

// A business day (Monday to Friday except 31 December, 1 and 2 January):
// Offset 0 gives the last one on or before D, -1 the one before D, 1 the
// next after D. The step goes forwards for Offset > 0, else backwards,
// trying at most seven days from D + Offset; D's own day when all fail.
int NextBusinessDay(TDateTime d, int offset);

// The time of day Sec seconds after midnight; 0 for Sec outside one day.
TDateTime IntToSec(int sec);
