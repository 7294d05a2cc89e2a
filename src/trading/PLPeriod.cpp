/*
 * Turns an item of the period combo into a first and a last day, both inclusive. The position in
 * the list returned by PLPeriodItems is the item number PLPeriod expects, so the two must keep the
 * same order. Dates are worked out as QDate and handed back as day serials; an unknown item leaves
 * start and end untouched.
 */
#include "trading/PLPeriod.h"

#include <QDate>

namespace {

const QDate PeriodDayZero(1899, 12, 30);
QDate PeriodDate(int serial) { return PeriodDayZero.addDays(serial); }
int PeriodSerial(const QDate& d) { return static_cast<int>(PeriodDayZero.daysTo(d)); }

// N whole months ending with the month a week ahead.
void Years(int n, int today, int& start, int& end) {
  // With today 28 May 2024 and n = 1, the week ahead falls in June, so the period runs from 1 July
  // 2023 to 30 June 2024.
  const QDate ahead = PeriodDate(today).addDays(7);
  end = PeriodSerial(QDate(ahead.year(), ahead.month(), ahead.daysInMonth()));
  const QDate back = ahead.addYears(-n);
  start = PeriodSerial(QDate(back.year(), back.month(), 1).addMonths(1));
}

}  // namespace

QStringList PLPeriodItems() {
  return {QStringLiteral("+：任意期間"), QStringLiteral("0：全期間"), QStringLiteral("1：１年間"),
          QStringLiteral("2：２年間"),   QStringLiteral("3：３年間"), QStringLiteral("4：４年間"),
          QStringLiteral("5：５年間"),   QStringLiteral("A：本年度"), QStringLiteral("B：前年度"),
          QStringLiteral("C：３年前"),   QStringLiteral("D：４年前"), QStringLiteral("E：５年前")};
}

bool PLPeriod(int item, const TPLPeriodInput& in, int& start, int& end) {
  if (item >= 2 && item <= 6) {
    Years(item - 1, in.Today, start, end);
    return true;
  }
  if (item >= 7 && item <= 11) {
    const int year = PeriodDate(in.Today).year() - (item - 7);
    start = PeriodSerial(QDate(year, 1, 1));
    end = PeriodSerial(QDate(year, 12, 31));
    return true;
  }
  if (item == 0 || item == 1) {
    // The one-year period is only the fallback for dates that are zero. Later assignments win, so
    // for item 0 a stored date overrides a trade date.
    Years(1, in.Today, start, end);
    if (in.FirstDt > 0) {
      start = in.FirstDt;
      if (item == 0 && in.LastDt > 0) end = in.LastDt;
    }
    if (item == 0) {
      if (in.PlStartDt > 0) start = in.PlStartDt;
      if (in.PlEndDt > 0) end = in.PlEndDt;
    }
    return true;
  }
  return false;
}
