/*
 * Turns the two macro lists of JobSettings.h into the code that copies them. A list is expanded
 * again with another macro for each purpose: type checks at compile time, assignments in list
 * order, and name strings for the test. A new entry therefore needs no change here, but it must be
 * visible as a global with exactly the listed type.
 */
#include "datastore/services/JobSettings.h"

#include <QCoreApplication>
#include <QThread>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "datastore/settings/Settings.h"

// The list's types are those of the globals.
#define RUVELO_CHECK_TYPE(type, name)                                    \
  static_assert(std::is_same_v<type, std::remove_cv_t<decltype(::name)>>, \
                "the type of " #name " in RUVELO_SETTINGS_GLOBALS differs from the global's");
RUVELO_SETTINGS_GLOBALS(RUVELO_CHECK_TYPE)
#undef RUVELO_CHECK_TYPE

namespace {

void CheckMainThread(const char* what) {
  // Without an application object there is no main thread to compare with, so the check lets the
  // call pass.
  if (QCoreApplication::instance() && QThread::currentThread() != QCoreApplication::instance()->thread())
    throw std::logic_error(std::string(what) + " outside the main thread");
}

void CopyGlobals(TSettingsGlobalsCopy& g) {
#define RUVELO_COPY_GLOBAL(type, name) g.name = ::name;
  RUVELO_SETTINGS_GLOBALS(RUVELO_COPY_GLOBAL)
#undef RUVELO_COPY_GLOBAL
}

}  // namespace

TSettingsGlobalsCopy TJobSettings::TakeGlobals() {
  CheckMainThread("TJobSettings::TakeGlobals");
  TSettingsGlobalsCopy g;
  CopyGlobals(g);
  return g;
}

std::shared_ptr<const TJobSettings> TJobSettings::Take() {
  CheckMainThread("TJobSettings::Take");
  // The constructor is private, so std::make_shared could not reach it. The copy is filled through
  // this writable pointer and becomes read-only on return.
  std::shared_ptr<TJobSettings> s(new TJobSettings);
  CopyGlobals(s->Globals);
#define RUVELO_COPY_CHART(name) s->Chart.name = ::name;
  RUVELO_CHART_SETTINGS(RUVELO_COPY_CHART)
#undef RUVELO_COPY_CHART
  return s;
}

const std::vector<const char*>& SettingsGlobalsCopied() {
#define RUVELO_TYPED_NAME(type, name) #name,
  static const std::vector<const char*> names{RUVELO_SETTINGS_GLOBALS(RUVELO_TYPED_NAME)};
#undef RUVELO_TYPED_NAME
  return names;
}

const std::vector<const char*>& ChartSettingsCopied() {
#define RUVELO_NAME(name) #name,
  static const std::vector<const char*> names{RUVELO_CHART_SETTINGS(RUVELO_NAME)};
#undef RUVELO_NAME
  return names;
}
