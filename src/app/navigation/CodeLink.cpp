/*
 * Passes a stock code between running copies through one local socket per link in a shared folder.
 * Going out, a code is encoded, checked by decoding it again and offered to the other sockets in
 * the folder. Coming in, Accept sets the handlers of a connection, Received gathers its line, and
 * DecodeLinkMessage and CodeExists decide between OnCode and OnRefused. Sending works without
 * Listen, but only a listening copy can be reached.
 */
#include "app/navigation/CodeLink.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "app/program/LocalSockets.h"
#include "components/ErrorReport.h"

namespace {
constexpr char Magic[] = "RUVELO-CD1 ";
// sizeof counts the closing zero byte, which is not part of the message.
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

// Links copy the folder when they are made, so a change reaches only those made later.
void SetCodeLinkFolder(const QString& folder) { FolderSetting() = folder; }

QByteArray EncodeLinkMessage(const QString& code) { return QByteArray(Magic) + code.toLatin1() + '\n'; }

// The outer form is checked before the content. "RUVELO-CD1 1234" with a newline gives "1234";
// without the newline, or with a code of 11 characters, it is refused.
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
  if (Server) Server->Close();  // the socket goes with the copy
}

bool TCodeLink::Listen() {
  // Once a server exists the call only reports its state, so a second Listen does not replace the
  // socket.
  if (Server) return Server->Listening();
  // Only the user may enter the folder.
  QDir().mkpath(Folder_);
  QFile::setPermissions(Folder_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  Server = new TLocalServer(this);
  // The process id tells copies apart, the object's address two links within one process.
  const QString name = Folder_ + u'/' + SocketPrefix + QString::number(QCoreApplication::applicationPid()) + u'-' +
                       QString::number(reinterpret_cast<quintptr>(this), 16);
  if (!Server->Listen(name)) {
    WriteErrorLog(QStringLiteral("TMainF.CodeLink: %1").arg(Server->ErrorText()));
    delete Server;
    // Back to null, so ServerName answers empty and Listen can be tried again.
    Server = nullptr;
    return false;
  }
  Server->OnConnection = [this](TLocalConnection* socket) { Accept(socket); };
  return true;
}

bool TCodeLink::Listening() const { return Server && Server->Listening(); }
QString TCodeLink::ServerName() const { return Server ? Server->FullName() : QString(); }

int TCodeLink::SendCodeToOthers(const QString& code) {
  const QByteArray message = EncodeLinkMessage(code);
  // Applies the receiver's rules before sending: an empty code or one longer than 10 characters
  // goes to nobody.
  if (DecodeLinkMessage(message).isEmpty()) return 0;
  const QString own = ServerName();
  int sent = 0;
  // QDir lists Unix sockets as system files, so Files alone would not find them.
  const QStringList names = QDir(Folder_).entryList({SocketPrefix + u'*'}, QDir::System | QDir::Files);
  for (const QString& entry : names) {
    const QString name = Folder_ + u'/' + entry;
    if (name == own) continue;
    const TLocalSendResult result = SendToLocalSocket(name, message, WaitMs);
    // A copy that ended without removing its socket.
    if (result == TLocalSendResult::Refused) QFile::remove(name);
    if (result == TLocalSendResult::Sent) ++sent;
  }
  return sent;
}

void TCodeLink::Accept(TLocalConnection* socket) {
  socket->OnReadyRead = [this, socket] { Received(socket); };
  // A sender that leaves without ending its line is refused too.
  socket->OnDisconnected = [this, socket] {
    if (!socket->property("LinkBuffer").toByteArray().isEmpty()) Received(socket, true);
    socket->deleteLater();
  };
  // Data that came in before the handlers were set is picked up here.
  if (socket->BytesAvailable() > 0) Received(socket);
}

void TCodeLink::Received(TLocalConnection* socket, bool ended) {
  // One line, read to at most the message limit.
  QByteArray buffer = socket->property("LinkBuffer").toByteArray();
  // Reads at most one byte past the limit: with 24 bytes held, up to 1001 more. That extra byte is
  // what shows a message to be oversized.
  buffer += socket->Read(MaxLinkMessage + 1 - buffer.size());
  const bool complete = buffer.contains('\n');
  if (!complete && !ended && buffer.size() <= MaxLinkMessage) {
    socket->setProperty("LinkBuffer", buffer);
    return;
  }
  // Emptied before Abort, so the disconnect handler finds nothing left and does not handle the
  // message twice.
  socket->setProperty("LinkBuffer", QByteArray());
  // After a disconnect the handler in Accept deletes the socket itself.
  if (!ended) {
    socket->Abort();
    socket->deleteLater();
  }
  // Whatever follows the first newline is dropped: a connection carries one code.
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
