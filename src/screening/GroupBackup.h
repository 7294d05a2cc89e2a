#pragma once
// The backup of the stock groups: a byte copy of the stock master (".GrpBk"
// beside the local master file) and the 79 group titles ("GrpBk.txt" in the
// local data folder, Shift_JIS, CR-LF). The restore puts the copy back as the
// master in use; a copy that does not open as a stock master is refused
// before anything is touched, and a restore that fails midway puts the
// master back byte for byte. Main thread (the master of the data module).

#include <QString>
#include <QStringList>

// The files of the backup.
QString GrpBkMasterFileName();
QString GrpBkTitleFileName();

// Copies MasterFile to BkFile and writes Titles (the 79 titles as shown, one
// a line) to TitleFile, each file whole or not at all. False with Err set on
// any failure.
bool WriteGrpBackup(const QString& masterFile, const QString& bkFile, const QString& titleFile,
                    const QStringList& titles, QString& err);
// The backup of the run: the data module's stock master is stored first (so
// that what the dialog posted is in the copy), then its file in use
// (CdMasterFileName) is copied and the titles written.
bool BackupGrpMaster(const QStringList& titles, QString& err);
// The lines of the title file (fewer than 79 when it is short); empty when
// it is missing.
QStringList ReadGrpBkTitles(const QString& titleFile);
// The file opens as a table holding the stock master's key fields.
bool IsGrpBkMaster(const QString& bkFile);

enum class TGrpRestore {
  Missing,  // no copy: nothing done
  Damaged,  // the copy is no stock master: nothing done
  Failed,   // the copy could not be taken in: the master is as it was
  Done
};
// Replaces the file of the data module's stock master (CdMasterFileName)
// with BkFile and reopens it (with its order, converted when its layout is
// older). The master in memory is saved first, so a failure loses nothing.
TGrpRestore RestoreGrpMaster(const QString& bkFile, QString& err);
