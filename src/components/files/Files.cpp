#include "components/files/Files.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "components/numbers/Dates.h"
#include "platform/AtomicFile.h"
#include "platform/ProgramFolder.h"

namespace {
bool HasWildcard(const QString& name) { return name.contains('*') || name.contains('?'); }

// Every entry a mask names: the exact path, or the entries of its folder
// whose names match its wildcard pattern (any attributes), sorted by name.
QStringList ExpandMask(const QString& mask) {
  const QString path = QDir::fromNativeSeparators(mask);
  const qsizetype slash = path.lastIndexOf('/');
  const QString folder = slash < 0 ? QString() : path.left(slash + 1);
  const QString pattern = path.mid(slash + 1);
  if (pattern.isEmpty()) return {};
  if (!HasWildcard(pattern)) {
    const QFileInfo fi(path);
    return (fi.exists() || fi.isSymLink()) ? QStringList{path} : QStringList{};
  }
  const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
  // "name.*" also matches "name" without extension ("*.*" matches everything).
  QStringList patterns{pattern};
  if (pattern.endsWith(QStringLiteral(".*"))) patterns << pattern.left(pattern.size() - 2);
  const QStringList names = dir.entryList(
      patterns, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  QStringList result;
  for (const QString& n : names) result << folder + n;
  return result;
}

bool CopyOneFile(const QString& src, const QString& dst, QString* error = nullptr) {
  QFile in(src);
  const auto readFailed = [&] {
    if (error) *error = QStringLiteral("ファイル「%1」を読めません（%2）").arg(src, in.errorString());
    return false;
  };
  const auto writeFailed = [error](const TAtomicFile& out) {
    if (error) *error = out.ErrorText();
    return false;
  };
  if (!in.open(QIODevice::ReadOnly)) return readFailed();
  const QDateTime modified = QFileInfo(src).lastModified();
  {
    // Written aside and renamed: a copy that fails (a full disk) leaves no
    // file behind and the old target as it was.
    TAtomicFile out(dst);
    if (!out.Open()) return writeFailed(out);
    // Pieces well below the C library's own-mapping threshold (128 KiB): a
    // freed block above it raises that threshold to its size for the rest of
    // the run, and the heap then keeps megabytes it no longer uses.
    QByteArray buf(qsizetype{64} * 1024, Qt::Uninitialized);
    while (!in.atEnd()) {
      const qint64 n = in.read(buf.data(), buf.size());
      if (n < 0 || in.error() != QFileDevice::NoError) return readFailed();
      if (!out.Write(buf.constData(), static_cast<size_t>(n))) return writeFailed(out);
    }
    if (in.error() != QFileDevice::NoError) return readFailed();
    if (!out.Commit()) return writeFailed(out);
  }
  // A copy keeps the last-write time of its source: file ages are compared.
  QFile done(dst);
  if (done.open(QIODevice::ReadWrite)) done.setFileTime(modified, QFileDevice::FileModificationTime);
  return true;
}

bool CopyTree(const QString& src, const QString& dst) {
  const QFileInfo fi(src);
  if (!fi.isDir() || fi.isSymLink()) return CopyOneFile(src, dst);
  if (!QDir().mkpath(dst)) return false;
  bool ok = true;
  const QStringList names =
      QDir(src).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString& n : names) ok = CopyTree(src + '/' + n, dst + '/' + n) && ok;
  return ok;
}

bool RemoveTree(const QString& path) {
  const QFileInfo fi(path);
  if (fi.isDir() && !fi.isSymLink()) return QDir(path).removeRecursively();
  return QFile::remove(path);
}

bool MoveTree(const QString& src, const QString& dst) {
  if (QFileInfo(dst).isFile()) QFile::remove(dst);
  if (QDir().rename(src, dst)) return true;
  // Across file systems: copy, then remove the source.
  return CopyTree(src, dst) && RemoveTree(src);
}

bool FileOp(const QString& src, const QString& dst, int func, bool toTrash) {
  QStringList sources;
  for (const QString& s : src.split(QChar(0), Qt::SkipEmptyParts)) sources << ExpandMask(s);
  if (sources.isEmpty()) return false;
  const QString target = QDir::fromNativeSeparators(dst);
  bool ok = true;
  switch (func) {
    case FO_DELETE:
      for (const QString& s : sources) {
        if (toTrash && QFile::moveToTrash(s)) continue;
        ok = RemoveTree(s) && ok;
      }
      return ok;
    case FO_RENAME:
      if (sources.size() != 1 || QFileInfo::exists(target)) return false;
      return QDir().rename(sources.first(), target);
    case FO_COPY:
    case FO_MOVE: {
      if (target.isEmpty()) return false;
      // Several sources, or an existing folder as target: into that folder.
      const bool intoFolder = sources.size() > 1 || QFileInfo(target).isDir() || target.endsWith('/');
      if (intoFolder && !QDir().mkpath(target)) return false;
      for (const QString& s : sources) {
        const QString to = intoFolder ? JoinPath(target, QFileInfo(s).fileName()) : target;
        if (!intoFolder) QDir().mkpath(QFileInfo(to).absolutePath());
        if (QFileInfo(s).absoluteFilePath() == QFileInfo(to).absoluteFilePath()) {
          ok = false;
          continue;
        }
        ok = (func == FO_COPY ? CopyTree(s, to) : MoveTree(s, to)) && ok;
      }
      return ok;
    }
    default:
      return false;
  }
}
}  // namespace

QString GetExePath() { return ProgramFolder(); }

QString ExeFileName() {
  const QString path = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
  const QString name = QFileInfo(path).fileName();
  return name.isEmpty() ? QStringLiteral("ruvelo") : name;
}

QString GetTempDir() {
  QString dir = QDir::tempPath();
  if (!dir.endsWith('/')) dir += '/';
  return dir;
}

bool CopyFile_(const QString& src, const QString& dst, bool failIfExists, QString* error) {
  if (error) error->clear();
  try {
    if (!QFileInfo(src).isFile()) return false;
    if (failIfExists && QFileInfo::exists(dst)) return false;
    return CopyOneFile(src, dst, error);
  } catch (const std::exception& e) {
    if (error) *error = QString::fromUtf8(e.what());
    return false;
  }
}

qint64 FileSizeOf(const QString& fileName) {
  for (const QString& path : ExpandMask(fileName)) {
    const QFileInfo fi(path);
    if (fi.isFile()) return fi.size();
  }
  return -1;
}

TDateTime GetFileDate(const QString& fileName) {
  try {
    const QFileInfo fi(fileName);
    if (!fi.exists()) return 0;
    const QDateTime dt = fi.lastModified();
    if (!dt.isValid()) return 0;
    return QDateTimeToDateTime(dt);
  } catch (...) {
    return 0;
  }
}

bool DeleteFiles(const QString& mask) {
  const QStringList entries = ExpandMask(mask);
  if (entries.isEmpty()) return false;
  bool ok = true;
  for (const QString& e : entries) {
    const QFileInfo fi(e);
    if (fi.isDir() && !fi.isSymLink()) {
      ok = false;
      continue;
    }
    ok = QFile::remove(e) && ok;
  }
  return ok;
}

bool ShFileOp(const QString& src, const QString& dst, int func, bool& aborted) {
  aborted = false;
  try {
    return FileOp(src, dst, func, /*toTrash=*/true);
  } catch (...) {
    return false;
  }
}

bool ShFileOpSilent(const QString& src, const QString& dst, int func) {
  try {
    return FileOp(src, dst, func, /*toTrash=*/false);
  } catch (...) {
    return false;
  }
}
