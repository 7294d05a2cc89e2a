#pragma once
// The per-bar rows that a rule form fits, as data: the bar-count condition
// (sum or maximum of parameter periods), the form, the value item (or the
// main and signal fields of the bar), the level keys of the threshold
// record and the rule-mode field of the parameter set. One evaluator runs
// them all; rows that no form fits are named functions (SignalRows.cpp).

#include <array>
#include <cstdint>
#include <span>

#include "datastore/chartsettings/ChartParam.h"
#include "datastore/chartsettings/SimThreshold.h"
#include "datastore/chartshared/BarData.h"
#include "datastore/chartshared/ChartItems.h"
#include "platform/Currency.h"
#include "signals/SignalRules.h"

struct TSignalBar;

// The bar-count condition: Combine(Fields) x Mul + Add < W, or <= W when
// OrEqual (written "W >= ..."). MaxPeriod takes the chart's largest
// period instead of the fields. No field and no MaxPeriod: always met.
struct TRowNeed {
  std::array<int TChartParam::*, 4> Fields{};
  bool Max = false;  // maximum of the fields, else their sum
  int Mul = 1;
  int Add = 0;
  bool OrEqual = false;
  bool MaxPeriod = false;
};

// A level key pair: money keys, or integer keys compared after scaling.
struct TRowLevels {
  Currency TSimThRec::*CK = nullptr;
  Currency TSimThRec::*CU = nullptr;
  int TSimThRec::*IK = nullptr;
  int TSimThRec::*IU = nullptr;

  Currency K(const TSimThRec& T) const { return CK ? T.*CK : (IK ? IntLevel(T.*IK) : Currency()); }
  Currency U(const TSimThRec& T) const { return CU ? T.*CU : (IU ? IntLevel(T.*IU) : Currency()); }
};

enum class TRowForm {
  Level,       // LevelRule on the item, mode from the mode field
  SignalLine,  // SignalLineRule on Main against Sig, mode from the mode field
  Cross,       // CrossRule of Main against Sig
  Direction,   // DirectionRule on the item
  AtMost,      // buy when the item <= K, sell when >= U
  AtLeast,     // buy when the item >= K, sell when <= U
};

struct TDataRow {
  TRowNeed Need;
  TRowForm Form = TRowForm::Level;
  TChtItem Item = chiNone;
  TRowLevels Levels;
  int TChartParam::*Mode = nullptr;
  Currency TDataIdx::*Main = nullptr;  // the main line, or the value of an item-less row
  Currency TDataIdx::*Sig = nullptr;
  bool PositiveNowAndBefore = false;  // the item > 0 on W and W - 1
  bool AnyLineNonZero = false;        // main or signal non-zero now
};

// The bar-count condition of a row at bar W.
bool NeedMet(const TRowNeed& ANeed, const TChartParam& AParam, int AMaxPeriod, int W);

// What a data row reads from the parameters and thresholds, which no row
// changes while the rows walk the bars: taken once per walk.
struct TDataRowPlan {
  int64_t FirstW = 0;  // the first bar whose bar-count condition holds
  int Mode = 0;
  Currency K, U;
  // The bar field an item-less row's item reads (TChartA::GetItemValue's
  // plain field of the item), null where the item's value is worked out.
  TIdxField ItemField;
};
TDataRowPlan PlanDataRow(const TDataRow& ARow, const TChartParam& AParam, const TSimThRec& AThs, int AMaxPeriod);

// Runs one data row on a bar: sets the flags of pair ABuy when its
// condition holds and its form decides.
void RunDataRow(TSignalBar& ABar, TSimItem ABuy, const TDataRow& ARow);
// The same with the row's plan for the bar's parameters and thresholds.
void RunDataRow(TSignalBar& ABar, TSimItem ABuy, const TDataRow& ARow, const TDataRowPlan& APlan);

// Whether the row reads nothing but plain fields of the bars W and W - 1
// (its main and signal lines, or its item's plain field): it then neither
// throws nor reads anything a signal row writes, and sets its own pair's
// flags alone.
bool PlainDataRow(const TDataRow& ARow, const TDataRowPlan& APlan);
// RunDataRow of a plain data row on each bar W of AWs (ascending, each bar
// and the one before it in ABars), what RunDataRow on those bars one after
// the other sets.
void RunDataRowOnBars(TDatas& ABars, std::span<const int> AWs, TSimItem ABuy, const TDataRow& ARow,
                      const TDataRowPlan& APlan);
