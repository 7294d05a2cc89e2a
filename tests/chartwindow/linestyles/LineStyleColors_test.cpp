// The colour arithmetic of the line-and-colour style dialog: track bars,
// hexadecimal edits, component labels, square frames and the preview's
// text colour.

#include "chartwindow/linestyles/LineStyleColors.h"

#include <gtest/gtest.h>

namespace {

TEST(LineStyleColors, TrackBarsStopAt225) {
  // A bar step is worth 15, so the last position, 15, gives 225 and not 255. A position of 99
  // would give 1485 and is limited to 255.
  EXPECT_EQ(TrackComponent(0), 0);
  EXPECT_EQ(TrackComponent(1), 15);
  EXPECT_EQ(TrackComponent(15), 225);
  EXPECT_EQ(TrackComponent(99), 255) << "limited, never wrapped";
  EXPECT_EQ(TrackPosition(0), 0);
  // Positions are rounded down: 14 / 15 gives 0 and 239 / 15 gives 15. For 255 the quotient 17 is
  // cut to 15, so a full component does not survive a trip through its bar.
  EXPECT_EQ(TrackPosition(14), 0);
  EXPECT_EQ(TrackPosition(15), 1);
  EXPECT_EQ(TrackPosition(239), 15);
  EXPECT_EQ(TrackPosition(255), 15) << "the bar's maximum";
  EXPECT_EQ(MakeRgb(TrackComponent(15), TrackComponent(15), TrackComponent(15)), 0xE1E1E1u);
}

struct THexCase {
  const char* Name;
  const char* Text;
  int Value;
};

class HexEdit : public ::testing::TestWithParam<THexCase> {};

// The text is read as UTF-8 so that the full-width digits of the last row arrive as such and are
// refused.
TEST_P(HexEdit, ReadsAComponent) { EXPECT_EQ(HexComponent(QString::fromUtf8(GetParam().Text)), GetParam().Value); }

// Too large a value is limited while unreadable text gives 0: FFF is 4095 and becomes 255, and
// twelve digits, too many for 32 bits, do so too. A leading blank must be accepted because the
// edit's own text pads one digit with it.
INSTANTIATE_TEST_SUITE_P(Table, HexEdit,
                         ::testing::Values(THexCase{"TwoDigits", "FF", 255}, THexCase{"LowerCase", "a0", 160},
                                           THexCase{"ThreeDigitsAreLimited", "FFF", 255},
                                           THexCase{"ManyDigitsAreLimited", "FFFFFFFFFFFF", 255},
                                           THexCase{"NotHexadecimal", "ZZ", 0}, THexCase{"Empty", "", 0},
                                           THexCase{"BlankBeforeOneDigit", " F", 15}, THexCase{"DollarTyped", "$F", 0},
                                           THexCase{"Negative", "-1", 0}, THexCase{"WideDigits", "ＦＦ", 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(LineStyleColors, EditAndLabelTexts) {
  EXPECT_EQ(HexComponentText(255), "FF");
  // One digit is padded with a blank, not a zero, to keep two places.
  EXPECT_EQ(HexComponentText(15), " F");
  EXPECT_EQ(HexComponentText(0), " 0");
  EXPECT_EQ(HexComponent(HexComponentText(10)), 10) << "what the edit shows reads back";
  // The first argument picks red, green or blue, and the number is padded to three places.
  EXPECT_EQ(ComponentLabel(0, 7), " 赤色[  7]");
  EXPECT_EQ(ComponentLabel(1, 255), " 緑色[255]");
  EXPECT_EQ(ComponentLabel(2, 40), " 青色[ 40]");
}

TEST(LineStyleColors, ComponentsOfAColour) {
  const TColor c = MakeRgb(0x12, 0x34, 0x56);
  // Red sits in the lowest byte, so the hexadecimal form reads blue, green, red.
  EXPECT_EQ(c, 0x563412u);
  EXPECT_EQ(ColorRed(c), 0x12);
  EXPECT_EQ(ColorGreen(c), 0x34);
  EXPECT_EQ(ColorBlue(c), 0x56);
  // Each component is limited before it is packed: 300 becomes 255 and -5 becomes 0, so neither
  // spills into a neighbouring byte.
  EXPECT_EQ(MakeRgb(300, -5, 255), 0xFF00FFu);
}

TEST(LineStyleColors, SquareFramesMarkTheChosenColour) {
  EXPECT_EQ(ColorSquareColor(0), clBlack);
  EXPECT_EQ(ColorSquareColor(15), clWhite);
  EXPECT_EQ(ColorSquareColor(16), 0xFFCCCCu);
  EXPECT_EQ(ColorSquareColor(20), 0xFFFFDDu);
  EXPECT_EQ(ColorSquareCaption(18), "買いバンド");
  EXPECT_EQ(ColorSquareFrame(4, clNavy), clWhite) << "a dark square";
  EXPECT_EQ(ColorSquareFrame(11, clYellow), clBlack) << "a light square";
  EXPECT_EQ(ColorSquareFrame(19, 0xE0FFFF), clBlack) << "a band square";
  // An unchosen square gets a frame in its own fill colour, here yellow for square 11.
  EXPECT_EQ(ColorSquareFrame(11, clNavy), clYellow) << "not chosen: no visible frame";

  // This colour belongs to no square, so the free square takes it as its fill, with a frame that
  // shows.
  const TFreeColorLook own = FreeColorLook(0x123456);
  EXPECT_EQ(own.Fill, 0x123456u);
  EXPECT_EQ(own.Frame, clBlack);
  EXPECT_EQ(own.Label, clWhite);
  // This is the colour of square 17, so the free square turns plain white with a white frame and
  // leaves the marking to that square.
  const TFreeColorLook square = FreeColorLook(0xDDFFDD);
  EXPECT_EQ(square.Fill, clWhite);
  EXPECT_EQ(square.Frame, clWhite);
  EXPECT_EQ(square.Label, clBlack);
}

TEST(LineStyleColors, PureBlackBackgroundTurnsTheTextsWhite) {
  EXPECT_EQ(PreviewTextColor(0), clWhite);
  // The smallest step of blue is already enough to keep the text black.
  EXPECT_EQ(PreviewTextColor(0x010000), clBlack);
  EXPECT_EQ(PreviewTextColor(clWhite), clBlack);
}

}  // namespace
