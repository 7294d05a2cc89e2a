#pragma once
// A price-file module whose web readers call the loopback test server: every
// site's base address points at it, each under its own path prefix ("/jp",
// "/us", "/hk", "/chart", "/site2"), pages are registered as UTF-8 as the
// sites send them, and the five-second pause is recorded, not waited.

#include <QByteArray>
#include <QString>
#include <map>
#include <mutex>

#include "DownloadFixture.h"
#include "common/LoopbackServer.h"
#include "components/numbers/Dates.h"
#include "datastore/chartshared/ChartSwitches.h"
#include "download/ChartReply.h"
#include "download/WebDm.h"

inline int Day(int y, int m, int d) { return static_cast<int>(EncodeDate(y, m, d)); }
inline QByteArray Unix(int day) { return QByteArray::number(DayUnix(day)); }

// The rows of a price file by day.
struct TRow {
  Currency St, Hi, Lo, Ed, Dk, Ch, Uz, Kz, Uzz, Kzz, Sb;
};
inline std::map<int, TRow> ReadRows(const QString& path) {
  TClientDataSet ds;
  std::map<int, TRow> out;
  if (!QFile::exists(path)) return out;
  ds.LoadFromFile(path);
  for (ds.First(); !ds.Eof(); ds.Next()) {
    auto f = [&](const char* n) { return ds.FieldByName(QString::fromLatin1(n))->AsCurrency(); };
    out[ds.FieldByName(QStringLiteral("Dt"))->AsInteger()] = {f("St"), f("Hi"), f("Lo"),  f("Ed"),  f("Dk"), f("Ch"),
                                                              f("Uz"), f("Kz"), f("Uzz"), f("Kzz"), f("Sb")};
  }
  return out;
}

class WebTest : public DownloadTest {
 protected:
  void SetUp() override {
    DownloadTest::SetUp();
    SetSitesOk(true);
    JobCancelled = false;
    WebReadCount = 0;
    Dm->Options.ThreadCnt = 4;
    Dm->Options.JPFrom = 2;
    Dm->Options.JPSiteUrl = Server.Url(QStringLiteral("/jp"));
    Dm->Options.USSiteUrl = Server.Url(QStringLiteral("/us/"));
    Dm->Options.HKSiteUrl = Server.Url(QStringLiteral("/hk"));
    Dm->Options.ChartApiUrl = Server.Url(QStringLiteral("/chart"));
    Dm->Options.JPSite2Url = Server.Url(QStringLiteral("/site2/"));
    Server.OnOther([this](TLoopbackServer::TExchange& ex) {
      QByteArray body;
      {
        std::lock_guard lock(PagesMutex);
        auto it = Pages.find(ex.Request().Target);
        if (it == Pages.end()) it = Pages.find(ex.Request().Path);
        if (it != Pages.end()) body = it->second;
      }
      ex.SendAnswer(body.isNull() ? 404 : 200, body.isNull() ? QByteArray("<html>no such page</html>") : body);
    });
  }
  void TearDown() override {
    SetSitesOk(true);
    JobCancelled = false;
  }

  // Serves Utf8 for a request target (path with query) or, failing that,
  // for a path.
  void Page(const QByteArray& target, const QByteArray& utf8) {
    std::lock_guard lock(PagesMutex);
    Pages[target] = utf8;
  }
  // The request targets seen so far, in order.
  QList<QByteArray> Targets() const {
    QList<QByteArray> out;
    for (const auto& r : Server.Requests()) out.push_back(r.Target);
    return out;
  }

  TLoopbackServer Server;
  std::mutex PagesMutex;
  std::map<QByteArray, QByteArray> Pages;
};
