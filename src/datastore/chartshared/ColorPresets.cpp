/*
 * Turns preset numbers into the colours of a chart's background, grid and candles, and finds the
 * number again from the colours a style holds. The reverse lookups run the forward routine over
 * rising numbers and return the first match, so the lowest number wins and the style's own colours
 * come last. CurrToByte stands apart and narrows a Currency to one colour channel.
 */
#include "datastore/chartshared/ColorPresets.h"

#include <array>

namespace {

struct TBkColors {
  TColor A, B, C;
};

// The row number is the preset number. The cases of GetStyleLineColor use the same numbers, so
// both must change together.
constexpr std::array<TBkColors, 9> BkPresets = {{
    {0xF0F0F0, 0xE0E0E0, 0xD0D0D0},
    {0xFFF0F0, 0xFFE0E0, 0xFFD0D0},
    {0xFFFFF0, 0xFFFFD0, 0xFFFFA0},
    {0xF0FFF0, 0xE0FFE0, 0xD0FFD0},
    {0xE0FFFF, 0xC0FFFF, 0xA0FFFF},
    {0xF0F0FF, 0xE0E0FF, 0xD0D0FF},
    {0xFFF0FF, 0xFFE0FF, 0xFFD0FF},
    {0xFFFFFF, 0xFFFFFF, 0xFFFFFF},
    {0x000000, 0xEEEEEE, 0xFFFFFF},
}};

// Must equal the row count of BkPresets, so that GetBkPreset misses the table and hands back the
// style's own colours.
constexpr int OwnBkPreset = 9;
constexpr int CandlePresetCount = 4;  // 0..3 compare colours; 4 is the three-colour flag

// The candle colours of the default display settings.
constexpr TStyleIniColors DefColors{};

}  // namespace

void GetBkPreset(const TStyleIniColors& Style, int Preset, TColor& A, TColor& B, TColor& C) {
  if (Preset >= 0 && Preset < int(BkPresets.size())) {
    const TBkColors& p = BkPresets[size_t(Preset)];
    A = p.A, B = p.B, C = p.C;
  } else {
    A = Style.BkColorA, B = Style.BkColorB, C = Style.BkColorC;
  }
}

int GetBkPresetIndex(const TStyleIniColors& Style) {
  // Round 9 compares the style's colours with themselves, so the search ends there at the latest.
  // The default colours equal row 3 and give 3.
  for (int i = 0; i <= OwnBkPreset; ++i) {
    TColor a, b, c;
    GetBkPreset(Style, i, a, b, c);
    if (a == Style.BkColorA && b == Style.BkColorB && c == Style.BkColorC) return i;
  }
  return OwnBkPreset;
}

TColor GetStyleLineColor(const TStyleIniColors& Style) {
  // Goes by the stored BkColorNo, not by the colours, so that number must be up to date. 0, 7 and
  // 9 give black.
  switch (Style.BkColorNo) {
    case 1:
    case 2:
      return clBlue;
    case 3:
      return clGreen;
    case 4:
      return clOlive;
    case 5:
      return clRed;
    case 6:
      return clPurple;
    case 8:
      return clWhite;
    default:
      return clBlack;
  }
}

void GetGridColor(const TStyleIniColors& Style, int Kind, TColor& Color) {
  switch (Kind) {
    case 0:
      Color = clWhite;
      break;
    case 1:
      Color = clSilver;
      break;
    case 2:
      Color = clGray;
      break;
    default:
      Color = Style.BkLineCol;
      break;
  }
}

int GetGridColorIndex(const TStyleIniColors& Style) {
  for (int k = 0; k <= 2; ++k) {
    TColor c;
    GetGridColor(Style, k, c);
    if (c == Style.BkLineCol) return k;
  }
  return 3;
}

void GetCandleColors(TStyleIniColors& Style, int Kind, TColor& UpLine, TColor& UpBody, TColor& DnLine, TColor& DnBody) {
  // Cleared for an unknown kind too, which like 4 leaves the four outputs as the caller set them.
  Style.bCandle3 = false;
  switch (Kind) {
    case 0:
      UpLine = DefColors.CandleUpL, UpBody = DefColors.CandleUpB;
      DnLine = DefColors.CandleDnL, DnBody = DefColors.CandleDnB;
      break;
    case 1:
      UpLine = clWhite, UpBody = DefColors.CandleUpB;
      DnLine = clSilver, DnBody = DefColors.CandleDnB;
      break;
    case 2:
      UpLine = clRed, UpBody = clRed;
      DnLine = clBlue, DnBody = 0xFF8888;
      break;
    case 3:
      UpLine = Style.CandleUpL, UpBody = Style.CandleUpB;
      DnLine = Style.CandleDnL, DnBody = Style.CandleDnB;
      break;
    case 4:
      Style.bCandle3 = true;
      break;
    default:
      break;
  }
}

int GetCandleColorIndex(const TStyleIniColors& Style) {
  if (Style.bCandle3) return 0;
  for (int k = 0; k < CandlePresetCount; ++k) {
    // GetCandleColors writes bCandle3, so it works on a copy. Round 3 returns the style's own
    // colours and matches whenever 0 to 2 did not.
    TStyleIniColors probe = Style;
    TColor ul = 0, ub = 0, dl = 0, db = 0;
    GetCandleColors(probe, k, ul, ub, dl, db);
    if (ul == Style.CandleUpL && ub == Style.CandleUpB && dl == Style.CandleDnL && db == Style.CandleDnB) return k;
  }
  return CandlePresetCount - 1;
}

TColor GetShadowColor(TColor Color) { return Color == clSilver ? clGray : clBlack; }

uint8_t CurrToByte(Currency X) {
  if (X > Currency(255)) return 255;
  if (X < Currency(0)) return 0;
  // Whole units with a half going to the even neighbour.
  const int64_t raw = X.Raw();
  int64_t whole = raw / Currency::Scale;
  const int64_t rest = raw % Currency::Scale;
  // The limits above keep raw within 0 to 255 x Scale, so the step up cannot reach 256. 253.5
  // becomes 254, and 254.5 stays 254.
  if (rest * 2 > Currency::Scale || (rest * 2 == Currency::Scale && whole % 2 != 0)) ++whole;
  return uint8_t(whole);
}
