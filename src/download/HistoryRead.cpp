// The price and margin history tables, read page by page over a window.
#include <QDate>
#include <cmath>

#include "components/numbers/Dates.h"
#include "datastore/chartshared/ChartSwitches.h"
#include "download/ChartReply.h"
#include "download/DayRows.h"
#include "download/HistoryTable.h"
#include "download/WebDm.h"
#include "download/WebReport.h"
#include "download/WebText.h"

namespace {

QString StatusHead(uint8_t kind) {
  if (kind == 3) return QStringLiteral("Ｗｅｂ信用残読込中");
  if (kind == 4 || kind == 5) return QStringLiteral("Ｗｅｂ指標読込中");
  if (kind == 6 || kind == 7) return QStringLiteral("Ｗｅｂ為替読込中");
  return QStringLiteral("Ｗｅｂ株価読込中");
}

// Closes the table on leaving the scope, by return or by exception, so no exit of GetYahooTable
// has to do it.
struct TCloser {
  TClientDataSet* Ds;
  ~TCloser() {
    if (Ds->Active()) Ds->Close();
  }
};

}  // namespace

// Returns the number of rows written, or -1 when the page was not found. MonTue, ReadDt and Split
// are only ever raised here, never reset, so they add up over the pages of one read.
int TWebDmF::GetTableFromURL(const QString& Url, const QString& Code, int StopDate, bool& MonTue, TDateTime& ReadDt,
                             bool& Split, TClientDataSet* DataSet, uint8_t Kind) {
  const QByteArray text = InetReadHTML_(Url, Kind, Code);
  // An empty reply and the limit reply both count as a page without rows, which makes
  // GetYahooTable stop and keep what it has.
  if (text.isEmpty() || text == WebLimit) return 0;
  if (text == WebNotFound) return -1;
  THistoryPageOptions opt;
  opt.Kind = Kind;
  opt.Site2 = UseJPSite2(Kind);
  opt.SplitOnEntry = Split;
  opt.LastDt = LastDt;
  opt.StopDate = StopDate;
  const THistoryPage page = ParseHistoryPage(text, opt);
  int written = 0;
  for (const TPriceRec& row : page.Rows) {
    try {
      WriteDayRow(*DataSet, row, true);
    } catch (const std::exception& e) {
      ReportWebError(this, QString::fromUtf8(e.what()), QStringLiteral("GetTableFromURL(2)"), Code);
      // A row that cannot be written is logged and left out of the count; the rest of the page
      // still goes in.
      continue;
    }
    ++written;
    if (row.Dt > ReadDt) ReadDt = row.Dt;
    if (IsMonTue(static_cast<int>(row.Dt))) MonTue = true;
  }
  // The rows that stood before the mark have been written by now; the flag tells the caller that
  // the read did not get past it.
  if (page.SplitFound) Split = true;
  return written;
}

// Reads backwards from EndDate, one window or page per turn, until StartDate is reached, a page
// has no rows, a split turns up or the job is cancelled. Returns the rows written, -1 for a page
// not found, and 0 after a cancel or when EndDate lies before StartDate.
int TWebDmF::GetYahooTable(const QString& Code, const QString& BarKind, uint8_t Kind, int& PageCnt, bool& MonTue,
                           TDateTime& ReadDt, bool& Split, TClientDataSet* DataSet, int Total, const QString& Margin,
                           TDateTime EndDate, TDateTime StartDate) {
  if (EndDate < StartDate) return 0;
  // GetTableFromURL can raise Split during the loop; the value on entry is kept to tell a newly
  // found split from a full read that began with Split set.
  const bool splitOnEntry = Split;
  DataSet->SetLogChanges(false);
  DataSet->Open();
  TCloser closer{DataSet};
  TDateTime ws = EndDate, we = EndDate;
  // i numbers the pages of the second site and j those of the margin table; the other kinds move
  // by the dates ws and we.
  int i = 1, j = 1, total = 0, result = 0;
  const bool site2 = UseJPSite2(Kind);
  const QString code = UrlPart(Code);
  QString symbol = Code;
  if (Kind == 2 || Kind == 5 || Kind == 7) {
    uint8_t k = Kind;
    YahooSymbol(Code, k, symbol);
  }
  symbol = UrlPart(symbol);

  do {
    NextDateCnt(BarKind == QLatin1String("d") ? QStringLiteral("d") : QStringLiteral("w"), ws, StartDate);
    QString url;
    const QString from = FormatDateTime(QStringLiteral("yyyymmdd"), ws),
                  to = FormatDateTime(QStringLiteral("yyyymmdd"), we);
    const QString p1 = QString::number(DayUnix(static_cast<int>(std::floor(ws))));
    const QString p2 = QString::number(DayUnix(static_cast<int>(std::floor(we))));
    if (site2)
      url = SiteUrl(Options.JPSite2Url, QStringLiteral("stock/kabuka?code=%1&ashi=day&page=%2").arg(code).arg(i));
    else if (Kind == 1 || Kind == 4 || Kind == 9)
      url = SiteUrl(Options.JPSiteUrl,
                    QStringLiteral("/quote/%1/history?from=%2&to=%3&timeFrame=d&page=1").arg(code, from, to));
    else if (Kind == 3)
      url = SiteUrl(Options.JPSiteUrl, QStringLiteral("/quote/%1/history?styl=margin&page=%2").arg(code).arg(j));
    else if (Kind == 6)
      url =
          SiteUrl(Options.JPSiteUrl, QStringLiteral("/quote/%1/history?from=%2&to=%3&timeFrame=d").arg(code, from, to));
    else if (Kind == 13)
      url = SiteUrl(Options.HKSiteUrl, QStringLiteral("quote/%1/history/?period1=%2&period2=%3&interval=1d&filter="
                                                      "history&frequency=1d&includeAdjustedClose=true")
                                           .arg(code, p1, p2));
    else
      url = SiteUrl(Options.USSiteUrl, QStringLiteral("quote/%1/history/?period1=%2&period2=%3").arg(symbol, p1, p2));

    if (ShowProgress()) StepText(StatusHead(Kind) + QStringLiteral(" ( %1 / %2 )").arg(total).arg(Total));

    // Stays 0 when the job is cancelled here, so the test below leaves the loop without a request.
    int n = 0;
    if (!JobCancelled.load()) {
      n = GetTableFromURL(url, Code, static_cast<int>(std::floor(StartDate)), MonTue, ReadDt, Split, DataSet, Kind);
      if (n == -1)
        result = -1;
      else if ((Split == splitOnEntry) && n > 0)
        ++PageCnt;
    }
    // Leaves before n is added, so the rows of the page that holds the mark are missing from the
    // returned total although they are in the table.
    if ((!splitOnEntry && Split) || result == -1) break;
    total += n;
    if (n == 0 || ws <= StartDate) break;
    // The next window ends the day before this one began, so no day is asked for twice: after one
    // starting on 2024/3/1 the next ends on 2024/2/29.
    we = ws - 1;
    if (site2) {
      if (!(StartDate < LastDayOf(*DataSet))) break;
      ++i;
    } else if (Kind == 3) {
      if (StartDate >= LastDayOf(*DataSet) || MarginOnly) break;
      ++j;
    }
  } while (!JobCancelled.load());

  // Rows of earlier pages are already in the table; the zero date and zero count tell the caller
  // not to take them as a finished read.
  if (JobCancelled.load()) {
    ReadDt = 0;
    return 0;
  }
  // When no row of this daily read set a date, the date comes from the rows the table already
  // holds.
  if (BarKind == QLatin1String("d") && Margin.isEmpty() && ReadDt <= 0 && !DataSet->IsEmpty())
    ReadDt = LastDayOf(*DataSet);
  return result == -1 ? -1 : total;
}
