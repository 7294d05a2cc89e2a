// The stock's web pages: the template expansion, the refusal of anything
// but http and https, and the opener that opens one page once.

#include "app/WebPages.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// An accepted row expects its address and an empty Error; a refused row expects an empty address
// and a filled Error. In FiveDigits the exchange suffix is dropped and 0700 padded to 00700.
TEST(WebPages, Addresses) {
  struct {
    const char* Name;
    const char* Template;
    const char* Code;
    const char* Url;  // "" refused
  } cases[] = {
      {"CodeInQuery", "https://example.jp/quote?code=%s", "7203", "https://example.jp/quote?code=7203"},
      {"UpperCasePlaceholder", "http://example.jp/%S/chart", "6758", "http://example.jp/6758/chart"},
      {"FiveDigits", "https://example.hk/stock/%5d", "0700.HK", "https://example.hk/stock/00700"},
      {"CodeIsEncoded", "https://example.jp/q?c=%s", "72&x=1#y", "https://example.jp/q?c=72%26x%3D1%23y"},
      {"CodeCannotLeaveThePath", "https://example.jp/%s", "../../etc", "https://example.jp/..%2F..%2Fetc"},
      {"CodeCannotBeTheAddress", "%s", "https://evil.example/", ""},
      {"LocalFile", "file:///home/user/%s.txt", "7203", ""},
      {"Program", "/usr/bin/xterm", "7203", ""},
      {"WindowsProgram", "C:\\Windows\\notepad.exe %s", "7203", ""},
      {"Script", "javascript:alert('%s')", "7203", ""},
      {"NoHost", "https:///%s", "7203", ""},
  };
  for (const auto& c : cases) {
    const TWebAddress a = StockPageAddress(QString::fromUtf8(c.Template), QString::fromUtf8(c.Code));
    // Compared in fully encoded form, so the escapes in a code stay visible: 72&x=1#y must remain
    // one query value, 72%26x%3D1%23y, and not add a parameter or a fragment.
    EXPECT_EQ(a.Url.toString(QUrl::FullyEncoded), QString::fromLatin1(c.Url)) << c.Name;
    EXPECT_EQ(a.Error.isEmpty(), *c.Url != 0) << c.Name;
  }
}

// The opener remembers the last stock and link together, so a change of either opens again. Four
// calls get through: 7203 with link 0, 6758 with link 0, 6758 with link 1, and that last pair
// again after Forget().
TEST(WebPages, OpenerOpensOnePageOnce) {
  TWebPageOpener opener;
  QStringList opened, refused;
  int fronts = 0;
  opener.OpenUrl = [&](const QUrl& url) {
    opened << url.toString();
    return true;
  };
  opener.Refused = [&](const QString& text) { refused << text; };
  opener.BringMainToFront = [&] { ++fronts; };
  const QString a = QStringLiteral("https://a.example/%s");
  const QString b = QStringLiteral("https://b.example/%s");

  EXPECT_TRUE(opener.ShowWebPage({}, "7203", true, 0, a));
  EXPECT_FALSE(opener.ShowWebPage({}, "7203", true, 0, a)) << "the same link for the same stock";
  EXPECT_TRUE(opener.ShowWebPage({}, "6758", true, 0, a));
  EXPECT_TRUE(opener.ShowWebPage({}, "6758", true, 1, b)) << "another link";
  opener.Forget();
  EXPECT_TRUE(opener.ShowWebPage({}, "6758", true, 1, b)) << "a refresh forgets the last page";
  EXPECT_FALSE(opener.ShowWebPage({}, {}, true, 1, b)) << "no stock, no page";
  EXPECT_FALSE(opener.ShowWebPage("Close", {}, false, 1, b)) << "closing opens nothing";
  EXPECT_EQ(opened.size(), 4);
  EXPECT_EQ(fronts, 4) << "the window comes back to the front after each";

  EXPECT_FALSE(opener.ShowWebPage({}, "7203", true, 2, QStringLiteral("file:///tmp/%s")));
  // Without a template the first argument is taken as the address itself, and it meets the same
  // refusal.
  EXPECT_FALSE(opener.ShowWebPage(QStringLiteral("/bin/sh"), {}, false, 2, {}));
  // Exactly two refusals also shows that the calls with no stock and with "Close" ended quietly,
  // without a message.
  EXPECT_EQ(refused.size(), 2);
  EXPECT_TRUE(refused[0].startsWith(QStringLiteral("このリンクは開けません")));
  EXPECT_EQ(opened.size(), 4) << "nothing refused is opened";
}

TEST(WebPages, BrowserMenu) {
  // Only the first and last captions are filled. The links between them still get an item, a line
  // of 30 dashes, so an item's index stays equal to its link number.
  QStringList captions(20);
  captions[0] = QStringLiteral("詳細");
  captions[19] = QStringLiteral("最後");
  // Link 19 is the chosen one and gets the letter T, 19 places after A. The last two arguments
  // each tick one item of a pair: 1 ticks item 22 and not 21, 0 ticks item 24 and not 25.
  const auto items = BrowserMenuItems(captions, 19, 1, 0);
  ASSERT_EQ(items.size(), 26u);
  EXPECT_EQ(items[0], (TBrowserMenuItem{QStringLiteral("詳細(&A)"), 0, 85, false}));
  EXPECT_EQ(items[1], (TBrowserMenuItem{QString(30, u'-'), 1, 85, false})) << "a link without caption";
  EXPECT_EQ(items[19], (TBrowserMenuItem{QStringLiteral("最後(&T)"), 19, 85, true})) << "the chosen link";
  EXPECT_EQ(items[20], TBrowserMenuItem{}) << "a separator";
  EXPECT_FALSE(items[21].Checked);
  EXPECT_EQ(items[22],
            (TBrowserMenuItem{QStringLiteral("マルチタブ・ブラウザ使用時、複数銘柄表示(&X)"), 101, 88, true}));
  EXPECT_EQ(items[24], (TBrowserMenuItem{QStringLiteral("[ブラウザ▼]タブ以外でブラウザ閉じる(&Y)"), 200, 90, true}));
  EXPECT_FALSE(items[25].Checked);
}

}  // namespace
