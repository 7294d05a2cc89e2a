#pragma once
// Local stream sockets (Unix domain) on the event loop: what the code link
// between running copies and the companion reader's exit notice need, on the
// system's own calls. A network library would map itself and the name,
// proxy and Kerberos libraries it stands on into every start for two
// sockets in a folder.
//
// A name that is not a path lies in the temporary folder (QDir::tempPath()),
// where a Qt local socket of that name looks for it; a path is used as it is.
// A listening socket accepts only the user: it is made in a folder of its
// own, given the user's permissions and then moved to its name.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>

class QSocketNotifier;

// The path of the socket named Name.
QString LocalSocketPath(const QString& name);

// One connection, accepted by a TLocalServer. What arrives is kept until it
// is read; what is written goes out as the peer takes it.
class TLocalConnection : public QObject {
  Q_OBJECT
 public:
  TLocalConnection(int fd, QObject* parent);
  ~TLocalConnection() override;
  TLocalConnection(const TLocalConnection&) = delete;
  TLocalConnection& operator=(const TLocalConnection&) = delete;

  bool Connected() const { return Fd_ >= 0; }
  qsizetype BytesAvailable() const { return In_.size(); }
  // At most Max bytes of what arrived.
  QByteArray Read(qsizetype max);
  void Write(const QByteArray& bytes);
  // Closes at once; what was not sent is dropped. No OnDisconnected follows.
  void Abort();

  // New bytes arrived.
  std::function<void()> OnReadyRead;
  // The peer closed (or the connection broke), after the last OnReadyRead.
  std::function<void()> OnDisconnected;

 private:
  void Readable();
  void Flush();
  void Close();

  int Fd_ = -1;
  QByteArray In_, Out_;
  QSocketNotifier* ReadNotifier_ = nullptr;
  QSocketNotifier* WriteNotifier_ = nullptr;
};

class TLocalServer : public QObject {
  Q_OBJECT
 public:
  explicit TLocalServer(QObject* parent = nullptr);
  ~TLocalServer() override;  // closes
  TLocalServer(const TLocalServer&) = delete;
  TLocalServer& operator=(const TLocalServer&) = delete;

  // Listens on Name (a socket file left there is replaced); false with
  // ErrorText when the socket cannot be made.
  bool Listen(const QString& name);
  bool Listening() const { return Fd_ >= 0; }
  // The socket's path while it listens.
  const QString& FullName() const { return FullName_; }
  const QString& ErrorText() const { return Error_; }
  // Stops listening and removes the socket file.
  void Close();

  // A new connection, a child of the server until the handler reparents or
  // deletes it.
  std::function<void(TLocalConnection*)> OnConnection;

 private:
  void Accept();

  int Fd_ = -1;
  QString FullName_, Error_;
  QSocketNotifier* Notifier_ = nullptr;
};

enum class TLocalSendResult { Sent, Refused, Failed };

// Connects to the socket Name, writes Bytes and closes, each step waiting at
// most TimeoutMs. Refused: nobody listens on a socket file that is there (a
// copy that ended without removing it).
TLocalSendResult SendToLocalSocket(const QString& name, const QByteArray& bytes, int timeoutMs);
