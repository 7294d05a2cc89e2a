#include "datastore/files/CodeFiles.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <shared_mutex>

#include "components/text/TextUtils.h"
#include "platform/Exception.h"
#include "platform/FolderWatch.h"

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
// timer asks for markers every second.
//
// Where the folder's changes raise events (a local filesystem, see
// WatchedNames below) the listing follows them. Elsewhere a listing is reused only while the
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

// Case-folded: ASCII names fold to their ASCII lower case.
QString Fold(const QString& name) {
  if (!IsAscii(name)) return name.toCaseFolded();
  QString folded = name;
  for (QChar& c : folded)
    if (c.unicode() >= u'A' && c.unicode() <= u'Z') c = QChar(char16_t(c.unicode() + (u'a' - u'A')));
  return folded;
}

// A clock reading that lookups holding the lock shared may advance.
struct TUseStamp {
  std::atomic<quint64> Value{0};
  TUseStamp() = default;
  TUseStamp(const TUseStamp& o) : Value(o.Value.load(std::memory_order_relaxed)) {}
  TUseStamp& operator=(const TUseStamp& o) {
    Value.store(o.Value.load(std::memory_order_relaxed), std::memory_order_relaxed);
    return *this;
  }
};

// Listings kept up to date by the folder's events (platform/FolderWatch.h).
// The kernel queues an event inside every create, delete and rename, so each
// lookup first drains the queue (or finds it empty): a change any program
// finished before the lookup began is then in the listing, whatever the
// folder's time says.
// The watch is set before the folder is read, and the events drained while
// it was read are applied afterwards in order: a name's last event decides
// whether it exists, so a change during the read is not lost either. A
// lost queue (overflow), a folder removed or moved, or a failing read drops
// the listing, and the lookup lists the folder as it would without events.
struct TWatchedFolder {
  QString Path;
  int Watch = -1;
  TFolderIdentity Id;
  quint64 Generation = 0;
  TUseStamp LastUse;
  bool Ready = false;                 // ByFolded holds the listing
  std::vector<TFolderEvent> Pending;  // events drained while the listing is read
  QHash<QString, QStringList> ByFolded;
};

// Few folders are looked up (the data folder, the sample folder, a server
// folder); the least recently used listing beyond these goes.
constexpr size_t MaxWatched = 4;

// Lookups that find no event queued only read the listings, and hold the
// lock shared: the screening's workers look up markers and absent files
// many times a stock, and must not queue behind each other for that. Only a
// lookup that drains events or changes the listings holds it alone.
struct TWatchedFolders {
  std::shared_mutex Mutex;
  TFolderWatch Events;  // guarded by Mutex, like everything here
  std::vector<TWatchedFolder> Folders;
  std::vector<TFolderEvent> Drained;
  std::atomic<quint64> Clock{0};
  quint64 Tick() { return Clock.fetch_add(1, std::memory_order_relaxed) + 1; }
};

TWatchedFolders& Watched() {
  static TWatchedFolders w;
  return w;
}

std::atomic<bool> WatchesOn{true};

void Apply(QHash<QString, QStringList>& byFolded, const TFolderEvent& e) {
  if (e.Folder) return;  // subfolders are no files
  const QString key = Fold(e.Name);
  if (e.Kind == TFolderEventKind::Added) {
    QStringList& names = byFolded[key];
    const auto at = std::lower_bound(names.begin(), names.end(), e.Name);
    if (at == names.end() || *at != e.Name) names.insert(at, e.Name);
    return;
  }
  const auto it = byFolded.find(key);
  if (it == byFolded.end()) return;
  it->removeOne(e.Name);
  if (it->isEmpty()) byFolded.erase(it);
}

void Drop(TWatchedFolders& w, std::vector<TWatchedFolder>::iterator f) {
  w.Events.Remove(f->Watch);
  w.Folders.erase(f);
}

// The names of a kept listing for use outside the lock, in a list of their
// own: the kept list changes in place under the lock as events arrive, and
// a copy that shared its array would be read while another lookup moves
// the names within it (implicit sharing's test for a shared array is no
// synchronisation).
QStringList OwnCopy(const QHash<QString, QStringList>& byFolded, const QString& key) {
  QStringList names = byFolded.value(key);
  if (!names.isEmpty()) names.detach();
  return names;
}

// Caller holds w.Mutex.
void DrainEvents(TWatchedFolders& w) {
  w.Drained.clear();
  w.Events.Drain(w.Drained);
  for (const TFolderEvent& e : w.Drained) {
    if (e.Kind == TFolderEventKind::Lost) {
      w.Folders.clear();  // every watch has ended
      continue;
    }
    const auto f =
        std::find_if(w.Folders.begin(), w.Folders.end(), [&](const TWatchedFolder& x) { return x.Watch == e.Watch; });
    if (f == w.Folders.end()) continue;  // a watch already let go
    if (e.Kind == TFolderEventKind::Gone)
      w.Folders.erase(f);  // its watch has ended
    else if (f->Ready)
      Apply(f->ByFolded, e);
    else
      f->Pending.push_back(e);
  }
  w.Drained.clear();
}

// The names in Folder that fold to Key, from its kept listing; nothing when
// the folder's changes raise no events here or no listing can be kept.
// Lookups wait for each other only to drain the events; a folder is read
// outside the lock, and a lookup that finds another one reading it keeps to
// the other way meanwhile.
std::optional<QStringList> WatchedNames(const QString& folder, const QString& key) {
  if (!WatchesOn.load(std::memory_order_relaxed)) return std::nullopt;
  const TFolderIdentity id = FolderIdentity(folder);
  if (!FolderChangesRaiseEvents(folder, id)) return std::nullopt;
  TWatchedFolders& w = Watched();
  {
    // Nothing queued while no one drains: every change finished before this
    // lookup began is in the listings already.
    std::shared_lock lock(w.Mutex);
    const auto f =
        std::find_if(w.Folders.begin(), w.Folders.end(), [&](const TWatchedFolder& x) { return x.Path == folder; });
    if (f != w.Folders.end() && f->Ready && f->Id == id && !w.Events.Queued()) {
      f->LastUse.Value.store(w.Tick(), std::memory_order_relaxed);
      return OwnCopy(f->ByFolded, key);
    }
  }
  quint64 generation = 0;
  {
    std::lock_guard lock(w.Mutex);
    DrainEvents(w);
    auto f =
        std::find_if(w.Folders.begin(), w.Folders.end(), [&](const TWatchedFolder& x) { return x.Path == folder; });
    if (f != w.Folders.end() && !(f->Id == id)) {  // the path names another folder now
      Drop(w, f);
      f = w.Folders.end();
    }
    if (f != w.Folders.end()) {
      if (!f->Ready) return std::nullopt;
      f->LastUse.Value.store(w.Tick(), std::memory_order_relaxed);
      return OwnCopy(f->ByFolded, key);
    }
    if (w.Folders.size() >= MaxWatched)
      Drop(w,
           std::min_element(w.Folders.begin(), w.Folders.end(), [](const TWatchedFolder& a, const TWatchedFolder& b) {
             return a.LastUse.Value.load(std::memory_order_relaxed) < b.LastUse.Value.load(std::memory_order_relaxed);
           }));
    const int watch = w.Events.Add(folder);
    if (watch < 0) return std::nullopt;
    // The same folder under another path keeps its own listing.
    if (std::any_of(w.Folders.begin(), w.Folders.end(), [&](const TWatchedFolder& x) { return x.Watch == watch; }))
      return std::nullopt;
    if (!(FolderIdentity(folder) == id)) {  // replaced since: the watch is on another folder
      w.Events.Remove(watch);
      return std::nullopt;
    }
    TWatchedFolder& added = w.Folders.emplace_back();
    added.Path = folder;
    added.Watch = watch;
    added.Id = id;
    added.Generation = generation = w.Tick();
    added.LastUse.Value.store(generation, std::memory_order_relaxed);
  }
  QHash<QString, QStringList> names;
  const bool read = ReadFolderNames(folder, [&](const QString& e) { names[Fold(e)] << e; });
  for (QStringList& same : names)
    if (same.size() > 1) std::sort(same.begin(), same.end());
  std::lock_guard lock(w.Mutex);
  DrainEvents(w);
  const auto f = std::find_if(w.Folders.begin(), w.Folders.end(),
                              [&](const TWatchedFolder& x) { return x.Generation == generation; });
  if (!read) {
    if (f != w.Folders.end()) Drop(w, f);
    return std::nullopt;
  }
  if (f == w.Folders.end()) return names.value(key);  // dropped meanwhile: this read is still a fresh one
  for (const TFolderEvent& e : f->Pending) Apply(names, e);
  f->Pending = {};
  f->ByFolded = std::move(names);
  f->Ready = true;
  return OwnCopy(f->ByFolded, key);
}

// Without folder events, the folder is listed outside the lock: while a
// folder changes (a screening saves a settings file per stock into the data
// folder), every lookup lists it afresh, and screening workers looking up files at once must not queue
// behind each other's listings. The lock guards only the cache.
QStringList NamesNoCase(const QString& dir, const QString& name) {
  const QString folder = dir.isEmpty() ? QStringLiteral(".") : dir;
  if (std::optional<QStringList> kept = WatchedNames(folder, Fold(name))) {
    // A listing holds every name but subfolders; a symbolic link that leads
    // to a folder is no file either.
    const QString slashed = WithSlash(folder);
    kept->removeIf([&](const QString& e) { return QFileInfo(slashed + e).isDir(); });
    return *kept;
  }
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
  // Walked as a constant: a walk that detached would copy the names again.
  const QStringList names = NamesNoCase(dir, name);
  for (const QString& e : names)
    if (e != name && QFileInfo::exists(dir + e)) found << dir + e;
  return found;
}

void UseFolderEvents(bool on) {
  WatchesOn = on;
  if (on) return;
  TWatchedFolders& w = Watched();
  std::lock_guard lock(w.Mutex);
  while (!w.Folders.empty()) Drop(w, w.Folders.end() - 1);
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
