#pragma once
// Japanese text codes of downloaded and imported texts: ISO-2022-JP ("JIS",
// 7-bit with escape sequences), EUC-JP and Shift_JIS. DetectJCode guesses the
// code of a byte string by a fast heuristic; the converters move between the
// three codes with the JIS X 0208 row/cell arithmetic, so they work on bytes
// and need no tables (except the half-width katakana that JIS has no room
// for: they become their full-width forms when the target is JIS).
//
// Every routine accepts any bytes and never reads beyond the input: a cut
// character at its end (a lone lead byte, an escape sequence without its
// final bytes) is dropped, except that JisToEuc, which works byte by byte,
// passes a lone JIS byte on with its top bit set.

#include <QByteArray>
#include <QByteArrayView>

// Codes returned by DetectJCode and accepted as targets by ConvertJCode.
enum TJCode : int {
  jcAscii = 0,      // no byte above 127 and no escape sequence
  jcBinary = 1,     // a byte below 8 or equal to 255
  jcJisB = 2,       // JIS, ESC "$B"
  jcJisAt = 3,      // JIS, ESC "$@"
  jcEuc = 4,        // EUC-JP
  jcSjis = 5,       // Shift_JIS
  jcEucOrSjis = 6,  // EUC-JP or Shift_JIS, undecided
};

// The guessed code of S (one of TJCode).
int DetectJCode(QByteArrayView S);

// S converted to Target (2 JIS, 4 EUC-JP, 5 Shift_JIS). S comes back
// unchanged when it is ASCII, binary or undecided, already in Target, or
// when Target is none of the three.
QByteArray ConvertJCode(QByteArrayView S, int Target);

QByteArray JisToSjis(QByteArrayView S);
QByteArray JisToEuc(QByteArrayView S);
QByteArray EucToSjis(QByteArrayView S);
QByteArray EucToJis(QByteArrayView S);
QByteArray SjisToEuc(QByteArrayView S);
QByteArray SjisToJis(QByteArrayView S);

// One double-byte character: its two bytes in the other code.
struct TJPair {
  unsigned char First = 0;
  unsigned char Second = 0;
  friend bool operator==(const TJPair&, const TJPair&) = default;
};
TJPair JisPairToSjis(unsigned char First, unsigned char Second);
TJPair SjisPairToJis(unsigned char First, unsigned char Second);
