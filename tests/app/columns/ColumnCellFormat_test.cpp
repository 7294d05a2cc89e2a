// How the stock list's cells show their values: texts, colours, the zero
// rule and the export text.
#include "app/columns/ColumnCellFormat.h"

#include <gtest/gtest.h>

namespace {

// The base environment for the tests. The price format has no decimals, so 1234.5 is shown as
// 1,235, and the currency mark supplies the unit in texts such as "12 円".
TCellEnv Env() {
  TCellEnv env;
  env.PriceFormat = QStringLiteral(",0");
  env.CurrencyMark = QStringLiteral("円");
  return env;
}

// Gives failures a readable colour name. The tables expect only red, blue or black, so a result of
// "?" can never pass as a match.
const char* ColorName(TColor c) { return c == clRed ? "red" : c == clBlue ? "blue" : c == clBlack ? "black" : "?"; }

TEST(ColumnCellFormat, TextsAndColoursByKind) {
  struct TCase {
    int Kind, Sub;
    double Value;
    // The field name matters for some kinds: with a volume of 1234567, DkD is shown in full as
    // 1,234,567 and DkW in thousands as 1,235.
    const char* Field;
    const char* Text;
    TColor Color;
  };
  // The colour follows the value and not the rounded text: -9.995 reads "-10.00 %" but stays
  // black, because it has not reached -10. Some kinds also rescale: kind 152 turns 12000 into
  // +12.00 %. The cloud position subtracts 100 above the cloud, so 112.34 reads 12.3 %, while 50
  // is shown unchanged as inside it.
  const TCase cases[] = {
      // price change: 10.00 % is red, 9.99 % black, -10.00 % blue, 0 black
      {1, 0, 10, "ZenD", "+10.00 %", clRed},
      {1, 0, 9.99, "ZenD", "+9.99 %", clBlack},
      {1, 0, -10, "ZenD", "-10.00 %", clBlue},
      {1, 0, -9.995, "ZenD", "-10.00 %", clBlack},
      {1, 0, 0, "ZenD", "0.00 %", clBlack},
      {1, 0, 1234.5, "ZenD", "+1,234.50 %", clRed},
      // oscillators: RSI 20 red and 80 blue, %R -80 red and -20 blue
      {17, 0, 20, "RsD", "20.00 %", clRed},
      {17, 0, 50, "RsD", "50.00 %", clBlack},
      {17, 0, 80, "RsD", "80.00 %", clBlue},
      {20, 0, -80, "RrD", "-80.00 %", clRed},
      {20, 0, -20, "RrD", "-20.00 %", clBlue},
      {20, 0, -50, "RrD", "-50.00 %", clBlack},
      // position in the period: an invalid position shows "…"
      {22, 0, -1, "KPosD", "…", clRed},
      {83, 0, 75, "KMovD", "75.00 %", clRed},
      {83, 0, 25, "KMovD", "25.00 %", clBlue},
      // market value in millions, shares in thousands, volume by its field
      {0, 2, 1234567890, "Jika", "1,235", clBlack},
      {0, 3, 1234567, "Hako", "1,235", clBlack},
      {2, 0, 1234567, "DkD", "1,234,567", clBlack},
      {2, 1, 1234567, "DkW", "1,235", clBlack},
      {0, 0, 1234.5, "Ed", "1,235", clBlack},
      {0, 6, 0, "PER", "-----", clBlack},
      {0, 6, 15.5, "PER", "15.50 倍", clBlack},
      {0, 10, 100, "TanG", "100 株", clBlack},
      {0, 13, 45000, "*", "2023/03/15", clBlack},
      {0, 13, 18264, "*", "-----", clBlack},
      // counters, sections with words and the blank zero section
      {29, 0, 3, "Md1D", "上昇 3 空", clRed},
      {29, 0, -2, "Md1D", "下降 2 空", clBlue},
      {30, 1, -4, "He1W", "陰線 4 本", clBlue},
      {31, 0, 1.5, "Hi1D", "上髭 1.50 %", clBlue},
      {43, 0, 7, "NrFgD", "7", clBlack},
      // σ and ‰ scales
      {10, 0, -2, "SeAD", "-2.00 σ", clRed},
      {10, 0, 2, "SeAD", "+2.00 σ", clBlue},
      {11, 0, 0.1, "SeA_D", "+0.10 ‰", clRed},
      {76, 0, -0.1, "Cc1D", "-0.10‰", clBlue},
      {107, 0, 1.25, "Vc1ZGD", "+1.25 ‰", clRed},
      // trading value x 1000; in one block beyond a billion
      {23, 0, 1234, "BDaiD", "1,234,000", clBlack},
      {23, 0, 1000000, "BDaiD", "1000000000", clBlack},
      // profits: zero shows "-----"
      {5, 8, 0, "*", "-----", clBlack},
      {5, 8, 12.5, "*", "+12.50 %", clRed},
      {152, 0, 12000, "BoBZGD", "+12.00 %", clRed},
      // candle patterns, signal states, ratios, the cloud position
      {64, 0, 1, "AsAD", "01：下影長大陰線", clRed},
      {64, 0, 16, "AsAD", "16：陰線", clBlue},
      {66, 0, 13, "AsCD", "13：赤三兵先詰まり(転換)", clBlue},
      {26, 0, 2, "AWtPD", "2：買い", clRed},
      {187, 0, 2.345, "*", "2.35 倍", clBlack},
      {141, 0, 112.34, "IcUnD", "雲上 12.3 %", clRed},
      {141, 0, 50, "IcUnD", "雲中 50.0 %", clBlack},
      {141, 0, -3.25, "IcUnD", "雲下 -3.3%", clBlue},
      {191, 0, 150.4, "*", "150 日(買)", clBlack},
      {191, 0, -2.5, "*", "2.50 日(売)", clBlack},
      {189, 0, 2, "BetaD", "+2.00 β", clRed},
      {95, 0, 12, "ZnMD", "12 円", clBlack},
  };
  for (const TCase& c : cases) {
    // A new environment for each row, so that no field name is carried over from the row before.
    TCellEnv env = Env();
    env.FieldName = QString::fromLatin1(c.Field);
    const TCellLook look = FormatColumnCell(c.Kind, c.Sub, Currency(c.Value), env);
    EXPECT_TRUE(look.Drawn) << c.Kind << "/" << c.Value;
    EXPECT_EQ(look.Text, QString::fromUtf8(c.Text)) << c.Kind << "/" << c.Value;
    // Compares the characters of the names, not the pointers.
    EXPECT_STREQ(ColorName(look.Color), ColorName(c.Color)) << c.Kind << "/" << c.Value;
  }
}

// Some cells take their text from the environment. Sub 11 joins the value with the settlement text
// less its last character, so 107 and 3月末日 give 107/3月末; sub 12 shows the market text in place of
// the value. The arrow flag depends on kind and sub together: kind 3 has it for sub 1 but not for
// sub 2.
TEST(ColumnCellFormat, SettlementCellAndFlags) {
  TCellEnv env = Env();
  env.KesnText = QStringLiteral("3月末日");
  TCellLook look = FormatColumnCell(0, 11, Currency(107), env);
  EXPECT_EQ(look.Text, QStringLiteral("107/3月末"));
  EXPECT_EQ(look.Align, TCellAlign::Center);
  env.SijoText = QStringLiteral("東証Ｐ");
  look = FormatColumnCell(0, 12, Currency(3), env);
  EXPECT_EQ(look.Text, QStringLiteral("東証Ｐ"));
  EXPECT_TRUE(FormatColumnCell(1, 0, Currency(1), env).Arrow);
  EXPECT_TRUE(FormatColumnCell(3, 1, Currency(1), env).Arrow);
  EXPECT_FALSE(FormatColumnCell(3, 2, Currency(1), env).Arrow);
  EXPECT_EQ(FormatColumnCell(3, 6, Currency(2000000), env).Text, QStringLiteral("+2,000 千%"));
  EXPECT_EQ(FormatColumnCell(64, 0, Currency(1), env).Align, TCellAlign::Left);
}

// A zero is left empty for the kinds without a zero value; the volume kinds
// show it when the day had trade.
TEST(ColumnCellFormat, ZeroHiddenKinds) {
  // No day volume is set yet, so a zero in these kinds counts as having no value and nothing is
  // drawn.
  TCellEnv env = Env();
  for (int kind : {21, 23, 28, 29, 38, 43, 48, 61, 64, 93, 103, 165, 173, 187, 188, 191, 197, 200})
    EXPECT_FALSE(FormatColumnCell(kind, 0, Currency(), env).Drawn) << kind;
  // With trade on the day a zero is a real result for the volume kinds and is drawn as "0". Kinds
  // 29, 191 and 197 stay empty regardless of it.
  env.DayVolume = Currency(100);
  for (int kind : {21, 23, 28, 103, 187, 188}) EXPECT_TRUE(FormatColumnCell(kind, 0, Currency(), env).Drawn) << kind;
  for (int kind : {29, 191, 197}) EXPECT_FALSE(FormatColumnCell(kind, 0, Currency(), env).Drawn) << kind;
  EXPECT_EQ(FormatColumnCell(23, 0, Currency(), env).Text, QStringLiteral("0"));
  for (int kind : {1, 2, 17, 55}) EXPECT_TRUE(FormatColumnCell(kind, 0, Currency(), env).Drawn) << kind;
}

// Plain is the text for export. With units it matches the cell, as in "+12.34 %". Without them the
// plus sign, the unit, the words and the thousands separators go, but the scaling stays:
// 1234567890 becomes 1235, still in millions.
TEST(ColumnCellFormat, ExportTexts) {
  TCellEnv env = Env();
  env.FieldName = QStringLiteral("ZenD");
  EXPECT_EQ(FormatColumnCell(1, 0, Currency(12.34), env).Plain, QStringLiteral("+12.34 %"));
  env.UnitsOut = false;
  struct TCase {
    int Kind, Sub;
    double Value;
    const char* Plain;
  };
  // The minus sign must survive: a falling counter of -2 is shown in the cell as a word and a bare
  // 2, so the export has to carry the direction in the number. A candle pattern is reduced to its
  // number, such as 16.
  const TCase cases[] = {
      {1, 0, 12.34, "12.34"},   {1, 0, -12.34, "-12.34"},   {0, 2, 1234567890, "1235"},
      {29, 0, 3, "3"},          {29, 0, -2, "-2"},          {31, 0, -1.5, "-1.50"},
      {64, 0, 16, "16"},        {10, 0, 1.5, "1.50"},       {0, 9, 123456, "123456"},
      {0, 6, 12, "12.00"},      {95, 0, 12, "12"},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(FormatColumnCell(c.Kind, c.Sub, Currency(c.Value), env).Plain, QString::fromUtf8(c.Plain))
        << c.Kind << "/" << c.Value;
  // Blanks, the thousands comma, the currency letters and the full-width dollar sign are all
  // removed, which leaves 1234.
  EXPECT_EQ(RemoveUnitTexts(QStringLiteral(" 1,234 hkd ＄")), QStringLiteral("1234"));
}

// The threshold that separates a strong move from a weak one depends on kind and sub: kind 1 needs
// 5 for sub 0 but 10 for sub 2.
TEST(ColumnCellFormat, TrendArrows) {
  EXPECT_EQ(TrendArrowThreshold(1, 0), 5);
  EXPECT_EQ(TrendArrowThreshold(1, 2), 10);
  EXPECT_EQ(TrendArrowThreshold(3, 0), 100);
  EXPECT_EQ(TrendArrowThreshold(45, 1), 1);
  EXPECT_EQ(TrendArrowThreshold(45, 2), 2);
  const struct {
    double Value;
    int Image;
  } cases[] = {{5, 11}, {4.99, 10}, {0, 9}, {-0.01, 12}, {-4.99, 12}, {-5, 13}};
  // The threshold is inclusive on both sides. With 5, the value 5 gives image 11 and 4.99 gives
  // 10, while -5 gives 13 and -4.99 gives 12. Zero has image 9 to itself.
  for (const auto& c : cases) EXPECT_EQ(TrendArrowImage(Currency(c.Value), 5), c.Image) << c.Value;
}

}  // namespace
