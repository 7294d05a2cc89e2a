#pragma once
// The fixed tables of the signal selection: which parameter field holds the
// rule mode of each signal and how many variants it has, which signals
// exclude each other, and which are never searched. One row per table line;
// the optimiser, the candidate search and the chart's queries read them.
// Sell signals map to their buy partner (sell = buy + 127).

#include <array>
#include <span>

#include "datastore/chartsettings/ChartParam.h"
#include "datastore/chartshared/ChartItems.h"

// One signal family's tunable rule mode: the buy signals that share it, the
// field of the parameter set (its settings key) and the highest value, so
// the family has Max + 1 variants 0..Max.
struct TSimParamRow {
  std::array<TSimItem, 3> Sims;  // unused places hold smNone
  int TChartParam::*Field;
  const char* Key;
  int Max;
};
std::span<const TSimParamRow> SimParamRows();
// The row of a buy signal; null for a signal without a rule mode.
const TSimParamRow* FindSimParamRow(TSimItem ABuySim);

// The groups of buy signals of which at most one (counting both sides of
// each pair) may be chosen together.
using TSimGroup = std::array<TSimItem, 3>;  // unused places hold smNone
std::span<const TSimGroup> ExclusiveSimGroups();

// The buy signals that are never searched (their sell partners neither).
std::span<const TSimItem> StrictExcludedSims();
// ASim or its buy partner is in the strict set (smNon1 counts too).
bool IsStrictExcluded(TSimItem ASim);

// The volume signals smVo1k..smCv1k and their sell partners: they count as
// chosen only when the loaded bars carry volume.
bool IsVolumeSim(TSimItem ASim);

// False when another member of ASim's exclusive group, or that member's
// partner, is in ASims; True for signals outside the groups. A sell signal
// is looked up like its buy partner.
bool CanAddSim(TSimItem ASim, const TSimItems& ASims);
