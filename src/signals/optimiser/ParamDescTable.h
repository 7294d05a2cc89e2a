#pragma once
// The descriptor table of the optimiser: for every buy signal with
// parameters, its period and range parameters as data.
//
// A parameter names its field by the field's key in the chart settings files;
// the key is resolved once through FindParamField in the record it belongs to:
// the threshold record (TSimThRec) for keys beginning with "Sim", except
// SimVvsk, SimVvsu, SimSz1k, SimSz1u, SimShtHk, SimShtHu, SimShtVk and
// SimShtVu, which are TChartParam fields like every other key. The few
// TChartParam fields that have no key (the alligator's optimise choice
// AveKSpare, the candle-power averaging modes Cc1Md and Cc2Md) are named by
// their member names and found by their place in the record.
//
// A kind of parameters is a list of variants; the first whose condition holds
// (on the caller's TChartParam) describes the kind: its Count and its
// parameters 1..4. A condition compares one Integer or Boolean field with a
// value; a variant without one always holds.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "datastore/chartsettings/ChartParam.h"
#include "datastore/chartsettings/SimThreshold.h"
#include "datastore/chartshared/ChartItems.h"
#include "platform/Currency.h"

// A field of one of the two records; both null when the key resolves to none.
struct TParamFieldRef {
  const char* Key = nullptr;
  const TParamField<TChartParam>* Param = nullptr;
  const TParamField<TSimThRec>* Th = nullptr;
  bool Resolved() const { return Param || Th; }
};

enum TParamDescFlag : uint16_t {
  pdCur = 1,          // a dtCurrency parameter
  pdNum = 2,          // numeric although it has a fixed range
  pdNotPeriod = 4,    // IsPeriod false on the period side (candle-shape numbers)
  pdExitPrice = 8,    // range and formats from ExitPriceRange; not numeric, not a period
  pdAv4Name = 16,     // named by the chart's legend of the fourth average's signal line
  pdPermilFmt = 32,   // DispFmt "0 " and the per-mille mark of the chart's bar kind
  pdTwiceValue = 64,  // Max is twice the current value
  pdWhole = 128,      // a Currency field written as a whole number
};

// One parameter. Without a Name the index has no parameter.
struct TParamDesc {
  const char* Name = nullptr;  // UTF-8
  TParamFieldRef Field;        // no Key: a name only
  uint16_t Flags = 0;
  bool HasRange = false;  // Min..Max fixed (else derived around the value)
  Currency Min, Max;
  Currency Step;                  // 0: the default step
  Currency StepFun;               // 0: Step on minute charts too
  const char* DispFmt = nullptr;  // a pattern of its own (cur: EditMask is its numeric part)
  TParamFieldRef MinField;        // Min is this field's current value
  int Kind = -1;                  // RangeKind on daily and longer bars; -1 the default
  int KindFun = -1;               // RangeKind on minute bars; -1 as Kind
};

struct TParamCond {
  TParamFieldRef Field;  // no Key: always holds
  int Value = 0;
};

struct TParamVariant {
  TParamCond When;
  int Count = 2;
  std::array<TParamDesc, 4> Params{};  // index 1..4
};

// A tie of smSR2k: when the condition holds, reading a period parameter
// copies From into To and marks parameter MarkIndex as following (-1 range).
struct TParamTie {
  TParamCond When;
  TParamFieldRef To, From;
  int MarkIndex = 0;
};

struct TSignalParams {
  TSimItem Sim = smNone;
  std::vector<TParamVariant> Period, Range;  // empty: Count 0
  std::vector<TParamTie> Ties;
};

// The table, every key resolved; one row per buy signal with parameters.
std::span<const TSignalParams> SignalParamTable();
// The row of a buy signal; null for one without.
const TSignalParams* FindSignalParams(TSimItem ASim);
// The variant of a kind that holds for AParam; null when the kind has none.
const TParamVariant* ChooseVariant(const std::vector<TParamVariant>& AKind, const TChartParam& AParam);
// The value of a condition's field in AParam (a switch as 0 or 1).
int CondFieldValue(const TParamFieldRef& AField, const TChartParam& AParam);
