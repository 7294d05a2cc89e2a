// The main bar kind of the chart (candles, bars, line, equivolume or
// averaged candles) as the current item set holds it, and the cursor index
// of the series kind under the mouse.

#include "chart/ChartA.h"

namespace {

constexpr TChtItem MainKinds[] = {chiCandle, chiBar, chiLine, chiArms, chiCanAv};

}  // namespace

TChtItem TChartA::GetCandleKind() const {
  TChtItems set;
  GetChtIndexs(set);
  for (TChtItem k : MainKinds)
    if (set.Contains(k)) return k;
  return chiCandle;
}

void TChartA::SetCandleKind(int AKind) {
  if (AKind < chiCandle || AKind > chiCanAv) return;
  TChtItems set;
  GetChtIndexs(set);
  for (TChtItem k : MainKinds) set.Exclude(k);
  set.Include(TChtItem(AKind));
  SetChtIndexs(set);
  MainKind = TChtItem(AKind);
}

int TChartA::GetSeriesCursor() const {
  switch (MouseSeries) {
    case 0:
      return CursorIdx;
    case 1:
      return PfCursor;
    case 2:
      return KagiCursor;
    case 3:
      return RenkoCursor;
    case 4:
      return SinNeCursor;
    case 5:
      return PtCanCursor;
    case 6:
      return SedaiCursor;
    default:
      return -1;
  }
}
