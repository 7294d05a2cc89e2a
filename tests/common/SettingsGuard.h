#pragma once
// Every test that changes settings holds a TSettingsGuard for the length of
// its case (a member of its fixture, or a local of a plain TEST). Made, it
// saves every settings global (Settings.h) and every table of the chart
// settings store, and by default puts the plain settings at the values a
// fresh ReadIni without a file gives them; gone, it puts everything saved
// back. So a case starts from known settings and leaves them as it found
// them, whatever it changed and however it ended, in any order of cases.
//
// The saved names are the job settings copy's lists (JobSettings.h), which a
// test compares with the headers: a new setting cannot be left out here
// either.

#include <memory>

#include "datastore/services/JobSettings.h"
#include "datastore/settings/IniKeys.h"
#include "datastore/settings/Settings.h"

class TSettingsGuard {
 public:
  enum class TStart {
    Defaults,  // the plain settings at their defaults, as a ReadIni without a file sets them
    AsFound,   // the settings as they are
  };

  explicit TSettingsGuard(TStart start = TStart::Defaults) : Saved(std::make_unique<TSaved>()) {
#define RUVELO_SAVE_GLOBAL(type, name) Saved->Globals.name = ::name;
    RUVELO_SETTINGS_GLOBALS(RUVELO_SAVE_GLOBAL)
#undef RUVELO_SAVE_GLOBAL
#define RUVELO_SAVE_CHART(name) Saved->Chart.name = ::name;
    RUVELO_CHART_SETTINGS(RUVELO_SAVE_CHART)
#undef RUVELO_SAVE_CHART
    if (start == TStart::Defaults) ApplyDefaults();
  }

  ~TSettingsGuard() {
#define RUVELO_RESTORE_GLOBAL(type, name) ::name = Saved->Globals.name;
    RUVELO_SETTINGS_GLOBALS(RUVELO_RESTORE_GLOBAL)
#undef RUVELO_RESTORE_GLOBAL
#define RUVELO_RESTORE_CHART(name) ::name = Saved->Chart.name;
    RUVELO_CHART_SETTINGS(RUVELO_RESTORE_CHART)
#undef RUVELO_RESTORE_CHART
  }

  TSettingsGuard(const TSettingsGuard&) = delete;
  TSettingsGuard& operator=(const TSettingsGuard&) = delete;

 private:
  // The keys a ReadIni without a file sets, without touching files, windows
  // or the secret store.
  static void ApplyDefaults() {
    for (const TIniKey& k : IniKeys()) {
      if (k.IsStep() || !k.Set || (k.Flags & (ikWindow | ikSecret | ikWriteOnly))) continue;
      k.Set(k.Default);
    }
  }

  struct TSaved {
    TSettingsGlobalsCopy Globals;
    TJobChartSettings Chart;
  };
  std::unique_ptr<TSaved> Saved;  // large: on the heap, not on a test's stack
};
