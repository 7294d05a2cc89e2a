#pragma once
// Price rules of the Japanese stock market: tick size and daily price-limit
// width by price band, rounding to 5 yen, and the shortening of long fund
// names. Prices are money values; results are whole yen. A band's lower
// bound belongs to the band.

#include <QString>

#include "platform/Currency.h"

// Ticks times the tick size at Price, in yen. Throws std::overflow_error
// when the product leaves the 32-bit range.
int GetTickValue(int ticks, Currency price);

// The daily price-limit width at Price, in yen.
int GetNehabaSeigen(Currency price);

// Price rounded to whole yen (a half to the even yen), then to a multiple of
// 5 (remainders 3 and 4 up, 1 and 2 down); 0 for a price of 0 or less.
// Throws std::out_of_range above the 32-bit range of whole yen.
int RoundTo5(Currency price);

// Whether a chart's free price entry takes decimals: the market classes
// whose prices carry them (foreign and fund classes), one index code aside.
bool PriceEntryHasDecimals(int sijoKbn, const QString& code);
// The up-down step of a price entry near Price: a cent up to 100 and a tenth
// up to 1,000 for prices with decimals, else the tick at Price.
Currency PriceEntryStep(bool decimals, Currency price);

// A fund name with the long words of list columns shortened, the
// replacements applied in order, every occurrence, ASCII letters in any case.
QString ShortenFundNam(const QString& name);
