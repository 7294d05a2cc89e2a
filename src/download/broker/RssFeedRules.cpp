/*
 * Decides from the session times and the clock when the feed starts or stops by itself; missing
 * times forbid a start but, on an allowed weekday, demand a stop.
 */
#include "download/broker/RssFeedRules.h"

#include <QTime>

#include "components/numbers/Dates.h"

bool FunPaused = false;

namespace {

// Seconds of the day of an "hh:nn" text; -1 when it is none.
int FeedSeconds(const QString& text) {
  const QTime t = QTime::fromString(text.trimmed(), QStringLiteral("H:mm"));
  return t.isValid() ? t.msecsSinceStartOfDay() / 1000 : -1;
}

int FeedNowSeconds(TDateTime now) { return TimeToQTime(now).msecsSinceStartOfDay() / 1000; }

int FeedWeekday(TDateTime now) { return DateToQDate(now).dayOfWeek(); }  // 1 Monday .. 7 Sunday

}  // namespace

bool InRssAutoTime(int kind, const TRssSessionTimes& times, TDateTime now) {
  if (kind != 1 && kind != 4) return false;
  const int t1 = FeedSeconds(times.T1), t2 = FeedSeconds(times.T2), t3 = FeedSeconds(times.T3);
  int t4 = FeedSeconds(times.T4);
  // Shifted only when set, since -1 plus a day would pass as a valid time. A 6:00 close becomes
  // 108000, beyond any clock value of the day.
  if (t4 > 0 && kind == 4) t4 += 24 * 3600;
  if (FeedWeekday(now) > 5 || t1 <= 0 || t2 <= 0 || t3 <= 0 || t4 <= 0) return false;
  const int n = FeedNowSeconds(now);
  return (n >= t1 - 600 && n < t2) || (n >= t3 - 600 && n < t4);
}

bool InRssStopTime(int kind, const TRssSessionTimes& times, TDateTime now) {
  if (kind != 1 && kind != 4) return false;
  const int lastDay = kind == 1 ? 5 : 6;
  if (FeedWeekday(now) > lastDay) return false;
  const int c1 = FeedSeconds(times.T2), c2 = FeedSeconds(times.T4);
  if (c1 <= 0 || c2 <= 0) return true;
  const int n = FeedNowSeconds(now);
  // A T2 of 11:30 gives 11:40:00 to 12:00:00, both ends included.
  return (n >= c1 + 600 && n <= c1 + 1800) || (n >= c2 + 600 && n <= c2 + 1800);
}
