#pragma once
// Names appearing in and leaving watched folders, as the kernel reports them
// (Linux inotify), for keeping a folder's listing without reading it again.
//
// The kernel queues a folder's event during the create, delete or rename
// itself, so every change that any process finished before Drain started is
// among the events Drain returns. That holds only where every change passes
// through this machine's kernel: FolderChangesRaiseEvents tells whether a
// folder is on such a filesystem (a local disk or memory; not a network
// share or a user-space filesystem, whose other clients change it unseen).
//
// Not thread-safe: the owner serialises calls. Where the system has no such
// events, Add always fails and the owner keeps to its other way.

#include <QString>
#include <functional>
#include <vector>

// Device and inode of a folder, to notice that a path now names another
// folder (a parent renamed, the folder replaced).
struct TFolderIdentity {
  quint64 Device = 0;
  quint64 Inode = 0;
  bool Valid = false;
  bool operator==(const TFolderIdentity& o) const { return Valid && o.Valid && Device == o.Device && Inode == o.Inode; }
};

// Follows symbolic links; Valid is false when Folder is no readable folder.
TFolderIdentity FolderIdentity(const QString& folder);

// True when every change of Folder's names raises an event here: the folder
// is on a filesystem of this machine's kernel that is known to report them.
// Network and user-space filesystems answer false. Id is Folder's identity;
// the answer is kept per device.
bool FolderChangesRaiseEvents(const QString& folder, const TFolderIdentity& id);

// Calls Name for every entry of Folder that is not a directory (symbolic
// links are not followed), in no particular order; false when the folder
// cannot be read.
bool ReadFolderNames(const QString& folder, const std::function<void(const QString&)>& name);

enum class TFolderEventKind {
  Added,    // a name appeared (created, moved in, linked)
  Removed,  // a name went (deleted, moved out)
  Gone,     // the watched folder itself was removed, moved or unmounted: its watch has ended
  Lost,     // events were lost (queue overflow, read failure): every watch has ended
};

struct TFolderEvent {
  int Watch = -1;  // Add's answer; -1 for Lost
  TFolderEventKind Kind = TFolderEventKind::Lost;
  QString Name;         // Added and Removed
  bool Folder = false;  // the name is a subfolder
};

class TFolderWatch {
 public:
  TFolderWatch() = default;
  ~TFolderWatch();
  TFolderWatch(const TFolderWatch&) = delete;
  TFolderWatch& operator=(const TFolderWatch&) = delete;

  // Starts reporting Folder's name changes: the watch's number (>= 0), or -1
  // when it cannot (no such events on this system, limits reached, no
  // folder). A folder already watched gives its existing number.
  int Add(const QString& folder);
  void Remove(int watch);

  // Appends every queued event to Out, oldest first, without waiting. After
  // a Lost event all watches have ended and the next Add starts afresh.
  void Drain(std::vector<TFolderEvent>& out);

  // True unless the queue is known to be empty: an event queued before the
  // call is either reported here or was taken by an earlier Drain. Only
  // reads the queue, so callers that do not drain may ask at once.
  bool Queued() const;

 private:
  void Close();
  int Fd_ = -1;
};
