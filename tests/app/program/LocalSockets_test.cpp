// The program's local sockets against Qt's own local socket as the peer: the
// place of a name, the user-only socket file, both directions and the end of
// a connection; the one-shot send's answers.

#include "app/program/LocalSockets.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>

namespace {

TEST(LocalSockets, AConnectionBothWaysWithAQtPeer) {
  // The process id keeps test runs at the same time from meeting on one socket name.
  const QString name = QStringLiteral("ruvelo-local-test-%1").arg(QCoreApplication::applicationPid());
  TLocalServer server;
  QPointer<TLocalConnection> connection;
  QByteArray got;
  bool ended = false;
  // Set before Listen, so the first connection already finds its handler.
  server.OnConnection = [&](TLocalConnection* c) {
    connection = c;
    c->OnReadyRead = [&, c] { got += c->Read(1024); };
    c->OnDisconnected = [&] { ended = true; };
  };
  ASSERT_TRUE(server.Listen(name)) << server.ErrorText().toStdString();
  EXPECT_EQ(server.FullName(), QDir::cleanPath(QDir::tempPath()) + u'/' + name) << "where Qt looks for the name";
  // The mask keeps only the read and write bits of group and others; none of them may be set,
  // whatever the owner has.
  EXPECT_EQ(QFileInfo(server.FullName()).permissions() &
                (QFileDevice::WriteGroup | QFileDevice::WriteOther | QFileDevice::ReadGroup | QFileDevice::ReadOther),
            QFileDevice::Permissions())
      << "only the user may connect";

  QLocalSocket peer;
  peer.connectToServer(name);
  ASSERT_TRUE(peer.waitForConnected(3000));
  // The peer can count as connected before the server has accepted, so the test runs the event
  // loop until OnConnection has delivered the connection.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !connection.isNull(); }, 3000));
  connection->Write("to the peer\n");
  ASSERT_TRUE(peer.waitForReadyRead(3000));
  EXPECT_EQ(peer.readLine(), "to the peer\n");

  // The peer ends right after writing, so the data and the end can arrive together; the bytes must
  // still reach OnReadyRead.
  peer.write("last words");
  peer.waitForBytesWritten(3000);
  peer.disconnectFromServer();
  ASSERT_TRUE(QTest::qWaitFor([&] { return ended; }, 3000));
  EXPECT_EQ(got, "last words") << "what came before the end is read first";
  EXPECT_FALSE(connection->Connected());

  // Kept before Close, so the check does not depend on what FullName returns afterwards.
  const QString path = server.FullName();
  server.Close();
  EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(LocalSockets, SendAnswers) {
  QTemporaryDir dir;
  // A socket file nobody listens on any more, as a copy that ended leaves it.
  const QString stale = dir.path() + QStringLiteral("/stale");
  {
    // bind creates the socket file and closing the descriptor does not remove it. Without a
    // listener a connect to it is refused.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(stale);
    // The address was zeroed, so the copied path is followed by its terminating null.
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
  }
  TLocalServer server;
  QByteArray got;
  server.OnConnection = [&](TLocalConnection* c) { c->OnReadyRead = [&, c] { got += c->Read(1024); }; };
  ASSERT_TRUE(server.Listen(dir.path() + QStringLiteral("/live")));

  // Refused means the file exists but nobody listens; Failed, in the next line, is the answer when
  // there is no file at all.
  EXPECT_EQ(SendToLocalSocket(stale, "x", 200), TLocalSendResult::Refused);
  EXPECT_EQ(SendToLocalSocket(dir.path() + QStringLiteral("/none"), "x", 200), TLocalSendResult::Failed);
  EXPECT_EQ(SendToLocalSocket(server.FullName(), "hello\n", 200), TLocalSendResult::Sent);
  // Sent does not show that the server has read the bytes, so the event loop runs until its
  // handler has collected them.
  EXPECT_TRUE(QTest::qWaitFor([&] { return got == "hello\n"; }, 3000));
}

}  // namespace
