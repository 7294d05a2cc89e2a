/*
 * Walks the bars once from old to new and turns price breaks into a chain of bars, each beginning
 * where the one before ended or, on a turn, where it began. A break is judged against the levels
 * stored in the previous bar's fields, so the order of the walk matters. Direction and run count
 * live in locals, and the ring supplies fresh levels after each break.
 */
#include "indicators/barkinds/NewPriceBars.h"

#include <algorithm>

#include "indicators/IndicatorHelpers.h"

void BuildNewPriceBars(TIndicatorContext& C, TSinNeDatas& R) {
  R.clear();
  const TChartParam& p = C.P();
  const int n = p.Sinne1;
  const int last = std::min(C.LastIdx, C.High());
  bool up = false;
  int cnt = 0;
  TIndicatorRingHL ring;
  const TData empty{};
  for (int i = std::max(0, C.SIndex - n - 402); i <= last; ++i) {
    TData& b = C.Bar(i);
    const TData& prev = i >= 1 ? C.Bar(i - 1) : empty;
    b.X().SinNeEd = b.X().SinNeSt = Currency();
    b.X().SinNeCnt = 0;
    // The test is on the previous close, so bar 0, which is given the empty record, is skipped.
    if (!(prev.Ed > Currency())) continue;
    const Currency c = b.Ed;
    Currency h = c, l = c;
    if (p.SinneD == 1) {
      h = l = AveValue(C, i, 5, 0);
    } else if (p.SinneD == 2) {
      h = b.Hi;
      l = b.Lo;
    }
    if (!ring.Full) {
      // Filling the ring with the first Sinne1 prices.
      b.X().SinNeEd = c;
      b.X().SinNeSt = prev.Ed;
      up = prev.Ed < c;
      ring.HL(n, h, l, b.X().SinNeHH, b.X().SinNeLL);
    } else {
      b.X().SinNeEd = prev.X().SinNeEd;
      b.X().SinNeSt = prev.X().SinNeSt;
      bool upBreak, downBreak;
      // With highs and lows both ends must move the same way, so an outside bar breaks neither
      // level; otherwise h equals l and one comparison is enough.
      if (p.SinneD == 2) {
        upBreak = prev.X().SinNeHH < h && prev.X().SinNeLL < l;
        downBreak = l < prev.X().SinNeLL && h < prev.X().SinNeHH;
      } else {
        upBreak = prev.X().SinNeHH < h;
        downBreak = l < prev.X().SinNeLL;
      }
      bool isNew = true;
      if (up && upBreak) {
        b.X().SinNeEd = h;
        b.X().SinNeSt = prev.X().SinNeEd;
      } else if (up && downBreak) {
        b.X().SinNeEd = l;
        // A turn starts from the newest bar's start: a rising bar from 100 to 105 broken downwards
        // at 95 gives 100 to 95, while a further rise to 107 would give 105 to 107.
        b.X().SinNeSt = prev.X().SinNeSt;
        up = false;
        cnt = 0;
      } else if (!up && downBreak) {
        b.X().SinNeEd = l;
        b.X().SinNeSt = prev.X().SinNeEd;
      } else if (!up && upBreak) {
        b.X().SinNeEd = h;
        b.X().SinNeSt = prev.X().SinNeSt;
        up = true;
        cnt = 0;
      } else {
        isNew = false;
      }
      if (isNew) {
        ring.HL(n, std::max(b.X().SinNeSt, b.X().SinNeEd), std::min(b.X().SinNeSt, b.X().SinNeEd), b.X().SinNeHH, b.X().SinNeLL);
      } else {
        // The last bar keeps the levels it was handed: pushing the newest
        // bar's ends a second time would drop the oldest of the Sinne1
        // bars, and the last bar would report the levels of fewer bars.
        b.X().SinNeHH = prev.X().SinNeHH;
        b.X().SinNeLL = prev.X().SinNeLL;
      }
      if (isNew && i >= C.SIndex) {
        TSinNeData r;
        if (R.empty()) {
          // The first record reaches back to SIndex even when its break comes later.
          r.First = C.SIndex;
          r.Last = i;
        } else {
          R.back().Last = i - 1;
          r.First = i;
        }
        r.Start = b.X().SinNeSt;
        r.End = b.X().SinNeEd;
        r.LowMark = b.X().SinNeLL;
        r.HighMark = b.X().SinNeHH;
        R.push_back(r);
      }
    }
    // The count stays 0 until the first record, then moves by 1 on each bar that gets here, new or
    // not.
    if (!R.empty()) cnt += up ? 1 : -1;
    b.X().SinNeCnt = cnt;
  }
  if (!R.empty() && R.back().Last < last) R.back().Last = last;
}
