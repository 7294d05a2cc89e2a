#include "components/files/Http.h"

#include <gtest/gtest.h>
#include <openssl/ssl.h>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTimeZone>
#include <chrono>
#include <thread>
#include <vector>

#include "common/FullDisk.h"
#include "common/LoopbackServer.h"
#include "common/TestSupport.h"
#include "components/ErrorReport.h"
#include "components/numbers/Dates.h"
#include "components/text/JConvert.h"
#include "platform/Exception.h"
#include "platform/TextCodec.h"

namespace {

using namespace std::chrono_literals;

QByteArray Fixture(const char* name) { return ReadFileBytes(QStringLiteral(RUVELO_TEST_DATA "/http/") + name); }

using TExchange = TLoopbackServer::TExchange;

// The pages of these tests on the shared loopback server.
void AddPages(TLoopbackServer& server) {
  server.OnPrefix("/page_", [](TExchange& ex) {
    const QByteArray page = Fixture(ex.Request().Path.mid(1).constData());
    page.isEmpty() ? ex.SendAnswer(404, "404 Not Found") : ex.SendAnswer(200, page);
  });
  server.On("/echo", TLoopbackServer::Fixed(200, "ok"));
  server.On("/table", TLoopbackServer::Fixed(
                          200, "<p>\xE5\x89\x8D</p><table><tr><td>\xE6\xA0\xAA</td></tr></table><p>after</p>"));
  server.On("/notable", TLoopbackServer::Fixed(200, "<p>\xE6\xA0\xAA</p></table>"));
  server.On("/reversed", TLoopbackServer::Fixed(200, "</table><table><td>\xE6\xA0\xAA</td></table>"));
  server.On("/empty", TLoopbackServer::Fixed(200, ""));
  // One body in many pieces, so the client needs many reads.
  auto pieces = [](bool slow) {
    return [slow](TExchange& ex) {
      const int count = slow ? 8 : 64;
      const QByteArray piece = QByteArray(slow ? 100 : 4096, 'x');
      ex.Send("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(count * piece.size()) + "\r\n\r\n");
      for (int i = 0; i < count; ++i) {
        if ((slow || i % 16 == 0) && !ex.Wait(slow ? 100 : 10)) return;
        QByteArray p = piece;
        p[0] = char('0' + i % 10);
        ex.Send(p);
      }
    };
  };
  server.On("/big", pieces(false));
  server.On("/slow", pieces(true));
  server.On("/chunked", [](TExchange& ex) {
    ex.Send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
    for (int i = 0; i < 5; ++i) {
      ex.Wait(5);
      ex.Send("3\r\nab" + QByteArray::number(i) + "\r\n");
    }
    ex.Send("0\r\n\r\n");
  });
  server.On("/short",
            TLoopbackServer::Stream("HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n", 10));
  server.On("/stall", [](TExchange& ex) { ex.Wait(30000); });
  server.On("/stallbody", [](TExchange& ex) {
    ex.Send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n0123456789");
    ex.Wait(30000);
  });
  server.On("/redirect", TLoopbackServer::Fixed(302, "moved", "Location: /page_utf8.html\r\n"));
  server.On("/gone", TLoopbackServer::Fixed(410, "gone"));
  const QByteArray lastModified = "Last-Modified: Wed, 21 Oct 2015 07:28:00 GMT\r\n";
  server.On("/info", TLoopbackServer::Fixed(200, QByteArray(1234, 'i'), lastModified));
  server.On("/info-redirect", TLoopbackServer::Fixed(302, "", lastModified + "Location: /info\r\n"));
  server.On("/noinfo", TLoopbackServer::Fixed(200, QByteArray(1234, 'i')));
  server.On("/info-empty", TLoopbackServer::Fixed(200, "", lastModified));
  server.On("/info-missing", TLoopbackServer::Fixed(404, "404 Not Found", lastModified));
}

class Http : public ::testing::Test {
 protected:
  void SetUp() override {
    // A proxy of the machine must not take part.
    for (const char* v : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"})
      qunsetenv(v);
    SetHttpTimeOut(10000);
    AddPages(Server);
  }
  void TearDown() override { SetHttpTimeOut(60000); }
  TLoopbackServer Server;
};

}  // namespace

TEST_F(Http, GetAndPostGiveStatusAndBody) {
  QByteArray body;
  EXPECT_EQ(HttpRequest(Server.Url("/page_utf8.html?code=7203&kind=d"), "", &body), 200);
  EXPECT_EQ(body, Fixture("page_utf8.html"));

  QByteArray posted = "keep";
  EXPECT_EQ(HttpRequest(Server.Url("/echo"), "code=7203&mode=1", &posted), 200);
  EXPECT_EQ(posted, "keepok");  // appended

  // Another status passes through and leaves the stream as it was.
  QByteArray untouched = "before";
  EXPECT_EQ(HttpRequest(Server.Url("/gone"), "", &untouched), 410);
  EXPECT_EQ(HttpRequest(Server.Url("/nowhere"), "", &untouched), 404);
  EXPECT_EQ(untouched, "before");
  EXPECT_EQ(HttpRequest(Server.Url("/echo"), "", nullptr), 200);

  const auto reqs = Server.Requests();
  ASSERT_EQ(reqs.size(), 5u);
  EXPECT_EQ(reqs[0].Method, "GET");
  EXPECT_EQ(reqs[0].Target, "/page_utf8.html?code=7203&kind=d");  // the query is sent
  EXPECT_EQ(reqs[0].Header("User-Agent"), "<none>");
  EXPECT_EQ(reqs[0].Header("Cache-Control"), "no-cache");
  EXPECT_EQ(reqs[1].Method, "POST");
  EXPECT_EQ(reqs[1].Header("Content-type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(reqs[1].Body, "code=7203&mode=1");
}

TEST_F(Http, OverLongUrlIsRefusedWithoutTraffic) {
  QString url = Server.Url("/echo?q=");
  url += QString(MaxRequestUrlLength - url.size(), QLatin1Char('a'));
  ASSERT_EQ(url.size(), 2055);
  EXPECT_EQ(HttpRequest(url, "", nullptr), 200);
  EXPECT_EQ(HttpRequest(url + "a", "", nullptr), 404);
  EXPECT_EQ(Server.Connections(), 1);

  // Nor are URLs of another scheme or without a host fetched.
  QByteArray body;
  for (const QString& bad : {QStringLiteral("ftp://127.0.0.1:%1/x").arg(Server.Url("").section(':', -1)),
                             QStringLiteral("file:///etc/hostname"), QStringLiteral("not a url"), QString()}) {
    EXPECT_EQ(HttpRequest(bad, "", &body), 404) << bad.toStdString();
    EXPECT_FALSE(GetUrlStream(bad, &body)) << bad.toStdString();
  }
  EXPECT_TRUE(body.isEmpty());
  EXPECT_EQ(Server.Connections(), 1);
}

TEST_F(Http, BodiesArriveWholeOverManyReads) {
  for (const char* path : {"/big", "/chunked"}) {
    QByteArray viaRequest, viaStream;
    EXPECT_EQ(HttpRequest(Server.Url(path), "", &viaRequest), 200) << path;
    EXPECT_TRUE(GetUrlStream(Server.Url(path), &viaStream)) << path;
    EXPECT_EQ(viaRequest, viaStream) << path;
  }
  QByteArray big;
  ASSERT_TRUE(GetUrlStream(Server.Url("/big"), &big));
  ASSERT_EQ(big.size(), 64 * 4096);
  EXPECT_EQ(big[63 * 4096], '3');
  QByteArray chunked;
  ASSERT_TRUE(GetUrlStream(Server.Url("/chunked"), &chunked));
  EXPECT_EQ(chunked, "ab0ab1ab2ab3ab4");

  // A server that sends slowly but steadily is no time-out.
  SetHttpTimeOut(1500);
  QByteArray slow;
  EXPECT_EQ(HttpRequest(Server.Url("/slow"), "", &slow), 200);
  EXPECT_EQ(slow.size(), 800);
}

TEST_F(Http, CutOrStalledBodiesAreFailures) {
  SetHttpTimeOut(300);
  for (const char* path : {"/short", "/stallbody", "/stall"}) {
    QByteArray body = "before";
    EXPECT_EQ(HttpRequest(Server.Url(path), "", &body), 404) << path;
    EXPECT_FALSE(GetUrlStream(Server.Url(path), &body)) << path;
    EXPECT_TRUE(GetUrlText(Server.Url(path), 15).isEmpty()) << path;
    EXPECT_EQ(body, "before") << path;
  }
  TUrlFileInfo info;
  EXPECT_FALSE(GetUrlFileInfo(Server.Url("/stall"), info));
}

TEST_F(Http, CallEndsWhenCancelledFromAnotherThread) {
  SetHttpTimeOut(60000);
  std::atomic<bool> cancel{false};
  std::thread canceller([&] {
    std::this_thread::sleep_for(200ms);
    cancel = true;
  });
  const auto start = std::chrono::steady_clock::now();
  QByteArray body;
  EXPECT_FALSE(GetUrlStream(Server.Url("/stall"), &body, &cancel));
  canceller.join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);  // not the time-out
  EXPECT_TRUE(body.isEmpty());
}

TEST_F(Http, GetUrlTextModes) {
  const QByteArray sjisPage = Fixture("page_sjis.html");
  // Modes other than 9 and 15: UTF-8 to Shift_JIS.
  EXPECT_EQ(GetUrlText(Server.Url("/page_utf8.html"), 0), sjisPage);
  EXPECT_EQ(GetUrlText(Server.Url("/redirect"), 1), sjisPage);  // redirects are followed
  // Mode 15: bytes as received; each Japanese code converts to the same page.
  for (const char* name : {"page_sjis.html", "page_euc.html", "page_jis.html"}) {
    const QByteArray raw = GetUrlText(Server.Url(QStringLiteral("/") + name), 15);
    EXPECT_EQ(raw, Fixture(name)) << name;
    EXPECT_EQ(ConvertJCode(raw, jcSjis), sjisPage) << name;
  }
  // Mode 9: the first table, without the closing ">".
  const QByteArray sjisTable = sjisPage.mid(sjisPage.indexOf("<table"));
  EXPECT_EQ(GetUrlText(Server.Url("/page_utf8.html"), 9), sjisTable.left(sjisTable.indexOf("</table") + 7));
  EXPECT_EQ(GetUrlText(Server.Url("/table"), 9), "<table><tr><td>\x8A\x94</td></tr></table");
  EXPECT_EQ(GetUrlText(Server.Url("/notable"), 9), "<p>\x8A\x94</p></table>");
  EXPECT_EQ(GetUrlText(Server.Url("/reversed"), 9), "</table><table><td>\x8A\x94</td></table>");
  // A site's error page is returned like any other page.
  EXPECT_EQ(GetUrlText(Server.Url("/nowhere"), 0), "404 Not Found");
  EXPECT_TRUE(GetUrlText(Server.Url("/empty"), 0).isEmpty());

  const auto reqs = Server.Requests();
  ASSERT_FALSE(reqs.empty());
  EXPECT_EQ(reqs[0].Header("User-Agent"), UrlUserAgent);
}

TEST_F(Http, GetUrlStreamProbesWithoutStream) {
  EXPECT_TRUE(GetUrlStream(Server.Url("/big"), nullptr));
  EXPECT_FALSE(GetUrlStream(Server.Url("/empty"), nullptr));
  EXPECT_FALSE(GetUrlStream(QStringLiteral("http://127.0.0.1:1/"), nullptr));  // nobody listens
}

TEST_F(Http, DownloadUrlToFileSavesOnlyWhatArrived) {
  TScopedProgramFolder folder;
  const QString file = folder.Path() + "page.html";
  EXPECT_TRUE(DownloadUrlToFile(Server.Url("/page_sjis.html"), file));
  EXPECT_EQ(ReadFileBytes(file), Fixture("page_sjis.html"));

  SetHttpTimeOut(300);
  EXPECT_FALSE(DownloadUrlToFile(Server.Url("/short"), file));
  EXPECT_EQ(ReadFileBytes(file), Fixture("page_sjis.html"));  // the old file stays
  EXPECT_FALSE(DownloadUrlToFile(Server.Url("/empty"), folder.Path() + "empty.html"));
  EXPECT_FALSE(QFile::exists(folder.Path() + "empty.html"));

  SetHttpTimeOut(10000);
  EXPECT_THROW(DownloadUrlToFile(Server.Url("/echo"), folder.Path() + "no/such/folder/x.html"), Exception);
}

TEST_F(Http, GetUrlFileInfoReadsDateAndSize) {
  const TDateTime expected =
      QDate(1899, 12, 30).daysTo(QDate(2015, 10, 21)) + (7 * 60 + 28) / 1440.0 +
      QTimeZone::systemTimeZone().offsetFromUtc(QDateTime(QDate(2015, 10, 21), QTime(7, 28), Qt::UTC)) / 86400.0;
  for (const char* path : {"/info", "/info-redirect"}) {
    TUrlFileInfo info;
    ASSERT_TRUE(GetUrlFileInfo(Server.Url(path), info)) << path;
    EXPECT_NEAR(info.Date, expected, 1e-6) << path;
    EXPECT_EQ(info.Size, 1234) << path;
  }
  for (const char* path : {"/noinfo", "/info-empty", "/info-missing"}) {
    TUrlFileInfo info{1, 1};
    EXPECT_FALSE(GetUrlFileInfo(Server.Url(path), info)) << path;
  }
  TUrlFileInfo info;
  GetUrlFileInfo(Server.Url("/noinfo"), info);
  EXPECT_EQ(info.Date, 0);
  EXPECT_EQ(info.Size, 1234);
  const auto reqs = Server.Requests();
  ASSERT_FALSE(reqs.empty());
  EXPECT_EQ(reqs[0].Header("User-Agent"), "<none>");
}

// A large archive's date and size come from its headers alone: the memory
// ceiling of bodies is no limit for them, while the same body kept in
// memory is still refused before any of it arrives.
TEST_F(Http, GetUrlFileInfoOfAFileLargerThanTheMemoryCeiling) {
  Server.On("/5gb", TLoopbackServer::Stream("HTTP/1.1 200 OK\r\nContent-Length: 5000000000\r\n"
                                            "Last-Modified: Wed, 21 Oct 2015 07:28:00 GMT\r\nConnection: close\r\n\r\n",
                                            5000000000LL));
  TUrlFileInfo info;
  ASSERT_TRUE(GetUrlFileInfo(Server.Url("/5gb"), info));
  EXPECT_EQ(info.Size, 5000000000LL);
  EXPECT_EQ(DateTimeToQDateTime(info.Date).toUTC().date(), QDate(2015, 10, 21));
  const auto start = std::chrono::steady_clock::now();
  QByteArray body;
  EXPECT_FALSE(GetUrlStream(Server.Url("/5gb"), &body));
  EXPECT_TRUE(body.isEmpty());
  EXPECT_EQ(HttpRequest(Server.Url("/5gb"), "", &body), 404);
  EXPECT_TRUE(body.isEmpty());
  EXPECT_TRUE(HttpFailureText().contains("上限")) << HttpFailureText().toStdString();
  // Refused on the announced length, not after receiving up to the ceiling.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

// The reader of a page learns why it got nothing: no connection, an error
// status, silence past the time-out; an answer leaves no reason behind.
TEST_F(Http, FailureTextSaysWhyNothingCame) {
  TScopedProgramFolder folder;  // the error log
  int closedPort = 0;
  {
    TLoopbackServer gone;
    closedPort = gone.Port();
  }
  SetHttpTimeOut(1000);
  struct TCase {
    const char* Name;
    QString Url;
    const char* Reason;  // empty: no failure
    bool Unreached;      // no answer from the site at all
  };
  const TCase cases[] = {
      {"an answer first", Server.Url("/echo"), "", false},
      {"connection refused", QStringLiteral("http://127.0.0.1:%1/x").arg(closedPort), "サイトに接続できません", true},
      {"error status", Server.Url("/gone"), "サーバーエラー 410", false},
      {"silent site", Server.Url("/stall"), "応答がありません", true},
      {"an answer", Server.Url("/echo"), "", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    QByteArray body;
    GetUrlStream(c.Url, &body);
    EXPECT_EQ(HttpSiteUnreached(), c.Unreached);
    if (*c.Reason) {
      EXPECT_TRUE(HttpFailureText().contains(QString::fromUtf8(c.Reason))) << HttpFailureText().toStdString();
      // The user reads Japanese only: libcurl's own words go to the log.
      EXPECT_FALSE(HttpFailureText().contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
          << HttpFailureText().toStdString();
    } else {
      EXPECT_TRUE(HttpFailureText().isEmpty()) << HttpFailureText().toStdString();
    }
  }
  bool logged = false;
  for (int n = 0; n <= 9; ++n) logged = logged || FromSjis(ReadFileBytes(ErrorLogName(n))).contains("libcurl");
  EXPECT_TRUE(logged) << "the technical cause is logged";
  // A cancelled call is no failure of the site.
  std::atomic<bool> cancel{true};
  GetUrlStream(Server.Url("/stall"), nullptr, &cancel);
  EXPECT_TRUE(HttpFailureText().isEmpty());
}

TEST_F(Http, HttpsGoesOverTlsToTheUrlsPort) {
  SetHttpTimeOut(2000);
  QByteArray body;
  // Our server speaks no TLS: the handshake fails, and nothing falls back
  // to plain HTTP.
  EXPECT_EQ(HttpRequest(Server.Url("/echo", "https"), "", &body), 404);
  EXPECT_FALSE(GetUrlStream(Server.Url("/echo", "https"), &body));
  EXPECT_TRUE(body.isEmpty());
  const auto reqs = Server.Requests();
  ASSERT_EQ(reqs.size(), 2u);
  EXPECT_TRUE(reqs[0].Tls);
  EXPECT_TRUE(reqs[1].Tls);
}

TEST_F(Http, WorkerThreadsFetchAtTheSameTime) {
  const char* pages[] = {"page_sjis.html", "page_euc.html", "page_jis.html", "page_utf8.html"};
  std::vector<std::thread> threads;
  std::atomic<int> right{0};
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 5; ++i) {
        const char* name = pages[(t + i) % 4];
        QByteArray body;
        if (HttpRequest(Server.Url(QStringLiteral("/") + name), "", &body) == 200 && body == Fixture(name)) ++right;
        if (GetUrlText(Server.Url(QStringLiteral("/") + name), 15) == Fixture(name)) ++right;
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(right, 8 * 5 * 2);
}

TEST_F(Http, HttpsRefusesAnUntrustedCertificate) {
  // A TLS server with a self-signed certificate: the handshake reaches the
  // certificate and the client refuses it.
  TLoopbackServer tls(TLoopbackServer::TTransport::Tls);
  tls.On("/", TLoopbackServer::Fixed(200, "secret"));
  // Generous limits: under a loaded machine with sanitizers a handshake can
  // take seconds, and a time-out would be a different failure from the refusal.
  SetHttpTimeOut(60000);
  QByteArray body;
  EXPECT_FALSE(GetUrlStream(tls.Url("/"), &body));
  EXPECT_TRUE(body.isEmpty());
  ASSERT_TRUE(tls.Settle(60000));
  EXPECT_TRUE(tls.Requests().empty());
  EXPECT_EQ(tls.TlsHandshakeFailures(), std::vector<int>{SSL_R_TLSV1_ALERT_UNKNOWN_CA});
}

// Servers that never stop sending, announce a 2 GB body or drip one byte a
// second: each call ends at its ceiling or its deadline, keeps no more than
// the ceiling in memory, leaves the old file as it was and logs why.
TEST_F(Http, HostileServersEndAtTheCeilingOrTheDeadline) {
  constexpr qint64 MemoryCeiling = 256 * 1024;
  constexpr qint64 FileCeiling = 512 * 1024;
  SetHttpMaxMemoryBody(MemoryCeiling);
  SetHttpMaxFileBody(FileCeiling);
  SetHttpDeadline(1500);
  Server.On("/endless", TLoopbackServer::Stream("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n", -1));
  Server.On("/endless-chunked", [](TExchange& ex) {
    ex.Send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
    const QByteArray chunk = "4000\r\n" + QByteArray(0x4000, 'c') + "\r\n";
    while (ex.Send(chunk)) {
    }
  });
  Server.On("/2gb", TLoopbackServer::Stream(
                        "HTTP/1.1 200 OK\r\nContent-Length: 2147483648\r\nConnection: close\r\n\r\n", 2147483648LL));
  Server.On("/drip", TLoopbackServer::Stream("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\nConnection: close\r\n\r\n",
                                             100000, 1, 1000));
  TScopedProgramFolder folder;
  const QString file = folder.Path() + "old.csv";
  ASSERT_TRUE(WriteFileBytes(file, "old bytes"));

  struct TCase {
    const char* Name;
    const char* Path;
    const char* Reason;  // what the log says
  };
  const TCase cases[] = {
      {"endless body", "/endless", "上限"},
      {"endless chunked body", "/endless-chunked", "上限"},
      {"announced 2 GB body", "/2gb", "上限"},
      {"one byte a second", "/drip", "制限時間"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto start = std::chrono::steady_clock::now();
    QByteArray body;
    EXPECT_EQ(HttpRequest(Server.Url(c.Path), "", &body), 404);
    EXPECT_TRUE(body.isEmpty());
    EXPECT_FALSE(GetUrlStream(Server.Url(c.Path), &body));
    EXPECT_TRUE(body.isEmpty());
    EXPECT_FALSE(DownloadUrlToFile(Server.Url(c.Path), file));
    EXPECT_EQ(ReadFileBytes(file), "old bytes");
    EXPECT_TRUE(QDir(folder.Path()).entryList({".*"}, QDir::Files | QDir::Hidden).isEmpty());  // no temporary file
    // Far below the idle time-out of 10 s times three calls: the ceiling or
    // the deadline ended each call, not the time-out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 9s);
    bool logged = false;
    for (int n = 0; n <= 9; ++n) logged = logged || FromSjis(ReadFileBytes(ErrorLogName(n))).contains(c.Reason);
    EXPECT_TRUE(logged);
  }
  SetHttpMaxMemoryBody(0);
  SetHttpMaxFileBody(0);
  SetHttpDeadline(0);
  EXPECT_EQ(HttpMaxMemoryBody(), DefaultHttpMaxMemoryBody);
  EXPECT_EQ(HttpDeadline(), DefaultHttpDeadlineMs);
}

// A download onto a full disk raises with the file's name and leaves the
// old file as it was.
TEST_F(Http, DownloadOntoAFullDiskKeepsTheOldFile) {
  TFullDisk disk;
  const QString file = disk.Path() + "1332.csv";
  ASSERT_TRUE(WriteFileBytes(file, "old prices"));
  const TFullDisk::TResult r = disk.Run([&] {
    try {
      DownloadUrlToFile(Server.Url("/big"), file);
    } catch (const Exception& e) {
      fprintf(stderr, "%s", e.Message().toUtf8().constData());
    }
    return false;
  });
  ASSERT_TRUE(r.Exited);
  EXPECT_TRUE(r.Stderr.contains(file)) << r.Stderr.toStdString();
  EXPECT_EQ(ReadFileBytes(file), "old prices");
  EXPECT_EQ(QDir(disk.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{"1332.csv"});
}
