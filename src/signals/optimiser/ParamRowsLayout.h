#pragma once
// The optimiser window's parameter rows, the heads of its result columns
// and its progress maximum, worked out from the descriptors without the
// window: the window lays the outcome onto its controls.

#include <QString>
#include <array>

#include "components/input/DatTypes.h"
#include "signals/optimiser/ParamRanges.h"

class TCalcIndexState;

// One parameter row: its panel and button, its caption with the current
// value, the start, end and step edits with their type and mask, and the
// text of its applied-value label.
struct TParamRowLayout {
  bool PanelEnabled = false;
  bool ButtonEnabled = false;
  QString Caption;
  TParamRange Range;
  TDatType DataType = dtInteger;
  QString EditMask = QStringLiteral("0");
  QString AppliedText;
};

// A parameter column of the result grid (columns 1..5: Para0..Para4).
struct TResultColumnLayout {
  QString Title;
  bool Visible = true;
  int Width = 0;
  TDatType DataType = dtInteger;
  // The column shows the parameter as text (a mode choice, a signal name).
  bool IsText = false;
  bool AlignLeft = false;
  QString DispMask;
  // Drawn as one with the column on its left.
  bool JoinedLeft = false;
};

struct TParamRowsLayout {
  // rdoKikan and rdoPara: enabled, and whether period parameters are varied
  // (rdoPara is selected when the signal has no period parameters).
  bool KikanEnabled = false;
  bool ParaEnabled = false;
  bool KikanMode = true;
  // btnZengo0: the bar length runs alone (tick mode only).
  bool TickButtonEnabled = false;
  // Period rows 0..4 (row 0 the bar length of a minute chart) and range
  // rows 1..2 (element 0 unused: range row 0 is period row 0).
  std::array<TParamRowLayout, 5> Period;
  std::array<TParamRowLayout, 3> Range;
  // rdoKikan's caption and the heads of the start and end columns.
  QString KikanCaption, StartHead, EndHead;
  // Result columns 1..5 (element 0 unused).
  std::array<TResultColumnLayout, 6> Columns;
};

// The rows for the current mode and kind. AKikanSelected: rdoKikan is
// selected. Points the descriptors at the working chart and sets the
// state's FKikanMode. Needs the caller's chart.
TParamRowsLayout ParamRowsLayout(TCalcIndexState& AState, bool AKikanSelected);

// The evaluations of a run (the progress maximum) from the values the
// current kind's row edits 0..4 hold (rows without edits: all 0). Throws
// ECountOverflow beyond the 32-bit range.
int ProgressMax(TCalcIndexState& AState, const std::array<TParamRange, 5>& AEdits);

// The result columns coloured as key columns: the trade counts, the total
// profit, the profit after applying, the score and the key correlation of
// ACorrKind (2..4 CorrD2..CorrD4, 12 CorrR2, 14 CorrR4, any other CorrR3).
std::array<int, 6> KeyResultColumns(int ACorrKind);
