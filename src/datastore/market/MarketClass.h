#pragma once
// The market class of a stock code: it decides formats, quote sources,
// trading sessions, tick sizes and price limits. Classes:
//   0 unclassified, 1 Japanese stock, 4 index or futures, 6 rate against the
//   yen ("USDJPY=X"), 8 US stock or index, 11 rate in yen with a hyphen
//   ("-JPY"), 12 rate in US dollars with a hyphen ("-USD"), 13 Hong Kong or
//   mainland China, 14 group index ("_" and one group character).
// With the quote-source adjustment also: 2 Japanese stock read from the US
// quote site, 5 the index "998407", 7 rate read from the US quote site, 9 US
// stock read from the Japanese quote site.
//
// Safe to call from worker threads (the settings are only read).

#include <QString>
#include <cstdint>

// The market class. An active row of the broker real-time table (when the
// broker link is on) decides first. Adjust with JPFrom and USFrom both 0 or
// more applies the quote-source adjustment; every caller but the download
// summary passes false, -1, -1.
uint8_t GetSijoKbn(const QString& code, bool adjust = false, int jpFrom = -1, int usFrom = -1);

// US test: the upper-cased code between "A" and "ZZZZZ" compared as bytes;
// with AllowCaret also a code holding "%5e" (an escaped caret) in any case.
bool IsUsCd(const QString& code, bool allowCaret);

// Hong Kong / mainland China: ends in ".HK", ".SS" or ".SZ", or is "%5EHSCE"
// or "%5EHSI" (any case).
bool IsHkCd(const QString& code);

// Futures: NamesOnly, one of the five short names; otherwise also a
// seven-character code starting "5040", a code holding ".FUT0" or one of the
// full list of names. Compared exactly, with case.
bool IsSakimonoCd(const QString& code, bool namesOnly);

// The mark beside a price: "HKD", "＄" (classes 8 and 12) or "円".
QString GetCurrencyMark(const QString& code);
