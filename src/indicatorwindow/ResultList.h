#pragma once
// The result lists of the indicator panel's result tabs: for every signal
// (or parameter variant of a signal) of the chart's candidate search, its
// buy and sell marks and profit rates, and whether its item is shown and its
// signals are simulated or marked in the current set with that parameter.
// The rows, their flags, the sorting, the column hit test, the clicks that
// add a signal to the sets and the clipboard text are widget-free; the
// panel's list view only shows them.

#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "datastore/chartsettings/ChartParam.h"
#include "datastore/chartsettings/ChartStyle.h"
#include "datastore/chartsettings/ItemSets.h"
#include "datastore/chartsettings/SimThreshold.h"
#include "datastore/chartshared/ChartItems.h"
#include "platform/Currency.h"
#include "platform/DateTime.h"
#include "signals/CandidatePool.h"

// The result tabs' kinds: 1 indicator results, 2 divergences, 3 second
// tops and bottoms, 4 season zones.
inline constexpr int ResultKindFirst = 1, ResultKindLast = 4;

struct TResultRow {
  int No = 0;  // 1-based, in the chart's order
  QString Name;
  int BuyCnt = 0, SellCnt = 0;
  Currency BuyRate, SellRate, Total;
  TChtItem Item = chiNone;
  TSimItem Buy = smNone, Sell = smNone;
  int Param = 0;
  // Flags from the chart's current sets.
  bool Shown = false, BuyOn = false, SellOn = false, MarkOn = false;
};

// The text of a visible column 0..6 (number, name, marks and rates).
QString ResultColumnText(const TResultRow& row, int column);

// The rows of the chart's candidate list of Kind; empty for a chart without
// bars or a kind outside 1..4 (nothing computed then) and for a search that
// failed.
std::vector<TResultRow> BuildResultRows(TChartA& chart, int kind);

// The same rows computed on the optimiser's worker pool (CandidatePool.h)
// on Workers workers, the chart left as it was; the chart's own search
// (BuildResultRows) where the pool cannot stand in for it. Nothing when the
// hooks cancelled the search.
std::optional<std::vector<TResultRow>> BuildResultRowsPooled(TChartA& chart, int kind, int workers,
                                                            const TCandidatePoolHooks& hooks);

// What a result list was computed from: the chart's code, bar kind, bars,
// displayed range and current set with its parameters and thresholds. A
// list of an equal key is shown again without computing.
struct TResultListKey {
  QString Code;
  TChartStyle Style = chtDay;
  int IniMode = 0, Bars = 0, SIndex = -1, EIndex = -1, LastIdx = -1, FCdsHigh = -1, LoadedMinutes = 0;
  TDateTime LastDate = 0;
  Currency LastClose;
  TChartParam Param;
  TSimThRec Ths;
  bool operator==(const TResultListKey&) const = default;
};
TResultListKey ResultListKeyOf(const TChartA& chart);

// The last list of each kind with its key.
class TResultListCache {
 public:
  // The rows of Kind computed for Key, else nullptr.
  const std::vector<TResultRow>* Find(int kind, const TResultListKey& key) const;
  void Store(int kind, const TResultListKey& key, const std::vector<TResultRow>& rows);

 private:
  struct TEntry {
    bool Valid = false;
    TResultListKey Key;
    std::vector<TResultRow> Rows;
  };
  std::array<TEntry, ResultKindLast + 1> Entries_;
};

// The flags from the shown, simulated and mark sets. Only the signal tab
// (Kind 1) carries signal flags, and only for the row whose parameter is the
// one the set simulates its buy signal with.
template <class ParamOf>
void RefreshResultFlags(std::vector<TResultRow>& rows, int kind, const TItemSetRec& sets, ParamOf paramOf) {
  for (TResultRow& r : rows) {
    r.Shown = r.Item != chiNone && sets.ChtIndexs.Contains(r.Item);
    r.BuyOn = r.SellOn = r.MarkOn = false;
    if (kind != 1 || r.Buy == smNone || paramOf(r.Buy) != r.Param) continue;
    r.BuyOn = sets.Simulations.Contains(r.Buy);
    r.SellOn = sets.Simulations.Contains(GetPairSimItem(r.Buy));
    r.MarkOn = sets.SimMarks.Contains(r.Buy);
  }
}

// Sorts by column 0 (the number, ascending) or 1..5 (buy marks, buy rate,
// sell marks, sell rate, total; larger first). Equal rows keep their order.
void SortResultRows(std::vector<TResultRow>& rows, int column);

// The header line and the first 20 rows, CR LF between lines and none at
// the end.
QString ResultClipboardText(const std::vector<TResultRow>& rows);

// Where a click falls by the left edges of the header labels: the item's
// check and number, the buy marks, the sell marks, the mark column.
enum class TResultHit { None, Item, Buy, Sell, Mark };
// Edges: the left of the name, buy marks, buy rate, sell marks, sell rate,
// mark and "&" labels.
using TResultEdges = std::array<int, 7>;
TResultHit ResultHitAt(int x, const TResultEdges& edges);

// A click's change to the current sets: the item shown or hidden (showing
// it hides its exclusive partner), a signal added to or taken from the
// simulated or mark set. SetParam is told the signal and the parameter a
// newly added one takes. True when something changed.
template <class SetParam>
bool ApplyResultClick(const TResultRow& row, TResultHit hit, TItemSetRec& sets, SetParam setParam);

// The exclusive partner of a lower-pane item (chiNone when it has none).
TChtItem ResultExclusivePartner(TChtItem item);

template <class SetParam>
bool ApplyResultClick(const TResultRow& row, TResultHit hit, TItemSetRec& sets, SetParam setParam) {
  switch (hit) {
    case TResultHit::Item:
      if (row.Item == chiNone) return false;
      if (row.Shown) {
        sets.ChtIndexs.Exclude(row.Item);
      } else {
        sets.ChtIndexs.Include(row.Item);
        if (const TChtItem partner = ResultExclusivePartner(row.Item); partner != chiNone)
          sets.ChtIndexs.Exclude(partner);
      }
      return true;
    case TResultHit::Buy:
    case TResultHit::Sell:
    case TResultHit::Mark: {
      if (row.Buy == smNone) return false;
      const TSimItem sim = hit == TResultHit::Sell ? GetPairSimItem(row.Buy) : row.Buy;
      const bool on = hit == TResultHit::Buy ? row.BuyOn : hit == TResultHit::Sell ? row.SellOn : row.MarkOn;
      TSimItems& set = hit == TResultHit::Mark ? sets.SimMarks : sets.Simulations;
      if (on) {
        set.Exclude(sim);
      } else {
        set.Include(sim);
        // A sell signal's parameter is its buy partner's.
        setParam(row.Buy, row.Param);
      }
      return true;
    }
    case TResultHit::None:
      break;
  }
  return false;
}
