#pragma once
// The signal threshold record (TSimThRec) of one parameter set and bar kind:
// the levels at which the indicator signals fire and the exit rules of the
// trade simulation.
//
// 161 fields in record order: first the buy sides (keys ending in "k"), then
// the sell sides ("u"), then SimShPn. Most come in pairs for one signal pair
// (buy item and its sell item = buy + 127). Every field is stored under its
// own member name (note the sell keys SimVWp1u..SimVWp3u). SimThFields()
// describes them once, in record order, with their defaults per bar kind and
// the one default of set 7 (SimAv2k/SimAv2u).

#include <span>

#include "datastore/chartsettings/ParamFields.h"
#include "platform/Currency.h"

struct TSimThRec {
  // Averages the signal uses: 0 average 1, 1 average 2, 2 average 3, 3 averages 1 and 2, 4 averages 1 and 3, 5 averages
  // 2 and 3 (also decides the items that the signal shows)
  int SimAvAk = 0;
  // Slope of average 1 in per mille: buy at or above, sell at or below
  Currency SimAv1Sk;
  // Slope of average 2 (as average 1)
  Currency SimAv2Sk;
  // Slope of average 3 (as average 1)
  Currency SimAv3Sk;
  // Deviation from average 1 in percent: buy at or below, sell at or above
  Currency SimAv1k;
  // Deviation from average 2
  Currency SimAv2k;
  // Deviation from average 3
  Currency SimAv3k;
  // HMA slope of its average in per mille
  Currency SimHm1k;
  // HMA %R level in percent
  Currency SimHm2k;
  // KAMA slope in per mille
  Currency SimKm1k;
  // KAMA deviation in percent
  Currency SimKm2k;
  // Momentum average in percent
  Currency SimMo1k;
  // Close against ATR times this multiple
  Currency SimAtrKk;
  // VWAP slope in per mille
  Currency SimVwp1k;
  // VWAP deviation in percent
  Currency SimVwp2k;
  // VWAP momentum in percent
  Currency SimVwp3k;
  // Thresholds of one signal pair without a window field
  Currency SimNsk;
  Currency SimNsu;
  // Close against regression band A in sigma
  Currency SimSeAk;
  // Close against regression band B in sigma
  Currency SimSeBk;
  // Close against Bollinger band A in sigma
  Currency SimBo1k;
  // Close against Bollinger band B in sigma
  Currency SimBoB1k;
  // Bars of fall (buy) or rise (sell) before the close breaks the previous bar
  int SimDR1k = 0;
  int SimDR1u = 0;
  // STC 1 level in percent
  int SimStc1k = 0;
  // STC 2 level in percent
  int SimStc2k = 0;
  // Psychological line in percent
  int SimPs1k = 0;
  // RSI 1 level in percent
  int SimRs1k = 0;
  // RSI 2 level in percent
  int SimRs2k = 0;
  // RSI band level
  Currency SimRsBk;
  // RSI with average (RSIOMA) level in percent
  int SimRsMk = 0;
  // Stochastic RSI 1 level in percent
  int SimSRs1k = 0;
  // Stochastic RSI 2 level in percent
  int SimSRs2k = 0;
  // Volume-DMI 1 level in percent
  int SimVd1k = 0;
  // Volume-DMI 2 level in percent
  int SimVd2k = 0;
  // QQE level in percent
  int SimQQ1k = 0;
  // RCI 1 level in percent
  int SimRc1k = 0;
  // RCI 2 level in percent
  int SimRc2k = 0;
  // Stochastics %K level in percent
  int SimSt1k = 0;
  // Slow stochastics level in percent
  int SimSt2k = 0;
  // Double stochastics level in percent
  int SimDSt1k = 0;
  // Vector level in per mille
  int SimVc1k = 0;
  // Averaged-candle oscillator level
  int SimCa2k = 0;
  // %R 1 level in percent
  int SimRr1k = 0;
  // %R 2 level in percent
  int SimRr2k = 0;
  // Candle power level
  Currency SimCc1k;
  // Candle volume ratio level
  Currency SimCc2k;
  // S-ROC 1 level in percent
  Currency SimSR1k;
  // S-ROC 2 level in percent
  Currency SimSR2k;
  // Coppock 1 level in percent
  Currency SimCo1k;
  // Coppock 2 level in percent
  Currency SimCo2k;
  // Ultimate oscillator 1 level in percent
  int SimUo1k = 0;
  // Ultimate oscillator 2 level in percent
  int SimUo2k = 0;
  // CCI 1 level
  int SimCi1k = 0;
  // CCI 2 level
  int SimCi2k = 0;
  // Volume ratio in percent
  int SimVo1k = 0;
  // Force index level
  int SimFo1k = 0;
  // Cumulative volume delta level
  int SimCv1k = 0;
  // Cumulative price-volume delta level
  Currency SimCpv1k;
  // Eight-step new prices: first parameter
  int SimS81k = 0;
  // Eight-step new prices: second parameter
  int SimS82k = 0;
  // Eight-step new prices: third parameter
  int SimS83k = 0;
  // Candle pattern A: first parameter
  int SimAsA1k = 0;
  // Candle pattern A: second parameter
  int SimAsA2k = 0;
  // Candle pattern A: third parameter
  int SimAsA3k = 0;
  // Candle pattern B: first parameter
  int SimAsB1k = 0;
  // Candle pattern B: second parameter
  int SimAsB2k = 0;
  // Candle pattern B: third parameter
  int SimAsB3k = 0;
  // Candle pattern C: first parameter
  int SimAsC1k = 0;
  // Candle pattern C: second parameter
  int SimAsC2k = 0;
  // Candle pattern C: third parameter
  int SimAsC3k = 0;
  // Bars of the high-low breakout
  int SimHi1k = 0;
  // Narrow-range level in percent
  int SimNr1k = 0;
  // Stop loss (k: buy to close a sell position after a rise of at least this; u: sell to close a buy position after a
  // fall of this), in percent when KtRitu is true, else as an amount of money
  Currency SimKt1k;
  // Take profit (k: buy to close after a fall; u: sell to close after a rise), unit as for the stop loss
  Currency SimKt2k;
  // Trailing stop, unit as for the stop loss; the first of stop loss, take profit and closing signal to occur ends the
  // trade
  Currency SimKt3k;
  // Companion value of the stop-loss exit (no window field)
  Currency SimKt1Rk;
  // Companion value of the take-profit exit (no window field)
  Currency SimKt2Rk;
  // Companion value of the trailing exit (no window field)
  Currency SimKt3Rk;
  // Inverse watch level in percent
  int SimAWt1k = 0;
  int SimAvAu = 0;
  Currency SimAv1Su;
  Currency SimAv2Su;
  Currency SimAv3Su;
  Currency SimAv1u;
  Currency SimAv2u;
  Currency SimAv3u;
  Currency SimHm1u;
  Currency SimHm2u;
  Currency SimKm1u;
  Currency SimKm2u;
  Currency SimMo1u;
  Currency SimAtrKu;
  Currency SimVWp1u;
  Currency SimVWp2u;
  Currency SimVWp3u;
  Currency SimSeAu;
  Currency SimSeBu;
  Currency SimBo1u;
  Currency SimBoB1u;
  int SimStc1u = 0;
  int SimStc2u = 0;
  int SimPs1u = 0;
  int SimRs1u = 0;
  int SimRs2u = 0;
  Currency SimRsBu;
  int SimRsMu = 0;
  int SimSRs1u = 0;
  int SimSRs2u = 0;
  int SimVd1u = 0;
  int SimVd2u = 0;
  int SimQQ1u = 0;
  int SimRc1u = 0;
  int SimRc2u = 0;
  int SimSt1u = 0;
  int SimSt2u = 0;
  int SimDSt1u = 0;
  int SimVc1u = 0;
  int SimCa2u = 0;
  int SimRr1u = 0;
  int SimRr2u = 0;
  Currency SimCc1u;
  Currency SimCc2u;
  Currency SimSR1u;
  Currency SimSR2u;
  Currency SimCo1u;
  Currency SimCo2u;
  // Shinohara ratio 1 level in percent
  Currency SimSh1k;
  Currency SimSh1u;
  // Shinohara ratio 2 level in percent
  Currency SimSh2k;
  Currency SimSh2u;
  int SimUo1u = 0;
  int SimUo2u = 0;
  int SimCi1u = 0;
  int SimCi2u = 0;
  int SimVo1u = 0;
  int SimFo1u = 0;
  int SimCv1u = 0;
  Currency SimCpv1u;
  int SimS81u = 0;
  int SimS82u = 0;
  int SimS83u = 0;
  int SimAsA1u = 0;
  int SimAsA2u = 0;
  int SimAsA3u = 0;
  int SimAsB1u = 0;
  int SimAsB2u = 0;
  int SimAsB3u = 0;
  int SimAsC1u = 0;
  int SimAsC2u = 0;
  int SimAsC3u = 0;
  int SimHi1u = 0;
  int SimNr1u = 0;
  Currency SimKt1u;
  Currency SimKt2u;
  Currency SimKt3u;
  Currency SimKt1Ru;
  Currency SimKt2Ru;
  Currency SimKt3Ru;
  int SimAWt1u = 0;
  // Pattern length in bars ("パターン期間") searched by the pattern forecast; its forecast length is ShYoso
  int SimShPn = 0;

  friend bool operator==(const TSimThRec& A, const TSimThRec& B);
};

// The fields of TSimThRec, in record order. Fields flagged pfAlwaysStored
// (the twelve exits SimKt1k..SimKt3Ru and SimShPn) reach every threshold
// record of a per-code file; the others only the program-wide file and the
// per-code records 34..38.
std::span<const TParamField<TSimThRec>> SimThFields();
