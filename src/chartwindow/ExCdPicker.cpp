/*
 * Searches the stock master by name for the comparison-code picker and holds the registered
 * index-list link, with a do-nothing object in its place so that callers need no null test.
 */
#include "chartwindow/ExCdPicker.h"

#include "datastore/masters/CdFields.h"
#include "platform/ClientDataSet.h"

namespace {

TCdExListLink ExCdNoList;
TCdExListLink* ExCdList = &ExCdNoList;

}  // namespace

QStringList ExCdNameSearch(TClientDataSet& ACds, const QString& AText) {
  QStringList items;
  if (AText.isEmpty() || !ACds.Active()) return items;
  // Looked up once, since the field objects follow the dataset's cursor through the loop.
  const TField* cd = ACds.FieldByName(CdFieldName(TCdField::Cd));
  const TField* nam = ACds.FieldByName(CdFieldName(TCdField::Nam));
  for (ACds.First(); !ACds.Eof(); ACds.Next()) {
    const QString code = cd->AsString();
    const QString name = nam->AsString();
    if (code != QLatin1String("0000") && name.contains(AText, Qt::CaseSensitive))
      items << QStringLiteral("%1：%2").arg(code, name);
  }
  return items;
}

void SetCdExListLink(TCdExListLink* ALink) { ExCdList = ALink ? ALink : &ExCdNoList; }

TCdExListLink& CdExListLink() { return *ExCdList; }
