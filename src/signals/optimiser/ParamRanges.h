#pragma once
// The grid an optimiser run searches: the start, end and step of each
// parameter row from its descriptor, the value text of a row's caption, and
// how many evaluations a run takes.

#include <QString>
#include <span>

#include "components/input/DatTypes.h"
#include "platform/Currency.h"
#include "platform/Exception.h"
#include "signals/optimiser/ParamDescriptors.h"

// The start, end and step of one parameter row.
struct TParamRange {
  Currency Start, End, Step;
  friend bool operator==(const TParamRange&, const TParamRange&) = default;
};

// The range preset of a range parameter's RangeKind: the buy row's and the
// sell row's start..end, and the step when the preset has one of its own
// (else the descriptor's). Kind 0 takes the descriptor's own Min..Max for
// both rows; a kind without a preset gives 0..0.
struct TRangePreset {
  bool FromDescriptor = false;  // kind 0
  bool OwnStep = false;
  Currency Step;
  Currency BuyStart, BuyEnd, SellStart, SellEnd;
};
TRangePreset RangePreset(int AKind);

// The divisor that bounds a derived range from below: 4 with two period
// parameters, 3 with three to nine, else 5.
int PeriodRangeDivisor(int ACount);

// The row of period parameter R when the signal has ACount period
// parameters: its fixed Min..Max when either is not 0; otherwise derived
// around the value: the start goes down by steps from the value (whole for
// dtInteger) until it is at most Round(value / divisor), or is held at twice
// the step when it would fall below that; the end lies as far above the value;
// an empty range widens to four steps, and an inverted one collapses to the
// value (start, end and step all the value).
TParamRange PeriodRowRange(const TParamRec& R, int ACount);

// The row of range parameter Q: the buy row (ARow 1) or the sell row (2) of
// its RangeKind's preset; the current value does not count.
TParamRange RangeRowRange(const TParamRec& Q, int ARow);

// A value as a row caption shows it: AFmt through FormatFloat, else a whole
// number in three places for dtInteger, else the plain decimal; one blank on
// each side, and one more in front of a value of 0 or more so that signs
// line up (14 reads "  14 ").
QString FormatParamValue(TDatType ADataType, const QString& AFmt, Currency AValue);

// What the evaluation count needs of a row: the values of its start, end and
// step edits and its descriptor's step.
struct TCountRow {
  Currency Start, End, Step;
  Currency DescStep;
};

// The number of evaluations would exceed the 32-bit range.
class ECountOverflow : public Exception {
 public:
  using Exception::Exception;
};

// How many values a row takes: Trunc((end - start) / step) + 1, or 1 when the
// step edit, the descriptor's step or end - start is 0 or less.
int64_t RowValueCount(const TCountRow& ARow);
// The product of the rows' value counts. Throws ECountOverflow (with its
// Japanese message) when it exceeds 2,147,483,647; the caller keeps the old
// progress maximum then.
int CountCombinations(std::span<const TCountRow> ARows);

// The evaluations of a run (the progress maximum). ARows are the rows 0..4 of
// the current kind (row 0 the bar length of a minute chart); ACount is the
// Count of its parameter 1. Mode 2 takes 214 evaluations, modes 3..6 107,
// each times row 0's value count in tick mode; modes 0 and 1 count the
// combinations of the rows FirstParamIndex (0 in tick mode, else 1) ..
// ACount. Throws ECountOverflow as CountCombinations.
int EvaluationCount(int ACalcIdx, bool ATickMode, std::span<const TCountRow> ARows, int ACount);
