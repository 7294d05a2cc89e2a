/*
 * Translates between UTF-16 positions in the editor's text and Shift_JIS byte positions, and
 * searches in those terms. CharBytes measures one character for both MemoBytes and
 * MemoUnitsOfBytes, which keeps the two directions consistent. The searches turn the byte
 * selection into units, look in the QString, and turn the match back into bytes.
 */
#include "controls/edits/MemoText.h"

#include "components/text/SjisText.h"
#include "components/text/TextUtils.h"

namespace {
// Bytes of the character at I; Units tells how many UTF-16 units it spans.
int CharBytes(const QString& text, qsizetype i, qsizetype* units) {
  if (text[i] == QLatin1Char('\n')) {
    *units = 1;
    return 2;
  }
  *units = 1;
  const int bytes = SjisCharBytes(text, i, units);
  // The callers' loops advance by this number; zero would keep them on the same character for
  // ever.
  if (*units < 1) *units = 1;
  return bytes;
}
}  // namespace

QString TruncateMB(const QString& s, int count) { return SjisLeft(s, count < 0 ? 0 : count); }

QString MemoToCrLf(const QString& text) {
  QString t = text;
  // Existing pairs are reduced first; otherwise "\r\n" would come out as "\r\r\n".
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
  return t;
}

QString MemoFromCrLf(const QString& text) {
  QString t = text;
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return t;
}

int MemoBytes(const QString& text, qsizetype units) {
  const qsizetype end = units < 0 || units > text.size() ? text.size() : units;
  int bytes = 0;
  qsizetype i = 0;
  while (i < end) {
    qsizetype n = 1;
    bytes += CharBytes(text, i, &n);
    i += n;
  }
  return bytes;
}

qsizetype MemoUnitsOfBytes(const QString& text, int bytes) {
  int used = 0;
  qsizetype i = 0;
  while (i < text.size()) {
    qsizetype n = 1;
    const int b = CharBytes(text, i, &n);
    // A character that fits only partly is left out: with 2 bytes, a single-byte character
    // followed by a double-byte one gives 1 unit, as 1 + 2 exceeds 2.
    if (used + b > bytes) break;
    used += b;
    i += n;
  }
  return i;
}

QString MemoTrimmed(const QString& text) {
  qsizetype n = text.size();
  while (n > 0 && text[n - 1].unicode() <= 0x20) --n;
  return text.left(n);
}

std::optional<TMemoMatch> MemoSearchNext(const QString& text, int selStart, int selLength, const QString& s) {
  if (s.trimmed().isEmpty()) return std::nullopt;
  const QString t = TrimZenBlank(s);
  if (t.isEmpty()) return std::nullopt;
  const qsizetype from = MemoUnitsOfBytes(text, selStart + selLength);
  qsizetype p = text.indexOf(t, from);
  // The second pass covers the whole text, so a sole occurrence that is already selected is found
  // again.
  if (p < 0 && from > 0) p = text.indexOf(t, 0);
  if (p < 0) return std::nullopt;
  return TMemoMatch{MemoBytes(text, p), MemoBytes(t)};
}

std::optional<TMemoMatch> MemoSearchPrior(const QString& text, int selStart, const QString& s) {
  if (s.trimmed().isEmpty()) return std::nullopt;
  // lastIndexOf limits where a match starts, so the length is taken off: before unit 10, a text of
  // 3 units may start at 7 at the latest. A negative start would count from the end of the text,
  // hence the check below.
  const qsizetype before = MemoUnitsOfBytes(text, selStart) - s.size();
  if (before < 0) return std::nullopt;
  const qsizetype p = text.lastIndexOf(s, before);
  if (p < 0) return std::nullopt;
  return TMemoMatch{MemoBytes(text, p), MemoBytes(s)};
}
