#pragma once
// A job's copy of the settings.
struct TJobSettings {
  int ThreadCnt = 0;
};
