/*
 * Decides at close whether a backup is made and which of ten numbered folders takes it, and leaves
 * the copying to the caller's callback. The choice rests on the stored number and on the date of
 * "Cd.db" in that folder, so a second close on one day finds the same folder again.
 */
#include "app/program/AutoBackup.h"

#include <QDir>
#include <QFileInfo>

bool AutoBackupDue(bool dataChanged, int autoBackKn, bool forced, TLanMode lanMode) {
  return dataChanged && (autoBackKn > 0 || forced) && lanMode != TLanMode::Client;
}

QString BackupFolder(const QString& programFolder, int no) {
  return QStringLiteral("%1BackUp%2/").arg(programFolder).arg(no);
}

int NextBackupNo(const QString& programFolder, int autoBackNo, const QDate& today) {
  // A number that names no generation (a hand-edited settings file) starts
  // again at 0 rather than naming a folder such as "BackUp-3".
  if (autoBackNo < 0 || autoBackNo > 9) return 0;
  const QString folder = BackupFolder(programFolder, autoBackNo);
  int no = autoBackNo;
  if (QFileInfo(folder).isDir()) {
    const QFileInfo cd(folder + QStringLiteral("Cd.db"));
    // A folder without "Cd.db" is passed over like a missing one. With 4 stored, a file of today
    // keeps 4; with 9 stored, one of yesterday gives 10, which becomes 0 below.
    if (!cd.exists() || cd.lastModified().date() != today) ++no;
  } else {
    ++no;
  }
  return no > 9 ? 0 : no;
}

int AutoBackupAtClose(const TAutoBackupArgs& args, const std::function<void(int no, const QString& folder)>& copy) {
  if (!AutoBackupDue(args.DataChanged, args.AutoBackKn, args.Forced, args.LanMode)) return args.AutoBackNo;
  const int no = NextBackupNo(args.ProgramFolder, args.AutoBackNo, args.Today);
  const QString folder = BackupFolder(args.ProgramFolder, no);
  if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) return no;
  copy(no, folder);
  return no;
}
