#pragma once
// The split and merge correction of a stock's stored prices: after a split
// or a reverse split every bar from the start of the data up to an end day
// is rescaled, so that the history before the event compares with the
// prices after it. The change is stated as 1,000 shares at 1,000 becoming a
// new quantity at a new unit price; prices follow the unit price, volumes
// and margin balances the quantity.
//
// The minute, daily, weekly and monthly files are copied to their backups
// first; a run that raises puts all four back and deletes the backups, a
// run that ends deletes them. The weekly and monthly files are rebuilt from
// the corrected daily file.

#include <QString>
#include <functional>

#include "platform/Currency.h"

class TClientDataSet;
class TWebDmF;

// The fixed old side of the change: 1,000 shares at a unit price of 1,000.
inline constexpr int KBConvOldSu = 1000;
inline const Currency KBConvOldTa = Currency(1000);

// The amount OldSu x OldTa (1,000,000).
Currency KBConvAmount();
// The new unit price for a new quantity: Amount / quantity to four
// decimals; 0 for a quantity of 0 or less.
Currency KBConvPriceOf(int newSu);
// The new quantity for a new unit price: Amount / price to the nearest
// whole number (halves to even); 0 for a price of 0 or less.
int KBConvQuantityOf(Currency newTa);
// Both above 0 and new quantity x new unit price, taken to a whole number
// (halves to even), equal to the amount.
bool KBConvPairAccepted(int newSu, Currency newTa);

// The factors: prices x P (new / old unit price), volumes x Q (new / old
// quantity), each to four decimals; 0 when the old side is 0.
struct TKBConvFactors {
  Currency P, Q;
};
TKBConvFactors KBConvFactors(int oldSu, Currency oldTa, int newSu, Currency newTa);

// Rescales the rows of an open price dataset (ordered by Dt) from the first
// one while its day is not after EndDay: St, Hi, Lo, Ed, Ch x P; Dk, Uz, Kz,
// Uzz, Kzz x Q; Sb and Txt stay. Answers the rows rewritten.
int RescaleKBRows(TClientDataSet& cds, int endDay, const TKBConvFactors& f);

struct TKBConvResult {
  int MinuteCount = 0;
  int DayCount = 0;
  bool MinuteOk = false;   // rows of the minute file were corrected
  bool DayOk = false;      // rows of the daily file were corrected and the week and month rebuilt
  bool NoDayFile = false;  // the daily part was asked for and the stock has no daily file
  QString Error;           // the failure's message; the four files are then as they were
  bool Ok() const { return MinuteOk || DayOk; }
};

// The whole correction of Code up to EndDay. Estimate: the volume estimate
// of the unfinished week and month. Step, when set, is called before each
// file is written ("f", "d", "w", "m"): a test raises there to see the
// files put back. Never throws.
TKBConvResult RunKBConv(TWebDmF& dm, const QString& code, int endDay, const TKBConvFactors& f, bool minute, bool day,
                        bool estimate, const std::function<void(const QString& ext)>& step = {});
