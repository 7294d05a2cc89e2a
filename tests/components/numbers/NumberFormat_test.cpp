/*
 * Checks the conversions between numbers and text against tables of literal inputs and expected
 * results. Formatting rows run through FormatFloat or FormatCurr and cover rounding, sections,
 * literals and scientific pictures. The reading tests feed texts to the Try, Def and throwing
 * forms of the parsers. The tests share no state, so a row can be added without touching another
 * test.
 */
#include "components/numbers/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/Exception.h"

namespace {

struct TFmtCase {
  const char* Fmt;
  double Value;
  const char* Expected;
};

// The count is passed along because the array arrives as a bare pointer. EXPECT_EQ lets the loop
// go on after a mismatch, so one run reports every failing row.
void ExpectFloat(const TFmtCase* cases, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const auto& c = cases[i];
    EXPECT_EQ(FormatFloat(QString::fromUtf8(c.Fmt), c.Value), QString::fromUtf8(c.Expected))
        << c.Fmt << " / " << c.Value;
  }
}

// A row with a label of its own, for tables where format and value alone would not tell which rule
// is checked.
struct TNamedCase {
  const char* Name;
  const char* Fmt;
  double Value;
  const char* Expected;
};

void ExpectNamed(const TNamedCase* cases, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const auto& c = cases[i];
    EXPECT_EQ(FormatFloat(QString::fromUtf8(c.Fmt), c.Value), QString::fromUtf8(c.Expected)) << c.Name;
  }
}

}  // namespace

// Every format text the library's own routines and controls use, for a
// positive, a negative, a zero and a rounding-tie value.
TEST(FormatFloat, ProgramFormatTexts) {
  // Sections stand for positive, negative and zero values, and the rounded value picks one: under
  // ,0;;"" 0.4 becomes 0 and gives the empty text, while 2.5 becomes 3. An empty negative section
  // falls back to the first one with a minus; a filled one writes its own sign. Ties round away
  // from zero on the decimal digits, not the binary value: -2.005 is stored slightly nearer to
  // zero than written, yet gives -2.01.
  const TFmtCase cases[] = {
      // prices
      {",0.00##", 1234.5, "1,234.50"},
      {",0.00##", 1234.56785, "1,234.5679"},
      {",0.00##", -1234.5, "-1,234.50"},
      {",0.00##", 0, "0.00"},
      {",0.##", 1234.5, "1,234.5"},
      {",0.##", 1234, "1,234"},
      {",0.##", 0.005, "0.01"},
      {",0.##", -0.004, "0"},
      {",0.00", 2.345, "2.35"},
      {",0.00", 999.995, "1,000.00"},
      {",0.00", -999.995, "-1,000.00"},
      // display forms of typed values: zero is an empty text
      {",0;;\"\"", 1234, "1,234"},
      {",0;;\"\"", -1234, "-1,234"},
      {",0;;\"\"", 0, ""},
      {",0;;\"\"", 0.4, ""},
      {",0;;\"\"", 2.5, "3"},
      {",0;;\"\"", -2.5, "-3"},
      {",0.00;;\"\"", 1234.565, "1,234.57"},
      {",0.00;;\"\"", -0.005, "-0.01"},
      {",0.00;;\"\"", 0, ""},
      {"0.00", 1234.5, "1234.50"},
      {"0.000", 1.0005, "1.001"},
      {"0.0", -0.05, "-0.1"},
      {"0", -0.4, "0"},
      // profit/loss forms: zero is one blank
      {",0.##;; ", -1234.125, "-1,234.13"},
      {",0.##;; ", 0, " "},
      {",#;; ", 1234567, "1,234,567"},
      {",#;; ", 0.4, " "},
      {",#;; ", -0.5, "-1"},
      {",0.####;; ", -1.23456, "-1.2346"},
      {",0.####;; ", 0.00005, "0.0001"},
      {"#.####", 0.5, ".5"},
      {"#.####", 0, ""},
      {",#", 0, ""},
      {",#.## 千＄", 1234.5, "1,234.5 千＄"},
      {",#.## 千＄", -0.25, "-.25 千＄"},
      // per mille and percent: "%" is a plain character
      {"+,0.00 ‰;-,0.00 ‰; 0.00 ‰", 1234.5, "+1,234.50 ‰"},
      {"+,0.00 ‰;-,0.00 ‰; 0.00 ‰", -2.005, "-2.01 ‰"},
      {"+,0.00 ‰;-,0.00 ‰; 0.00 ‰", 0, " 0.00 ‰"},
      {"+,0.00 ‰;-,0.00 ‰; 0.00 ‰", 0.004, " 0.00 ‰"},
      {" ,0.00 ‰;-,0.00 ‰; 0.00 ‰", 5, " 5.00 ‰"},
      // signed forms: a plus before positive values, "±" before zero
      {"+,0.00;-,0.00;±,0.00", 1234.5, "+1,234.50"},
      {"+,0.00;-,0.00;±,0.00", -0.5, "-0.50"},
      {"+,0.00;-,0.00;±,0.00", 0.001, "±0.00"},
      {"0 %", 45, "45 %"},
      {"0 %", -3, "-3 %"},
      {"0 %", 0, "0 %"},
      {"0 %", 12.5, "13 %"},
      {"0.00%", 12.345, "12.35%"},
      // labels with counts: the negative section writes no sign
      {"新高値  0;新安値  0; ", 5, "新高値  5"},
      {"新高値  0;新安値  0; ", -5, "新安値  5"},
      {"新高値  0;新安値  0; ", 0, " "},
      {"新高値 00;新安値 00; ", 123, "新高値 123"},
      {"新高値 00;新安値 00; ", -7, "新安値 07"},
      {"上昇　0;下降　0; ", 3, "上昇　3"},
      {"△　0;▽　0; ", -3, "▽　3"},
      {"高値後 00;安値後 00; ", 0, " "},
      {"買転000;売転000; ", 12, "買転012"},
      {"陽転000;陰転000; ", -1234, "陰転1234"},
      {"陽転　0;陰転　0; ", -7, "陰転　7"},
      {"0：売り見送", 3, "3：売り見送"},
      {"一段上抜;; ", 5, "一段上抜"},
      {";一段下抜;", -500, "一段下抜"},
      {";売り三尊; ", 0, " "},
      {"・・・・・;・・・・・;・・・・・", 7, "・・・・・"},
      // literals and quoting
      {"<0>", 5, "<5>"},
      {"銘柄数： ,0", 1234, "銘柄数： 1,234"},
      {"数量 x 0", 3, "数量 x 3"},
      {"　,0 Rec", 12345, "　12,345 Rec"},
      {"0.0 σ", -1.25, "-1.3 σ"},
      {"'0;#'0", 5, "0;#5"},
      {"\"a;b\"0;\"neg\"0", -5, "neg5"},
      {"0000", 5, "0005"},
      {",0000000", 5, "0,000,005"},
      // general form for an empty format or empty first section
      {"", 1234.5, "1234.5"},
      {"", -0.1, "-0.1"},
      {";;", 0, "0"},
  };
  ExpectFloat(cases, std::size(cases));
}

// NaN and the infinities ignore the format. 1e20 has too many integer digits for the fixed form,
// whereas 1e-20 stays fixed and rounds to zero.
TEST(FormatFloat, SpecialValues) {
  EXPECT_EQ(FormatFloat(",0", std::numeric_limits<double>::quiet_NaN()), "NAN");
  EXPECT_EQ(FormatFloat(",0", std::numeric_limits<double>::infinity()), "INF");
  EXPECT_EQ(FormatFloat(",0", -std::numeric_limits<double>::infinity()), "-INF");
  EXPECT_EQ(FormatFloat(",0", 1e20), "1E20");
  EXPECT_EQ(FormatFloat("0.00", 1e-20), "0.00");
}

// More than 18 integer digits are not written digit by digit.
TEST(FormatFloat, LargeValuesTakeTheGeneralForm) {
  // The limit applies after rounding to 15 significant digits: 123456789012345678 ends in 346,000
  // and stays fixed with 18 digits, while 999999999999999872 rounds up to 19 digits and leaves the
  // fixed form. The general form passes over the sections, so -2.5e25 gets a plain minus instead
  // of brackets.
  const TNamedCase cases[] = {
      {"18 digits stay fixed", ",0", 9.99999999999999e17, "999,999,999,999,999,000"},
      {"18 digits at 15 significant", ",0.##", 123456789012345678.0, "123,456,789,012,346,000"},
      {"19 digits are general", ",0.##", 1e18, "1E18"},
      {"negative 19 digits", ",0.##", -1e18, "-1E18"},
      {"rounding up to 19 digits", ",0", 999999999999999872.0, "1E18"},
      {"general form keeps its digits", "0.00", 1.5e19, "1.5E19"},
      {"general form over sections", "+,0;(,0)", -2.5e25, "-2.5E25"},
      {"scientific picture is kept", "0.00E+00", 1e20, "1.00E+20"},
  };
  ExpectNamed(cases, std::size(cases));
}

TEST(FormatFloat, ScientificPictures) {
  // The integer placeholders set how many digits stand before the point, so 1234 under 00.0E+0
  // gives 12.3E+2. Rounding can still move the exponent: 9.996 becomes 10.00 and is written
  // 1.00E+01. E+ writes either sign, E- just the minus, and the zeros behind them are a minimum
  // width.
  const TNamedCase cases[] = {
      {"sign always, negative exponent", "0.00E+00", 0.125, "1.25E-01"},
      {"sign always, positive exponent", "0.00E+00", 1234.5, "1.23E+03"},
      {"sign when negative, positive exponent", "0.00E-00", 1234.5, "1.23E03"},
      {"sign when negative, negative exponent", "0.00E-00", 0.125, "1.25E-01"},
      {"small letter, half rounds away from zero", "0.0e-0", 0.125, "1.3e-1"},
      {"small letter with plus", "0.0e+0", 1250, "1.3e+3"},
      {"small letter without plus", "0.0e-0", 1250, "1.3e3"},
      {"negative value", "0.00E+00", -0.000123456, "-1.23E-04"},
      {"zero", "0.00E+00", 0, "0.00E+00"},
      {"rounding carries into the exponent", "0.00E+00", 9.996, "1.00E+01"},
      {"two integer placeholders", "00.0E+0", 1234, "12.3E+2"},
      {"optional decimals dropped", "0.##E+00", 100, "1E+02"},
      {"four exponent digits", "0.00E+0000", 1e-100, "1.00E-0100"},
      {"exponent longer than its zeros", "0.0E+0", 1e300, "1.0E+300"},
      {"negative section", "0.0E+0;(0.0E+0)", -1250, "(1.3E+3)"},
      {"text after the exponent", "0.0E+00 倍", 2500, "2.5E+03 倍"},
      {"quoted letter is text", "'e-'0", 5, "e-5"},
      {"letter without sign is text", "0E", 5, "5E"},
  };
  ExpectNamed(cases, std::size(cases));
  EXPECT_EQ(FormatCurr("0.00E+00", Currency(1234.5)), "1.23E+03");
}

// A Currency holds ten-thousandths in a 64-bit integer, so raw 1250 is 0.125 and raw 12345678 is
// 1234.5678.
TEST(FormatCurr, ExactMoneyDigits) {
  EXPECT_EQ(FormatCurr(",0.00", Currency::FromRaw(1250)), "0.13");  // 0.125, half away from zero
  EXPECT_EQ(FormatCurr("0", Currency(-2.5)), "-3");
  // Nineteen significant digits are more than a double can hold, so this result needs the raw
  // integer's digits.
  EXPECT_EQ(FormatCurr(",0.0000", Currency::Max()), "922,337,203,685,477.5807");
  // The magnitude of the lowest value is one more than INT64_MAX; negating it in a signed 64-bit
  // integer would overflow.
  EXPECT_EQ(FormatCurr(",0.0000", Currency::Min()), "-922,337,203,685,477.5808");
  EXPECT_EQ(FormatCurr(",0;;\"\"", Currency()), "");
  EXPECT_EQ(FormatCurr(",0.00##", Currency::FromRaw(12345678)), "1,234.5678");
}

TEST(NumberText, GeneralForms) {
  // The sum lies slightly above 0.3 in binary; rounding to 15 significant digits makes the excess
  // disappear.
  EXPECT_EQ(FloatToStr(0.1 + 0.2), "0.3");
  EXPECT_EQ(FloatToStr(1e20), "1E20");
  EXPECT_EQ(FloatToStr(-1.5e-7), "-1.5E-7");
  EXPECT_EQ(FloatToStr(0.0001), "0.0001");
  EXPECT_EQ(FloatToStr(0.00001), "1E-5");  // below 0.0001: scientific
  EXPECT_EQ(FloatToStr(-0.000099), "-9.9E-5");
  EXPECT_EQ(FloatToStr(123456789012345.0), "123456789012345");
  EXPECT_EQ(CurrToStr(Currency::FromRaw(-1)), "-0.0001");
  EXPECT_EQ(CurrToStr(Currency(1234.5)), "1234.5");
  EXPECT_EQ(CurrToStr(Currency::Max()), "922337203685477.5807");
  EXPECT_EQ(CurrToStr(Currency()), "0");
}

TEST(NumberText, ReadingMoney) {
  // Raw is the expected value in ten-thousandths: 12.5 is 125000. Reading settles ties to the even
  // digit, unlike formatting: 0.00015 is 1.5 units and gives 2, 0.00005 is half a unit and gives
  // 0. One unit past INT64_MAX fails, while the same digits with a minus still fit. A tiny
  // exponent succeeds as zero.
  struct {
    const char* Text;
    bool Ok;
    int64_t Raw;
  } cases[] = {
      {"12.5", true, 125000},
      {" -12.5 ", true, -125000},
      {"+3", true, 30000},
      {"1e3", true, 10000000},
      {"1.5E-2", true, 150},
      {"0.00005", true, 0},  // tie to even
      {"0.00015", true, 2},
      {"0.000051", true, 1},
      {"-0.00015", true, -2},
      {".5", true, 5000},
      {"5.", true, 50000},
      {"000123", true, 1230000},
      {"922337203685477.5807", true, INT64_MAX},
      {"922337203685477.5808", false, 0},
      {"-922337203685477.5808", true, INT64_MIN},
      {"1e30", false, 0},
      {"1e-999999", true, 0},
      {"", false, 0},
      {"abc", false, 0},
      {"1,234", false, 0},
      {"1.2.3", false, 0},
      {"-", false, 0},
      {"1e", false, 0},
      {"１２", false, 0},
  };
  for (const auto& c : cases) {
    // Starting from 99, a value no row expects, exposes a call that reports success without
    // storing a result.
    Currency v(99);
    EXPECT_EQ(TryStrToCurr(QString::fromUtf8(c.Text), v), c.Ok) << c.Text;
    if (c.Ok) EXPECT_EQ(v.Raw(), c.Raw) << c.Text;
  }
  EXPECT_EQ(StrToCurrDef("x", Currency(7)), Currency(7));
  EXPECT_THROW(StrToCurr("x"), Exception);
}

// Blanks around an integer are accepted, but the rest must be a whole number within 32 bits:
// 2147483648 is one too high, and 12.0 fails although its value is integral.
TEST(NumberText, ReadingIntegersAndFloats) {
  int i = 0;
  EXPECT_TRUE(TryStrToInt(" 42 ", i));
  EXPECT_EQ(i, 42);
  EXPECT_TRUE(TryStrToInt("-2147483648", i));
  EXPECT_EQ(i, INT32_MIN);
  EXPECT_FALSE(TryStrToInt("2147483648", i));
  EXPECT_FALSE(TryStrToInt("12.0", i));
  EXPECT_FALSE(TryStrToInt("+-1", i));
  EXPECT_FALSE(TryStrToInt("", i));
  EXPECT_EQ(StrToIntDef("x", -1), -1);
  double d = 0;
  EXPECT_TRUE(TryStrToFloat("+1.25e2", d));
  EXPECT_EQ(d, 125.0);
  // Overflow counts as a failure instead of giving infinity.
  EXPECT_FALSE(TryStrToFloat("1e999", d));
  EXPECT_FALSE(TryStrToFloat("nan", d));
  EXPECT_EQ(StrToFloatDef("", 3.5), 3.5);
}

// Patterns of the stock list's cells: the negative section writes its own
// sign or word, and a section without digits shows only its text.
TEST(FormatCurr, SectionsWithoutMinusOrDigits) {
  // The value first becomes a Currency, and rounding then picks the section: -0.004 rounds to 0.00
  // and takes the third one. A section without digit placeholders gets no minus, hence five dashes
  // for -5. The minus in 雲下 -0.0% is literal text, so -3.25 shows it once.
  const TFmtCase cases[] = {
      {"+,0.00 %;-,0.00 %;0.00 %", 12.345, "+12.35 %"},
      {"+,0.00 %;-,0.00 %;0.00 %", -1234.5, "-1,234.50 %"},
      {"+,0.00 %;-,0.00 %;0.00 %", 0, "0.00 %"},
      {"+,0.00 %;-,0.00 %;0.00 %", -0.004, "0.00 %"},
      {"上昇 0 空;下降 0 空; ", 3, "上昇 3 空"},
      {"上昇 0 空;下降 0 空; ", -2, "下降 2 空"},
      {"上昇 0 空;下降 0 空; ", 0, " "},
      {",0.00 %;…;,0.00 %", -1, "…"},
      {",0.00 %;…;,0.00 %", 45.5, "45.50 %"},
      {"0 日(買);0 日(売);-----", 0, "-----"},
      {"0 日(買);0 日(売);-----", -150.4, "150 日(売)"},
      {"-----", -5, "-----"},
      {"0;; ", -7, "-7"},
      {"0;; ", 0, " "},
      {"0/\"3月末\"", 42, "42/3月末"},
      {";雲下 -0.0%;雲下 0.0%", -3.25, "雲下 -3.3%"},
      {",0", 1234.56789, "1,235"},
  };
  for (const TFmtCase& c : cases)
    EXPECT_EQ(FormatCurr(QString::fromUtf8(c.Fmt), Currency(c.Value)), QString::fromUtf8(c.Expected))
        << c.Fmt << " / " << c.Value;
}
