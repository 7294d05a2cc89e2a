#pragma once
// The money rules of the trading record: unit prices to two decimals, yen
// from local-currency values at a line's exchange rate, whole yen.
//
// Everything stays in the money type from the typed text to the file; a
// rounding to decimals works on the exact decimal value of the money type,
// never on a binary float (the float 2.675 lies below 2.675 and would round
// down). A yen result outside 32 bits throws std::range_error and a money
// result outside its range std::overflow_error, as the entry grid expects.

#include "platform/Currency.h"

// V to Digits decimals (0..4), an exact half away from zero.
Currency RoundHalfAway(Currency v, int digits);
// The unit price of Amount over Quantity: the money quotient (four decimals)
// rounded to two decimals half away from zero; 0 for a quantity of 0.
Currency UnitPriceOf(Currency amount, int quantity);
// The yen unit price of a local unit price at Rate: the money product
// rounded to two decimals half away from zero.
Currency YenUnitPrice(Currency local, Currency rate);
// The whole yen of a local value at Rate by the fraction rule Mode (0
// truncate, 1 half away from zero, 2 up).
int ToYen(int mode, Currency local, Currency rate);
// Whole yen of a domestic value, half away from zero.
int WholeYen(Currency v);
// Quantity x unit price as money.
Currency AmountOf(int quantity, Currency unitPrice);
