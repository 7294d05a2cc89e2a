// The daily bars of the chart interface, with its split test.
#include <cmath>

#include "datastore/chartshared/ChartSwitches.h"
#include "datastore/market/MarketClass.h"
#include "download/ChartReply.h"
#include "download/DayRows.h"
#include "download/WebDm.h"
#include "download/WebText.h"

namespace {

bool IsChartKind(uint8_t kind) { return kind == 1 || kind == 6 || kind == 8 || kind == 11 || kind == 12 || kind == 13; }

// Closes DataSet on every way out of the reader.
struct TCloseOnExit {
  TClientDataSet* Ds;
  ~TCloseOnExit() {
    if (Ds->Active()) Ds->Close();
  }
};

}  // namespace

// Returns the number of bars written, 0 when the read yields nothing usable, or -1 when the reply
// is WebNotFound. Split works both ways: true on entry asks for a read from FirstTradeDate, and
// turning true here voids the read.
int TWebDmF::GetYahooChart(const QString& Code, const QString& BarKind, int& PageCnt, bool& MonTue, TDateTime& ReadDt,
                           bool& Split, TClientDataSet* DataSet, int Total, const QString& Margin, TDateTime EndDate,
                           TDateTime StartDate) {
  if (EndDate < StartDate) return 0;
  uint8_t kind = GetSijoKbn(Code);
  QString symbol;
  YahooSymbol(Code, kind, symbol);
  if (!IsChartKind(kind)) return 0;

  const bool splitOnEntry = Split;
  int written = 0;
  DataSet->SetLogChanges(false);
  DataSet->Open();
  // Declared after Open, so each return below closes the dataset, and the last lines can still
  // read it.
  TCloseOnExit closer{DataSet};
  bool stop = false;
  if (ShowProgress())
    StepText((kind == 6 ? QStringLiteral("Ｗｅｂ為替読込中") : QStringLiteral("Ｗｅｂ株価読込中")) +
             QStringLiteral(" ( %1 / %2 )").arg(0).arg(Total));
  if (JobCancelled.load()) stop = true;

  if (!stop) {
    const int startDay = static_cast<int>(std::floor(StartDate));
    const int endDay = static_cast<int>(std::floor(EndDate));
    QString period1 = QString::number(DayUnix(startDay));
    // After a split the whole price history is needed, so the start date gives way to the first
    // trade date kept from an earlier reply, if there is one.
    if (splitOnEntry && !FirstTradeDate.isEmpty()) period1 = UrlPart(FirstTradeDate);
    const QString url = SiteUrl(Options.ChartApiUrl, QStringLiteral("v8/finance/chart")) + QLatin1Char('/') +
                        UrlPart(symbol) +
                        QStringLiteral("?interval=1d&period1=%1&period2=%2&events=split")
                            .arg(period1, QString::number(DayUnix(endDay)));
    const QByteArray text = InetReadHTML_(url, 8, Code);
    if (text.isEmpty() || text == WebLimit) return 0;
    if (text == WebNotFound) return -1;

    const TChartReply reply = ParseChartReply(text, !splitOnEntry, startDay, endDay);
    if (reply.SplitInWindow) {
      Split = true;
      if (!reply.FirstTradeDate.isEmpty()) FirstTradeDate = QString::fromLatin1(reply.FirstTradeDate);
    }
    for (const TChartBar& b : reply.Bars) {
      TPriceRec rec;
      rec.Dt = b.Dt;
      rec.St = b.St;
      rec.Hi = b.Hi;
      rec.Lo = b.Lo;
      rec.Ed = b.Ed;
      rec.Dk = b.Dk;
      rec.Ch = b.Ch;
      WriteDayRow(*DataSet, rec, false);
      ++written;
      // ReadDt only moves forward: a later date passed in by the caller stays.
      if (b.Dt > ReadDt) ReadDt = b.Dt;
      if (IsMonTue(b.Dt)) MonTue = true;
    }
  }

  // A split found during a normal read makes the result count as nothing, although its rows are
  // already in the dataset.
  if (!splitOnEntry && Split) {
    ReadDt = 0;
    return 0;
  }
  if (JobCancelled.load()) {
    ReadDt = 0;
    return 0;
  }
  // For daily bars without a margin request, the last stored day stands in when no date was set.
  if (BarKind == QLatin1String("d") && Margin.isEmpty() && ReadDt <= 0 && !DataSet->IsEmpty())
    ReadDt = LastDayOf(*DataSet);
  // Twenty bars count as one page, with halves rounded to the even number by default: 30 bars add
  // 2 pages, and 50 bars (2.5) also add 2.
  PageCnt += static_cast<int>(std::nearbyint(written / 20.0));
  return written;
}
