/*
 * Works on price datasets by date: writes a day's row in place or as a new one, finds the newest
 * date whatever the row order, and tests a day for Monday or Tuesday.
 */
#include "download/DayRows.h"

#include <algorithm>

#include "components/numbers/Dates.h"

namespace {
}  // namespace

void WriteDayRow(TClientDataSet& Ds, const TPriceRec& Rec, bool AllFields) {
  const int day = static_cast<int>(Rec.Dt);
  // Looking the date up first keeps a day that is read again from getting a second row.
  if (Ds.Locate(PriceFieldName(TPriceField::Dt), day))
    Ds.Edit();
  else
    Ds.Append();
  PriceField(Ds, TPriceField::Dt)->SetAsInteger(day);
  PriceField(Ds, TPriceField::St)->SetAsCurrency(Rec.St);
  PriceField(Ds, TPriceField::Hi)->SetAsCurrency(Rec.Hi);
  PriceField(Ds, TPriceField::Lo)->SetAsCurrency(Rec.Lo);
  PriceField(Ds, TPriceField::Ed)->SetAsCurrency(Rec.Ed);
  PriceField(Ds, TPriceField::Dk)->SetAsCurrency(Rec.Dk);
  PriceField(Ds, TPriceField::Ch)->SetAsCurrency(Rec.Ch);
  // When these are left out, an edited row keeps its old values and an appended one is given none
  // here.
  if (AllFields) {
    PriceField(Ds, TPriceField::Uz)->SetAsCurrency(Rec.Uz);
    PriceField(Ds, TPriceField::Kz)->SetAsCurrency(Rec.Kz);
    PriceField(Ds, TPriceField::Uzz)->SetAsCurrency(Rec.Uzz);
    PriceField(Ds, TPriceField::Kzz)->SetAsCurrency(Rec.Kzz);
    PriceField(Ds, TPriceField::Sb)->SetAsCurrency(Rec.Sb);
  }
  Ds.Post();
}

int LastDayOf(TClientDataSet& Ds) {
  if (!Ds.Active() || Ds.IsEmpty()) return 0;
  const QString dt = PriceFieldName(TPriceField::Dt);
  int last = 0;
  // The dataset's own order may not be by date.
  for (int i = 0; i < Ds.RecordCount(); ++i)
    last = std::max(last, Ds.ValueAt(i, PriceField(Ds, TPriceField::Dt)->Index()).toInt());
  return last;
}

bool IsMonTue(int Day) {
  // DayOfWeek counts from Sunday as 1, so 2 is Monday and 3 is Tuesday.
  const int dow = DayOfWeek(Day);
  return dow == 2 || dow == 3;
}
