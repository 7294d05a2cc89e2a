/*
 * Maps a trade code to its settlement rule, its amounts and the entry cells it locks. The
 * functions keep no state and test codes through CodeIn. SettleOf computes the settlement from the
 * fee, and FeeFromSettle reverses that for four codes.
 */
#include "trading/TradeCodes.h"

#include <cstring>

QChar TradeCodeOf(const QString& text) {
  if (text.size() != 1) return {};
  return text.at(0).toUpper();
}

bool CodeIn(QChar code, const char* set) {
  // strchr would find the null character at the set's end, and the cast would cut U+0141 down to
  // 'A'.
  if (code.isNull() || code.unicode() > 0x7F || code == QLatin1Char(' ')) return false;
  return std::strchr(set, static_cast<char>(code.unicode())) != nullptr;
}

bool IsTradeCode(QChar code) { return CodeIn(code, kTradeCodes); }

TSettleRule SettleRuleOf(QChar code) {
  if (CodeIn(code, "157C")) return TSettleRule::Out;
  if (CodeIn(code, "268F")) return TSettleRule::In;
  if (CodeIn(code, "34")) return TSettleRule::FeeOnly;
  if (CodeIn(code, "AD")) return TSettleRule::Zero;
  if (CodeIn(code, "BE")) return TSettleRule::Entered;
  return TSettleRule::None;
}

// Amount 1000 and fee 50 settle as -1050 (Out), 950 (In) or -50 (FeeOnly).
Currency SettleOf(QChar code, Currency amount, Currency fee, Currency entered) {
  switch (SettleRuleOf(code)) {
    case TSettleRule::Out:
      return -(amount + fee);
    case TSettleRule::In:
      return amount - fee;
    case TSettleRule::FeeOnly:
      return -fee;
    case TSettleRule::Entered:
      return entered;
    case TSettleRule::Zero:
    case TSettleRule::None:
      break;
  }
  return Currency(0);
}

bool FeeFromSettle(QChar code, Currency amount, Currency settle, Currency& fee) {
  if (CodeIn(code, "1C")) {
    // A settlement of -1050 on 1000 gives 50; -990 gives a negative fee, -10.
    fee = -(settle + amount);
    return true;
  }
  if (CodeIn(code, "2F")) {
    fee = amount - settle;
    return true;
  }
  return false;
}

TTradeLocks TradeLocksOf(QChar code) {
  TTradeLocks l;
  if (!IsTradeCode(code)) return l;  // everything locked
  const bool cashOnly = CodeIn(code, kCashOnlyCodes);
  l.Stock = cashOnly;
  l.Quantity = cashOnly;
  // Code 4 leaves stock, quantity, fee and note open.
  l.UnitPrice = cashOnly || code == QLatin1Char('4');
  l.Amount = CodeIn(code, "4ADCF");
  l.Fee = CodeIn(code, "AD");
  l.Settle = CodeIn(code, "34AD");
  l.Note = false;
  return l;
}
