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
//
// A folder this process itself keeps changing (a screening saves a settings
// file per stock into the data folder) never gets that old. Its listing is
// brought up to date in place by each own change (TOwnFileChange), which
// takes on the folder's new time only when the folder had not changed since
// the listing was last confirmed; a change by another program moves the time
// away and forces a new read. Only a change by another program made in the
// same clock step as an own change can share its time; such a listing is
// therefore read again at least every OwnChangeTrustMs.
struct TFolderNames {
  qint64 Modified = 0;
  qint64 ListedMs = 0;   // when the names were read in full
  bool Listed = false;   // false: own changes left the folder here; read it on the next lookup
  bool Settled = false;  // read when the folder time was old, and no own change since
  QHash<QString, QStringList> ByFolded;
};

std::mutex FolderNamesMutex;
QHash<QString, TFolderNames> FolderNamesCache;  // guarded by FolderNamesMutex
QHash<QString, int> OwnChangesInFlight;         // guarded by FolderNamesMutex
constexpr qint64 SettledMs = 3000;
constexpr qint64 OwnChangeTrustMs = 1000;
constexpr QDir::Filters ListFilter = QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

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

// One key per folder however its path is spelled ("Dat/", "Dat//", "./Dat").
QString FolderKey(const QString& dir) { return dir.isEmpty() ? QStringLiteral(".") : QDir::cleanPath(dir); }

qint64 FolderStamp(const QString& folder) {
  const QDateTime modified = QFileInfo(folder).lastModified();
  return modified.isValid() ? modified.toMSecsSinceEpoch() : 0;
}

bool Trusted(const TFolderNames& n, qint64 stamp, qint64 now) {
  return stamp != 0 && n.Listed && n.Modified == stamp && (n.Settled || now - n.ListedMs <= OwnChangeTrustMs);
}

// Name put into or taken out of a kept listing as it now is on disk; each
// folded entry stays in name order.
void PatchName(TFolderNames& names, const QString& name, bool exists) {
  QStringList& list = names.ByFolded[name.toCaseFolded()];
  const auto at = std::lower_bound(list.begin(), list.end(), name);
  const bool listed = at != list.end() && *at == name;
  if (exists && !listed) list.insert(at, name);
  if (!exists && listed) list.erase(at);
  if (list.isEmpty()) names.ByFolded.remove(name.toCaseFolded());
}

// The folder is listed outside the lock: while a folder changes, lookups
// list it afresh, and screening workers looking up files at once must not
// queue behind each other's listings. The lock guards only the cache.
QStringList NamesNoCase(const QString& dir, const QString& name) {
  const QString folder = FolderKey(dir);
  const qint64 stamp = FolderStamp(folder);
  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  const QString key = name.toCaseFolded();
  bool own = false;
  {
    std::lock_guard lock(FolderNamesMutex);
    const auto it = FolderNamesCache.constFind(folder);
    if (it != FolderNamesCache.constEnd()) {
      if (Trusted(*it, stamp, now)) return it->ByFolded.value(key);
      own = stamp != 0 && !it->Settled && it->Modified == stamp;
    }
  }
  const bool settled = stamp != 0 && now - stamp > SettledMs;
  if (!settled && !own) {
    // Not kept: the names are read unsorted and only this lookup's are
    // folded (a plain ASCII name folds to its ASCII lower case), then put in
    // the listing's name order.
    QStringList found;
    for (QDirIterator it(folder, ListFilter); it.hasNext();) {
      it.next();
      const QString e = it.fileName();
      if (IsAscii(e) ? EqualsAsciiFolded(e, key) : e.toCaseFolded() == key) found << e;
    }
    std::sort(found.begin(), found.end());
    std::lock_guard lock(FolderNamesMutex);
    const auto it = FolderNamesCache.constFind(folder);
    if (it != FolderNamesCache.constEnd() && it->Modified != stamp && OwnChangesInFlight.value(folder) == 0)
      FolderNamesCache.erase(it);
    return found;
  }
  TFolderNames names;
  names.Modified = stamp;
  names.ListedMs = now;
  names.Listed = true;
  names.Settled = settled;
  for (const QString& e : QDir(folder).entryList(ListFilter, QDir::Name)) names.ByFolded[e.toCaseFolded()] << e;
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

TOwnFileChange::TOwnFileChange(const QString& path) {
  const qsizetype slash = path.lastIndexOf(u'/');
  Folder_ = FolderKey(slash < 0 ? QString() : path.left(slash + 1));
  Name_ = path.mid(slash + 1);
  Before_ = FolderStamp(Folder_);
  std::lock_guard lock(FolderNamesMutex);
  ++OwnChangesInFlight[Folder_];
}

TOwnFileChange::~TOwnFileChange() {
  const bool exists = !Name_.isEmpty() && QFileInfo::exists(Folder_ + u'/' + Name_);
  const qint64 after = FolderStamp(Folder_);
  std::lock_guard lock(FolderNamesMutex);
  if (--OwnChangesInFlight[Folder_] <= 0) OwnChangesInFlight.remove(Folder_);
  if (after == 0) return;
  const auto it = FolderNamesCache.find(Folder_);
  // The kept names still describe the folder but for own changes when it was
  // confirmed at the time this change started, or another own change that
  // overlapped this one has already taken on the folder's new time.
  if (it != FolderNamesCache.end() && it->Listed && (it->Modified == Before_ || it->Modified == after)) {
    if (!Name_.isEmpty()) PatchName(*it, Name_, exists);
    it->Modified = after;
    it->Settled = false;
    return;
  }
  // No listing to bring up to date: the next lookup reads the folder and
  // keeps what it reads, as this process is changing it.
  TFolderNames mark;
  mark.Modified = after;
  FolderNamesCache.insert(Folder_, std::move(mark));
}
