// The merge of plain daily bars (the daily archive's, an import's) into a
// code's price files: the bars written by date, the gap test for a split or
// merge nobody announced, the margin table when the new bars call for it,
// and the weekly and monthly files brought up to date.
//
// It runs on a writer's private module or on the main thread's, and touches
// no widget.
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <vector>

#include "components/ErrorReport.h"
#include "components/files/Files.h"
#include "datastore/chartshared/ChartSwitches.h"
#include "datastore/files/DataFolders.h"
#include "datastore/files/PriceFile.h"
#include "datastore/market/PriceRules.h"
#include "download/DayRows.h"
#include "download/WebDm.h"
#include "download/WebReport.h"
#include "platform/Exception.h"

namespace {

struct TGapBar {
  int Dt;
  Currency St, Ed;
};

// Whether, over the last Tail + 1 bars, an open leaves the previous close by
// more than one and a half daily price-limit widths.
bool GapSuggestsSplit(TClientDataSet& ds, int tail) {
  const TPriceFileFields f(ds);
  std::vector<TGapBar> bars;
  bars.reserve(static_cast<size_t>(ds.RecordCount()));
  for (int i = 0; i < ds.RecordCount(); ++i)
    bars.push_back({ds.ValueAt(i, f.Dt->Index()).toInt(), Currency(ds.ValueAt(i, f.St->Index()).toDouble()),
                    Currency(ds.ValueAt(i, f.Ed->Index()).toDouble())});
  std::sort(bars.begin(), bars.end(), [](const TGapBar& a, const TGapBar& b) { return a.Dt < b.Dt; });
  const size_t from = bars.size() > static_cast<size_t>(tail) ? bars.size() - 1 - static_cast<size_t>(tail) : 0;
  for (size_t i = from + 1; i < bars.size(); ++i) {
    const Currency close = bars[i - 1].Ed, open = bars[i].St;
    if (close <= Currency() || open <= Currency()) continue;
    const Currency gap = open > close ? open - close : close - open;
    // 1.5 x width, compared in whole multiples: 2 x gap > 3 x width.
    if (gap + gap > Currency(3 * GetNehabaSeigen(close))) return true;
  }
  return false;
}

void MergedSpan(TClientDataSet& ds, int& first, int& last) {
  first = last = 0;
  const TField* dt = PriceField(ds, TPriceField::Dt);
  for (int i = 0; i < ds.RecordCount(); ++i) {
    const int d = ds.ValueAt(i, dt->Index()).toInt();
    if (first == 0 || d < first) first = d;
    last = std::max(last, d);
  }
}

}  // namespace

void TWebDmF::KabukasToCds(const TKabukas& Rows, TGetKB& GetKB) {
  if (Rows.empty()) return;
  const QString code = Rows.front().Cd;
  InitGetKB(GetKB, 4, code);
  TClientDataSet* d = cdsKabu;
  TClientDataSet* w = cdsWeek;
  TClientDataSet* m = cdsMon;
  for (TClientDataSet* ds : {d, w, m, cdsSinyo}) CloseCds(ds);
  QString scratch;
  int firstDt = 0, lastDt = 0;
  QString error;
  try {
    if (!MakeCds(code, QStringLiteral("d"), d, true, true) || !MakeCds(code, QStringLiteral("w"), w, true, true) ||
        !MakeCds(code, QStringLiteral("m"), m, true, true)) {
      for (TClientDataSet* ds : {d, w, m}) CloseCds(ds);
      return;
    }
    d->SetLogChanges(false);
    bool monTue = false;
    int firstNew = 0;
    for (size_t i = 0; i < Rows.size(); ++i) {
      const TKabuka& r = Rows[i];
      const int day = static_cast<int>(std::floor(r.Dt));
      // A bar the file holds stays; the newest row is always written.
      if (i + 1 < Rows.size() && d->Locate(PriceFieldName(TPriceField::Dt), day)) continue;
      TPriceRec rec;
      rec.Dt = day;
      rec.St = r.St;
      rec.Hi = r.Hi;
      rec.Lo = r.Lo;
      rec.Ed = r.Ed;
      rec.Ch = r.Ch;
      rec.Dk = r.Dk;
      WriteDayRow(*d, rec, false);  // margin figures and the memo of a bar stay
      ++GetKB.Ret;
      if (firstNew == 0) firstNew = day;
      if (IsMonTue(day)) monTue = true;
    }
    MergedSpan(*d, firstDt, lastDt);
    if (GapSuggestsSplit(*d, static_cast<int>(Rows.size()) + 4)) GetKB.Ret = -99;

    if (GetKB.Ret > 0) {
      bool readMargin = GetKB.Ret >= 5 || Options.WebSinyo == 1 || (Options.WebSinyo == 2 && monTue);
      if (readMargin) {
        const QFileInfo daily(d->FileName());
        scratch = daily.absolutePath() + QLatin1Char('/') + daily.completeBaseName() + QStringLiteral(".tmp");
        QFile::remove(scratch);
        cdsSinyo->SetFileName(scratch);
        cdsSinyo->CreateDataSet();
        cdsSinyo->SetIndexFieldNames(PriceFieldName(TPriceField::Dt));
        cdsSinyo->SetLogChanges(false);
        const int fromWk = LastFriday(0, firstNew) - 4;  // the Monday of that Friday's week
        bool marginMonTue = monTue, split = false;
        TDateTime readDt = lastDt;
        readMargin = GetYahooTable(code, QStringLiteral("w"), 3, GetKB.PageCnt, marginMonTue, readDt, split, cdsSinyo,
                                   1, QStringLiteral("margin/"), lastDt, fromWk) > 0;
        if (readMargin) readMargin = SetKzUz(d, true);
      }
      // From the first bar written, so bars older than the last ten weeks
      // (an import) reach the weekly and monthly files as well.
      TGetKB wk;
      DayToWeekMon(false, firstNew > 0 ? std::min(firstNew, lastDt) : lastDt, wk, Options.DekiSuitei);
      if (readMargin && wk.Ret > 0) {
        GetKB.Sb = wk.Sb;
        GetKB.KzW = wk.KzW;
        GetKB.UzW = wk.UzW;
        GetKB.KzHW = wk.KzHW;
        GetKB.KzHM = wk.KzHM;
        GetKB.UzHW = wk.UzHW;
        GetKB.UzHM = wk.UzHM;
        GetKB.SbHW = wk.SbHW;
        GetKB.SbHM = wk.SbHM;
      }
      GetLastBar(d, GetKB.EdD, GetKB.EdD0, GetKB.DkD, GetKB.DkD0, GetKB.StD, GetKB.HiD, GetKB.LoD);
      GetLastBar(w, GetKB.EdW, GetKB.EdW0, GetKB.DkW, GetKB.DkW0, GetKB.StW, GetKB.HiW, GetKB.LoW);
      GetLastBar(m, GetKB.EdM, GetKB.EdM0, GetKB.DkM, GetKB.DkM0, GetKB.StM, GetKB.HiM, GetKB.LoM);
    }
    CloseCds(cdsSinyo);
    // The daily file first: when it cannot be stored, the weekly and
    // monthly files are not stored either, so the three stay as they were.
    d->Close();
    w->Close();
    m->Close();
  } catch (const std::exception& e) {
    error = ExceptionMessage(e);
  } catch (...) {
    error = QStringLiteral("unknown exception");
  }
  for (TClientDataSet* ds : {d, w, m, cdsSinyo}) CloseCds(ds);
  if (!scratch.isEmpty()) QFile::remove(scratch);
  if (!error.isEmpty()) {
    ReportWebError(this, error, QStringLiteral("TWebDmF.KabukasToCds()"), code);
    InitGetKB(GetKB, 4, code);
    GetKB.Fail = error;
    return;
  }
  if (GetKB.Ret <= 0) return;
  const TDateTime up = GetFileDate(GetCdFileName(code, QStringLiteral("d")));
  if (up > 0) GetKB.Up = up;
  GetKB.ReadDt = lastDt;
  GetKB.FirstDt = firstDt;
  GetKB.EndDt = lastDt;
}
