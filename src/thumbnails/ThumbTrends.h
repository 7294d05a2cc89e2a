#pragma once
// The trend indicators of the thumbnail indicator pass: MACD (its two
// averages in the range pass, the signal in the bar loop), the two schaff
// trend cycles, the two DMI sets, the regression vector and the averaged
// candles of nine windows.

#include "thumbnails/ThumbPass.h"

// The two running exponential averages of MACD over every row with a close,
// oldest first, and the count of those rows (Pass.MacdRows).
void ThumbMacdAverages(TThumbPass& Pass);

void ThumbMacdBlock(TThumbBar& Bar);
void ThumbStcBlock(TThumbBar& Bar);
void ThumbDmiBlock(TThumbBar& Bar);
void ThumbVecBlock(TThumbBar& Bar);
void ThumbCanAvBlock(TThumbBar& Bar);
