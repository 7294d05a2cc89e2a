#pragma once
// The field data types of the typed edits, grid cells and lookup combos: their
// default edit masks and display formats, the conversions between a stored
// value, its display or edit text and a typed text, the characters each type
// accepts, and the reader of short "yy/mm/dd" dates.
//
// Values travel as QVariant. The stored value of each type:
//   dtBoolean bool, dtInteger int, dtIntCurr double (a whole money amount),
//   dtCurrency Currency, dtDate int (day serial), dtTime double (fraction of a
//   day), dtDateTime double (day serial with time), dtString and dtMemo QString.
// An invalid QVariant is "unassigned"; a QVariant holding nullptr is "null".

#include <QString>
#include <QVariant>

#include "platform/Currency.h"
#include "platform/DateTime.h"
#include "platform/Exception.h"

enum TDatType { dtBoolean, dtInteger, dtIntCurr, dtCurrency, dtDate, dtTime, dtDateTime, dtString, dtMemo };

// The number of physical lines of a logical grid row.
enum TRowSplit { rsSingle, rsDouble };

// Raised by TextToDataType for a text that does not convert.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// The variant types VarAsTypeDef converts to.
enum class TVarType { Boolean, Integer, Currency, Double, Date, String };

// Null or unassigned.
bool VarIsEmpty(const QVariant& v);
QVariant VarFromCurrency(Currency c);

// The default display form (Display true) or edit form of a type; empty for
// dtString, dtMemo and any value beyond the enumeration.
QString DefaultMaskOf(TDatType datType, bool display);

// The text of V for showing (Display true) or editing. Number types are
// formatted with Fmt or the type's default form; date and time types with Fmt
// or the default display form (a date is never shown through its edit mask),
// a zero date giving an empty text.
QString VarToDispText(const QVariant& v, TDatType datType, const QString& fmt, bool display);

// V converted to the stored value of DatType; never fails (the type's empty
// value when V is empty or does not convert).
QVariant VarToDataType(const QVariant& v, TDatType datType);

// A typed text converted to the stored value. An empty or "-" number and the
// empty date mask give 0; a text that does not convert raises EConvertError.
QVariant TextToDataType(const QVariant& v, TDatType datType);

// V converted to VarType, or Default when V is empty (for Integer and Currency
// also when its text is empty) or does not convert.
QVariant VarAsTypeDef(const QVariant& v, TVarType varType, const QVariant& def);

// Whether the type accepts Ch as a typed character.
bool IsValidKeyChar(QChar ch, TDatType datType);

// Reads "yy/mm/dd" (characters 1-2, 4-5, 7-8) into a day serial, repairing it:
// an all-empty text gives today, a year below 50 lies in the 2000s, a month
// outside 1..12 and a day below 1 are brought into range, and a day past the
// month's end is lowered (30 February becomes 28 or 29 February).
TDateTime YyMmDdToDate(const QString& s);
