#pragma once
// The colour arithmetic of the line-and-colour style dialog without a widget:
// the colour squares and their frames, the track bars (sixteen steps of 15),
// the hexadecimal edits, the component labels and the preview's text colour.

#include <QString>

#include "platform/chart/ChartTypes.h"

inline constexpr int ColorSquareCount = 21;  // tags 0..20
inline constexpr int ColorTrackMax = 15;
inline constexpr int ColorTrackStep = 15;

// The colour of square Tag: 0..15 the sixteen standard colours, 16..20 the
// band colours ("売りバンド", "中央バンド", "買いバンド", "雲１", "雲２").
TColor ColorSquareColor(int Tag);
// The caption under band square Tag 16..20 (empty for the others).
QString ColorSquareCaption(int Tag);
// The frame of square Tag while Selected is the entry's colour: white on the
// dark squares 0..7, black on the lighter ones when it matches; otherwise the
// square's own colour (no visible frame).
TColor ColorSquareFrame(int Tag, TColor Selected);
// Some square shows Color.
bool IsSquareColor(TColor Color);

// The free-colour square: its fill, frame and label colour.
struct TFreeColorLook {
  TColor Fill, Frame, Label;
};
TFreeColorLook FreeColorLook(TColor Selected);

int ColorRed(TColor Color);
int ColorGreen(TColor Color);
int ColorBlue(TColor Color);
TColor MakeRgb(int Red, int Green, int Blue);  // each limited to 0..255

// A component's track-bar position (component div 15, at most 15) and the
// component a position gives (0, 15, ..., 225).
int TrackPosition(int Component);
int TrackComponent(int Position);
// A hexadecimal edit's text read as a component: blanks around it are
// ignored, unreadable text gives 0, the value is limited to 0..255.
int HexComponent(const QString& Text);
// The edit's text of a component: two upper-case hexadecimal digits, padded
// with a blank.
QString HexComponentText(int Component);
// " 赤色[%3d]", " 緑色[...]", " 青色[...]" for Which 0, 1, 2.
QString ComponentLabel(int Which, int Component);

// The preview's text colour on Background: white on pure black, else black.
TColor PreviewTextColor(TColor Background);
