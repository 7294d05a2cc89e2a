#pragma once
// Comma text: a list of texts in one line, as the settings and the recent
// lists store them. Items are separated by commas; an item holding a blank,
// a control character, a comma or a double quote is written in double quotes
// with its quotes doubled. On reading, blanks and control characters outside
// quotes also separate items, and a trailing comma adds an empty item.

#include <QString>
#include <QStringList>

QStringList SplitCommaText(const QString& text);
QString JoinCommaText(const QStringList& items);
