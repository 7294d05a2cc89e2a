#include "app/navigation/WebPages.h"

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
  if (!address.Error.isEmpty()) {
    if (Refused) Refused(address.Error);
    return false;
  }
  const QString shown = address.Url.toString(QUrl::FullyEncoded);
  if (shown == LastUrl && link == LastLink) return false;
  if (!OpenUrl || !OpenUrl(address.Url)) {
    // The desktop has no browser to hand the page to: the user hears of it,
    // and the next try opens it again rather than counting it as shown.
    if (Refused)
      Refused(QStringLiteral(
                  "Web ブラウザを起動できませんでした。\n"
                  "このパソコンに Web ブラウザが入っていて、既定のブラウザに設定されているか確認して下さい。\n%1")
                  .arg(shown));
    return false;
  }
  LastUrl = shown;
  LastLink = link;
  if (BringMainToFront) BringMainToFront();
  return true;
}

std::vector<TBrowserMenuItem> BrowserMenuItems(const QStringList& linkCaptions, int browseUrl, int browseKn,
                                               int browseTab) {
  std::vector<TBrowserMenuItem> items;
  // A link without caption is an unused row of the link table: it has no
  // item, so the menu holds no run of blank lines. The letters stay those of
  // the rows (the same as Ctrl+A .. on the browser page).
  for (int i = 0; i < linkCaptions.size(); ++i) {
    const QString& caption = linkCaptions[i];
    if (caption.trimmed().isEmpty()) continue;
    items.push_back({QStringLiteral("%1(&%2)").arg(caption, QChar(u'A' + i)), i, 85, i == browseUrl});
  }
  if (!items.empty()) items.push_back({});
  items.push_back({QStringLiteral("ブラウザをシングルタブ動作にし１銘柄表示(&W)"), 100, 88, browseKn == 0});
  items.push_back({QStringLiteral("マルチタブ・ブラウザ使用時、複数銘柄表示(&X)"), 101, 88, browseKn == 1});
  items.push_back({});
  items.push_back({QStringLiteral("[ブラウザ▼]タブ以外でブラウザ閉じる(&Y)"), 200, 90, browseTab == 0});
  items.push_back({QStringLiteral("[ブラウザ▼]タブ以外でもブラウザ表示(&Z)"), 201, 90, browseTab == 1});
  return items;
}
