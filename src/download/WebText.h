#pragma once
// The text tools every web reader shares: the date and number readers of
// page texts, the bar completer, the time normaliser, the tag strippers and
// the label finder of the quote pages, and the code of a page read's result.
//
// Page texts are Shift_JIS bytes (the page reader converts pages to it
// before any search), so every position, length and span here counts bytes:
// a kanji counts two. Positions are 1-based; 0 means "not found".
//
// Nothing here raises: a text that cannot be read gives 0 (or is returned
// as it came). Safe on any thread.

#include <QByteArray>
#include <QList>
#include <QString>
#include <algorithm>
#include <cstdint>

#include "platform/Currency.h"

// The result texts of a page read.
inline constexpr const char* WebNotFound = "Not Found";
inline constexpr const char* WebLimit = "Limit";

// 2 for "Limit", 3 for "Not Found", 0 for anything else (whole text, exact).
uint8_t WebErrKind(const QByteArray& Text);

// The 1-based position of What in Text searching from From (0 acts as 1);
// 0 when it does not occur.
int PosFrom(const QByteArray& What, const QByteArray& Text, int From = 1);
// Count bytes of Text from the 1-based position Index (0 acts as 1).
QByteArray CopyFrom(const QByteArray& Text, int Index, int Count);

// The day serial of a date text, 0 when it cannot be read. Fmt "USA" reads
// the English dates of the US and Hong Kong sites; otherwise the format is
// taken from the text ("年", "-", "/", ".", eight digits) and Fmt ("年月日",
// "/" or empty) is only the last resort. Code is only named in traces.
int ParseKBDate(const QByteArray& Text, const QByteArray& Fmt, const QString& Code = {});
int ParseKBDate(const QString& Text, const QString& Fmt, const QString& Code = {});
// The parser of one format: "年月日", "yyyy-m-d", "yyyy-mm-dd", "yyyy.m.d",
// "yyyy/mm/dd", "yyyy/m/d", "yyyymmdd", "USA" or empty.
int YmdToDate(const QByteArray& Cmd, const QByteArray& Ymd);

// The number of a web text without its "," and "株", 0 when it is not one.
double StrToFloatDef_(const QByteArray& S);
double StrToFloatDef_(const QString& S);
// Value x 10,000 of a read number; 0 for one that fixed point cannot hold.
Currency WebFixed(double Value);
// A number of a web text as money: WebFixed(StrToFloatDef_(Text)).
inline Currency WebValue(const QByteArray& Text) { return WebFixed(StrToFloatDef_(Text)); }

// Completes a bar from its close: nothing unless Ed > 0; an open, high or low
// of 0 or less takes the close, then the high is the greatest and the low the
// least of the four.
template <class TBar>
void FixBarOHLC(TBar& Bar) {
  if (Bar.Ed <= Currency()) return;
  if (Bar.St <= Currency()) Bar.St = Bar.Ed;
  if (Bar.Hi <= Currency()) Bar.Hi = Bar.Ed;
  if (Bar.Lo <= Currency()) Bar.Lo = Bar.Ed;
  Bar.Hi = std::max({Bar.Ed, Bar.Lo, Bar.Hi, Bar.St});
  Bar.Lo = std::min({Bar.Ed, Bar.Lo, Bar.Hi, Bar.St});
}

// A time text (up to its first blank) as "h:nn"; S unchanged when it is not
// a time.
QByteArray NormTimeText(const QByteArray& S);

// S without every run from "<" to the next ">" (an unclosed "<" stays).
QByteArray StripTags(const QByteArray& S);
// The same, but the ">" of each tag stays as a cell separator.
QByteArray StripTagsKeepGt(const QByteArray& S);
// S without any "<" or ">".
QByteArray DropAngles(const QByteArray& S);
// Up to six tries to find Label with Word within the Span bytes that start
// at it; the result is the tags-stripped Span bytes starting at Word
// (searched from 100 bytes after the label). Empty when nothing is found.
QByteArray FindLabelText(const QByteArray& Page, const QByteArray& Label, int Span, const QByteArray& Word);

// The comma-separated items of the reply array that starts after Key and
// runs to the next "]"; false when Key is missing or the array is empty.
bool ReadReplyArray(const QByteArray& Text, const QByteArray& Key, QList<QByteArray>& Out);

// The Shift_JIS bytes of a text written in the source (UTF-8).
QByteArray Sjis(const char* Utf8);
