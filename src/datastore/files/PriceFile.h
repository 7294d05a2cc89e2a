#pragma once
// The price file: one table file per code and bar kind in the data folder
// ("<CODE>.d", ".w", ".m", ".f"; GetKabukaFileName names it), one record
// per bar in date order. This is the one place that knows its layout; the
// download writes it, the charts read it, the sample generator makes it.
//
//   Dt   day serial (Integer) in daily, weekly and monthly files;
//        date-time (DateTime) in minute files
//   St, Hi, Lo, Ed  open, high, low, close (Currency)
//   Dk   volume, in shares (Currency)
//   Ch   adjusted close, 0 where there is none (Currency)
//   Uz, Kz, Uzz, Kzz  margin sell and buy balances and their changes
//        against the previous margin report, in shares (Currency)
//   Sb   margin ratio (Currency)
//   Txt  the bar's diary memo (Memo)

#include <QString>
#include <vector>

#include "platform/Currency.h"
#include "platform/DateTime.h"
#include "platform/FieldDefs.h"

class TClientDataSet;
class TField;

enum class TPriceField : int { Dt, St, Hi, Lo, Ed, Dk, Ch, Uz, Kz, Uzz, Kzz, Sb, Txt };
inline constexpr int PriceFieldCount = 13;

// "Dt" .. "Txt".
QString PriceFieldName(TPriceField field);
// The field of an open price dataset (FieldByName: throws when missing).
TField* PriceField(TClientDataSet& ds, TPriceField field);
// The layout of a new price file; Minute keeps Dt as a date-time.
TFieldDefs PriceFieldDefs(bool minute);

// One record of a price file as a writer hands it over.
struct TPriceRec {
  TDateTime Dt = 0;
  Currency St, Hi, Lo, Ed, Dk, Ch, Uz, Kz, Uzz, Kzz, Sb;
  QString Txt;
};

// The price fields Dt .. Sb of an open price dataset, resolved once so a
// walk over thousands of rows looks no name up. Raises when one is missing.
struct TPriceFileFields {
  TField *Dt, *St, *Hi, *Lo, *Ed, *Dk, *Ch, *Uz, *Kz, *Uzz, *Kzz, *Sb;
  explicit TPriceFileFields(const TClientDataSet& cds);
};

// Writes Recs (oldest first) as a new price file at Path, replacing any
// file there in one step. Raises Exception when it cannot be written.
void WritePriceFile(const QString& path, const std::vector<TPriceRec>& recs, bool minute);
