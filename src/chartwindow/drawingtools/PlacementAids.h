#pragma once
// Drawings placed without the mouse, on a chart's work line: a straight
// line copied 30 pixels lower, the automatic pentagon in either
// orientation, a channel or Gann drawing moved to another high/low segment,
// a pentagon's low or high fitted to the bars it covers, and mirrored
// pentagon copies in six directions. Each stores its result with the
// chart's PutTrLine (a new drawing is appended and selected; a changed one
// replaces the selected drawing) and beeps through the chart's view when it
// cannot place anything. No widget is needed: the strip only calls them.

#include "datastore/chartshared/TrendLineStyles.h"

class TChartA;

// The pixels a copied line lies below its original.
inline constexpr int LineCopyDrop = 30;

// "コピー" is offered: the end price is above 0 and its edit is enabled.
bool CanCopyLine(const TTrLine& AWork, bool AEndPriceEnabled);
// Appends the work line with both prices moved LineCopyDrop pixels down the
// screen; dates, style and sub-kind stay. False when nothing was stored.
bool CopyLineDown(TChartA& AChart);

// The automatic pentagon: clears the selection and tries AUpright, then the
// other orientation. Returns whether a pentagon was appended; AUsedUpright
// is the orientation that succeeded (AUpright when both failed).
bool AddAutoPentagonEither(TChartA& AChart, bool AUpright, bool& AUsedUpright);
// The warning shown when neither orientation gives a pentagon.
QString AutoPentagonFailedText();

// The high/low position number of the position panel: -100..100.
inline constexpr int HighLowPosLimit = 100;
// A channel (tab 5, sub-kind ADiv) or Gann drawing (tab 6) placed on the
// whole chart range and appended. False when the segment has no prices.
bool AddOnSegment(TChartA& AChart, int ATab, int ADiv);
// The selected channel or Gann drawing moved to segment ANo. Returns false
// when ANo is outside the position range (the edit refuses it); true
// otherwise, also when there is no selection or nothing to move to.
bool MoveToSegment(TChartA& AChart, int ATab, int ADiv, int ANo);

// "[安値]" (AHigh false) and "[高値]": the selected pentagon's low (high)
// := the lowest low (highest high) of the bars it covers. False (and a
// beep, the work line unchanged) without a selection or with bars outside
// the data.
bool FitPentagonToBars(TChartA& AChart, bool AHigh);

// The six copy directions of a pentagon.
enum class TPentCopy { Up, Down, RightUp, RightDown, LeftUp, LeftDown };
// Which copy and fit buttons are enabled.
struct TPentButtons {
  bool Up = false, Down = false, RightUp = false, RightDown = false, LeftUp = false, LeftDown = false;
  bool FitLow = false, FitHigh = false;
};
TPentButtons PentagonButtons(bool ASelected, bool AUpright);
// The start pixel of a copy from the apex x AApex, the right shoulder x
// AShoulder and the right base end ABase of the original (AUpright).
// Up and Down keep the original's start: they return INT_MIN.
int PentagonCopyStartX(TPentCopy ADir, bool AUpright, int AApex, int AShoulder, int ABase);
// Appends a copy of the selected pentagon in direction ADir; the copy is
// selected, so a repeated copy continues from it. False (and a beep, the
// work line unchanged) when no copy can be placed.
bool CopyPentagon(TChartA& AChart, TPentCopy ADir);
