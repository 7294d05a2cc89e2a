#pragma once
// The one HTTP/1.1 test server of every test that talks to the network: it
// listens on 127.0.0.1 (a free port), plain or over TLS with the self-signed
// certificate of tests/common/data, and answers each path with a handler the
// test registers. Every connection has its own thread; every wait is bounded
// and ends when the server stops or the client goes away, so a handler that
// sends forever still lets the test finish.

#include <QByteArray>
#include <QList>
#include <QString>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct TRecordedRequest {
  QByteArray Method;
  QByteArray Target;  // as sent, with the query
  QByteArray Path;    // the target without the query
  QByteArray Body;
  QList<QByteArray> Headers;
  bool Tls = false;  // a plain server saw the client open with a TLS handshake

  // The value of the named header (any letter case), "<none>" when absent.
  QByteArray Header(const QByteArray& name) const;
};

class TLoopbackServer {
 public:
  // One accepted request, as its handler sees it.
  class TExchange {
   public:
    virtual ~TExchange() = default;
    virtual const TRecordedRequest& Request() const = 0;
    // Sends all of Data; false when the client is gone or the server stops.
    virtual bool Send(const QByteArray& data) = 0;
    // Sleeps Ms; false (early) when the client hung up or the server stops.
    virtual bool Wait(int ms) = 0;
    bool SendAnswer(int status, const QByteArray& body, const QByteArray& extraHeaders = {}) {
      return Send(Answer(status, body, extraHeaders));
    }
  };
  using THandler = std::function<void(TExchange&)>;

  enum class TTransport { Plain, Tls };

  explicit TLoopbackServer(TTransport transport = TTransport::Plain);
  ~TLoopbackServer();
  TLoopbackServer(const TLoopbackServer&) = delete;
  TLoopbackServer& operator=(const TLoopbackServer&) = delete;

  // The handler of one path (the target without its query), of every path
  // starting with Prefix, and of all others (a 404 page unless set). Exact
  // paths win over prefixes, longer prefixes over shorter ones.
  void On(const QByteArray& path, THandler handler);
  void OnPrefix(const QByteArray& prefix, THandler handler);
  void OnOther(THandler handler);

  // "http://127.0.0.1:<port><path>"; the scheme follows the transport unless given.
  QString Url(const QString& path, const char* scheme = nullptr) const;
  int Port() const { return Port_; }

  // Waits until every connection accepted so far has been served (its
  // handler returned, or its TLS handshake failed); false after Ms.
  bool Settle(int ms = 5000) const;

  std::vector<TRecordedRequest> Requests() const;
  int Connections() const { return Connections_.load(); }
  // TLS transport: the OpenSSL reason code of each failed handshake
  // (e.g. SSL_R_TLSV1_ALERT_UNKNOWN_CA when the client refused the certificate).
  std::vector<int> TlsHandshakeFailures() const;

  // A whole answer with Content-Length and "Connection: close".
  static QByteArray Answer(int status, const QByteArray& body, const QByteArray& extraHeaders = {});
  // A handler that sends one fixed answer.
  static THandler Fixed(int status, const QByteArray& body, const QByteArray& extraHeaders = {});
  // A handler that sends Head (status line and headers as given, ending in an
  // empty line) and then BodyBytes bytes of filler ('x'), endless when
  // BodyBytes < 0, in pieces of PieceBytes with IntervalMs between pieces. It
  // ends when everything is sent, the client is gone or the server stops.
  // Stream(head, -1) is an endless body; Stream(head, n, 1, 500) a one-byte drip.
  static THandler Stream(const QByteArray& head, qint64 bodyBytes, int pieceBytes = 64 * 1024, int intervalMs = 0);

 private:
  class TConnection;
  void AcceptLoop();
  void Serve(int fd);
  THandler HandlerFor(const QByteArray& path) const;

  TTransport Transport_;
  int Listen_ = -1;
  int Port_ = 0;
  void* TlsContext_ = nullptr;  // SSL_CTX, kept out of this header
  std::atomic<bool> Stop_{false};
  std::atomic<int> Connections_{0};
  std::atomic<int> Active_{0};
  std::thread Acceptor_;
  mutable std::mutex Mutex_;
  std::vector<std::thread> Workers_;
  std::vector<TRecordedRequest> Requests_;
  std::vector<int> TlsFailures_;
  std::map<QByteArray, THandler> Exact_;
  std::map<QByteArray, THandler> Prefixes_;
  THandler Other_;
};
