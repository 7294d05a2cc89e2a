/*
 * Picks format texts for prices and profits, applies them through FormatCurr, and names bar kinds
 * and bar dates. The price functions that take a code look up its market class and futures test,
 * then hand over to GetPriceFormatOf and FormatPriceOf, which work from those two values and Kind.
 */
#include "datastore/chartshared/ValueFormats.h"

#include <cmath>

#include "components/numbers/DateTexts.h"
#include "components/numbers/Dates.h"
#include "components/numbers/NumberFormat.h"
#include "datastore/market/MarketClass.h"
#include "platform/TextCodec.h"

// Sakimono matters only for classes 4, 6, 8 and 13, where it comes before Kind; class 12 and the
// default ignore both.
QString GetPriceFormatOf(uint8_t SijoKbn, bool Sakimono, int Kind) {
  switch (SijoKbn) {
    case 4:
    case 6:
    case 8:
    case 13:
      if (Sakimono) return QStringLiteral(",0.##");
      return Kind == 2 ? QStringLiteral(",0.00") : QStringLiteral(",0.00##");
    case 12:
      return QStringLiteral(",0.00");
    default:  // 1 Japanese stocks, 11 and unclassified codes
      return QStringLiteral(",0.##");
  }
}

QString FormatPriceOf(uint8_t SijoKbn, bool Sakimono, int Kind, Currency Value) {
  if (Value.Raw() == 0) return QString();
  return FormatCurr(GetPriceFormatOf(SijoKbn, Sakimono, Kind), Value);
}

QString GetPriceFormat(const QString& Code, int Kind) {
  return GetPriceFormatOf(GetSijoKbn(Code, false, -1, -1), IsSakimonoCd(Code, false), Kind);
}

QString FormatPrice(const QString& Code, int Kind, Currency Value) {
  return FormatPriceOf(GetSijoKbn(Code, false, -1, -1), IsSakimonoCd(Code, false), Kind, Value);
}

QString GetPLFormat(int Kind) {
  if (Kind < 0) return QStringLiteral(",0.##;; ");
  if (Kind == 0) return QStringLiteral(",#;; ");
  return QStringLiteral(",0.####;; ");
}

// A negative Kind is no case of its own here, unlike in GetPLFormat: -1 and 1 both give four
// decimals at most.
QString GetPLFormat2(int Kind) { return Kind == 0 ? QStringLiteral("#") : QStringLiteral("#.####"); }

QString FormatPLKind(int Kind, Currency Value) { return FormatCurr(GetPLFormat(Kind), Value); }

QString FormatPLVal(bool Flag1, bool Flag2, Currency X1, Currency X2) {
  if (!Flag1) return FormatCurr(GetPLFormat(-1), X1);
  return FormatCurr(GetPLFormat(1), Flag2 ? X1 : X2);
}

QString FormatPLVal2(int Kind, bool Flag, Currency X1, Currency X2) {
  if (Kind != 0 && !Flag) return FormatCurr(GetPLFormat(Kind), X2);
  return FormatCurr(GetPLFormat(0), X1);
}

QString FormatSigned(const QString& Fmt, Currency Value) {
  // arg puts Fmt into all three sections, so ",0.##" becomes "+,0.##;-,0.##;±,0.##". Fmt must be a
  // single section: a ";" within it would shift the ones after it.
  return FormatCurr(QStringLiteral("+%1;-%1;±%1").arg(Fmt), Value);
}

QString FormatKUsd(Currency Value) { return FormatCurr(QStringLiteral(",#.## 千＄"), Value); }

QString GetPermilMark(int Kind) { return Kind == 1 ? QStringLiteral("%%") : QStringLiteral("‰"); }

QString FormatPermil(bool Signed, Currency Value) {
  // Where no sign is shown, a blank stands in its place, so the text before the digits keeps its
  // length.
  return FormatCurr(Signed ? QStringLiteral("+,0.00 ‰;-,0.00 ‰; 0.00 ‰") : QStringLiteral(" ,0.00 ‰;-,0.00 ‰; 0.00 ‰"),
                    Value);
}

QString GetStyleNam(TChartStyle Style, bool Short) {
  QString name;
  switch (Style) {
    case chtNone:
      name = QStringLiteral("----");
      break;
    case chtFun:
      name = QStringLiteral("分足");
      break;
    case chtDay:
      name = QStringLiteral("日足");
      break;
    case chtWeek:
      name = QStringLiteral("週足");
      break;
    case chtMon:
      name = QStringLiteral("月足");
      break;
    case chtYear:
      name = QStringLiteral("年足");
      break;
    default:
      return QString();
  }
  // A kanji takes two bytes in Shift-JIS and a dash one, so "日足" becomes "日" but "----" becomes
  // "--".
  if (Short) name = FromSjis(ToSjis(name).left(2));  // the first two bytes: one character
  return name;
}

TChartStyle GetStyleByNam(const QString& Text) {
  static const struct {
    QChar Mark;
    TChartStyle Style;
  } Marks[] = {{u'分', chtFun}, {u'日', chtDay}, {u'週', chtWeek}, {u'月', chtMon}, {u'年', chtYear}};
  // The order of Marks decides, not the place in Text: "月足 5日" gives chtDay, because 日 is tried
  // before 月.
  for (const auto& m : Marks)
    if (Text.contains(m.Mark)) return m.Style;
  return chtNone;
}

QString FormatBarDate(TChartStyle Style, bool Short, TDateTime Date) {
  if (Date == 0) return QString();
  switch (Style) {
    case chtFun:
      return FormatDateTime(Short ? QStringLiteral("hh:nn") : QStringLiteral("yy/m/d hh:nn"), Date);
    case chtDay:
      if (Short) return FormatDateTime(QStringLiteral("yy/mm/dd"), Date);
      return FormatDateTime(QStringLiteral("yy/m/d"), Date) + QStringLiteral(" (") + WeekDayStr(Date) + u')';
    case chtWeek: {
      // Friday of the bar date's Monday-first week, or the bar date when later.
      const TDateTime day = std::floor(Date);
      // DayOfTheWeek counts Monday as 1: Monday 2000/01/17 gets 5 - 1 = 4 days added and ends on
      // 01/21, while a Saturday would get -1 and is put back to its own date.
      TDateTime last = day + 5 - DayOfTheWeek(day);
      if (last < day) last = day;
      if (Short) return FormatDateTime(QStringLiteral("yy/mm/dd"), last);
      return FormatDateTime(QStringLiteral("yy/m/d"), Date) + QStringLiteral("～") +
             FormatDateTime(QStringLiteral("m/d"), last);
    }
    case chtMon:
      return FormatDateTime(Short ? QStringLiteral("yyyy/mm") : QStringLiteral("yyyy 年 m 月"), Date);
    case chtYear:
      return FormatDateTime(QStringLiteral("yyyy 年"), Date);
    default:
      return QString();
  }
}
