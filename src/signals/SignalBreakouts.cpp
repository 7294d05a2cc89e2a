/*
 * Finds where each kagi line or point-and-figure column breaks the level set by earlier records
 * and marks that bar. Both passes run alike: a record whose end falls short of the level is
 * skipped, FirstBreakBar picks the bar, BreakBase grades the break by that bar's close, and
 * RunCount numbers the bars from there to the record's last displayed one. Results go straight
 * into the bars; counts outside such a run are not cleared here.
 */
#include "signals/SignalBreakouts.h"

#include <algorithm>

namespace {

constexpr int BaseBreak = 1000, BaseStrong = 5000, BaseTurn = 3000;

// The running count from the break bar AFrom to ALast: base + 1, base + 2 ...
// (base - 1, base - 2 ... for a fall).
void RunCount(TDatas& ABars, int AFrom, int ALast, int ABase, int TDataIdx::*AField) {
  const int step = ABase > 0 ? 1 : -1;
  int cnt = ABase;
  for (int j = AFrom; j <= ALast; ++j) ABars[size_t(j)].X().*AField = (cnt += step);
}

// The first bar of AFirst..ALast closing at or beyond ALevel in the move's
// direction; -1 when none does.
int FirstBreakBar(const TDatas& ABars, int AFirst, int ALast, bool AUp, Currency ALevel) {
  for (int j = AFirst; j <= ALast; ++j) {
    const Currency c = ABars[size_t(j)].Ed;
    // A close of 0 would pass the test of a fall, since it lies below any positive level.
    if (!(c > Currency())) continue;
    if (AUp ? c >= ALevel : c <= ALevel) return j;
  }
  return -1;
}

}  // namespace

int BreakBase(const TPfDatas& ARecs, int I, bool AUp, Currency AClose) {
  int base = BaseBreak;
  // Record I - 4 must exist. For a rise with starts 100, 120, 90, 115, 110 (I - 4 to I), a close
  // of 121 reaches 120 and gives 5000; 110 > 90 and 90 < 100 then make it 3000.
  if (I >= 4) {
    const Currency l3 = ARecs[size_t(I - 3)].Start;
    const Currency s0 = ARecs[size_t(I)].Start, s2 = ARecs[size_t(I - 2)].Start, s4 = ARecs[size_t(I - 4)].Start;
    if (AUp ? AClose >= l3 : AClose <= l3) {
      base = BaseStrong;
      if (AUp ? (s0 > s2 && s2 < s4) : (s0 < s2 && s2 > s4)) base = BaseTurn;
    }
  }
  return AUp ? base : -base;
}

void KagiBreakouts(TDatas& ABars, TPfDatas& ALines, int ASIndex, int AEIndex) {
  const int hiBar = std::min(AEIndex, int(ABars.size()) - 1);
  for (TPfData& line : ALines) line.Break = Currency();
  for (int i = 1; i < int(ALines.size()); ++i) {
    const TPfData& prev = ALines[size_t(i - 1)];
    TPfData& line = ALines[size_t(i)];
    const Currency h = std::max(prev.Start, prev.End), l = std::min(prev.Start, prev.End);
    const int first = std::max(line.First, std::max(ASIndex, 0)), last = std::min(line.Last, hiBar);
    if (first > last) continue;
    // Written before the break test, so lines that never break carry these levels too.
    for (int j = first; j <= last; ++j) {
      ABars[size_t(j)].X().KgH = h;
      ABars[size_t(j)].X().KgL = l;
    }
    const bool up = line.End >= line.Start;
    if (up ? !(line.End >= h) : !(line.End <= l)) continue;
    const Currency lvl = up ? h : l;
    const int at = FirstBreakBar(ABars, first, last, up, lvl);
    if (at < 0) continue;
    TData& b = ABars[size_t(at)];
    b.S().SimFlags[up ? smKg1k : smKg1u] = true;
    b.X().KgBrk = lvl;
    line.Break = lvl;
    RunCount(ABars, at, last, BreakBase(ALines, i, up, b.Ed), &TDataIdx::KgCnt);
  }
}

void PointFigureBreakouts(TDatas& ABars, const TPfDatas& ACols, Currency ABox, int ASIndex, int AEIndex) {
  const int hiBar = std::min(AEIndex, int(ABars.size()) - 1);
  for (int i = 2; i < int(ACols.size()); ++i) {
    const TPfData& col = ACols[size_t(i)];
    // With a box of 10 and that column ending at 500, a rise must reach 510.
    const Currency ref = ACols[size_t(i - 2)].End;
    const bool up = col.Up;
    const Currency lvl = up ? ref + ABox : ref - ABox;
    if (up ? !(col.End >= lvl) : !(col.End <= lvl)) continue;
    // An empty range needs no test: FirstBreakBar then returns -1.
    const int first = std::max(col.First, std::max(ASIndex, 0)), last = std::min(col.Last, hiBar);
    const int at = FirstBreakBar(ABars, first, last, up, lvl);
    if (at < 0) continue;
    TData& b = ABars[size_t(at)];
    b.S().SimFlags[up ? smPf1k : smPf1u] = true;
    RunCount(ABars, at, last, BreakBase(ACols, i, up, b.Ed), &TDataIdx::PfSgCnt);
  }
}
