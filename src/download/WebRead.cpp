// Page reading: the one fetch of every web reader, with the sites' "not
// found" and read-limit answers, the read options and the symbol mapping.
#include <QCoreApplication>
#include <QThread>
#include <QUrl>

#include "components/ErrorReport.h"
#include "components/files/BrowserEmulation.h"
#include "components/files/Http.h"
#include "datastore/chartshared/ChartSwitches.h"
#include "datastore/services/JobSettings.h"
#include "download/WebDm.h"
#include "download/WebProgress.h"
#include "download/WebReport.h"
#include "download/WebText.h"

// Number of reads since the last pause in InetReadHTML_. It belongs to no single TWebDmF, and it
// advances only while ThreadCnt is 1.
std::atomic<int> WebReadCount{0};

namespace {

// Answers of the sites for a page they do not have; they win over the
// read-limit answers.
const char* const NotFoundMarks[] = {"404 Not Found", "Not Found", "Symbols similar to",
                                     "指定されたページは表示できません", "URLが間違っている"};
// Looked for once no NotFoundMarks entry matched. One hit anywhere in the page is enough to clear
// the site flag of the read's kind.
const char* const LimitMarks[] = {"ご覧になろうとしているページは現在表示できません",
                                  "一時的なエラーです",
                                  "Unauthorized",
                                  "Too Many Requests",
                                  "err=404",
                                  "Will be right back",
                                  "quickly to resolve the issue",
                                  "&err=404&err_url="};

// The marks are UTF-8 in the source while a page is Shift_JIS bytes, so each mark is converted
// before the byte search. Without that the Japanese marks would not match.
bool ContainsAny(const QByteArray& text, const auto& marks) {
  for (const char* m : marks)
    if (text.contains(Sjis(m))) return true;
  return false;
}

}  // namespace

TWebReadOptions TWebReadOptions::FromJob(const TJobSettings& Job) { return FromGlobals(Job.Globals); }

// Copies setting by setting. A field added to TWebReadOptions has to be copied here as well, or
// the readers see only its default.
TWebReadOptions TWebReadOptions::FromGlobals(const TSettingsGlobalsCopy& g) {
  TWebReadOptions o;
  o.ThreadCnt = g.ThreadCnt;
  o.JPFrom = g.JPFrom;
  o.USFrom = g.USFrom;
  o.HKfromUS = g.HKfromUS;
  o.AllWebYear = g.AllWebYear;
  o.WebSinyo = g.WebSinyo;
  o.WebDetail = g.WebDetail;
  o.WebDetailNam = g.WebDetailNam;
  o.CdUpName = g.CdUpName;
  o.JPSiteUrl = g.JPSiteUrl;
  o.USSiteUrl = g.USSiteUrl;
  o.HKSiteUrl = g.HKSiteUrl;
  o.ChartApiUrl = g.ChartApiUrl;
  o.JPSite2Url = g.JPSite2Url;
  o.FunStDay = g.FunStDay;
  o.FunEdDay = g.FunEdDay;
  o.RealAfterPR = g.RealAfterPR;
  o.DekiSuitei = g.DekiSuitei;
  return o;
}

// Joins with exactly one "/" whatever the two sides bring: "base//" and "/a/b" give "base/a/b",
// and an empty Path gives "base/".
QString SiteUrl(const QString& Base, const QString& Path) {
  QString b = Base;
  while (b.endsWith(QLatin1Char('/'))) b.chop(1);
  QString p = Path;
  while (p.startsWith(QLatin1Char('/'))) p.remove(0, 1);
  return b + QLatin1Char('/') + p;
}

// For one part of an address, not a whole one, since "/", "&" and "=" are escaped too. Both "^DJI"
// and "%5EDJI" come out as "%5EDJI".
QString UrlPart(const QString& Text) {
  // Codes may already hold escapes ("%5EDJI" for "^DJI"): they are read first,
  // so that nothing is escaped twice.
  return QString::fromLatin1(QUrl::toPercentEncoding(QUrl::fromPercentEncoding(Text.toUtf8())));
}

// Returns a reference so that the caller can clear the flag itself. A kind not listed here, such
// as the 8 set by YahooSymbol, falls to the US flag.
std::atomic<bool>& TWebDmF::SiteFlagOf(uint8_t Kind) {
  switch (Kind) {
    case 1:
    case 3:
    case 4:
    case 6:
    case 9:
      return SiteOkJP;
    case 13:
      return SiteOkHK;
    default:
      return SiteOkUS;
  }
}

// Returns the page, WebNotFound, WebLimit, or an empty text when cancelled, stopped by a site flag
// or failed. WebErrKind tells the two marker results apart but gives 0 for an empty text, so
// callers test for that separately.
QByteArray TWebDmF::InetReadHTML_(const QString& AUrl, uint8_t Kind, const QString& Code) {
  Q_UNUSED(Code);
  if (JobCancelled.load()) return {};
  try {
    // With a single thread, 100 reads pass and the 101st waits before its fetch, then the count
    // restarts at 0. With more threads the first condition fails and nothing is counted.
    if (Options.ThreadCnt == 1 && WebReadCount.fetch_add(1) + 1 > 100) {
      RetryWait(5000);
      WebReadCount = 0;
    }
    // The Hong Kong flag is not consulted: only the readers of that site stop.
    if (!SiteOkJP.load() || !SiteOkUS.load()) return {};
    SetBrowserEmulation(11001);
    const QByteArray text = GetUrlText(AUrl, Kind, &JobCancelled);
    // Tested before HttpFailureText, so a site's "not found" page counts as an answer about the
    // code even if the fetch also reports a failure.
    if (ContainsAny(text, NotFoundMarks)) {
      ReadAnswered = true;
      return WebNotFound;
    }
    if (ContainsAny(text, LimitMarks)) {
      ReadAnswered = true;
      // Clearing the JP or US flag makes later reads of every kind return empty before they fetch.
      // Kind 13 clears the Hong Kong flag, which does not stop this function.
      SiteFlagOf(Kind) = false;
      return WebLimit;
    }
    // No page, or a site's error page: nothing about the stock was learnt.
    const QString failure = JobCancelled.load() ? QString() : HttpFailureText();
    if (!failure.isEmpty()) {
      // The first failure is kept; later ones do not replace it. A cancelled read leaves failure
      // empty and so records none.
      if (ReadFailure.isEmpty()) ReadFailure = failure;
      return {};
    }
    // Once true it stays true here: an empty text after an earlier answer does not take that
    // answer back.
    ReadAnswered = !text.isEmpty() || ReadAnswered;
    return text;
  } catch (const std::exception& e) {
    // A standard exception from the steps above ends as an empty page, with its message reported
    // and kept as ReadFailure if that is still empty.
    SetErrRtn(QStringLiteral("InetReadHTML_"), 5600);
    ReportWebError(this, QString::fromUtf8(e.what()), QStringLiteral("InetReadHTML_()"), Code);
    if (ReadFailure.isEmpty()) ReadFailure = QString::fromUtf8(e.what());
    return {};
  }
}

// StepText does not ask this itself, so NoProgress has an effect only where the caller checks here
// first.
bool TWebDmF::ShowProgress() const { return !NoProgress && WebProgressShown(); }

void TWebDmF::StepText(const QString& Text) const { PostWebStatus(Text); }

void TWebDmF::YahooSymbol(const QString& Code, uint8_t& Kind, QString& Symbol) {
  // Must come before the kind test, or this code with Kind 1 would become "998407.T". It is also
  // the one case that changes Kind.
  if (Code == QLatin1String("998407")) {
    Symbol = QStringLiteral("^N225");
    Kind = 8;
  } else if (Kind == 1 || Kind == 2) {
    // "1234" becomes "1234.T", and a code already holding ".T" is left alone.
    Symbol = Code.contains(QLatin1String(".T")) ? Code : Code + QLatin1String(".T");
  } else if (Code.contains(QLatin1String("%5E"))) {
    Symbol = QString(Code).replace(QLatin1String("%5E"), QLatin1String("^"));
  } else if (Code.contains(QLatin1String("JPY=X")) &&
             Code.compare(QLatin1String("USDJPY=X"), Qt::CaseInsensitive) == 0) {
    // Only the dollar pair is shortened; "EURJPY=X" goes on to the last branch and stays as it is.
    Symbol = QStringLiteral("JPY=X");
  } else {
    Symbol = Code;
  }
}
