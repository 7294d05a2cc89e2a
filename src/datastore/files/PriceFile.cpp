/*
 * Holds the column layout of the price table, in the order of TPriceField, and derives names,
 * definitions, lookups and the writer from it. WritePriceFile fills a new dataset by column
 * position and saves it once at the end, while PriceField and TPriceFileFields find columns by
 * name. A change to the columns therefore has to touch the enum, the names, the definitions and
 * the writer's positions together.
 */
#include "datastore/files/PriceFile.h"

#include <array>

#include "platform/ClientDataSet.h"

namespace {

// Indexed by the enum value, so the order must match TPriceField.
const std::array<const char*, PriceFieldCount> Names = {"Dt", "St", "Hi",  "Lo",  "Ed", "Dk", "Ch",
                                                        "Uz", "Kz", "Uzz", "Kzz", "Sb", "Txt"};

}  // namespace

QString PriceFieldName(TPriceField field) { return QString::fromLatin1(Names[static_cast<size_t>(field)]); }

TFieldDefs PriceFieldDefs(bool minute) {
  TFieldDefs d;
  d.Add(PriceFieldName(TPriceField::Dt), minute ? TFieldType::ftDateTime : TFieldType::ftInteger);
  // Relies on St (1) to Sb (11) being consecutive and all Currency.
  for (int f = int(TPriceField::St); f <= int(TPriceField::Sb); ++f)
    d.Add(PriceFieldName(TPriceField(f)), TFieldType::ftCurrency);
  d.Add(PriceFieldName(TPriceField::Txt), TFieldType::ftMemo);
  return d;
}

TField* PriceField(TClientDataSet& ds, TPriceField field) { return ds.FieldByName(PriceFieldName(field)); }

void WritePriceFile(const QString& path, const std::vector<TPriceRec>& recs, bool minute) {
  TClientDataSet ds;
  ds.FieldDefs() = PriceFieldDefs(minute);
  ds.CreateDataSet();
  std::array<TField*, PriceFieldCount> f{};
  for (int i = 0; i < PriceFieldCount; ++i) f[size_t(i)] = ds.Fields(i);
  for (const TPriceRec& r : recs) {
    ds.Append();
    // Daily, weekly and monthly files keep the whole day serial only; the cast drops any time of
    // day.
    if (minute)
      f[0]->SetAsDateTime(r.Dt);
    else
      f[0]->SetAsInteger(static_cast<int>(r.Dt));
    const Currency values[] = {r.St, r.Hi, r.Lo, r.Ed, r.Dk, r.Ch, r.Uz, r.Kz, r.Uzz, r.Kzz, r.Sb};
    // Column 0 is Dt, hence the shift by one: values[0] (St) goes to column 1 and values[10] (Sb)
    // to column 11.
    for (int i = 0; i < 11; ++i) f[size_t(i + 1)]->SetAsCurrency(values[i]);
    if (!r.Txt.isEmpty()) f[12]->SetAsString(r.Txt);
    ds.Post();
  }
  ds.SaveToFile(path);
}

// The fields belong to the dataset, so this struct must not be used after it is gone. Txt is not
// among them; PriceField finds it.
TPriceFileFields::TPriceFileFields(const TClientDataSet& cds)
    : Dt(cds.FieldByName(PriceFieldName(TPriceField::Dt))),
      St(cds.FieldByName(PriceFieldName(TPriceField::St))),
      Hi(cds.FieldByName(PriceFieldName(TPriceField::Hi))),
      Lo(cds.FieldByName(PriceFieldName(TPriceField::Lo))),
      Ed(cds.FieldByName(PriceFieldName(TPriceField::Ed))),
      Dk(cds.FieldByName(PriceFieldName(TPriceField::Dk))),
      Ch(cds.FieldByName(PriceFieldName(TPriceField::Ch))),
      Uz(cds.FieldByName(PriceFieldName(TPriceField::Uz))),
      Kz(cds.FieldByName(PriceFieldName(TPriceField::Kz))),
      Uzz(cds.FieldByName(PriceFieldName(TPriceField::Uzz))),
      Kzz(cds.FieldByName(PriceFieldName(TPriceField::Kzz))),
      Sb(cds.FieldByName(PriceFieldName(TPriceField::Sb))) {}
