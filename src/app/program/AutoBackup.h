#pragma once
// The automatic backup at close: ten generations "BackUp0/" .. "BackUp9/" in
// the program folder. All closes of one day write into the same generation;
// the first close of a new day (or a generation whose folder is missing)
// moves on to the next one, and after 9 comes 0 again. The copy itself is
// the backup component's (the maintenance link); a folder that cannot be
// created is skipped without a message.

#include <QDate>
#include <QString>
#include <functional>

#include "datastore/settings/LanMode.h"

// Whether a close backs up: data changed since the start-up, and automatic
// backup on (AutoBackKn > 0) or asked for by the exit action, never on a LAN
// client (TLanMode::Client).
bool AutoBackupDue(bool dataChanged, int autoBackKn, bool forced, TLanMode lanMode);

// "<program folder>BackUp<No>/".
QString BackupFolder(const QString& programFolder, int no);

// The generation this close writes, from the last one (AutoBackNo): the same
// one when its "Cd.db" was last written Today, else the next; 0 after 9 and
// for a stored number outside 0..9.
int NextBackupNo(const QString& programFolder, int autoBackNo, const QDate& today);

// The close's backup step. When a backup is due (AutoBackupDue), chooses
// the generation (NextBackupNo), creates its folder and has Copy fill it;
// Copy gets the generation and the folder, so it can record the number
// before it saves the settings. Answers the new AutoBackNo (the old one
// when no backup is due; the chosen one also when its folder could not be
// created and the backup was skipped).
struct TAutoBackupArgs {
  QString ProgramFolder;
  int AutoBackNo = 0;
  QDate Today;
  bool DataChanged = false;
  int AutoBackKn = 1;
  bool Forced = false;
  TLanMode LanMode = TLanMode::Standalone;
};
int AutoBackupAtClose(const TAutoBackupArgs& args, const std::function<void(int no, const QString& folder)>& copy);
