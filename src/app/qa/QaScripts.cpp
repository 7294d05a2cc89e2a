#include "app/qa/QaScripts.h"

#include "app/qa/QaScriptGroups.h"

void FillQaScripts(TQaScripts& scripts) {
  // A step a script does not handle does nothing: the step still ends with
  // its bookkeeping (the flat button, the pointer to the next).
  FillMainWindowScripts(scripts);
  FillPageScripts(scripts);
  FillChartScripts(scripts);
  FillWindowScripts(scripts);
}

const TQaScripts& QaScriptTable() {
  static const TQaScripts table = [] {
    TQaScripts t;
    FillQaScripts(t);
    return t;
  }();
  return table;
}
