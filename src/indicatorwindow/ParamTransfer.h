#pragma once
// The two transfers of the indicator panel over the binding rows: records to
// controls (ShowBindings) and controls to records (StoreBindings), with the
// rules a row names: combos stored only when they started the change, the
// one deviation choice shown on three pages, field pairs chosen by a mode,
// the minute-only gap choice and the shift bar kind. Also the set-ups that
// change an edit's type and range (box sizes, exits, pattern thresholds),
// the blink choice after a write-back and the period texts of the rule
// captions.
//
// The controls are reached through TBindingControls, so the rules run and
// are tested without a window; the panel implements it over its widgets.

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <span>
#include <variant>

#include "datastore/chartsettings/ChartParam.h"
#include "datastore/chartsettings/ChartStyle.h"
#include "datastore/chartsettings/SimThreshold.h"
#include "datastore/chartshared/ChartItems.h"
#include "indicatorwindow/ParamBindings.h"

// What a control holds: an edit's number or text, an item index, a check.
using TCtlValue = std::variant<int, bool, Currency, QString>;

class TBindingControls {
 public:
  virtual ~TBindingControls() = default;
  // The value of the row's control (a radio pair: whether the first is checked).
  virtual TCtlValue Read(const TParamBinding& row) = 0;
  virtual void Write(const TParamBinding& row, const TCtlValue& value) = 0;
};

// The records a transfer works on, in place, and the bar kind edited.
struct TTransferRecords {
  TChartParam& Param;
  TSimThRec& SimThs;
  TChartStyle Style;
};

// The field a row shows now: a mode pair's field by its mode.
QString ShownKey(const TParamBinding& row, const TChartParam& param);

// The value a row's control shows for the records.
TCtlValue ControlValueOf(const TParamBinding& row, const TTransferRecords& rec);

// Every row's control from the records.
void ShowBindings(const TTransferRecords& rec, TBindingControls& controls);

// What a write-back asks of the panel and the chart beyond the records.
struct TStoreOutcome {
  bool Beep = false;                // a choice was refused (the gap choice off minute bars)
  bool ResetExCdPlacement = false;  // the comparison placement was written
  bool ResetPtCanLast = false;      // the parent-bar target was the sender
};

// Every row's control into the records. Sender is the name of the control
// whose change started the write-back (empty: a check box, radio or tree).
TStoreOutcome StoreBindings(const TTransferRecords& rec, TBindingControls& controls, const QString& sender);

// The drawing item to highlight after a write-back: of the Fibonacci
// channel, the fan and the Gann angles (in this order, a later one winning),
// one newly shown, or one whose depth edit differs from its field (which
// still holds the previous value). chiNone without a chart.
TChtItem ChooseBlinkItem(bool hasChart, const TChtItems& before, const TChtItems& now, const TChartParam& param,
                         TBindingControls& controls);

// An edit's data type, masks, bounds and up-down step.
struct TEditSetup {
  TDatType DataType = dtInteger;
  QString DispMask;
  QString EditMask;
  Currency Min, Max, Step = Currency(1);
};

// The set-up a row brings by itself.
TEditSetup RowEditSetup(const TParamBinding& row);

// A box size edit (RenkoWE, KagiWE, PandFWE). In a fixed-size mode with a
// chart, it takes the chart's price entry type and step, a maximum of a
// tenth of the displayed high and a minimum of 1.0 (Renko) or a ten
// thousandth of that high; otherwise (and for a chart without prices) the
// row's whole numbers.
struct TPriceEntry {
  bool Decimals = false;  // the code's prices carry decimals
  Currency Step = Currency(1);
};
TEditSetup BoxSizeSetup(const TParamBinding& row, bool fixedMode, bool hasChart, Currency rangeHigh,
                        const TPriceEntry& entry);
// The fixed-size mode of a box size row: its radio pair's field is off.
bool BoxSizeFixed(const TParamBinding& row, const TChartParam& param);

// The six exit edits: a ratio in percent or an amount in price units.
TEditSetup ExitEditSetup(bool ratio);
// The pattern forecast thresholds: a ratio in percent or a price width; the
// buy side is positive, the sell side negative.
TEditSetup ShiftEditSetup(bool ratio, bool buySide);

// Whether a typed value lies within an edit's bounds (non-numbers always do).
bool InEditRange(const QVariant& value, TDatType dataType, Currency min, Currency max);

// "本" minute, "日" daily, "週" weekly, "月" monthly bars, else empty.
QString PeriodUnitText(TChartStyle style);
// Average 1 ("%2d" and the unit), 2 or 3 ("%d" and the unit); else empty.
QString AvPeriodText(const TChartParam& param, TChartStyle style, int kind);
// The six moving-average crosses in the order of SimAvAk and SimAvAu, each
// crossing in Direction ("上" or "下").
QStringList AvCrossItems(const TChartParam& param, TChartStyle style, const QString& direction);

// The frames of a rule's two captions: buy brush and pen, sell brush and pen.
struct TRuleColours {
  QColor FirstBrush, FirstPen, SecondBrush, SecondPen;
};
TRuleColours RuleColours(bool firstIsBuy);
