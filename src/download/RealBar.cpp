// A quote snapshot as the bar of a minute, daily, weekly or monthly file, and
// the last bar of a price file.
#include <QString>
#include <algorithm>
#include <cmath>

#include "components/numbers/Dates.h"
#include "datastore/files/PriceFile.h"
#include "datastore/market/MarketClass.h"
#include "datastore/market/Sessions.h"
#include "download/MinuteReply.h"
#include "download/WebDm.h"
#include "download/WebText.h"

namespace {

struct TRowVals {
  TDateTime Dt = 0;
  Currency St, Hi, Lo, Ed, Dk;
};


// Row i (0-based, in the dataset's order) without moving the cursor.
TRowVals RowAt(TClientDataSet& ds, int i) {
  auto v = [&](TPriceField f) { return ds.ValueAt(i, PriceField(ds, f)->Index()); };
  TRowVals r;
  r.Dt = v(TPriceField::Dt).toDouble();
  r.St = Currency(v(TPriceField::St).toDouble());
  r.Hi = Currency(v(TPriceField::Hi).toDouble());
  r.Lo = Currency(v(TPriceField::Lo).toDouble());
  r.Ed = Currency(v(TPriceField::Ed).toDouble());
  r.Dk = Currency(v(TPriceField::Dk).toDouble());
  return r;
}

// Minutes of a time text "h:nn" (an "AM"/"PM" after the minutes, as the
// US pages write it, is read); -1 when it is not one.
int TimeMinutes(const QByteArray& text) {
  const QByteArray t = text.trimmed();
  const qsizetype colon = t.indexOf(':');
  // Two characters must follow the colon, so "9:0" is no time. "4:00PM EST" becomes 16 * 60 = 960,
  // and "12:30AM" becomes 30.
  if (colon < 1 || colon + 3 > t.size()) return -1;
  bool okH = false, okM = false;
  int h = t.left(colon).toInt(&okH);
  const int m = t.mid(colon + 1, 2).toInt(&okM);
  if (!okH || !okM || h < 0 || h > 23 || m < 0 || m > 59) return -1;
  const QByteArray rest = t.mid(colon + 3).trimmed().toUpper();
  if (rest.startsWith("PM") && h < 12) h += 12;
  if (rest.startsWith("AM") && h == 12) h = 0;
  return h * 60 + m;
}

int MinutesOf(TDateTime t) { return static_cast<int>(std::llround((t - std::floor(t)) * 1440.0)) % 1440; }

bool Above0(Currency v) { return v > Currency(); }

}  // namespace

// DataSet decides which kind of bar is written. The quote is checked, for a minute file cut down
// to what the minute itself added, and merged into its row or appended. R.Ret tells the result: 1
// written, 0 dropped because a price is missing, -1 refused. With a dataset that is closed or none
// of the four, R is left alone.
void TWebDmF::SetRealBar(TClientDataSet* DataSet, const TDataPrice& Quote, TGetKB& R, const QString& Code,
                         const QString& TimeText) {
  enum class TFile { Minute, Day, Week, Month } file;
  if (DataSet == cdsFun)
    file = TFile::Minute;
  else if (DataSet == cdsKabu)
    file = TFile::Day;
  else if (DataSet == cdsWeek)
    file = TFile::Week;
  else if (DataSet == cdsMon)
    file = TFile::Month;
  else
    return;
  if (!DataSet->Active()) return;
  TClientDataSet& ds = *DataSet;
  const bool minute = file == TFile::Minute;
  const uint8_t cls = GetSijoKbn(Code);
  const int day = static_cast<int>(std::floor(Quote.Dt));
  const int dtIndex = PriceField(ds, TPriceField::Dt)->Index();
  TDataPrice bar = Quote;

  // Refusals.
  bool refused = !Above0(bar.Ed);
  // For these codes a flat quote does not touch a day that already has a row. The test looks at
  // the quote's own prices and so comes before FixBarOHLC.
  if (!refused && !minute && IsSakimonoCd(Code, false) && bar.St == bar.Ed && bar.Lo == bar.Hi &&
      ds.Locate(PriceFieldName(TPriceField::Dt), day))
    refused = true;
  FixBarOHLC(bar);
  if (minute && cls == 4 && GetSession(Code, day) == 5)
    refused = false;  // the night session after midnight trades on any day
  else if (DayOfTheWeek(day) >= 6)
    refused = true;
  if (refused) {
    R.Ret = -1;
    return;
  }

  if (minute) {
    const bool withTime = !TimeText.isEmpty();
    if (withTime) {
      const int m = TimeMinutes(NormTimeText(TimeText.toLatin1()));
      bar.Dt = MinuteStamp(day, std::max(m, 0));
    } else {
      bar.Dt = MinuteStamp(day, MinutesOf(bar.Dt));
      R.Tm = FormatDateTime(QStringLiteral("hh:nn"), bar.Dt);
    }
    const int session = GetSession(Code, bar.Dt);
    // With q the day figures in R are also built from the minutes already stored; without it they
    // stay the quote's own, or 0.
    const bool q =
        cls == 6 || cls == 8 || cls == 11 || cls == 12 || (!withTime && !(cls == 4 && (session == 4 || session == 5)));
    if (withTime || q) {
      R.StD = bar.St;
      R.HiD = bar.Hi;
      R.LoD = bar.Lo;
      R.EdD = bar.Ed;
      R.DkD = bar.Dk;
    } else {
      R.StD = R.HiD = R.LoD = R.EdD = R.DkD = Currency();
    }
    const int64_t key = MinuteKey(bar.Dt);
    const int n = ds.RecordCount();
    if (n > 0) {
      const TRowVals last = RowAt(ds, n - 1);
      // Rows stand in minute order and new ones are appended, so a quote older than the last row
      // is refused; one of the same minute goes into that row.
      if (MinuteKey(last.Dt) > key) {
        R.EdD = Currency();
        R.Ret = -1;
        return;
      }
      // The quote's St is the day's open, so a minute opens at the close stored before it. Where
      // no such close belongs to the same session or day, the last price is used; in session 1 the
      // day's open is kept instead.
      if (withTime) {
        const bool sameDay = std::floor(last.Dt) == day;
        if (session == 1) {
          if (sameDay && GetSession(Code, last.Dt) == 1) bar.St = last.Ed;
        } else if (session == 2) {
          bar.St = sameDay && GetSession(Code, last.Dt) == 2 ? last.Ed : bar.Ed;
        } else {
          bar.St = IsSameSessionDay(Code, last.Dt, bar.Dt) ? last.Ed : bar.Ed;
        }
      }
      // The earlier minutes of the trading day: the bar's volume is the
      // day's volume less theirs, and their range tells whether the day's
      // high or low was made before this minute.
      Currency high, close;
      Currency low = Currency(2147483647);
      for (int i = n - 1; i >= 0; --i) {
        const TRowVals row = RowAt(ds, i);
        if (!IsSameSessionDay(Code, row.Dt, bar.Dt)) break;
        // The minute's own row is left out of the sums because it is rewritten below. With 5000
        // for the day and 3000 and 1500 in earlier rows, 500 is left for this minute.
        if (MinuteKey(row.Dt) >= key) continue;
        bar.Dk = bar.Dk - row.Dk;
        high = std::max(high, row.Hi);
        low = std::min(low, row.Lo);
        close = row.Ed;
        if (q) {
          R.StD = row.St;
          R.HiD = std::max(R.HiD, row.Hi);
          if (Above0(row.Lo)) R.LoD = Above0(R.LoD) ? std::min(R.LoD, row.Lo) : row.Lo;
        }
      }
      if (Above0(close)) {
        // An earlier minute already reached the day's high, so this one is only known to have
        // touched its last price: with 105 reached before and a last price of 102, Hi becomes 102.
        // The low works the same way.
        if (high >= bar.Hi) bar.Hi = bar.Ed;
        if (bar.Lo >= low) bar.Lo = bar.Ed;
      }
    }
    if (withTime && key == MinuteKey(GetSessionStart(Code, 2, bar.Dt))) bar.St = bar.Ed;
  }

  // Write into the row of the minute or day, or a new one.
  bool found = false;
  if (minute) {
    const int64_t key = MinuteKey(bar.Dt);
    // Minute order lets the search from the end stop at the first smaller key. Rows count from 0
    // here and from 1 in SetRecNo.
    for (int i = ds.RecordCount() - 1; i >= 0; --i) {
      const int64_t k = MinuteKey(ds.ValueAt(i, dtIndex).toDouble());
      if (k < key) break;
      if (k == key) {
        ds.SetRecNo(i + 1);
        found = true;
        break;
      }
    }
  } else {
    found = ds.Locate(PriceFieldName(TPriceField::Dt), day);
  }
  Currency st, hi, lo;
  if (found) {
    const TRowVals row = RowAt(ds, ds.RecNo() - 1);
    // The stored open stands unless it is 0, and a stored low of 0 counts as missing. Last price
    // and volume are replaced, not added to.
    st = Above0(row.St) ? row.St : bar.St;
    hi = std::max(row.Hi, bar.Hi);
    lo = Above0(row.Lo) && Above0(bar.Lo) ? std::min(row.Lo, bar.Lo) : bar.Lo;
    ds.Edit();
  } else {
    st = bar.St;
    hi = bar.Hi;
    lo = bar.Lo;
    ds.Append();
    if (minute)
      PriceField(ds, TPriceField::Dt)->SetAsDateTime(bar.Dt);
    else
      PriceField(ds, TPriceField::Dt)->SetAsInteger(day);
  }
  // The earlier minutes can add up to more than the day's volume, which would leave a negative
  // rest.
  const Currency dk = std::max(bar.Dk, Currency());
  PriceField(ds, TPriceField::St)->SetAsCurrency(st);
  PriceField(ds, TPriceField::Hi)->SetAsCurrency(hi);
  PriceField(ds, TPriceField::Lo)->SetAsCurrency(lo);
  PriceField(ds, TPriceField::Ed)->SetAsCurrency(bar.Ed);
  PriceField(ds, TPriceField::Dk)->SetAsCurrency(dk);
  // Cancel gives up the edit or the new row, so no bar with a missing price gets into the file.
  if (!(Above0(st) && Above0(hi) && Above0(lo) && Above0(bar.Ed))) {
    ds.Cancel();
    R.Ret = 0;
    return;
  }
  ds.Post();
  R.Ret = 1;

  const int at = ds.RecNo() - 1;
  const bool hasPrev = at > 0;
  const TRowVals prev = hasPrev ? RowAt(ds, at - 1) : TRowVals{};
  switch (file) {
    case TFile::Minute:
      R.EdF = bar.Ed;
      R.DkF = dk;
      R.StF = st;
      if (hasPrev) R.EdF0 = prev.Ed, R.DkF0 = prev.Dk;
      break;
    case TFile::Day:
      // The day case reports the quote's own open, high and low, not those merged with the stored
      // row; the other cases report the merged open.
      R.StD = bar.St;
      R.HiD = bar.Hi;
      R.LoD = bar.Lo;
      R.EdD = bar.Ed;
      R.DkD = dk;
      if (hasPrev) R.EdD0 = prev.Ed, R.DkD0 = prev.Dk;
      break;
    case TFile::Week:
      R.EdW = bar.Ed;
      R.DkW = dk;
      R.StW = st;
      if (hasPrev) R.EdW0 = prev.Ed, R.DkW0 = prev.Dk;
      break;
    case TFile::Month:
      R.EdM = bar.Ed;
      R.DkM = dk;
      R.StM = st;
      if (hasPrev) R.EdM0 = prev.Ed, R.DkM0 = prev.Dk;
      break;
  }
}

// Gives the newest row with a close above 0, and the close and volume of the row before it: closes
// of 100, 101 and 0 give Ed 101 and Ed0 100. If no row has such a close, the first row is given.
// On an empty or closed dataset St, Hi and Lo keep what the caller put in, while the other four
// become 0.
void TWebDmF::GetLastBar(TClientDataSet* Cds, Currency& Ed, Currency& Ed0, Currency& Dk, Currency& Dk0, Currency& St,
                         Currency& Hi, Currency& Lo) {
  Ed = Ed0 = Dk = Dk0 = Currency();
  if (!Cds || !Cds->Active() || Cds->IsEmpty()) return;
  TClientDataSet& ds = *Cds;
  int i = ds.RecordCount() - 1;
  while (i > 0 && !Above0(RowAt(ds, i).Ed)) --i;
  const TRowVals row = RowAt(ds, i);
  Ed = row.Ed;
  Dk = row.Dk;
  St = row.St;
  Hi = row.Hi;
  Lo = row.Lo;
  if (Above0(row.Ed) && i > 0) {
    const TRowVals prev = RowAt(ds, i - 1);
    Ed0 = prev.Ed;
    Dk0 = prev.Dk;
  }
}
