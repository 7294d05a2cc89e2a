/*
 * Checks small text helpers: blanks and line ends, numbers with grouping commas, padding by bytes,
 * and the mapping of typed codes to quote symbols.
 */
#include "components/text/TextUtils.h"

#include <gtest/gtest.h>

TEST(TextUtils, SmallTextRoutines) {
  EXPECT_EQ(RepeatStr("ab", 3), "ababab");
  EXPECT_EQ(RepeatStr("ab", 0), "");
  EXPECT_EQ(RepeatStr("ab", -1), "");
  EXPECT_EQ(BlankStr(3), "   ");
  EXPECT_EQ(BlankStr(-2), "");
  EXPECT_TRUE(IsInText("abc", "xxABCyy"));
  EXPECT_FALSE(IsInText("", "abc"));
  EXPECT_FALSE(IsInText(QString::fromUtf8("ａ"), QString::fromUtf8("Ａ")));  // only a to z fold
  // Blanks inside the text go too, whereas Trim stops at the full-width blank.
  EXPECT_EQ(TrimZenBlank(QString::fromUtf8("　a　b　 \t")), "ab");
  EXPECT_EQ(Trim(QString::fromUtf8(" \t　a ")), QString::fromUtf8("　a"));
  EXPECT_EQ(TrimTrailCrLf("a\r\n\r\n"), "a");
  EXPECT_EQ(TrimTrailCrLf("a\n"), "a\n");
  EXPECT_EQ(TrimTrailCrLf("a\r\nb"), "a\r\nb");
  EXPECT_EQ(JoinComma("", "b"), "b");
  EXPECT_EQ(JoinComma("a", "b"), "a,b");
  EXPECT_EQ(DecimalsOf("12.345"), 3);
  EXPECT_EQ(DecimalsOf("12"), 0);
  // The count takes in the characters after the first point, a second point included: 2.3 makes
  // three.
  EXPECT_EQ(DecimalsOf("1.2.3"), 3);
  EXPECT_EQ(DecimalsOf(QString::fromUtf8("1.５")), 2);
}

TEST(TextUtils, NumbersWithSeparators) {
  EXPECT_EQ(CommaStrToCurr("1,234.5", Currency()), Currency(1234.5));
  EXPECT_EQ(CommaStrToCurr("-1,234,567", Currency()), Currency(-1234567));
  EXPECT_EQ(CommaStrToCurr("x", Currency(7)), Currency(7));
  EXPECT_EQ(CommaStrToIntCurr("1,234", 0), Currency(1234));
  // A fraction is no integer, so the fallback comes back.
  EXPECT_EQ(CommaStrToIntCurr("12.5", -1), Currency(-1));
  EXPECT_EQ(CsvNumToCurr(" 1,234 "), Currency(1234));
  EXPECT_EQ(CsvNumToCurr(""), Currency());
  EXPECT_EQ(CsvNumToCurr("--"), Currency());
  EXPECT_EQ(FormatCurrPad(",0", 8, 1234), "   1,234");
  // Zero gives an empty text without padding.
  EXPECT_EQ(FormatCurrPad(",0", 8, 0), "");
  EXPECT_EQ(FormatCurrPad(",0", 3, 1234567), "1,234,567");
  // 5円 takes three bytes, which leaves three blanks up to the width of 6.
  EXPECT_EQ(FormatCurrPad(QString::fromUtf8("0円"), 6, 5), QString::fromUtf8("   5円"));  // bytes
}

TEST(TextUtils, QuoteSymbols) {
  // A trailing period asks for an exchange suffix: four digits get .HK, five or six get .SS, while
  // 0000 and longer codes stay as they are. Codes that already end in .HK, in either letter case,
  // are brought to four digits, so 700.hk and 00700.HK both become 0700.HK; 12345.HK has no
  // leading zero to drop.
  struct {
    const char *Code, *Symbol;
  } cases[] = {
      {"^N225", "%5EN225"},
      {"^DJI^", "%5EDJI%5E"},
      {"0700.", "0700.HK"},
      {"600000.", "600000.SS"},
      {"60000.", "60000.SS"},
      {"000001.", "000001.SS"},
      {"6000000.", "6000000."},
      {"60000000.", "60000000."},
      {"0000.", "0000."},
      {"700.HK", "0700.HK"},
      {"00700.HK", "0700.HK"},
      {"700.hk", "0700.HK"},
      {"0700.HK", "0700.HK"},
      {"12345.HK", "12345.HK"},
      {"0.HK", "0.HK"},
      {"7203", "7203"},
      {"USDJPY=X", "USDJPY=X"},
      {"23337", "23337"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CodeToQuoteSymbol(c.Code), c.Symbol) << c.Code;
  // Swaps a leading % and _, so applying it twice restores the text.
  EXPECT_EQ(ToggleCaretEscape("%5EN225"), "_5EN225");
  EXPECT_EQ(ToggleCaretEscape("_5EN225"), "%5EN225");
  EXPECT_EQ(ToggleCaretEscape("7203"), "7203");
}
