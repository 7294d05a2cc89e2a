/*
 * Maps a moment to the day serial whose prices count for it, and compares two moments by that day.
 */
#include "app/jobs/PriceDay.h"

#include "components/numbers/Dates.h"

int LastTradeDate(TDateTime at, int startWebDt) {
  int day = static_cast<int>(DateOf(at));
  const int weekday = DayOfTheWeek(day);  // 1 Monday .. 7 Sunday
  int hour = 0, min = 0, sec = 0, msec = 0;
  DecodeTime(at, hour, min, sec, msec);
  if ((weekday <= 5 && hour < startWebDt) || weekday == 7) {
    // Monday 10:00 with cut-off 20 steps over Sunday and Saturday to Friday.
    do --day;
    while (DayOfTheWeek(day) >= 6);
  }
  return day;
}

bool PriceDayPassed(TDateTime lastWebDt, TDateTime now, int startWebDt) {
  if (lastWebDt == 0) return true;
  return LastTradeDate(lastWebDt, startWebDt) < LastTradeDate(now, startWebDt);
}
