#pragma once
// The price-pane envelopes of the thumbnail indicator pass: Ichimoku, the
// price channel of the previous bars, the volatility stop, the parabolic
// stop, Bollinger bands, the ATR group, the narrow-range rank (blocks of the
// bar loop) and the two regression channels over the newest rows (after it).

#include "thumbnails/ThumbPass.h"

// The larger of the three ranges of a bar against the previous close.
Currency ThumbTrueRange(Currency H, Currency L, Currency PrevC);

void ThumbIchimokuBlock(TThumbBar& Bar);
void ThumbHLBandBlock(TThumbBar& Bar);
void ThumbVvsBlock(TThumbBar& Bar);
void ThumbParabolicBlock(TThumbBar& Bar);
void ThumbBollingerBlock(TThumbBar& Bar);
void ThumbAtrBlock(TThumbBar& Bar);
void ThumbNRngBlock(TThumbBar& Bar);
