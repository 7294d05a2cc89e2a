#pragma once
// The item form of a stock in code lists and recent lists: the code, a
// full-width colon and the name ("7203：トヨタ自動車"). A text counts as
// single-byte when none of its characters takes two bytes in Shift_JIS
// (half-width katakana take one).

#include <QString>

// "%s：%s" of Cd and Nam.
QString MakeCdNam(const QString& cd, const QString& nam);
// The part before the first "：" when it is single-byte; empty when there is
// no "：" or the part holds a double-byte character.
QString CdOfCdNam(const QString& item);
// As CdOfCdNam, but a text without "：" is returned whole when it is
// single-byte (empty otherwise).
QString CdOfText(const QString& item);
// The recent list (comma text, most recent first) after using Cd with the
// name Nam: an entry of the code moves to the top with the refreshed name, a
// new code with a name is put on top (a code without a name is not added),
// blank entries go, and at most MaxCount entries stay.
QString UpdateCdHistory(int maxCount, const QString& cd, const QString& nam, const QString& listText);
// Whether every character of Text takes one byte in Shift_JIS.
bool IsSingleByteText(const QString& text);
