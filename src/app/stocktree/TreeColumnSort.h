#pragma once
// The combined sort order of the stock tree by its sorted list columns. Each
// node's key is computed once per sort (values, then deviation scores when
// several columns are sorted) and the tree's children are ordered by the
// keys; nothing is computed inside the comparison.

#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "app/columns/ColumnValues.h"
#include "app/stocktree/StockTree.h"

// The value of a sorted slot for a node (0 for a folder).
using TColumnValueFn = std::function<double(int node, int slot, int kind, int state, int subIndex)>;

// The sort key of every node of Tree under the sort states ColumnSorts and
// the current page. With one sorted slot the key is the signed value; with
// several each value becomes its deviation score 50 + 10 x (v - mean) / dev
// (0 when dev is 0), the mean and population deviation taken over the stock
// nodes (stored into ColumnSortStats). The sign: natural direction 0 lets
// state 1 add and 2 subtract; otherwise the state equal to the natural
// direction adds. Adding sorts ascending.
std::vector<double> ColumnSortKeys(const TStockTree& tree, const TColumnValueFn& value);

// The keys of a saved order: the position of each stock's code in Codes,
// compared without case; 0 when absent (and for folders).
std::vector<double> SavedOrderKeys(const TStockTree& tree, const QStringList& codes);

// A copy of Tree whose children (and roots) are stably ordered by Keys,
// smaller first. With Visible (one flag per node) the hidden nodes leave
// their parents' lists (their Row becomes -1), the count is that of the
// visible stocks, and the tree's code list holds the visible stocks in the
// new order, or nothing unless KeepList.
std::shared_ptr<TStockTree> SortTreeByKeys(const TStockTree& tree, const std::vector<double>& keys,
                                           const std::vector<char>* visible = nullptr, bool keepList = true);

// The column filter and the combined sort key of every node, as the column
// refresh computes them.
struct TSortSlot {
  int Slot = 0, Kind = -1, SubIndex = -1, State = 0;
  QString Field;  // the definition's field
};
struct TColumnRefreshIn {
  int Order = 0;
  int Dsp = 1;  // the display mode: 0 shows stocks without a price too
  // The master row of a stock node (positioned), null when it cannot be read.
  std::function<const TColumnRow*(int node)> RowOf;
  // With the up/down-break mode set: whether the stock carries its mark.
  std::function<bool(int node)> UpDnMark;
  std::vector<TSortSlot> Slots;  // the sorted slots in column order
  TColumnValueEnv Env;
};
struct TColumnRefresh {
  std::vector<double> Keys;
  std::vector<char> Visible;
  int Count = 0;  // visible stocks
};
// Folders stay visible in the sector orders 2 and 3 only. A stock shows
// when it has a price (or the display mode is 0), carries the up/down-break
// mark when that mode is set, and passes each sorted column's filter in
// column order (a column with a negative sub-index ends the test with the
// stock shown). The values of the passing columns give the keys; with two
// or more sorted slots each slot's mean and population deviation are taken
// over the values that entered it (ColumnSortStats) and the keys are the
// deviation scores; with one slot no statistics are computed.
TColumnRefresh RefreshColumnKeys(const TStockTree& tree, const TColumnRefreshIn& in);
