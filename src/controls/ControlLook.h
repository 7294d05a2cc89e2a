#pragma once
// Colours and small text rules shared by the painted controls.

#include <QColor>
#include <QString>

inline const QColor kBtnShadow(160, 160, 160);
inline const QColor kBtnHighlight(255, 255, 255);
inline const QColor kSilver(192, 192, 192);

// Characters up to the blank (control characters, line breaks, spaces)
// removed at both ends: what the text form of a list or caption would lose.
inline QString TrimBlanks(const QString& s) {
  qsizetype b = 0, e = s.size();
  while (b < e && s[b].unicode() <= ' ') ++b;
  while (e > b && s[e - 1].unicode() <= ' ') --e;
  return s.mid(b, e - b);
}
