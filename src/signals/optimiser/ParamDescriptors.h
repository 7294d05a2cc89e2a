#pragma once
// What the optimiser may vary for a signal: one descriptor per parameter,
// read from the descriptor table (ParamDescTable.h) and the two charts.
//
// Every buy signal 4..127 has two kinds of parameters, up to four of each
// (index 1..4): period parameters (AKikan true: the indicator's periods, modes
// and switches, kept in TChartParam) and range parameters (AKikan false: the
// buy and sell thresholds of the signal rule). Index 0 is the bar length of a
// minute chart. Values are read from two places: fields of TChartParam from
// the caller's chart (ASrc), fields of the threshold record from the chart the
// optimiser works on (AParamChart); SetParamRec writes both into AParamChart.
// The optimiser window passes its caller's chart and its working chart (or the
// caller's chart twice); a worker can call these with its own charts.

#include <QString>

#include "components/input/DatTypes.h"
#include "datastore/chartshared/ChartItems.h"
#include "platform/Currency.h"
#include "platform/Exception.h"
#include "signals/optimiser/OptimiserSettings.h"

class TChartA;

// One optimisable parameter.
struct TParamRec {
  // Parameters of this kind for the signal; 0 = none. Every call returns it;
  // callers read it from parameter 1.
  int Count = 0;
  // The parameter's current value (an Integer field as a whole number, a
  // switch as 0 or 1).
  Currency Value;
  // The caption of the parameter's row.
  QString Name;
  // dtInteger or dtCurrency: the type of the row's edits and result column.
  TDatType DataType = dtInteger;
  // FormatFloat pattern of a value (FormatParamValue).
  QString DispFmt;
  // Edit mask of the row's edits.
  QString EditMask;
  // A fixed range; both 0: derived around the value (ParamRanges.h). All of
  // Min, Max and Step -1: the parameter follows another and is not varied.
  Currency Min, Max;
  Currency Step;
  // False for mode choices and switches.
  bool IsNumeric = true;
  // The range preset of a range parameter (RangePreset).
  int RangeKind = 0;
  // True for period parameters; false for range parameters, the candle-shape
  // numbers and the exit price distances.
  bool IsPeriod = false;
};

// A value that does not fit the field it is written into.
class EParamRange : public Exception {
 public:
  using Exception::Exception;
};

// The descriptor of parameter AIndex (0..4) of kind AKikan for signal ASim.
// ASim becomes its buy side first (sell signals 144..251; TChartA::ToBuySim),
// in place. A signal without parameters, or an index beyond them, gives the
// defaults (Count 0 for a signal without any). On a minute chart, parameter 0
// is the bar length (5..30 step 5); reading it makes the caller's period
// entry an explicit minute count (FunId -1, FunVal the minutes). Reading a
// period parameter of smSR2k first ties the long line to the short one as
// SRocD chooses (in ASrc's TChartParam).
TParamRec GetParamRec(TChartA& ASrc, const TChartA& AParamChart, TSimItem& ASim, bool AKikan, int AIndex,
                      const TOptimiserSettings& ASettings);

// Writes AValue into the field GetParamRec reads for the same signal, kind
// and index, but in AParamChart's TChartParam and threshold record (the
// choice among a signal's variants follows ASrc's TChartParam, as the read
// does). Integer fields take Trunc(AValue), switches become on exactly when
// Trunc(AValue) is 1, Currency fields take AValue (the smSh1k/smSh2k
// thresholds its whole part). Parameter 0 of a minute chart (ASrc and
// AParamChart both minute charts) is the bar length: an explicit minute count
// (FunId -1, FunVal Trunc(AValue)); below one minute it writes nothing. A
// parameter without a field writes nothing. Throws EParamRange when the whole part does not fit an Integer (or Byte)
// field.
void SetParamRec(const TChartA& ASrc, TChartA& AParamChart, TSimItem ASim, bool AKikan, int AIndex, Currency AValue);

// The range of an exit's price distance (smKt1k..smKt3k without KtRitu),
// from the close of ASrc's last priced bar in the displayed range (0 without
// one): minute charts 0.02 %, 0.8 % and 0.02 % of it for minimum, maximum and
// step; other charts 1 %, 50 %, 0.3 % (smKt1k, smKt3k) or 2 %, 200 %, 2 %
// (smKt2k). Minimum at least 0.01, step at least 0.01 (else the minimum),
// maximum at least 50 x the minimum; formats "0" / ",0", or "0.00" / ",0.00"
// unless both minimum and step exceed 1.
struct TExitPriceRange {
  Currency Min, Max, Step;
  QString DispFmt, EditMask;
};
TExitPriceRange ExitPriceRange(const TChartA& ASrc, TSimItem ASim);

// X rounded for a price range: with AFine or below 1 to two decimals;
// otherwise to ADigits significant digits of its whole part (halves to even),
// then to the nearest multiple of 5 when that is at least 5 (23.45 with one
// digit gives 20, 1172.5 with two gives 1200, 46.9 with one gives 50).
Currency RoundPriceStep(int ADigits, bool AFine, Currency X);
