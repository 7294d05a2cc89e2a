#include "platform/FolderWatch.h"

#include <QFile>
#include <QHash>
#include <mutex>
#include <shared_mutex>

#if defined(__linux__)
#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#define RUVELO_FOLDER_EVENTS 1
#else
#include <QDirIterator>
#include <QFileInfo>
#endif

#if defined(RUVELO_FOLDER_EVENTS)

TFolderIdentity FolderIdentity(const QString& folder) {
  struct stat st {};
  if (::stat(QFile::encodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
  return {quint64(st.st_dev), quint64(st.st_ino), true};
}

namespace {

// Filesystems whose every change passes through this kernel and raises
// events. Anything else (NFS, SMB/CIFS, FUSE, cluster and network
// filesystems, and whatever is not known here) keeps to the folder's time.
bool KnownLocal(__fsword_t type) {
  switch (static_cast<unsigned long>(type) & 0xFFFFFFFFUL) {
    case 0xEF53UL:      // ext2, ext3, ext4
    case 0x58465342UL:  // XFS
    case 0x9123683EUL:  // Btrfs
    case 0x01021994UL:  // tmpfs
    case 0x858458F6UL:  // ramfs
    case 0xF2F52010UL:  // F2FS
    case 0x2FC12FC1UL:  // ZFS
    case 0x3153464AUL:  // JFS
    case 0x52654973UL:  // ReiserFS
    case 0x3434UL:      // NILFS
    case 0xCA451A4EUL:  // bcachefs
    case 0x4D44UL:      // FAT
    case 0x2011BAB0UL:  // exFAT
    case 0x5346544EUL:  // NTFS (the kernel's driver; the user-space one is FUSE)
    case 0x794C7630UL:  // overlay (changes through it raise events on its folders)
      return true;
    default:
      return false;
  }
}

// Read far more often than written (once per device): read shared.
std::shared_mutex LocalDevicesMutex;
QHash<quint64, bool> LocalDevices;  // guarded by LocalDevicesMutex

}  // namespace

bool FolderChangesRaiseEvents(const QString& folder, const TFolderIdentity& id) {
  if (!id.Valid) return false;
  {
    std::shared_lock lock(LocalDevicesMutex);
    const auto it = LocalDevices.constFind(id.Device);
    if (it != LocalDevices.constEnd()) return *it;
  }
  struct statfs fs {};
  if (::statfs(QFile::encodeName(folder).constData(), &fs) != 0) return false;
  const bool local = KnownLocal(fs.f_type);
  std::lock_guard lock(LocalDevicesMutex);
  LocalDevices.insert(id.Device, local);
  return local;
}

bool ReadFolderNames(const QString& folder, const std::function<void(const QString&)>& name) {
  DIR* dir = ::opendir(QFile::encodeName(folder).constData());
  if (!dir) return false;
  for (;;) {
    errno = 0;
    const dirent* e = ::readdir(dir);
    if (!e) break;
    const char* n = e->d_name;
    if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
    if (e->d_type == DT_DIR) continue;
    if (e->d_type == DT_UNKNOWN) {
      struct stat st {};
      if (::fstatat(::dirfd(dir), n, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode)) continue;
    }
    name(QFile::decodeName(n));
  }
  const bool ok = errno == 0;
  ::closedir(dir);
  return ok;
}

TFolderWatch::~TFolderWatch() { Close(); }

void TFolderWatch::Close() {
  if (Fd_ >= 0) ::close(Fd_);
  Fd_ = -1;
}

int TFolderWatch::Add(const QString& folder) {
  if (Fd_ < 0) Fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (Fd_ < 0) return -1;
  constexpr uint32_t mask =
      IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
  const int wd = ::inotify_add_watch(Fd_, QFile::encodeName(folder).constData(), mask);
  return wd >= 0 ? wd : -1;
}

void TFolderWatch::Remove(int watch) {
  if (Fd_ >= 0 && watch >= 0) ::inotify_rm_watch(Fd_, watch);
}

bool TFolderWatch::Queued() const {
  int bytes = 0;
  return Fd_ < 0 || ::ioctl(Fd_, FIONREAD, &bytes) != 0 || bytes != 0;
}

void TFolderWatch::Drain(std::vector<TFolderEvent>& out) {
  if (Fd_ < 0) return;
  alignas(inotify_event) char buf[16384];
  for (;;) {
    const ssize_t got = ::read(Fd_, buf, sizeof buf);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && errno == EAGAIN) return;
    if (got <= 0) {  // a read that fails otherwise leaves the queue's state unknown
      out.push_back({});
      Close();
      return;
    }
    for (ssize_t at = 0; at < got;) {
      inotify_event ev;
      std::memcpy(&ev, buf + at, sizeof ev);
      const char* name = buf + at + sizeof ev;
      at += ssize_t(sizeof ev + ev.len);
      if (ev.mask & IN_Q_OVERFLOW) {
        out.push_back({});
        Close();  // ends every watch: events after the overflow were dropped
        return;
      }
      if (ev.mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT)) {
        // A moved folder keeps its watch in the kernel; end it, so Gone
        // always means the watch is over.
        if (ev.mask & IN_MOVE_SELF) ::inotify_rm_watch(Fd_, ev.wd);
        out.push_back({ev.wd, TFolderEventKind::Gone, {}, false});
        continue;
      }
      const bool added = ev.mask & (IN_CREATE | IN_MOVED_TO);
      const bool removed = ev.mask & (IN_DELETE | IN_MOVED_FROM);
      if (!added && !removed) continue;
      out.push_back({ev.wd, added ? TFolderEventKind::Added : TFolderEventKind::Removed,
                     QFile::decodeName(QByteArray(name, qsizetype(::strnlen(name, ev.len)))),
                     (ev.mask & IN_ISDIR) != 0});
    }
  }
}

#else  // no folder events: callers keep to their other way

TFolderIdentity FolderIdentity(const QString&) { return {}; }

bool FolderChangesRaiseEvents(const QString&, const TFolderIdentity&) { return false; }

bool ReadFolderNames(const QString& folder, const std::function<void(const QString&)>& name) {
  if (!QFileInfo(folder).isDir()) return false;
  constexpr QDir::Filters filter = QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
  for (QDirIterator it(folder, filter); it.hasNext();) name(it.nextFileInfo().fileName());
  return true;
}

TFolderWatch::~TFolderWatch() = default;
void TFolderWatch::Close() {}
int TFolderWatch::Add(const QString&) { return -1; }
void TFolderWatch::Remove(int) {}
void TFolderWatch::Drain(std::vector<TFolderEvent>&) {}
bool TFolderWatch::Queued() const { return true; }

#endif
