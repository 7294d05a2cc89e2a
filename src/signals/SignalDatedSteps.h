#pragma once
// The signals that come from outside the per-bar rows: the chart's dated
// signals (the pattern forecast's list of earlier runs) and the trend
// points.

#include "datastore/chartshared/BarData.h"

class TChartA;

// Each dated entry with a flag marks the first bar from AFrom up to the
// last priced bar whose date is the entry's: smShtk from its buy flag,
// smShtu from its sell flag. Bars after the last priced bar get nothing.
void DatedSignals(TChartA& AChart, int AFrom);

// From the second trend point on, a bottom marks its bar with smTo1k and a
// top with smTo1u. APoints is any list of points with the bar (Idx) and
// the top mark (IsPeak); points outside the bars are passed over.
template <class TPoints>
void TrendPointSignals(TDatas& ABars, const TPoints& APoints) {
  bool first = true;
  for (const auto& pt : APoints) {
    if (first) {
      first = false;
      continue;
    }
    if (pt.Idx < 0 || pt.Idx >= int(ABars.size())) continue;
    ABars[size_t(pt.Idx)].S().SimFlags[pt.IsPeak ? smTo1u : smTo1k] = true;
  }
}
