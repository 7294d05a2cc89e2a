#pragma once
// Number texts: the one number-format routine of the application, and the
// conversions between numbers and their plain decimal texts.
//
// Format texts ("pictures") work as in the program's files and dialogs:
// - up to three sections separated by ";": positive; negative; zero. An
//   empty negative or zero section falls back to the first one, which then
//   shows a negative value with a leading "-". The negative section itself
//   shows no sign (it writes its own). A value that rounds to zero at the
//   shown decimals takes the zero section when there is one.
// - "0" is a digit that is always shown, "#" a digit shown only when
//   significant; the integer part is never cut, extra digits go to the first
//   placeholder.
// - "." places the decimal point; at most as many decimals as placeholders
//   after it, trailing "#" decimals dropped when zero. Rounding is half away
//   from zero on the decimal value.
// - "," anywhere in a section turns on thousands separators.
// - "E+", "E-", "e+" or "e-" makes the section scientific: the value is
//   rounded to as many significant digits as there are placeholders before
//   the letter, the integer placeholders are filled and the power of ten
//   follows the letter ("0.00E+00" gives "1.25E-01" for 0.125). "+" writes
//   the exponent's sign always, "-" only when negative; up to four "0"
//   after the sign give the least number of exponent digits.
// - a value with more than 18 integer digits is written in the general
//   form ("1E18") unless the section is scientific.
// - text in "..." or '...' is copied as it stands; any other character
//   (blanks, "%", "‰", "σ", kanji ...) is copied too. "%" does not scale.
// - an empty format or empty first section gives the general form (as
//   FloatToStr).
// Floating values are taken at 15 significant digits, so a money value
// divided by 10,000 formats as the exact decimal it came from.

#include <QString>

#include "platform/Currency.h"

QString FormatFloat(const QString& format, double value);
QString FormatCurr(const QString& format, Currency value);

// General forms: shortest decimal text, no separators ("1234.5", "-0.0001",
// "1E20" beyond 15 integer digits).
QString FloatToStr(double value);
QString CurrToStr(Currency value);

// Plain decimal texts ("-12.5", "1e3"); blanks and control characters at
// either end are ignored; no thousands separators. A money text rounds to
// four decimals, an exact half to the even neighbour.
bool TryStrToCurr(const QString& text, Currency& value);
Currency StrToCurrDef(const QString& text, Currency def);
// Throws Exception ("'%s' is not a valid floating point value") on bad input.
Currency StrToCurr(const QString& text);

bool TryStrToFloat(const QString& text, double& value);
double StrToFloatDef(const QString& text, double def);
double StrToFloat(const QString& text);

// Decimal 32-bit integers with an optional sign.
bool TryStrToInt(const QString& text, int& value);
int StrToIntDef(const QString& text, int def);
int StrToInt(const QString& text);
bool TryStrToInt64(const QString& text, int64_t& value);
