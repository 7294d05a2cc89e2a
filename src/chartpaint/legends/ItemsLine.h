#pragma once
// The items line at the top left of the price pane: the short names of the
// overlays and drawing tools shown on the price pane, separated by ", ".
// One row per item from chiAv1 to chiFbPv in item order; a moving
// average's name is written once, before the first shown item of that
// average, and its envelope and high-low items add only their suffix.

#include <QString>
#include <span>

#include "datastore/chartsettings/ChartParam.h"
#include "datastore/chartshared/ChartItems.h"

class TChartA;

// How an item's name is made.
enum class TItemName : uint8_t {
  Literal,  // the row's text (none when empty)
  Average,  // the average's name once, then the row's text as a suffix
  AveX,     // the period of average A, B or C (Avg 1..3) with the unit word
  Av4,      // the fourth average's type and signal type
  Bo1,      // the first Bollinger band's name
  Bo2,      // the second Bollinger band's name
};

struct TItemsLineRow {
  TChtItem Item;
  TItemName Kind;
  const char* Text;  // literal or suffix (UTF-8)
  int Avg = 0;       // 1..3: the average of Average and AveX rows
};

std::span<const TItemsLineRow> ItemsLineRows();

// The fourth average's types: "EMA", "DEMA", "TEMA", a blank, then
// "Sig:EMA", "Sig:DEMA", "Sig:TEMA" or "N_Signal "; other numbers give an
// empty part.
QString Av4Name(const TChartParam& AParam);
// "BollingerN", "(TP)" for the typical price, the smoothing's "(SMA)" ...
QString BollingerName(int ANo, int ATypical, int ASmoothing);
// The line for the items AChart shows; empty when none has a name.
QString BuildItemsLine(const TChartA& AChart);
