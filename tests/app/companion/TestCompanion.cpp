// A stand-in for the broker feed's companion reader, run by the feed's tests
// as "RuveloMs.exe" of the program folder. It keeps the companion's contract:
// it runs until the line "MsReadExitEvent" arrives on the local socket named
// by "--exit-socket <name>" (it ends with 1 when that socket goes away, with
// 2 after a minute), and when RUVELO_TEST_COMPANION_WRITE holds
// "<source>|<target>" it writes the target minute file from the source under
// the target's "_Lock" marker and then sets its "_Update" marker.

#include <QCoreApplication>
#include <QFile>
#include <QLocalSocket>
#include <QTimer>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  const qsizetype at = args.indexOf(QStringLiteral("--exit-socket"));
  if (at < 0 || at + 1 >= args.size()) return 3;
  QLocalSocket socket;
  socket.connectToServer(args[at + 1]);
  if (!socket.waitForConnected(10000)) return 4;

  const QStringList write = qEnvironmentVariable("RUVELO_TEST_COMPANION_WRITE").split(u'|');
  if (write.size() == 2) {
    const QString lock = write[1] + QStringLiteral("_Lock");
    const auto touch = [](const QString& path) {
      QFile f(path);
      return f.open(QIODevice::WriteOnly);
    };
    if (!touch(lock)) return 5;
    QFile::remove(write[1]);
    QFile::copy(write[0], write[1]);
    QFile::remove(lock);
    if (!touch(write[1] + QStringLiteral("_Update"))) return 5;
  }

  QObject::connect(&socket, &QLocalSocket::readyRead, [&] {
    while (socket.canReadLine())
      if (socket.readLine().trimmed() == "MsReadExitEvent") app.exit(0);
  });
  QObject::connect(&socket, &QLocalSocket::disconnected, [&] { app.exit(1); });
  QTimer::singleShot(60000, [&] { app.exit(2); });
  return app.exec();
}
