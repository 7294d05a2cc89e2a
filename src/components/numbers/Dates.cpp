/*
 * Works on dates held as a floating-point count of days from 1899-12-30, with the time of day as
 * the fraction, and converts them to and from fields, Qt types and texts. StampOf is the common
 * way to read a serial: it rounds to the millisecond and marks values out of range. Combine joins
 * a day and a time again. TDateFormatter writes texts and TScanner reads them, both by the shared
 * FormatSettings, so a change there affects later calls in both directions. On bad input the Try
 * functions return false and leave the result alone, while EncodeDate, EncodeTime and the plain
 * StrTo functions throw.
 */
#include "components/numbers/Dates.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "platform/Exception.h"
#include "platform/FormatSettings.h"

namespace {

constexpr int64_t MSecsPerDay = 86400000;
constexpr int64_t JulianDayOfZero = 2415019;  // 1899-12-30
// Day serials of 0001-01-01 and 9999-12-31.
constexpr int64_t MinSerial = -693593;
constexpr int64_t MaxSerial = 2958465;

// A serial split into whole days and milliseconds of the day, rounded to the
// millisecond (which may carry into the next day).
struct TStamp {
  int64_t Days = 0;
  // Runs forwards from midnight, 0 to 86399999, also when Days is negative.
  int Ms = 0;
  bool Valid = false;
};

TStamp StampOf(TDateTime value) {
  TStamp s;
  // This coarse limit keeps NaN, infinities and huge values away from the integer casts. The exact
  // limit is tested after rounding, because rounding can carry into another day.
  if (!std::isfinite(value) || std::fabs(value) > MaxSerial + 2.0) return s;
  // A whole day (the key of every daily, weekly and monthly bar) takes the
  // integer path: its milliseconds, below 2^49, are exact in both types, and
  // rounding an exact integer leaves it. Only times of day need the product
  // in extended precision and its rounding, halves away from zero.
  const auto whole = static_cast<int64_t>(value);
  const int64_t total = static_cast<TDateTime>(whole) == value
                            ? whole * MSecsPerDay
                            : std::llround(static_cast<long double>(value) * MSecsPerDay);
  // -10.75 gives -928800000 ms, which splits into day -10 and 64800000 ms, that is 18:00. Near
  // zero, -0.25 and 0.25 both mean 06:00 of day 0.
  s.Days = total / MSecsPerDay;  // towards zero: the fraction is the time either side of day 0
  s.Ms = static_cast<int>(std::llabs(total) % MSecsPerDay);
  s.Valid = s.Days >= MinSerial && s.Days <= MaxSerial;
  return s;
}

QDate DateOfDays(int64_t days) { return QDate::fromJulianDay(days + JulianDayOfZero); }

// Before day 0 the fraction grows away from zero, so the time is subtracted: day -10 at 18:00 is
// -10.75.
TDateTime Combine(TDateTime date, TDateTime time) { return date >= 0 ? date + time : date - time; }

const char16_t* const ShortDayNames[] = {u"日", u"月", u"火", u"水", u"木", u"金", u"土"};
const char16_t* const LongDayNames[] = {u"日曜日", u"月曜日", u"火曜日", u"水曜日", u"木曜日", u"金曜日", u"土曜日"};

// The width is a minimum: 5 at width 2 gives "05", and 12 at width 1 stays "12".
QString Pad(int v, int width) { return QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0')); }

// --- formatting -----------------------------------------------------------

class TDateFormatter {
 public:
  // An invalid value leaves the member defaults, so it prints as 1899-12-30, 00:00.
  explicit TDateFormatter(TDateTime value) {
    const TStamp s = StampOf(value);
    if (s.Valid) {
      const QDate d = DateOfDays(s.Days);
      Year = d.year();
      Month = d.month();
      Day = d.day();
      // Qt counts Monday 1 to Sunday 7; the remainder moves Sunday to 0, where the name tables
      // begin.
      Dow = d.dayOfWeek() % 7;  // 0 Sunday
      Hour = s.Ms / 3600000;
      Min = s.Ms / 60000 % 60;
      Sec = s.Ms / 1000 % 60;
      MSec = s.Ms % 1000;
    }
  }

  // Walks the format once and handles a run of the same letter as one token. Tokens that stand for
  // a whole configured format call Run again with depth 1, where such tokens write nothing; a
  // configured format that contains "c" therefore cannot recurse without end.
  QString Run(const QString& fmt, int depth = 0) {
    QString out;
    const QString upper = fmt.toUpper();
    // Looked up before the walk, because an hour in front of the AM/PM mark must already be
    // written on the 12-hour clock.
    const bool ampm = upper.contains(QLatin1String("AM/PM")) || upper.contains(QLatin1String("A/P")) ||
                      upper.contains(QLatin1String("AMPM"));
    QChar last;
    qsizetype i = 0;
    const qsizetype n = fmt.size();
    auto count = [&](QChar c) {
      qsizetype k = i;
      while (k < n && fmt[k].toUpper() == c) ++k;
      return static_cast<int>(k - i);
    };
    while (i < n) {
      const QChar c = fmt[i];
      QChar tok = c.toUpper();
      if (tok >= u'A' && tok <= u'Z') {
        // "m" means minutes when the letter token before it was an hour. Separators do not touch
        // last, so in "yyyy/mm/dd hh:mm" the first "mm" is the month and the second the minutes.
        if (tok == u'M' && last == u'H') tok = u'N';
        last = tok;
      }
      if (c == u'"' || c == u'\'') {
        const qsizetype end = fmt.indexOf(c, i + 1);
        // An unclosed quote takes the rest of the format as literal text.
        const qsizetype stop = end < 0 ? n : end;
        out += fmt.mid(i + 1, stop - i - 1);
        i = stop + 1;
        continue;
      }
      if (tok == u'A' && ampm) {
        if (upper.mid(i, 5) == QLatin1String("AM/PM")) {
          // The mark is copied from the format, so "am/pm" writes small letters and "AM/PM"
          // capitals.
          out += Hour < 12 ? fmt.mid(i, 2) : fmt.mid(i + 3, 2);
          i += 5;
          continue;
        }
        if (upper.mid(i, 3) == QLatin1String("A/P")) {
          out += Hour < 12 ? fmt.mid(i, 1) : fmt.mid(i + 2, 1);
          i += 3;
          continue;
        }
        if (upper.mid(i, 4) == QLatin1String("AMPM")) {
          out += Hour < 12 ? QStringLiteral("午前") : QStringLiteral("午後");
          i += 4;
          continue;
        }
      }
      // For minutes written as "m", tok has become "N" while the text still holds "m". Counting
      // tok there would give 0 and the walk would stand still.
      const QChar raw = c.toUpper();
      int k = 1;
      switch (tok.unicode()) {
        case u'Y':
          k = count(u'Y');
          // For 2024, "y" and "yy" write "24" and longer runs write "2024".
          out += k <= 2 ? Pad(Year % 100, 2) : Pad(Year, 4);
          break;
        case u'M':
          k = count(u'M');
          if (k <= 2)
            out += Pad(Month, k);
          else
            out += QString::number(Month) + QStringLiteral("月");
          break;
        case u'N':
          k = count(raw);  // "m" after an hour, or "n"
          out += Pad(Min, std::min(k, 2));
          break;
        // One or two letters write the day number, three and four the weekday name, five the short
        // date format and six or more the long one.
        case u'D':
          k = count(u'D');
          if (k <= 2)
            out += Pad(Day, k);
          else if (k == 3)
            out += QString::fromUtf16(ShortDayNames[Dow]);
          else if (k == 4)
            out += QString::fromUtf16(LongDayNames[Dow]);
          else if (depth == 0)
            out += Run(k == 5 ? FormatSettings().ShortDateFormat : FormatSettings().LongDateFormat, 1);
          break;
        case u'H': {
          k = count(u'H');
          int h = Hour;
          if (ampm) {
            // Hour 0 becomes 12 and hour 13 becomes 1.
            h %= 12;
            if (h == 0) h = 12;
          }
          out += Pad(h, std::min(k, 2));
          break;
        }
        case u'S':
          k = count(u'S');
          out += Pad(Sec, std::min(k, 2));
          break;
        case u'Z':
          k = count(u'Z');
          // 5 ms is "5" for "z" and "zz" but "005" for "zzz".
          out += Pad(MSec, k >= 3 ? 3 : 1);
          break;
        case u'T':
          k = count(u'T');
          if (depth == 0) out += Run(k == 1 ? FormatSettings().ShortTimeFormat : FormatSettings().LongTimeFormat, 1);
          break;
        case u'C':
          if (depth == 0) {
            out += Run(FormatSettings().ShortDateFormat, 1);
            // Milliseconds alone do not make a time worth showing.
            if (Hour || Min || Sec) out += u' ' + Run(FormatSettings().LongTimeFormat, 1);
          }
          break;
        case u'/':
          out += FormatSettings().DateSeparator;
          break;
        case u':':
          out += FormatSettings().TimeSeparator;
          break;
        default:
          out += c;
      }
      i += k;
    }
    return out;
  }

 private:
  // The fields of day 0, a Saturday.
  int Year = 1899, Month = 12, Day = 30, Dow = 6;
  int Hour = 0, Min = 0, Sec = 0, MSec = 0;
};

// --- parsing --------------------------------------------------------------

class TScanner {
 public:
  explicit TScanner(const QString& text) : S(text) {}

  // Control characters count as blanks here too. The reading steps start with this, so "2024/ 1/
  // 5" parses like "2024/1/5".
  void Blanks() {
    while (P < S.size() && S[P].unicode() <= 32) ++P;
  }
  bool AtEnd() {
    Blanks();
    return P >= S.size();
  }
  bool Char(QChar c) {
    Blanks();
    if (P < S.size() && S[P] == c) {
      ++P;
      return true;
    }
    return false;
  }
  // Up to MaxDigits decimal digits; Digits tells how many were read.
  bool Number(int& value, int& digits, int maxDigits = 4) {
    Blanks();
    value = 0;
    digits = 0;
    while (P < S.size() && S[P] >= u'0' && S[P] <= u'9') {
      // One digit too many is a failure, not the end of the number, so "20240105" is not read as
      // the year 2024. P stays inside the digits, and the callers set it back.
      if (++digits > maxDigits) return false;
      value = value * 10 + (S[P].unicode() - u'0');
      ++P;
    }
    return digits > 0;
  }
  bool Word(const QString& w) {
    Blanks();
    if (S.mid(P, w.size()).compare(w, Qt::CaseInsensitive) == 0) {
      P += w.size();
      return true;
    }
    return false;
  }

  // Reads year/month/day, or month/day in the current year. Text after the date is left for the
  // caller to judge.
  bool Date(TDateTime& value) {
    const qsizetype start = P;
    int a = 0, b = 0, c = 0, da = 0, db = 0, dc = 0;
    const QChar sep = FormatSettings().DateSeparator;
    if (!Number(a, da) || !Char(sep) || !Number(b, db)) return Fail(start);
    int y = 0, m = 0, d = 0;
    const qsizetype afterTwo = P;
    // When no third number follows, P returns to just behind the second one. A separator left
    // there, as in "1/5/", then makes the caller's AtEnd test fail.
    if (Char(sep) && Number(c, dc)) {
      // The number of digits decides, not the value: "24" is 2024 but "0024" is the year 24.
      y = da <= 2 ? ExpandTwoDigitYear(a) : a;
      m = b;
      d = c;
    } else {
      P = afterTwo;
      y = QDate::currentDate().year();
      m = a;
      d = b;
    }
    if (!TryEncodeDate(y, m, d, value)) return Fail(start);
    return true;
  }

  // Hour and minute are required, seconds and milliseconds optional. Once a second separator has
  // been read, though, the seconds must follow, so "10:20:" fails.
  bool Time(TDateTime& value) {
    const qsizetype start = P;
    int h = 0, n = 0, s = 0, z = 0, dig = 0;
    const QChar sep = FormatSettings().TimeSeparator;
    if (!Number(h, dig, 2) || !Char(sep) || !Number(n, dig, 2)) return Fail(start);
    if (Char(sep)) {
      if (!Number(s, dig, 2)) return Fail(start);
      if (Char(u'.')) {
        // The digits are a decimal fraction of a second and are scaled to three places: ".5"
        // becomes 500 and ".05" becomes 50.
        if (!Number(z, dig, 3)) return Fail(start);
        while (dig++ < 3) z *= 10;
      }
    }
    int pm = -1;
    if (Word(QStringLiteral("AM")) || Word(QStringLiteral("午前")))
      pm = 0;
    else if (Word(QStringLiteral("PM")) || Word(QStringLiteral("午後")))
      pm = 1;
    // With a mark the hour must be 1 to 12. 12 AM becomes 0, 12 PM stays 12 and 1 PM becomes 13.
    if (pm >= 0) {
      if (h < 1 || h > 12) return Fail(start);
      h = h % 12 + (pm ? 12 : 0);
    }
    if (!TryEncodeTime(h, n, s, z, value)) return Fail(start);
    return true;
  }

 private:
  // Puts the scanner back where the attempt began, so that TryStrToDateTime can try a time after a
  // date has failed.
  bool Fail(qsizetype start) {
    P = start;
    return false;
  }
  // A reference, so the text must outlive the scanner.
  const QString& S;
  qsizetype P = 0;
};

[[noreturn]] void ThrowBadDate(const QString& text) {
  throw Exception(QStringLiteral("'%1' は正しい日付ではありません").arg(text));
}

}  // namespace

// --- Qt types --------------------------------------------------------------

QDate DateToQDate(TDateTime value) {
  const TStamp s = StampOf(value);
  return s.Valid ? DateOfDays(s.Days) : QDate();
}

QTime TimeToQTime(TDateTime value) {
  const TStamp s = StampOf(value);
  return s.Valid ? QTime::fromMSecsSinceStartOfDay(s.Ms) : QTime();
}

QDateTime DateTimeToQDateTime(TDateTime value) {
  const TStamp s = StampOf(value);
  if (!s.Valid) return {};
  return QDateTime(DateOfDays(s.Days), QTime::fromMSecsSinceStartOfDay(s.Ms));
}

TDateTime QDateToDate(const QDate& date) {
  // The 0 returned here is also the serial of 1899-12-30; a caller that must tell the two apart
  // has to test the date first.
  if (!date.isValid() || date.year() < 1 || date.year() > 9999) return 0;
  return static_cast<TDateTime>(date.toJulianDay() - JulianDayOfZero);
}

TDateTime QTimeToTime(const QTime& time) {
  if (!time.isValid()) return 0;
  return static_cast<TDateTime>(time.msecsSinceStartOfDay()) / MSecsPerDay;
}

TDateTime QDateTimeToDateTime(const QDateTime& value) {
  if (!value.isValid()) return 0;
  return Combine(QDateToDate(value.date()), QTimeToTime(value.time()));
}

// --- fields --------------------------------------------------------------

bool IsValidDate(int year, int month, int day) {
  // The month is tested before DaysInAMonth is asked, which gives 0 for a month outside 1 to 12.
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInAMonth(year, month);
}

int DaysInAMonth(int year, int month) {
  if (month < 1 || month > 12) return 0;
  return QDate(year, month, 1).daysInMonth();
}

bool TryEncodeDate(int year, int month, int day, TDateTime& value) {
  // The value keeps its old content on failure, which callers rely on when they try several dates
  // in turn.
  if (!IsValidDate(year, month, day)) return false;
  value = QDateToDate(QDate(year, month, day));
  return true;
}

TDateTime EncodeDate(int year, int month, int day) {
  TDateTime v = 0;
  if (!TryEncodeDate(year, month, day, v))
    throw Exception(QStringLiteral("日付 %1/%2/%3 は存在しません").arg(year).arg(month).arg(day));
  return v;
}

void DecodeDate(TDateTime value, int& year, int& month, int& day) {
  const QDate d = DateToQDate(value);
  year = d.isValid() ? d.year() : 0;
  month = d.isValid() ? d.month() : 0;
  day = d.isValid() ? d.day() : 0;
}

bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& value) {
  if (hour < 0 || hour > 23 || min < 0 || min > 59 || sec < 0 || sec > 59 || msec < 0 || msec > 999) return false;
  // The largest sum, 23:59:59.999, is 86399999 ms and fits an int.
  value = static_cast<TDateTime>(((hour * 60 + min) * 60 + sec) * 1000 + msec) / MSecsPerDay;
  return true;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec) {
  TDateTime v = 0;
  if (!TryEncodeTime(hour, min, sec, msec, v))
    throw Exception(QStringLiteral("時刻 %1:%2:%3 は存在しません").arg(hour).arg(min).arg(sec));
  return v;
}

void DecodeTime(TDateTime value, int& hour, int& min, int& sec, int& msec) {
  const TStamp s = StampOf(value);
  const int ms = s.Valid ? s.Ms : 0;
  hour = ms / 3600000;
  min = ms / 60000 % 60;
  sec = ms / 1000 % 60;
  msec = ms % 1000;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec) {
  return Combine(EncodeDate(year, month, day), EncodeTime(hour, min, sec, msec));
}

void DecodeDateTime(TDateTime value, int& year, int& month, int& day, int& hour, int& min, int& sec, int& msec) {
  DecodeDate(value, year, month, day);
  DecodeTime(value, hour, min, sec, msec);
}

TDateTime DateOf(TDateTime value) {
  const TStamp s = StampOf(value);
  // Days comes from the rounded stamp, so a time less than half a millisecond before midnight
  // counts as the next day. A value out of range is just cut to its whole part.
  return s.Valid ? static_cast<TDateTime>(s.Days) : std::trunc(value);
}

TDateTime TimeOf(TDateTime value) {
  const TStamp s = StampOf(value);
  // The result is not negative even before day 0: -10.75 gives 0.75.
  return s.Valid ? static_cast<TDateTime>(s.Ms) / MSecsPerDay : 0;
}

int YearOf(TDateTime value) { return DateToQDate(value).year(); }
int MonthOf(TDateTime value) { return DateToQDate(value).month(); }
int DayOf(TDateTime value) { return DateToQDate(value).day(); }
// Qt numbers weeks by ISO 8601, so the first days of January can belong to the last week of the
// old year: 2021-01-01 is in week 53.
int WeekOf(TDateTime value) { return DateToQDate(value).weekNumber(); }

int DayOfWeek(TDateTime value) {
  const QDate d = DateToQDate(value);
  // Sunday is 1 and Saturday 7, unlike DayOfTheWeek, where Monday is 1 and Sunday 7. Both give 0
  // for an invalid value.
  return d.isValid() ? d.dayOfWeek() % 7 + 1 : 0;
}

int DayOfTheWeek(TDateTime value) {
  const QDate d = DateToQDate(value);
  return d.isValid() ? d.dayOfWeek() : 0;
}

// Keeps the time of day. Because the day is cut, steps do not always undo each other: 2024-01-31
// plus one month is 02-29, and one month back from there is 01-29. A result outside the years 1 to
// 9999 returns the value unchanged.
TDateTime IncMonth(TDateTime value, int months) {
  const QDate d = DateToQDate(value);
  if (!d.isValid()) return value;
  const QDate moved = d.addMonths(months);  // cuts the day to the month's end
  if (!moved.isValid() || moved.year() < 1 || moved.year() > 9999) return value;
  return Combine(QDateToDate(moved), TimeOf(value));
}

namespace {
// The distance in days between the calendar moments of two serials, to the
// millisecond. Before day 0 a serial is not a plain number (-10.75 is day -10
// at 18:00), so both ends become milliseconds on one forward-running scale.
long double SpanDays(TDateTime a, TDateTime b) {
  const TStamp sa = StampOf(a), sb = StampOf(b);
  // An invalid end gives 0, the same as two equal moments.
  if (!sa.Valid || !sb.Valid) return 0;
  const int64_t ma = sa.Days * MSecsPerDay + sa.Ms;
  const int64_t mb = sb.Days * MSecsPerDay + sb.Ms;
  return static_cast<long double>(std::llabs(ma - mb)) / MSecsPerDay;
}
}  // namespace

// Counts full 24-hour spans in either direction, not changes of date: from 18:00 to 06:00 the next
// morning is 0 days.
int DaysBetween(TDateTime a, TDateTime b) { return static_cast<int>(SpanDays(a, b)); }
int WeeksBetween(TDateTime a, TDateTime b) { return static_cast<int>(SpanDays(a, b) / 7); }
// Uses an average month of 365.25 / 12 days, not the calendar. 1 January to 1 February is 31 days
// and gives 1, while 1 February to 1 March 2024 is 29 days and gives 0.
int MonthsBetween(TDateTime a, TDateTime b) { return static_cast<int>(SpanDays(a, b) / 30.4375L); }

TDateTime Now() { return QDateTimeToDateTime(QDateTime::currentDateTime()); }
TDateTime Today() { return QDateToDate(QDate::currentDate()); }

// --- texts ---------------------------------------------------------------

QString FormatDateTime(const QString& format, TDateTime value) { return TDateFormatter(value).Run(format); }

QString DateToStr(TDateTime value) { return FormatDateTime(FormatSettings().ShortDateFormat, value); }
QString TimeToStr(TDateTime value) { return FormatDateTime(FormatSettings().LongTimeFormat, value); }
// The "c" format leaves the time out when hour, minute and second are all 0.
QString DateTimeToStr(TDateTime value) { return FormatDateTime(QStringLiteral("c"), value); }

bool TryStrToDate(const QString& text, TDateTime& value) {
  TScanner sc(text);
  TDateTime v = 0;
  // The whole text must be used up; blanks around the date are accepted, other trailing text is
  // not.
  if (!sc.Date(v) || !sc.AtEnd()) return false;
  value = v;
  return true;
}

TDateTime StrToDate(const QString& text) {
  TDateTime v = 0;
  if (!TryStrToDate(text, v)) ThrowBadDate(text);
  return v;
}

TDateTime StrToDateDef(const QString& text, TDateTime def) {
  TDateTime v = 0;
  return TryStrToDate(text, v) ? v : def;
}

bool TryStrToTime(const QString& text, TDateTime& value) {
  TScanner sc(text);
  TDateTime v = 0;
  if (!sc.Time(v) || !sc.AtEnd()) return false;
  value = v;
  return true;
}

TDateTime StrToTime(const QString& text) {
  TDateTime v = 0;
  if (!TryStrToTime(text, v)) throw Exception(QStringLiteral("'%1' は正しい時刻ではありません").arg(text));
  return v;
}

bool TryStrToDateTime(const QString& text, TDateTime& value) {
  TScanner sc(text);
  TDateTime d = 0, t = 0;
  // A date may stand alone or be followed by a time. If no date can be read, the whole text must
  // be a time, which then lies on day 0.
  if (sc.Date(d)) {
    if (!sc.AtEnd() && (!sc.Time(t) || !sc.AtEnd())) return false;
    value = Combine(d, t);
    return true;
  }
  if (!sc.Time(t) || !sc.AtEnd()) return false;
  value = t;
  return true;
}

TDateTime StrToDateTime(const QString& text) {
  TDateTime v = 0;
  if (!TryStrToDateTime(text, v)) ThrowBadDate(text);
  return v;
}

int ExpandTwoDigitYear(int year) {
  // Years outside 0 to 99 pass unchanged. Inside, 49 becomes 2049 and 50 becomes 1950.
  if (year < 0 || year > 99) return year;
  return year < 50 ? 2000 + year : 1900 + year;
}
