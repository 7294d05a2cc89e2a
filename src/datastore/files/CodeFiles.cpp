#include "datastore/files/CodeFiles.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <mutex>

#include "components/text/TextUtils.h"
#include "platform/Exception.h"

namespace {

bool IsGroupIndexCode(const QString& code) { return code.size() == 2 && code.at(0) == u'_'; }

bool IsUnsafeChar(QChar c) {
  const char16_t u = c.unicode();
  if (u < 0x20 || (u >= 0x7F && u <= 0x9F)) return true;  // control characters
  switch (u) {
    case u'/':
    case u'\\':
    case u'*':
    case u'?':
    case u'[':
    case u']':
      return true;
    default:
      return false;
  }
}

// A name part (code or extension) that stays one plain name inside a folder.
bool IsSafePart(const QString& part) {
  if (part.contains(QStringLiteral(".."))) return false;
  for (QChar c : part)
    if (IsUnsafeChar(c)) return false;
  return true;
}

QString WithSlash(const QString& folder) {
  if (folder.isEmpty() || folder.endsWith(u'/')) return folder;
  return folder + u'/';
}

// The file names of a folder by their case-folded form. Looking up a file
// that does not exist in its canonical case would otherwise list the whole
// data folder (thousands of price files) on every call, and the live-feed
// timer asks for markers every second. A listing is reused only while the
// folder's modification time is unchanged (every create, delete or rename in
// it changes that time) and was taken when that time was already more than
// a few seconds old, so a folder time of coarse resolution (network shares)
// cannot hide a change made right after the listing.
struct TFolderNames {
  qint64 Modified = 0;
  QHash<QString, QStringList> ByFolded;
};

std::mutex FolderNamesMutex;
QHash<QString, TFolderNames> FolderNamesCache;  // guarded by FolderNamesMutex
constexpr qint64 SettledMs = 3000;

bool IsAscii(const QString& s) {
  for (QChar c : s)
    if (c.unicode() >= 0x80) return false;
  return true;
}

// ASCII Name case-folded equals Folded.
bool EqualsAsciiFolded(const QString& name, const QString& folded) {
  if (name.size() != folded.size()) return false;
  for (qsizetype i = 0; i < name.size(); ++i) {
    char16_t c = name.at(i).unicode();
    if (c >= u'A' && c <= u'Z') c = char16_t(c + (u'a' - u'A'));
    if (c != folded.at(i).unicode()) return false;
  }
  return true;
}

// The folder is listed outside the lock: while a folder changes (a screening
// saves a settings file per stock into the data folder), every lookup lists
// it afresh, and screening workers looking up files at once must not queue
// behind each other's listings. The lock guards only the cache.
QStringList NamesNoCase(const QString& dir, const QString& name) {
  const QString folder = dir.isEmpty() ? QStringLiteral(".") : dir;
  const QDateTime modified = QFileInfo(folder).lastModified();
  const qint64 stamp = modified.isValid() ? modified.toMSecsSinceEpoch() : 0;
  const QString key = name.toCaseFolded();
  {
    std::lock_guard lock(FolderNamesMutex);
    const auto it = FolderNamesCache.constFind(folder);
    if (stamp != 0 && it != FolderNamesCache.constEnd() && it->Modified == stamp) return it->ByFolded.value(key);
  }
  constexpr QDir::Filters filter = QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
  const bool settled = stamp != 0 && QDateTime::currentMSecsSinceEpoch() - stamp > SettledMs;
  if (!settled) {
    // Not kept: the names are read unsorted and only this lookup's are
    // folded (a plain ASCII name folds to its ASCII lower case), then put in
    // the listing's name order.
    QStringList found;
    for (QDirIterator it(folder, filter); it.hasNext();) {
      it.next();
      const QString e = it.fileName();
      if (IsAscii(e) ? EqualsAsciiFolded(e, key) : e.toCaseFolded() == key) found << e;
    }
    std::sort(found.begin(), found.end());
    std::lock_guard lock(FolderNamesMutex);
    const auto it = FolderNamesCache.constFind(folder);
    if (it != FolderNamesCache.constEnd() && it->Modified != stamp) FolderNamesCache.erase(it);
    return found;
  }
  TFolderNames names;
  names.Modified = stamp;
  for (const QString& e : QDir(folder).entryList(filter, QDir::Name)) names.ByFolded[e.toCaseFolded()] << e;
  QStringList found = names.ByFolded.value(key);
  std::lock_guard lock(FolderNamesMutex);
  FolderNamesCache.insert(folder, std::move(names));
  return found;
}

}  // namespace

bool IsSafeFileCode(const QString& code) {
  return !code.isEmpty() && !code.startsWith(u'.') && !code.trimmed().isEmpty() && IsSafePart(code);
}

void CheckFileCode(const QString& code) {
  if (IsSafeFileCode(code)) return;
  if (code.isEmpty()) throw Exception(QStringLiteral("銘柄コードが空白です：ファイル名を作れません"));
  QString shown;
  for (QChar c : code) shown += (c.unicode() < 0x20 || c.unicode() == 0x7F) ? QChar(u'?') : c;
  throw Exception(QStringLiteral("銘柄コード「%1」はファイル名に使えない文字を含んでいます").arg(shown));
}

QString CodeFileStem(const QString& code) {
  CheckFileCode(code);
  return IsGroupIndexCode(code) ? code : AsciiUpper(code);
}

QStringList FindFilesNoCase(const QString& folder, const QString& name) {
  const QString dir = WithSlash(folder);
  QStringList found;
  if (QFileInfo::exists(dir + name)) found << dir + name;
  const bool exact = name.size() > 2 && name.at(0) == u'_' && name.at(2) == u'.';  // group-index files
  if (exact || name.isEmpty()) return found;
  for (const QString& e : NamesNoCase(dir, name))
    if (e != name && QFileInfo::exists(dir + e)) found << dir + e;
  return found;
}

QString CodeFilePath(const QString& folder, const QString& code, const QString& ext) {
  const QString stem = CodeFileStem(code);
  if (!IsSafePart(ext))
    throw Exception(QStringLiteral("ファイルの拡張子「%1」は使えません").arg(QString(ext).replace(u'\0', u'?')));
  const QString dir = WithSlash(folder);
  const QString name = stem + u'.' + ext;
  if (IsGroupIndexCode(code) || QFileInfo::exists(dir + name)) return dir + name;
  const QStringList found = FindFilesNoCase(dir, name);
  return found.isEmpty() ? dir + name : found.first();
}
