#pragma once
// The reply of the chart interface's one-minute bars (JSON), read by plain
// text search for its six arrays, and the minute stamps of the minute files.

#include <QByteArray>
#include <cstdint>
#include <vector>

#include "platform/Currency.h"
#include "platform/DateTime.h"

struct TMinuteBar {
  TDateTime Dt = 0;  // Japan date-time of the minute (a minute stamp)
  Currency St, Hi, Lo, Ed, Dk;
};

// Five days of minutes need 7,200 bars; a longer reply is refused whole.
inline constexpr int MaxMinuteBars = 7211;

// The bars of a reply in reply order; a null price reads as 0. Empty when
// an array is missing or empty, the six differ in length, or they hold more
// than MaxMinuteBars items. A bar whose time cannot be read is left out.
std::vector<TMinuteBar> ParseMinuteReply(const QByteArray& Text);

// The minute stamp of Day and a time of day in minutes: every writer of a
// minute file builds its stamps this way, so a minute always has the same
// value and rows are found by it.
TDateTime MinuteStamp(int Day, int Minutes);
// The minute stamp of Unix seconds in Japan time (UTC + 9 hours).
TDateTime JapanMinuteOfUnix(int64_t Seconds);
// The minute a stamp falls in, counted from day 0 (for comparisons).
int64_t MinuteKey(TDateTime Dt);
