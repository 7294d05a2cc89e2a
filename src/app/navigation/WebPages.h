#pragma once
// The stock's web pages in the external browser: the address of a link
// template with the stock's code put in, and the opener that does not open
// the same page twice.
//
// An address is opened only when it is an http or https address with a
// host: a template or a code must never make the desktop open a local file
// or start a program. The code is percent-encoded before it goes into the
// template, so it cannot add a path, a query or another address.

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <vector>

// The pages of the help menu: the program's home page and its support
// board.
inline constexpr char HomePageUrl[] = "https://ruvelo.jp/";
inline constexpr char SupportPageUrl[] = "https://ruvelo.jp/support/";

// The page address of Template with Code put in ("%5d": the number before
// the code's first "." as five digits; "%s": the code). Error is set (and
// Url empty) when the result is no http or https address.
struct TWebAddress {
  QUrl Url;
  QString Error;
};
TWebAddress StockPageAddress(const QString& urlTemplate, const QString& code);
// An address typed or stored as it stands (no template), checked the same.
TWebAddress WebAddress(const QString& url);

class TWebPageOpener {
 public:
  // The desktop's opener (QDesktopServices by default), the message for a
  // refused address or one the desktop could not open (no browser), and the
  // main window brought back to the front.
  std::function<bool(const QUrl&)> OpenUrl;
  std::function<void(const QString&)> Refused;
  std::function<void()> BringMainToFront;

  TWebPageOpener();

  // Url "Close" closes the browser (which has no counterpart here: another
  // program's window is not ours to close). With UseTemplate the address is
  // link Link's template with Code (none without a code). The same address
  // with the same link as last time opens nothing. True when opened.
  bool ShowWebPage(const QString& url, const QString& code, bool useTemplate, int link, const QString& urlTemplate);
  // The browser page's refresh forgets the last address.
  void Forget() {
    LastUrl.clear();
    LastLink = -1;
  }
  const QString& LastAddress() const { return LastUrl; }

 private:
  QString LastUrl;
  int LastLink = -1;
};

// The browser tab's pop-up menu, made anew on each opening: the links with
// a caption (radio group 85, Tag = link, letter A.. by link),
// then whether a new page closes the browser first (group 88, Tags 100 and
// 101 for BrowseKn 0 and 1), then whether leaving the browser page closes it
// (group 90, Tags 200 and 201 for BrowseTab 0 and 1).
struct TBrowserMenuItem {
  QString Caption;  // empty for a separator
  int Tag = -1;
  int Group = 0;
  bool Checked = false;
  bool operator==(const TBrowserMenuItem&) const = default;
};
std::vector<TBrowserMenuItem> BrowserMenuItems(const QStringList& linkCaptions, int browseUrl, int browseKn,
                                               int browseTab);
