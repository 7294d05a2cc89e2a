#pragma once
// Small numeric routines around the money type: divisions that answer a
// default instead of failing, increments, choices and swaps, the three
// rounding rules, and statistics over series of money values.
//
// Errors are the standard arithmetic exceptions: std::range_error when an
// integer result leaves 32 bits, std::domain_error for an invalid operation
// (zero by zero), std::overflow_error when money leaves its range.
// Everything here is stateless and may run on any thread.

#include <QChar>
#include <QVariant>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/Currency.h"

// --- divisions ---------------------------------------------------------

// A / B as money (four decimals, ties to even); 0 when B is 0.
Currency DivCurr(int a, int b);
// A / B truncated; 0 when B is 0.
int DivInt(int a, int b);
// Num / Den rounded to an integer, ties to even; 0 when Den is 0.
// Throws std::range_error when the quotient does not fit 32 bits.
int DivRound(Currency num, Currency den);
// Num / Den as money; Dflt when Den is 0; a short beep and Dflt when the
// quotient cannot be money.
Currency DivCurrDef(double num, double den, double dflt);
// The same for money operands, exact: the quotient rounds once. Inline for
// the common case (the indicator families divide so several times a bar):
// a scaled dividend that fits 64 bits gives a quotient that does too (it is
// never -2^63, which is no multiple of the scale); the rest goes the long way.
Currency DivCurrDefWide(Currency num, Currency den, Currency dflt);
inline Currency DivCurrDef(Currency num, Currency den, Currency dflt) {
  if (den.Raw() == 0) return dflt;
  int64_t n = 0;
  if (!__builtin_mul_overflow(num.Raw(), Currency::Scale, &n)) [[likely]]
    return Currency::FromRaw(Currency::DivRoundEven64(n, den.Raw()));
  return DivCurrDefWide(num, den, dflt);
}
// Num / Den as money; 0 when Den is 0; a short beep and 0 on failure.
Currency DivCurrDbl(double num, int den);
// Q = A div B, R = A mod B. Throws std::domain_error when B is 0.
void DivModU(uint32_t a, uint32_t b, uint32_t& q, uint32_t& r);
// Milliseconds to whole minutes, ties to even (90,000 gives 2).
int MsToMin(uint32_t ms);
long double Sqrt_(long double x);  // 0 unless X > 0

// --- small helpers -----------------------------------------------------

void IncCurr(Currency& x, Currency y);
void DecCurr(Currency& x, Currency y);
void IncDbl(double& x, double y);
QVariant IfThenVar(bool cond, const QVariant& a, const QVariant& b);
// The chosen value as an integer (a fraction rounds to even); 0 when it
// is no number.
int IfThenVarInt(bool cond, const QVariant& a, const QVariant& b);
Currency IfThenCurr(bool cond, Currency a, Currency b);
int ChooseInt(bool cond, int a, int b);
void SwapChar(QChar& a, QChar& b);
void SwapDbl(double& a, double& b);
// Exchange A and B; with Order only when A > B, so that A <= B afterwards.
void SwapInt(int& a, int& b, bool order);
void SwapCurr(Currency& a, Currency& b, bool order);
// Min when Value < Min, else Max when Value > Max, else Value (Min wins
// when Min > Max).
Currency EnsureRangeCurr(Currency value, Currency min, Currency max);

// --- rounding ----------------------------------------------------------

// X to Digits decimals, an exact half away from zero (as the binary value
// holds it: the double 2.675 lies slightly below and gives 2.67). Digits < 0 gives 0.
long double Round_(long double x, int digits);
// X truncated to a multiple of 10^Exp.
long double TruncToPow10(long double x, int exp);
// The fraction rule of the trading record's currency conversion. Mode 0
// "切捨て" truncates, 2 "切上げ" rounds up (towards plus infinity), 1
// "四捨五入" and any other mode rounds half away from zero on the exact
// value. Throws std::range_error outside 32 bits.
int RoundCurrMode(int mode, Currency v);

// --- statistics (sums accumulated in money, four decimals) --------------

// Population standard deviation. Throws std::domain_error for no values.
Currency StdDevCurr(std::span<const Currency> values);
// Slope of the least-squares line through (1, v0), (2, v1), ... 0 for no
// values; throws std::domain_error for one value.
Currency RegSlopeCurr(std::span<const Currency> values);
// Pearson correlation; 0 for arrays of different or no length, or without
// spread.
Currency CorrelDbl(const std::vector<double>& x, const std::vector<double>& y);
// Exponentially weighted correlation with smoothing factor Alpha.
Currency EwCorrelCurr(std::span<const Currency> a, std::span<const Currency> b, Currency alpha);
// The value held to Lo..Hi (Lo wins when Lo > Hi).
Currency ClampCurr(Currency value, Currency lo, Currency hi);
// Exponential average: starts at the first value and folds in each further
// one as Alpha x value + (1 - Alpha) x average; 0 for no values.
Currency EmaCurr(std::span<const Currency> values, Currency alpha);
// Probability of ruin in percent (0..100); 0 on any arithmetic failure.
Currency RiskOfRuin(Currency capital, Currency winRatePct, Currency avgWin, Currency avgLoss);
