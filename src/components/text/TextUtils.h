#pragma once
// Small text routines shared by every part of the program: repetition,
// trimming, joining, numbers written with thousands separators, padded
// money, and the stock-code-to-quote-symbol conversion of the foreign quote
// sites. Lengths count Shift_JIS bytes (see SjisText.h). None keeps state.

#include <QString>

#include "platform/Currency.h"

// Text without blanks and control characters at either end (a full-width
// blank stays).
QString Trim(const QString& s);

QString RepeatStr(const QString& s, int n);  // empty for N <= 0
// The first Count characters (a surrogate pair counting one); empty for
// Count <= 0.
QString LeftChars(const QString& s, int count);
QString BlankStr(int n);                     // N blanks; empty for N <= 0
// Whether S contains Sub, letters a to z compared without case; false for
// an empty Sub.
bool IsInText(const QString& sub, const QString& s);
QString TrimZenBlank(const QString& s);                 // every "　" removed, then trimmed
QString TrimTrailCrLf(const QString& s);                // every CR-LF at its end removed
QString JoinComma(const QString& a, const QString& b);  // "a,b", or B when A is empty
int DecimalsOf(const QString& s);                       // bytes after the first "."; 0 without one

// Numbers with thousands separators: every "," removed, then read.
Currency CommaStrToCurr(const QString& s, Currency def);
Currency CommaStrToIntCurr(const QString& s, int def);
Currency CsvNumToCurr(const QString& s);  // 0 when not a number
// Empty for 0; else V in the number format Fmt, blanks before it up to
// Width bytes.
QString FormatCurrPad(const QString& fmt, int width, Currency v);

// The symbol the foreign quote sites expect for a code: "^N225" gives
// "%5EN225", "0700." gives "0700.HK", "600000." gives "600000.SS", "700.HK"
// gives "0700.HK"; other codes stay as they are.
QString CodeToQuoteSymbol(const QString& code);
// "%5E" to "_5E" when S holds it, else "_5E" back to "%5E" (a file name
// cannot hold the escaped caret).
QString ToggleCaretEscape(const QString& s);

// Upper-cases ASCII letters only; other characters (full-width letters,
// kana) stay as they are, as code comparisons need.
QString AsciiUpper(const QString& text);
