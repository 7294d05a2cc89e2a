#pragma once
// Backups of a stock's price files around a read: a read that does not
// succeed puts the old files back, so a failed or cancelled read never
// leaves a half-written history behind. The CSV price import uses them too.
//
// Style 1 means the minute file only; any other value the daily, weekly and
// monthly files. A backup sits beside its price file with the extension of
// the kind letter followed by "Bak" ("7203.dBak").

#include <QString>
#include <atomic>

// Copies each existing price file of the kinds over its backup.
void BackupKBFiles(const QString& Code, int Style);
// Copies each existing backup back over its price file.
void RestoreKBFiles(const QString& Code, int Style);
// Deletes each backup.
void DeleteKBBackups(const QString& Code, int Style);
// After a whole-history read: the diary memos of the daily backup written
// into the new daily file (the row of the same date, or a new row holding
// only the date and the memo). Stops when Cancel turns true. Raises when a
// file cannot be read or written; the backup is never written.
void CarryKBMemos(const QString& Code, const std::atomic<bool>& Cancel);
// Deletes each price file of the kinds and the file of the same name with
// "0" appended; WithSettings also the code's chart settings and drawings.
void DeleteKBFiles(const QString& Code, int Style, bool WithSettings);
