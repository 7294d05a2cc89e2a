/*
 * Settles where the watched period starts, then averages close and volume at each priced bar with
 * volume and tracks the extremes of both averages.
 */
#include "indicators/volume/InverseWatch.h"

#include <algorithm>

#include "indicators/IndicatorHelpers.h"

void BuildInverseWatch(TIndicatorContext& C, int ASessStart) {
  const TChartParam& P = C.P();
  C.AnWtStart = 0;
  C.AnWtEdMin = C.AnWtDkMin = Currency(TrackLowStart);
  C.AnWtEdMax = C.AnWtDkMax = Currency();
  if (C.HasDk && P.AnWt1 >= 1 && (P.AnWt2 >= 1 || P.AnWt3 >= 1)) {
    // With LastIdx 500, AnWt2 100 and no session start, the period begins at 400; AnWt1 25 then
    // puts the first average at bar 425.
    if (P.AnWtD == 1)
      C.AnWtStart = C.SIndex;
    else if (C.IsFun() && ASessStart >= 0)
      C.AnWtStart = ASessStart;
    else
      C.AnWtStart = C.LastIdx - P.AnWt2;
    C.AnWtStart = std::max(C.AnWtStart, 0);
    const int last = std::min(C.LastIdx, C.High());
    for (int i = std::max(0, C.AnWtStart + P.AnWt1); i <= last; ++i) {
      TData& b = C.Bar(i);
      if (!(b.Ed > Currency()) || !(b.Dk > Currency())) continue;
      b.X().AnWtEd = AveSimple(C, P.AnWt1, i, 0, 0);
      b.X().AnWtDk = AveSimple(C, P.AnWt1, i, 10, 0);
      // An AnWtD other than 0 or 1 still gets averages but no extremes.
      const bool inPeriod = (P.AnWtD == 0 && i >= C.AnWtStart) || (P.AnWtD == 1 && i >= C.SIndex);
      if (b.X().AnWtEd > Currency() && b.X().AnWtDk > Currency() && P.AnWt3 >= 1 && inPeriod) {
        C.AnWtEdMin = std::min(C.AnWtEdMin, b.X().AnWtEd);
        C.AnWtEdMax = std::max(C.AnWtEdMax, b.X().AnWtEd);
        C.AnWtDkMin = std::min(C.AnWtDkMin, b.X().AnWtDk);
        C.AnWtDkMax = std::max(C.AnWtDkMax, b.X().AnWtDk);
      }
    }
  }
  // A minimum that was never lowered becomes 0, like the untouched maximum.
  if (C.AnWtEdMin == Currency(TrackLowStart)) C.AnWtEdMin = Currency();
  if (C.AnWtDkMin == Currency(TrackLowStart)) C.AnWtDkMin = Currency();
}
