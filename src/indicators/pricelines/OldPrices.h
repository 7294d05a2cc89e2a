#pragma once
// The old-price overlays of the price pane, computed once per display before
// the per-bar pass:
// - the shift display: the three stretches of old closes whose shape best
//   matches the latest bars (SearchOldPattern), projected forward from the
//   latest close onto the displayed bars, with the forecast change at a
//   horizon and over the forecast period; FitOldPattern picks the pattern
//   length with the best mean similarity;
// - the old prices: the price of the same bar one to five trading days
//   (same time of day, minute bars), weeks, months or years earlier, raw or
//   scaled to the current level, with a difference line.

#include <array>
#include <functional>

#include "datastore/chartshared/BarData.h"
#include "platform/Currency.h"
#include "platform/DateTime.h"

class TIndicatorContext;

// One pattern match of the shift display.
struct TShiftRec {
  int First = 0;        // first bar of the old stretch
  int Last = 0;         // its last bar
  Currency Similarity;  // percent, 100 - mean position difference
  Currency CurEd;       // close of the latest bar of the search
  Currency EndEd;       // close at the last bar of the match
  Currency Ratio;       // current range / old range
  Currency MaxHi;       // highest projected high in the forecast window
  Currency MinLo;       // lowest positive projected low in the forecast window
};
using TShiftRecs = std::array<TShiftRec, 3>;

// What the shift display leaves for the painting and the signals.
struct TShiftDisplay {
  TShiftRecs Recs{};
  Currency YosoH;  // forecast change in percent at the horizon
  Currency YosoP;  // forecast change in percent over the forecast period
};

// The range of the shown old prices (for the price axis); Max 0 and Min at
// the largest Integer when none was shown.
struct TOldPriceRange {
  Currency Max;
  Currency Min = Currency(2147483647);
};

// The three best matches of the N closes ending at bar L. Candidate windows
// end at L - N div 2 down to N (they may overlap half the current window);
// each is scored by the mean difference of the closes' positions within
// their window's range, and a chosen match excludes its neighbours within
// max(N div 4, 4) candidates. A slot stays empty (CurEd 0) when the best
// remaining score is 0 or nothing qualifies. The slots' range ratio is kept
// when they are cleared.
void SearchOldPattern(const TIndicatorContext& C, int N, int L, TShiftRecs& Recs);

// Tries every period from 2 x ShYoso to 80 and stores the one with the best
// mean similarity (the shorter on a tie) as SimShPn of the context's
// threshold record. Answers the period, 0 when none was found.
int FitOldPattern(TIndicatorContext& C, int L, TShiftRecs& Recs);

// The Count-th earlier bar with the same time of day as bar ABar (to the
// millisecond; one such bar per trading day on minute bars). False when bar
// 0 is passed first.
bool SameTimeBack(const TIndicatorContext& C, int ABar, int ACount, int& K);

// The shift display of a run, when chiShift is shown or the shift signal is
// simulated and SimShPn is above 1; AShiftLast is the bar the search ends
// at (the last priced bar, moved back by the chart's shift).
void ShiftDisplayStep(TIndicatorContext& C, int AShiftLast, TShiftDisplay& Out);

// The first bar at or after a date, as the chart finds it (ALast: the last
// bar when none).
using TDateToIndex = std::function<bool(int& AIndex, bool ALast, TDateTime ADate)>;

// The old prices of the displayed bars, when chiOld or chiOldK is shown on
// a chart that is not calculation-only.
void OldPricesStep(TIndicatorContext& C, const TDateToIndex& ADateToIndex, TOldPriceRange& Out);
