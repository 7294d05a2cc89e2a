/*
 * Adds the job's copy to the global, whose include is refused.
 */
#include "datastore/services/JobSettings.h"
#include "datastore/settings/Settings.h"

int Threads(const TJobSettings& s) { return s.ThreadCnt + ThreadCnt; }
