#pragma once
// The dollar-yen conversion of loaded prices, shared by the chart window's
// chart and the thumbnail charts: which codes it applies to, the rate of a
// bar's day out of the "USDJPY=X" series, and the conversion of one bar.
// Stateless; any thread.

#include <QString>
#include <vector>

#include "platform/Currency.h"
#include "platform/DateTime.h"

class TClientDataSet;

// The code of the exchange-rate series.
QString RateSeriesCode();

// How a code is priced: 1 yen (market class 1, 4 or 11), 2 dollars (8 or 12),
// 0 neither (no conversion).
int PricedIn(const QString& code);

// One rate of the series: its day (a whole day serial) and the yen for a dollar.
struct TRateDay {
  TDateTime Day = 0;
  Currency Rate;
};
// Ascending by day.
using TRateDays = std::vector<TRateDay>;

// The rates of an open rate dataset, in its order (the caller indexes it by
// "Dt"); every record's date truncated to its day.
TRateDays ReadRateDays(TClientDataSet& cds);

// The rate of Dt's day, else the newest one before it; false when there is
// none (the series starts later) or it is not positive.
bool RateOfDay(const TRateDays& rates, TDateTime dt, Currency& rate);

// Converts one bar with Rate: yen-quoted (PricedIn 1) prices to dollars
// (÷ rate, 2 decimals) and the volume x rate; dollar-quoted (2) prices to
// yen (x rate, 1 decimal) and the volume ÷ rate. Halves round to even.
void ConvertBar(int pricedIn, Currency rate, Currency& st, Currency& hi, Currency& lo, Currency& ed, Currency& dk);
