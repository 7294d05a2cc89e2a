/*
 * Steps a dataset from a located stock to its neighbours until the joined memo fields contain the
 * text, and answers with that record's code and memo tab.
 */
#include "chartwindow/MemoSearch.h"

#include "datastore/masters/CdFields.h"
#include "platform/ClientDataSet.h"

TStockMemoHit FindStockMemo(TClientDataSet& ACds, const QString& ACode, const QString& AText, bool AForward) {
  const QString s = AText.trimmed();
  if (s.isEmpty() || !ACds.Active() || ACode.isEmpty()) return {};
  const QString cd = CdFieldName(TCdField::Cd);
  if (!ACds.Locate(cd, ACode.toUpper()) && !ACds.Locate(cd, ACode, loCaseInsensitive)) return {};
  const TField* fCd = ACds.FieldByName(cd);
  const TField* t1 = ACds.FieldByName(CdFieldName(TCdField::Txt));
  const TField* t2 = ACds.FieldByName(CdFieldName(TCdField::Txt2));
  const TField* t3 = ACds.FieldByName(CdFieldName(TCdField::Txt3));
  for (;;) {
    // The walk moves before it tests, so the starting stock itself is not examined first.
    const int at = ACds.RecNo();
    if (AForward)
      ACds.Next();
    else
      ACds.Prior();
    // An unchanged record number or the end flag means that no neighbour is left; without this
    // test a miss would loop on.
    if (ACds.RecNo() == at || (AForward ? ACds.Eof() : ACds.Bof())) return {};
    const QString a = t1->AsString(), b = t2->AsString(), c = t3->AsString();
    if (!(a + b + c).contains(s, Qt::CaseSensitive)) continue;
    TStockMemoHit hit;
    hit.Found = true;
    hit.Cd = fCd->AsString();
    if (!a.contains(s) && b.contains(s))
      hit.Tab = 1;
    else if (!a.contains(s) && !b.contains(s) && c.contains(s))
      hit.Tab = 2;
    return hit;
  }
}
