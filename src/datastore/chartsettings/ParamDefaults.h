#pragma once
// The default contents of a parameter set, per bar kind and parameter-set
// index: the parameter record, the threshold record and the item sets, for
// the main charts and for the thumbnail slots.
//
// The chart settings files store only what differs from these defaults, so
// they are part of the file format: a missing key means the default here.
// Only the bar kinds chtFun, chtDay, chtWeek and chtMon are stored; asked for
// another bar kind the routines fill what does not depend on the bar kind and
// leave the rest as it was.
//
// Parameter-set indexes: 0 best indicator, 1 majority vote, 2 pattern
// forecast, 3 trend analysis, 4..7 the built-in method sets, 8..27 the user's
// sets, 28 comparison chart, 29..33 per-code sets. Thumbnail slots use 3..28.

#include "datastore/chartshared/ChartItems.h"
#include "datastore/chartsettings/ChartParam.h"
#include "datastore/chartsettings/ChartStyle.h"
#include "datastore/chartsettings/ItemSets.h"
#include "datastore/chartsettings/SimThreshold.h"

// Every field's default. Keyless fields that the defaults do not set keep
// their value (a new record holds 0 there).
void GetDefChartParam(TChartStyle Style, int SetIndex, TChartParam& Param);
// The defaults of a thumbnail slot's parameters.
void GetDefChartParamEx(TChartStyle Style, int SetIndex, TChartParam& Param);
// The default thresholds. The chart settings files ask with index 39, which
// has no special case.
void GetDefSimParams(TChartStyle Style, int SetIndex, TSimThRec& Rec);

// The default item sets of a main set; PerCode for the sets of a per-code
// file (whose sets 0 and 1 start empty). The shown items of sets 0 and 1 are
// what their signals need by the thresholds given, or by the default
// thresholds of the same set and bar kind when Thresholds is null.
void GetDefChtItems(TChartStyle Style, int SetIndex, bool PerCode, TItemSetRec& Rec,
                    const TSimThRec* Thresholds = nullptr);
// The default shown items of thumbnail slot SetIndex (3..28): the simulation
// set is emptied, the marks are left as they were.
void GetDefSlotItems(TChartStyle Style, int SetIndex, TItemSetRec& Rec);

// Adds to Items the chart items that the chosen signals need (every signal
// 2..251; a sell signal needs what its buy signal needs).
void AddSignalChtItems(const TSimThRec& Thresholds, const TSimItems& Signals, TChtItems& Items);
// The items one buy signal (2..128) adds; smAvAk by the thresholds' SimAvAk.
TChtItems SignalChtItems(const TSimThRec& Thresholds, TSimItem BuyItem);

// The main bar kind of a thumbnail slot from its shown items, tested in this
// order: chiCandle 0, chiBar 1, chiLine 2, chiArms 3, chiCanAv 4, chiSinNe 5,
// chiRenko 6, chiPF 8, chiKagi 7, chiAnWt 9; none of them gives 0. The
// numbers index the bar-kind names of the thumbnail settings.
int GetSlotMode(const TChtItems& SlotItems);
