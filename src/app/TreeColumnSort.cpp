/*
 * Turns the sort states of the list columns, or a saved list of codes, into one number per tree
 * node and orders a copy of the tree by those numbers. ColumnSortKeys and SavedOrderKeys both
 * return a vector indexed by node number, which SortTreeByKeys takes. ColumnSortKeys also writes
 * the shared ColumnSortStats, but only while several columns are sorted.
 */
#include "app/TreeColumnSort.h"

#include <QHash>
#include <algorithm>
#include <cmath>

#include "app/ColumnPages.h"

std::vector<double> ColumnSortKeys(const TStockTree& tree, const TColumnValueFn& value) {
  const size_t n = tree.Nodes.size();
  std::vector<double> keys(n, 0.0);
  std::vector<int> sortedSlots;
  for (int s = 0; s < ColumnSortCount; ++s)
    if (ColumnSorts[size_t(s)] == 1 || ColumnSorts[size_t(s)] == 2) sortedSlots.push_back(s);
  // With no sorted column the keys are all 0, and the stable sort then keeps the existing order.
  if (sortedSlots.empty()) return keys;
  const bool several = sortedSlots.size() > 1;
  std::vector<double> v(n);
  for (int slot : sortedSlots) {
    const TColumnSlot cs = CurrentColumnSlot(slot);
    const int state = ColumnSorts[size_t(slot)];
    TColumnSortStat& stat = ColumnSortStats[size_t(slot)];
    for (size_t i = 0; i < n; ++i)
      v[i] = tree.Nodes[i].IsStock() ? value(int(i), slot, cs.Kind, state, cs.SubIndex) : 0.0;
    if (several) {
      double sum = 0;
      int count = 0;
      for (size_t i = 0; i < n; ++i)
        if (tree.Nodes[i].IsStock()) sum += v[i], ++count;
      stat.Mean = count ? sum / count : 0;
      double sq = 0;
      for (size_t i = 0; i < n; ++i)
        if (tree.Nodes[i].IsStock()) sq += (v[i] - stat.Mean) * (v[i] - stat.Mean);
      stat.Dev = count ? std::sqrt(sq / count) : 0;
      // Scores put columns of different scale on one footing: 10, 20, 30 have mean 20 and
      // deviation 8.16, giving 37.8, 50, 62.2.
      for (double& x : v) x = stat.Dev == 0 ? 0 : 50 + 10 * (x - stat.Mean) / stat.Dev;
    }
    const bool add = stat.NatDir == 0 ? state == 1 : state == stat.NatDir;
    for (size_t i = 0; i < n; ++i) keys[i] += add ? v[i] : -v[i];
  }
  return keys;
}

std::vector<double> SavedOrderKeys(const TStockTree& tree, const QStringList& codes) {
  QHash<QString, int> pos;
  // Walking backwards lets the first of duplicate codes win, as insert replaces: for A, B, A the
  // position of A ends as 0.
  for (int i = codes.size() - 1; i >= 0; --i) pos.insert(codes[i].toUpper(), i);
  std::vector<double> keys(tree.Nodes.size(), 0.0);
  for (size_t i = 0; i < tree.Nodes.size(); ++i)
    if (const TTreeRow* row = tree.RowOf(tree.Nodes[i])) keys[i] = pos.value(row->Cd.toUpper(), 0);
  return keys;
}

std::shared_ptr<TStockTree> SortTreeByKeys(const TStockTree& tree, const std::vector<double>& keys) {
  auto sorted = std::make_shared<TStockTree>(tree);
  auto key = [&keys](int node) { return node >= 0 && size_t(node) < keys.size() ? keys[size_t(node)] : 0.0; };
  auto order = [&](std::vector<int>& kids) {
    std::stable_sort(kids.begin(), kids.end(), [&](int a, int b) { return key(a) < key(b); });
    // Row must follow the new place among the siblings; node numbers stay unchanged, so keys and
    // child lists remain valid.
    for (size_t r = 0; r < kids.size(); ++r) sorted->Nodes[size_t(kids[r])].Row = int(r);
  };
  order(sorted->RootNodes);
  for (auto& kids : sorted->Children) order(kids);
  return sorted;
}
