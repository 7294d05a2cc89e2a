#pragma once
// The simulated profit per session of minute bars: per parent bar (one
// session) the trades closed in it, their results in percent and per share,
// and the best and worst running result; and the weighted average of the
// newest sessions' results.

#include <span>
#include <vector>

#include "indicators/IndicatorContext.h"

// One parent bar's child bars (indexes into the bars).
struct TParentRange {
  int First = 0;
  int Last = 0;
};

// The results of one parent bar.
struct TKjRieki {
  int SellCnt = 0, BuyCnt = 0;  // trades closed
  Currency BuyPct, SellPct;     // sums of results in percent
  Currency BuyPS, SellPS;       // sums of results per share
  Currency TotalPS;             // total result per share
  Currency RunHi, RunLo;        // highest and lowest running result
};

// Fills AOut (one entry per parent; entry 0, the bars before the oldest
// parent, is left cleared) from the simulation fields of the bars.
void CalcSessionProfits(const TIndicatorContext& C, std::span<const TParentRange> AParents, bool AFunGap,
                        std::vector<TKjRieki>& AOut);
// The weighted average of the newest ASessions parents' percent sums
// (weights ASessions down to 1), times 10; false (outputs untouched) when
// no weight is left.
bool AverageSessionProfits(std::span<const TKjRieki> AResults, int ASessions, Currency& ABuy, Currency& ASell);
