#include "app/navigation/CodeLink.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include "components/ErrorReport.h"

namespace {
constexpr char Magic[] = "RUVELO-CD1 ";
constexpr int MagicLen = sizeof(Magic) - 1;
constexpr int MaxCodeLen = 10;
constexpr int WaitMs = 200;
const QLatin1String SocketPrefix("copy-");

bool CodeChar(QChar c) {
  const char16_t u = c.unicode();
  return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || u == u'.' || u == u'^' ||
         u == u'=' || u == u'_' || u == u'-';
}

QString& FolderSetting() {
  static QString folder;
  return folder;
}

QString DefaultFolder() {
  if (!FolderSetting().isEmpty()) return FolderSetting();
  QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (base.isEmpty()) base = QDir::tempPath();
  return base + QStringLiteral("/ruvelo-link");
}
}  // namespace

void SetCodeLinkFolder(const QString& folder) { FolderSetting() = folder; }

QByteArray EncodeLinkMessage(const QString& code) { return QByteArray(Magic) + code.toLatin1() + '\n'; }

QString DecodeLinkMessage(const QByteArray& message, QString* why) {
  auto refuse = [&](const char* reason) {
    if (why) *why = QString::fromLatin1(reason);
    return QString();
  };
  if (message.size() > MaxLinkMessage) return refuse("oversized");
  if (!message.startsWith(Magic)) return refuse("foreign");
  QByteArray body = message.mid(MagicLen);
  if (!body.endsWith('\n')) return refuse("unterminated");
  body.chop(1);
  if (body.isEmpty() || body.size() > MaxCodeLen) return refuse("no plausible code");
  const QString code = QString::fromLatin1(body);
  for (QChar c : code)
    if (!CodeChar(c)) return refuse("no plausible code");
  return code;
}

TCodeLink::TCodeLink(const QString& folder, QObject* parent)
    : QObject(parent), Folder_(folder.isEmpty() ? DefaultFolder() : folder) {
  OnRefused = [](const QString& text) { WriteErrorLog(text); };
}

TCodeLink::~TCodeLink() {
  if (Server) {
    const QString name = Server->fullServerName();
    Server->close();
    QFile::remove(name);
  }
}

bool TCodeLink::Listen() {
  if (Server) return Server->isListening();
  // Only the user may enter the folder.
  QDir().mkpath(Folder_);
  QFile::setPermissions(Folder_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  Server = new QLocalServer(this);
  Server->setSocketOptions(QLocalServer::UserAccessOption);
  Server->setMaxPendingConnections(8);
  const QString name = Folder_ + u'/' + SocketPrefix + QString::number(QCoreApplication::applicationPid()) + u'-' +
                       QString::number(reinterpret_cast<quintptr>(this), 16);
  QLocalServer::removeServer(name);
  if (!Server->listen(name)) {
    WriteErrorLog(QStringLiteral("TMainF.CodeLink: %1").arg(Server->errorString()));
    delete Server;
    Server = nullptr;
    return false;
  }
  connect(Server, &QLocalServer::newConnection, this, &TCodeLink::Accept);
  return true;
}

bool TCodeLink::Listening() const { return Server && Server->isListening(); }
QString TCodeLink::ServerName() const { return Server ? Server->fullServerName() : QString(); }

int TCodeLink::SendCodeToOthers(const QString& code) {
  const QByteArray message = EncodeLinkMessage(code);
  if (DecodeLinkMessage(message).isEmpty()) return 0;
  const QString own = ServerName();
  int sent = 0;
  const QStringList names = QDir(Folder_).entryList({SocketPrefix + u'*'}, QDir::System | QDir::Files);
  for (const QString& entry : names) {
    const QString name = Folder_ + u'/' + entry;
    if (name == own) continue;
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(WaitMs)) {
      // A copy that ended without removing its socket.
      if (socket.error() == QLocalSocket::ConnectionRefusedError) QFile::remove(name);
      continue;
    }
    socket.write(message);
    if (socket.waitForBytesWritten(WaitMs)) ++sent;
    socket.disconnectFromServer();
  }
  return sent;
}

void TCodeLink::Accept() {
  while (QLocalSocket* socket = Server->nextPendingConnection()) {
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Received(socket); });
    // A sender that leaves without ending its line is refused too.
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
      if (!socket->property("LinkBuffer").toByteArray().isEmpty()) Received(socket, true);
      socket->deleteLater();
    });
    if (socket->bytesAvailable() > 0) Received(socket);
  }
}

void TCodeLink::Received(QLocalSocket* socket, bool ended) {
  // One line, read to at most the message limit.
  QByteArray buffer = socket->property("LinkBuffer").toByteArray();
  buffer += socket->read(MaxLinkMessage + 1 - buffer.size());
  const bool complete = buffer.contains('\n');
  if (!complete && !ended && buffer.size() <= MaxLinkMessage) {
    socket->setProperty("LinkBuffer", buffer);
    return;
  }
  socket->setProperty("LinkBuffer", QByteArray());
  if (!ended) socket->abort();
  if (complete) buffer.truncate(buffer.indexOf('\n') + 1);
  QString why;
  QString code = DecodeLinkMessage(buffer, &why);
  if (!code.isEmpty() && CodeExists && !CodeExists(code)) {
    why = QStringLiteral("unknown code");
    code.clear();
  }
  if (code.isEmpty()) {
    if (OnRefused) OnRefused(QStringLiteral("TMainF.CodeLink: a message was dropped (%1)").arg(why));
    return;
  }
  if (OnCode) OnCode(code);
}
