#pragma once
// Texts measured as the files hold them: in Shift_JIS bytes. A full-width
// character takes two bytes, ASCII and half-width katakana one; a character
// without a Shift_JIS form is written as "?" and takes one. Cutting by bytes
// never splits a two-byte character: one that does not fit is left out.

#include <QString>

// Bytes of the character at Index (a surrogate pair counts as one
// character); Units tells how many UTF-16 units it spans.
int SjisCharBytes(const QString& text, qsizetype index, qsizetype* units = nullptr);
// The first characters of Text that fit in Bytes bytes.
QString SjisLeft(const QString& text, int bytes);
// The characters lying wholly within bytes Pos .. Pos + Count - 1 (Pos
// counts from 1); positions beyond the text give less or nothing.
QString SjisCopy(const QString& text, int pos, int count);
// Text with blanks put before it up to Width bytes.
QString SjisPadLeft(const QString& text, int width);
