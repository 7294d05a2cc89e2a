/*
 * Builds and checks the addresses of web pages, hands them to the desktop's browser and lists the
 * entries of the browser menu. An address is expanded from a template or taken as given, then goes
 * through Checked, which fills either Url or Error. ShowWebPage acts on that result and remembers
 * the last address and link.
 */
#include "app/WebPages.h"

#include <QDesktopServices>

#include "datastore/masters/CdLookup.h"

namespace {
TWebAddress Checked(const QString& text) {
  TWebAddress a;
  const QUrl url(text);
  const QString scheme = url.scheme().toLower();
  if (url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty()) {
    a.Url = url;
    return a;
  }
  a.Error = QStringLiteral("このリンクは開けません。http または https のアドレスだけを開きます。\n%1").arg(text);
  return a;
}
}  // namespace

TWebAddress StockPageAddress(const QString& urlTemplate, const QString& code) {
  // Encoding comes before the expansion, so a character such as & or / in the code cannot alter
  // the structure of the address.
  const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(code));
  return Checked(ExpandCdInUrl(urlTemplate.trimmed(), encoded));
}

TWebAddress WebAddress(const QString& url) { return Checked(url.trimmed()); }

TWebPageOpener::TWebPageOpener() : OpenUrl([](const QUrl& url) { return QDesktopServices::openUrl(url); }) {}

bool TWebPageOpener::ShowWebPage(const QString& url, const QString& code, bool useTemplate, int link,
                                 const QString& urlTemplate) {
  QString text = url;
  if (useTemplate) {
    if (code.isEmpty()) return false;
    text = urlTemplate;
  }
  // Closing the external browser's window has no counterpart here.
  if (text == u"Close" || text.isEmpty()) return false;
  const TWebAddress address = useTemplate ? StockPageAddress(text, code) : WebAddress(text);
  // A refused address leaves LastUrl and LastLink as they were.
  if (!address.Error.isEmpty()) {
    if (Refused) Refused(address.Error);
    return false;
  }
  const QString shown = address.Url.toString(QUrl::FullyEncoded);
  // The same address is not opened twice running, but the same address under another link number
  // is.
  if (shown == LastUrl && link == LastLink) return false;
  LastUrl = shown;
  LastLink = link;
  if (!OpenUrl || !OpenUrl(address.Url)) return false;
  if (BringMainToFront) BringMainToFront();
  return true;
}

std::vector<TBrowserMenuItem> BrowserMenuItems(const QStringList& linkCaptions, int browseUrl, int browseKn,
                                               int browseTab) {
  std::vector<TBrowserMenuItem> items;
  for (int i = 0; i < linkCaptions.size(); ++i) {
    const QString& caption = linkCaptions[i];
    // An empty caption becomes a dashed line yet uses up its index, so later links keep their
    // number and letter. Letters run from A; the fixed entries below take W to Z, so up to 22
    // links stay clear of them.
    const QString text =
        caption.isEmpty() ? QString(30, u'-') : QStringLiteral("%1(&%2)").arg(caption, QChar(u'A' + i));
    items.push_back({text, i, 85, i == browseUrl});
  }
  items.push_back({});
  items.push_back({QStringLiteral("ブラウザをシングルタブ動作にし１銘柄表示(&W)"), 100, 88, browseKn == 0});
  items.push_back({QStringLiteral("マルチタブ・ブラウザ使用時、複数銘柄表示(&X)"), 101, 88, browseKn == 1});
  items.push_back({});
  items.push_back({QStringLiteral("[ブラウザ▼]タブ以外でブラウザ閉じる(&Y)"), 200, 90, browseTab == 0});
  items.push_back({QStringLiteral("[ブラウザ▼]タブ以外でもブラウザ表示(&Z)"), 201, 90, browseTab == 1});
  return items;
}
