#pragma once
// Puts every plain setting global at its default, as a fresh ReadIni
// without a file would, without touching files, windows or the secret store.

#include "datastore/settings/IniKeys.h"

inline void ApplySettingsDefaults() {
  for (const TIniKey& k : IniKeys()) {
    if (k.IsStep() || !k.Set || (k.Flags & (ikWindow | ikSecret | ikWriteOnly))) continue;
    k.Set(k.Default);
  }
}
