#pragma once
// The reply of the chart interface's daily bars (JSON), read by plain text
// search for its keys as the interface has always been read: the seven bar
// arrays, the first split event and the first trading day.

#include <QByteArray>
#include <cstdint>
#include <vector>

#include "platform/Currency.h"

struct TChartBar {
  int Dt = 0;  // day serial
  Currency St, Hi, Lo, Ed, Dk, Ch;
};

struct TChartReply {
  // DetectSplit was asked and the first split event falls within the window.
  bool SplitInWindow = false;
  // The first trading day's Unix seconds as sent (with a split only).
  QByteArray FirstTradeDate;
  // The bars to write, in reply order: a date after day 0 and a close above
  // 0 and below 1,000,000,000. Empty when an array is missing or empty or the
  // arrays differ in length, and when a split was found.
  std::vector<TChartBar> Bars;
};

// StartDay and EndDay (day serials, both included) bound the split test.
TChartReply ParseChartReply(const QByteArray& Text, bool DetectSplit, int StartDay, int EndDay);

// The whole day of a Unix time: 25,569 + Seconds / 86,400, no time-zone shift.
int UnixDay(int64_t Seconds);
// Unix seconds of 00:00 of a day taken as UTC.
int64_t DayUnix(int Day);
