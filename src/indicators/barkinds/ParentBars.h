#pragma once
// Parent-chart bars (the bars of the next larger kind, built from the child
// bars that end at the last priced displayed bar, newest first) with their
// price-band volume table, pivot-pane prices and the hiding of older child
// bars; and generation bars (the history before the first displayed day bar
// compressed into weekly, then monthly, then yearly bars).
//
// Both views are arrays of TPtCan. The parent array's entry 0 is a
// placeholder for the bars before the oldest parent; entries 1.. run from
// the oldest to the newest parent. The generation array runs from the
// oldest record (entry 0) to the one holding the bar before SIndex.

#include <array>
#include <vector>

#include "indicators/IndicatorContext.h"

inline constexpr int PtCanWorkLen = 403;  // most records either build forms
inline constexpr int PtKDkAges = 12;      // parents of the price-band table, 0 the newest
inline constexpr int PtKDkBands = 100;    // price bands per parent
inline constexpr int PtKDkSlots = 6;      // slots of a parent (weekdays, or sixths)

// The own-simulation sums of one side over the bars of a parent bar.
struct TMySimSums {
  int FilledQty = 0;    // market and filled limit quantity
  int MaxPosition = 0;  // largest position reached
  int LimitQty = 0;     // limit quantity entered
  int LimitFilled = 0;  // limit quantity filled
  int SettledQty = 0;   // quantity settled (positive)
  Currency Cost;        // cost of the orders
  Currency Proceeds;    // proceeds of the settlements
  Currency Realised;    // realised profit (the newest parent: with the open position's)
  Currency BestGain;    // best per-unit settlement gain
  Currency Favour, Adverse;
  Currency RunRealised;  // realised profit of this and every older parent bar
};

// A parent or generation bar. The result fields from SellCnt on are filled
// after the signal simulation; every record a build makes starts at 0.
struct TPtCan {
  int First = 0;  // oldest child bar
  int Last = 0;   // newest child bar
  Currency St, Hi, Lo, Ed;
  int Kn = 0;                       // generation bars: chtWeek, chtMon or chtYear; parent bars 0
  Currency PvSt, PvHi, PvLo, PvEd;  // as drawn in the parent pivot pane
  int SellCnt = 0, BuyCnt = 0;
  Currency BuyRate, SellRate;
  Currency BuyRieki, SellRieki, Rieki;
  Currency RiekiMax, RiekiMin;
  // The own simulation, [MySimBuySide] and [MySimSellSide].
  std::array<TMySimSums, 2> MySim{};
};
using TPtCans = std::vector<TPtCan>;

// Volume traded in one price band of a parent, per slot.
struct TPtKDkRec {
  Currency Price;  // centre of the band
  std::array<Currency, PtKDkSlots> Vol{};
};
using TPtKDkTable = std::array<std::array<TPtKDkRec, PtKDkBands>, PtKDkAges>;

// The parent bars of one run and what is derived from them.
struct TParentBars {
  TPtCans PtCans;
  int PtCanHiIdx = -1, PtCanLoIdx = -1;  // a later equal extreme wins
  Currency PtCanHi;
  Currency PtCanLo = Currency(TrackLowStart);
  TPtKDkTable PtKDkTbl{};
  Currency PtKDkMax;
  // Empties the array and resets the extremes and the band maximum (the
  // band table is cleared only when a build runs).
  void Clear();
};

// The generation bars of one run.
struct TGenBars {
  TPtCans Sedais;
  int SedaiHiIdx = -1, SedaiLoIdx = -1;  // an older equal extreme wins
  Currency SedaiHi;
  Currency SedaiLo = Currency(TrackLowStart);
};

// How the chart asks for the parent build.
struct TParentBarsArgs {
  bool Build = false;    // parent bars or own-simulation marks shown
  bool PtKDkOn = false;  // the price-band volume is shown
};

// Builds the parent bars over the context's bars up to C.LastIdx (the
// extremes and the array are reset first, whether or not a build runs),
// moves PtPvHi/PtPvLo over the pivot-pane prices, fills the band table and
// hides older child bars by PtCanO. Returns true when a child bar was
// changed, so that the next run must read the price file again.
// Day parents are ISO weeks (ISO year and week compared), week parents
// months (year and month), month parents years; minute parents sessions or
// trading days by PtCan3.
bool BuildParentBars(TIndicatorContext& C, const TParentBarsArgs& A, TParentBars& R, Currency& PtPvHi,
                     Currency& PtPvLo);

// Builds the generation bars of a day chart from the bar before C.SIndex
// backwards: Sedai2 weekly, Sedai3 monthly, then Sedai4 yearly records
// (weekly records are also split where a month or year changes). ABuild:
// the item is shown on a shown day chart. Reset first in any case.
void BuildGenBars(const TIndicatorContext& C, bool ABuild, TGenBars& R);
