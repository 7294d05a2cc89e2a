#pragma once
// Drawn lines of a chart and the common trend-line styles: every new drawing
// of a kind starts from the style last used for that kind, and the
// drawing-tools window turns a drawing's look into that style.
//
// Line kinds (Style) 0..7; kind 5 has sub-kinds (Style_), of which 4..6 are
// arrows, and kind 6 is an arrow. Color is an index of the drawing colours
// (15 the arrow colour).

#include <QString>
#include <array>

#include "platform/Currency.h"
#include "platform/DateTime.h"

struct TTrLine {
  int Chart = 0;  // the bar kind the line belongs to
  int Axis = 0;
  int Style = 0;   // the line kind 0..7
  int Style_ = 0;  // the sub-kind
  int DspId = 0;
  bool Visi = false;
  int Color = 0;
  int Width = 0;
  bool LSide = false, RSide = false, Stand = false;
  bool TrCnt = false, TrVal = false, TrDk = false;
  TDateTime StDt = 0, EdDt = 0;
  Currency StVal, EdVal;
  QString Txt;
};

inline constexpr int TrLineStyleCount = 8;

// One common style per line kind; only Style_, Visi, Color, Width, LSide,
// RSide, Stand, TrCnt, TrVal and TrDk of each are used.
extern std::array<TTrLine, TrLineStyleCount> TrLineStyles;

// Trend-line settings, kept with the chart settings.
extern int TrStyle;     // 0..7, the kind chosen last (built-in 1)
extern int DelTrStyle;  // delete choice of the drawing-tools window
extern int DelTrStyl_;  // its second delete choice
extern bool DelTrDlg;   // ask before deleting (built-in true)
extern bool DspTrUpDn;  // show drawings on the longer and shorter bar kinds
extern int FunUDBeep;   // sound of a crossed line on minute charts, 0..3 (built-in 3)

// Puts the built-in values into the eight styles and the settings above.
void InitTrLineStyles();

// True for an arrow: kind 6, or kind 5 with a sub-kind 4..6.
bool IsTrLineArrow(int Kind, int Sub);

// Gives Line the common style of TrStyle (with Reset also empties its place
// and text). A TrStyle outside 0..7 is logged and Line stays unchanged.
void CommonToTrLine(TTrLine& Line, bool Reset);
// Makes Line's look the common style of its kind and its kind the current
// one. A Line.Style outside 0..7 is logged and nothing changes.
void TrLineToCommon(const TTrLine& Line);
// Line as a new drawing of Kind (and Sub for kind 5) with the built-in look;
// its Chart, Axis and DspId are kept.
void InitTrLine(int Kind, int Sub, TTrLine& Line);
