/*
 * Converts date texts by named mode, gives weekday names and steps to business days. ConvDate
 * mostly cuts pieces out by byte position, while its repairing modes go through RepairedDate,
 * which reads the fields as numbers and returns a date that exists. YmdStrToDate widens a short
 * text through ConvDate before parsing it. Pieces cut from DateToStr results count on a short date
 * format with a four-digit year in front.
 */
#include "components/numbers/DateTexts.h"

#include <QStringList>
#include <cmath>

#include "components/LibDebug.h"
#include "components/numbers/Dates.h"
#include "components/numbers/NumberFormat.h"
#include "components/text/SjisText.h"
#include "platform/FormatSettings.h"
#include "platform/TextCodec.h"

namespace {

// The days that are no business days besides weekends.
const QString Holidays = QStringLiteral("12/31,01/01,01/02");

// A year that is no number reads as 0 and so becomes 2000.
int YearOfTwoDigits(const QString& src) { return ExpandTwoDigitYear(StrToIntDef(SjisCopy(src, 1, 2), 0)); }

// "yy/mm/dd" made a valid date: month and day pulled into range, then the
// day lowered until the date exists.
QString RepairedDate(const QString& src) {
  // "23/02/31" tries days 31, 30 and 29 before 2023/02/28 exists. Blank fields read as 0, so "  /
  // /  " becomes 2000/01/01.
  const int year = YearOfTwoDigits(src);
  int month = StrToIntDef(SjisCopy(src, 4, 2), 0);
  int day = StrToIntDef(SjisCopy(src, 7, 2), 0);
  month = month <= 0 ? 1 : (month > 12 ? 12 : month);
  day = day <= 0 ? 1 : (day >= 32 ? 31 : day);
  TDateTime d = 0;
  while (day > 1 && !TryEncodeDate(year, month, day, d)) --day;
  // The loop stops at day 1 without encoding it, so this call is needed for the first of a month.
  // It fails for a year out of range, such as a "-5" that the expansion leaves as it is.
  if (!TryEncodeDate(year, month, day, d)) return {};
  return DateToStr(d);
}

QString TodayYy() { return SjisCopy(DateToStr(Today()), 3, 8); }

const char16_t* const MondayFirst[] = {u"月", u"火", u"水", u"木", u"金", u"土", u"日"};
const char16_t* const SundayFirst[] = {u"日", u"月", u"火", u"水", u"木", u"金", u"土"};

}  // namespace

QString ConvDate(const QString& mode, const QString& option, const QString& src) {
  auto mid = [&](int pos, int count) { return SjisCopy(src, pos, count); };
  if (mode == QLatin1String("Init")) {
    FixProgramFormats();
    return {};
  }
  if (mode == QStringLiteral("Date→Yy/Mm/Dd")) return TodayYy();
  if (mode == QStringLiteral("Yyyy/Mm/Dd→Yy/Mm/Dd")) return mid(3, 8);
  if (mode == QStringLiteral("YyyyMmDd→Yy/Mm/Dd")) return mid(3, 2) + u'/' + mid(5, 2) + u'/' + mid(7, 2);
  if (mode == QStringLiteral("Yy/Mm/Dd→YyyyMmDd"))
    return QString::number(YearOfTwoDigits(src)).rightJustified(4) + mid(4, 2).rightJustified(2) +
           mid(7, 2).rightJustified(2);
  if (mode == QStringLiteral("Yy/Mm/Dd→YyMmDd")) return mid(1, 2) + mid(4, 2) + mid(7, 2);
  if (mode == QStringLiteral("Yy/Mm/Dd→Mm/Dd/Yyyy"))
    return mid(4, 5).rightJustified(5) + u'/' + QString::number(YearOfTwoDigits(src)).rightJustified(4);
  if (mode == QStringLiteral("Yyyy/Mm/Dd→Mm/Dd/Yyyy"))
    return mid(6, 5).rightJustified(5) + u'/' + QString::number(StrToIntDef(mid(1, 4), 0)).rightJustified(4);
  if (mode == QStringLiteral("Yy/Mm/Dd→Yyyy/Mm/Dd")) {
    if (option == QLatin1String("Auto")) return RepairedDate(src);
    // The piece from byte 3 brings its own leading "/".
    return QString::number(YearOfTwoDigits(src)).rightJustified(4) + mid(3, 6);
  }
  if (mode == QStringLiteral("Yy/Mm/Dd－Auto")) {
    // This test must precede the repair, which would turn the blank text into today's date.
    if (option == QLatin1String("SpaceOk") && src == QLatin1String("  /  /  ")) return src;
    const QString repaired = SjisCopy(RepairedDate(src), 3, 8);
    // Unreadable fields repair to 2000/01/01, so that result stands for "no date" unless the user
    // typed exactly this day.
    if (repaired == QLatin1String("00/01/01") && src != QLatin1String("00/01/01")) return TodayYy();
    return repaired;
  }
  if (mode == QStringLiteral("Yy/Mm/Dd→曜日")) {
    const TDateTime d = YmdStrToDate(src);
    return d == 0 ? QString() : WeekDayStrSun(d);
  }
  return {};
}

TDateTime YmdStrToDate(const QString& src) {
  if (SjisLength(src) > 8) return StrToDateDef(src, 0);
  return StrToDateDef(ConvDate(QStringLiteral("Yy/Mm/Dd→Yyyy/Mm/Dd"), QString(), src), 0);
}

QString DateStrOrBlank(TDateTime d) { return d == 0 ? QString() : FormatDateTime(QStringLiteral("YYYY/MM/DD"), d); }

QString DateStrYmd(TDateTime d) { return FormatDateTime(QStringLiteral("yyyy/mm/dd"), d); }

QString WeekDayStr(TDateTime d) {
  // 0 means no valid date and must not reach the table, where it would index -1.
  const int w = DayOfTheWeek(d);
  return w ? QString::fromUtf16(MondayFirst[w - 1]) : QString();
}

QString WeekDayStrSun(TDateTime d) {
  const int w = DayOfWeek(d);
  return w ? QString::fromUtf16(SundayFirst[w - 1]) : QString();
}

bool SameWeek(TDateTime a, TDateTime b) {
  // Both dates are taken back to their Monday: Friday 45296 less 4 and Sunday 45298 less 6 both
  // give 45292.
  return DateOf(a) - (DayOfTheWeek(a) - 1) == DateOf(b) - (DayOfTheWeek(b) - 1);
}

bool SameMonth(TDateTime a, TDateTime b) { return YearOf(a) == YearOf(b) && MonthOf(a) == MonthOf(b); }

int NextBusinessDay(TDateTime d, int offset) {
  const TDateTime whole = DateOf(d);
  // The negated comparison also catches NaN, and it keeps the cast to int in range.
  if (!(std::fabs(whole) <= 2958465)) return 0;  // no date at all
  const int day = static_cast<int>(whole);
  int n = day + offset;
  for (int tries = 0; tries < 7; ++tries) {
    // "/" in the format is replaced by the date separator setting, so the holiday match needs that
    // to be "/". From Friday 2024/01/05 with offset 1, Saturday and Sunday are refused and Monday
    // the 8th is returned.
    if (DayOfTheWeek(n) <= 5 && DayOfTheWeek(n) >= 1 && !Holidays.contains(FormatDateTime(QStringLiteral("mm/dd"), n)))
      return n;
    n += offset > 0 ? 1 : -1;
  }
  return day;
}

TDateTime IntToSec(int sec) {
  // 86400 would become hour 24, for which EncodeTime throws.
  if (sec < 0 || sec > 86399) {
    LibDebugMsg(QStringLiteral("IntToSec(pSec=%1").arg(sec));
    return 0;
  }
  return EncodeTime(sec / 3600, sec % 3600 / 60, sec % 60, 0);
}
