#pragma once
// The quote pages of the Japanese, US and Hong Kong quote sites: the day's
// quote (day, open, high, low, last price, volume, quote time) and the
// company figures, found by fixed markers with the fall-backs of older
// layouts in the order they are tried (the first value above 0 wins).
//
// Pages are Shift_JIS bytes. Today is the Japan date the caller's clock
// gives; the quote's day is matched against it. Nothing here raises; a
// page that holds none of the markers gives a quote with day 0.

#include <QByteArray>

#include "platform/Currency.h"

struct TQuotePage {
  int Day = 0;  // day serial of the quote; 0 when none was found
  Currency St, Hi, Lo, Ed, Dk;
  QByteArray T;  // the quote's time text
  Currency Jika, Hako, TanG, MinM, Hait, Hai1, PER, PBR, ROE;
};

// US quote site (classes 8, 11, 12).
TQuotePage ParseUsQuote(const QByteArray& Page, int Today);
// Hong Kong quote site (class 13).
TQuotePage ParseHkQuote(const QByteArray& Page, int Today);
// Japanese quote site; Plain is the page without its tags. With Figures
// (a Japanese stock read for its company figures) also those.
TQuotePage ParseJpQuote(const QByteArray& Page, const QByteArray& Plain, uint8_t Class, bool Figures, int Today);
