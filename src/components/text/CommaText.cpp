/*
 * Turns a comma text into a list and back. SplitCommaText moves one position through the text and
 * reads a quoted or a bare item at each stop; JoinCommaText quotes what the reader would otherwise
 * split or drop, so items survive the round trip.
 */
#include "components/text/CommaText.h"

namespace {

// Zero is left out, so blank skipping stops at it and SplitCommaText ends there.
bool IsBlankChar(QChar c) { return c.unicode() >= 1 && c.unicode() <= u' '; }

bool NeedsQuotes(const QString& s) {
  for (QChar c : s)
    if (c.unicode() <= u' ' || c == u'"' || c == u',') return true;
  return false;
}

}  // namespace

QStringList SplitCommaText(const QString& text) {
  QStringList list;
  const qsizetype n = text.size();
  qsizetype p = 0;
  auto skipBlanks = [&] {
    while (p < n && IsBlankChar(text[p])) ++p;
  };
  skipBlanks();
  while (p < n && text[p] != QChar(0)) {
    QString item;
    if (text[p] == u'"') {
      ++p;
      while (p < n) {
        if (text[p] == u'"') {
          if (p + 1 < n && text[p + 1] == u'"') {
            item += u'"';
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        item += text[p++];
      }
    } else {
      const qsizetype start = p;
      while (p < n && text[p].unicode() > u' ' && text[p] != u',') ++p;
      item = text.mid(start, p - start);
    }
    list.append(item);
    skipBlanks();
    if (p < n && text[p] == u',') {
      // The outer loop ends before it could read an item after a final comma, so it is added here:
      // "a," gives "a" and "".
      if (p + 1 >= n) list.append(QString());
      do {
        ++p;
      } while (p < n && IsBlankChar(text[p]));
    }
  }
  return list;
}

QString JoinCommaText(const QStringList& items) {
  // Unquoted, a single empty item would give an empty text, which reads back as no items.
  if (items.size() == 1 && items[0].isEmpty()) return QStringLiteral("\"\"");
  QString out;
  for (qsizetype i = 0; i < items.size(); ++i) {
    if (i > 0) out += u',';
    const QString& s = items[i];
    if (NeedsQuotes(s)) {
      QString q = s;
      q.replace(u'"', QStringLiteral("\"\""));
      out += u'"' + q + u'"';
    } else {
      out += s;
    }
  }
  return out;
}
