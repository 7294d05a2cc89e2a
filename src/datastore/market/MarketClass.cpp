/*
 * Sorts a stock code into a numbered class, mostly from its text alone. GetSijoKbn lets an active
 * row of RssReals decide first, then takes the first match in TextClass, and passes that through
 * Adjusted only when both quote sources are given. The tests for US and Hong Kong codes serve
 * TextClass and can also be called alone.
 */
#include "datastore/market/MarketClass.h"

#include <array>

#include "components/numbers/NumberFormat.h"
#include "components/text/TextUtils.h"
#include "datastore/market/RssReal.h"
#include "datastore/settings/Settings.h"

namespace {

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool IsDigitOrCapital(QChar c) { return IsDigit(c) || (c >= u'A' && c <= u'Z'); }

// Four characters, not "0000": a number 1..9999, or digit, digit or capital,
// digit, digit or capital ("130A").
bool IsJpCd(const QString& code) {
  if (code.size() != 4 || code == u"0000") return false;
  int n = 0;
  if (TryStrToInt(code, n) && n >= 1 && n <= 9999) return true;
  const QString u = AsciiUpper(code);
  // "130A" passes, but "13A0" does not, because the third character must be a digit.
  return IsDigit(u[0]) && IsDigitOrCapital(u[1]) && IsDigit(u[2]) && IsDigitOrCapital(u[3]);
}

// The order of the tests matters. "USDJPY=X" and codes ending in "-USD" also lie in the byte range
// of IsUsCd, and "0700.HK" holds a dot, so all of them would become 8 if the US test came first.
// "25935" has to be caught before the rule that makes numbers from 10000 up class 4.
uint8_t TextClass(const QString& code) {
  if (code.contains(u"jpy=x", Qt::CaseInsensitive)) return 6;
  if (code.contains(u"-jpy", Qt::CaseInsensitive)) return 11;
  if (code.contains(u"-usd", Qt::CaseInsensitive)) return 12;
  if (code.size() == 2 && code.at(0) == u'_') return 14;
  if (IsJpCd(code) || code == u"25935") return 1;
  int n = 0;
  if (TryStrToInt(code, n) && n >= 10000) return 4;
  if (IsHkCd(code)) return 13;
  if (IsUsCd(code, true) || code.contains(u'.')) return 8;
  return 0;
}

// "998407" becomes 5 first, so that usFrom 1 can turn it back into 4 when jpFrom is 0 or 2. With
// jpFrom 1, usFrom is not looked at.
uint8_t Adjusted(const QString& code, uint8_t kbn, int jpFrom, int usFrom) {
  if (code == u"998407") kbn = 5;
  if (jpFrom == 0 || jpFrom == 2) {
    if (usFrom == 1 && kbn == 5)
      kbn = 4;
    else if (usFrom == 1 && kbn == 8)
      kbn = 9;
  } else if (jpFrom == 1) {
    if (kbn == 1)
      kbn = 2;
    else if (kbn == 6)
      kbn = 7;
  }
  // Comes after the US step, so a class 13 code ends as 8 and never as 9.
  if (kbn == 13 && HKfromUS == 1) kbn = 8;
  return kbn;
}

}  // namespace

uint8_t GetSijoKbn(const QString& code, bool adjust, int jpFrom, int usFrom) {
  if (code.isEmpty()) return 0;
  if (RakutenKyoka) {
    for (int i = 0; i < RssRealCount; ++i) {
      if (RssReals[i].Code.compare(code, Qt::CaseInsensitive) != 0) continue;
      if (IsRssRowActive(i)) return IsSakimonoCd(RssReals[i].RssCd, false) ? 4 : 1;
      // An inactive row ends the search, and the text of the code decides.
      break;
    }
  }
  const uint8_t kbn = TextClass(code);
  if (adjust && jpFrom >= 0 && usFrom >= 0) return Adjusted(code, kbn, jpFrom, usFrom);
  return kbn;
}

bool IsUsCd(const QString& code, bool allowCaret) {
  // Compared as bytes: anything beyond ASCII sorts after "ZZZZZ".
  const QByteArray u = AsciiUpper(code).toUtf8();
  // Byte order does not limit the length: "ABCDEFG" lies in the range, "ZZZZZZ" after it. Digits
  // sort before "A", so "7203" fails, as does an empty code.
  if (u >= QByteArrayView("A") && u <= QByteArrayView("ZZZZZ")) return true;
  return allowCaret && code.contains(u"%5e", Qt::CaseInsensitive);
}

bool IsHkCd(const QString& code) {
  if (code.size() >= 3) {
    const QStringView tail = QStringView(code).right(3);
    for (const char16_t* s : {u".HK", u".SS", u".SZ"})
      if (tail.compare(QStringView(s), Qt::CaseInsensitive) == 0) return true;
  }
  return code.compare(u"%5EHSCE", Qt::CaseInsensitive) == 0 || code.compare(u"%5EHSI", Qt::CaseInsensitive) == 0;
}

bool IsSakimonoCd(const QString& code, bool namesOnly) {
  static const std::array<QString, 5> shortNames = {QStringLiteral("N225F"), QStringLiteral("N225MF"),
                                                    QStringLiteral("MOTF"), QStringLiteral("TOPXF"),
                                                    QStringLiteral("JN400F")};
  static const std::array<QString, 8> longNames = {
      QStringLiteral("5040468"), QStringLiteral("5040469"),   QStringLiteral("N225"),    QStringLiteral("N225mini"),
      QStringLiteral("TOPIX"),   QStringLiteral("TOPIXmini"), QStringLiteral("MOTHERS"), QStringLiteral("JPX400")};
  for (const QString& n : shortNames)
    if (code == n) return true;
  // "N225F" has matched by now even with namesOnly, while "N225" needs the longer tests below.
  if (namesOnly || code.isEmpty()) return false;
  if (code.size() == 7 && code.startsWith(u"5040")) return true;
  if (code.contains(u".FUT0")) return true;
  for (const QString& n : longNames)
    if (code == n) return true;
  return false;
}

QString GetCurrencyMark(const QString& code) {
  if (IsHkCd(code)) return QStringLiteral("HKD");
  // Without the adjustment a US stock stays 8 and cannot turn into 9, which would get the yen
  // mark.
  const uint8_t kbn = GetSijoKbn(code, false, -1, -1);
  return kbn == 8 || kbn == 12 ? QStringLiteral("＄") : QStringLiteral("円");
}
