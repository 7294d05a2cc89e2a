#pragma once
// The fourteen trade-type codes of the trading record: which of them keep a
// stock and a quantity, need a unit price or an amount, how each one's
// account settlement follows from its amount and fee, and which cells of an
// entry row each one opens.
//
// A code is one upper-case character; a blank or any other character is "no
// code" (QChar()). Everything here is a plain function of the code.

#include <QChar>
#include <QString>

#include "platform/Currency.h"

// The valid codes, in the order of the trade-kind master.
inline constexpr char kTradeCodes[] = "12345678ABCDEF";

// The code of a cell text: its single character upper-cased when the text is
// exactly one character, else QChar().
QChar TradeCodeOf(const QString& text);
// Code is one of the fourteen.
bool IsTradeCode(QChar code);
// Code is one of the characters of Set (never for QChar()).
bool CodeIn(QChar code, const char* set);

// Codes whose lines keep a stock code and a quantity.
inline constexpr char kStockCodes[] = "1234ABCDEF";
// Codes whose amount is quantity x unit price.
inline constexpr char kPricedCodes[] = "123ABCDEF";
// Codes whose amount and settlement must not be 0.
inline constexpr char kCashCodes[] = "157C268F";
// Codes 5..8: cash-only lines.
inline constexpr char kCashOnlyCodes[] = "5678";

// How the settlement amount follows from amount and fee.
enum class TSettleRule {
  None,     // no code: 0
  Out,      // 1, 5, 7, C: -(amount + fee)
  In,       // 2, 6, 8, F: amount - fee
  FeeOnly,  // 3, 4: -fee
  Zero,     // A, D: fee and settlement 0
  Entered,  // B, E: typed (the realised profit or loss)
};
TSettleRule SettleRuleOf(QChar code);

// The settlement of a line of Code with Amount and Fee; Entered is kept for
// B and E. Throws std::overflow_error beyond the money range.
Currency SettleOf(QChar code, Currency amount, Currency fee, Currency entered);
// The fee back-derived from a typed settlement: 1 and C give -(settlement +
// amount), 2 and F amount - settlement. False (Fee untouched) for other codes.
bool FeeFromSettle(QChar code, Currency amount, Currency settle, Currency& fee);

// The cells a code locks on an entry row (true: locked, read-only).
struct TTradeLocks {
  bool Stock = true;
  bool Quantity = true;
  bool UnitPrice = true;
  bool Amount = true;
  bool Fee = true;
  bool Settle = true;
  bool Note = true;
};
TTradeLocks TradeLocksOf(QChar code);
