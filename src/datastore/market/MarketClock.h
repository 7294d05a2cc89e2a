#pragma once
// "Now" for the market rules: Japan time (UTC+9, no daylight saving) whatever
// the machine's time zone, read through one clock that tests can replace.

#include <QDateTime>
#include <functional>

#include "platform/DateTime.h"

// The current instant (any time spec; it is converted to UTC).
using TClockSource = std::function<QDateTime()>;

// Replaces the clock; an empty function returns to the system clock. Set it
// before worker threads start; readers take a copy under a lock.
void SetMarketClock(TClockSource source);

// The current Japan date and time as a day serial, and its date.
TDateTime JapanNow();
TDateTime JapanToday();

// The Japan wall-clock time of an instant.
TDateTime ToJapanTime(const QDateTime& instant);
