/*
 * Starts read workers and reads probe pages for the job dispatch. Both starters go through Launch,
 * while ReadProbePage reads on the calling thread and returns when the read is over.
 */
#include "download/ReadWorkerLink.h"

#include "download/APIFunThread.h"
#include "download/RealThread.h"
#include "download/WebDm.h"

TReadWorkerLink::~TReadWorkerLink() {
  // Another link may have been registered since; that one has to stay.
  if (&DownloadLink() == this) SetDownloadLink(nullptr);
}

void TReadWorkerLink::StartRealThread(int jobKind, const QString& code, const TJobSettingsPtr& settings) {
  Launch(new TRealThread(settings, static_cast<uint8_t>(jobKind), code));
}

void TReadWorkerLink::StartApiFunThread(const QString& code, const TJobSettingsPtr& settings) {
  Launch(new TAPIFunThread(settings, code));
}

// The pointer must not be used after Start: the worker may have ended and deleted itself already.
void TReadWorkerLink::Launch(TJobThread* worker) { worker->Start(); }

void TReadWorkerLink::ReadProbePage(int siteKind, const QString& code) {
  // A module of its own takes the site addresses as they are set now.
  TWebDmF dm;
  const TWebReadOptions& o = dm.Options;
  QString url;
  if (siteKind == 1)
    url = SiteUrl(o.JPSiteUrl, QStringLiteral("quote/") + UrlPart(code));
  else if (siteKind == 8)
    url = SiteUrl(o.USSiteUrl, QStringLiteral("quote/%1/").arg(UrlPart(code)));
  else if (siteKind == 13)
    url = SiteUrl(o.HKSiteUrl, QStringLiteral("quote/%1/").arg(UrlPart(code)));
  else
    return;
  dm.InetReadHTML_(url, static_cast<uint8_t>(siteKind), code);
}
