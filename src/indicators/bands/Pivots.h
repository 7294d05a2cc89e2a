#pragma once
// Classic and Fibonacci pivots of a bar from the bars before it, the place
// of the close among their levels, the pivot-pane candle, and the displayed-
// range extremes that the panes and the trend points read.
//
// The Fibonacci levels are P +- 0.5, 0.618, 1 and 1.382 times the range
// (this system's choice of levels, kept as users know them).

#include "indicators/IndicatorContext.h"

// The extremes of a run. Start values: PivoPaneHi, KjEdHi, KjStHi and
// WtPriceHi at 0, the lows at 2,147,483,647.
struct TPivotsState {
  Currency PivoPaneHi, PivoPaneLo = Currency(TrackLowStart);  // highest PivoHi, lowest PivoLo shown
  Currency KjEdLo = Currency(TrackLowStart), KjEdHi;          // lowest L - C', highest H - C' from the first shown bar
  Currency KjStLo = Currency(TrackLowStart), KjStHi;          // lowest L - O, highest H - O
  Currency WtPriceLo = Currency(TrackLowStart), WtPriceHi;    // weighted price of the shown bars
};

// The place of AClose among the seven classic levels: whole numbers on the
// levels (3 at HBOP .. -3 at LBOP), the four-decimal fraction of the width
// between them, continuous above HBOP and below LBOP; a zero width gives 0.
Currency PivotPosition(Currency AClose, Currency P, Currency R1, Currency R2, Currency HBOP, Currency S1, Currency S2,
                       Currency LBOP);
// The place of AClose among the nine Fibonacci levels L0 (highest) .. L8:
// 4 at L0, 0 at L4, -4 at L8, fractions between, continuous outside.
Currency FibPivotPosition(Currency AClose, const Currency (&L)[9]);

// Classic pivots with the pivot-pane candle, Fibonacci pivots and the range
// extremes of bar I.
void PivotsBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk);
