/*
 * Does the record's money arithmetic: prices go through RoundHalfAway, whole yen through
 * RoundCurrMode, and amounts are a plain product.
 */
#include "trading/TradeMoney.h"

#include <stdexcept>

#include "components/numbers/MoneyMath.h"

Currency RoundHalfAway(Currency v, int digits) {
  if (digits >= 4) return v;
  if (digits < 0) digits = 0;
  int64_t step = 1;
  // Raw counts ten-thousandths, so 2.675 to two decimals is 26750 with step 100: quotient 267,
  // remainder 50, which reaches half a step and gives 2.68. A negative remainder moves the
  // quotient down instead, so -2.675 gives -2.68.
  for (int i = digits; i < 4; ++i) step *= 10;
  const int64_t raw = v.Raw();
  int64_t q = raw / step;
  const int64_t r = raw % step;
  if (r >= step / 2) ++q;
  if (r <= -step / 2) --q;
  // Only a value within half a step of the range's ends can leave it.
  int64_t out = 0;
  if (__builtin_mul_overflow(q, step, &out)) throw std::overflow_error("Currency overflow");
  return Currency::FromRaw(out);
}

Currency UnitPriceOf(Currency amount, int quantity) {
  if (quantity == 0) return Currency(0);
  return RoundHalfAway(amount / Currency(quantity), 2);
}

Currency YenUnitPrice(Currency local, Currency rate) { return RoundHalfAway(local * rate, 2); }

int ToYen(int mode, Currency local, Currency rate) { return RoundCurrMode(mode, local * rate); }

int WholeYen(Currency v) { return RoundCurrMode(1, v); }

Currency AmountOf(int quantity, Currency unitPrice) { return unitPrice * static_cast<int64_t>(quantity); }
