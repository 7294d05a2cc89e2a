#pragma once
// What the simulated trading on the signals leaves in a chart besides its
// bars: the chart-wide totals (one record, reset at the start of every
// signal computation) and the exit widths around an entry price.
//
// The totals are what the simulation search, the optimiser and the
// screening rank by and what the indicator panel shows. Amounts are per
// share; rates are percent of the entry price.

#include <array>
#include <cstdint>
#include <limits>

#include "datastore/chartsettings/SimThreshold.h"
#include "datastore/chartshared/ChartItems.h"
#include "platform/Currency.h"
#include "platform/DateTime.h"

// Index of a side in the per-side figures.
enum TSimSide : uint8_t { ssLong = 0, ssShort = 1 };

struct TSimTotals {
  // Sums of the trades closed inside the evaluation range: rates (what
  // GetBuyProfit and GetSellProfit answer) and amounts per share.
  std::array<Currency, 2> RateSum{}, AmountSum{};
  // Winning and losing trades; their money is rate x capital / 100.
  int WinCnt = 0, LoseCnt = 0;
  Currency WinMoney, LoseMoney;
  // Buy and sell decisions from the first displayed bar on (the trade
  // counts of the searches and the optimiser).
  int BuySigTotal = 0, SellSigTotal = 0;
  // Per signal: how often it fired from the first displayed bar on (the
  // exit signals smKt1k..smKt3u count their exits); the lowest close a buy
  // fired at and the highest close a sell fired at.
  std::array<int, SimItemCount> SigCnts{};
  std::array<Currency, SimItemCount> LowClose{}, HighClose{};
  // Excursions per side: the largest favourable, the worst (smallest)
  // adverse, and the last ones as percent of their entry price.
  std::array<Currency, 2> MaxFav{}, MinAdv{}, LastFavPct{}, LastAdvPct{};
  // The extremes of the excursions in percent of their entry price: the
  // largest favourable and the worst adverse (what the result pane shows
  // in percent display).
  std::array<Currency, 2> MaxFavPct{}, MinAdvPct{};
  // The signals that took part in a majority vote so far.
  TSimItems Participants;
  // The last priced bar.
  TDateTime LastDt = 0;
  Currency LastEd;

  // Back to the start of a computation: everything 0, the lowest closes at
  // the 32-bit maximum.
  void Reset();
};

// The exit width of exit signal ASim around APrice: percent of the price
// (AKtRitu) or a price width from the threshold record. A code of market
// class 1 or 4 takes whole price units; then widths from 10,000 are rounded
// to hundreds, from 1,000 to tens, from 100 to units (all ties to even).
// Any signal other than the six exits gives 0.
Currency KtWidth(const TSimThRec& ATh, bool AKtRitu, uint8_t ASijoKbn, TSimItem ASim, Currency APrice);
// The rounding steps of a raw width alone.
Currency RoundKtWidth(Currency AWidth, bool AWholeUnits);
