#pragma once
// The colour presets that the line-and-colour style window offers for the
// chart background, its grid and the candles, and the indices by which a
// bar kind's display settings remember the chosen preset.

#include <cstdint>

#include "platform/Currency.h"
#include "platform/chart/ChartTypes.h"

// The colour fields of a bar kind's display settings that the presets read
// and set; the display-settings record of the chart settings carries them.
struct TStyleIniColors {
  int BkLineNo = 1;  // grid preset 0..3
  TColor BkLineCol = 0xC0C0C0;
  int BkColorNo = 3;  // background preset 0..9
  TColor BkColorA = 0xF0FFF0, BkColorB = 0xE0FFE0, BkColorC = 0xD0FFD0;
  int CandleNo = 0;  // candle preset 0..4
  TColor CandleUpL = 0x000000, CandleUpB = 0xFFFFFF, CandleDnL = 0x000000, CandleDnB = 0x000000;
  bool bCandle3 = false;
};

// The three background colours of Preset 0..8; the style's own for another.
void GetBkPreset(const TStyleIniColors& Style, int Preset, TColor& A, TColor& B, TColor& C);
// The first preset 0..9 whose colours are the style's (9: its own).
int GetBkPresetIndex(const TStyleIniColors& Style);
// A line colour that suits the style's background preset.
TColor GetStyleLineColor(const TStyleIniColors& Style);

void GetGridColor(const TStyleIniColors& Style, int Kind, TColor& Color);
int GetGridColorIndex(const TStyleIniColors& Style);

// Kind 0 default, 1 white and grey, 2 red and blue, 3 the style's own, 4 the
// three-colour candles (sets bCandle3, outputs unchanged). Clears bCandle3
// first.
void GetCandleColors(TStyleIniColors& Style, int Kind, TColor& UpLine, TColor& UpBody, TColor& DnLine, TColor& DnBody);
int GetCandleColorIndex(const TStyleIniColors& Style);

TColor GetShadowColor(TColor Color);

// X as a colour channel: 0..255, rounded with a half to the even neighbour.
uint8_t CurrToByte(Currency X);
