/*
 * Checks how an announcement of a newer version is read from an ini file and fetched from a
 * server. Read writes given content into a temporary program folder and parses it, while the fetch
 * test uses a loopback server whose answer it changes between calls. The recorded version passed
 * to each call is the fallback when no valid number is found.
 */
#include "app/shell/NewVersionNotice.h"

#include <gtest/gtest.h>

#include <QFile>

#include "common/LoopbackServer.h"
#include "common/TestSupport.h"
#include "platform/TextCodec.h"

namespace {

// Raw() counts ten-thousandths, so 18 reads as 180000 and 18.01 as 180100.
const Currency Recorded = Currency(18);

// The folder lasts just for this call, so each case starts without an older file. EXPECT is used
// because ASSERT cannot return from a function with a result.
TNewVersionNotice Read(const QByteArray& content) {
  TScopedProgramFolder home;
  EXPECT_TRUE(WriteFileBytes(NewVersionIniName(), content));
  TNewVersionNotice n;
  EXPECT_TRUE(ReadNewVersionIni(NewVersionIniName(), Recorded, n));
  return n;
}

}  // namespace

// Only a plain version number announces anything; whatever else stands in
// NewVer falls back to the recorded version, so no notice follows.
TEST(NewVersionNoticeTest, OnlyAPlainVersionNumberIsAnnounced) {
  // Blanks around a number are accepted, and so are four decimals. A fifth decimal, as in
  // 18.00015, rejects the whole value instead of rounding it.
  const struct {
    const char* NewVer;
    int64_t Raw;
  } cases[] = {
      {"18.01", 180100},   {"18.0100", 180100}, {" 19 ", 190000},   {"18.00015", 180000}, {"abc", 180000},
      {"-19", 180000},     {"0", 180000},       {"1e9", 180000},    {"1234.5", 180000},   {"18,01", 180000},
      {"", 180000},
  };
  for (const auto& c : cases) {
    const TNewVersionNotice n = Read(QByteArray("[NewVer]\r\nNewVer=") + c.NewVer + "\r\n");
    EXPECT_EQ(n.Version.Raw(), c.Raw) << c.NewVer;
  }
}

TEST(NewVersionNoticeTest, TitleDateAndRequestAreKept) {
  // The title is not ASCII, so the content is written in Shift-JIS, the encoding the reader has to
  // decode.
  TNewVersionNotice n = Read(ToSjis(QStringLiteral(
      "[NewVer]\r\nNewVer=18.02\r\nNewVerTitle=春の版\r\nNewVerDt=2027.03.01\r\nNewVerCmd=5\r\n")));
  EXPECT_EQ(n.Version.Raw(), 180200);
  EXPECT_EQ(n.Title, QStringLiteral("春の版"));
  EXPECT_EQ(n.Date, QStringLiteral("2027.03.01"));
  EXPECT_TRUE(n.RequestsUpdate);
  EXPECT_FALSE(Read("[NewVer]\r\nNewVerCmd=0\r\n").RequestsUpdate);
  EXPECT_FALSE(Read("[NewVer]\r\nNewVerCmd=-1\r\n").RequestsUpdate);

  TScopedProgramFolder home;
  TNewVersionNotice missing;
  // Set beforehand to show that reading resets the field. A missing file counts as success and
  // gives the recorded version without a request.
  missing.RequestsUpdate = true;
  EXPECT_TRUE(ReadNewVersionIni(NewVersionIniName(), Recorded, missing));
  EXPECT_EQ(missing.Version, Recorded);
  EXPECT_FALSE(missing.RequestsUpdate);
}

// A fetch keeps the old file unless a whole 200 answer of a sane size came.
TEST(NewVersionNoticeTest, AFailedFetchLeavesTheOldNotice) {
  TScopedProgramFolder home;
  TLoopbackServer server;
  QByteArray body;
  int status = 200;
  // Captures status and body by reference, so assigning them later changes the next answer.
  server.On("/u/NewVersion.ini", [&](TLoopbackServer::TExchange& x) { x.SendAnswer(status, body); });
  TNewVersionNotice n;

  // An empty address fails before any request is sent.
  EXPECT_FALSE(DownloadNewVersionIni(QString(), Recorded, n));
  EXPECT_EQ(server.Requests().size(), 0u);

  body = "[NewVer]\r\nNewVer=18.05\r\n";
  ASSERT_TRUE(DownloadNewVersionIni(server.Url("/u/"), Recorded, n));
  EXPECT_EQ(n.Version.Raw(), 180500);
  const QByteArray kept = ReadFileBytes(NewVersionIniName());

  const struct {
    const char* Name;
    int Status;
    QByteArray Body;
  } failures[] = {{"server error page", 404, "<html>not here</html>"},
                  {"empty", 200, ""},
                  {"too large", 200, QByteArray(70 * 1024, 'x')}};
  // Each failure must leave both the file and the notice already in memory as they were after the
  // good fetch.
  for (const auto& f : failures) {
    status = f.Status;
    body = f.Body;
    EXPECT_FALSE(DownloadNewVersionIni(server.Url("/u/"), Recorded, n)) << f.Name;
    EXPECT_EQ(ReadFileBytes(NewVersionIniName()), kept) << f.Name;
    EXPECT_EQ(n.Version.Raw(), 180500) << f.Name;
  }
}
