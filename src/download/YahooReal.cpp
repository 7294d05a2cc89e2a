// The current quote of one code from its quote page: today's minute and
// daily bar, the weekly and monthly files, and the company figures.
#include <QString>
#include <cmath>

#include "components/ErrorReport.h"
#include "datastore/chartshared/ChartSwitches.h"
#include "datastore/market/MarketClass.h"
#include "datastore/market/MarketClock.h"
#include "download/QuotePage.h"
#include "download/WebDm.h"
#include "download/WebReport.h"
#include "download/WebText.h"
#include "platform/Exception.h"
#include "platform/TextCodec.h"

namespace {

bool IsUsSite(uint8_t cls) { return cls == 8 || cls == 11 || cls == 12; }

}  // namespace

// Fills R in stages: the company figures first, then the bar if the page has a usable quote, then
// the weekly and monthly values. An early return therefore leaves the figures gathered so far,
// while an exception resets them all.
void TWebDmF::GetYahooReal(uint8_t Kind, const QString& Code, TGetKB& R, bool BuildWM, TDateTime LastDt, bool Force) {
  SetErrRtn(QStringLiteral("GetKabuka"), 5500);
  InitGetKB(R, Kind, Code);
  // Stays as the time until a quote has passed the tests below and its daily file is open.
  R.Tm = QStringLiteral("xx:xx");
  if (Code.trimmed().isEmpty()) return;
  const uint8_t cls = GetSijoKbn(Code);
  if (!Force && (cls == 8 || cls == 13)) return;

  QString url;
  if (IsUsSite(cls))
    url = SiteUrl(Options.USSiteUrl, QStringLiteral("q?s=") + UrlPart(Code));
  else if (cls == 13)
    url = SiteUrl(Options.HKSiteUrl, QStringLiteral("quote/") + UrlPart(Code) + QStringLiteral("?ltr=1"));
  else
    url = SiteUrl(Options.JPSiteUrl, QStringLiteral("quote/") + UrlPart(Code));
  const QByteArray page = InetReadHTML_(url, cls, Code);
  // Tested before the empty page, so that a site marked as not available gives -1 and is not taken
  // for a page without content.
  if ((IsUsSite(cls) && !SiteOkUS.load()) || (cls == 1 && !SiteOkJP.load())) {
    R.Ret = -1;
    return;
  }
  if (page.isEmpty()) return;

  try {
    const int today = static_cast<int>(std::floor(JapanToday()));
    TQuotePage q;
    QByteArray plain;
    if (IsUsSite(cls)) {
      q = ParseUsQuote(page, today);
    } else if (cls == 13) {
      q = ParseHkQuote(page, today);
    } else {
      plain = StripTags(page);
      q = ParseJpQuote(page, plain, cls, Kind == 3, today);
    }
    R.Jika = q.Jika;
    R.Hako = q.Hako;
    R.TanG = q.TanG;
    R.MinM = q.MinM;
    R.Hait = q.Hait;
    R.Hai1 = q.Hai1;
    R.PER = q.PER;
    R.PBR = q.PBR;
    R.ROE = q.ROE;
    // Class 1 takes the last branch above, so plain is already filled here.
    if (Kind == 3 && cls == 1) {
      ParseKBMaster(Code, plain, R);
      if (Options.RealAfterPR) GetKBProfile(Code, R);
    }
    if (IsNoQuoteDay(true, q.Day)) q.Day = 0;

    SetErrRtn(QStringLiteral("GetKabuka"), 5510);
    const QString time = FromSjis(q.T);
    // A time such as "9:05" passes, "--:--" does not. A quote of the day LastDt, or one without a
    // close, writes no bar either.
    if (!time.contains(QLatin1Char(':')) || time.contains(QLatin1Char('-')) || q.Day <= 0 ||
        q.Day == static_cast<int>(std::floor(LastDt)) || q.Ed <= Currency())
      return;
    TDataPrice bar;
    bar.Dt = q.Day;
    bar.St = q.St;
    bar.Hi = q.Hi;
    bar.Lo = q.Lo;
    bar.Ed = q.Ed;
    bar.Dk = q.Dk;

    // "Market Close:" contains a colon and so passes the time test, but it names no minute and
    // must not become a minute bar.
    if (Kind == 2 && time != QLatin1String("Market Close:")) {
      if (MakeCds(Code, QStringLiteral("f"), cdsFun, true, true)) {
        SetRealBar(cdsFun, bar, R, Code, time);
        cdsFun->Close();
        if (R.Ret < 0) return;
        if (cls == 6 && R.EdD > Currency()) {
          bar.St = R.StD;
          bar.Hi = R.HiD;
          bar.Lo = R.LoD;
          bar.Ed = R.EdD;
          bar.Dk = R.DkD;
        }
      }
    }

    SetErrRtn(QStringLiteral("GetKabuka"), 5520);
    if (!MakeCds(Code, QStringLiteral("d"), cdsKabu, true, true)) return;
    if (Kind == 2 && cls == 6 && !cdsKabu->IsEmpty()) {
      // A rate's day opens at the close of the day before.
      const TField* dt = cdsKabu->FieldByName(QStringLiteral("Dt"));
      const TField* ed = cdsKabu->FieldByName(QStringLiteral("Ed"));
      // Steps back from the last row to one dated before the quote's day. With days 100, 101, 102
      // and a quote for 102, it stops at 101, whose close becomes the open.
      int i = cdsKabu->RecordCount() - 1;
      while (i > 0 && cdsKabu->ValueAt(i, dt->Index()).toInt() >= q.Day) --i;
      bar.St = Currency(cdsKabu->ValueAt(i, ed->Index()).toDouble());
    }
    // Set before SetRealBar, so that whatever the call writes into R stands.
    R.Ret = 1;
    R.Tm = time;
    SetRealBar(cdsKabu, bar, R, Code, {});

    SetErrRtn(QStringLiteral("GetKabuka"), 5530);
    if (BuildWM && Kind != 2 && MakeCds(Code, QStringLiteral("w"), cdsWeek, true, true) &&
        MakeCds(Code, QStringLiteral("m"), cdsMon, true, true)) {
      CloseCds(cdsSinyo);
      // A separate summary keeps the quote and company figures in R from being reset by the weekly
      // and monthly run; only the last bars are copied over.
      TGetKB wm;
      DayToWeekMon(false, q.Day, wm, Options.DekiSuitei);
      if (wm.Ret > 0) {
        GetLastBar(cdsWeek, R.EdW, R.EdW0, R.DkW, R.DkW0, R.StW, R.HiW, R.LoW);
        GetLastBar(cdsMon, R.EdM, R.EdM0, R.DkM, R.DkM0, R.StM, R.HiM, R.LoM);
      }
    }
    // Closing is what stores the files, so it comes after the last bars have been read.
    for (TClientDataSet* ds : {cdsWeek, cdsMon, cdsKabu})
      if (ds->Active()) ds->Close();
    SetErrRtn(QStringLiteral("GetKabuka"), 5540);
  } catch (const std::exception& e) {
    // Nothing half-written is kept.
    for (TClientDataSet* ds : {cdsFun, cdsKabu, cdsWeek, cdsMon}) CloseCds(ds);
    ReportWebError(this, ExceptionMessage(e), QStringLiteral("TWebDmF.GetYahooReal(2)"), Code);
    // Drops figures already copied from the page too, so the caller sees an empty summary and no
    // mixture.
    InitGetKB(R, Kind, Code);
    R.Tm = QStringLiteral("xx:xx");
  }
}
