#pragma once
// The combined sort order of the stock tree by its sorted list columns. Each
// node's key is computed once per sort (values, then deviation scores when
// several columns are sorted) and the tree's children are ordered by the
// keys; nothing is computed inside the comparison.

#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "app/StockTree.h"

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
// smaller first.
std::shared_ptr<TStockTree> SortTreeByKeys(const TStockTree& tree, const std::vector<double>& keys);
