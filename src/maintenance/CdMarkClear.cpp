/*
 * Clears the result fields of a dataset row by row, from the first until the end or a stop
 * request.
 */
#include "maintenance/CdMarkClear.h"

#include "platform/ClientDataSet.h"
#include "screening/ResultClear.h"

int ClearAllCdMarks(TClientDataSet& cds, const std::function<bool(int)>& step) {
  int cleared = 0;
  if (!cds.Active()) return 0;
  cds.First();
  while (!cds.Eof()) {
    ClearCdResultFields(cds, true, true);
    ++cleared;
    cds.Next();
    if (step && !step(cleared)) break;
  }
  return cleared;
}
