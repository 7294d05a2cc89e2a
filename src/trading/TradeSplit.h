#pragma once
// The split adjustment of the trading record: after a split, a reverse split
// or a capital change every stored line of one stock is rescaled by the
// ratio "1,000 old shares become N new shares". Quantities follow the ratio,
// unit prices are recomputed from the unchanged amounts; cash lines (no
// quantity), amounts, fees and settlements never change.

#include <QString>

#include "platform/Currency.h"

class TClientDataSet;

// The old side of the ratio: 1,000 shares at 1,000.
constexpr int SplitOldSu = 1000;
inline const Currency SplitOldTa = Currency(1000);

// The new unit price for a new quantity (1,000,000 / quantity to two
// decimals, half away from zero); 0 for a quantity of 0 or less.
Currency SplitPriceOf(int newSu);
// The new quantity for a new unit price (1,000,000 / price to the nearest
// whole share); 0 for a price of 0 or less.
int SplitQuantityOf(Currency newTa);
// The pair is accepted when both are above 0 and new quantity x new price
// lies within 10 of 1,000 x 1,000.
bool SplitRatioAccepted(int newSu, Currency newTa);

// The quantity of a line after the split: NewSu x Su / 1000, halves to even.
int SplitQuantity(int su, int newSu);

// Rescales every line of stock Cd (every account, dust bin included) with a
// quantity above 0. All lines or none: the new values are computed first and
// written afterwards; a failure while writing puts back the lines already
// written and throws again. The record's order and filter are kept. Answers
// the lines changed.
int AdjustSplit(TClientDataSet& trading, const QString& cd, int newSu);
