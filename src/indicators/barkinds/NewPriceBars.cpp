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
    b.SinNeEd = b.SinNeSt = Currency();
    b.SinNeCnt = 0;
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
      b.SinNeEd = c;
      b.SinNeSt = prev.Ed;
      up = prev.Ed < c;
      ring.HL(n, h, l, b.SinNeHH, b.SinNeLL);
    } else {
      b.SinNeEd = prev.SinNeEd;
      b.SinNeSt = prev.SinNeSt;
      bool upBreak, downBreak;
      if (p.SinneD == 2) {
        upBreak = prev.SinNeHH < h && prev.SinNeLL < l;
        downBreak = l < prev.SinNeLL && h < prev.SinNeHH;
      } else {
        upBreak = prev.SinNeHH < h;
        downBreak = l < prev.SinNeLL;
      }
      bool isNew = true;
      if (up && upBreak) {
        b.SinNeEd = h;
        b.SinNeSt = prev.SinNeEd;
      } else if (up && downBreak) {
        b.SinNeEd = l;
        b.SinNeSt = prev.SinNeSt;
        up = false;
        cnt = 0;
      } else if (!up && downBreak) {
        b.SinNeEd = l;
        b.SinNeSt = prev.SinNeEd;
      } else if (!up && upBreak) {
        b.SinNeEd = h;
        b.SinNeSt = prev.SinNeSt;
        up = true;
        cnt = 0;
      } else {
        isNew = false;
      }
      if (isNew) {
        ring.HL(n, std::max(b.SinNeSt, b.SinNeEd), std::min(b.SinNeSt, b.SinNeEd), b.SinNeHH, b.SinNeLL);
      } else {
        // The last bar keeps the levels it was handed: pushing the newest
        // bar's ends a second time would drop the oldest of the Sinne1
        // bars, and the last bar would report the levels of fewer bars.
        b.SinNeHH = prev.SinNeHH;
        b.SinNeLL = prev.SinNeLL;
      }
      if (isNew && i >= C.SIndex) {
        TSinNeData r;
        if (R.empty()) {
          r.First = C.SIndex;
          r.Last = i;
        } else {
          R.back().Last = i - 1;
          r.First = i;
        }
        r.Start = b.SinNeSt;
        r.End = b.SinNeEd;
        r.LowMark = b.SinNeLL;
        r.HighMark = b.SinNeHH;
        R.push_back(r);
      }
    }
    if (!R.empty()) cnt += up ? 1 : -1;
    b.SinNeCnt = cnt;
  }
  if (!R.empty() && R.back().Last < last) R.back().Last = last;
}
