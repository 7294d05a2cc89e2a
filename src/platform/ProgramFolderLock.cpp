#include "platform/ProgramFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QFile>
#include <atomic>
#include <cerrno>
#include <optional>

#include "platform/ProgramFolder.h"

namespace {

std::atomic<bool> gSecondCopy{false};
std::optional<TFolderLock> gResult;

}  // namespace

TFolderLock LockProgramFolder() {
  if (gResult) return *gResult;
  const QByteArray path = QFile::encodeName(ProgramFolder() + QStringLiteral(".Ruvelo.lock"));
  // Kept open (and so locked) until the process ends.
  int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // A read-only folder may still hold the lock file of an earlier run.
  if (fd < 0) fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    gResult = TFolderLock::Unavailable;
  } else if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    gResult = TFolderLock::Held;
  } else {
    gResult = errno == EWOULDBLOCK ? TFolderLock::HeldByOther : TFolderLock::Unavailable;
    ::close(fd);
  }
  gSecondCopy = *gResult == TFolderLock::HeldByOther;
  return *gResult;
}

bool IsSecondCopy() { return gSecondCopy.load(); }

void SetSecondCopy(bool second) { gSecondCopy = second; }
