#pragma once
// The rules of the typed edit that need no widget: which typed characters a
// data type takes, when a full field moves on by itself, how the up-down steps
// a value, the defaults a data type brings, and where the built-in buttons,
// the text and the companion up-down go.

#include <QRect>
#include <QString>
#include <QVariant>
#include <Qt>

#include "components/input/DatTypes.h"
#include "platform/Currency.h"

enum TEditButtonStyle { ebsNone, ebsDropDown, ebsEllipsis, ebsCalendar, ebsUpDown, ebsUpDownLR };

// The up-down's buttons: btNext steps up, btPrev down.
enum TUDBtnType { btNext, btPrev };

// The virtual-key code of a key as Qt delivers it (0 when it has none). Keypad
// digits are 96..105.
int VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers);

// The alignment and length a data type brings when it is set on a new edit.
// Applies is false for the types that keep what the edit has.
struct TDataTypeDefaults {
  bool Applies = false;
  Qt::Alignment Alignment = Qt::AlignLeft;
  int MaxLength = 0;
};
TDataTypeDefaults DataTypeDefaults(TDatType datType);

// The state of the text a typed character lands in.
struct TTypingState {
  QString Text;
  int Caret = 0;
  bool WholeSelected = false;
};

// A minus sign goes only where it can start a number: into an empty or wholly
// selected text, or at position 0 of a text without one.
bool MinusAllowed(QChar key, const TTypingState& state);

// Whether the typed edit takes Ch for DatType. EffectiveMask is the edit mask
// or format in force (a point is taken only when it has one).
bool KeyCharAccepted(QChar ch, TDatType datType, const TTypingState& state, const QString& effectiveMask);

// Whether a money text holds all the decimals its format asks for, with the
// caret at its end: the field is full and moves on.
bool CurrencyDecimalsComplete(const QString& effectiveMask, const QString& text, int caret);

// One step of the up-down.
struct TStepResult {
  QVariant Value;         // the new value (given to the edit's SetValue)
  bool Changed = false;   // false: the value is left alone
  bool Modified = false;  // the step counts as typing
  bool Beep = false;      // a bound was hit
};
// Steps Value (of DatType) up (btNext) or down (btPrev). Dates step by the
// whole days of Increment and ignore the bounds; other types step in money
// arithmetic between Min and Max, stopping at a bound with a beep or wrapping
// to the other one when Rotary. An increment of 0 or less changes nothing.
TStepResult StepValue(const QVariant& value, TDatType datType, TUDBtnType button, Currency min, Currency max,
                      Currency increment, bool rotary);

// Whether two values of DatType are the same typed value.
bool SameTypedValue(const QVariant& a, const QVariant& b, TDatType datType);

// ---- geometry ------------------------------------------------------------------

// The companion up-down beside the edit (EditGeom in the parent's
// coordinates). T is 1 with visual styles, else 2.
QRect NormalUpDownRect(const QRect& editGeom, int buttonWidth, int t);
// The enlarged up-down in the form's client coordinates. EditOrigin is the
// edit's client origin there; FormHasParent tells an embedded form.
QRect BigUpDownRect(const QPoint& editOrigin, int editWidth, int buttonWidth, int t, bool formHasParent,
                    int formClientHeight);

// A built-in button in the edit's client area: the left one exists for
// ebsUpDownLR only. Ctl3D off keeps a one-pixel border around the right one.
QRect ButtonRect(TEditButtonStyle style, bool leftButton, const QSize& client, int buttonWidth, bool ctl3d);

// The rectangle the text is kept in; a null rectangle leaves the edit's own.
QRect EditTextRect(TEditButtonStyle style, const QSize& size, int buttonWidth, int rightMargin, bool hasParent,
                   bool hasUpDown, bool upDownHidden);
