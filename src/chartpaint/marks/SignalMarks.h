#pragma once
// The indicator-pane signal marks as data: one row per signal kind (its buy
// kind; the sell kind is the buy kind + SimPairOffset) with the lower-pane
// item whose line the mark sits on and the bar's value that places it.

#include <span>

#include "datastore/chartshared/BarData.h"

class TChartA;

// The value that places a mark of kind ABuy (or its sell pair) on bar AData.
using TPaneMarkValue = Currency (*)(TChartA& AChart, const TData& AData, int ABar, bool ABuy);

struct TPaneMarkRow {
  TSimItem Buy;
  TChtItem Pane;         // the pane line of the buy marks
  TChtItem SellPane;     // of the sell marks; chiNone: the same pane
  TChtItem AltPane;      // a second item sharing the pane (chiRSI2 beside chiRSI1); chiNone none
  TPaneMarkValue Value;  // null: the pane item's own value
};

std::span<const TPaneMarkRow> PaneMarkRows();
// The row of signal kind ASim (buy or sell), null when it has none.
const TPaneMarkRow* FindPaneMarkRow(TSimItem ASim);
