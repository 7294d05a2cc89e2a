// The stock's web pages: the template expansion, the refusal of anything
// but http and https, and the opener that opens one page once.

#include "app/navigation/WebPages.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// Every row is judged twice: the encoded address must equal Url, and an error text must be there
// exactly when Url is empty.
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
    // The code is fitted to the placeholder before it goes in: "0700.HK" under %5d loses its
    // suffix and is padded to 00700, while %s takes the whole code, percent-encoded.
    const TWebAddress a = StockPageAddress(QString::fromUtf8(c.Template), QString::fromUtf8(c.Code));
    // FullyEncoded keeps the escapes visible. A decoded form could show %26 or %2F as plain
    // characters and hide whether the code stayed inside its query value or path segment.
    EXPECT_EQ(a.Url.toString(QUrl::FullyEncoded), QString::fromLatin1(c.Url)) << c.Name;
    EXPECT_EQ(a.Error.isEmpty(), *c.Url != 0) << c.Name;
  }
}

// The calls form one sequence on one opener. Each result depends on the page remembered from the
// call before, so reordering them changes the expectations.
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
  // The four are 7203 and 6758 with link 0, 6758 with link 1, and that last page again after
  // Forget. The repeated, stockless and closing calls add nothing.
  EXPECT_EQ(opened.size(), 4);
  EXPECT_EQ(fronts, 4) << "the window comes back to the front after each";

  EXPECT_FALSE(opener.ShowWebPage({}, "7203", true, 2, QStringLiteral("file:///tmp/%s")));
  EXPECT_FALSE(opener.ShowWebPage(QStringLiteral("/bin/sh"), {}, false, 2, {}));
  // Only the file address and the program path are reported. The earlier calls that returned false
  // left no text here, so false alone does not mean that the user was told something.
  EXPECT_EQ(refused.size(), 2);
  EXPECT_TRUE(refused[0].startsWith(QStringLiteral("このリンクは開けません")));
  EXPECT_EQ(opened.size(), 4) << "nothing refused is opened";
}

TEST(WebPages, OpenerTellsWhenNoBrowserOpensThePage) {
  TWebPageOpener opener;
  QStringList refused;
  bool browser = false;
  int tries = 0;
  // The flag is captured by reference, so the same callback fails on the first call and succeeds
  // once the test sets browser to true.
  opener.OpenUrl = [&](const QUrl&) {
    ++tries;
    return browser;
  };
  opener.Refused = [&](const QString& text) { refused << text; };
  const QString a = QStringLiteral("https://a.example/%s");

  EXPECT_FALSE(opener.ShowWebPage({}, "7203", true, 0, a));
  ASSERT_EQ(refused.size(), 1) << "the user hears that no browser opened the page";
  EXPECT_TRUE(refused[0].startsWith(QStringLiteral("Web ブラウザを起動できませんでした")));
  EXPECT_TRUE(refused[0].contains(QStringLiteral("https://a.example/7203")));
  // Were the failed address kept, the retry below would count as a repeat of the same link and
  // stock and return false.
  EXPECT_TRUE(opener.LastAddress().isEmpty()) << "a page not shown is not remembered as shown";
  browser = true;
  EXPECT_TRUE(opener.ShowWebPage({}, "7203", true, 0, a)) << "the next try opens it";
  EXPECT_EQ(tries, 2);
  EXPECT_EQ(refused.size(), 1);
}

TEST(WebPages, BrowserMenu) {
  QStringList captions(20);
  captions[0] = QStringLiteral("詳細");
  captions[4] = QStringLiteral("四季");
  // A caption of one full-width space counts as no caption, so row 7 gets no item.
  captions[7] = QStringLiteral("　");
  captions[19] = QStringLiteral("最後");
  // 19 is the chosen link. The 1 and the 0 pick the checked entry in the two option groups: tag
  // 100 + 1 = 101 and tag 200 + 0 = 200.
  const auto items = BrowserMenuItems(captions, 19, 1, 0);
  // Three links, one separator and the menu's own five entries make nine. The assertion stops the
  // test before the indexing below could run past the end.
  ASSERT_EQ(items.size(), 9u) << "links without caption have no item";
  EXPECT_EQ(items[0], (TBrowserMenuItem{QStringLiteral("詳細(&A)"), 0, 85, false}));
  EXPECT_EQ(items[1], (TBrowserMenuItem{QStringLiteral("四季(&E)"), 4, 85, false})) << "the letter of its row";
  EXPECT_EQ(items[2], (TBrowserMenuItem{QStringLiteral("最後(&T)"), 19, 85, true})) << "the chosen link";
  EXPECT_EQ(items[3], TBrowserMenuItem{}) << "a separator";
  EXPECT_FALSE(items[4].Checked);
  EXPECT_EQ(items[5],
            (TBrowserMenuItem{QStringLiteral("マルチタブ・ブラウザ使用時、複数銘柄表示(&X)"), 101, 88, true}));
  EXPECT_EQ(items[7], (TBrowserMenuItem{QStringLiteral("[ブラウザ▼]タブ以外でブラウザ閉じる(&Y)"), 200, 90, true}));
  EXPECT_FALSE(items[8].Checked);
  for (const TBrowserMenuItem& item : items) EXPECT_FALSE(item.Caption.startsWith(u'-')) << "no line items";

  const auto none = BrowserMenuItems(QStringList(20), 0, 0, 0);
  ASSERT_EQ(none.size(), 5u) << "no links: the menu starts with its own items, no separator first";
  EXPECT_EQ(none[0].Tag, 100);
}

}  // namespace
