/*
 * Turns the chart's candidate search into display rows and serves the list around them: column
 * texts, sorting, clipboard text, click areas and a cache. Both searches, on the chart and on the
 * worker pool, end in RowsOf, which leaves the flags false for RefreshResultFlags to set. Sorting
 * and the clipboard read the same column texts the list shows. A cached list is found only under a
 * key equal to the one it was stored with, so the key has to describe the chart as it was when the
 * rows were computed.
 */
#include "indicatorwindow/ResultList.h"

#include <algorithm>

#include "chart/ChartA.h"
#include "components/numbers/NumberFormat.h"
#include "signals/CandidatePool.h"
#include "signals/CandidateSearch.h"
#include "signals/SearchEvaluator.h"

namespace {

// The pairs of lower-pane items of which a result row shows one.
constexpr std::pair<TChtItem, TChtItem> ResultPartners[] = {
    {chiStc1, chiStc2},   {chiRSI1, chiRSI2}, {chiVd1, chiVd2}, {chiSRsi1, chiSRsi2},
    {chiRCI1, chiRCI2},   {chiSto1, chiSto2}, {chiR1, chiR2},   {chiUo1, chiUo2},
    {chiSRoc1, chiSRoc2}, {chiCci1, chiCci2}, {chiCo1, chiCo2}};

QString ResultRate(Currency v) { return FormatFloat(QStringLiteral(",0.00"), v.ToDouble()); }

// A column's text read as a number: "%", "[" and "]" dropped, blanks
// trimmed, thousands separators ignored; 0 when it is no number.
Currency ResultSortValue(const TResultRow& row, int column) {
  // Sorting goes by the shown text, so rates that differ only beyond the shown decimals tie. A
  // mark count of 7 reads "[ 7]" and becomes 7.
  QString t = ResultColumnText(row, column);
  t.remove(u'%').remove(u'[').remove(u']').remove(u',');
  bool ok = false;
  const double v = t.trimmed().toDouble(&ok);
  if (!ok) return Currency();
  try {
    return Currency(v);
  } catch (const std::exception&) {
    return Currency();
  }
}

}  // namespace

QString ResultColumnText(const TResultRow& row, int column) {
  switch (column) {
    case 0:
      // Padded with zeros to two digits: 7 gives "07", while 100 stays "100".
      return QStringLiteral("%1").arg(row.No, 2, 10, QLatin1Char('0'));
    case 1:
      return row.Name;
    case 2:
      return QStringLiteral("[%1]").arg(row.BuyCnt, 2);
    case 3:
      return ResultRate(row.BuyRate);
    case 4:
      return QStringLiteral("[%1]").arg(row.SellCnt, 2);
    case 5:
      return ResultRate(row.SellRate);
    case 6:
      return ResultRate(row.Total);
    default:
      return QString();
  }
}

namespace {

std::vector<TResultRow> RowsOf(const TChartA& chart, const TScreList& list) {
  std::vector<TResultRow> rows;
  for (const TScreRec& rec : list) {
    TResultRow r;
    r.No = int(rows.size()) + 1;
    r.Name = rec.Name;
    r.BuyCnt = rec.BuyCnt;
    r.BuyRate = rec.BuyProfit;
    r.SellCnt = rec.SellCnt;
    r.SellRate = rec.SellProfit;
    r.Total = rec.Total;
    r.Item = rec.Item;
    r.Buy = rec.Sim;
    r.Sell = rec.PairSim;
    r.Param = rec.Param;
    // A record with both an item and a signal, or with neither, keeps its own name and item.
    if (r.Item == chiNone && r.Buy != smNone) {
      // A signal row shows the item its signal belongs to.
      QString unused;
      chart.GetSimItemName(r.Buy, r.Item, unused, 0);
    } else if (r.Item != chiNone && r.Buy == smNone) {
      // An item without a signal takes the chart's name for it in place of the record's.
      chart.GetItemName(r.Item, r.Name);
    }
    rows.push_back(r);
  }
  return rows;
}

}  // namespace

std::vector<TResultRow> BuildResultRows(TChartA& chart, int kind) {
  if (!chart.HasData() || kind < ResultKindFirst || kind > ResultKindLast) return {};
  bool made = false;
  try {
    // The search leaves its result in chart.ScreList, which is read only when it reports success.
    made = SearchCandidates(chart, uint8_t(kind), false, ChartSearchEvaluator());
  } catch (const std::exception&) {
    // A list the chart could not compute stays empty.
    made = false;
  }
  if (!made) return {};
  return RowsOf(chart, chart.ScreList);
}

std::optional<std::vector<TResultRow>> BuildResultRowsPooled(TChartA& chart, int kind, int workers,
                                                            const TCandidatePoolHooks& hooks) {
  if (!chart.HasData() || kind < ResultKindFirst || kind > ResultKindLast) return std::vector<TResultRow>{};
  TScreList list;
  TPoolOutcome outcome = TPoolOutcome::Unfit;
  try {
    // The pool fills a local list, so a cancelled or failed search does not replace chart.ScreList
    // here.
    outcome = SearchCandidatesPooled(chart, uint8_t(kind), false, workers, hooks, list);
  } catch (const std::exception&) {
    // As on the chart: a list that could not be computed stays empty.
    return std::vector<TResultRow>{};
  }
  // An empty optional means cancelled; an empty vector means a finished list without rows. Callers
  // must keep the two apart.
  if (outcome == TPoolOutcome::Cancelled) return std::nullopt;
  if (outcome == TPoolOutcome::Unfit) return BuildResultRows(chart, kind);
  // The chart keeps the list it would have computed itself.
  chart.ScreList = list;
  return RowsOf(chart, list);
}

TResultListKey ResultListKeyOf(const TChartA& chart) {
  TResultListKey k;
  k.Code = chart.Code;
  k.Style = chart.Style;
  k.IniMode = chart.IniMode;
  k.Bars = int(chart.Datas.size());
  k.SIndex = chart.SIndex;
  k.EIndex = chart.EIndex;
  k.LastIdx = chart.LastIdx;
  k.FCdsHigh = chart.FCdsHigh;
  k.LoadedMinutes = chart.LoadedMinutes;
  // The last bar's date and close tell apart two states with equal bar counts and indexes, as when
  // only the newest close has moved. Without a valid last bar both keep their defaults.
  if (chart.FCdsHigh >= 0 && size_t(chart.FCdsHigh) < chart.Datas.size()) {
    const TData& last = chart.Datas[size_t(chart.FCdsHigh)];
    k.LastDate = last.Dt;
    k.LastClose = last.Ed;
  }
  k.Param = chart.GetParam();
  k.Ths = chart.GetSimThs();
  return k;
}

const std::vector<TResultRow>* TResultListCache::Find(int kind, const TResultListKey& key) const {
  if (kind < ResultKindFirst || kind > ResultKindLast) return nullptr;
  const TEntry& e = Entries_[size_t(kind)];
  // The pointer leads into the cache itself: a later Store of the same kind replaces the rows
  // behind it. Entry 0 stays unused, as kinds start at 1.
  return e.Valid && e.Key == key ? &e.Rows : nullptr;
}

void TResultListCache::Store(int kind, const TResultListKey& key, const std::vector<TResultRow>& rows) {
  if (kind < ResultKindFirst || kind > ResultKindLast) return;
  Entries_[size_t(kind)] = {true, key, rows};
}

void SortResultRows(std::vector<TResultRow>& rows, int column) {
  if (column <= 0) {
    std::stable_sort(rows.begin(), rows.end(), [](const TResultRow& a, const TResultRow& b) { return a.No < b.No; });
    return;
  }
  // Sort column n is the n-th value after the name.
  const int text = std::min(column, 5) + 1;
  // Column 1 compares text column 2, the buy marks; 5 and above compare column 6, the total. The
  // comparison must stay strict, since the sort requires that equal rows are not ordered before
  // each other.
  std::stable_sort(rows.begin(), rows.end(), [text](const TResultRow& a, const TResultRow& b) {
    return ResultSortValue(a, text) > ResultSortValue(b, text);
  });
}

QString ResultClipboardText(const std::vector<TResultRow>& rows) {
  QString t = QStringLiteral("指標名, 買いマーク[件数], 買い利益率, 売りマーク[件数], 売り利益率, 利益率合計");
  // Rows are taken in the order given, so after a sort these are the top 20 of that sorting. The
  // row number, column 0, is left out.
  const size_t n = std::min<size_t>(rows.size(), 20);
  for (size_t i = 0; i < n; ++i) {
    t += QStringLiteral("\r\n");
    QStringList cols;
    for (int c = 1; c <= 6; ++c) cols << ResultColumnText(rows[i], c);
    t += cols.join(QStringLiteral(", "));
  }
  return t;
}

TResultHit ResultHitAt(int x, const TResultEdges& e) {
  // Bounds are inclusive, and the stretches between the areas, such as the name and both rates,
  // give None. With buy marks at 130 and buy rate at 170, x 170 is still Buy and 171 is None.
  if (x >= 0 && x <= e[0]) return TResultHit::Item;
  if (x >= e[1] && x <= e[2]) return TResultHit::Buy;
  if (x >= e[3] && x <= e[4]) return TResultHit::Sell;
  if (x >= e[5] && x <= e[6]) return TResultHit::Mark;
  return TResultHit::None;
}

TChtItem ResultExclusivePartner(TChtItem item) {
  // Each pair is read both ways: chiRSI1 gives chiRSI2 and chiRSI2 gives chiRSI1.
  for (const auto& [a, b] : ResultPartners) {
    if (item == a) return b;
    if (item == b) return a;
  }
  return chiNone;
}
