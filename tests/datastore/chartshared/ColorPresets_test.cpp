/*
 * Checks the colour presets for background, grid and candles, the reverse lookup from a style to
 * its preset number, and the small colour helpers. Each preset function takes a number and fills
 * reference arguments, with one number standing for the colours stored in the style itself. The
 * candle presets also change the style's bCandle3 flag, so the order of calls in that test
 * matters.
 */
#include "datastore/chartshared/ColorPresets.h"

#include <gtest/gtest.h>

TEST(ColorPresets, Background) {
  TStyleIniColors style;
  TColor a, b, c;
  GetBkPreset(style, 2, a, b, c);
  EXPECT_EQ(a, 0xFFFFF0u);
  EXPECT_EQ(b, 0xFFFFD0u);
  EXPECT_EQ(c, 0xFFFFA0u);
  GetBkPreset(style, 8, a, b, c);
  EXPECT_EQ(a, 0x000000u);
  EXPECT_EQ(b, 0xEEEEEEu);
  EXPECT_EQ(c, 0xFFFFFFu);
  // 9 and the out-of-range -1 both return the style's own colours, here 1 + 2 + 3 = 6.
  style.BkColorA = 1, style.BkColorB = 2, style.BkColorC = 3;
  GetBkPreset(style, 9, a, b, c);
  EXPECT_EQ(a + b + c, 6u);
  GetBkPreset(style, -1, a, b, c);
  EXPECT_EQ(a, 1u);

  EXPECT_EQ(GetBkPresetIndex(style), 9);
  style.BkColorA = style.BkColorB = style.BkColorC = 0xFFFFFF;
  EXPECT_EQ(GetBkPresetIndex(style), 7);
  EXPECT_EQ(GetBkPresetIndex(TStyleIniColors{}), 3);  // the default background

  // Background 8 starts from black, and it is the row with white lines.
  const struct {
    int No;
    TColor Line;
  } lines[] = {{0, clBlack}, {1, clBlue},   {2, clBlue},  {3, clGreen}, {4, clOlive},
               {5, clRed},   {6, clPurple}, {7, clBlack}, {8, clWhite}, {9, clBlack}};
  for (const auto& l : lines) {
    style.BkColorNo = l.No;
    EXPECT_EQ(GetStyleLineColor(style), l.Line) << l.No;
  }
}

TEST(ColorPresets, Grid) {
  TStyleIniColors style;
  TColor c = 0;
  GetGridColor(style, 0, c);
  EXPECT_EQ(c, clWhite);
  GetGridColor(style, 2, c);
  EXPECT_EQ(c, clGray);
  style.BkLineCol = 0x123456;
  GetGridColor(style, 3, c);
  // Preset 3 is the style's own grid colour, and a colour matching no other preset is reported as
  // 3.
  EXPECT_EQ(c, 0x123456u);
  EXPECT_EQ(GetGridColorIndex(style), 3);
  style.BkLineCol = clSilver;
  EXPECT_EQ(GetGridColorIndex(style), 1);
}

TEST(ColorPresets, Candles) {
  TStyleIniColors style;
  // Set beforehand to show that choosing preset 2 clears it.
  style.bCandle3 = true;
  TColor ul = 1, ub = 1, dl = 1, db = 1;
  GetCandleColors(style, 2, ul, ub, dl, db);
  EXPECT_FALSE(style.bCandle3);
  EXPECT_EQ(ul, clRed);
  EXPECT_EQ(ub, clRed);
  EXPECT_EQ(dl, clBlue);
  EXPECT_EQ(db, 0xFF8888u);
  GetCandleColors(style, 1, ul, ub, dl, db);
  EXPECT_EQ(ul, clWhite);
  EXPECT_EQ(ub, clWhite);
  EXPECT_EQ(dl, clSilver);
  EXPECT_EQ(db, clBlack);
  GetCandleColors(style, 0, ul, ub, dl, db);
  EXPECT_EQ(ul, clBlack);
  EXPECT_EQ(ub, clWhite);
  style.CandleUpL = 5, style.CandleUpB = 6, style.CandleDnL = 7, style.CandleDnB = 8;
  GetCandleColors(style, 3, ul, ub, dl, db);
  // 5 + 6 + 7 + 8, the style's own four colours.
  EXPECT_EQ(ul + ub + dl + db, 26u);
  // Preset 4 only sets the flag; the colours keep the values of the previous call.
  GetCandleColors(style, 4, ul, ub, dl, db);
  EXPECT_TRUE(style.bCandle3);
  EXPECT_EQ(ul, 5u);  // unchanged
  GetCandleColors(style, 7, ul, ub, dl, db);
  EXPECT_FALSE(style.bCandle3);
  EXPECT_EQ(db, 8u);

  TStyleIniColors red;
  red.CandleUpL = clRed, red.CandleUpB = clRed, red.CandleDnL = clBlue, red.CandleDnB = 0xFF8888;
  EXPECT_EQ(GetCandleColorIndex(red), 2);
  red.bCandle3 = true;
  // The flag outweighs the colours: the same four that gave 2 now give 0.
  EXPECT_EQ(GetCandleColorIndex(red), 0);
  EXPECT_EQ(GetCandleColorIndex(TStyleIniColors{}), 0);
  style.bCandle3 = false;
  EXPECT_EQ(GetCandleColorIndex(style), 3);  // the style's own colours
}

TEST(ColorPresets, ShadowAndBytes) {
  EXPECT_EQ(GetShadowColor(clSilver), clGray);
  EXPECT_EQ(GetShadowColor(clGray), clBlack);
  const struct {
    double X;
    int B;
  } cases[] = {{255.4, 255}, {254.5, 254}, {253.5, 254}, {255.0001, 255}, {300, 255}, {-0.0001, 0},
               {-50, 0},     {0.5, 0},     {1.5, 2},     {0.5001, 1},     {128, 128}};
  for (const auto& c : cases) EXPECT_EQ(CurrToByte(Currency(c.X)), c.B) << c.X;
}
