#pragma once
// Fractal tops and bottoms ("フラクタル"): a bar whose high (low) no bar of the
// window FrcBe bars before .. FrcAf bars after exceeds, by one of eight
// comparison rules, optionally overridden by two stop-and-reverse rules. The
// bar keeps the last top high and bottom low as levels and counts the bars
// of the current phase (1, 2, ... after a bottom, -1, -2, ... after a top).
// A bar is marked only once its whole window exists and is priced, so the
// newest FrcAf bars carry no mark.

#include "datastore/chartshared/BarData.h"

class TIndicatorContext;

// Bar I of the pass, after the averages.
void FractalBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk);
