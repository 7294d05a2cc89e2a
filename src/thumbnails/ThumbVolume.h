#pragma once
// The volume family of the thumbnail indicator pass: on-balance volume,
// volume ratio, force index and accumulation/distribution in the bar loop,
// the volume of each price band over the shown rows, and the comparison of
// the stock with the thumbnails' comparison code. Volumes enter every sum
// multiplied by the run's display factor (TThumbPass::DkScale).

#include <functional>

#include "thumbnails/ThumbPass.h"

void ThumbObvBlock(TThumbBar& Bar);
void ThumbVrBlock(TThumbBar& Bar);
void ThumbFoBlock(TThumbBar& Bar);
void ThumbAdBlock(TThumbBar& Bar);

// The volume of the shown rows by the band of their weighted price
// (ThumbWeightPrice): Count bands of equal height from the lowest to the
// highest weighted price, split by KaDkD. Empty without volume or bands.
TThumbBandVolume ThumbBandVolume(const TThumbPass& Pass);

// The bases of the comparison and what it writes into the shown rows
// (ExCdEd, ExCdK, ExCdP). CloseOf gives the comparison code's close on or
// before a date (0 when it has none).
struct TThumbExCdBase {
  Currency Base;    // the comparison code's base close
  Currency BaseEd;  // the stock's base close
};
TThumbExCdBase ThumbComparison(TDatas_& Rows, int StartIndex, int LastIndex, int ExCdD1,
                               const std::function<Currency(TDateTime)>& CloseOf);
