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
  LastUrl = shown;
  LastLink = link;
  if (!OpenUrl || !OpenUrl(address.Url)) return false;
  if (BringMainToFront) BringMainToFront();
  return true;
}
