/*
 * Runs a writer in a forked child that finds no space left, and brings its answer and its error
 * output back. The constructor tries the tmpfs mount once, and Mounted_ then decides how Run makes
 * writes fail. With a mount, the parent fills it before the fork and removes the filler
 * afterwards.
 */
#include "common/FullDisk.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

namespace {

constexpr const char* FillerName = "zz-filler";

// Fills the file system of Folder with one file until nothing is left.
void Fill(const QString& folder) {
  const int fd = ::open(QFile::encodeName(folder + FillerName).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) return;
  static const char block[4096] = {};
  for (;;) {
    const ssize_t n = ::write(fd, block, sizeof block);
    if (n <= 0 && errno != EINTR) break;
  }
  // The last partial block.
  while (::write(fd, block, 1) == 1) {
  }
  ::close(fd);
}

}  // namespace

TFullDisk::TFullDisk() {
  if (qgetenv("RUVELO_TEST_NO_MOUNT") == "1") return;
  Mounted_ = ::mount("tmpfs", QFile::encodeName(Dir_.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                     "size=1m,mode=0755") == 0;
}

TFullDisk::~TFullDisk() {
  if (Mounted_) ::umount2(QFile::encodeName(Dir_.path()).constData(), MNT_DETACH);
}

QString TFullDisk::Path() const { return Dir_.path() + '/'; }

TFullDisk::TResult TFullDisk::Run(const std::function<bool()>& write) {
  TResult result;
  if (Mounted_) Fill(Path());
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return result;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeFds[0]);
    ::dup2(pipeFds[1], STDERR_FILENO);
    // The zero limit applies to regular files only, so messages to the error pipe still get
    // through.
    if (!Mounted_) {
      ::signal(SIGXFSZ, SIG_IGN);
      const rlimit none{0, 0};
      ::setrlimit(RLIMIT_FSIZE, &none);
    }
    bool ok = false;
    try {
      ok = write();
    } catch (...) {
      ok = false;
    }
    ::_exit(ok ? 0 : 1);
  }
  ::close(pipeFds[1]);
  QByteArray err;
  char buf[4096];
  // Reads to the end of the pipe before waitpid, because a child with more output than the pipe
  // holds would otherwise block while the parent waits for it.
  for (;;) {
    const ssize_t n = ::read(pipeFds[0], buf, sizeof buf);
    if (n > 0) {
      err.append(buf, n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    break;
  }
  ::close(pipeFds[0]);
  int status = 0;
  // After a failed fork or a death by signal, Exited and Ok both stay false.
  if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
    result.Exited = true;
    result.Ok = WEXITSTATUS(status) == 0;
  }
  result.Stderr = QString::fromUtf8(err);
  if (Mounted_) QFile::remove(Path() + FillerName);
  return result;
}
