#include "app/qa/QaScriptGroups.h"
#include "app/qa/QaScripts.h"

void FillChartScripts(TQaScripts& /*scripts*/) {}
