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

// A file in UTF-8 (saved by an editor) is read as such and written back
// in Shift_JIS. A file that cannot be read as text (UTF-16, binary, bytes
// that are no Shift_JIS) is moved aside as "Ruvelo.ini.<date-time>.unreadable"
// and logged before the defaults are used; where it cannot be moved, it is
// never overwritten in this run.
void ReadIni();

// What the user must be told about the last ReadIni (the file kept aside),
// once; empty when nothing.
QString TakeIniNotice();

// Throws Exception when the file cannot be saved (read-only folder, full
// disk); the old file then stays as it was. A second copy on the program
// folder writes nothing.
void WriteIni();

// Makes MsLoginPW hold the stored password. ReadIni does not ask the secret
// store; what reads or sets the password first calls this (later calls do
// nothing until the next ReadIni).
void ReadLoginPassword();

// Deletes the file (and the stored password) and reads again, so that every
// setting takes its default.
void ResetIni();
