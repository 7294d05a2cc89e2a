/*
 * Narrows the trading record to a range, then searches, collects report numbers and deletes among
 * the lines left listed. ApplyTradeRange decides what the other functions see: they take no range
 * themselves and work on whatever the dataset lists at that moment. Both searches share FindFrom
 * and differ only in start line and case handling. DeleteListed follows the filter too, so with
 * none on it goes on until the whole record is empty.
 */
#include "trading/TradeList.h"

namespace {

bool AllKey(const QString& key, const QString& all) { return key.isEmpty() || key == all; }

QString SearchField(TTradeSearchKey key) {
  switch (key) {
    case TTradeSearchKey::Dt:
      return QStringLiteral("Dt");
    case TTradeSearchKey::Kz:
      return QStringLiteral("Kz");
    case TTradeSearchKey::Tr:
      return QStringLiteral("Tr");
    case TTradeSearchKey::Cd:
      return QStringLiteral("Cd");
  }
  return {};
}

// Dates compare as numbers, the other keys as whole strings, never as a part of one.
bool Matches(const TClientDataSet& trading, TTradeSearchKey key, const QVariant& value, bool ignoreCase) {
  const TField* f = trading.FieldByName(SearchField(key));
  if (key == TTradeSearchKey::Dt) return f->AsInteger() == value.toInt();
  const QString want = value.toString();
  if (want.isEmpty()) return false;
  return f->AsString().compare(want, ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
}

// Searches from the listed line at RecNo From on; restores the position when
// nothing is found.
bool FindFrom(TClientDataSet& trading, int from, TTradeSearchKey key, const QVariant& value, bool ignoreCase) {
  if (!trading.Active() || trading.IsEmpty()) return false;
  if (key != TTradeSearchKey::Dt && value.toString().isEmpty()) return false;
  const int start = trading.RecNo();
  // Checked before the cursor moves: a next-search from the last line asks for RecordCount + 1 and
  // leaves without touching the position.
  if (from > trading.RecordCount()) return false;
  trading.SetRecNo(from);
  for (; !trading.Eof(); trading.Next())
    if (Matches(trading, key, value, ignoreCase)) return true;
  trading.SetRecNo(start);
  return false;
}

}  // namespace

bool InTradeRange(const TTradeRange& range, const TClientDataSet& trading) {
  const int dt = trading.FieldByName(QStringLiteral("Dt"))->AsInteger();
  if (dt < range.From || dt > range.To) return false;
  if (!AllKey(range.Kz, QStringLiteral("0")) && trading.FieldByName(QStringLiteral("Kz"))->AsString() != range.Kz)
    return false;
  if (!AllKey(range.Tr, QStringLiteral("0")) && trading.FieldByName(QStringLiteral("Tr"))->AsString() != range.Tr)
    return false;
  if (!AllKey(range.Cd, QStringLiteral("0000")) && trading.FieldByName(QStringLiteral("Cd"))->AsString() != range.Cd)
    return false;
  return true;
}

TClientDataSet::TFilterRecordEvent TradeRangeFilter(const TTradeRange& range) {
  // The range is captured by value, so the predicate stays valid after the caller's range is gone.
  return [range](TClientDataSet& ds) { return InTradeRange(range, ds); };
}

void ApplyTradeRange(TClientDataSet& trading, const TTradeRange& range) {
  // The filter is off while text and predicate change, so switching it on at the end applies the
  // new pair together.
  trading.SetFiltered(false);
  trading.SetFilter(QString());
  trading.OnFilterRecord = TradeRangeFilter(range);
  trading.SetFiltered(true);
  trading.Last();
}

bool FindFirstListed(TClientDataSet& trading, TTradeSearchKey key, const QVariant& value) {
  return FindFrom(trading, 1, key, value, key == TTradeSearchKey::Cd);
}

bool FindNextListed(TClientDataSet& trading, TTradeSearchKey key, const QVariant& value) {
  return FindFrom(trading, trading.RecNo() + 1, key, value, false);
}

std::set<int> ListedReports(TClientDataSet& trading) {
  std::set<int> dens;
  if (!trading.Active()) return dens;
  const int den = trading.FieldByName(QStringLiteral("Den"))->Index();
  for (int i = 0; i < trading.RecordCount(); ++i) dens.insert(trading.ValueAt(i, den).toInt());
  return dens;
}

int DeleteListed(TClientDataSet& trading) {
  if (!trading.Active()) return 0;
  int deleted = 0;
  // A deleted line drops out of the list, so the first line is taken again each time until none is
  // listed.
  while (!trading.IsEmpty()) {
    trading.First();
    trading.Delete();
    ++deleted;
  }
  return deleted;
}
