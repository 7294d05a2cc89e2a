#pragma once
// The parameter pages of the thumbnail indicator panel as one table: every
// editor (its control name, the field of the thumbnail parameter record it
// edits, its kind, data type, range, step and Tag, and a combo's items), and
// every pen and band button (caption and the pen or band id it opens the
// line dialog on). The panel builds its pages from these rows and moves the
// values through the field descriptors of the parameter record.

#include <QString>
#include <QStringList>
#include <span>

#include "components/input/DatTypes.h"
#include "datastore/chartsettings/ChartParam.h"

namespace ThumbIndex {

enum class TCtlKind : uint8_t {
  Edit,     // a typed edit with an up-down (none for text)
  DayEdit,  // a day count of the change-day counts: 1..300, no up-down
  Combo,    // the item index is the value
  MaCombo,  // moving-average kind: items 0, 1, 2 store 0, 1, 4
  Check,    // a Boolean field
  Radio,    // one of the two buttons of AnWtD
};

struct TPageCtl {
  int Page;
  const char* Control;  // object name of the control
  const char* Key;      // the field's key in the parameter record
  TCtlKind Kind;
  TDatType Type;  // the edit's data type (dtInteger for combos, dtBoolean for check boxes)
  double Min, Max, Step;  // the form's range; Tag -1 and -2 raise the maximum
  int Tag;
  const char* Items;  // combo items, "\n" between them (UTF-8); a check box's or radio's caption

  QString ControlName() const { return QString::fromLatin1(Control); }
  QString KeyName() const { return QString::fromLatin1(Key); }
  QStringList ItemTexts() const;
  bool IsNumericEdit() const { return (Kind == TCtlKind::Edit || Kind == TCtlKind::DayEdit) && Type != dtString; }
  // Text edits hold at most 20 characters, numbers 9 (Currency 18).
  int MaxLength() const;
};

struct TPageButton {
  int Page;
  const char* Caption;  // UTF-8; empty: the page's explanation label opens it
  int Tag;              // pen (IsLine) or band id
  bool IsLine;
};

std::span<const TPageCtl> PageCtls();
std::span<const TPageButton> PageButtons();
const TPageCtl* FindPageCtl(const QString& control);

// The up-down maximum after the Tag rule of the panel's creation: Tag -1
// raises it to 9999, Tag -2 to 400.
double TagMax(int tag, double max);

// The field descriptor of a control's key; nullptr for the two candle-power
// averaging combos, whose fields the settings file does not hold.
const TParamField<TChartParam>* FieldOf(const TPageCtl& ctl);
// The control's field in a parameter record, and back.
TParamValue FieldValue(const TChartParam& param, const TPageCtl& ctl);
void SetFieldValue(TChartParam& param, const TPageCtl& ctl, const TParamValue& value);

// The explanation text of a page.
QString PageText(int page);

}  // namespace ThumbIndex
