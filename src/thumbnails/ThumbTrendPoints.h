#pragma once
// The point lists of the thumbnail pass: the trend analysis (the turning
// points of the shown range, with a reversal threshold that grows until few
// enough points are left, then refined to the true extremes) and the gaps
// between consecutive bars, followed until they are filled.

#include "thumbnails/ThumbPass.h"

struct TThumbTrendResult {
  TTrendDatasB Points;
  int K = 0;          // the reversal multiple used
  int Div = 40;       // the range's division into steps
  int HiIndex = -1;   // the highest top followed by a bottom
  Currency Hi;
  int LoIndex = -1;   // the lowest bottom followed by a top
  Currency Lo;
};

// The trend analysis over the shown rows (the range pass must have run).
TThumbTrendResult ThumbTrendPoints(const TThumbPass& Pass);

// The gaps of the shown rows into Recs (Up of an unused record keeps its
// value); Idx is the last record used, -1 for none. After 100 records the
// last one is written again.
void ThumbFindGaps(const TDatas_& Rows, int StartIndex, int LastIndex, TMadoRecs& Recs, int& Idx);
