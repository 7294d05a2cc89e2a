/*
 * Works on values: the arguments stay untouched, so in-place edits such as remove and replace run
 * on a copy. The number readers only strip commas (and blanks for CSV) and leave parsing and the
 * fallback value to the StrTo functions. Byte widths come from the Shift_JIS helpers.
 */
#include "components/text/TextUtils.h"

#include "components/numbers/NumberFormat.h"
#include "components/text/SjisText.h"
#include "platform/TextCodec.h"

QString Trim(const QString& s) {
  qsizetype b = 0, e = s.size();
  while (b < e && s[b].unicode() <= 32) ++b;
  while (e > b && s[e - 1].unicode() <= 32) --e;
  return (b == 0 && e == s.size()) ? s : s.mid(b, e - b);
}

QString LeftChars(const QString& s, int count) {
  if (count <= 0) return QString();
  qsizetype i = 0;
  // A high surrogate with a unit after it moves two units on, so the cut cannot fall inside a
  // pair.
  for (int n = 0; n < count && i < s.size(); ++n) i += (s[i].isHighSurrogate() && i + 1 < s.size()) ? 2 : 1;
  return s.left(i);
}

QString RepeatStr(const QString& s, int n) { return n > 0 ? s.repeated(n) : QString(); }

QString BlankStr(int n) { return n > 0 ? QString(n, u' ') : QString(); }

QString AsciiUpper(const QString& text) {
  QString out = text;
  for (QChar& c : out)
    if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
  return out;
}

bool IsInText(const QString& sub, const QString& s) {
  // QString::contains finds an empty text in every string, so that case is answered first.
  if (sub.isEmpty()) return false;
  return AsciiUpper(s).contains(AsciiUpper(sub));
}

QString TrimZenBlank(const QString& s) { return Trim(QString(s).remove(QChar(0x3000))); }

QString TrimTrailCrLf(const QString& s) {
  QString out = s;
  while (out.endsWith(QLatin1String("\r\n"))) out.chop(2);
  return out;
}

QString JoinComma(const QString& a, const QString& b) { return a.isEmpty() ? b : a + u',' + b; }

int DecimalsOf(const QString& s) {
  const qsizetype p = s.indexOf(u'.');
  return p < 0 ? 0 : SjisLength(s.mid(p + 1));
}

Currency CommaStrToCurr(const QString& s, Currency def) { return StrToCurrDef(QString(s).remove(u','), def); }

Currency CommaStrToIntCurr(const QString& s, int def) { return Currency(StrToIntDef(QString(s).remove(u','), def)); }

Currency CsvNumToCurr(const QString& s) { return StrToCurrDef(Trim(QString(s).remove(u',')), Currency()); }

QString FormatCurrPad(const QString& fmt, int width, Currency v) {
  if (v.Raw() == 0) return {};
  return SjisPadLeft(FormatCurr(fmt, v), width);
}

QString CodeToQuoteSymbol(const QString& code) {
  if (!code.isEmpty() && QStringLiteral("23337,").contains(code)) return code;
  if (code.startsWith(u'^')) return QString(code).replace(u'^', QLatin1String("%5E"));
  const int len = static_cast<int>(code.size());
  if (code.endsWith(u'.')) {
    // The point is the last character: its position is the length.
    const int number = StrToIntDef(code.left(len - 1), 0);
    // "0700." has length 5 and number 700, so HK follows the point; "600000." has length 7 and
    // gets SS. A part that does not read as a number counts as 0 and leaves the code as it is.
    if (len == 5 && number > 0) return code + QLatin1String("HK");
    if ((len == 6 || len == 7) && number > 0) return code + QLatin1String("SS");
    return code;
  }
  // Codes of length 7, such as 0700.HK, skip this step. Others are brought to four digits:
  // 00700.HK reads as 700 and becomes 0700.HK, while 12345.HK is above 9999 and stays.
  if (code.endsWith(QLatin1String(".HK"), Qt::CaseInsensitive) && len - 2 != 5) {
    const int number = StrToIntDef(code.left(len - 3), 0);
    if (number >= 1 && number <= 9999) return QStringLiteral("%1.HK").arg(number, 4, 10, QLatin1Char('0'));
  }
  return code;
}

QString ToggleCaretEscape(const QString& s) {
  // The escaped form is looked for first, so a text holding both forms ends up with _5E only.
  if (s.contains(QLatin1String("%5E"))) return QString(s).replace(QLatin1String("%5E"), QLatin1String("_5E"));
  return QString(s).replace(QLatin1String("_5E"), QLatin1String("%5E"));
}
