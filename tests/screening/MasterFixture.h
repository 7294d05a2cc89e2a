/*
 * Builds an in-memory stock master with one posted row and reads that row's fields back by name,
 * as currency or text, so that a test can write to the row and check the outcome.
 */
#pragma once
// A stock master in memory with the program's layout and one stock row.

#include <QString>
#include <memory>

#include "datastore/masters/CdLayout.h"
#include "platform/ClientDataSet.h"

inline std::unique_ptr<TClientDataSet> MakeMaster(const QString& code = QStringLiteral("7203")) {
  auto cds = std::make_unique<TClientDataSet>();
  cds->FieldDefs() = CdFieldDefs();
  cds->CreateDataSet();
  cds->Append();
  cds->FieldByName(QStringLiteral("Cd"))->SetAsString(code);
  cds->Post();
  return cds;
}

// The name must be in the layout, as the field found is used without a check.
inline Currency Cur(const TClientDataSet& cds, const char* name) {
  return cds.FieldByName(QLatin1String(name))->AsCurrency();
}
inline QString Str(const TClientDataSet& cds, const char* name) {
  return cds.FieldByName(QLatin1String(name))->AsString();
}
