// Files of the update service: only over https (or this machine's loopback),
// checked against the published SHA-256 list before they replace the old copy.

#include "download/broker/UpdateDownload.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "BrokerFixture.h"
#include "common/LoopbackServer.h"
#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "datastore/services/DataModuleServices.h"
#include "download/broker/RssFeedRules.h"

namespace {

// toHex gives 64 lower-case digits, the form in which FindPublishedSha256 returns its result.
QByteArray Sha(const QByteArray& b) { return QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex(); }

// The scheme alone does not decide: plain http passes for the two loopback hosts, with or without
// a port, and https fails when the address has no host.
TEST(UpdateDownload, OnlyHttpsOrLoopbackAddresses) {
  const struct {
    const char* Url;
    bool Ok;
  } rows[] = {{"https://example.com/svc/RuveloMs.exe", true},
              {"http://example.com/svc/RuveloMs.exe", false},
              {"ftp://example.com/RuveloMs.exe", false},
              {"http://127.0.0.1:8080/svc/x", true},
              {"http://localhost/x", true},
              {"file:///tmp/x", false},
              {"https:///x", false}};
  for (const auto& r : rows) EXPECT_EQ(IsCheckedDownloadUrl(r.Url), r.Ok) << r.Url;
}

// The list mixes the forms a line may take: a comment, a CRLF ending, the two-space and the " *"
// separator, and an upper-case digest. A digest that is too short or has non-hex letters makes its
// line count as absent.
TEST(UpdateDownload, PublishedListLines) {
  const QByteArray a(64, 'a');
  const QByteArray list = "# comment\n" + a + "  RuveloMs.exe\r\n" + QByteArray(64, 'B') + " *MsQuorvel.xlsm\n" +
                          "1234  short.txt\n" + QByteArray(64, 'z') + "  bad.txt\n";
  EXPECT_EQ(FindPublishedSha256(list, "RuveloMs.exe"), a);
  // The digest is listed in capitals but returned in lower case, so it can be compared directly
  // with a computed one.
  EXPECT_EQ(FindPublishedSha256(list, "MsQuorvel.xlsm"), QByteArray(64, 'b'));
  EXPECT_TRUE(FindPublishedSha256(list, "short.txt").isEmpty());
  EXPECT_TRUE(FindPublishedSha256(list, "bad.txt").isEmpty());
  // The name must match as a whole; the beginning of a listed name finds nothing.
  EXPECT_TRUE(FindPublishedSha256(list, "RuveloMs").isEmpty());
}

// The target is replaced after the digest of the received bytes has matched the list. The text
// file exists beforehand, so a failed download can be seen to leave its content alone.
TEST(UpdateDownload, OnlyACheckedFileReplacesTheOldCopy) {
  TSettingsGuard saved;
  TScopedProgramFolder home;
  TLoopbackServer server;
  const QByteArray good = "companion v2";
  // The second digest belongs to "other" while the server delivers "tampered", which makes the
  // mismatch for RuveloMs.txt.
  QByteArray list = Sha(good) + "  RuveloMs.exe\n" + Sha("other") + "  RuveloMs.txt\n";
  server.On("/svc/RuveloMs.exe", TLoopbackServer::Fixed(200, good));
  server.On("/svc/RuveloMs.txt", TLoopbackServer::Fixed(200, "tampered"));
  server.On("/svc/SHA256SUMS.txt", [&](TLoopbackServer::TExchange& x) { x.SendAnswer(200, list); });
  SetUpdateServiceUrl(server.Url("/svc"));
  const QString exe = home.Path() + "RuveloMs.exe";
  const QString txt = home.Path() + "RuveloMs.txt";
  ASSERT_TRUE(WriteFileBytes(txt, "old description"));

  EXPECT_TRUE(DownloadCheckedFile("RuveloMs.exe", exe));
  EXPECT_EQ(ReadFileBytes(exe), good);
  EXPECT_FALSE(QFileInfo(exe).isExecutable()) << "a download is never made runnable";

  // Both rows aim at the same existing file. The second name is neither listed nor served.
  const struct {
    const char* Name;
    QString Remote;
  } failing[] = {{"checksum differs", "RuveloMs.txt"}, {"not in the list", "Missing.txt"}};
  for (const auto& f : failing) {
    EXPECT_FALSE(DownloadCheckedFile(f.Remote, txt)) << f.Name;
    EXPECT_EQ(ReadFileBytes(txt), "old description") << f.Name;
    // A failure must also leave no partial file beside the target.
    EXPECT_FALSE(QFile::exists(txt + ".download")) << f.Name;
  }
  // Nothing is fetched from a plain-http service elsewhere.
  SetUpdateServiceUrl("http://example.invalid/svc/");
  EXPECT_FALSE(DownloadCheckedFile("RuveloMs.exe", exe));
  // The copy from the successful download above is still there, so the refused address has not
  // cost the user the file.
  EXPECT_EQ(ReadFileBytes(exe), good);
}

// The companion download without a service says what is missing and asks
// nothing of anyone; with the loopback service it puts the checked file in.
TEST(UpdateDownload, TheCompanionDownloadNeedsTheServiceAndSaysSo) {
  TSettingsGuard saved;
  TScopedProgramFolder home;
  // Takes over the message dialogs for its lifetime and records their texts, so nothing waits for
  // a click.
  TBrokerDialogs dialogs;
  TLoopbackServer server;
  const QByteArray exe = "companion v3";
  server.On("/svc/RuveloMs.exe", TLoopbackServer::Fixed(200, exe));
  server.On("/svc/SHA256SUMS.txt", TLoopbackServer::Fixed(200, Sha(exe) + "  RuveloMs.exe\n"));
  const QString local = home.Path() + CompanionExeName;

  SetUpdateServiceUrl(QString());
  EXPECT_FALSE(UpdateServiceAvailable());
  EXPECT_FALSE(DownloadCompanion(CompanionExeName));
  ASSERT_EQ(dialogs.Messages.size(), 1);
  EXPECT_EQ(dialogs.Messages[0], UpdateServiceMissingMsg("RuveloMs.exeのダウンロード"));
  EXPECT_TRUE(dialogs.Messages[0].contains("UpdateUrl"));
  // The handlers are already registered, so an empty request list shows that the download ended
  // before any transfer.
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_FALSE(QFile::exists(local));

  // Cleared so that the comparison below sees the success message alone.
  dialogs.Messages.clear();
  SetUpdateServiceUrl(server.Url("/svc"));
  EXPECT_TRUE(UpdateServiceAvailable());
  EXPECT_TRUE(DownloadCompanion(CompanionExeName));
  EXPECT_EQ(dialogs.Messages, QStringList{"「RuveloMs.exe」ダウンロードに成功しました"});
  EXPECT_EQ(ReadFileBytes(local), exe);
}

}  // namespace
