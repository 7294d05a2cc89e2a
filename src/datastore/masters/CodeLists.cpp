/*
 * Fills code-and-name lists in call order; repeated codes are kept.
 */
#include "datastore/masters/CodeLists.h"

void AddCdNam(TCdNams& List, const QString& Code, const QString& Nam, int Value) {
  List.push_back(TCdNam{Code, Nam, Value});
}
