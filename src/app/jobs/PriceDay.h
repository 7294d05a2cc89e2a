#pragma once
// The price day: which trading day's prices a price read at a given moment
// brings. Prices of a weekday are complete from the cut-off hour StartWebDt
// on; before it (and on a Sunday) the last complete day is the previous
// weekday. A Saturday counts as its own price day, so a Saturday start after
// a Friday-evening read reads once more. The start-up price read runs only
// when the price day has moved on since the last read.

#include "platform/DateTime.h"

// The price day (a whole day serial) of the moment At.
int LastTradeDate(TDateTime at, int startWebDt);

// True when no read was recorded (LastWebDt 0) or the price day of Now lies
// after the price day of LastWebDt.
bool PriceDayPassed(TDateTime lastWebDt, TDateTime now, int startWebDt);
