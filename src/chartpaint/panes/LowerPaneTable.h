#pragma once
// What the background of each lower pane shows: one row per item from
// chiPvDn to chiSim with its caption, the upper and lower level of its
// overbought/oversold bands (from the signal thresholds of the current
// indicator mode), the signal rule that decides which band takes the buy
// colours, and when the item's pane is painted at all.

#include <span>

#include "datastore/chartsettings/ChartParam.h"
#include "datastore/chartsettings/SimThreshold.h"
#include "datastore/chartshared/ChartItems.h"
#include "platform/Currency.h"

// How a pane is painted.
enum class TPaneFill : uint8_t {
  Plain,    // background, caption, centre line, zone strips (no levels)
  Bands,    // the level bands of Up/Down by the rule, centre line, strips
  Pane,     // background and caption only
  Special,  // a painter of its own (strips, simulation panes, Elder, volume ...)
  Nothing,  // no pane background at all
};

// When the pane is painted, beyond the item being shown.
enum class TPaneGate : uint8_t {
  Always,
  Ave1,  // moving average 1 has a period
  Ave2,
  Ave3,
  AveAny,  // the longest of the three averages has a period
  AveZ3,
  AveA,
  AveB,
  AveC,
  Volume,  // only while the loaded data has volume
};

using TPaneLevel = Currency (*)(const TSimThRec&, const TChartParam&);
using TPaneRule = int (*)(const TChartParam&);

struct TLowerPaneRow {
  TChtItem Item;
  const char* Caption;  // UTF-8; empty where the caption is composed or none
  TPaneFill Fill;
  TPaneLevel Up = nullptr;    // upper level (drawn at the top band)
  TPaneLevel Down = nullptr;  // lower level
  TPaneRule Rule = nullptr;   // the signal rule number; null: -1
  TPaneGate Gate = TPaneGate::Always;
  int Group = 0;          // > 0: items sharing one pane, painted once
  bool NoCentre = false;  // no centre line
  bool Compress = false;  // levels through the chart's value compression
};

// The rows in item order.
std::span<const TLowerPaneRow> LowerPaneRows();
// The row of AItem; null for an item without a lower pane row.
const TLowerPaneRow* FindLowerPaneRow(TChtItem AItem);
// A contrarian rule (0..2, 10..12) puts the sell colours above the upper
// level; any other rule the buy colours.
inline bool IsContrarianRule(int ARule) { return (ARule >= 0 && ARule <= 2) || (ARule >= 10 && ARule <= 12); }
