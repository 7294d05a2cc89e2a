#pragma once
// Reading and writing the settings file Ruvelo.ini of the program folder.
//
// ReadIni fills the settings globals (Settings.h) and the windows' settings
// (SettingsWindows.h) from the file, migrating what older versions wrote; a
// missing file, key or number gives the default. WriteIni replaces the file
// with one that holds only the values that differ from their defaults,
// atomically. The trading tool's password goes to the secret store
// (SecretStore.h), never into the file.

#include <QString>

// The program folder followed by "Ruvelo.ini".
QString GetIniFileName();

void ReadIni();

// Throws Exception when the file cannot be saved (read-only folder, full
// disk); the old file then stays as it was.
void WriteIni();

// Deletes the file (and the stored password) and reads again, so that every
// setting takes its default.
void ResetIni();
