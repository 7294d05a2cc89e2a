#include "screening/ResultClear.h"

namespace {

int FieldPos(const TClientDataSet& cds, const char* name) {
  const TField* f = cds.FindField(QLatin1String(name));
  return f ? f->Index() : -1;
}

void ClearRange(TClientDataSet& cds, int from, int to) {
  for (int i = from; i <= to && i < cds.FieldCount(); ++i) cds.Fields(i)->Clear();
}

}  // namespace

void ClearCdResultFields(TClientDataSet& cds, bool clearDownload, bool clearScreening) {
  const int up = FieldPos(cds, "Up");
  const int shlem = FieldPos(cds, "SHLEM");
  const int inYo = FieldPos(cds, "InYoD");
  const int bDai = FieldPos(cds, "BDaiM");
  const bool known = up >= 0 && shlem >= up && inYo > shlem && bDai >= inYo;
  cds.Edit();
  if (known && clearDownload) {
    ClearRange(cds, up, shlem);
    ClearRange(cds, inYo, bDai);
  }
  if (known && clearScreening) ClearRange(cds, bDai + 1, cds.FieldCount() - 1);
  cds.Post();
}
