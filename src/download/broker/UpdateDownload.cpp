/*
 * Fetches files and texts from the configured update service. A file's address is built from the
 * service's base, checked for its scheme and host, and its digest looked up in the published list
 * before the transfer starts. The transfer fills a temporary file that replaces the target only
 * when its own digest matches. Failures come back as false or an empty result, and the companion
 * download turns that into a message box.
 */
#include "download/broker/UpdateDownload.h"

#include <QCryptographicHash>
#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QUrl>
#include <cstdio>

#include "components/Dialogs.h"
#include "components/files/Http.h"
#include "datastore/services/DataModuleServices.h"
#include "download/broker/BrokerCommands.h"

namespace {

bool UpdIsHexDigest(const QByteArray& s) {
  if (s.size() != 64) return false;
  for (char c : s)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

QByteArray UpdFileSha256(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QCryptographicHash hash(QCryptographicHash::Sha256);
  if (!hash.addData(&f)) return {};
  return hash.result().toHex();
}

}  // namespace

bool UpdateServiceAvailable() { return !UpdateServiceUrl().isEmpty(); }

QString UpdateServiceMissingMsg(const QString& what) {
  return QStringLiteral(
             "「%1」には更新サービスが必要ですが、更新サービスのアドレスが設定されていません\r\n\r\n"
             "「オプション」（Ruvelo.ini の [Option] UpdateUrl）に更新サービスのアドレスを設定して下さい")
      .arg(what);
}

bool UpdateServiceReady(const QString& what, QWidget* owner) {
  if (UpdateServiceAvailable()) return true;
  WarningMsg(UpdateServiceMissingMsg(what), owner);
  return false;
}

QString UpdateFileUrl(const QString& name) {
  const QString base = UpdateServiceUrl();
  // Joined as they are, so the base must already end with its slash.
  return base.isEmpty() ? QString() : base + name;
}

bool IsCheckedDownloadUrl(const QString& url) {
  const QUrl u(url);
  if (!u.isValid()) return false;
  const QString scheme = u.scheme().toLower();
  if (scheme == u"https") return !u.host().isEmpty();
  const QString host = u.host().toLower();
  return scheme == u"http" && (host == u"127.0.0.1" || host == u"::1" || host == u"localhost");
}

QByteArray FindPublishedSha256(const QByteArray& list, const QString& name) {
  const QByteArray wanted = name.toUtf8();
  for (QByteArray line : list.split('\n')) {
    line = line.trimmed();
    // The first blank ends the digest, so a name may itself hold blanks. Empty lines and lines
    // without a blank are skipped.
    const qsizetype gap = line.indexOf(' ');
    if (gap <= 0) continue;
    const QByteArray digest = line.left(gap).toLower();
    QByteArray file = line.mid(gap).trimmed();
    // sha256sum puts a star before the name of a file read in binary mode.
    if (file.startsWith('*')) file.remove(0, 1);
    if (file == wanted && UpdIsHexDigest(digest)) return digest;
  }
  return {};
}

bool DownloadCheckedFile(const QString& remoteName, const QString& localPath) {
  const QString url = UpdateFileUrl(remoteName);
  const QString listUrl = UpdateFileUrl(UpdateSha256ListName);
  if (url.isEmpty() || !IsCheckedDownloadUrl(url)) return false;
  const QByteArray want = FindPublishedSha256(GetUrlText(listUrl, 15), remoteName);
  // Without a published digest nothing is transferred at all.
  if (want.isEmpty()) return false;
  const QString temp = localPath + QStringLiteral(".download");
  QFile::remove(temp);
  bool ok = false;
  // An exception counts as a failed transfer, so the removal of the temporary file below still
  // runs.
  try {
    ok = DownloadUrlToFile(url, temp);
  } catch (const std::exception&) {
    ok = false;
  }
  ok = ok && UpdFileSha256(temp) == want;
  // rename(2) replaces the old copy in one step.
  ok = ok && std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(localPath).constData()) == 0;
  if (!ok) QFile::remove(temp);
  return ok;
}

QByteArray GetUpdateText(const QString& remoteName) {
  const QString url = UpdateFileUrl(remoteName);
  if (url.isEmpty() || !IsCheckedDownloadUrl(url)) return {};
  return GetUrlText(url, 15);
}

bool DownloadCompanion(const QString& name) {
  if (!UpdateServiceReady(QStringLiteral("%1のダウンロード").arg(name))) return false;
  // The override cursor needs a GUI application; under a plain QCoreApplication it is left alone.
  const bool gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
  if (gui) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  const bool ok = DownloadCheckedFile(name, ExeDirFile(name));
  if (gui) QGuiApplication::restoreOverrideCursor();
  ConfirmMsg(QStringLiteral("「%1」ダウンロードに").arg(name) +
             (ok ? QStringLiteral("成功しました") : QStringLiteral("失敗しました")));
  return ok;
}
