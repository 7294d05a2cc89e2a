// The one-minute bars of the chart interface into a code's minute file.
#include <QString>
#include <algorithm>
#include <cmath>

#include "components/numbers/Dates.h"
#include "datastore/files/PriceFile.h"
#include "datastore/market/MarketClass.h"
#include "datastore/market/MarketClock.h"
#include "datastore/market/Sessions.h"
#include "download/MinuteReply.h"
#include "download/WebDm.h"
#include "download/WebText.h"

namespace {


// Closes (and so writes) the minute file on every way out.
struct TStoreOnExit {
  TClientDataSet* Ds;
  ~TStoreOnExit() {
    if (Ds->Active()) Ds->Close();
  }
};

// A Japanese stock's minute lies on a minute-bar weekday within the morning
// or the afternoon session.
bool InJapaneseSession(const TWebReadOptions& o, TDateTime t) {
  const int dow = DayOfTheWeek(t);
  if (dow < o.FunStDay || dow > o.FunEdDay) return false;
  return IsInTimeRange(GetFunStTm1(), GetFunEdTm1(), 0, 0, t) || IsInTimeRange(GetFunStTm2(), GetFunEdTm2(t), 0, 0, t);
}

}  // namespace

bool TWebDmF::IsN225Cd(const QString& Code, uint8_t Class) { return Code == QLatin1String("998407") || Class == 1; }

int TWebDmF::GetYahooFun(const QString& Code) {
  if (!MakeCds(Code, QStringLiteral("f"), cdsFun, true, true)) return 0;
  TClientDataSet& ds = *cdsFun;
  TStoreOnExit store{cdsFun};
  const int dtIndex = PriceField(ds, TPriceField::Dt)->Index();
  const int edIndex = PriceField(ds, TPriceField::Ed)->Index();

  TDateTime last = 0;
  Currency lastEd;
  int range = 5;
  if (!ds.IsEmpty()) {
    const int n = ds.RecordCount();
    last = ds.ValueAt(n - 1, dtIndex).toDouble();
    lastEd = Currency(ds.ValueAt(n - 1, edIndex).toDouble());
    const int days = static_cast<int>(std::floor(JapanToday()) - std::floor(last)) + 1;
    range = std::clamp(days, 1, 5);
  }

  const uint8_t cls = GetSijoKbn(Code);
  uint8_t kind = cls;
  QString symbol;
  YahooSymbol(Code, kind, symbol);
  const QString url = SiteUrl(Options.ChartApiUrl, QStringLiteral("v7/finance/chart/")) + UrlPart(symbol) +
                      QStringLiteral("?range=%1d&interval=1m&indicators=quote&includeTimestamps=true").arg(range);
  const QByteArray text = InetReadHTML_(url, 8, Code);
  if (text.isEmpty()) return 0;
  const std::vector<TMinuteBar> bars = ParseMinuteReply(text);
  if (bars.empty()) return 0;

  // The bars rewrite the file from the start of its last day on. Rows are in
  // minute order; p walks them alongside the bars (0-based).
  const int64_t fromKey = MinuteKey(std::floor(last));
  int p = ds.RecordCount();
  while (p > 0 && MinuteKey(ds.ValueAt(p - 1, dtIndex).toDouble()) >= fromKey) --p;

  Currency prevEd = lastEd;
  int count = 0;
  for (TMinuteBar b : bars) {
    if (cls == 1 && !InJapaneseSession(Options, b.Dt)) continue;
    const int64_t key = MinuteKey(b.Dt);
    if (key < fromKey) continue;
    if (b.Ed <= Currency()) b.Ed = prevEd;
    // A minute with no price of its own and none before it stays out: a
    // row of zeros would read as a fall to nothing.
    if (b.Ed <= Currency()) continue;
    if (b.St <= Currency()) b.St = b.Ed;
    if (b.Hi <= Currency()) b.Hi = b.Ed;
    if (b.Lo <= Currency()) b.Lo = b.Ed;
    while (p < ds.RecordCount() && MinuteKey(ds.ValueAt(p, dtIndex).toDouble()) < key) ++p;
    if (p < ds.RecordCount() && MinuteKey(ds.ValueAt(p, dtIndex).toDouble()) == key) {
      ds.SetRecNo(p + 1);
      ds.Edit();
    } else {
      ds.Append();
    }
    PriceField(ds, TPriceField::Dt)->SetAsDateTime(b.Dt);
    PriceField(ds, TPriceField::St)->SetAsCurrency(b.St);
    PriceField(ds, TPriceField::Hi)->SetAsCurrency(b.Hi);
    PriceField(ds, TPriceField::Lo)->SetAsCurrency(b.Lo);
    PriceField(ds, TPriceField::Ed)->SetAsCurrency(b.Ed);
    PriceField(ds, TPriceField::Dk)->SetAsCurrency(b.Dk);
    ds.Post();
    prevEd = b.Ed;
    ++count;
  }
  return count;
}
