/*
 * Pins down, mostly through tables of cases, how values of the TDatType kinds turn into text and
 * back. Default masks feed VarToDispText, which formats a variant for display or editing. In the
 * other direction VarToDataType falls back to a zero value on unreadable input, whereas
 * TextToDataType raises EConvertError. The remaining tests cover conversion with a caller's
 * default, the characters a field accepts and the repair of impossible dates.
 */
#include "components/input/DatTypes.h"

#include <gtest/gtest.h>

#include <QDate>

#include "components/numbers/Dates.h"

namespace {

// Holds a nullptr, so the variant is valid but null, unlike QVariant(), which has no type. Both
// kinds of missing value are tested.
QVariant Null() { return QVariant::fromValue(nullptr); }

TEST(DatTypes, DefaultMasks) {
  // In the numeric display masks the third section, a quoted empty text, applies to zero and
  // blanks it. The empty second section leaves negative numbers to the first, so -1234 shows as
  // -1,234.
  struct {
    TDatType Type;
    const char* Edit;
    const char* Display;
  } const cases[] = {
      {dtBoolean, "0", "0"},
      {dtInteger, "0", ",0;;\"\""},
      {dtIntCurr, "0", ",0;;\"\""},
      {dtCurrency, "0.00", ",0.00;;\"\""},
      {dtDate, "####/##/##;1; ", "yyyy/mm/dd"},
      {dtTime, "##:##:##;1; ", "hh:nn:ss"},
      {dtDateTime, "##/##/## ##:##", "yy/mm/dd hh:nn"},
      {dtString, "", ""},
      {dtMemo, "", ""},
      {static_cast<TDatType>(9), "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DefaultMaskOf(c.Type, false), QString::fromUtf8(c.Edit)) << c.Type;
    EXPECT_EQ(DefaultMaskOf(c.Type, true), QString::fromUtf8(c.Display)) << c.Type;
  }
}

TEST(DatTypes, VarToDispText) {
  const TDateTime d = EncodeDate(2024, 1, 5);
  // Dates count whole days and the time of day is the fraction, so adding the two gives a moment;
  // 18:00 is 0.75.
  const TDateTime dt = d + EncodeTime(9, 30, 15);
  // An empty Fmt selects the default mask: 1234.5 becomes "1,234.50" for display but "1234.50" for
  // editing. Zero money is blank for display and "0.00" for editing, while a zero date is blank in
  // both. False still shows "0", as the boolean mask has no zero section.
  struct {
    QVariant V;
    TDatType Type;
    const char* Fmt;
    bool Display;
    const char* Text;
  } const cases[] = {
      {QVariant(0), dtInteger, "", true, ""},
      {QVariant(-1234), dtInteger, "", true, "-1,234"},
      {QVariant(1234567), dtInteger, "", false, "1234567"},
      {QVariant(1234.5), dtCurrency, "", true, "1,234.50"},
      {VarFromCurrency(Currency(1234.5)), dtCurrency, "", false, "1234.50"},
      {VarFromCurrency(Currency(2.25)), dtCurrency, "0.0", true, "2.3"},
      {QVariant(0), dtCurrency, "", true, ""},
      {QVariant(0), dtCurrency, "", false, "0.00"},
      {QVariant(5000.0), dtIntCurr, "", true, "5,000"},
      {QVariant(true), dtBoolean, "", true, "1"},
      {QVariant(false), dtBoolean, "", true, "0"},
      {QVariant(static_cast<int>(d)), dtDate, "", true, "2024/01/05"},
      {QVariant(static_cast<int>(d)), dtDate, "", false, "2024/01/05"},  // never through the edit mask
      {QVariant(static_cast<int>(d)), dtDate, "yy/mm/dd", true, "24/01/05"},
      {QVariant(0), dtDate, "", true, ""},
      {QVariant(0), dtDate, "yyyy", false, ""},
      {QVariant(dt), dtDateTime, "", true, "24/01/05 09:30"},
      {QVariant(EncodeTime(9, 30, 15)), dtTime, "", true, "09:30:15"},
      {QVariant(QStringLiteral("あいう")), dtString, "", true, "あいう"},
      {QVariant(), dtInteger, "", true, ""},
      {Null(), dtString, "", true, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(VarToDispText(c.V, c.Type, QString::fromUtf8(c.Fmt), c.Display), QString::fromUtf8(c.Text))
        << c.V.toString().toStdString() << " type " << c.Type;
}

TEST(DatTypes, VarToDataTypeNeverFails) {
  const int d = static_cast<int>(EncodeDate(2024, 1, 5));
  // Currency keeps four decimals, so 12.34567 is stored as raw 123457, that is 12.3457. The same
  // 2.5 becomes 2 as dtInteger but 3.0 as dtIntCurr, which is held as a double. Text too large for
  // an int, such as 99999999999, gives 0. A value with both day and time keeps its whole part as
  // dtDate and its fraction as dtTime.
  struct {
    QVariant V;
    TDatType Type;
    QVariant Stored;
  } const cases[] = {
      {QVariant(QString()), dtCurrency, VarFromCurrency(Currency())},
      {QVariant(QStringLiteral("12.34567")), dtCurrency, VarFromCurrency(Currency::FromRaw(123457))},
      {QVariant(QStringLiteral("1,234.5")), dtCurrency, VarFromCurrency(Currency(1234.5))},
      {QVariant(QStringLiteral("abc")), dtCurrency, VarFromCurrency(Currency())},
      {QVariant(QString()), dtString, QVariant(QString())},
      {Null(), dtDate, QVariant(0)},
      {QVariant(), dtBoolean, QVariant(false)},
      {QVariant(QStringLiteral("True")), dtBoolean, QVariant(true)},
      {QVariant(QStringLiteral("0")), dtBoolean, QVariant(false)},
      {QVariant(QStringLiteral("x")), dtBoolean, QVariant(false)},
      {QVariant(QStringLiteral(" 42 ")), dtInteger, QVariant(42)},
      {QVariant(2.5), dtInteger, QVariant(2)},  // ties to even, as variant conversions round
      {QVariant(QStringLiteral("99999999999")), dtInteger, QVariant(0)},
      {QVariant(QStringLiteral("-")), dtInteger, QVariant(0)},
      {QVariant(2.5), dtIntCurr, QVariant(3.0)},  // money rounded to units, half away from zero
      {QVariant(-2.5), dtIntCurr, QVariant(-3.0)},
      {QVariant(1234.4999), dtIntCurr, QVariant(1234.0)},
      {QVariant(d + 0.75), dtDate, QVariant(d)},
      {QVariant(QStringLiteral("2024/01/05")), dtDate, QVariant(d)},
      {QVariant(QStringLiteral("24/1/5")), dtDate, QVariant(d)},
      {QVariant(QDate(2024, 1, 5)), dtDate, QVariant(d)},
      {QVariant(QStringLiteral("2024/02/30")), dtDate, QVariant(0)},
      {QVariant(d + 0.75), dtTime, QVariant(0.75)},
      {QVariant(QStringLiteral("18:00")), dtTime, QVariant(0.75)},
      {QVariant(d + 0.5), dtDateTime, QVariant(d + 0.5)},
      {QVariant(12), dtString, QVariant(QStringLiteral("12"))},
  };
  for (const auto& c : cases) {
    const QVariant got = VarToDataType(c.V, c.Type);
    // Types are compared separately because QVariant equality converts between numbers: an int 3
    // would equal the expected double 3.0.
    EXPECT_EQ(got.metaType(), c.Stored.metaType()) << c.V.toString().toStdString() << " type " << c.Type;
    EXPECT_EQ(got, c.Stored) << c.V.toString().toStdString() << " type " << c.Type;
  }
}

TEST(DatTypes, TextToDataType) {
  const int d = static_cast<int>(EncodeDate(2024, 1, 5));
  EXPECT_EQ(TextToDataType(QStringLiteral("-"), dtInteger), QVariant(0));
  EXPECT_EQ(TextToDataType(QStringLiteral("  "), dtCurrency), VarFromCurrency(Currency()));
  EXPECT_EQ(TextToDataType(QStringLiteral(" - "), dtIntCurr), QVariant(0.0));
  // An edit mask with nothing typed leaves just separators and blanks, which count as no date and
  // give 0 rather than an error. Blanks inside a part, as in "2024/ 1/ 5", are accepted too.
  EXPECT_EQ(TextToDataType(QStringLiteral("    /  /  "), dtDate), QVariant(0));
  EXPECT_EQ(TextToDataType(QStringLiteral("  /  /  "), dtDate), QVariant(0));
  EXPECT_EQ(TextToDataType(QStringLiteral("2024/ 1/ 5"), dtDate), QVariant(d));
  EXPECT_EQ(TextToDataType(QStringLiteral("-17"), dtInteger), QVariant(-17));
  EXPECT_EQ(TextToDataType(QStringLiteral("12.5"), dtCurrency), VarFromCurrency(Currency(12.5)));
  EXPECT_EQ(TextToDataType(QStringLiteral("1234.5"), dtIntCurr), QVariant(1235.0));
  EXPECT_EQ(TextToDataType(QStringLiteral("text"), dtString), QVariant(QStringLiteral("text")));
  // Unlike VarToDataType, which turns "abc" or February 30 into zero, text that cannot be read
  // must raise here. The cases include month 13 and hour 25.
  for (const auto& [text, type] : std::initializer_list<std::pair<const char*, TDatType>>{
           {"abc", dtInteger}, {"1.2.3", dtCurrency}, {"2024/13/01", dtDate}, {"25:00", dtTime}, {"maybe", dtBoolean}})
    EXPECT_THROW(TextToDataType(QString::fromUtf8(text), type), EConvertError) << text;
}

TEST(DatTypes, VarAsTypeDef) {
  // The default stands in for an untyped, null or unreadable value. Empty text counts as
  // unreadable for numbers but is a proper value for String, so it comes back unchanged.
  const QVariant def(-1);
  EXPECT_EQ(VarAsTypeDef(QVariant(), TVarType::Integer, def), def);
  EXPECT_EQ(VarAsTypeDef(Null(), TVarType::String, def), def);
  EXPECT_EQ(VarAsTypeDef(QVariant(QString()), TVarType::Integer, def), def);
  EXPECT_EQ(VarAsTypeDef(QVariant(QString()), TVarType::Currency, def), def);
  EXPECT_EQ(VarAsTypeDef(QVariant(QString()), TVarType::String, def), QVariant(QString()));
  EXPECT_EQ(VarAsTypeDef(QVariant(QStringLiteral("x")), TVarType::Double, def), def);
  EXPECT_EQ(VarAsTypeDef(QVariant(QStringLiteral("7")), TVarType::Integer, def), QVariant(7));
  EXPECT_EQ(VarAsTypeDef(VarFromCurrency(Currency(1.5)), TVarType::Double, def), QVariant(1.5));
  EXPECT_EQ(VarAsTypeDef(VarFromCurrency(Currency(1.5)), TVarType::String, def), QVariant(QStringLiteral("1.5")));
}

TEST(DatTypes, IsValidKeyChar) {
  // The point is accepted for dtCurrency but not for dtIntCurr, which holds whole units. Date and
  // time fields take digits and blanks but refuse '/' and ':', which their edit masks already
  // contain. The full-width １ is refused although Unicode classes it as a digit.
  struct {
    QChar Ch;
    TDatType Type;
    bool Ok;
  } const cases[] = {
      {u'.', dtCurrency, true}, {u'.', dtInteger, false}, {u'.', dtIntCurr, false}, {u'-', dtInteger, true},
      {u'-', dtCurrency, true}, {u'5', dtIntCurr, true},  {u'a', dtInteger, false}, {u' ', dtDate, true},
      {u' ', dtTime, true},     {u'/', dtDate, false},    {u':', dtTime, false},    {u'7', dtDateTime, true},
      {u'x', dtString, true},   {u'x', dtMemo, true},     {u'x', dtBoolean, true},  {u'１', dtInteger, false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsValidKeyChar(c.Ch, c.Type), c.Ok) << int(c.Ch.unicode()) << " " << c.Type;
  EXPECT_FALSE(IsValidKeyChar(u'1', static_cast<TDatType>(9)));
}

TEST(DatTypes, YyMmDdToDateRepairs) {
  // Years 00 to 49 fall in the 2000s and 50 to 99 in the 1900s. Month and day are then pulled into
  // range, the month first because it sets the last day: "24/02/31" becomes February 29 and
  // "23/02/30" February 28. "99/13/00" becomes 1999/12/01, and the unreadable month in "24/ab/05"
  // becomes 1.
  struct {
    const char* Text;
    int Y, M, D;
  } const cases[] = {
      {"23/02/30", 2023, 2, 28}, {"24/02/31", 2024, 2, 29}, {"24/04/31", 2024, 4, 30}, {"49/12/31", 2049, 12, 31},
      {"50/01/01", 1950, 1, 1},  {"99/13/00", 1999, 12, 1}, {"05/00/15", 2005, 1, 15}, {"24/01/99", 2024, 1, 31},
      {" 5/ 1/ 5", 2005, 1, 5},  {"00/01/05", 2000, 1, 5},  {"24/ab/05", 2024, 1, 5},
  };
  for (const auto& c : cases) EXPECT_EQ(YyMmDdToDate(QString::fromUtf8(c.Text)), EncodeDate(c.Y, c.M, c.D)) << c.Text;
  // A wholly blank date means today here, whereas TextToDataType gives 0 for the same text.
  EXPECT_EQ(YyMmDdToDate(QStringLiteral("  /  /  ")), Today());
  EXPECT_EQ(YyMmDdToDate(QString()), Today());
}

}  // namespace
