#pragma once
// A stock master in memory for the group tests: rows of code, Grp and Dust,
// and the group rows read back as the codes that carry each group.

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <memory>

#include "components/GrpCodes.h"
#include "datastore/masters/CdLayout.h"
#include "platform/ClientDataSet.h"

struct TGrpMasterRow {
  const char* Cd;
  const char* Grp;
  const char* Dust;
};

inline std::unique_ptr<TClientDataSet> MakeGrpMaster(std::initializer_list<TGrpMasterRow> rows) {
  auto cds = std::make_unique<TClientDataSet>();
  cds->FieldDefs() = CdFieldDefs();
  cds->CreateDataSet();
  for (const TGrpMasterRow& r : rows) {
    cds->Append();
    cds->FieldByName(QStringLiteral("Cd"))->SetAsString(QString::fromUtf8(r.Cd));
    cds->FieldByName(QStringLiteral("Nam"))->SetAsString(QStringLiteral("名") + QString::fromUtf8(r.Cd));
    cds->FieldByName(QStringLiteral("Grp"))->SetAsString(QString::fromUtf8(r.Grp));
    cds->FieldByName(QStringLiteral("Dust"))->SetAsString(QString::fromUtf8(r.Dust));
    cds->Post();
  }
  return cds;
}

inline QString GrpOf(TClientDataSet& cds, const QString& code) {
  if (!cds.Locate(QStringLiteral("Cd"), code)) return QStringLiteral("<none>");
  return cds.FieldByName(QStringLiteral("Grp"))->AsString();
}

inline QString DustOf(TClientDataSet& cds, const QString& code) {
  if (!cds.Locate(QStringLiteral("Cd"), code)) return QStringLiteral("<none>");
  return cds.FieldByName(QStringLiteral("Dust"))->AsString();
}

// The character of group No in the 79-group alphabet.
inline QString G(int no) { return GrpNoToChar(no, expEx80); }
