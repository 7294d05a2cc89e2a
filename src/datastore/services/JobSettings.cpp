#include "datastore/services/JobSettings.h"

#include <QCoreApplication>
#include <QThread>
#include <stdexcept>

std::shared_ptr<const TJobSettings> TJobSettings::Take() {
  if (QCoreApplication::instance() && QThread::currentThread() != QCoreApplication::instance()->thread())
    throw std::logic_error("TJobSettings::Take outside the main thread");
  std::shared_ptr<TJobSettings> s(new TJobSettings);
#define RUVELO_COPY_GLOBAL(name) s->Globals.name = ::name;
  RUVELO_SETTINGS_GLOBALS(RUVELO_COPY_GLOBAL)
#undef RUVELO_COPY_GLOBAL
#define RUVELO_COPY_CHART(name) s->Chart.name = ::name;
  RUVELO_CHART_SETTINGS(RUVELO_COPY_CHART)
#undef RUVELO_COPY_CHART
  return s;
}

const std::vector<const char*>& SettingsGlobalsCopied() {
#define RUVELO_NAME(name) #name,
  static const std::vector<const char*> names{RUVELO_SETTINGS_GLOBALS(RUVELO_NAME)};
  return names;
}

const std::vector<const char*>& ChartSettingsCopied() {
  static const std::vector<const char*> names{RUVELO_CHART_SETTINGS(RUVELO_NAME)};
#undef RUVELO_NAME
  return names;
}
