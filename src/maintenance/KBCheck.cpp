/*
 * Loads a daily file into memory in date order, then compares bars from the newest backwards, each
 * with the close of the bar before it. ScanKBSplit supplies the bars and decides when to stop,
 * while KBCheckTriggers judges one bar from its prices alone. An unreadable file and a file
 * without a trigger both give 0, so a caller cannot tell them apart.
 */
#include "maintenance/KBCheck.h"

#include <QFile>
#include <vector>

#include "datastore/files/PriceFile.h"
#include "datastore/market/PriceRules.h"
#include "platform/ClientDataSet.h"

namespace {

Currency KBCheckAbs(Currency v) { return v < Currency(0) ? -v : v; }

struct TKBCheckBar {
  int Dt;
  Currency St, Hi, Lo, Ed;
};

}  // namespace

bool KBCheckTriggers(bool domestic, int thresholdPct, Currency st, Currency hi, Currency lo, Currency ed,
                     Currency prevEd) {
  if (domestic) {
    const Currency w(GetNehabaSeigen(prevEd));
    // With a width of 100, an open 150 away from the previous close passes and one 151 away
    // triggers; the other limit is then 500.
    const Currency gapLimit = w * Currency(1.5), rangeLimit = w * static_cast<int64_t>(5);
    return KBCheckAbs(st - prevEd) > gapLimit || KBCheckAbs(st - ed) > rangeLimit || KBCheckAbs(hi - ed) > rangeLimit ||
           KBCheckAbs(lo - ed) > rangeLimit;
  }
  // |open - previous| / previous x 100 >= threshold, without a division.
  return KBCheckAbs(st - prevEd) * static_cast<int64_t>(100) >= prevEd * static_cast<int64_t>(thresholdPct);
}

int ScanKBSplit(const QString& path, int startDt, bool domestic, int thresholdPct) {
  if (path.isEmpty() || !QFile::exists(path)) return 0;
  std::vector<TKBCheckBar> bars;
  try {
    TClientDataSet ds;
    ds.LoadFromFile(path);
    ds.SetFileName(QString());  // only read
    ds.SetIndexFieldNames(PriceFieldName(TPriceField::Dt));
    const TPriceFileFields f(ds);
    bars.reserve(size_t(ds.RecordCount()));
    for (ds.First(); !ds.Eof(); ds.Next())
      bars.push_back(
          {f.Dt->AsInteger(), f.St->AsCurrency(), f.Hi->AsCurrency(), f.Lo->AsCurrency(), f.Ed->AsCurrency()});
  } catch (const std::exception&) {
    return 0;  // a damaged file is passed over
  }
  for (int i = int(bars.size()) - 1; i >= 0; --i) {
    const TKBCheckBar& b = bars[size_t(i)];
    const Currency prev = i > 0 ? bars[size_t(i - 1)].Ed : b.Ed;
    if (b.St > Currency(0) && prev > Currency(0) &&
        KBCheckTriggers(domestic, thresholdPct, b.St, b.Hi, b.Lo, b.Ed, prev))
      return b.Dt;
    // Tested after the trigger check, so one bar older than startDt is still judged.
    if (b.Dt < startDt) break;
  }
  return 0;
}
