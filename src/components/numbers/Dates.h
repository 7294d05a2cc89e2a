#pragma once
// Day serials and date-times, and their conversions to and from Qt's date
// types, texts and calendar fields. This is the one place that knows the
// count: day 0 is 1899-12-30, the fraction is the time of day. Before day 0
// the whole part counts backwards and the fraction is still the time
// forwards (-1.25 is 1899-12-29 06:00).
//
// Times are taken to the millisecond, rounding; 23:59:59.9996 is the next
// day. Texts use the program's fixed formats: "yyyy/mm/dd" and "hh:nn:ss".
// Two-digit years read 00..49 as 2000..2049 and 50..99 as 1950..1999.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include "platform/DateTime.h"

// Qt's date types. A serial outside the years 1..9999 (or NaN) gives an
// invalid QDate/QDateTime; an invalid QDate or QDateTime gives 0.
QDate DateToQDate(TDateTime value);
QTime TimeToQTime(TDateTime value);
QDateTime DateTimeToQDateTime(TDateTime value);  // local wall-clock time
TDateTime QDateToDate(const QDate& date);
TDateTime QTimeToTime(const QTime& time);
TDateTime QDateTimeToDateTime(const QDateTime& value);  // its own wall-clock fields

// Fields. Encode throws Exception on an impossible date or time; the Try
// forms answer false instead. Decode of a serial outside the years 1..9999
// gives zeros.
bool IsValidDate(int year, int month, int day);
bool TryEncodeDate(int year, int month, int day, TDateTime& value);
TDateTime EncodeDate(int year, int month, int day);
void DecodeDate(TDateTime value, int& year, int& month, int& day);
bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& value);
TDateTime EncodeTime(int hour, int min, int sec, int msec = 0);
void DecodeTime(TDateTime value, int& hour, int& min, int& sec, int& msec);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec = 0);
void DecodeDateTime(TDateTime value, int& year, int& month, int& day, int& hour, int& min, int& sec, int& msec);

TDateTime DateOf(TDateTime value);  // the whole-day part
TDateTime TimeOf(TDateTime value);  // the time of day
int YearOf(TDateTime value);
int MonthOf(TDateTime value);
int DayOf(TDateTime value);
int WeekOf(TDateTime value);        // ISO week of the year, 1..53
int DayOfWeek(TDateTime value);     // 1 Sunday .. 7 Saturday
int DayOfTheWeek(TDateTime value);  // 1 Monday .. 7 Sunday
int DaysInAMonth(int year, int month);

// The same day Months months later (earlier when negative), the day cut to
// the end of a shorter month; the time of day is kept.
TDateTime IncMonth(TDateTime value, int months = 1);
// Whole periods between two date-times, whatever their order, measured
// between their calendar moments (so also across day 0): days, weeks of 7
// days, and months of 30.4375 days (the mean month).
int DaysBetween(TDateTime a, TDateTime b);
int WeeksBetween(TDateTime a, TDateTime b);
int MonthsBetween(TDateTime a, TDateTime b);

TDateTime Now();    // the machine's local date and time
TDateTime Today();  // its date

// Formats with the program's placeholders (letters in any case):
// y/yy two-digit year, yyy/yyyy four digits; m/mm month (minutes right after
// an hour), mmm/mmmm month name ("1月"); d/dd day, ddd/dddd weekday ("日",
// "日曜日"), ddddd/dddddd the short/long date; h/hh hour (12-hour with
// am/pm or a/p); n/nn minutes; s/ss seconds; z/zzz milliseconds; t/tt the
// short/long time; c the date and, when its hours, minutes or seconds are
// not all 0, the long time;
// "/" and ":" the separators; "..." and '...' literal; anything else as is.
QString FormatDateTime(const QString& format, TDateTime value);
QString DateToStr(TDateTime value);      // "yyyy/mm/dd"
QString TimeToStr(TDateTime value);      // "hh:nn:ss"
QString DateTimeToStr(TDateTime value);  // date, and the time unless below one second

// Texts: a date "y/m/d" (or "m/d" of the current year), a time
// "h:n[:s[.z]]" with an optional AM/PM, or a date followed by a time.
// Blanks around are ignored. Str* throw Exception on a bad text.
bool TryStrToDate(const QString& text, TDateTime& value);
TDateTime StrToDate(const QString& text);
TDateTime StrToDateDef(const QString& text, TDateTime def);
bool TryStrToTime(const QString& text, TDateTime& value);
TDateTime StrToTime(const QString& text);
bool TryStrToDateTime(const QString& text, TDateTime& value);
TDateTime StrToDateTime(const QString& text);

// The expanded year of a two-digit year (other years unchanged).
int ExpandTwoDigitYear(int year);
