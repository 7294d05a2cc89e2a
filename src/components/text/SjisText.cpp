/*
 * Measures and cuts text by its size in Shift_JIS. SjisCharBytes gives a character's byte width
 * and UTF-16 length, SjisCopy walks the text with both, and SjisLeft is a copy from byte 1. The
 * width cache is per thread, so it needs no lock.
 */
#include "components/text/SjisText.h"

#include <unordered_map>

#include "platform/TextCodec.h"

int SjisCharBytes(const QString& text, qsizetype index, qsizetype* units) {
  const char16_t c = text[index].unicode();
  if (QChar::isHighSurrogate(c) && index + 1 < text.size() && text[index + 1].isLowSurrogate()) {
    if (units) *units = 2;
    return 1;  // outside Shift_JIS: "?"
  }
  if (units) *units = 1;
  if (c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F)) return 1;
  // Everything else is two bytes when Shift_JIS has it; ask the codec once
  // per character and thread.
  thread_local std::unordered_map<char16_t, int> known;
  auto it = known.find(c);
  if (it != known.end()) return it->second;
  const int n = static_cast<int>(ToSjis(QString(QChar(c))).size());
  known.emplace(c, n);
  return n;
}

QString SjisLeft(const QString& text, int bytes) { return SjisCopy(text, 1, bytes); }

QString SjisCopy(const QString& text, int pos, int count) {
  if (count <= 0) return {};
  const int first = pos < 1 ? 1 : pos;
  // Computed in 64 bits so that a large pos plus count cannot overflow. A pos below 1 uses up part
  // of count: pos 0 with count 3 ends at byte 2.
  const long long last = static_cast<long long>(pos) + count - 1;
  QString out;
  long long at = 1;  // byte position of the current character
  qsizetype units = 1;
  for (qsizetype i = 0; i < text.size() && at <= last; i += units) {
    const int n = SjisCharBytes(text, i, &units);
    // With two full-width characters, pos 2 and count 3, last is 4: the first starts at byte 1 and
    // is dropped, the second fills bytes 3 to 4 and stays.
    if (at >= first && at + n - 1 <= last) out += QStringView(text).mid(i, units);
    at += n;
  }
  return out;
}

QString SjisPadLeft(const QString& text, int width) {
  const int len = SjisLength(text);
  return len >= width ? text : QString(width - len, u' ') + text;
}
