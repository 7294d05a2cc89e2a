#include "datastore/market/MarketClock.h"

#include <mutex>

#include "components/numbers/Dates.h"

namespace {
std::mutex ClockMutex;
TClockSource ClockSource;  // guarded by ClockMutex
constexpr int JapanOffsetSecs = 9 * 3600;
}  // namespace

void SetMarketClock(TClockSource source) {
  std::lock_guard lock(ClockMutex);
  ClockSource = std::move(source);
}

TDateTime ToJapanTime(const QDateTime& instant) {
  // A UTC date-time moved by nine hours carries Japan's wall-clock fields.
  return QDateTimeToDateTime(instant.toUTC().addSecs(JapanOffsetSecs));
}

TDateTime JapanNow() {
  TClockSource source;
  {
    std::lock_guard lock(ClockMutex);
    source = ClockSource;
  }
  return ToJapanTime(source ? source() : QDateTime::currentDateTimeUtc());
}

TDateTime JapanToday() { return DateOf(JapanNow()); }
