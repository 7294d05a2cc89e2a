/*
 * Sets ranges of fields in the current row to null, with the ranges taken from the positions of
 * four named fields.
 */
#include "screening/ResultClear.h"

#include "datastore/masters/CdFields.h"

namespace {

int FieldPos(const TClientDataSet& cds, const QString& name) {
  const TField* f = cds.FindField(name);
  return f ? f->Index() : -1;
}

void ClearRange(TClientDataSet& cds, int from, int to) {
  for (int i = from; i <= to && i < cds.FieldCount(); ++i) cds.Fields(i)->Clear();
}

}  // namespace

void ClearCdResultFields(TClientDataSet& cds, bool clearDownload, bool clearScreening) {
  const int up = FieldPos(cds, CdFieldName(TCdField::Up));
  const int shlem = FieldPos(cds, CdFieldName(TCdField::SHLEM));
  const int inYo = FieldPos(cds, CdFieldName(TCdField::InYo, 0));
  const int bDai = FieldPos(cds, CdFieldName(TCdField::BDai, 2));
  // A missing field has position -1 and fails this chain. With positions 10, 20, 40 and 60 the
  // download ranges are 10 to 20 and 40 to 60, and 21 to 39 stay.
  const bool known = up >= 0 && shlem >= up && inYo > shlem && bDai >= inYo;
  cds.Edit();
  if (known && clearDownload) {
    ClearRange(cds, up, shlem);
    ClearRange(cds, inYo, bDai);
  }
  if (known && clearScreening) ClearRange(cds, bDai + 1, cds.FieldCount() - 1);
  cds.Post();
}
