// The search settings as one search reads them: the settings globals on
// the main thread or a job's copy on a worker.

#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/services/JobSettings.h"
#include "signals/SimSearch.h"

int CheckedScrAutoCnt(int AValue) { return AValue < 1 || AValue > 50 ? 3 : AValue; }

TSimSearchSettings TSimSearchSettings::FromStore() {
  ::ScrAutoCnt = CheckedScrAutoCnt(::ScrAutoCnt);
  TSimSearchSettings s;
  s.DefMyFitKey = ::DefMyFitKey;
  for (int i = 0; i < SearchSetCount; ++i) s.SimSelect[size_t(i)] = ::SimSelect[size_t(i)];
  s.ScrAutoMode = ::ScrAutoMode;
  s.ScrAutoCnt = ::ScrAutoCnt;
  s.ScrTasuCnt = ::ScrTasuCnt;
  return s;
}

TSimSearchSettings TSimSearchSettings::FromJob(const TJobSettings& AJob) {
  const TJobChartSettings& c = AJob.Chart;
  TSimSearchSettings s;
  s.DefMyFitKey = c.DefMyFitKey;
  for (int i = 0; i < SearchSetCount; ++i) s.SimSelect[size_t(i)] = c.SimSelect[size_t(i)];
  s.ScrAutoMode = c.ScrAutoMode;
  s.ScrAutoCnt = CheckedScrAutoCnt(c.ScrAutoCnt);
  s.ScrTasuCnt = c.ScrTasuCnt;
  return s;
}
