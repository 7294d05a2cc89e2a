#pragma once
// The moving-average family of the thumbnail indicator pass: the three main
// averages with their high/low and order forms, three long averages, the
// twelve GMMA lines, the exponential chains with their trailing line, the
// adaptive average and three forward-shifted averages of the median price.
// All of them are one block of the bar loop, run only for a row whose close
// and previous close are both positive.

#include "thumbnails/ThumbPass.h"

// The averaging kinds of the parameter record. The byte kinds (Av1Md ..
// Av3Md) code Wilder's average as 4, the integer kinds (AveAD1, GmmaD2, ...)
// as 2; any other value leaves the slot 0.
enum TThumbMaCoding { tmcByte, tmcInt };

// One step of an average of kind Kind over N rows: simple is the average of
// the row source AveDsp (ThumbAveValueN), exponential CalcEma and Wilder
// CalcSmma of X with the previous value Prev (Seed in its place while Prev is
// 0).
Currency ThumbMa(const TThumbBar& Bar, TThumbMaCoding Coding, int Kind, int N, int AveDsp, Currency X, Currency Prev,
                 Currency Seed);

// The order code of the three main averages: 1 .. 6 for the six orders, 0 for
// the two that cannot occur with consistent comparisons.
int ThumbAvZ(Currency Av1, Currency Av2, Currency Av3);

// The adaptive average's constants of a parameter record.
TThumbKamaConsts ThumbKamaConsts(const TChartParam& Prm);

// The whole family for one row (a block of ThumbBarBlocks).
void ThumbAverageBlock(TThumbBar& Bar);
