#include "app/qa/QaScripts.h"

void FillQaScripts(TQaScripts& /*scripts*/) {
  // The answers' scripts register here; until then a step button performs
  // nothing but its bookkeeping (the flat button, the pointer to the next).
}

const TQaScripts& QaScriptTable() {
  static const TQaScripts table = [] {
    TQaScripts t;
    FillQaScripts(t);
    return t;
  }();
  return table;
}
