/*
 * Turns dates into editor text and back, and deletes, copies and saves rows through the dataset's
 * cursor. Rows are removed from one end inwards, which works only while the dataset is ordered by
 * Dt. CloseKBFile comes last, since it posts, writes and may remove the file.
 */
#include "maintenance/KBEditRows.h"

#include <QFile>
#include <QVariant>
#include <vector>

#include "components/numbers/Dates.h"
#include "datastore/files/PriceFile.h"
#include "platform/ClientDataSet.h"

QString KBDtText(TDateTime dt, bool minute) {
  if (minute)
    return dt > 0 ? FormatDateTime(QStringLiteral("yyyy/mm/dd hh:nn"), dt) : QStringLiteral("    /  /     :  ");
  return dt > 0 ? FormatDateTime(QStringLiteral("yyyy/mm/dd"), dt) : QStringLiteral("    /  /  ");
}

bool KBDtFromText(const QString& text, bool minute, TDateTime& dt) {
  TDateTime v = 0;
  if (minute) {
    if (!TryStrToDateTime(text.trimmed(), v) || v <= 0) return false;
  } else {
    if (!TryStrToDate(text.trimmed(), v) || v < 1) return false;
    v = DateOf(v);
  }
  // Written only on success, so a rejected text leaves the caller's date unchanged.
  dt = v;
  return true;
}

int DeleteKBRows(TClientDataSet& cds, TDateTime d, bool after) {
  const TField* dt = PriceField(cds, TPriceField::Dt);
  int count = 0;
  if (!after) {
    cds.First();
    while (!cds.Eof() && dt->AsFloat() <= d) {
      // Delete moves the cursor on to the following row, so a Next here would skip one.
      cds.Delete();
      ++count;
    }
    cds.First();
  } else {
    cds.Last();
    while (!cds.IsEmpty() && dt->AsFloat() >= d) {
      cds.Delete();
      ++count;
      cds.Last();
    }
    cds.Last();
  }
  return count;
}

void CopyKBRow(TClientDataSet& cds) {
  // Read before Insert, which makes a blank row current.
  std::vector<QVariant> values;
  for (int i = 0; i < cds.FieldCount(); ++i) values.push_back(cds.Fields(i)->Value());
  cds.Insert();
  for (int i = 0; i < cds.FieldCount(); ++i) cds.Fields(i)->SetValue(values[size_t(i)]);
  cds.Post();
}

bool CloseKBFile(TClientDataSet& cds) {
  if (!cds.Active()) return false;
  if (cds.State() == TDataSetState::dsEdit || cds.State() == TDataSetState::dsInsert) cds.Post();
  // Taken after the pending row is posted, so that it counts, and before Close ends access to the
  // rows.
  const bool empty = cds.IsEmpty();
  const QString path = cds.FileName();
  cds.Close();
  return empty && !path.isEmpty() && QFile::remove(path);
}
