/*
 * Carries bytes over Unix domain sockets that never block. The server accepts waiting peers and
 * wraps each in a connection, which collects input and queues output as its notifiers fire and
 * reports through callbacks. SendToLocalSocket needs no event loop: it connects, writes and closes
 * in one call, waiting with poll. For connection and server, a descriptor of -1 means closed, and
 * their methods test it before they touch the socket.
 */
#include "app/program/LocalSockets.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>
#include <cerrno>
#include <cstring>

namespace {

QString ErrnoText(const char* what, const QString& path) {
  return QStringLiteral("%1 %2: %3").arg(QLatin1String(what), path, QString::fromLocal8Bit(std::strerror(errno)));
}

// The address of Path; false when it does not fit.
bool MakeAddress(const QByteArray& path, sockaddr_un& address) {
  address = {};
  address.sun_family = AF_UNIX;
  // One byte stays free for the ending zero, which the cleared address supplies: of the 108 bytes
  // on Linux a path may fill 107.
  if (path.isEmpty() || size_t(path.size()) >= sizeof(address.sun_path)) return false;
  std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
  return true;
}

int NewSocket() { return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0); }

// Waits until Fd is writable or the time is up.
bool WaitWritable(int fd, const QElapsedTimer& clock, int timeoutMs) {
  for (;;) {
    // Worked out anew on each pass, so a signal does not lengthen the wait: of 200 ms, 50 are left
    // after an interruption at 150.
    const qint64 left = timeoutMs - clock.elapsed();
    if (left <= 0) return false;
    pollfd p{fd, POLLOUT, 0};
    const int n = ::poll(&p, 1, int(left));
    if (n > 0) return (p.revents & (POLLERR | POLLHUP | POLLNVAL)) == 0;
    if (n < 0 && errno != EINTR) return false;
  }
}

struct TFdCloser {
  int Fd;
  ~TFdCloser() {
    if (Fd >= 0) ::close(Fd);
  }
};

}  // namespace

QString LocalSocketPath(const QString& name) {
  if (name.startsWith(u'/')) return name;
  return QDir::cleanPath(QDir::tempPath()) + u'/' + name;
}

// ---------------------------------------------------------------- connection

TLocalConnection::TLocalConnection(int fd, QObject* parent) : QObject(parent), Fd_(fd) {
  ReadNotifier_ = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
  connect(ReadNotifier_, &QSocketNotifier::activated, this, &TLocalConnection::Readable);
  WriteNotifier_ = new QSocketNotifier(qintptr(fd), QSocketNotifier::Write, this);
  // A socket with room in its send buffer is writable all the time and would keep waking the event
  // loop. Flush turns this on only while output is held up.
  WriteNotifier_->setEnabled(false);
  connect(WriteNotifier_, &QSocketNotifier::activated, this, &TLocalConnection::Flush);
}

TLocalConnection::~TLocalConnection() { Close(); }

// May be called repeatedly. The notifiers stop before the descriptor is closed, because the system
// can give its number to another file at once. In_ is kept, so bytes that arrived can still be
// read afterwards.
void TLocalConnection::Close() {
  if (Fd_ < 0) return;
  ReadNotifier_->setEnabled(false);
  WriteNotifier_->setEnabled(false);
  ::close(Fd_);
  Fd_ = -1;
  Out_.clear();
}

QByteArray TLocalConnection::Read(qsizetype max) {
  const QByteArray part = In_.left(max);
  In_.remove(0, part.size());
  return part;
}

void TLocalConnection::Write(const QByteArray& bytes) {
  if (Fd_ < 0) return;
  Out_ += bytes;
  Flush();
}

void TLocalConnection::Abort() { Close(); }

// Runs from Write and again from the write notifier. A partial send keeps the rest: when 6000 of
// 10000 bytes are taken, 4000 stay at the front of Out_ for the next pass.
void TLocalConnection::Flush() {
  while (Fd_ >= 0 && !Out_.isEmpty()) {
    // Without MSG_NOSIGNAL, sending to a closed peer raises SIGPIPE, which by default ends the
    // program.
    const ssize_t n = ::send(Fd_, Out_.constData(), size_t(Out_.size()), MSG_NOSIGNAL);
    if (n > 0) {
      Out_.remove(0, qsizetype(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      WriteNotifier_->setEnabled(true);
      return;
    } else {
      // The peer is gone: told once the caller's turn is over.
      Close();
      QMetaObject::invokeMethod(
          this,
          [this] {
            if (OnDisconnected) OnDisconnected();
          },
          Qt::QueuedConnection);
      return;
    }
  }
  if (WriteNotifier_) WriteNotifier_->setEnabled(false);
}

// Reads until nothing is left, then reports once: 9000 waiting bytes come in chunks of 4096, 4096
// and 808 but give one OnReadyRead.
void TLocalConnection::Readable() {
  bool arrived = false, ended = false;
  char chunk[4096];
  while (Fd_ >= 0) {
    const ssize_t n = ::read(Fd_, chunk, sizeof chunk);
    if (n > 0) {
      In_.append(chunk, qsizetype(n));
      arrived = true;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    ended = true;  // the peer closed, or the connection broke
    break;
  }
  // The handler may delete this connection or abort it; in both cases the end is not reported
  // after it.
  const QPointer<TLocalConnection> self(this);
  if (arrived && OnReadyRead) OnReadyRead();
  if (!ended || !self || Fd_ < 0) return;
  // Closed first, so Connected() is already false inside OnDisconnected.
  Close();
  if (OnDisconnected) OnDisconnected();
}

// ---------------------------------------------------------------- server

TLocalServer::TLocalServer(QObject* parent) : QObject(parent) {}

TLocalServer::~TLocalServer() { Close(); }

bool TLocalServer::Listen(const QString& name) {
  if (Fd_ >= 0) return true;
  Error_.clear();
  const QString path = LocalSocketPath(name);
  const QByteArray target = QFile::encodeName(path);
  sockaddr_un address;
  if (!MakeAddress(target, address)) {
    Error_ = QStringLiteral("listen %1: the name is too long").arg(path);
    return false;
  }
  QFile::remove(path);
  // The socket is made in a folder of its own, given the user's permissions
  // and then moved to its name, so nobody else can connect in between.
  QByteArray folder = target + "XXXXXX";
  // mkdtemp replaces the X's in folder itself and makes the folder accessible to its owner only.
  // It lies beside the target, so the rename below stays within one file system.
  if (!::mkdtemp(folder.data())) {
    Error_ = ErrnoText("listen", path);
    return false;
  }
  const QByteArray made = folder + "/s";
  // This path is 8 bytes longer than the target, so it is checked too: with 107 bytes allowed, a
  // target of 100 passes the first check and fails here.
  if (!MakeAddress(made, address)) {
    ::rmdir(folder.constData());
    Error_ = QStringLiteral("listen %1: the name is too long").arg(path);
    return false;
  }
  const int fd = NewSocket();
  // Each step runs only if the one before succeeded, so errno still belongs to the failed one.
  // Listening starts before the rename, so the socket already takes connections when its name
  // appears.
  bool ok = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ok = ok && ::chmod(made.constData(), S_IRWXU) == 0;
  ok = ok && ::listen(fd, SOMAXCONN) == 0;
  ok = ok && ::rename(made.constData(), target.constData()) == 0;
  // Must come before the clean-up calls, which can overwrite errno. After a successful rename the
  // unlink finds nothing to remove.
  if (!ok) Error_ = ErrnoText("listen", path);
  ::unlink(made.constData());
  ::rmdir(folder.constData());
  if (!ok) {
    if (fd >= 0) ::close(fd);
    return false;
  }
  Fd_ = fd;
  FullName_ = path;
  Notifier_ = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
  connect(Notifier_, &QSocketNotifier::activated, this, &TLocalServer::Accept);
  return true;
}

void TLocalServer::Close() {
  if (Fd_ < 0) return;
  delete Notifier_;
  Notifier_ = nullptr;
  ::close(Fd_);
  Fd_ = -1;
  QFile::remove(FullName_);
  FullName_.clear();
}

void TLocalServer::Accept() {
  // OnConnection may close or delete the server, so both are tested before the next accept.
  const QPointer<TLocalServer> self(this);
  while (self && Fd_ >= 0) {
    const int fd = ::accept4(Fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
      if (errno == EINTR) continue;
      return;  // none waiting (or a connection that broke before it was taken)
    }
    auto* connection = new TLocalConnection(fd, this);
    if (OnConnection)
      OnConnection(connection);
    else
      delete connection;
  }
}

// ---------------------------------------------------------------- send

TLocalSendResult SendToLocalSocket(const QString& name, const QByteArray& bytes, int timeoutMs) {
  sockaddr_un address;
  if (!MakeAddress(QFile::encodeName(LocalSocketPath(name)), address)) return TLocalSendResult::Failed;
  const TFdCloser socket{NewSocket()};
  if (socket.Fd < 0) return TLocalSendResult::Failed;
  QElapsedTimer clock;
  clock.start();
  // A listener whose queue is full answers "try again".
  for (;;) {
    if (::connect(socket.Fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) break;
    if (errno == EINTR) continue;
    // A missing socket file gives another error and so ends as Failed, not Refused.
    if (errno == ECONNREFUSED) return TLocalSendResult::Refused;
    if (errno == EINPROGRESS) {
      int error = 0;
      socklen_t length = sizeof error;
      if (!WaitWritable(socket.Fd, clock, timeoutMs) ||
          ::getsockopt(socket.Fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0)
        return error == ECONNREFUSED ? TLocalSendResult::Refused : TLocalSendResult::Failed;
      break;
    }
    // A full queue is tried again every 5 ms until timeoutMs has passed.
    if (errno != EAGAIN || clock.elapsed() >= timeoutMs) return TLocalSendResult::Failed;
    QThread::msleep(5);
  }
  // Writing gets a time allowance of its own: with 1000 ms, connecting and writing together can
  // wait about 2000.
  clock.restart();
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::send(socket.Fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
    if (n > 0) {
      done += qsizetype(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!WaitWritable(socket.Fd, clock, timeoutMs)) return TLocalSendResult::Failed;
    } else {
      return TLocalSendResult::Failed;
    }
  }
  // The system has taken all bytes; whether the peer has read them is not known.
  return TLocalSendResult::Sent;
}
