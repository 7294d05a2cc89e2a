#pragma once
// The backup and restore of the user's own data: the settings file, the
// trading record, the stock and account masters, the two chart settings
// files and the drawings of the stocks, copied between the data folder and
// a backup folder. A copy whose source is the data folder is a backup, any
// other a restore into the data folder.
//
// Every copy is one TFileListCopy: it happens whole or not at all. A restore
// closes the masters, copies, and reopens them in every case. Each copied
// table must load before anything is replaced (a damaged one is refused by
// name); a failure or a cancel (or copied masters that still do not load)
// puts back every file it replaced, so the user never has less than before.
// A restore keeps its journal (RestoreJournalFile): a process killed midway
// is finished or undone at the next start (FinishInterruptedRestore). After a restore with the
// settings file the program must start again: the user is told and the
// program ends without saving anything.
//
// The grid of the windows is filled from BackupItemRows; the windows hand
// the ticks in as Items. Main thread only.

#include <QString>
#include <array>
#include <functional>
#include <vector>

#include "maintenance/FileListCopy.h"

// The seven items, in the grid's row order (logical rows 1..7).
enum TBackupItem { biIni, biTrading, biCd, biKz, biDefIni, biUserScr, biLin, biCount };

struct TBackupItemRow {
  const char* File;  // the grid's "File" text
  const char* Text;  // its "Text" text
};
const std::array<TBackupItemRow, biCount>& BackupItemRows();

// Drawing files of this size or less hold an empty drawing table.
inline constexpr qint64 kEmptyLinSize = 400;

// The same folder as the program compares them: absolute, without a trailing
// delimiter or relative parts, letter case ignored.
bool SameFolder(const QString& a, const QString& b);

// The reason the two folders cannot be used for a backup (IsBackup) or a
// restore, or empty: the same folder, or the program or reference folder in
// the role where it would be overwritten or taken for a backup.
QString FolderRejection(bool isBackup, const QString& source, const QString& target, const QString& programFolder,
                        const QString& sampleFolder);

// What CopyItems needs of the program around it; the built-in hooks call the
// data module (SaveAll, closing and LoadAll of the masters, the change flag)
// and end the program (AppTerminate). Tests put recorders here.
struct TBackRestoreHooks {
  std::function<bool()> SaveAll;
  std::function<void()> CloseMasters;
  std::function<void()> LoadAll;  // raises when a master cannot be opened
  std::function<void()> SetDirty;
  std::function<void()> Terminate;
  static TBackRestoreHooks Program();
};

// The journal of a restore or take-in under way, in the program folder.
QString RestoreJournalFile();

// At the start, before anything is read: a restore or take-in that a killed
// process left unfinished is completed or undone (TFileListCopy's journal);
// the user is told which and with what files, and the log holds it. False
// when there was none.
bool FinishInterruptedRestore();

class TKBBackRestore {
 public:
  TKBBackRestore();

  std::array<bool, biCount> Items{};
  bool IsBackup = false;
  TBackRestoreHooks Hooks;
  // Passed to the copy (TFileListCopy): cancel, the one-file copy, the
  // copies' own time.
  std::function<bool(int done, int total)> Progress;
  std::function<bool(const QString& source, const QString& target, QString* error)> CopyOne;
  bool StampNow = false;

  // Validates the folders and asks for confirmation (warnings for no item
  // ticked and for a rejected folder); true when the user confirmed.
  bool CheckFolders(const QString& source, const QString& target);
  // Copies the ticked items (all seven with All) and reports with ShowResult;
  // true when files were copied. See the head of this file.
  bool CopyItems(const QString& source, const QString& target, bool showResult, bool all);

  // The files the ticked items copy from Source into Target, in order: the
  // settings file, then Trading.db, Cd.db, Kz.db, DefIni.cht, UserScr.cht and
  // the drawings of the market list's codes above kEmptyLinSize bytes. Only
  // existing files.
  std::vector<TFileCopyPair> ItemFiles(const QString& source, const QString& target) const;

  int Count() const { return Count_; }
  // Why the last copy failed (empty after a success).
  const QString& ErrorText() const { return ErrorText_; }

  // The result text of a copy.
  static QString ResultText(bool backup, bool ok, const QString& source, const QString& target, int count);

 private:
  bool Copy(const QString& source, const QString& target);

  int Count_ = 0;
  QString ErrorText_;
};
