// The page reader against the loopback server: pages, the sites' "not
// found" and read-limit answers, the site flags, the pause and cancel.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "WebFixture.h"
#include "components/files/Http.h"
#include "download/WebText.h"
#include "platform/TextCodec.h"

namespace {

TEST_F(WebTest, PagesNotFoundAndLimitAnswers) {
  // Kind selects the flag that a limit answer clears: 9 the Japanese, 7 and 10 the US, 13 the Hong
  // Kong site. A "not found" answer clears none, even if the page also contains a limit text.
  const struct {
    const char* Name;
    const char* Body;
    uint8_t Kind;
    const char* Expected;  // nullptr: the page itself
    bool Jp, Us, Hk;       // the flags after the read
  } cases[] = {
      {"plain page", "<p>株価</p>", 1, nullptr, true, true, true},
      {"not found beats limit", "Not Found ... Too Many Requests", 1, "Not Found", true, true, true},
      {"japanese not found", "<p>指定されたページは表示できません</p>", 9, "Not Found", true, true, true},
      {"limit of kind 9 stops the japanese site", "一時的なエラーです", 9, "Limit", false, true, true},
      {"limit of kind 7 stops the us site", "Too Many Requests", 7, "Limit", true, false, true},
      {"limit of kind 13 stops the hong kong site", "Will be right back", 13, "Limit", true, true, false},
      {"limit of kind 10 stops the us site", "Unauthorized", 10, "Limit", true, false, true},
  };
  for (const auto& c : cases) {
    // A limit case leaves its flag off, which could keep a later case from fetching at all.
    SetSitesOk(true);
    Page("/jp/page", c.Body);
    const QByteArray text = Dm->InetReadHTML_(Server.Url(QStringLiteral("/jp/page")), c.Kind, QStringLiteral("7203"));
    EXPECT_EQ(text, c.Expected ? QByteArray(c.Expected) : Sjis(c.Body)) << c.Name;
    EXPECT_EQ(SiteOkJP.load(), c.Jp) << c.Name;
    EXPECT_EQ(SiteOkUS.load(), c.Us) << c.Name;
    EXPECT_EQ(SiteOkHK.load(), c.Hk) << c.Name;
    // The error text is classified as 2 for "Limit" and 3 for "Not Found"; an ordinary page gives
    // 0.
    EXPECT_EQ(WebErrKind(text), c.Expected ? (QByteArray(c.Expected) == "Limit" ? 2 : 3) : 0) << c.Name;
  }
}

TEST_F(WebTest, SiteFlagsDecideWhetherAnythingIsFetched) {
  Page("/jp/page", "<p>ok</p>");
  // A read of kind 1 is held back by the US flag but not by the Hong Kong one. The request list
  // tells a read that was never sent from one that came back empty.
  SiteOkUS = false;
  EXPECT_TRUE(Dm->InetReadHTML_(Server.Url(QStringLiteral("/jp/page")), 1, {}).isEmpty());
  EXPECT_TRUE(Targets().isEmpty());
  SetSitesOk(true);
  SiteOkHK = false;
  EXPECT_EQ(Dm->InetReadHTML_(Server.Url(QStringLiteral("/jp/page")), 1, {}), "<p>ok</p>");
  JobCancelled = true;
  EXPECT_TRUE(Dm->InetReadHTML_(Server.Url(QStringLiteral("/jp/page")), 1, {}).isEmpty());
  // Only the read with the Hong Kong flag off reached the server; the cancelled one added no
  // request.
  EXPECT_EQ(Targets().size(), 1);
}

TEST_F(WebTest, OneReadThreadPausesEveryHundredAndFirstRead) {
  Page("/jp/page", "x");
  Dm->Options.ThreadCnt = 1;
  for (int i = 0; i < 100; ++i) Dm->InetReadHTML_(Server.Url(QStringLiteral("/jp/page")), 1, {});
  EXPECT_TRUE(Waits.empty());
  // The first hundred reads pass without a pause. The next one pauses for 5,000 ms and leaves the
  // counter at 0, not 1. With two read threads, 150 more reads add no pause.
  Dm->InetReadHTML_(Server.Url(QStringLiteral("/jp/page")), 1, {});
  EXPECT_EQ(Waits, std::vector<int>{5000});
  EXPECT_EQ(WebReadCount.load(), 0);
  Dm->Options.ThreadCnt = 2;
  for (int i = 0; i < 150; ++i) Dm->InetReadHTML_(Server.Url(QStringLiteral("/jp/page")), 1, {});
  EXPECT_EQ(Waits.size(), 1u);
}

TEST_F(WebTest, CancelEndsAStalledPage) {
  // The header promises 100,000 bytes, so the read is still waiting for the rest when the flag is
  // set 300 ms later. What had arrived by then is dropped and the result is empty.
  Server.On("/jp/stall", TLoopbackServer::Stream("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n", 100000, 1, 200));
  std::thread canceller([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    JobCancelled = true;
  });
  const auto start = std::chrono::steady_clock::now();
  const QByteArray text = Dm->InetReadHTML_(Server.Url(QStringLiteral("/jp/stall")), 1, {});
  canceller.join();
  EXPECT_TRUE(text.isEmpty());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
}

TEST_F(WebTest, Utf8PageIsSearchedInShiftJisBytes) {
  // The site sends UTF-8 (three bytes a kanji); the reader's page counts two.
  Page("/jp/quote", "<dt>出来高</dt><dd>1,234,500株</dd>");
  const QByteArray page = Dm->InetReadHTML_(Server.Url(QStringLiteral("/jp/quote")), 1, {});
  // Positions count from 1: 4 bytes of tag, 6 for three kanji and 5 for the closing tag put "<dd>"
  // at 16. In UTF-8 it would be at 19. The 20 bytes copied from there end exactly with "</dd>".
  EXPECT_EQ(PosFrom("<dd>", page), 16);
  EXPECT_EQ(StrToFloatDef_(StripTags(CopyFrom(page, 16, 20))), 1234500);
}

}  // namespace
