#pragma once
// The simulated trading on the signal flags, the last step of a signal
// computation.
//
// Per bar it forms the combined buy and sell decision of the chosen signals
// (any, all, all in a run of the same direction, or a majority vote on
// parameter set 1), tracks the run counts of every signal pair and of the
// decision, and trades as if always in the market: a buy closes an open
// short and opens a long, a sell the reverse. Stop, target and trailing
// exits, wait-and-see exits, the Dip and Rally stops and, on minute bars,
// session ends close a position earlier. An open position is valued over
// its bars only when something may close it (an opposite decision, an exit
// flag, the last priced bar), so an exit level that was touched earlier
// ends the trade on the bar that touched it.
//
// Everything it writes lives in the bars (counts, run counts, marks, entry,
// exit levels, values and results), in the chart's totals (TSimTotals,
// reset first) and in the chart's minute sessions (their figures zeroed
// first). Bars without a close take no part.

#include <bitset>
#include <cstddef>
#include <cstdint>

#include "datastore/chartshared/ChartItems.h"
#include "platform/Currency.h"

class TChartA;

// ANum x 100 / ADen rounded to the nearest 0.0001, ties to even; 0 for a
// zero ADen or a result out of range (the rates of the trades and
// excursions). In 64 bits where the operands fit, else as the general
// money division does it.
Currency TradePercent(Currency ANum, Currency ADen);

// The simulation over bars AFrom..ATo (the computation range) of AChart,
// whose signal flags are computed.
void SimulateTrades(TChartA& AChart, int AFrom, int ATo);

// Whether the trading on the signals ASims takes pair ABuy (its buy item)
// into its decisions: a decision signal (2..124) whose buy or sell ASims
// hold. Where only the totals are read (TCandidateEvaluation::TotalsOnly),
// the run counts of these pairs are the only ones it writes.
bool IsTradedPair(const TSimItems& ASims, int ABuy);
// Every such pair at once: bit k set for each ABuy that IsTradedPair takes.
std::bitset<256> TradedPairBits(const TSimItems& ASims);
// Word AWord (bits 64 x AWord on) of ABits.
uint64_t BitWord(const std::bitset<256>& ABits, size_t AWord);

// While one lives, the simulations of this thread take the general walk
// also where an evaluation of one chosen pair has a shorter one of its own
// (tests compare the two). Nested scopes restore.
class TGeneralTradeWalk {
 public:
  TGeneralTradeWalk();
  ~TGeneralTradeWalk();
  TGeneralTradeWalk(const TGeneralTradeWalk&) = delete;
  TGeneralTradeWalk& operator=(const TGeneralTradeWalk&) = delete;

 private:
  bool Old_;
};
