/*
 * Cuts the stock master's layout out of the field catalogue by id ranges, so enum order becomes
 * file order.
 */
#include "datastore/masters/CdLayout.h"

#include "datastore/masters/CdFields.h"


TFieldDefs CdFieldDefs() {
  TFieldDefs defs;
  AddCdFieldDefs(defs, TCdField(0), TCdField(size_t(TCdField::Count) - 1));
  return defs;
}

// Counts the built definitions, not the ids, because one catalogue row can yield several file
// fields.
int CdIdentityFieldCount() {
  TFieldDefs defs;
  AddCdFieldDefs(defs, TCdField(0), TCdField(size_t(TCdField::InYo) - 1));
  return defs.Count();
}
