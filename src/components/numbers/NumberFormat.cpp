#include "components/numbers/NumberFormat.h"

#include <QStringList>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "platform/Exception.h"

namespace {

// A decimal number: value = 0.Digits x 10^Exponent, so Exponent is the
// number of integer digits. Digits holds no leading or trailing zeros; an
// empty Digits is zero.
struct TDecimal {
  bool Negative = false;
  std::string Digits;
  int Exponent = 0;

  bool IsZero() const { return Digits.empty(); }
};

void Normalise(TDecimal& d) {
  size_t lead = 0;
  while (lead < d.Digits.size() && d.Digits[lead] == '0') ++lead;
  d.Digits.erase(0, lead);
  d.Exponent -= static_cast<int>(lead);
  while (!d.Digits.empty() && d.Digits.back() == '0') d.Digits.pop_back();
  if (d.Digits.empty()) d.Exponent = 0;
}

// A finite double at 15 significant digits.
TDecimal DecimalOf(double v) {
  TDecimal d;
  if (v == 0) return d;
  d.Negative = v < 0;
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 14);
  std::string s(buf, res.ptr);
  const size_t e = s.find('e');
  for (size_t i = 0; i < e; ++i)
    if (s[i] != '.') d.Digits += s[i];
  d.Exponent = std::stoi(s.substr(e + 1)) + 1;
  Normalise(d);
  return d;
}

TDecimal DecimalOf(Currency c) {
  TDecimal d;
  const int64_t raw = c.Raw();
  if (raw == 0) return d;
  d.Negative = raw < 0;
  const uint64_t mag = raw < 0 ? uint64_t(0) - static_cast<uint64_t>(raw) : static_cast<uint64_t>(raw);
  d.Digits = std::to_string(mag);
  d.Exponent = static_cast<int>(d.Digits.size()) - 4;
  Normalise(d);
  return d;
}

// Rounds to Decimals places after the point, an exact half away from zero.
TDecimal Rounded(TDecimal d, int decimals) {
  const int keep = d.Exponent + decimals;
  if (d.IsZero() || keep >= static_cast<int>(d.Digits.size())) return d;
  if (keep < 0) return TDecimal{d.Negative, {}, 0};
  const bool up = d.Digits[static_cast<size_t>(keep)] >= '5';
  d.Digits.resize(static_cast<size_t>(keep));
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.Digits[static_cast<size_t>(i)] == '9') d.Digits[static_cast<size_t>(i--)] = '0';
    if (i >= 0) {
      ++d.Digits[static_cast<size_t>(i)];
    } else {
      d.Digits.insert(d.Digits.begin(), '1');
      ++d.Exponent;
    }
  }
  Normalise(d);
  return d;
}

// The general form: fixed notation while the integer digits fit the
// precision and the value is not below 0.0001, else "d.dddE-x".
QString GeneralText(const TDecimal& value, int precision) {
  const TDecimal d = Rounded(value, precision - value.Exponent);
  if (d.IsZero()) return QStringLiteral("0");
  std::string out = d.Negative ? "-" : "";
  const int len = static_cast<int>(d.Digits.size());
  if (d.Exponent > precision || d.Exponent < -3) {
    out += d.Digits[0];
    if (len > 1) out += "." + d.Digits.substr(1);
    out += "E" + std::to_string(d.Exponent - 1);
  } else if (d.Exponent <= 0) {
    out += "0." + std::string(static_cast<size_t>(-d.Exponent), '0') + d.Digits;
  } else if (len <= d.Exponent) {
    out += d.Digits + std::string(static_cast<size_t>(d.Exponent - len), '0');
  } else {
    out += d.Digits.substr(0, static_cast<size_t>(d.Exponent)) + "." + d.Digits.substr(static_cast<size_t>(d.Exponent));
  }
  return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

bool IsQuote(QChar c) { return c == u'"' || c == u'\''; }

QStringList SplitSections(const QString& fmt) {
  QStringList sections;
  QString cur;
  QChar quote;
  for (QChar c : fmt) {
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
    } else if (IsQuote(c)) {
      quote = c;
    } else if (c == u';') {
      sections << cur;
      cur.clear();
      if (sections.size() == 3) return sections;
      continue;
    }
    cur += c;
  }
  sections << cur;
  return sections;
}

struct TScan {
  int IntPlaces = 0;   // "0"/"#" before the point
  int FirstZero = -1;  // index among them of the first "0"
  int DecPlaces = 0;   // "0"/"#" after the point
  int LastZero = 0;    // decimals that are always shown
  bool Thousands = false;
};

TScan ScanSection(const QString& sec) {
  TScan s;
  bool point = false;
  QChar quote;
  for (QChar c : sec) {
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
    } else if (IsQuote(c)) {
      quote = c;
    } else if (c == u'0' || c == u'#') {
      if (point) {
        ++s.DecPlaces;
        if (c == u'0') s.LastZero = s.DecPlaces;
      } else {
        if (c == u'0' && s.FirstZero < 0) s.FirstZero = s.IntPlaces;
        ++s.IntPlaces;
      }
    } else if (c == u'.') {
      point = true;
    } else if (c == u',') {
      s.Thousands = true;
    }
  }
  return s;
}

QString ApplySection(const QString& sec, const TScan& scan, const TDecimal& d, bool minus) {
  // Integer digits, padded to the forced "0" places.
  std::string intDigits;
  if (d.Exponent > 0) {
    intDigits = d.Digits.substr(0, std::min(d.Digits.size(), static_cast<size_t>(d.Exponent)));
    intDigits.resize(static_cast<size_t>(d.Exponent), '0');
  }
  const int minInt = scan.FirstZero >= 0 ? scan.IntPlaces - scan.FirstZero : 0;
  if (static_cast<int>(intDigits.size()) < minInt)
    intDigits.insert(0, static_cast<size_t>(minInt) - intDigits.size(), '0');
  // Decimal digits, trailing optional zeros dropped.
  std::string decDigits;
  for (int i = 0; i < scan.DecPlaces; ++i) {
    const int pos = d.Exponent + i;
    decDigits += (pos >= 0 && pos < static_cast<int>(d.Digits.size())) ? d.Digits[static_cast<size_t>(pos)] : '0';
  }
  while (static_cast<int>(decDigits.size()) > scan.LastZero && decDigits.back() == '0') decDigits.pop_back();

  QString out;
  if (minus) out += u'-';
  const int intLen = static_cast<int>(intDigits.size());
  // Writes the integer digit R places left of the point.
  auto emitDigit = [&](int r) {
    out += QLatin1Char(intDigits[static_cast<size_t>(intLen - 1 - r)]);
    if (scan.Thousands && r > 0 && r % 3 == 0) out += u',';
  };
  auto emitFrom = [&](int r) {
    for (int k = intLen - 1; k >= r; --k) emitDigit(k);
  };
  int intIdx = 0;
  int decIdx = 0;
  bool point = false;
  QChar quote;
  for (QChar c : sec) {
    if (!quote.isNull()) {
      if (c == quote)
        quote = QChar();
      else
        out += c;
    } else if (IsQuote(c)) {
      quote = c;
    } else if (c == u'0' || c == u'#') {
      if (!point) {
        const int r = scan.IntPlaces - 1 - intIdx;
        if (intIdx == 0)
          emitFrom(r);
        else if (r < intLen)
          emitDigit(r);
        ++intIdx;
      } else {
        if (decIdx < static_cast<int>(decDigits.size())) out += QLatin1Char(decDigits[static_cast<size_t>(decIdx)]);
        ++decIdx;
      }
    } else if (c == u'.') {
      if (!point) {
        point = true;
        if (scan.IntPlaces == 0) emitFrom(0);
        if (!decDigits.empty()) out += u'.';
      }
    } else if (c != u',') {
      out += c;
    }
  }
  return out;
}

// The scientific part of a section: "E+", "E-", "e+" or "e-" outside quotes,
// followed by up to four "0" that give the least number of exponent digits.
struct TExponentPart {
  qsizetype Start = -1;  // index of the "E"; -1 when the section has none
  qsizetype End = 0;     // index just after the exponent's "0"s
  QChar Letter;
  bool SignAlways = false;  // "+": a sign on every exponent; "-": on negative ones only
  int MinDigits = 0;
};

TExponentPart FindExponent(const QString& sec) {
  TExponentPart e;
  QChar quote;
  for (qsizetype i = 0; i + 1 < sec.size(); ++i) {
    const QChar c = sec[i];
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
    } else if (IsQuote(c)) {
      quote = c;
    } else if ((c == u'E' || c == u'e') && (sec[i + 1] == u'+' || sec[i + 1] == u'-')) {
      e.Start = i;
      e.Letter = c;
      e.SignAlways = sec[i + 1] == u'+';
      e.End = i + 2;
      while (e.End < sec.size() && e.MinDigits < 4 && sec[e.End] == u'0') {
        ++e.MinDigits;
        ++e.End;
      }
      return e;
    }
  }
  return e;
}

// Text outside quotes copied as it stands, quotes removed.
QString LiteralText(const QString& text) {
  QString out;
  QChar quote;
  for (QChar c : text) {
    if (!quote.isNull()) {
      if (c == quote)
        quote = QChar();
      else
        out += c;
    } else if (IsQuote(c)) {
      quote = c;
    } else {
      out += c;
    }
  }
  return out;
}

// Scientific form: the value rounded to as many significant digits as the
// mantissa has placeholders, its point moved so that the integer
// placeholders are filled, and the power of ten written after the letter.
QString ApplyScientific(const QString& sec, const TExponentPart& exp, const TDecimal& value, bool minus) {
  const QString head = sec.left(exp.Start);
  const TScan scan = ScanSection(head);
  TDecimal mantissa = Rounded(value, scan.IntPlaces + scan.DecPlaces - value.Exponent);
  int power = 0;
  if (!mantissa.IsZero()) {
    power = mantissa.Exponent - scan.IntPlaces;
    mantissa.Exponent = scan.IntPlaces;
  }
  QString out = ApplySection(head, scan, mantissa, minus);
  out += exp.Letter;
  if (power < 0)
    out += u'-';
  else if (exp.SignAlways)
    out += u'+';
  out += QString::number(std::abs(power)).rightJustified(exp.MinDigits, u'0');
  return out + LiteralText(sec.mid(exp.End));
}

// Beyond this many integer digits a value is written in the general form
// rather than digit by digit.
constexpr int MaxFixedIntDigits = 18;

QString FormatDecimal(const QString& fmt, const TDecimal& value, int generalPrecision) {
  const QStringList secs = SplitSections(fmt);
  auto pick = [&](int i) { return (i < secs.size() && !secs[i].isEmpty()) ? i : 0; };
  int used = pick(value.IsZero() ? 2 : (value.Negative ? 1 : 0));
  if (secs[used].isEmpty()) return GeneralText(value, generalPrecision);
  const TExponentPart exp = FindExponent(secs[used]);
  if (exp.Start >= 0) return ApplyScientific(secs[used], exp, value, value.Negative && used == 0);
  if (value.Exponent > MaxFixedIntDigits) return GeneralText(value, generalPrecision);
  TScan scan = ScanSection(secs[used]);
  TDecimal rounded = Rounded(value, scan.DecPlaces);
  if (rounded.IsZero() && used != 2) {
    // A value too small to show is shown as zero.
    used = pick(2);
    if (secs[used].isEmpty()) return GeneralText(TDecimal{}, generalPrecision);
    scan = ScanSection(secs[used]);
  }
  // A section without digits ("-----", "…") shows only its text.
  const bool digits = scan.IntPlaces + scan.DecPlaces > 0;
  const bool minus = rounded.Negative && !rounded.IsZero() && used == 0 && digits;
  return ApplySection(secs[used], scan, rounded, minus);
}

QString SpecialText(double v) {
  if (std::isnan(v)) return QStringLiteral("NAN");
  return v > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
}

// Blanks and control characters at both ends removed; Latin-1 or nothing.
bool PlainAscii(const QString& text, std::string& out) {
  qsizetype b = 0, e = text.size();
  while (b < e && text[b].unicode() <= 32) ++b;
  while (e > b && text[e - 1].unicode() <= 32) --e;
  out.clear();
  for (qsizetype i = b; i < e; ++i) {
    const char16_t u = text[i].unicode();
    if (u > 127) return false;
    out += static_cast<char>(u);
  }
  return !out.empty();
}

// Splits "[+-]digits[.digits][e[+-]digits]" into sign, significant digits
// and the power of ten of their last digit.
bool ParseDecimal(const std::string& s, bool& negative, std::string& digits, long& exp10) {
  size_t i = 0;
  negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  digits.clear();
  exp10 = 0;
  bool any = false;
  while (i < s.size() && isdigit(static_cast<unsigned char>(s[i]))) {
    digits += s[i++];
    any = true;
  }
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && isdigit(static_cast<unsigned char>(s[i]))) {
      digits += s[i++];
      --exp10;
      any = true;
    }
  }
  if (!any) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    bool eneg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) eneg = s[i++] == '-';
    if (i >= s.size()) return false;
    long e = 0;
    while (i < s.size() && isdigit(static_cast<unsigned char>(s[i]))) {
      if (e < 100000) e = e * 10 + (s[i] - '0');
      ++i;
    }
    exp10 += eneg ? -e : e;
  }
  if (i != s.size()) return false;
  size_t lead = 0;
  while (lead < digits.size() && digits[lead] == '0') ++lead;
  digits.erase(0, lead);
  return true;
}

}  // namespace

QString FormatFloat(const QString& format, double value) {
  if (!std::isfinite(value)) return SpecialText(value);
  return FormatDecimal(format, DecimalOf(value), 15);
}

QString FormatCurr(const QString& format, Currency value) { return FormatDecimal(format, DecimalOf(value), 19); }

QString FloatToStr(double value) {
  if (!std::isfinite(value)) return SpecialText(value);
  return GeneralText(DecimalOf(value), 15);
}

QString CurrToStr(Currency value) { return GeneralText(DecimalOf(value), 19); }

bool TryStrToCurr(const QString& text, Currency& value) {
  std::string s, digits;
  bool negative = false;
  long exp10 = 0;
  if (!PlainAscii(text, s) || !ParseDecimal(s, negative, digits, exp10)) return false;
  if (digits.empty()) {
    value = Currency();
    return true;
  }
  // Raw units are 10^-4: the digits shifted by exp10 + 4 places.
  const long shift = exp10 + 4;
  const long len = static_cast<long>(digits.size());
  const long keep = len + shift;  // digits of the integer raw value
  if (keep > 19) return false;
  __int128 raw = 0;
  for (long i = 0; i < std::min(keep, len); ++i) raw = raw * 10 + (digits[static_cast<size_t>(i)] - '0');
  for (long i = len; i < keep; ++i) raw *= 10;
  if (keep >= 0 && keep < len) {
    // Digits beyond the fourth decimal: round, an exact half to even.
    const char first = digits[static_cast<size_t>(keep)];
    bool more = false;
    for (long i = keep + 1; i < len; ++i) more |= digits[static_cast<size_t>(i)] != '0';
    if (first > '5' || (first == '5' && (more || raw % 2 != 0))) ++raw;
  }
  if (negative) raw = -raw;
  if (raw > std::numeric_limits<int64_t>::max() || raw < std::numeric_limits<int64_t>::min()) return false;
  value = Currency::FromRaw(static_cast<int64_t>(raw));
  return true;
}

Currency StrToCurrDef(const QString& text, Currency def) {
  Currency v;
  return TryStrToCurr(text, v) ? v : def;
}

Currency StrToCurr(const QString& text) {
  Currency v;
  if (!TryStrToCurr(text, v)) throw Exception(QStringLiteral("'%1' は正しい数値ではありません").arg(text));
  return v;
}

bool TryStrToFloat(const QString& text, double& value) {
  std::string s, digits;
  bool negative = false;
  long exp10 = 0;
  if (!PlainAscii(text, s) || !ParseDecimal(s, negative, digits, exp10)) return false;
  const char* b = s.data();
  if (*b == '+') ++b;
  double v = 0;
  auto res = std::from_chars(b, s.data() + s.size(), v);
  if (res.ec != std::errc() || res.ptr != s.data() + s.size()) return false;
  value = v;
  return true;
}

double StrToFloatDef(const QString& text, double def) {
  double v = 0;
  return TryStrToFloat(text, v) ? v : def;
}

double StrToFloat(const QString& text) {
  double v = 0;
  if (!TryStrToFloat(text, v)) throw Exception(QStringLiteral("'%1' は正しい数値ではありません").arg(text));
  return v;
}

bool TryStrToInt64(const QString& text, int64_t& value) {
  std::string s;
  if (!PlainAscii(text, s)) return false;
  const char* b = s.data();
  if (*b == '+' && s.size() > 1 && s[1] != '-') ++b;
  int64_t v = 0;
  auto res = std::from_chars(b, s.data() + s.size(), v);
  if (res.ec != std::errc() || res.ptr != s.data() + s.size()) return false;
  value = v;
  return true;
}

bool TryStrToInt(const QString& text, int& value) {
  int64_t v = 0;
  if (!TryStrToInt64(text, v) || v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min())
    return false;
  value = static_cast<int>(v);
  return true;
}

int StrToIntDef(const QString& text, int def) {
  int v = 0;
  return TryStrToInt(text, v) ? v : def;
}

int StrToInt(const QString& text) {
  int v = 0;
  if (!TryStrToInt(text, v)) throw Exception(QStringLiteral("'%1' は正しい整数ではありません").arg(text));
  return v;
}
