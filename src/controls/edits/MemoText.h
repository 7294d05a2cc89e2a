#pragma once
// The byte rules of the memo, apart from any widget. Positions and lengths
// are counted in Shift_JIS bytes as the stored texts hold them: a double-byte
// character counts 2, and a line break counts 2 (it is stored as CR-LF).
// The texts given here are the editor's texts, whose line breaks are "\n".

#include <QString>
#include <optional>

// The first Count bytes of S; when the last of them would be the first byte
// of a double-byte character, only Count - 1 bytes (never half a character).
QString TruncateMB(const QString& s, int count);

// The editor text with its line breaks as CR-LF, and back.
QString MemoToCrLf(const QString& text);
QString MemoFromCrLf(const QString& text);

// Bytes of the first Units UTF-16 units of Text (all of it for -1).
int MemoBytes(const QString& text, qsizetype units = -1);
// How many UTF-16 units of Text lie wholly within its first Bytes bytes.
qsizetype MemoUnitsOfBytes(const QString& text, int bytes);

// Text without its trailing blanks and line breaks.
QString MemoTrimmed(const QString& text);

// A found text as a byte selection.
struct TMemoMatch {
  int SelStart = 0;
  int SelLength = 0;
};

// The next occurrence of S (full-width blanks removed, trimmed) after the
// selection, wrapping to the start of the text once; none for an empty S.
std::optional<TMemoMatch> MemoSearchNext(const QString& text, int selStart, int selLength, const QString& s);
// The last occurrence of S that ends at or before SelStart; none for an
// empty S (after trimming).
std::optional<TMemoMatch> MemoSearchPrior(const QString& text, int selStart, const QString& s);
