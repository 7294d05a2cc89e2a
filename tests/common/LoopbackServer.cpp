/*
 * Accepts loopback connections on one thread and serves each on a worker thread of its own, which
 * reads one request, records it and runs the handler chosen by path. Mutex_ guards the handlers,
 * the workers and the recorded results, while Stop_ and the counters are atomic. Handlers run
 * without the lock, so a slow one does not hold up the others. Destruction raises Stop_, which the
 * waits in a connection check between short polls.
 */
#include "common/LoopbackServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

QByteArray TRecordedRequest::Header(const QByteArray& name) const {
  for (const QByteArray& line : Headers) {
    const qsizetype colon = line.indexOf(':');
    if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
      return line.mid(colon + 1).trimmed();
  }
  return "<none>";
}

// One client socket, plain or TLS, non-blocking: every read and write waits
// in short polls so that a stop of the server or a vanished client ends it.
class TLoopbackServer::TConnection : public TLoopbackServer::TExchange {
 public:
  // Takes ownership of the socket and of the TLS object, if there is one. Stop_ refers to the
  // server's own flag, so a connection must not outlive the server; the server's destructor joins
  // the workers for that reason.
  TConnection(int fd, SSL* ssl, const std::atomic<bool>& stop) : Fd_(fd), Ssl_(ssl), Stop_(stop) {
    fcntl(Fd_, F_SETFL, fcntl(Fd_, F_GETFL) | O_NONBLOCK);
  }
  ~TConnection() override {
    if (Ssl_) {
      SSL_shutdown(Ssl_);
      SSL_free(Ssl_);
    }
    close(Fd_);
  }

  const TRecordedRequest& Request() const override { return Request_; }

  bool Send(const QByteArray& data) override {
    qsizetype sent = 0;
    while (sent < data.size()) {
      if (Stop_) return false;
      const size_t want = static_cast<size_t>(data.size() - sent);
      if (Ssl_) {
        // One call gets at most 1 MiB, which keeps the length within int. The call may take less
        // than offered, so the position moves on by n only.
        const int n = SSL_write(Ssl_, data.constData() + sent, static_cast<int>(std::min<size_t>(want, 1 << 20)));
        if (n > 0) {
          sent += n;
          continue;
        }
        const int err = SSL_get_error(Ssl_, n);
        if (err != SSL_ERROR_WANT_WRITE && err != SSL_ERROR_WANT_READ) return false;
        // TLS may have to read before it can go on writing, so the poll waits for the direction
        // that OpenSSL asks for.
        Poll(err == SSL_ERROR_WANT_WRITE ? POLLOUT : POLLIN, 10);
      } else {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; SIGPIPE would
        // end the whole test program.
        const ssize_t n = send(Fd_, data.constData() + sent, want, MSG_NOSIGNAL);
        if (n > 0) {
          sent += n;
          continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return false;
        Poll(POLLOUT, 10);
      }
    }
    return true;
  }

  bool Wait(int ms) override {
    // Time is counted in steps of 10 ms, so a wait of 25 ms takes three steps, about 30 ms.
    for (int waited = 0; waited < ms && !Stop_; waited += 10) {
      if (Poll(POLLIN, 10) & (POLLIN | POLLHUP | POLLERR)) {
        char c;
        // Peeking leaves the byte in the socket. A result of 0 means that the client has closed
        // its side.
        const ssize_t n = recv(Fd_, &c, 1, MSG_PEEK);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) return false;  // client gone
        // Bytes the client sent after its request: nothing to read here, so
        // sleep the step instead of polling a readable socket in a loop.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
    return !Stop_;
  }

  // Reads what arrives within about Ms; 0 when nothing came, < 0 when the client is gone.
  qsizetype ReadSome(char* buf, int size, int ms) {
    // The comparison includes ms itself, so even a wait of 0 tries to read once.
    for (int waited = 0; waited <= ms && !Stop_; waited += 10) {
      if (Ssl_) {
        const int n = SSL_read(Ssl_, buf, size);
        if (n > 0) return n;
        const int err = SSL_get_error(Ssl_, n);
        if (err != SSL_ERROR_WANT_READ && err != SSL_ERROR_WANT_WRITE) return -1;
        Poll(err == SSL_ERROR_WANT_WRITE ? POLLOUT : POLLIN, 10);
      } else {
        const ssize_t n = recv(Fd_, buf, static_cast<size_t>(size), 0);
        if (n > 0) return n;
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) return -1;
        Poll(POLLIN, 10);
      }
    }
    return 0;
  }

  // Reads one request: false when none arrived within 5 s. A plain server
  // that receives a TLS handshake records it and reads no further.
  bool ReadRequest() {
    TRecordedRequest& req = Request_;
    QByteArray in;
    qsizetype headerEnd = -1;
    char buf[4096];
    for (int i = 0; i < 50 && headerEnd < 0; ++i) {
      const qsizetype n = ReadSome(buf, sizeof buf, 100);
      if (n < 0) return false;
      in.append(buf, n);
      if (!Ssl_ && !in.isEmpty() && static_cast<unsigned char>(in[0]) == 0x16) {
        req.Tls = true;
        return true;
      }
      headerEnd = in.indexOf("\r\n\r\n");
    }
    if (headerEnd < 0) return false;
    // Splitting at the line feed leaves a carriage return at the end of each line, which the
    // trimming removes.
    QList<QByteArray> lines = in.left(headerEnd).split('\n');
    const QList<QByteArray> first = lines.takeFirst().trimmed().split(' ');
    req.Method = first.value(0);
    req.Target = first.value(1);
    // For "/a?b=1" the path becomes "/a", and Target keeps the whole text.
    const qsizetype query = req.Target.indexOf('?');
    req.Path = query >= 0 ? req.Target.left(query) : req.Target;
    for (const QByteArray& l : lines) req.Headers.append(l.trimmed());
    // Body bytes may have arrived together with the headers, so those after the four bytes of the
    // blank line are kept.
    req.Body = in.mid(headerEnd + 4);
    const qsizetype length = req.Header("Content-Length").toLongLong();
    for (int i = 0; i < 50 && req.Body.size() < length; ++i) {
      const qsizetype n = ReadSome(buf, sizeof buf, 100);
      // A client that leaves in the middle of the body still counts as a request, recorded with
      // the part that arrived.
      if (n < 0) break;
      req.Body.append(buf, n);
    }
    return true;
  }

 private:
  // Gives 0 on a time-out or an error. The read and write loops ignore the result and simply try
  // again; Wait alone looks at it.
  short Poll(short events, int ms) {
    pollfd p{Fd_, events, 0};
    return poll(&p, 1, ms) > 0 ? p.revents : 0;
  }

  int Fd_;
  SSL* Ssl_;
  const std::atomic<bool>& Stop_;
  TRecordedRequest Request_;
};

TLoopbackServer::TLoopbackServer(TTransport transport) : Transport_(transport) {
  if (Transport_ == TTransport::Tls) {
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    if (!ctx ||
        SSL_CTX_use_certificate_file(ctx, RUVELO_COMMON_TEST_DATA "/selfsigned_cert.pem", SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_use_PrivateKey_file(ctx, RUVELO_COMMON_TEST_DATA "/selfsigned_key.pem", SSL_FILETYPE_PEM) != 1) {
      // The destructor does not run when a constructor throws, so what was made so far is released
      // by hand here and below. SSL_CTX_free accepts null.
      SSL_CTX_free(ctx);
      throw std::runtime_error("test server has no certificate");
    }
    SSL_CTX_set_mode(ctx, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    TlsContext_ = ctx;
  }
  Listen_ = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port, which getsockname reads back below.
  addr.sin_port = 0;
  if (bind(Listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(Listen_, 32) != 0) {
    close(Listen_);
    SSL_CTX_free(static_cast<SSL_CTX*>(TlsContext_));
    throw std::runtime_error("test server cannot listen");
  }
  socklen_t len = sizeof addr;
  getsockname(Listen_, reinterpret_cast<sockaddr*>(&addr), &len);
  Port_ = ntohs(addr.sin_port);
  // Started last, when the socket listens and every member is built, including the mutex and the
  // maps declared after the thread.
  Acceptor_ = std::thread([this] { AcceptLoop(); });
}

TLoopbackServer::~TLoopbackServer() {
  Stop_ = true;
  Acceptor_.join();
  // No worker is added once the acceptor has ended. Join them without the
  // lock: a worker that has just read its request takes it to record it.
  std::vector<std::thread> workers;
  {
    std::lock_guard lock(Mutex_);
    workers.swap(Workers_);
  }
  for (std::thread& t : workers) t.join();
  // The socket and the TLS context go only after the joins, since the acceptor polls the one and
  // the workers use the other.
  close(Listen_);
  SSL_CTX_free(static_cast<SSL_CTX*>(TlsContext_));
}

// Registering the same path again replaces its handler.
void TLoopbackServer::On(const QByteArray& path, THandler handler) {
  std::lock_guard lock(Mutex_);
  Exact_[path] = std::move(handler);
}

void TLoopbackServer::OnPrefix(const QByteArray& prefix, THandler handler) {
  std::lock_guard lock(Mutex_);
  Prefixes_[prefix] = std::move(handler);
}

void TLoopbackServer::OnOther(THandler handler) {
  std::lock_guard lock(Mutex_);
  Other_ = std::move(handler);
}

QString TLoopbackServer::Url(const QString& path, const char* scheme) const {
  if (!scheme) scheme = Transport_ == TTransport::Tls ? "https" : "http";
  return QStringLiteral("%1://127.0.0.1:%2%3").arg(QLatin1String(scheme)).arg(Port_).arg(path);
}

bool TLoopbackServer::Settle(int ms) const {
  // Active_ rises when a connection is accepted. One still waiting in the listen queue is not
  // counted.
  for (int waited = 0; Active_ > 0; waited += 5) {
    if (waited >= ms) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

std::vector<TRecordedRequest> TLoopbackServer::Requests() const {
  std::lock_guard lock(Mutex_);
  return Requests_;
}

std::vector<int> TLoopbackServer::TlsHandshakeFailures() const {
  std::lock_guard lock(Mutex_);
  return TlsFailures_;
}

// The extra headers go directly before the blank line, so each of them must bring its own "\r\n".
// A status outside the table gets the reason "Status".
QByteArray TLoopbackServer::Answer(int status, const QByteArray& body, const QByteArray& extraHeaders) {
  static const std::map<int, const char*> reasons = {
      {200, "OK"}, {302, "Found"}, {404, "Not Found"}, {410, "Gone"}, {500, "Internal Server Error"}};
  const auto it = reasons.find(status);
  return "HTTP/1.1 " + QByteArray::number(status) + ' ' + (it != reasons.end() ? it->second : "Status") +
         "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n" + extraHeaders +
         "\r\n" + body;
}

TLoopbackServer::THandler TLoopbackServer::Fixed(int status, const QByteArray& body, const QByteArray& extraHeaders) {
  return [answer = Answer(status, body, extraHeaders)](TExchange& ex) { ex.Send(answer); };
}

TLoopbackServer::THandler TLoopbackServer::Stream(const QByteArray& head, qint64 bodyBytes, int pieceBytes,
                                                  int intervalMs) {
  return [=](TExchange& ex) {
    if (!ex.Send(head)) return;
    const QByteArray piece(pieceBytes, 'x');
    // The last piece is cut to fit: 150000 bytes in pieces of 65536 go out as 65536, 65536 and
    // 18928. The interval also passes before the first piece. A piece size of 0 would never move
    // the count on.
    for (qint64 sent = 0; bodyBytes < 0 || sent < bodyBytes; sent += pieceBytes) {
      if (intervalMs > 0 && !ex.Wait(intervalMs)) return;
      const qint64 left = bodyBytes < 0 ? pieceBytes : std::min<qint64>(pieceBytes, bodyBytes - sent);
      if (!ex.Send(left == pieceBytes ? piece : piece.left(left))) return;
    }
  };
}

// Returns a copy, so the caller can run the handler after the lock is released, even if the test
// replaces it meanwhile.
TLoopbackServer::THandler TLoopbackServer::HandlerFor(const QByteArray& path) const {
  std::lock_guard lock(Mutex_);
  if (const auto it = Exact_.find(path); it != Exact_.end()) return it->second;
  const THandler* best = nullptr;
  // Starting at -1 lets an empty prefix match too. With "/a/" and "/a/b/" registered, "/a/b/c"
  // gets the handler of the second.
  qsizetype bestLength = -1;
  for (const auto& [prefix, handler] : Prefixes_) {
    if (path.startsWith(prefix) && prefix.size() > bestLength) {
      best = &handler;
      bestLength = prefix.size();
    }
  }
  if (best) return *best;
  if (Other_) return Other_;
  return Fixed(404, "404 Not Found");
}

void TLoopbackServer::AcceptLoop() {
  while (!Stop_) {
    pollfd p{Listen_, POLLIN, 0};
    if (poll(&p, 1, 20) <= 0) continue;
    const int fd = accept(Listen_, nullptr, nullptr);
    if (fd < 0) continue;
    ++Connections_;
    // Counted before the worker starts, so Settle cannot see zero between the accept and the start
    // of the thread.
    ++Active_;
    std::lock_guard lock(Mutex_);
    Workers_.emplace_back([this, fd] {
      Serve(fd);
      --Active_;
    });
  }
}

void TLoopbackServer::Serve(int fd) {
  SSL* ssl = nullptr;
  if (TlsContext_) {
    // The handshake blocks, bounded by a receive time-out; a client under
    // sanitizers on a loaded machine can take seconds to answer.
    timeval tv{60, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ssl = SSL_new(static_cast<SSL_CTX*>(TlsContext_));
    SSL_set_fd(ssl, fd);
    // Empties this thread's error queue, so that the reason read after a failure belongs to this
    // handshake.
    ERR_clear_error();
    if (SSL_accept(ssl) <= 0) {
      const unsigned long err = ERR_get_error();
      {
        std::lock_guard lock(Mutex_);
        TlsFailures_.push_back(ERR_GET_REASON(err));
      }
      // No TConnection owns the socket yet, so this path frees both itself; from the next step on
      // its destructor does.
      SSL_free(ssl);
      close(fd);
      return;
    }
  }
  TConnection conn(fd, ssl, Stop_);
  if (!conn.ReadRequest()) return;
  {
    std::lock_guard lock(Mutex_);
    // Recorded before the handler runs, so a test that has its answer also finds the request in
    // Requests().
    Requests_.push_back(conn.Request());
  }
  if (conn.Request().Tls) return;
  HandlerFor(conn.Request().Path)(conn);
}
