#pragma once
// The periods of the profit/loss page's period combo, as day serials.

#include <QStringList>

// The combo's items in order: "+：任意期間", "0：全期間", "1：１年間" ..
// "5：５年間", "A：本年度" .. "E：５年前".
QStringList PLPeriodItems();

struct TPLPeriodInput {
  int Today = 0;
  // The first and last trade dates of the record; 0 when it cannot be read.
  int FirstDt = 0, LastDt = 0;
  // The stored free period (0: not stored).
  int PlStartDt = 0, PlEndDt = 0;
};

// Start and End of item Item. n years end with the month of today + 7 days
// and start with the month after it n years back; "0：全期間" runs from the
// first trade to the end of that month; the free period from the first to the
// last trade, replaced by the stored dates that are set; a calendar year k
// years back runs from 1 January to 31 December. False for an unknown item.
bool PLPeriod(int item, const TPLPeriodInput& in, int& start, int& end);
