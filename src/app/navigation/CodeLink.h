#pragma once
// The code link between running copies: a copy that makes a stock the chart
// window's new stock tells the other copies of the same user, whose chart
// pages follow.
//
// Each copy listens on its own local socket in a folder of the user's
// runtime folder that only the user may enter; the socket itself accepts
// only the user. A message is one line, "RUVELO-CD1 " and the code, read to
// at most MaxLinkMessage bytes. Only a plausible code (1 to 10 letters,
// digits or ". ^ = _ -") that the stock master holds is passed on; anything
// else is dropped and logged.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>

class TLocalConnection;
class TLocalServer;

inline constexpr int MaxLinkMessage = 1024;

QByteArray EncodeLinkMessage(const QString& code);
// The code of a message; empty with Why set when it is refused.
QString DecodeLinkMessage(const QByteArray& message, QString* why = nullptr);

// The folder of the copies' sockets when a link is made without one (empty:
// the user's runtime folder); a test keeps its copies apart with its own.
void SetCodeLinkFolder(const QString& folder);

class TCodeLink : public QObject {
  Q_OBJECT
 public:
  // Folder: where the copies' sockets live; empty for the default in the
  // user's runtime folder.
  explicit TCodeLink(const QString& folder = {}, QObject* parent = nullptr);
  ~TCodeLink() override;

  // Starts listening; false (and logged) when the socket cannot be made.
  bool Listen();
  bool Listening() const;
  QString ServerName() const;
  const QString& Folder() const { return Folder_; }

  // Sends Code to every other listening copy; answers how many took it.
  int SendCodeToOthers(const QString& code);

  // Whether the stock master holds a code (a received code must).
  std::function<bool(const QString&)> CodeExists;
  // A received, checked code.
  std::function<void(const QString&)> OnCode;
  // A refused message (the log by default).
  std::function<void(const QString&)> OnRefused;

 private:
  void Accept(TLocalConnection* socket);
  // Ended: the sender has gone; what it left is all there is.
  void Received(TLocalConnection* socket, bool ended = false);

  QString Folder_;
  TLocalServer* Server = nullptr;
};
