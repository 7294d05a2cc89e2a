/*
 * Turns loosely typed values and typed text into one stored form per field type, and back into
 * text. The VarTo readers answer nullopt for what they cannot read; Convert picks the reader by
 * variant type, and Stored then applies the rounding or cutting of the field type. VarToDataType
 * and TextToDataType share that path and differ in failure: the first falls back to an empty
 * value, the second raises EConvertError.
 */
#include "components/input/DatTypes.h"

#include <QDate>
#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "components/numbers/Dates.h"
#include "components/numbers/NumberFormat.h"

namespace {

// Currency is not a built-in Qt type and has no constant for a switch over type ids, so callers
// test for it separately.
bool IsCurrency(const QVariant& v) { return v.metaType() == QMetaType::fromType<Currency>(); }

// ---- reading a variant as a number, a date or a text ---------------------------

// A decimal text; thousands separators are accepted, as a user may paste a
// displayed number.
std::optional<double> TextToDouble(QString s) {
  // The position of the commas is not checked: "1,234.5" reads as 1234.5, and "1,2,3" as 123.
  s.remove(u',');
  double d = 0;
  if (!TryStrToFloat(s, d) || !std::isfinite(d)) return std::nullopt;
  return d;
}

std::optional<TDateTime> TextToDateTime(const QString& text) {
  TDateTime d = 0;
  if (!TryStrToDateTime(text, d)) return std::nullopt;
  return d;
}

// The common numeric reader: a bool gives 1 or 0, a date its day serial, a text its parsed number.
// Infinity and NaN from a text or a plain number count as unreadable.
std::optional<double> VarToDouble(const QVariant& v) {
  if (VarIsEmpty(v)) return std::nullopt;
  if (IsCurrency(v)) return v.value<Currency>().ToDouble();
  switch (v.metaType().id()) {
    case QMetaType::Bool:
      return v.toBool() ? 1.0 : 0.0;
    case QMetaType::QString:
    case QMetaType::QByteArray:
      return TextToDouble(v.toString());
    case QMetaType::QDate:
      return v.toDate().isValid() ? std::optional<double>(QDateToDate(v.toDate())) : std::nullopt;
    case QMetaType::QDateTime:
      return v.toDateTime().isValid() ? std::optional<double>(QDateTimeToDateTime(v.toDateTime())) : std::nullopt;
    default:
      break;
  }
  bool ok = false;
  const double d = v.toDouble(&ok);
  if (!ok || !std::isfinite(d)) return std::nullopt;
  return d;
}

std::optional<TDateTime> VarToDateTime(const QVariant& v) {
  if (VarIsEmpty(v)) return std::nullopt;
  // Only a QString is parsed as a date. Other values, a QByteArray included, go through
  // VarToDouble and are taken as a day serial.
  if (v.metaType().id() == QMetaType::QString) return TextToDateTime(v.toString());
  return VarToDouble(v);
}

std::optional<bool> VarToBool(const QVariant& v) {
  if (VarIsEmpty(v)) return std::nullopt;
  if (v.metaType().id() == QMetaType::Bool) return v.toBool();
  if (v.metaType().id() == QMetaType::QString) {
    const QString s = v.toString().trimmed();
    if (s.compare(u"true", Qt::CaseInsensitive) == 0) return true;
    if (s.compare(u"false", Qt::CaseInsensitive) == 0) return false;
  }
  // Other texts count as numbers: "2" is true, "0" is false, and "yes" gives nullopt.
  const auto d = VarToDouble(v);
  if (!d) return std::nullopt;
  return *d != 0;
}

// Whole numbers round to the nearest, an exact half to the even neighbour.
std::optional<int> VarToInt(const QVariant& v) {
  const auto d = VarToDouble(v);
  if (!d) return std::nullopt;
  // In the default rounding mode 2.5 gives 2 and 3.5 gives 4. The range is tested after rounding
  // and before the cast, as casting a double that does not fit int is undefined.
  const double r = std::nearbyint(*d);
  if (r < std::numeric_limits<int>::min() || r > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(r);
}

std::optional<Currency> VarToCurr(const QVariant& v) {
  // Returned directly, so that a money value does not lose digits on a detour through double.
  if (IsCurrency(v)) return v.value<Currency>();
  const auto d = VarToDouble(v);
  if (!d) return std::nullopt;
  try {
    return Currency(*d);
  } catch (const std::overflow_error&) {
    return std::nullopt;
  }
}

std::optional<QVariant> Convert(const QVariant& v, TVarType t) {
  switch (t) {
    case TVarType::Boolean:
      if (auto b = VarToBool(v)) return QVariant(*b);
      break;
    case TVarType::Integer:
      if (auto i = VarToInt(v)) return QVariant(*i);
      break;
    case TVarType::Currency:
      if (auto c = VarToCurr(v)) return VarFromCurrency(*c);
      break;
    case TVarType::Double:
      if (auto d = VarToDouble(v)) return QVariant(*d);
      break;
    case TVarType::Date:
      if (auto d = VarToDateTime(v)) return QVariant(*d);
      break;
    case TVarType::String:
      if (VarIsEmpty(v)) break;
      if (IsCurrency(v)) return QVariant(CurrToStr(v.value<Currency>()));
      return QVariant(v.toString());
  }
  return std::nullopt;
}

// The stored value of a type from a converted variant.
QVariant Stored(TDatType datType, const QVariant& converted) {
  switch (datType) {
    case dtIntCurr: {
      // A money value rounded to units, half away from zero, kept as a floating value.
      const Currency c = converted.value<Currency>();
      // Half a unit is added away from zero before the division cuts the rest: 2.5 becomes 3 and
      // -2.5 becomes -3, where VarToInt would give 2 and -2.
      const int64_t units =
          (c.Raw() >= 0 ? c.Raw() + Currency::Scale / 2 : c.Raw() - Currency::Scale / 2) / Currency::Scale;
      return QVariant(static_cast<double>(units));
    }
    case dtDate: {
      // Drops the time of day: 45000.75 is stored as 45000. A serial that does not fit int is
      // stored as 0.
      const double d = std::trunc(converted.toDouble());
      if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max()) return QVariant(0);
      return QVariant(static_cast<int>(d));
    }
    case dtTime: {
      const double d = converted.toDouble();
      // Drops the day and keeps the time: 45000.75 is stored as 0.75.
      return QVariant(d - std::trunc(d));
    }
    default:
      return converted;
  }
}

TVarType VarTypeOf(TDatType datType) {
  switch (datType) {
    case dtBoolean:
      return TVarType::Boolean;
    case dtInteger:
      return TVarType::Integer;
    // Whole money amounts also convert through Currency, so they are not held to the range of int
    // and get the rounding in Stored.
    case dtIntCurr:
    case dtCurrency:
      return TVarType::Currency;
    case dtDate:
    case dtTime:
    case dtDateTime:
      return TVarType::Date;
    default:
      return TVarType::String;
  }
}

// The value has the type Convert would give, not yet the stored one: for dtDate the 0.0 becomes an
// int only in Stored.
QVariant EmptyValue(TVarType t) {
  switch (t) {
    case TVarType::Boolean:
      return QVariant(false);
    case TVarType::Integer:
      return QVariant(0);
    case TVarType::Currency:
      return VarFromCurrency(Currency());
    case TVarType::Double:
    case TVarType::Date:
      return QVariant(0.0);
    case TVarType::String:
      return QVariant(QString());
  }
  return {};
}

// Two characters from 1-based position Pos, trimmed, as a number (0 when not one).
int NumberAt(const QString& s, int pos, int len) {
  bool ok = false;
  const int n = s.mid(pos - 1, len).trimmed().toInt(&ok);
  return ok ? n : 0;
}

}  // namespace

// In Qt 6 a variant holding an empty or null QString is not null itself, so empty texts pass as
// values here and need their own tests in VarAsTypeDef and TextToDataType.
bool VarIsEmpty(const QVariant& v) { return !v.isValid() || v.isNull(); }

QVariant VarFromCurrency(Currency c) { return QVariant::fromValue(c); }

QString DefaultMaskOf(TDatType datType, bool display) {
  switch (datType) {
    case dtBoolean:
      return QStringLiteral("0");
    case dtInteger:
    case dtIntCurr:
      return display ? QStringLiteral(",0;;\"\"") : QStringLiteral("0");
    case dtCurrency:
      return display ? QStringLiteral(",0.00;;\"\"") : QStringLiteral("0.00");
    case dtDate:
      return display ? QStringLiteral("yyyy/mm/dd") : QStringLiteral("####/##/##;1; ");
    case dtTime:
      return display ? QStringLiteral("hh:nn:ss") : QStringLiteral("##:##:##;1; ");
    case dtDateTime:
      return display ? QStringLiteral("yy/mm/dd hh:nn") : QStringLiteral("##/##/## ##:##");
    default:
      return {};
  }
}

QString VarToDispText(const QVariant& v, TDatType datType, const QString& fmt, bool display) {
  if (VarIsEmpty(v)) return {};
  switch (datType) {
    case dtBoolean:
      return VarToBool(v).value_or(false) ? QStringLiteral("1") : QStringLiteral("0");
    case dtInteger:
    case dtIntCurr:
    case dtCurrency: {
      const QString f = fmt.isEmpty() ? DefaultMaskOf(datType, display) : fmt;
      return FormatFloat(f, VarToDouble(v).value_or(0.0));
    }
    case dtDate:
    case dtTime:
    case dtDateTime: {
      const QString f = fmt.isEmpty() ? DefaultMaskOf(datType, true) : fmt;
      const TDateTime d = VarToDateTime(v).value_or(0.0);
      // Zero stands for "no date", and an unreadable value ends up here too. Midnight as a dtTime
      // is also 0 and shows as an empty text.
      if (d == 0) return {};
      return FormatDateTime(f, d);
    }
    default:
      if (IsCurrency(v)) return CurrToStr(v.value<Currency>());
      return v.toString();
  }
}

QVariant VarAsTypeDef(const QVariant& v, TVarType varType, const QVariant& def) {
  if (VarIsEmpty(v)) return def;
  // A Currency is exempt from the text test, so that its value is not judged by what
  // QVariant::toString makes of it.
  if ((varType == TVarType::Integer || varType == TVarType::Currency) && !IsCurrency(v) && v.toString().isEmpty())
    return def;
  return Convert(v, varType).value_or(def);
}

QVariant VarToDataType(const QVariant& v, TDatType datType) {
  const TVarType t = VarTypeOf(datType);
  return Stored(datType, VarAsTypeDef(v, t, EmptyValue(t)));
}

QVariant TextToDataType(const QVariant& v, TDatType datType) {
  const QString trimmed = v.toString().trimmed();
  // These early answers bypass Stored, so each must already have the stored type: int, double or
  // Currency.
  switch (datType) {
    case dtInteger:
      if (trimmed.isEmpty() || trimmed == u"-") return QVariant(0);
      break;
    case dtIntCurr:
      if (trimmed.isEmpty() || trimmed == u"-") return QVariant(0.0);
      break;
    case dtCurrency:
      if (trimmed.isEmpty() || trimmed == u"-") return VarFromCurrency(Currency());
      break;
    case dtDate:
      // What trimming leaves of the empty date mask, whose outer blanks are gone.
      if (trimmed == u"/  /") return QVariant(0);
      break;
    default:
      break;
  }
  const TVarType t = VarTypeOf(datType);
  // Text fields keep the text as typed, with its outer blanks; only the tests above use the
  // trimmed copy.
  if (t == TVarType::String) return QVariant(VarIsEmpty(v) ? QString() : v.toString());
  const auto converted = Convert(v, t);
  if (!converted) {
    const QString text = v.toString();
    switch (t) {
      case TVarType::Date:
        throw EConvertError(QStringLiteral("「%1」は正しい日付ではありません").arg(text));
      case TVarType::Boolean:
        throw EConvertError(QStringLiteral("「%1」は正しい真偽値ではありません").arg(text));
      default:
        throw EConvertError(QStringLiteral("「%1」は正しい数値ではありません").arg(text));
    }
  }
  return Stored(datType, *converted);
}

// Judges single characters, not their order: "1-2" passes here and is refused by TextToDataType.
// The date and time types refuse the separators "/" and ":" as typed characters.
bool IsValidKeyChar(QChar ch, TDatType datType) {
  const bool digit = ch >= u'0' && ch <= u'9';
  switch (datType) {
    case dtBoolean:
    case dtString:
    case dtMemo:
      return true;
    case dtInteger:
    case dtIntCurr:
      return digit || ch == u'-';
    case dtCurrency:
      return digit || ch == u'-' || ch == u'.';
    case dtDate:
    case dtTime:
    case dtDateTime:
      return digit || ch == u' ';
    default:
      return false;
  }
}

TDateTime YyMmDdToDate(const QString& s) {
  int y = NumberAt(s, 1, 2), m = NumberAt(s, 4, 2), d = NumberAt(s, 7, 2);
  // Tested before the century is added, since year 0 alone is valid: "00/03/05" means 2000.
  if (y == 0 && m == 0 && d == 0) return Today();
  y = y < 50 ? 2000 + y : 1900 + y;
  // The month has to be in range before the loop below, which lowers only the day: "24/02/30"
  // becomes 29 February 2024. With a valid month it stops at 28 at the latest.
  m = std::clamp(m, 1, 12);
  if (d < 1) d = 1;
  while (!IsValidDate(y, m, d) && d > 25) --d;
  return EncodeDate(y, m, d);
}
