#pragma once
// The scrape primitives of the quote-page readers: values found after fixed
// markers of a page. The pages are Shift_JIS bytes, so positions, lengths
// and spans count bytes. A missing marker or an unreadable number gives an
// empty text or 0; nothing here raises. Safe on any thread.
//
// A "cell" is the text between a ">" and the following "<", trimmed. A
// "value" is StrToFloatDef_ of a text as fixed point (x 10,000, rounded).

#include <QByteArray>

#include "platform/Currency.h"

// The text after Mark up to the next "<" (or the end), trimmed and cut to 99
// bytes. LtPos, when given, receives the 1-based position of that "<" (the
// end of the page + 1 when there is none); 0 when Mark is missing.
QByteArray TextAfterMark(const QByteArray& Page, const QByteArray& Mark, int* LtPos = nullptr);

// After Mark (and after Mark2, when it is given and found after Mark), the
// first non-empty cell of the next N + 4 cells; with Word, the first one that
// contains Word. Empty when there is none.
QByteArray CellAfterMark(const QByteArray& Page, const QByteArray& Mark, const QByteArray& Mark2, int N,
                         const QByteArray& Word = {});

// After Mark (and Mark2 as above), the first of the next N + 4 pieces whose
// value is above 0; 0 when none is. Mode 1 takes JSON strings (the text
// after the next `:"` up to the following `"`), the other modes cells. Mode
// -1 keeps the part of the piece before its first "-" (the low of a range
// "low - high"), Mode -2 the part after it; these two pass over pieces
// without a "-".
Currency NumAfterMark(const QByteArray& Page, const QByteArray& Mark, const QByteArray& Mark2, int N, int Mode);

// The value of the text after Mark2 (searched after Mark) up to the next
// "<"; when Mark2 does not follow Mark, of the text right after Mark.
Currency NumAfterMarks(const QByteArray& Page, const QByteArray& Mark, const QByteArray& Mark2);

// In a tag-free text: the first run of digits, "," and "." holding a digit
// within the 200 bytes after Label, as text (empty when none) or read as a
// comma number (0 when none).
QByteArray DigitsAfterLabel(const QByteArray& Plain, const QByteArray& Label);
Currency NumAfterLabel(const QByteArray& Plain, const QByteArray& Label);

// A whole number written with "," as fixed point; 0 when it is not one or
// fixed point cannot hold it (share counts run past 32 bits).
Currency WholeNumber(const QByteArray& Digits);
