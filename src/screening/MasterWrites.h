#pragma once
// The write routines of the stock-master row: each writes one field of the
// row being edited, and writes nothing when its condition fails, so a zero or
// an empty text from a failed read never wipes a stored result. A null field
// handle (the master lacks the field) writes nothing either.
//
// Field handles are found by name (ignoring case) once and kept as
// positions; each use checks the name at the position, so a master reopened
// in another layout is looked up again instead of handing out a stale handle.

#include <QHash>
#include <QString>

#include "datastore/masters/CdFields.h"
#include "platform/ClientDataSet.h"
#include "platform/Currency.h"

// Value != 0.
void WriteCurrField(TField* f, Currency value);
// Text not empty.
void WriteStrField(TField* f, const QString& text);
// The four values formatted "0.##" and joined "a,b,c,d,"; only when the
// first three are non-zero.
void WritePriceQuadField(TField* f, Currency a, Currency b, Currency c, Currency d);
QString PriceQuadText(Currency a, Currency b, Currency c, Currency d);
// Numerator / Denominator as a floating value; only when Denominator > 0.
void WriteRatioField(TField* f, Currency numerator, Currency denominator);
// Volume x Price / 1,000,000,000 (a share count times a price in yen gives
// billions of yen); only when Volume > 0, and 0 when the product overflows.
void WriteTradeValueField(TField* f, Currency volume, Currency price);
Currency TradeValue(Currency volume, Currency price);
// A share count rounded to tenths (half to even).
Currency RoundTenths(Currency value);

// The field Name of Cds through the kept position Slot (-1: not found yet);
// null when the master has no such field.
TField* SlotField(const TClientDataSet& cds, int& slot, const QString& name);

// Kept positions of the fields one writer uses, by name.
class TMasterFields {
 public:
  TField* Field(const TClientDataSet& cds, const QString& name);
  // The catalogue's field Id for bar kind Style (CdFieldName).
  TField* Field(const TClientDataSet& cds, TCdField id, int style = -1, int digit = 0) {
    return Field(cds, CdFieldName(id, style, digit));
  }

 private:
  QHash<QString, int> Slots_;
};
