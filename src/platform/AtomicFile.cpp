/*
 * Saves a file by filling a hidden temporary file beside it and renaming that over the target, so
 * a reader finds either the old content or the new. The order is Open, any number of Write calls,
 * then Commit. A failing step goes through Fail, which keeps the error text and drops the
 * temporary file. After the rename the folder is synced too, at once or when the thread's current
 * TFolderSyncScope ends.
 */
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>

#include "platform/SystemErrors.h"

namespace {

// mkstemps fills the six X with letters and digits.
const QRegularExpression& TempNamePattern() {
  // Matches .data.csv.aB3x9Z.tmp, for example, but not data.tmp, which lacks the leading dot and
  // the six characters.
  static const QRegularExpression re(QStringLiteral("^\\..+\\.[A-Za-z0-9]{6}\\.tmp$"));
  return re;
}

void SyncFolder(const QString& folder) {
  const int dfd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return;
  ::fsync(dfd);
  ::close(dfd);
}

thread_local TFolderSyncScope* FolderSyncs = nullptr;

}  // namespace

TAtomicFile::TAtomicFile(QString fileName) : FileName_(std::move(fileName)) {}

TAtomicFile::~TAtomicFile() { Abandon(); }

bool TAtomicFile::Fail(int err, const QString& what) {
  // err arrives by value, so the close and unlink in Abandon cannot change the reported cause.
  ErrorText_ = QStringLiteral("ファイル「%1」を保存できません（%2: %3）").arg(FileName_, what, SysErrorMessage(err));
  Abandon();
  return false;
}

bool TAtomicFile::Open() {
  Abandon();
  ErrorText_.clear();
  Written_ = 0;
  const QFileInfo info(FileName_);
  if (FileName_.isEmpty()) return Fail(ENOENT, QStringLiteral("ファイル名がありません"));
  if (info.isDir()) return Fail(EISDIR, QStringLiteral("フォルダです"));
  // The temporary file must be in the target's folder, because rename does not work across file
  // systems.
  QByteArray tmpl =
      QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX.tmp"));
  // The 4 is the length of the .tmp suffix after the six X.
  const int fd = ::mkostemps(tmpl.data(), 4, O_CLOEXEC);
  if (fd < 0) return Fail(errno, QStringLiteral("作成"));
  Fd_ = fd;
  TempName_ = tmpl;
  // mkstemp makes the file 0600; the new file keeps the old one's mode.
  struct stat old {};
  const mode_t mode = ::stat(QFile::encodeName(FileName_).constData(), &old) == 0 ? (old.st_mode & 07777) : 0644;
  ::fchmod(Fd_, mode);
  return true;
}

bool TAtomicFile::Write(const char* data, size_t size) {
  // After an earlier failure its text is kept; EBADF is for a file that is not open.
  if (Fd_ < 0) return ErrorText_.isEmpty() ? Fail(EBADF, QStringLiteral("書込み")) : false;
  size_t done = 0;
  // write may take less than asked: if 4096 of 10000 bytes go through, the next round offers the
  // other 5904.
  while (done < size) {
    const ssize_t n = ::write(Fd_, data + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Fail(errno, QStringLiteral("書込み"));
    }
    if (n == 0) return Fail(ENOSPC, QStringLiteral("書込み"));
    done += static_cast<size_t>(n);
  }
  Written_ += static_cast<qint64>(size);
  return true;
}

bool TAtomicFile::Commit() {
  if (Fd_ < 0) return ErrorText_.isEmpty() ? Fail(EBADF, QStringLiteral("書込み")) : false;
  // Must come before the rename, or a crash could leave the new name on incomplete data.
  if (::fsync(Fd_) != 0) return Fail(errno, QStringLiteral("ディスクへの書出し"));
  // The file must hold exactly what was written before it replaces the old.
  struct stat st {};
  if (::fstat(Fd_, &st) != 0) return Fail(errno, QStringLiteral("サイズの確認"));
  if (st.st_size != Written_) return Fail(EIO, QStringLiteral("サイズが合いません"));
  const int fd = Fd_;
  // Cleared before close, so Abandon cannot close the same descriptor again if close fails.
  Fd_ = -1;
  if (::close(fd) != 0) return Fail(errno, QStringLiteral("ディスクへの書出し"));
  if (::rename(TempName_.constData(), QFile::encodeName(FileName_).constData()) != 0)
    return Fail(errno, QStringLiteral("置換え"));
  // The temporary name is gone now; with it cleared, the destructor's Abandon has nothing to
  // unlink.
  TempName_.clear();
  const QString folder = QFileInfo(FileName_).absolutePath();
  if (FolderSyncs)
    FolderSyncs->Defer(folder);
  else
    SyncFolder(folder);
  return true;
}

void TAtomicFile::Abandon() {
  if (Fd_ >= 0) {
    ::close(Fd_);
    Fd_ = -1;
  }
  if (!TempName_.isEmpty()) {
    ::unlink(TempName_.constData());
    TempName_.clear();
  }
}

TFolderSyncScope::TFolderSyncScope() : Outer_(FolderSyncs) { FolderSyncs = this; }

TFolderSyncScope::~TFolderSyncScope() {
  // Scopes nest like a stack, so they must end in reverse order on the thread that made them.
  FolderSyncs = Outer_;
  for (const QString& folder : Folders_) SyncFolder(folder);
}

void TFolderSyncScope::Defer(const QString& folder) {
  // Fifty files saved in one folder thus cost one folder sync.
  if (!Folders_.contains(folder)) Folders_.append(folder);
}

bool WriteFileAtomic(const QString& fileName, const QByteArray& bytes, QString* errorText) {
  TAtomicFile f(fileName);
  const bool ok = f.Open() && f.Write(bytes) && f.Commit();
  if (errorText) *errorText = f.ErrorText();
  return ok;
}

bool IsAtomicTempName(const QString& fileName) {
  return TempNamePattern().match(QFileInfo(fileName).fileName()).hasMatch();
}

int RemoveAtomicTempFiles(const QString& folder) {
  int removed = 0;
  // Hidden is needed because the names start with a dot. The glob is only a rough choice;
  // IsAtomicTempName decides.
  const QFileInfoList entries =
      QDir(folder).entryInfoList({QStringLiteral(".*.tmp")}, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
  for (const QFileInfo& fi : entries)
    if (IsAtomicTempName(fi.fileName()) && QFile::remove(fi.absoluteFilePath())) ++removed;
  return removed;
}
