#pragma once
// Text files that the user may have saved with another program (the
// settings file, a CSV to import): which code they are in, and their text.

#include <QByteArray>
#include <QString>

// Shift_JIS, the program's own; UTF-8 (with or without its mark) when the
// file holds characters beyond ASCII that read as UTF-8; UTF-16 (a mark, or
// a NUL beside every character); or neither (other NUL or control bytes,
// sequences that are no Shift_JIS).
enum class TTextCode { Sjis, Utf8, Utf16, Unreadable };
TTextCode TextCodeOf(const QByteArray& bytes);

// The text of such a file in its code (a UTF-8 mark dropped). False for
// UTF-16 and unreadable bytes, with the reason naming Source in Why.
bool DecodeUserText(const QByteArray& bytes, const QString& source, QString& text, QString* why = nullptr);
