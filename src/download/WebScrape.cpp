/*
 * Finds values in a page by locating a fixed marker and walking forward from it. AfterMarks gives
 * the start position, then NextCell or NextJsonText hands out one piece at a time and moves the
 * position on, while the public readers decide which piece to accept. Positions are 1-based and 0
 * means not found, which each step checks before going on. Numbers from pieces end in WebValue,
 * those after a label in CommaStrToCurr.
 */
#include "download/WebScrape.h"

#include "components/text/TextUtils.h"
#include "download/WebText.h"

namespace {

// No sign is included, so the label readers take "1,234" out of "-1,234".
bool IsNumChar(char c) { return (c >= '0' && c <= '9') || c == ',' || c == '.'; }

// The 1-based position just after Mark and, when Mark2 is given and follows
// it, just after Mark2; 0 when Mark is missing.
int AfterMarks(const QByteArray& page, const QByteArray& mark, const QByteArray& mark2) {
  // Only the first Mark in the page is tried. Found at 10 with 4 bytes, it gives 14, the first
  // byte after it.
  const int at = PosFrom(mark, page);
  if (at == 0) return 0;
  int p = at + static_cast<int>(mark.size());
  if (!mark2.isEmpty()) {
    const int at2 = PosFrom(mark2, page, p);
    if (at2 > 0) p = at2 + static_cast<int>(mark2.size());
  }
  return p;
}

// The next cell from p: the text between the next ">" and the following
// "<". False when there is none; p moves to that "<".
bool NextCell(const QByteArray& page, int& p, QByteArray& cell) {
  const int gt = PosFrom(">", page, p);
  if (gt == 0) return false;
  const int lt = PosFrom("<", page, gt + 1);
  if (lt == 0) return false;
  cell = CopyFrom(page, gt + 1, lt - gt - 1).trimmed();
  // Stopping on the "<" lets the next call find the end of that tag. "<td>12</td><td>34</td>"
  // therefore yields "12", an empty cell between the two tags, then "34".
  p = lt;
  return true;
}

// The next JSON string from p: after the next `:"` up to the following `"`.
bool NextJsonText(const QByteArray& page, int& p, QByteArray& piece) {
  // Needs the colon and the quote side by side, so unquoted numbers are passed over.
  const int colon = PosFrom(":\"", page, p);
  if (colon == 0) return false;
  const int from = colon + 2;
  const int quote = PosFrom("\"", page, from);
  if (quote == 0) return false;
  piece = CopyFrom(page, from, quote - from);
  piece.replace('"', QByteArray());
  // Moves past the closing quote, so the next call starts behind this string.
  p = quote + 1;
  return true;
}

}  // namespace

QByteArray TextAfterMark(const QByteArray& Page, const QByteArray& Mark, int* LtPos) {
  if (LtPos) *LtPos = 0;
  const int at = Mark.isEmpty() ? 0 : PosFrom(Mark, Page);
  if (at == 0) return {};
  const int from = at + static_cast<int>(Mark.size());
  int lt = PosFrom("<", Page, from);
  // One past the end lets the cut below include the last byte: size 20 and from 15 give 21 - 15 =
  // 6 bytes.
  if (lt == 0) lt = static_cast<int>(Page.size()) + 1;
  if (LtPos) *LtPos = lt;
  // The limit counts bytes, so it can split a two-byte character at the end.
  return CopyFrom(Page, from, lt - from).trimmed().left(99);
}

QByteArray CellAfterMark(const QByteArray& Page, const QByteArray& Mark, const QByteArray& Mark2, int N,
                         const QByteArray& Word) {
  if (Mark.isEmpty()) return {};
  int p = AfterMarks(Page, Mark, Mark2);
  if (p == 0) return {};
  QByteArray cell;
  // Empty cells between tags use up tries too, so N + 4 is not a count of visible cells.
  for (int i = 0; i < N + 4; ++i) {
    if (!NextCell(Page, p, cell)) break;
    if (!cell.isEmpty() && (Word.isEmpty() || cell.contains(Word))) return cell;
  }
  return {};
}

Currency NumAfterMark(const QByteArray& Page, const QByteArray& Mark, const QByteArray& Mark2, int N, int Mode) {
  if (Mark.isEmpty()) return {};
  int p = AfterMarks(Page, Mark, Mark2);
  if (p == 0) return {};
  QByteArray piece;
  for (int i = 0; i < N + 4; ++i) {
    if (!(Mode == 1 ? NextJsonText(Page, p, piece) : NextCell(Page, p, piece))) break;
    if (Mode == -1 || Mode == -2) {
      // Only a piece holding both ends is a range; a lone number is passed
      // over, or a layout's low would be read as its high.
      const qsizetype dash = piece.indexOf('-');
      // A piece passed over still uses up one of the N + 4 tries.
      if (dash < 0) continue;
      // "1,200 - 1,350" gives "1,200 " in Mode -1 and " 1,350" in Mode -2; WebValue trims the
      // blanks.
      piece = Mode == -1 ? piece.left(dash) : piece.mid(dash + 1);
    }
    if (piece.trimmed().isEmpty()) continue;
    const Currency v = WebValue(piece);
    // A dash placeholder or an unreadable text reads as 0, so the walk goes on to the next piece.
    if (v > Currency()) return v;
  }
  return {};
}

Currency NumAfterMarks(const QByteArray& Page, const QByteArray& Mark, const QByteArray& Mark2) {
  if (Mark.isEmpty()) return {};
  const int p = AfterMarks(Page, Mark, Mark2);
  if (p == 0) return {};
  int lt = PosFrom("<", Page, p);
  if (lt == 0) lt = static_cast<int>(Page.size()) + 1;
  // There is no walk here: the whole text up to "<" must be the number. "1,234" is read, while
  // "5.2%" gives 0.
  return WebValue(CopyFrom(Page, p, lt - p));
}

QByteArray DigitsAfterLabel(const QByteArray& Plain, const QByteArray& Label) {
  if (Label.isEmpty()) return {};
  const int at = PosFrom(Label, Plain);
  if (at == 0) return {};
  const QByteArray span = CopyFrom(Plain, at + static_cast<int>(Label.size()), 200);
  for (qsizetype i = 0; i < span.size(); ++i) {
    if (!IsNumChar(span[i])) continue;
    qsizetype j = i;
    bool digit = false;
    // A run of only "," and "." has no digit and is skipped. span[j] is then no number character,
    // so the loop's own step past it loses nothing.
    for (; j < span.size() && IsNumChar(span[j]); ++j) digit = digit || (span[j] >= '0' && span[j] <= '9');
    if (digit) return span.mid(i, j - i);
    i = j;
  }
  return {};
}

Currency NumAfterLabel(const QByteArray& Plain, const QByteArray& Label) {
  const QByteArray digits = DigitsAfterLabel(Plain, Label);
  return digits.isEmpty() ? Currency() : CommaStrToCurr(QString::fromLatin1(digits), Currency());
}

Currency WholeNumber(const QByteArray& Digits) {
  QByteArray t = Digits;
  t.replace(',', QByteArray());
  bool ok = false;
  const qlonglong v = t.trimmed().toLongLong(&ok);
  // Checked before the multiplication, which could otherwise overflow. "1,234,567" gives the raw
  // value 12,345,670,000, and "12.5" gives 0.
  if (!ok || v < 0 || v > Currency::Max().Raw() / 10000) return {};
  return Currency::FromRaw(static_cast<int64_t>(v) * 10000);
}
