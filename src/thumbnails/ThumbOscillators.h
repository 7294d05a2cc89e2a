#pragma once
// The oscillators of the thumbnail indicator pass, each drawn in its own
// lower pane: psychological line, RSIs, RSI of an average, dynamic RSI, QQE,
// rank correlations, stochastics, %R, candle power, ultimate oscillator,
// WAD, Elder ray, S-ROC and Coppock (its rate of change in the range pass).

#include "thumbnails/ThumbPass.h"

// The rate of change of the Coppock line for every row with a close.
void ThumbCoppockRates(TThumbPass& Pass);
// The sum of the squared differences of date rank (1 = newest) and price
// rank (1 = highest close, ties sharing the mean of their ranks) over the N
// rows ending at Row.
Currency ThumbRciSumD2(const TDatas_& Rows, int Row, int N);
// The chart's rank correlation of date and close over those rows on
// 0 .. 100 (100 rising, 0 falling; the chart's -100 .. 100 halved and
// raised by 50); N >= 2.
Currency ThumbRci(const TDatas_& Rows, int Row, int N);

void ThumbPsyBlock(TThumbBar& Bar);
void ThumbRsiBlock(TThumbBar& Bar);
void ThumbRsiMaBlock(TThumbBar& Bar);
void ThumbVDmiBlock(TThumbBar& Bar);
void ThumbQqeBlock(TThumbBar& Bar);
void ThumbRciBlock(TThumbBar& Bar);
void ThumbStoBlock(TThumbBar& Bar);
void ThumbDStoBlock(TThumbBar& Bar);
void ThumbRBlock(TThumbBar& Bar);
void ThumbCcBlock(TThumbBar& Bar);
void ThumbUoBlock(TThumbBar& Bar);
void ThumbWadBlock(TThumbBar& Bar);
void ThumbEldBlock(TThumbBar& Bar);
void ThumbSRocBlock(TThumbBar& Bar);
void ThumbCopBlock(TThumbBar& Bar);
