/*
 * Adds up simulated trade results parent by parent and then averages them. CalcSessionProfits
 * reads the simulation fields of the child bars, so these must be filled before;
 * AverageSessionProfits takes its output, in which the newest parent comes last.
 */
#include "indicators/barkinds/SessionProfit.h"

#include <algorithm>

void CalcSessionProfits(const TIndicatorContext& C, std::span<const TParentRange> AParents, bool AFunGap,
                        std::vector<TKjRieki>& AOut) {
  AOut.assign(AParents.size(), TKjRieki{});
  for (size_t n = 1; n < AParents.size(); ++n) {
    TKjRieki& r = AOut[n];
    Currency running;
    const int last = std::min(AParents[n].Last, C.High());
    for (int i = std::max(AParents[n].First, 0); i <= last; ++i) {
      const TData& b = C.Bar(i);
      const bool settled = b.S().SimState == 0 && (b.S().SimBuyResult != 0 || b.S().SimSellResult != 0);
      const bool lastBar = i == C.LastIdx;
      // The bar at LastIdx counts for both sides whatever its marks, while BuyCnt and SellCnt rise
      // only when SimSide names the side.
      const bool buy = b.S().SimSide == -1 || (AFunGap && b.S().SimGapMark == 1) || lastBar || settled || b.S().SimFlags[smYsmu];
      const bool sell = b.S().SimSide == 1 || (AFunGap && b.S().SimGapMark == -1) || lastBar || settled || b.S().SimFlags[smYsmk];
      if (buy) {
        if (b.S().SimSide == -1) ++r.BuyCnt;
        r.BuyPct += b.S().SimBuyGainPct;
        r.BuyPS += b.S().SimBuyResult;
        r.TotalPS += b.S().SimBuyResult;
      }
      if (sell) {
        if (b.S().SimSide == 1) ++r.SellCnt;
        r.SellPct += b.S().SimSellGainPct;
        r.SellPS += b.S().SimSellResult;
        r.TotalPS += b.S().SimSellResult;
      }
      // The best and worst the running result could have been in the bar.
      const Currency base = running + b.S().SimBuyResult + b.S().SimSellResult;
      Currency best, worst;
      // This branch decides when both sides are taken. Running 5 plus a result of 3, with close
      // 100, high 104 and low 98, gives a best of 12 and a worst of 6. With neither side taken
      // both stay 0 and move nothing.
      if (b.S().SimSide == 1 || sell) {
        best = base + (b.Hi - b.Ed);
        worst = base + (b.Lo - b.Ed);
      } else if (b.S().SimSide == -1 || buy) {
        best = base + (b.Ed - b.Lo);
        worst = base + (b.Ed - b.Hi);
      }
      r.RunHi = std::max(r.RunHi, best);
      r.RunLo = std::min(r.RunLo, worst);
      if (buy) running += b.S().SimBuyResult;
      if (sell) running += b.S().SimSellResult;
    }
  }
}

bool AverageSessionProfits(std::span<const TKjRieki> AResults, int ASessions, Currency& ABuy, Currency& ASell) {
  Currency buy, sell;
  int weights = 0;
  int w = ASessions;
  // Four sessions with buy sums 5, 2, 1 and 3 from the newest back give weights 4, 3, 2, 1, a
  // total of 10 and a sum of 31, so ABuy is 31. With fewer parents only the weights used enter the
  // divisor.
  for (int n = int(AResults.size()) - 1; n >= 1 && w >= 1; --n, --w) {
    weights += w;
    buy += AResults[size_t(n)].BuyPct * w;
    sell += AResults[size_t(n)].SellPct * w;
  }
  if (weights <= 0) return false;
  const Currency f = Currency(10) / Currency(weights);
  ABuy = f * buy;
  ASell = f * sell;
  return true;
}
