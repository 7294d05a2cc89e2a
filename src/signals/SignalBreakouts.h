#pragma once
// The kagi and point-and-figure breakouts of the signal computation, over
// the chart's kagi lines and point-and-figure columns as built for the
// displayed bars: the break bar gets its signal (smKg1k/smKg1u,
// smPf1k/smPf1u) and a running count starts there, 1001, 1002 ... on a
// rise and -1001, -1002 ... on a fall, from a base raised to 5000 or 3000
// by the lines or columns before it (see BreakBase).

#include "datastore/chartshared/BarData.h"
#include "indicators/barkinds/BoxCharts.h"

// The base count of a break at AClose by record I of ARecs: 1000; from
// record 4 on 5000 when the close reaches the start of record I - 3, then
// 3000 when record I also starts above record I - 2 while that one starts
// below record I - 4 (every test mirrored for a fall). Negative for a fall.
int BreakBase(const TPfDatas& ARecs, int I, bool AUp, Currency AClose);

// Kagi: every displayed bar of line i >= 1 keeps the previous line's high
// and low (KgH, KgL); a rising line that ends at or above that high breaks
// on its first displayed bar closing at or above it (a falling one
// mirrored at the low), which keeps the level in KgBrk; the line keeps it
// in Break (0 for a line that does not break).
void KagiBreakouts(TDatas& ABars, TPfDatas& ALines, int ASIndex, int AEIndex);

// Point and figure from column 2 on, box ABox: an X column ending at or
// above the end of column i - 2 plus a box breaks on its first displayed
// bar closing at or above that level (an O column mirrored); PfSgCnt.
// The break bar is searched within the column itself: a bar before the
// column began cannot be where it broke out.
void PointFigureBreakouts(TDatas& ABars, const TPfDatas& ACols, Currency ABox, int ASIndex, int AEIndex);
