#pragma once
// Whole-file replacement that never leaves a torn or empty file behind.
//
// The new content goes to a temporary file beside the target (same folder,
// so the rename never crosses a file system), named "." + target name +
// ".XXXXXX.tmp". Commit flushes it to the disk, checks that the file holds
// exactly the bytes written, renames it over the target and makes the rename
// durable. Any failure of a write, the flush, the check or the rename removes
// the temporary file and leaves the old target byte for byte as it was; the
// error text then says why (in Japanese, with the file name).
//
// Qt's QSaveFile is not used: on a full file system it can report a commit
// as done after the buffered write failed, which replaces the target with an
// empty file.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstddef>

class TAtomicFile {
 public:
  explicit TAtomicFile(QString fileName);
  ~TAtomicFile();  // abandons an open, uncommitted temporary file
  TAtomicFile(const TAtomicFile&) = delete;
  TAtomicFile& operator=(const TAtomicFile&) = delete;

  // Creates the temporary file. The new file keeps the old target's
  // permissions (0644 when there was none).
  bool Open();
  bool Write(const char* data, size_t size);
  bool Write(const QByteArray& bytes) { return Write(bytes.constData(), static_cast<size_t>(bytes.size())); }
  // Flush, size check and rename; true only when the new bytes are on disk
  // under the target's name (inside a TFolderSyncScope: on disk, and under
  // the target's name once the scope has ended).
  bool Commit();
  // Removes the temporary file; the target stays as it was.
  void Abandon();

  const QString& FileName() const { return FileName_; }
  const QString& ErrorText() const { return ErrorText_; }

 private:
  bool Fail(int err, const QString& what);

  QString FileName_;
  QByteArray TempName_;
  QString ErrorText_;
  int Fd_ = -1;
  qint64 Written_ = 0;
};

// A run of many whole-file writes on the calling thread whose new versions
// matter only together (a screening worker's per-code settings: a crash
// during the run loses the run in any case). While a scope lives, each
// commit still flushes the new file's bytes before the rename, so a crash
// leaves every target old or new, never torn or empty; only the renames are
// made durable once, per folder, when the scope ends, instead of once per
// file. Other threads are not affected; scopes nest (the innermost one
// flushes its folders).
class TFolderSyncScope {
 public:
  TFolderSyncScope();
  ~TFolderSyncScope();
  TFolderSyncScope(const TFolderSyncScope&) = delete;
  TFolderSyncScope& operator=(const TFolderSyncScope&) = delete;

  // Commit, inside the scope: Folder's rename is flushed at the scope's end.
  void Defer(const QString& folder);

 private:
  QStringList Folders_;
  TFolderSyncScope* Outer_;
};

// One-call form of TAtomicFile: writes Bytes as FileName. False (ErrorText
// set when given) on any failure; the old file is then untouched.
bool WriteFileAtomic(const QString& fileName, const QByteArray& bytes, QString* errorText = nullptr);

// True for a name that TAtomicFile gives its temporary files.
bool IsAtomicTempName(const QString& fileName);

// Removes the temporary files that a writer killed midway left in Folder
// (not in its sub-folders). Only to be called when no other copy of the
// program works on the folder. Answers how many files were removed.
int RemoveAtomicTempFiles(const QString& folder);
