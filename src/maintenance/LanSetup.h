#pragma once
// Changing how this PC uses its data (standalone, LAN server, LAN client,
// LAN price client). What this PC holds is saved while the old mode still
// names the folders, so this PC's chart settings never overwrite the
// server's; then the mode switches, the settings file records it and the
// data is loaded from the new place where that changed.

#include <QString>
#include <functional>

#include "datastore/settings/LanMode.h"

struct TLanSetupHooks {
  std::function<bool()> SaveAll;
  std::function<void()> LoadAll;
  std::function<void()> WriteIni;
  std::function<void(const QString&)> Status;
  static TLanSetupHooks Program();
};

// Switches LanMode to NewMode and SvDatDir to ServerFolder.
void ApplyLanMode(TLanMode newMode, const QString& serverFolder, const TLanSetupHooks& hooks);
