#include "download/DayRows.h"

#include <algorithm>

#include "components/Dates.h"

namespace {
TField* F(TClientDataSet& ds, TPriceField f) { return ds.FieldByName(PriceFieldName(f)); }
}  // namespace

void WriteDayRow(TClientDataSet& Ds, const TPriceRec& Rec, bool AllFields) {
  const int day = static_cast<int>(Rec.Dt);
  if (Ds.Locate(PriceFieldName(TPriceField::Dt), day))
    Ds.Edit();
  else
    Ds.Append();
  F(Ds, TPriceField::Dt)->SetAsInteger(day);
  F(Ds, TPriceField::St)->SetAsCurrency(Rec.St);
  F(Ds, TPriceField::Hi)->SetAsCurrency(Rec.Hi);
  F(Ds, TPriceField::Lo)->SetAsCurrency(Rec.Lo);
  F(Ds, TPriceField::Ed)->SetAsCurrency(Rec.Ed);
  F(Ds, TPriceField::Dk)->SetAsCurrency(Rec.Dk);
  F(Ds, TPriceField::Ch)->SetAsCurrency(Rec.Ch);
  if (AllFields) {
    F(Ds, TPriceField::Uz)->SetAsCurrency(Rec.Uz);
    F(Ds, TPriceField::Kz)->SetAsCurrency(Rec.Kz);
    F(Ds, TPriceField::Uzz)->SetAsCurrency(Rec.Uzz);
    F(Ds, TPriceField::Kzz)->SetAsCurrency(Rec.Kzz);
    F(Ds, TPriceField::Sb)->SetAsCurrency(Rec.Sb);
  }
  Ds.Post();
}

int LastDayOf(TClientDataSet& Ds) {
  if (!Ds.Active() || Ds.IsEmpty()) return 0;
  const QString dt = PriceFieldName(TPriceField::Dt);
  int last = 0;
  // The dataset's own order may not be by date.
  for (int i = 0; i < Ds.RecordCount(); ++i)
    last = std::max(last, Ds.ValueAt(i, F(Ds, TPriceField::Dt)->Index()).toInt());
  return last;
}

bool IsMonTue(int Day) {
  const int dow = DayOfWeek(Day);
  return dow == 2 || dow == 3;
}
